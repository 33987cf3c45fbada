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
