#include "filelist/EntryMap.h"

#include <algorithm>

#include "filelist/NaturalOrder.h"

void EntryMap::reserve(int count) {
    entries_.reserve(std::size_t(count));
    idByPath_.reserve(count);
    storeOrder_.reserve(std::size_t(count));
}

EntryId EntryMap::find(const QString& fullPath) const {
    return idByPath_.value(fullPath, noEntry);
}

EntryId EntryMap::insert(FileEntry entry) {
    const auto id = EntryId(entries_.size());
    idByPath_.insert(entry.fullPath, id);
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
        return naturalCompare(x.naturalKey, x.fullPath, y.naturalKey, y.fullPath) < 0;
    };
    const auto middle = storeOrder_.begin() + std::ptrdiff_t(orderedCount_);
    std::sort(middle, storeOrder_.end(), less);
    std::inplace_merge(storeOrder_.begin(), middle, storeOrder_.end(), less);
    orderedCount_ = storeOrder_.size();
    return storeOrder_;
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
    std::vector<FileEntry> moved;
    moved.reserve(entries_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newId[std::size_t(order[i])] = EntryId(i);
        moved.push_back(std::move(entries_[std::size_t(order[i])]));
        idByPath_[moved.back().fullPath] = EntryId(i);
    }
    entries_ = std::move(moved);
    for (std::size_t i = 0; i < storeOrder_.size(); ++i) {
        storeOrder_[i] = EntryId(i);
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
            idByPath_.remove(entries_[old].fullPath);
            continue;
        }
        newId[old] = next;
        if (EntryId(old) != next) {
            entries_[std::size_t(next)] = std::move(entries_[old]);
            idByPath_[entries_[std::size_t(next)].fullPath] = next;
        }
        ++next;
    }
    entries_.resize(std::size_t(next));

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
    idByPath_.clear();
    storeOrder_.clear();
    orderedCount_ = 0;
}
