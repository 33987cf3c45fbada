// SPDX-License-Identifier: MIT
// The collation of the user's locale, from ICU: the order the desktop's file managers show
// names in (Chinese by pinyin under zh_CN, by stroke under zh_TW), letters without regard to
// case, runs of digits of every script (ASCII, full-width, Arabic-Indic, ...) by their numeric
// value. The locale is the one setlocale would take for LC_COLLATE from the environment; ICU
// brings its own locale data, so a locale that glibc has not generated orders all the same.
// One collator per process, chosen at first use; each thread sorts with its own clone of it.
#pragma once

#include <QByteArray>
#include <QStringView>

// The locale whose collation orders names, from the first of LC_ALL, LC_COLLATE and LANG that is
// set and not empty, without its codeset and modifier: "zh_CN" for "zh_CN.UTF-8". Empty for C
// and POSIX (with any codeset) and when none is set, which stands for ICU's root collation.
QByteArray collationLocaleName();

// Makes the collation of the locale the environment names now the process's collation. Keys
// made before belong to the collation they were made with: the programs take the environment as
// it is at their first key; tests that set a locale call this before they make keys.
void useCollationOfEnvironment();

// Appends the collation key of `text` (ICU's sort key at the secondary level, without its
// closing zero byte). Two texts order as their keys compare byte by byte. No byte of a key is
// 0, and only the separator between the two levels is 1: a key followed by 0 or 1 goes before
// every longer key that begins with it.
void appendCollationKey(QStringView text, QByteArray& key);
