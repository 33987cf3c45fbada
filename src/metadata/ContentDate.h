// SPDX-License-Identifier: MIT
// The capture date a file holds, read from its contents by the reader its signature calls for
// (FileSignature.h). This runs inside veskrename-readdates, never in the programs: the readers
// parse files that may be damaged or made to harm, and a hang or a crash there must cost one
// file, not the window or a whole command-line run. No Qt.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "metadata/DateWorkerProtocol.h"

struct ContentDate {
    enum class Outcome {
        Found,       // `stamp` holds the capture date
        None,        // read, and the file holds no capture date (or is no file we read)
        CannotOpen,  // the file could not be opened or read: `error` holds errno
        TooLarge,    // reading it needs more memory than the reader may take
    };
    Outcome outcome = Outcome::None;
    std::int64_t stamp = 0;  // yyyyMMddhhmmss in local time
    int error = 0;
    // The fields asked for, as UTF-8, by ReaderField; empty: the file holds none.
    std::array<std::string, readerFieldCount> fields;
    bool gbkTags = false;  // music tags declared Latin-1 were read as GBK
};

// Reads what `wants` asks for (readerWants* bits: the capture date, the picture's fields, the
// music tags) of the file at `path` (bytes as the system takes them). Only regular files are
// read: a named pipe or a device could block. Never throws.
ContentDate readContentDate(const std::string& path, unsigned wants = readerWantsDate);

// Called once before the first reading: sets up the libraries (no log output, XMP parser).
void prepareContentReaders();
