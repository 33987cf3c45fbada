// SPDX-License-Identifier: MIT
// Where veskrename-cli writes: results on standard output, problems on standard error, always in
// UTF-8 and flushed at once so that both streams interleave as they happen.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

// `text` for people to read: what is not valid text (lone surrogates) shows as U+FFFD.
void writeTo(std::FILE* stream, const QString& text);
void writeBytesTo(std::FILE* stream, const QByteArray& bytes);
// One line on standard error, after the program's name.
void reportError(const QString& text);
