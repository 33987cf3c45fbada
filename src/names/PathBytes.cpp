// SPDX-License-Identifier: MIT
#include "names/PathBytes.h"

#include <algorithm>

namespace {

// Each byte 0x80 to 0xFF that is not part of valid UTF-8 becomes the lone low surrogate escapeBase
// plus that byte, so the byte 0xE9 becomes U+DCE9; bytes below 0x80 are ASCII and never escaped,
// and replacement is U+FFFD.
constexpr char16_t escapeBase = 0xDC00;
constexpr char16_t replacement = 0xFFFD;

// The length of the valid UTF-8 sequence at `s[i]`, or 0 when the bytes there are not one.
qsizetype validSequenceLength(const unsigned char* s, qsizetype i, qsizetype n) {
    const unsigned char b = s[i];
    // Every look at a continuation byte is bounded by n, so a sequence cut short at the end of the
    // bytes counts as invalid instead of reading past them.
    const auto continuation = [&](qsizetype at) { return at < n && (s[at] & 0xC0) == 0x80; };
    // Lead bytes 0x80 to 0xC1 are refused: 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1
    // could only start overlong two-byte forms.
    if (b >= 0xC2 && b <= 0xDF) {
        return continuation(i + 1) ? 2 : 0;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        if (!continuation(i + 1) || !continuation(i + 2)) {
            return 0;
        }
        const unsigned char b1 = s[i + 1];
        // No overlong forms and no encoded surrogates.
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0)) {
            return 0;
        }
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) {
            return 0;
        }
        const unsigned char b1 = s[i + 1];
        // 0xF0 followed by less than 0x90 would be an overlong form, and 0xF4 followed by 0x90 or
        // more would go past U+10FFFF; lead bytes above 0xF4 fall through to 0.
        if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

}  // namespace

QString pathFromBytes(QByteArrayView bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    // Most names are valid UTF-8 from end to end: decode those in one go.
    qsizetype i = 0;
    // This scan stops at the first byte that starts no valid sequence, leaving i at its index, or
    // reaches n when everything is valid.
    while (i < n) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = validSequenceLength(s, i, n);
        if (length == 0) {
            break;
        }
        i += length;
    }
    if (i == n) {
        return QString::fromUtf8(bytes);
    }
    // For example "a", 0xE9, "b": the scan stops at 1, so text starts as "a"; 0xE9 is followed by
    // no continuation byte, so it becomes U+DCE9, and "b" follows as usual.
    QString text = QString::fromUtf8(bytes.first(i));
    while (i < n) {
        const qsizetype length = s[i] < 0x80 ? 1 : validSequenceLength(s, i, n);
        if (length == 0) {
            // Only this one byte is escaped and the scan goes on at the next, so a valid sequence
            // right after a bad byte still decodes as text.
            text.append(QChar(char16_t(escapeBase + s[i])));
            ++i;
        } else {
            text.append(QString::fromUtf8(bytes.sliced(i, length)));
            i += length;
        }
    }
    return text;
}

void appendPathFromBytes(QString& text, QByteArrayView bytes) {
    // ASCII decodes the same as Latin-1 and as UTF-8, so a pure-ASCII name skips the validation
    // and the temporary QString.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        text.append(QLatin1StringView(bytes.data(), bytes.size()));
    } else {
        text.append(pathFromBytes(bytes));
    }
}

bool isLoneSurrogate(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate()) {
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    }
    if (c.isLowSurrogate()) {
        return i == 0 || !text[i - 1].isHighSurrogate();
    }
    return false;
}

QByteArray pathToBytes(QStringView path) {
    // Nearly every path holds no surrogate at all: one quick look, then the plain conversion.
    const char16_t* units = path.utf16();
    if (std::none_of(units, units + path.size(),
                     [](char16_t c) { return (c & 0xF800) == 0xD800; })) {
        return path.toUtf8();
    }
    QByteArray bytes;
    qsizetype start = 0;  // the text from here on is not written yet
    for (qsizetype i = 0; i < path.size(); ++i) {
        // A paired surrogate stays inside the pending run, so toUtf8 writes the pair as one
        // four-byte sequence.
        if (!path[i].isSurrogate() || !isLoneSurrogate(path, i)) {
            continue;
        }
        bytes.append(path.sliced(start, i - start).toUtf8());
        const char16_t c = path[i].unicode();
        // U+DC80 to U+DCFF go back to their raw byte (U+DCE9 to 0xE9); any other lone surrogate,
        // such as U+D800 or U+DC41, stands for no byte.
        if (c >= escapeBase + 0x80 && c <= escapeBase + 0xFF) {
            bytes.append(char(c - escapeBase));
        } else {
            bytes.append(QStringView(&replacement, 1).toUtf8());
        }
        start = i + 1;
    }
    // Surrogates were seen, but every one had its partner, so the whole path converts in one call.
    if (start == 0) {
        return path.toUtf8();
    }
    bytes.append(path.sliced(start).toUtf8());
    return bytes;
}

QString displayPath(const QString& text) {
    // The copy is changed and returned; the caller's text, which still converts back to the
    // original bytes, is left as it is.
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].isSurrogate() && isLoneSurrogate(shown, i)) {
            shown[i] = QChar(replacement);
        }
    }
    return shown;
}
