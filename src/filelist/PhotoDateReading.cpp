// SPDX-License-Identifier: MIT
#include "filelist/PhotoDateReading.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "filelist/AddProgress.h"
#include "filelist/FileList.h"
#include "filelist/ParallelParts.h"
#include "filelist/PhotoDate.h"

namespace {

// Files a reader takes at a time: few, so that the readers end together although one photo may
// take much longer than another, and the calling thread reports often.
constexpr std::size_t filesPerTake = 8;
// A reader of its own only for at least this many files.
constexpr std::size_t filesPerReader = 16;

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
    if (total == 0) {
        return true;
    }
    // The first report comes before any file is read, so a stop there reads none.
    if (progress != nullptr && !progress->keepGoing(0, qsizetype(total))) {
        return false;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    // Each part is one reader that takes files until none are left or the user stops; the
    // calling thread's reader (the part from 0) also reports how far the reading is.
    runInParts(total, filesPerReader, [&](std::size_t from, std::size_t) {
        const bool reports = from == 0 && progress != nullptr;
        while (!stopped.load(std::memory_order_relaxed)) {
            const std::size_t first = next.fetch_add(filesPerTake, std::memory_order_relaxed);
            if (first >= total) {
                break;
            }
            const std::size_t end = std::min(total, first + filesPerTake);
            for (std::size_t i = first; i < end; ++i) {
                FileEntry& e = entries[unread[i]];
                const qint64 taken = readPhotoDate(e.fullPath);
                e.takenStamp = taken > 0 ? taken : FileEntry::takenNone;
            }
            const std::size_t count = done.fetch_add(end - first) + (end - first);
            if (reports && !progress->keepGoing(qsizetype(count), qsizetype(total))) {
                stopped = true;
            }
        }
    });
    return done.load() == total;
}

QString photoDateUnreadText() {
    return QStringLiteral("未读取拍摄日期，已用修改日期代替");
}
