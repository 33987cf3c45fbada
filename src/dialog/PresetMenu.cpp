// SPDX-License-Identifier: MIT
// The preset button and its menu: save the rules of the four groups under a name, load, rename,
// delete, import and export presets. The store is veskrename-cli's too and is read afresh each
// time the menu opens, so presets saved from the command line show at once. Loading fills the
// controls and refreshes the list as a typed change does.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "dialog/CVeskRenameDlg.h"
#include "dialog/PresetTexts.h"
#include "presets/PresetFile.h"
#include "presets/PresetStore.h"
#include "prompts/FilePicker.h"
#include "prompts/Prompts.h"

namespace {

// A menu item for each preset name; `choose` hears the name picked.
template <typename Choose>
void addNameItems(QMenu* menu, const std::vector<Preset>& presets, Choose choose) {
    for (const Preset& preset : presets) {
        // "&" in a name is shown, not taken as a shortcut.
        QString caption = preset.name;
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* item = menu->addAction(caption);
        const QString name = preset.name;
        QObject::connect(item, &QAction::triggered, menu, [choose, name] { choose(name); });
    }
    menu->setEnabled(!presets.empty());
}

}  // namespace

void CVeskRenameDlg::SetUpPresetMenu() {
    presetMenu_ = new QMenu(this);
    presetMenu_->setObjectName(QStringLiteral("presetMenu"));
    presetMenu_->setAccessibleName(QStringLiteral("预设"));
    connect(presetButton_, &QPushButton::clicked, this, [this] { OnPresetButton(); });
}

void CVeskRenameDlg::OnPresetButton() {
    fillPresetMenu();
    // Shown without waiting in a loop of its own: the window goes on, and a chosen item's
    // reaction runs once the menu has closed.
    presetMenu_->popup(presetButton_->mapToGlobal(QPoint(0, presetButton_->height())));
}

void CVeskRenameDlg::fillPresetMenu() {
    presetMenu_->clear();
    // The submenus are the menu's children, which clear() leaves: gone with their names.
    for (QMenu* submenu : presetMenu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        delete submenu;
    }
    const PresetStore::Listing listing = presets_->read();
    if (!listing.outcome.ok()) {
        prompts_.message(this, presetProblemMessage(listing.outcome));
    }
    // The menu closes before a box or a chooser opens over the window.
    const auto later = [this](std::function<void()> action) {
        return [this, action] { QMetaObject::invokeMethod(this, action, Qt::QueuedConnection); };
    };
    const auto laterWithName = [this](void (CVeskRenameDlg::*action)(const QString&)) {
        return [this, action](const QString& name) {
            QMetaObject::invokeMethod(
                this, [this, action, name] { (this->*action)(name); }, Qt::QueuedConnection);
        };
    };
    QAction* save = presetMenu_->addAction(QStringLiteral("保存预设(&S)…"));
    save->setObjectName(QStringLiteral("savePresetAction"));
    connect(save, &QAction::triggered, this, later([this] { OnSavePreset(); }));
    // A submenu of the presets' names.
    const auto nameMenu = [&](const char* objectName, const QString& caption,
                              void (CVeskRenameDlg::*action)(const QString&)) {
        QMenu* menu = presetMenu_->addMenu(caption);
        menu->setObjectName(QLatin1String(objectName));
        addNameItems(menu, listing.presets, laterWithName(action));
    };
    nameMenu("loadPresetMenu", QStringLiteral("载入预设(&L)"), &CVeskRenameDlg::OnLoadPreset);
    nameMenu("renamePresetMenu", QStringLiteral("重命名预设(&R)"), &CVeskRenameDlg::OnRenamePreset);
    nameMenu("deletePresetMenu", QStringLiteral("删除预设(&D)"), &CVeskRenameDlg::OnDeletePreset);
    presetMenu_->addSeparator();
    QAction* import = presetMenu_->addAction(QStringLiteral("导入预设(&I)…"));
    import->setObjectName(QStringLiteral("importPresetAction"));
    connect(import, &QAction::triggered, this, later([this] { OnImportPreset(); }));
    nameMenu("exportPresetMenu", QStringLiteral("导出预设(&E)"), &CVeskRenameDlg::OnExportPreset);
}

