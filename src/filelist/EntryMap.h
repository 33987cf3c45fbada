// SPDX-License-Identifier: MIT
// The entry store: every file of the list once, keyed by its full path, visited in store order
// (the natural order of the full paths). Entries live in slots addressed by EntryId; an id is
// stable until an erase or an arrangement in store order, which report where every id went.
// Identity is plain equality of the full paths, which is what the natural order's equality is.
#pragma once

#include <QString>
#include <vector>

#include "filelist/FileEntry.h"

using EntryId = qint32;
inline constexpr EntryId noEntry = -1;

class EntryMap {
public:
    int size() const { return int(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    void reserve(int count);

    // The entry stored under `fullPath`, or noEntry.
    EntryId find(const QString& fullPath) const;
    // Stores `entry`, whose fullPath must not be stored yet.
    EntryId insert(FileEntry entry);
    // Stores `entry` unless its fullPath is stored already: its new id, or noEntry (and
    // `entry` is left as it was).
    EntryId insertIfNew(FileEntry& entry);

    FileEntry& operator[](EntryId id) { return entries_[std::size_t(id)]; }
    const FileEntry& operator[](EntryId id) const { return entries_[std::size_t(id)]; }

    // Every id in store order. Sorted lazily after inserts: a batch of inserts sorts once.
    const std::vector<EntryId>& storeOrder() const;

    // Moves the entries so that ids follow store order, which makes a visit in store order walk
    // memory from front to back. Returns for every old id its new id; empty when the entries
    // were in store order already.
    std::vector<EntryId> arrangeInStoreOrder();

    // Removes the given entries; returns for every old id its new id, or noEntry if erased.
    std::vector<EntryId> erase(const std::vector<EntryId>& ids);
    void clear();

private:
    // The path index: open addressing over the ids, at most half full, so that a lookup costs
    // no allocation and an entry no node of its own.
    struct Slot {
        quint32 hash = 0;
        EntryId id = noEntry;
    };
    static quint32 hashOf(const QString& fullPath);
    void indexEntry(EntryId id, quint32 hash);
    // The slot holding `fullPath`, or the empty slot where it would go.
    std::size_t slotOf(const QString& fullPath, quint32 hash) const;
    void rebuildIndex(std::size_t count);
    // Copies every base name anew in id order: a preview pass reads them all, and reads them
    // front to back when they lie in the order of the entries. Done by an arrangement that
    // moved many entries far.
    void relayNames();

    std::vector<FileEntry> entries_;
    std::vector<Slot> slots_;
    mutable std::vector<EntryId> storeOrder_;
    mutable std::size_t orderedCount_ = 0;  // storeOrder_ is sorted up to here
};
