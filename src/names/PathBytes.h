// SPDX-License-Identifier: MIT
// File names on Linux are bytes. Paths go into QString and back through this pair, which keeps
// every byte sequence: valid UTF-8 decodes as usual, and each byte that is not part of valid
// UTF-8 becomes the lone code point U+DC80 to U+DCFF (0x80 to 0xFF) and turns back into that
// byte on the way to the system. A name that is not valid text can so be listed, renamed and
// restored byte for byte.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

QString pathFromBytes(QByteArrayView bytes);
// pathFromBytes(bytes) appended to `text`, without a text of its own for plain ASCII names.
void appendPathFromBytes(QString& text, QByteArrayView bytes);
// A lone surrogate outside U+DC80 to U+DCFF stands for no byte and is written as U+FFFD.
QByteArray pathToBytes(QStringView path);

// Whether the code unit at `i` of `text` is a surrogate without its partner.
bool isLoneSurrogate(QStringView text, qsizetype i);
// `text` with every lone surrogate shown as U+FFFD, for people to read.
QString displayPath(const QString& text);
