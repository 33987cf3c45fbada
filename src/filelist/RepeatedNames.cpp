// SPDX-License-Identifier: MIT
#include "filelist/RepeatedNames.h"

#include <QHash>
#include <bit>
#include <cstring>

namespace {

// Plain equality of code units, without the general comparison that QString's == goes through.
bool sameText(QStringView a, QStringView b) {
    return a.size() == b.size() &&
           (a.data() == b.data() ||
            std::memcmp(a.data(), b.data(), std::size_t(a.size()) * sizeof(QChar)) == 0);
}

}  // namespace

quint32 newPathHash(const QString& newName, qint32 folder, bool ignoresCase) {
    const size_t text =
        ignoresCase ? qHash(newName.toCaseFolded(), 0) : qHash(QStringView(newName), 0);
    return quint32(text ^ (size_t(folder) * 0x9E3779B97F4A7C15ULL));
}

std::vector<bool> repeatedNewNames(const EntryMap& entries, const std::vector<char>& candidate,
                                   const std::vector<quint32>& pathHashes) {
    const std::size_t count = std::size_t(entries.size());
    std::vector<bool> repeated(count, false);
    // The candidates first, in id order; then the table, whose slots are fetched ahead of use:
    // in a list of 100,000 new names nearly every slot is a cache miss.
    std::vector<EntryId> ids;
    std::vector<quint32> hashes;
    ids.reserve(count);
    hashes.reserve(count);
    for (std::size_t id = 0; id < count; ++id) {
        if (candidate[id]) {
            ids.push_back(EntryId(id));
            hashes.push_back(pathHashes[id]);
        }
    }
    if (ids.size() < 2) {
        return repeated;
    }
    // At most half full, so probes stay short; a slot keeps the hash so that names are only
    // compared when the hashes agree.
    struct Slot {
        quint32 hash = 0;
        EntryId id = noEntry;
    };
    const std::size_t slots = std::bit_ceil(2 * ids.size());
    const std::size_t mask = slots - 1;
    std::vector<Slot> table(slots);
    constexpr std::size_t ahead = 16;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i + ahead < ids.size()) {
            __builtin_prefetch(&table[hashes[i + ahead] & mask]);
        }
        const quint32 hash = hashes[i];
        const EntryId id = ids[i];
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = table[s];
            if (slot.id == noEntry) {
                slot = Slot{hash, id};
                break;
            }
            if (slot.hash == hash && entries[slot.id].folderNumber == entries[id].folderNumber &&
                (candidate[std::size_t(id)] == candidateIgnoringCase
                     ? QStringView(entries[slot.id].newName)
                               .compare(entries[id].newName, Qt::CaseInsensitive) == 0
                     : sameText(entries[slot.id].newName, entries[id].newName))) {
                repeated[std::size_t(id)] = true;
                break;
            }
        }
    }
    return repeated;
}
