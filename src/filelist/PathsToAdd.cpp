// SPDX-License-Identifier: MIT
#include "filelist/PathsToAdd.h"

// Pads spans_ with default spans (length 0, meaning not known) up to one per path, so that span i
// always belongs to path i once any key is known. For example, three keyless paths and then a
// keyed one give three empty spans and then the keyed span.
void PathsToAdd::spanEveryPath() {
    if (spans_.size() < std::size_t(paths_.size())) {
        spans_.resize(std::size_t(paths_.size()));
    }
}

void PathsToAdd::reserve(qsizetype paths, qsizetype keyBytes) {
    paths_.reserve(paths_.size() + paths);
    spans_.reserve(spans_.size() + std::size_t(paths));
    keys_.reserve(keys_.size() + keyBytes);
}

void PathsToAdd::append(const QString& path) {
    paths_.append(path);
    // While no key is known spans_ stays empty, so a keyless path adds nothing. Once spans exist,
    // every path needs its own span to keep the indexes aligned.
    if (!spans_.empty()) {
        spans_.emplace_back();
    }
}

void PathsToAdd::append(const QString& path, QByteArrayView nameKey, qint32 baseKeyLength) {
    spanEveryPath();
    paths_.append(path);
    spans_.push_back(KeySpan{keys_.size(), qint32(nameKey.size()), baseKeyLength});
    keys_.append(nameKey);
}

void PathsToAdd::append(const PathsToAdd& more) {
    if (more.spans_.empty()) {
        if (spans_.empty()) {
            paths_.append(more.paths_);
        } else {
            for (const QString& path : more.paths_) {
                append(path);
            }
        }
        return;
    }
    spanEveryPath();
    // The spans of `more` point into its own key bytes, which now follow ours, so each start moves
    // by our key size. For example, with 40 bytes here, a span starting at 10 starts at 50.
    const qsizetype shift = keys_.size();
    paths_.append(more.paths_);
    keys_.append(more.keys_);
    for (KeySpan span : more.spans_) {
        span.start += shift;
        spans_.push_back(span);
    }
}

KnownNameKey PathsToAdd::nameKey(qsizetype i) const {
    // No span (no key known when the path was added) or an empty one both mean the key is not
    // known.
    if (std::size_t(i) >= spans_.size() || spans_[std::size_t(i)].length == 0) {
        return {};
    }
    const KeySpan& span = spans_[std::size_t(i)];
    return {QByteArrayView(keys_).sliced(span.start, span.length), span.baseLength};
}
