// SPDX-License-Identifier: MIT
#include "execute/JournalPlaces.h"

#include <QHash>
#include <QSet>
#include <deque>
#include <optional>

namespace {

enum class Place : unsigned char { Start, Destination, Vanished, Both };

}  // namespace

JournalPlacing placeFiles(ParsedJournal& journal, FileSystem& fileSystem) {
    JournalPlacing placing;
    if (journal.closed) {
        return placing;
    }
    std::vector<JournalEntry>& entries = journal.entries;
    std::vector<Place> places(entries.size(), Place::Start);
    QHash<QString, size_t> bothAt;  // where the phase found a file whose two places are taken
    std::deque<QString> arrivals;   // places that a file of the run moved into in this phase
    std::vector<size_t> moved;      // files found at their destinations, in the order found
    for (size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& entry = entries[i];
        if (entry.gone || entry.destination.isEmpty()) {
            continue;
        }
        if (entry.movedInPhase) {
            arrivals.push_back(entry.current);
            continue;
        }
        const bool atStart = fileSystem.exists(entry.phaseStart);
        const bool atDestination = fileSystem.exists(entry.destination);
        if (atStart && atDestination) {
            places[i] = Place::Both;
            bothAt.insert(entry.phaseStart, i);
        } else if (atDestination) {
            places[i] = Place::Destination;
            arrivals.push_back(entry.destination);
            moved.push_back(i);
        } else if (!atStart) {
            places[i] = Place::Vanished;
        }
    }
    // A file whose both places are taken moved when a file of the run arrived where it was;
    // that file may itself be one whose both places are taken. Files never reached stay.
    while (!arrivals.empty()) {
        const auto found = bothAt.constFind(arrivals.front());
        arrivals.pop_front();
        if (found == bothAt.constEnd()) {
            continue;
        }
        const size_t i = found.value();
        bothAt.erase(found);
        places[i] = Place::Destination;
        arrivals.push_back(entries[i].destination);
        moved.push_back(i);
    }

    // The records go in the order the moves happened: a file left its place before another
    // arrived there, so the file that moved into a place is recorded after the one that left it.
    QHash<QString, size_t> movedFrom;
    for (const size_t i : moved) {
        movedFrom.insert(entries[i].phaseStart, i);
    }
    enum class Walk : unsigned char { No, On, Done };
    std::vector<Walk> walked(entries.size(), Walk::No);
    for (const size_t first : moved) {
        std::vector<size_t> chain;
        std::optional<size_t> at = first;
        while (at && walked[*at] == Walk::No) {
            walked[*at] = Walk::On;
            chain.push_back(*at);
            const auto next = movedFrom.constFind(entries[*at].destination);
            at = next == movedFrom.constEnd() ? std::nullopt : std::optional(next.value());
        }
        if (at && walked[*at] == Walk::On) {
            placing.problem =
                QStringLiteral("the files planned as %1 and %2 cannot both have moved")
                    .arg(entries[first].oldPath, entries[*at].oldPath);
            return placing;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            JournalEntry& entry = entries[*it];
            placing.unrecorded.push_back({entry.phaseStart, entry.destination});
            entry.current = entry.destination;
            walked[*it] = Walk::Done;
        }
    }

    // A file that moved into a place in this phase found it empty: a file that the records put
    // there before had vanished. Two files that both arrived at one place cannot be.
    const auto arrived = [&](size_t i) {
        return entries[i].movedInPhase || places[i] == Place::Destination;
    };
    QHash<QString, size_t> holder;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (places[i] == Place::Vanished) {
            placing.vanished.push_back(i);
        }
        if (entries[i].gone || places[i] == Place::Vanished) {
            continue;
        }
        const auto held = holder.constFind(entries[i].current);
        if (held == holder.constEnd()) {
            holder.insert(entries[i].current, i);
            continue;
        }
        const size_t other = held.value();
        if (arrived(i) == arrived(other)) {
            placing.problem =
                QStringLiteral("the files planned as %1 and %2 would both be at %3")
                    .arg(entries[other].oldPath, entries[i].oldPath, entries[i].current);
            return placing;
        }
        const size_t stale = arrived(i) ? other : i;
        placing.displaced.push_back(stale);
        holder.insert(entries[i].current, arrived(i) ? i : other);
    }
    return placing;
}
