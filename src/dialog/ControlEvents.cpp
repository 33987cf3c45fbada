// SPDX-License-Identifier: MIT
// The reactions of the rule controls: every change shows at once in the new-name column.
// Each reaction is one of four sequences around ReadControls, WriteControls and the preview
// pass; a refused value does not stop a sequence. The program's own writes into a control may
// raise that control's notification again: the nested run reads and writes the same values,
// and a nested preview request during a pass does nothing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "dialog/CVeskRenameDlg.h"
#include "rules/ClearMarker.h"
#include "widgets/CounterArrows.h"
#include "widgets/PlaceholderMenu.h"

void CVeskRenameDlg::connectControls() {
    // A history field's text counts as one of its items only when chosen from its list.
    for (QComboBox* field : {nameMaskCombo_, findCombo_, replaceCombo_}) {
        connect(field->lineEdit(), &QLineEdit::textEdited, this,
                [field] { setHistoryTyped(field, true); });
        connect(field, &QComboBox::activated, this, [field] { setHistoryTyped(field, false); });
    }

    // Rule controls.
    connect(nameMaskCombo_->lineEdit(), &QLineEdit::textEdited, this, [this] { Sequence1(); });
    connect(nameMaskCombo_, &QComboBox::activated, this, [this] { Sequence1(); });
    connect(extMaskEdit_, &QLineEdit::textChanged, this, [this] { Sequence1(); });
    connect(findCombo_, &QComboBox::editTextChanged, this, [this] { Sequence4(); });
    connect(replaceCombo_, &QComboBox::editTextChanged, this, [this] { Sequence2(); });
    for (QCheckBox* box :
         {matchCaseCheck_, replaceOnceCheck_, withExtensionCheck_, useRegexCheck_}) {
        connect(box, &QCheckBox::clicked, this, [this] { Sequence2(); });
    }
    connect(counterStartEdit_, &QLineEdit::textChanged, this, [this] { Sequence2(); });
    connect(counterStepEdit_, &QLineEdit::textChanged, this, [this] { Sequence2(); });
    connect(counterLenCombo_, &QComboBox::currentIndexChanged, this, [this] { Sequence2(); });
    connect(caseCombo_, &QComboBox::currentIndexChanged, this, [this] { Sequence3({}); });
    connect(counterStartArrows_, &CounterArrows::stepRequested, this, [this](int delta) {
        Sequence3([this, delta] { stepCounter(previewPass_.rules().counterStart, delta); });
    });
    connect(counterStepArrows_, &CounterArrows::stepRequested, this, [this](int delta) {
        Sequence3([this, delta] { stepCounter(previewPass_.rules().counterStep, delta); });
    });

    // Placeholder buttons.
    const std::pair<QPushButton*, QString> nameTokens[] = {
        {insertNameButton_, QStringLiteral("<N>")},
        {insertDateButton_, QStringLiteral("<YMD>")},
        {insertTimeButton_, QStringLiteral("<hms>")},
        {insertCounterButton_, QStringLiteral("<C>")},
    };
    for (const auto& [button, token] : nameTokens) {
        connect(button, &QPushButton::clicked, this,
                [this, token] { Sequence3([this, token] { InsertIntoNameMask(token); }); });
    }
    const std::pair<QPushButton*, QString> extTokens[] = {
        {insertExtButton_, QStringLiteral("<E>")},
        {insertExtCounterButton_, QStringLiteral("<C>")},
    };
    for (const auto& [button, token] : extTokens) {
        connect(button, &QPushButton::clicked, this,
                [this, token] { Sequence3([this, token] { InsertIntoExtMask(token); }); });
    }
    connect(nameRangeButton_, &QPushButton::clicked, this, [this] { OnNameRange(); });
    connect(extRangeButton_, &QPushButton::clicked, this, [this] { OnExtRange(); });
    // Every placeholder, also those without a button, in the mask fields' context menus.
    addPlaceholderMenu(
        nameMaskCombo_->lineEdit(), false,
        [this](const QString& token) { Sequence3([this, token] { InsertIntoNameMask(token); }); },
        [this] { OnNameRange(); });
    addPlaceholderMenu(
        extMaskEdit_, true,
        [this](const QString& token) { Sequence3([this, token] { InsertIntoExtMask(token); }); },
        [this] { OnExtRange(); });

    // The list and the action buttons.
    connect(fileListView_, &FileListView::rowsOnScreenChanged, &listModel_,
            &FileListModel::checkRowsOnScreen);
    connect(fileListView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { listModel_.sortByColumnClick(column); });
    connect(startButton_, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(undoButton_, &QPushButton::clicked, this, [this] { OnUndo(); });
    connect(addFilesButton_, &QPushButton::clicked, this, [this] { OnAddFiles(); });
    connect(addFolderButton_, &QPushButton::clicked, this, [this] { OnAddFolder(); });
    connect(clearListButton_, &QPushButton::clicked, this, [this] { OnClearList(); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);

    // Every press and key release in the window passes here first (see eventFilter).
    qApp->installEventFilter(this);
}

void CVeskRenameDlg::readUnboundRules() {
    // Find and replace and their options are read from their controls whenever names are made.
    RenameRules& rules = previewPass_.rules();
    rules.findStr = findCombo_->currentText();
    rules.replaceStr = replaceCombo_->currentText();
    rules.matchCase = matchCaseCheck_->isChecked();
    rules.replaceOnce = replaceOnceCheck_->isChecked();
    rules.withExtension = withExtensionCheck_->isChecked();
    rules.useRegex = useRegexCheck_->isChecked();
}

void CVeskRenameDlg::Refresh() {
    readUnboundRules();
    photoDates_.readFor(previewPass_.rules());
    previewPass_.RefreshPreview(true);
}

void CVeskRenameDlg::Sequence1() {
    ReadControls();
    Refresh();
}

void CVeskRenameDlg::Sequence2() {
    ReadControls();
    WriteControls();
    Refresh();
}

void CVeskRenameDlg::Sequence3(const std::function<void()>& action) {
    ReadControls();
    if (action) {
        action();
    }
    Refresh();
    WriteControls();
}

void CVeskRenameDlg::Sequence4() {
    ReadControls();
    WriteControls();
    if (replaceCombo_->currentText().isEmpty()) {
        replaceCombo_->setEditText(clearMarker.toString());
    }
    Refresh();
}

void CVeskRenameDlg::stepCounter(qint32& value, int delta) {
    // Wraps at the ends of the 32-bit range.
    value = qint32(quint32(value) + quint32(delta));
}

void CVeskRenameDlg::InsertIntoNameMask(const QString& text) {
    RenameRules& rules = previewPass_.rules();
    const int position = int(nameMaskSel >> 16);
    if (position > rules.namePat.size()) {
        rules.namePat.append(text);
    } else {
        rules.namePat.insert(position, text);
    }
    // The caret stands before the inserted text; the remembered selection stays, so a second
    // insertion goes to the same place.
    QLineEdit* edit = nameMaskCombo_->lineEdit();
    if (edit->text() != rules.namePat) {
        edit->setText(rules.namePat);
    }
    edit->setCursorPosition(position);
}

void CVeskRenameDlg::InsertIntoExtMask(const QString& text) {
    RenameRules& rules = previewPass_.rules();
    // Where the user left the caret in the extension field.
    const int position = extMaskEdit_->cursorPosition();
    if (position < 0 || position > rules.extNamePat.size()) {
        rules.extNamePat.append(text);
    } else {
        rules.extNamePat.insert(position, text);
    }
    if (extMaskEdit_->text() != rules.extNamePat) {
        const QSignalBlocker quiet(extMaskEdit_);
        extMaskEdit_->setText(rules.extNamePat);
    }
    extMaskEdit_->setCursorPosition(position);
}

void CVeskRenameDlg::rememberNameMaskSelection(QObject* watched, QEvent* event) {
    const bool leftPress = event->type() == QEvent::MouseButtonPress &&
                           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool keyRelease = event->type() == QEvent::KeyRelease &&
                            !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier);
    if (!leftPress && !keyRelease) {
        return;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget))) {
        return;
    }
    QLineEdit* edit = nameMaskCombo_->lineEdit();
    const QWidget* focus = QApplication::focusWidget();
    if (focus != edit && focus != nameMaskCombo_) {
        return;
    }
    int start = edit->cursorPosition();
    int end = start;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = edit->selectionEnd();
    }
    nameMaskSel = (quint32(end & 0xFFFF) << 16) | quint32(start & 0xFFFF);
}

bool CVeskRenameDlg::eventFilter(QObject* watched, QEvent* event) {
    rememberNameMaskSelection(watched, event);
    if (watched == fileListView_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Also each automatic repeat; the key still reaches the list.
        RemoveSelected();
    }
    if (watched == fileListView_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && flipSelectedChecks()) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
