#include "filelist/PhotoDateReading.h"

#include <algorithm>
#include <vector>

#include "filelist/AddProgress.h"
#include "filelist/FileList.h"
#include "filelist/ParallelParts.h"
#include "filelist/PhotoDate.h"

namespace {

// Files read between two reports: small enough that a stop is heard at once even on a slow disk,
// large enough that starting the threads costs nothing next to the reading.
constexpr std::size_t filesPerBatch = 64;
// A batch is shared among the cores in parts of at least this many files.
constexpr std::size_t filesPerPart = 16;

}  // namespace

bool readPhotoDates(FileList& list, AddProgress* progress) {
    EntryMap& entries = list.entries();
    std::vector<EntryId> unread;
    for (EntryId id = 0; id < entries.size(); ++id) {
        if (entries[id].takenStamp == FileEntry::takenNotRead) {
            unread.push_back(id);
        }
    }
    const std::size_t total = unread.size();
    for (std::size_t done = 0; done < total;) {
        if (progress != nullptr && !progress->keepGoing(qsizetype(done), qsizetype(total))) {
            return false;
        }
        const std::size_t batchEnd = std::min(total, done + filesPerBatch);
        runInParts(batchEnd - done, filesPerPart, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = done + from; i < done + to; ++i) {
                FileEntry& e = entries[unread[i]];
                const qint64 taken = readPhotoDate(e.fullPath);
                e.takenStamp = taken > 0 ? taken : FileEntry::takenNone;
            }
        });
        done = batchEnd;
    }
    return true;
}

QString photoDateUnreadText() {
    return QStringLiteral("未读取拍摄日期，已用修改日期代替");
}
