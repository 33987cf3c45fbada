// SPDX-License-Identifier: MIT
// The start and undo buttons, over the core's RenameSession: the settings are saved first,
// repeated new names are asked about, and the outcome is reported with every file that was
// not renamed or not restored listed in the message's details. A run or an undo that could not
// do everything says so (never that it succeeded), and an undo leaves the undo button on for the
// rest. Neither button changes the list, but both change the disk: the rows on screen are asked
// again at once (and before the start button's question), so their marks tell what is there.
#include <QPushButton>

#include "dialog/CVeskRenameDlg.h"
#include "dialog/DialogTexts.h"
#include "execute/ExecuteTexts.h"
#include "progress/ProgressTexts.h"
#include "progress/RunProgress.h"
#include "prompts/Prompts.h"
#include "session/PlanFromList.h"
#include "session/RenameSession.h"

namespace {

// The details under a run's or an undo's message: one line per failure, and the journal file's
// trouble when it had one.
QString failureDetails(const RunReport& report) {
    QStringList lines = failureLines(report);
    if (!report.journalError.isEmpty()) {
        lines.append(journalProblemLine(report.journalError));
    }
    return lines.join(u'\n');
}

}  // namespace

void CVeskRenameDlg::OnStart() {
    SaveSettings();
    // Names made while some dates were not read (the reading was cancelled) use the
    // modification date: those dates are read now, and nothing is renamed without them.
    if (photoDates_.unreadFor(previewPass_.rules())) {
        if (!photoDates_.readBeforeRun(previewPass_.rules())) {
            prompts_.message(this, datesUnreadMessage(), QString());
            return;
        }
        previewPass_.RefreshPreview(false);
    }
    listModel_.recheckRowsOnScreen();
    // The new names were made without the find and replace the rules ask for: none is given.
    if (previewPass_.findTrouble() != FindTrouble::None) {
        prompts_.message(
            this, regexUnusableMessage(previewPass_.findTrouble() == FindTrouble::PatternInvalid),
            previewPass_.findProblem());
        return;
    }
    const std::vector<FileEntry> entries = fileList_.entriesInStoreOrder();
    if (findRepeatedNewName(entries) && !prompts_.ask(this, repeatedNamesQuestion())) {
        return;
    }
    RunReport report;
    {
        RunProgress progress(this, renamingProgressText());
        report = session_->run(entries, &progress);
    }
    listModel_.recheckRowsOnScreen();
    if (report.refusedBecause == RunRefusal::UnfinishedUndo) {
        offerToDiscardTheJournal();
        return;
    }
    if (report.refusedBecause != RunRefusal::None) {
        prompts_.message(this, runRefusalMessage(report.refusedBecause), report.journalError);
        return;
    }
    // A file that a failed run left under its temporary name can be brought back too.
    undoButton_->setEnabled(session_->canUndo());
    const QString outcome =
        report.diskGone  ? diskGoneMessage(report.successCount)
        : report.stopped ? runStoppedMessage(report.successCount)
                         : runOutcomeMessage(report.successCount, int(report.failures.size()));
    if (!outcome.isEmpty()) {
        prompts_.message(this, outcome, failureDetails(report));
    }
}

// The journal's files that are not back, then the way out when they can never come back.
void CVeskRenameDlg::offerToDiscardTheJournal() {
    const QStringList held = session_->journalHoldings();
    prompts_.message(this, runRefusalMessage(RunRefusal::UnfinishedUndo), held.join(u'\n'));
    if (!prompts_.ask(this, discardUndoQuestion(int(held.size())))) {
        return;
    }
    QString error;
    if (session_->discardJournal(error)) {
        prompts_.message(this, undoDiscardedMessage());
    } else {
        prompts_.message(this, undoRefusalMessage(RunRefusal::JournalUnwritable), error);
    }
    undoButton_->setEnabled(session_->canUndo());
}

void CVeskRenameDlg::OnUndo() {
    RunReport report;
    {
        RunProgress progress(this, undoingProgressText());
        report = session_->undo(&progress);
    }
    listModel_.recheckRowsOnScreen();
    if (report.refusedBecause != RunRefusal::None) {
        prompts_.message(this, undoRefusalMessage(report.refusedBecause), report.journalError);
        return;
    }
    // What could not be put back stays to undo: the button stays while anything is left.
    undoButton_->setEnabled(session_->canUndo());
    prompts_.message(this,
                     report.diskGone
                         ? diskGoneMessage(report.successCount)
                         : undoOutcomeMessage(report.successCount, int(report.failures.size())),
                     failureDetails(report));
}
