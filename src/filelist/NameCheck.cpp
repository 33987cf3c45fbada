// SPDX-License-Identifier: MIT
#include "filelist/NameCheck.h"

#include "filelist/PathBytes.h"

NameRefusal checkNewName(const QString& name) {
    if (name.isEmpty()) {
        return NameRefusal::Empty;
    }
    if (name.size() <= 2 && (name == QLatin1String(".") || name == QLatin1String(".."))) {
        return NameRefusal::DotOrDotDot;
    }
    if (name.contains(QLatin1Char('/'))) {
        return NameRefusal::ContainsSlash;
    }
    if (name.contains(QChar(u'\0'))) {
        return NameRefusal::ContainsNul;
    }
    // A UTF-16 code unit takes at most three bytes in UTF-8 (a surrogate pair four for two), so
    // a short name fits without being encoded: the preview checks every new name on each pass.
    if (name.size() * 3 + temporarySuffix.size() <= nameByteLimit) {
        return NameRefusal::None;
    }
    const qsizetype bytes = pathToBytes(name).size();
    if (bytes > nameByteLimit) {
        return NameRefusal::TooLong;
    }
    if (bytes + temporarySuffix.size() > nameByteLimit) {
        return NameRefusal::TemporaryNameTooLong;
    }
    return NameRefusal::None;
}

namespace {

bool isSurrogate(QChar c) {
    return (c.unicode() & 0xF800) == 0xD800;
}

// Whether `text` holds the code unit `c` without a partner.
bool holdsLoneUnit(QStringView text, QChar c) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == c && isLoneSurrogate(text, i)) {
            return true;
        }
    }
    return false;
}

bool holdsHalfACharacter(QStringView name, QStringView oldBase, QStringView oldExt) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isSurrogate(name[i]) || !isLoneSurrogate(name, i)) {
            continue;
        }
        const char16_t c = name[i].unicode();
        const bool standsForAByte = c >= 0xDC80 && c <= 0xDCFF;
        if (!standsForAByte ||
            (!holdsLoneUnit(oldBase, name[i]) && !holdsLoneUnit(oldExt, name[i]))) {
            return true;
        }
    }
    return false;
}

}  // namespace

NameRefusal checkRename(const QString& newName, QStringView oldBase, QStringView oldExt) {
    const NameRefusal refusal = checkNewName(newName);
    if (refusal == NameRefusal::None && holdsHalfACharacter(newName, oldBase, oldExt)) {
        return NameRefusal::HalfACharacter;
    }
    return refusal;
}

NameNotice noticeOfNewName(QStringView newName, QStringView oldBase, QStringView oldExt) {
    if (newName.isEmpty()) {
        return NameNotice::None;
    }
    if (newName.front() == u'.' && !oldBase.startsWith(u'.')) {
        return NameNotice::HidesFile;
    }
    // The present name is oldBase + "." + oldExt: it ends in a dot when the extension is empty.
    const QChar last = newName.back();
    const QChar oldLast = oldExt.isEmpty() ? QChar(u'.') : oldExt.back();
    if ((last == u'.' || last == u' ') && last != oldLast) {
        return NameNotice::EndsWithDotOrSpace;
    }
    return NameNotice::None;
}
