// The start and undo buttons, over the core's RenameSession: the settings are saved first,
// repeated new names are asked about, and the outcome is reported with every failure listed.
#include <QPushButton>

#include "dialog/CVeskRenameDlg.h"
#include "dialog/Prompts.h"
#include "execute/ExecuteTexts.h"
#include "execute/RenamePlan.h"
#include "execute/RenameSession.h"

void CVeskRenameDlg::OnStart() {
    SaveSettings();
    const std::vector<FileEntry> entries = fileList_.entriesInStoreOrder();
    if (findRepeatedNewName(entries) && !prompts_.ask(this, repeatedNamesQuestion())) {
        return;
    }
    const RunReport report = session_->run(entries);
    if (report.successCount > 0) {
        undoButton_->setEnabled(true);
        prompts_.message(this, runCompletedMessage(report.successCount));
    }
}

void CVeskRenameDlg::OnUndo() {
    session_->undo();
    undoButton_->setEnabled(false);
    prompts_.message(this, undoCompletedMessage());
}
