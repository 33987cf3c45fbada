// SPDX-License-Identifier: MIT
// The window's reading of the dates photos and videos were taken, before the pass that needs
// them (and of the fields inside files, <XArtist> …): every entry not read yet when the rules
// come to use <XYMD>, <Xhms> or a field, and the entries
// added since while they do. A reading that runs longer than the progress delay shows a progress
// window with 取消 that takes no key: the keys typed meanwhile go to the mask once the reading
// is done. After a cancel the entries not read keep the modification date, and the pass marks
// them as notices, until the rules come to use the date taken anew, more files are added, or 开始
// asks for them (readBeforeRun): a run never renames with a date merely not read. A keystroke
// that changes nothing of that reads nothing.
#pragma once

#include "filelist/FileListListener.h"
#include "metadata/TakenDates.h"

class FileList;
class QWidget;
struct RenameRules;

class PhotoDatesBeforePass final : private FileListListener {
public:
    // `window` owns the progress window; the list must outlive this.
    PhotoDatesBeforePass(FileList& list, QWidget* window);
    ~PhotoDatesBeforePass() override;
    PhotoDatesBeforePass(const PhotoDatesBeforePass&) = delete;
    PhotoDatesBeforePass& operator=(const PhotoDatesBeforePass&) = delete;

    // How long reading runs before its progress window shows.
    void setProgressDelay(int milliseconds) { progressDelayMs_ = milliseconds; }

    // Call before every pass with the rules it will use: reads what it needs, as said above.
    void readFor(const RenameRules& rules);
    // Whether `rules` use the date taken or a field and some ticked entry's is not read.
    bool unreadFor(const RenameRules& rules) const;
    // Call before a run with its rules: when they use the date taken, reads every ticked
    // entry's that is still unread. Returns false when some stayed unread (the user cancelled).
    bool readBeforeRun(const RenameRules& rules);

private:
    void rowsInserted() override { entriesAdded_ = true; }
    // Reads what `needs` asks of every entry not read for it, with a progress window;
    // `whileTyping`: one that takes no key.
    void read(bool whileTyping, ContentNeeds needs);

    FileList& list_;
    QWidget* window_;
    int progressDelayMs_ = 500;
    ContentNeeds wanted_{false, 0};  // what the last pass's rules wanted read
    bool entriesAdded_ = false;      // entries came into the list since the last reading
};
