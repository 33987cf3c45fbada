// SPDX-License-Identifier: MIT
#include "filelist/EntryMap.h"

#include <QHashFunctions>
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "names/NaturalOrder.h"
#include "process/HugePages.h"

quint32 EntryMap::hashOf(const QString& fullPath) {
    return quint32(qHash(fullPath, QHashSeed::globalSeed()));
}

void EntryMap::indexEntry(EntryId id, quint32 hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].id != noEntry) {
        at = (at + 1) & mask;
    }
    slots_[at] = Slot{hash, id};
}

void EntryMap::rebuildIndex(std::size_t count) {
    slots_.assign(std::max<std::size_t>(16, std::bit_ceil(2 * count)), Slot{});
    for (std::size_t id = 0; id < entries_.size(); ++id) {
        indexEntry(EntryId(id), hashOf(entries_[id].fullPath));
    }
}

void EntryMap::reserve(int count) {
    if (std::size_t(count) > entries_.capacity()) {
        // Geometric growth, so that many small batches do not copy the entries each time.
        entries_.reserve(std::max(std::size_t(count), 2 * entries_.capacity()));
        adviseHugePages(entries_.data(), entries_.capacity() * sizeof(FileEntry));
    }
    storeOrder_.reserve(std::size_t(count));
    if (2 * std::size_t(count) > slots_.size()) {
        rebuildIndex(std::size_t(count));
    }
}

std::size_t EntryMap::slotOf(const QString& fullPath, quint32 hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at].id != noEntry; at = (at + 1) & mask) {
        if (slots_[at].hash == hash && entries_[std::size_t(slots_[at].id)].fullPath == fullPath) {
            break;
        }
    }
    return at;
}

EntryId EntryMap::find(const QString& fullPath) const {
    return slots_.empty() ? noEntry : slots_[slotOf(fullPath, hashOf(fullPath))].id;
}

EntryId EntryMap::insert(FileEntry entry) {
    return insertIfNew(entry);
}

EntryId EntryMap::insertIfNew(FileEntry& entry) {
    if (2 * (entries_.size() + 1) > slots_.size()) {
        rebuildIndex(2 * (entries_.size() + 1));
    }
    const quint32 hash = hashOf(entry.fullPath);
    Slot& slot = slots_[slotOf(entry.fullPath, hash)];
    if (slot.id != noEntry) {
        return noEntry;
    }
    const auto id = EntryId(entries_.size());
    slot = Slot{hash, id};
    entries_.push_back(std::move(entry));
    storeOrder_.push_back(id);
    return id;
}

const std::vector<EntryId>& EntryMap::storeOrder() const {
    if (orderedCount_ == storeOrder_.size()) {
        return storeOrder_;
    }
    const auto less = [this](EntryId a, EntryId b) {
        const FileEntry& x = entries_[std::size_t(a)];
        const FileEntry& y = entries_[std::size_t(b)];
        const int byKey =
            compareJoinedKeys(x.folderKey(), x.nameNaturalKey, y.folderKey(), y.nameNaturalKey);
        return byKey != 0 ? byKey < 0 : naturalCompare({}, x.fullPath, {}, y.fullPath) < 0;
    };
    const auto middle = storeOrder_.begin() + std::ptrdiff_t(orderedCount_);
    // A folder scan adds its files in store order already: checking costs one comparison each.
    if (!std::is_sorted(middle, storeOrder_.end(), less)) {
        std::sort(middle, storeOrder_.end(), less);
    }
    if (middle != storeOrder_.begin() && middle != storeOrder_.end() &&
        less(*middle, *(middle - 1))) {
        std::inplace_merge(storeOrder_.begin(), middle, storeOrder_.end(), less);
    }
    orderedCount_ = storeOrder_.size();
    return storeOrder_;
}

namespace {

// How far an entry may move in an arrangement without its base name counting as out of place.
constexpr qint64 nearMove = 64;

}  // namespace

void EntryMap::relayNames() {
    // All copies are made before any old text is freed, so that they do not fill the holes the
    // old ones leave.
    std::vector<QString> copies;
    copies.reserve(entries_.size());
    for (const FileEntry& e : entries_) {
        copies.emplace_back(e.baseName.constData(), e.baseName.size());
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].baseName.swap(copies[i]);
    }
}

std::vector<EntryId> EntryMap::arrangeInStoreOrder() {
    const std::vector<EntryId>& order = storeOrder();
    bool arranged = true;
    for (std::size_t i = 0; i < order.size() && arranged; ++i) {
        arranged = order[i] == EntryId(i);
    }
    if (arranged) {
        return {};
    }
    std::vector<EntryId> newId(entries_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newId[std::size_t(order[i])] = EntryId(i);
    }
    // Slot i takes the entry order[i], cycle by cycle, so no second copy of the entries is made.
    std::vector<bool> placed(entries_.size(), false);
    for (std::size_t start = 0; start < entries_.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        FileEntry held = std::move(entries_[start]);
        std::size_t at = start;
        while (true) {
            placed[at] = true;
            const auto from = std::size_t(order[at]);
            if (from == start) {
                entries_[at] = std::move(held);
                break;
            }
            entries_[at] = std::move(entries_[from]);
            at = from;
        }
    }
    for (Slot& slot : slots_) {
        if (slot.id != noEntry) {
            slot.id = newId[std::size_t(slot.id)];
        }
    }
    for (std::size_t i = 0; i < storeOrder_.size(); ++i) {
        storeOrder_[i] = EntryId(i);
    }
    // The base names lie in the old order. Entries that moved a few places (a file added among
    // the others) leave them close enough; a list that came in a scattered order has them
    // copied anew.
    std::size_t farMoves = 0;
    for (std::size_t id = 0; id < newId.size(); ++id) {
        if (std::abs(qint64(newId[id]) - qint64(id)) > nearMove) {
            ++farMoves;
        }
    }
    if (farMoves * 4 > entries_.size()) {
        relayNames();
    }
    return newId;
}

std::vector<EntryId> EntryMap::erase(const std::vector<EntryId>& ids) {
    std::vector<EntryId> newId(entries_.size(), 0);
    for (EntryId id : ids) {
        newId[std::size_t(id)] = noEntry;
    }
    EntryId next = 0;
    for (std::size_t old = 0; old < entries_.size(); ++old) {
        if (newId[old] == noEntry) {
            continue;
        }
        newId[old] = next;
        if (EntryId(old) != next) {
            entries_[std::size_t(next)] = std::move(entries_[old]);
        }
        ++next;
    }
    entries_.resize(std::size_t(next));
    rebuildIndex(entries_.size());

    // Erasing keeps the relative order, so a sorted store order stays sorted.
    std::size_t kept = 0;
    std::size_t keptOrdered = 0;
    for (std::size_t i = 0; i < storeOrder_.size(); ++i) {
        const EntryId moved = newId[std::size_t(storeOrder_[i])];
        if (moved == noEntry) {
            continue;
        }
        storeOrder_[kept++] = moved;
        if (i < orderedCount_) {
            keptOrdered = kept;
        }
    }
    storeOrder_.resize(kept);
    orderedCount_ = keptOrdered;
    return newId;
}

void EntryMap::clear() {
    entries_.clear();
    slots_.clear();
    storeOrder_.clear();
    orderedCount_ = 0;
}