void CVeskRenameDlg::OnSavePreset() {
    if (!ReadControls()) {
        return;
    }
    readUnboundRules();
    const std::optional<QString> name = prompts_.askText(this, presetNameLabel(), lastPresetName_);
    if (!name) {
        return;
    }
    Preset preset;
    preset.name = *name;
    preset.rules = previewPass_.rules();
    savePresetAsking(preset);
}

void CVeskRenameDlg::savePresetAsking(const Preset& preset) {
    PresetOutcome outcome = presets_->save(preset, /*replace=*/false);
    if (outcome.status == PresetStatus::NameTaken) {
        if (!prompts_.ask(this, replacePresetQuestion(preset.name))) {
            return;
        }
        outcome = presets_->save(preset, /*replace=*/true);
    }
    if (!outcome.ok()) {
        prompts_.message(this, presetProblemMessage(outcome));
        return;
    }
    lastPresetName_ = preset.name;
}

void CVeskRenameDlg::OnLoadPreset(const QString& name) {
    Preset preset;
    const PresetOutcome outcome = presets_->find(name, preset);
    if (!outcome.ok()) {
        prompts_.message(this, presetProblemMessage(outcome));
        return;
    }
    if (!preset.problem.isEmpty()) {
        prompts_.message(this, presetUnusableMessage(name, preset.problem));
        return;
    }
    lastPresetName_ = name;
    applyPresetRules(preset.rules);
}

void CVeskRenameDlg::applyPresetRules(const RenameRules& rules) {
    previewPass_.rules() = rules;
    digitCountIndex_ = std::clamp(rules.counterLen, 1, 10) - 1;
    WriteControls();
    {
        const QSignalBlocker quietFind(findCombo_);
        const QSignalBlocker quietReplace(replaceCombo_);
        findCombo_->setEditText(rules.findStr);
        replaceCombo_->setEditText(rules.replaceStr);
        matchCaseCheck_->setChecked(rules.matchCase);
        replaceOnceCheck_->setChecked(rules.replaceOnce);
        withExtensionCheck_->setChecked(rules.withExtension);
        useRegexCheck_->setChecked(rules.useRegex);
    }
    // The loaded texts go into the histories at the next start, as typed ones do.
    for (QComboBox* field : {nameMaskCombo_, findCombo_, replaceCombo_}) {
        setHistoryTyped(field, true);
    }
    Sequence1();
}

void CVeskRenameDlg::OnRenamePreset(const QString& name) {
    const std::optional<QString> newName = prompts_.askText(this, newPresetNameLabel(), name);
    if (!newName || *newName == name) {
        return;
    }
    const PresetOutcome outcome = presets_->rename(name, *newName);
    if (!outcome.ok()) {
        prompts_.message(this, presetProblemMessage(outcome));
        return;
    }
    if (lastPresetName_ == name) {
        lastPresetName_ = *newName;
    }
}

void CVeskRenameDlg::OnDeletePreset(const QString& name) {
    if (!prompts_.ask(this, deletePresetQuestion(name))) {
        return;
    }
    const PresetOutcome outcome = presets_->remove(name);
    if (!outcome.ok()) {
        prompts_.message(this, presetProblemMessage(outcome));
    }
}

void CVeskRenameDlg::OnImportPreset() {
    const QString path = filePicker_.choosePresetToImport(this);
    if (path.isEmpty()) {
        return;
    }
    Preset preset;
    const PresetOutcome outcome = importPreset(path, preset);
    if (!outcome.ok()) {
        prompts_.message(this, presetProblemMessage(outcome));
        return;
    }
    savePresetAsking(preset);
}

void CVeskRenameDlg::OnExportPreset(const QString& name) {
    Preset preset;
    PresetOutcome outcome = presets_->find(name, preset);
    if (outcome.ok()) {
        const QString path =
            filePicker_.choosePresetExportPath(this, name + QStringLiteral(".json"));
        if (path.isEmpty()) {
            return;
        }
        outcome = exportPreset(preset, path);
    }
    if (!outcome.ok()) {
        prompts_.message(this, presetProblemMessage(outcome));
    }
}
