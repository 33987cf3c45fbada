// SPDX-License-Identifier: MIT
// The natural order of texts used by the file store and by sorting: letters without regard to
// case, runs of ASCII digits by their numeric value. Ties are broken (fewer leading zeros first,
// then plain UTF-16 code-unit order), so the order is strict and total: two texts are equivalent
// only when they are equal, and Photo.JPG and photo.jpg, or img1.jpg and img01.jpg, are different
// keys.
//
// The order is computed from a key text (`naturalKey`) that compares with a plain code-unit
// comparison; entries keep the key of their full path so the store and the sort never recompute
// it. The key of a concatenation is the concatenation of the keys whenever the first part ends
// in a non-digit, so the key of a folder ending in "/" is a prefix of the key of the full path.
#pragma once

#include <QString>
#include <QStringView>

// The key of `text` appended to `key`.
void appendNaturalKey(QStringView text, QString& key);
QString naturalKey(QStringView text);

// Plain code-unit comparison of two keys: negative, zero or positive.
int compareNaturalKeys(QStringView keyA, QStringView keyB);

// compareNaturalKeys of the keys first1 + second1 and first2 + second2, without joining them.
int compareJoinedKeys(QStringView first1, QStringView second1, QStringView first2,
                      QStringView second2);

// Negative, zero or positive as `a` goes before, is equal to, or goes after `b`; `keyA` and
// `keyB` are their keys.
int naturalCompare(QStringView keyA, QStringView a, QStringView keyB, QStringView b);

// The store's comparison of two texts (full paths, base names, extensions, folders).
bool NaturalLess(const QString& a, const QString& b);
