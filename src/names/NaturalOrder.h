// SPDX-License-Identifier: MIT
// The natural order of texts used by the file store, by sorting and by the folder scan: the
// collation of the user's locale (LocaleCollation.h) with digit runs of every script by numeric
// value and letters without regard to case, taken part by part: a path compares folder by folder,
// and a name part by part between its dots, so "a/" and "a.txt" go before "a b.txt" and "a-1".
// Ties are broken (fewer leading zeros first, then plain UTF-16 code-unit order), so the order is
// strict and total: two texts are equivalent only when they are equal, and Photo.JPG and
// photo.jpg, img1.jpg and img01.jpg, or 第2集 and 第２集 are different keys.
//
// The order is computed from a key (`naturalKey`) that compares with a plain byte comparison;
// entries keep the keys of their folder and name so the store and the sort never recompute them.
// The key of a text is the collation key of each part, each "/" written as the byte 0 and each
// "." as the byte 1, both below every byte of a collation key (see appendCollationKey). So the
// key of a concatenation is the concatenation of the keys whenever the first text ends in "/"
// or "." or the second begins with one: the key of a folder ending in "/" is a prefix of the key
// of its full path, and the key of a name is the key of its base name, the byte 1, and the key
// of its extension.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The key of `text` appended to `key`.
void appendNaturalKey(QStringView text, QByteArray& key);
QByteArray naturalKey(QStringView text);

// Plain byte comparison of two keys: negative, zero or positive.
int compareNaturalKeys(QByteArrayView keyA, QByteArrayView keyB);

// compareNaturalKeys of the keys first1 + second1 and first2 + second2, without joining them.
int compareJoinedKeys(QByteArrayView first1, QByteArrayView second1, QByteArrayView first2,
                      QByteArrayView second2);

// Negative, zero or positive as `a` goes before, is equal to, or goes after `b`; `keyA` and
// `keyB` are their keys.
int naturalCompare(QByteArrayView keyA, QStringView a, QByteArrayView keyB, QStringView b);

// The store's comparison of two texts (full paths, base names, extensions, folders).
bool NaturalLess(const QString& a, const QString& b);
