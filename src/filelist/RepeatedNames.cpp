#include "filelist/RepeatedNames.h"

#include <QHash>
#include <bit>

std::vector<bool> repeatedNewNames(const EntryMap& entries, const std::vector<bool>& candidate) {
    const std::size_t count = std::size_t(entries.size());
    std::vector<bool> repeated(count, false);
    // At most half full, so probes stay short; a slot keeps the full hash so that texts are only
    // compared when the hashes agree.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(2 * count, 16));
    const std::size_t mask = slots - 1;
    struct Slot {
        size_t hash = 0;
        EntryId id = noEntry;
    };
    std::vector<Slot> table(slots);
    for (std::size_t id = 0; id < count; ++id) {
        if (!candidate[id]) {
            continue;
        }
        const FileEntry& e = entries[EntryId(id)];
        const size_t hash = qHash(QStringView(e.newName), qHash(QStringView(e.folder)));
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = table[i];
            if (slot.id == noEntry) {
                slot = Slot{hash, EntryId(id)};
                break;
            }
            if (slot.hash == hash) {
                const FileEntry& other = entries[slot.id];
                if (other.newName == e.newName && other.folder == e.folder) {
                    repeated[id] = true;
                    break;
                }
            }
        }
    }
    return repeated;
}
