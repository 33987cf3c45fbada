// Where veskrename-cli writes: results on standard output, problems on standard error, always in
// UTF-8 and flushed at once so that both streams interleave as they happen.
#pragma once

#include <QString>
#include <cstdio>

void writeTo(std::FILE* stream, const QString& text);
// One line on standard error, after the program's name.
void reportError(const QString& text);
