// SPDX-License-Identifier: MIT
// The main window: the rule controls, the file list and the action buttons. It is a front end:
// it reads its controls into the rules (ReadControls), asks the core's file list to run the
// preview pass, and shows the list; renaming and undo go through the core's RenameSession.
// Message boxes and file choosers come through the Prompts and FilePicker it is given.
//
// The reactions are spread over files by concern: ControlEvents.cpp (rule controls),
// StartAndUndo.cpp, ListEditing.cpp (adding, removing, dropping) and RangeButtons.cpp.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "dialog/PhotoDatesBeforePass.h"
#include "filelist/FileList.h"
#include "filelist/ListColumns.h"
#include "listmodel/FileListModel.h"
#include "presets/Preset.h"
#include "rules/PreviewPass.h"
#include "widgets/FileListView.h"

class Clock;
class CounterArrows;
class FilePicker;
class FileSystem;
class PresetStore;
class Prompts;
class QCheckBox;
class QMenu;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QUrl;
class RangePicker;
class RenameSession;
class SettingsStore;

class CVeskRenameDlg final : public QDialog {
    Q_OBJECT
public:
    // The seams are not owned and must outlive the window.
    CVeskRenameDlg(Prompts& prompts, FilePicker& filePicker, FileSystem& fileSystem,
                   const Clock& clock, QWidget* parent = nullptr);
    ~CVeskRenameDlg() override;

    // The paths from the command line (startupPathsFromArguments). Call before the window is
    // shown; they are added when it opens, relative ones taken from the current folder.
    void SetStartupPaths(const QStringList& paths);
    // The picker of the range buttons (not owned); without one they open the range picker.
    void setRangePicker(RangePicker* picker);

    // Copies the six bound values (digit count, case, name mask, counter start and step,
    // extension mask) from the controls into the rules; on a refused value says why, puts the
    // focus there and stops, returning false.
    bool ReadControls();
    // Shows the six bound values in their controls; a text is replaced only when it differs.
    void WriteControls();

    FileList& fileList() { return fileList_; }
    FileListModel& listModel() { return listModel_; }
    const RenameRules& rules() const { return previewPass_.rules(); }
    RenameSession& session() { return *session_; }
    // How long adding files or reading the dates photos were taken runs before its progress
    // window shows (tests show it at once).
    void setProgressDelay(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public Q_SLOTS:
    // Opens the window the first time it is shown, before it exists on the screen.
    void setVisible(bool visible) override;
    void done(int result) override;

private:
    // CVeskRenameDlg.cpp: the controls and their layout, the opening of the window.
    void buildControls();
    void SetUpFileList();
    void SetupToolTips();
    void setAccessibleNames();
    void setTabOrder();
    void connectControls();
    void initialiseWindow();
    void AddStartupPaths();
    void LoadSettings();
    void LoadHistory(QComboBox* field, const char* name);
    int dialogUnitsX(int units) const;
    int dialogUnitsY(int units) const;

    // ControlEvents.cpp
    void Refresh();
    void readUnboundRules();
    void Sequence1();
    void Sequence2();
    void Sequence3(const std::function<void()>& action);
    void Sequence4();
    void InsertIntoNameMask(const QString& text);
    void InsertIntoExtMask(const QString& text);
    void stepCounter(qint32& value, int delta);
    void rememberNameMaskSelection(QObject* watched, QEvent* event);

    // StartAndUndo.cpp
    void OnStart();
    void OnUndo();
    // After a run refused for a journal whose files are not back: lists them and offers to
    // discard it.
    void offerToDiscardTheJournal();

public:
    // SettingsStore use, public so the start button's order can be tested.
    void SaveSettings();

private:
    void SaveHistory(QComboBox* field, const char* name);
    static bool isHistoryTyped(const QComboBox* field);
    static void setHistoryTyped(QComboBox* field, bool typed);

    // ListEditing.cpp
    void SetUpListEditing();
    void OnAddFiles();
    // The folder the choosers open in, and keeping the one the user last chose from.
    QString chooserFolder();
    void rememberChooserFolder(const QStringList& chosen);
    QStringList ChooseFolders(QWidget* owner);
    void OnAddFolder();
    void dropLater(const QList<QUrl>& urls);
    void OnDropFiles(const QStringList& paths);
    void OnClearList();
    void RemoveSelected();
    bool flipSelectedChecks();

    // PresetMenu.cpp: the preset button's menu over the store veskrename-cli shares.
    void SetUpPresetMenu();
    void fillPresetMenu();
    void OnPresetButton();
    void OnSavePreset();
    void OnLoadPreset(const QString& name);
    void OnRenamePreset(const QString& name);
    void OnDeletePreset(const QString& name);
    void OnImportPreset();
    void OnExportPreset(const QString& name);
    // Fills the controls with `rules` and refreshes the list as a typed change does.
    void applyPresetRules(const RenameRules& rules);
    // Saves `preset`, asking first when its name is taken; says what went wrong.
    void savePresetAsking(const Preset& preset);

    // RangeButtons.cpp
    void OnNameRange();
    void OnExtRange();
    // The range text picked for a sample of `column`, or nothing (empty list, Cancel, no
    // selection).
    std::optional<QString> pickRangeText(int column);

    Prompts& prompts_;
    FilePicker& filePicker_;
    FileSystem& fileSystem_;
    RangePicker* rangePicker_ = nullptr;
    FileList fileList_;
    PreviewPass previewPass_;
    FileListModel listModel_;
    PhotoDatesBeforePass photoDates_;
    std::unique_ptr<RenameSession> session_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<PresetStore> presets_;
    QString lastPresetName_;  // the preset last saved or loaded: offered when saving
    QStringList startupPaths_;
    bool initialised_ = false;
    quint32 nameMaskSel = 0;  // low 16 bits: selection start; high 16 bits: selection end
    int digitCountIndex_ = 0;
    int progressDelayMs_ = 500;

    // Controls, named as their objectName says.
    QComboBox* nameMaskCombo_ = nullptr;
    QPushButton* insertNameButton_ = nullptr;
    QPushButton* insertDateButton_ = nullptr;
    QPushButton* nameRangeButton_ = nullptr;
    QPushButton* insertTimeButton_ = nullptr;
    QPushButton* insertCounterButton_ = nullptr;
    QLineEdit* extMaskEdit_ = nullptr;
    QPushButton* insertExtButton_ = nullptr;
    QPushButton* extRangeButton_ = nullptr;
    QPushButton* insertExtCounterButton_ = nullptr;
    QComboBox* findCombo_ = nullptr;
    QComboBox* replaceCombo_ = nullptr;
    QCheckBox* matchCaseCheck_ = nullptr;
    QCheckBox* replaceOnceCheck_ = nullptr;
    QCheckBox* withExtensionCheck_ = nullptr;
    QCheckBox* useRegexCheck_ = nullptr;
    QComboBox* caseCombo_ = nullptr;
    QLineEdit* counterStartEdit_ = nullptr;
    CounterArrows* counterStartArrows_ = nullptr;
    QLineEdit* counterStepEdit_ = nullptr;
    CounterArrows* counterStepArrows_ = nullptr;
    QComboBox* counterLenCombo_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    FileListView* fileListView_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* addFilesButton_ = nullptr;
    QPushButton* addFolderButton_ = nullptr;
    QPushButton* clearListButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QPushButton* presetButton_ = nullptr;
    QMenu* presetMenu_ = nullptr;
};
