// Whether a new name can be a file name in its folder. A refused name would otherwise move the
// file into another folder, or pass the first phase of a run and fail half-way.
#pragma once

#include <QLatin1String>
#include <QString>

enum class NameRefusal : quint8 {
    None,                  // the name is acceptable
    Empty,                 // ""
    DotOrDotDot,           // "." or ".."
    ContainsSlash,         // would name a file in another folder
    ContainsNul,           // cannot be passed to the system
    TooLong,               // more than nameByteLimit bytes in the file-name encoding
    TemporaryNameTooLong,  // the name fits, the name with ".tmp" appended does not
    GrewTooLong,           // find and replace made it far longer than any name: cut short
};

// The longest file name, in bytes of the file-name encoding, that Linux file systems accept.
inline constexpr qsizetype nameByteLimit = 255;

// Appended to a new full path to form the temporary path of the first phase.
inline constexpr QLatin1String temporarySuffix{".tmp"};

NameRefusal checkNewName(const QString& name);
