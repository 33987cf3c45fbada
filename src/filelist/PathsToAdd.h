// SPDX-License-Identifier: MIT
// The paths to add to the list, each with the natural key of its file name when whoever found it
// has made that key already: the folder scan keys every name to put a folder's items in order,
// and the entry then takes that key instead of making it a second time.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

// The natural key of a file name, and how many of its first bytes are the key of the base name
// (what stands before the name's last dot). An empty key means not known.
struct KnownNameKey {
    QByteArrayView key;
    qint32 baseLength = 0;
};

class PathsToAdd {
public:
    PathsToAdd() = default;
    // Paths whose keys are not known.
    explicit PathsToAdd(QStringList paths) : paths_(std::move(paths)) {}

    // Room for `paths` more paths whose keys take `keyBytes` bytes in all.
    void reserve(qsizetype paths, qsizetype keyBytes);
    void append(const QString& path);
    // `path` whose file name has the natural key `nameKey`, the first `baseKeyLength` bytes of
    // which are its base name's key.
    void append(const QString& path, QByteArrayView nameKey, qint32 baseKeyLength);
    void append(const PathsToAdd& more);

    qsizetype size() const { return paths_.size(); }
    bool isEmpty() const { return paths_.isEmpty(); }
    const QStringList& paths() const { return paths_; }
    const QString& path(qsizetype i) const { return paths_[i]; }
    KnownNameKey nameKey(qsizetype i) const;

private:
    struct KeySpan {
        qsizetype start = 0;
        qint32 length = 0;  // 0: not known
        qint32 baseLength = 0;
    };
    // Keeps one span for every path once a key is known.
    void spanEveryPath();

    QStringList paths_;
    QByteArray keys_;
    std::vector<KeySpan> spans_;  // empty while no key is known
};
