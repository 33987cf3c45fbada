// SPDX-License-Identifier: MIT
#include "metadata/TakenDates.h"

#include <QDate>
#include <cerrno>
#include <vector>

#include "filelist/FileList.h"
#include "metadata/NameDate.h"
#include "names/PathBytes.h"

namespace {

TakenFrom troubleOf(const ReadAnswer& answer) {
    switch (answer.kind) {
        case ReadAnswer::Kind::Date:
            return TakenFrom::Contents;
        case ReadAnswer::Kind::NoDate:
            break;
        case ReadAnswer::Kind::CannotOpen:
            return answer.error == EACCES || answer.error == EPERM ? TakenFrom::NoPermission
                                                                   : TakenFrom::ReadFailed;
        case ReadAnswer::Kind::TimedOut:
            return TakenFrom::TimedOut;
        case ReadAnswer::Kind::ReaderFailed:
            return TakenFrom::ReaderFailed;
        case ReadAnswer::Kind::NoReader:
            return TakenFrom::NoReader;
    }
    return TakenFrom::Modified;
}

}  // namespace

bool readTakenDates(FileList& list, AddProgress* progress, const DateReaderOptions& options) {
    EntryMap& entries = list.entries();
    std::vector<EntryId> unread;
    std::vector<QByteArray> paths;
    for (EntryId id = 0; id < entries.size(); ++id) {
        if (entries[id].takenFrom == TakenFrom::NotRead) {
            unread.push_back(id);
            paths.push_back(pathToBytes(entries[id].fullPath));
        }
    }
    // A phone's clock may run a little ahead; no phone wrote a year later than the next.
    const int latestYear = QDate::currentDate().year() + 1;
    return readContentDates(
        paths, options,
        [&](std::size_t index, const ReadAnswer& answer) {
            FileEntry& e = entries[unread[index]];
            if (answer.kind == ReadAnswer::Kind::Date) {
                e.takenStamp = answer.stamp;
                e.takenFrom = TakenFrom::Contents;
                return;
            }
            const qint64 fromName = dateInFileName(e.baseName, latestYear);
            e.takenStamp = fromName > 0 ? fromName : FileEntry::takenNone;
            const TakenFrom trouble = troubleOf(answer);
            e.takenFrom = trouble != TakenFrom::Modified ? trouble
                          : fromName > 0                 ? TakenFrom::FileName
                                                         : TakenFrom::Modified;
        },
        progress);
}

bool hasUnreadTakenDates(const FileList& list) {
    for (const FileList::Row& row : list.rows()) {
        if (row.checked && list.entries()[row.entry].takenFrom == TakenFrom::NotRead) {
            return true;
        }
    }
    return false;
}
