// SPDX-License-Identifier: MIT
// Reading the capture dates of many files through a pool of veskrename-readdates processes, one
// per core, each fed paths over a socket and answering file by file. Each file has a time
// limit: a reader that runs past it, crashes or dies is killed, the file it was reading is
// answered TimedOut or ReaderFailed, and a fresh reader takes the files that were waiting. So a
// damaged file costs itself alone, never the calling program. Everything here runs on the
// calling thread; the readers are gone when readContentDates returns. A reader that has
// nothing left to do takes over the paths queued behind a slow file on another reader, so a
// file that takes long holds up no other while a reader is free. Each reader's address space is
// limited (veskrename-readdates sets it): a file that needs more is answered TooLarge.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "metadata/DateWorkerProtocol.h"

class AddProgress;

struct ReadAnswer {
    enum class Kind : quint8 {
        Date,          // `stamp` is the file's capture date
        NoDate,        // the file holds none
        CannotOpen,    // the file could not be opened or read: `error` is errno
        TimedOut,      // the reader ran past the time limit on this file
        ReaderFailed,  // the reader crashed or ended on this file
        NoReader,      // no reader could be started
        TooLarge,      // reading it needs more memory than a reader may take
    };
    Kind kind = Kind::NoDate;
    qint64 stamp = 0;
    int error = 0;
    // Date and NoDate: the fields asked for that the file holds (UTF-8, by ReaderField; at most
    // readerFieldBytes each), and whether its music tags were read as GBK.
    std::array<QByteArray, readerFieldCount> fields;
    bool gbkTags = false;
};

struct DateReaderOptions {
    // The reader program; empty: the installed one (dateReaderProgram()).
    QString program;
    // Per file, in milliseconds. Reading a header takes milliseconds; a file that takes seconds
    // is damaged or on a disk that has stopped answering.
    int timeLimitMs = 5000;
    // How many readers at most; 0: one per core.
    int readers = 0;
};

// Where veskrename-readdates is: installed beside the programs (lib/veskrename or
// libexec/veskrename under the prefix, found from this program's own place), else the one in
// the build tree this program was built in. Empty when there is none.
QString dateReaderProgram();

// Reads the capture date (and the fields options.wants asks for) of each of `paths` (bytes as the
// system takes them), calling `answered(index, answer)` on the calling thread as each answer comes,
// in no set order. `progress`, when given, hears how many are answered, first (0, total) before any
// path is sent, then as answers come and at least every tenth of a second while a reader is busy;
// it can stop the reading, which then answers nothing more. Returns whether every path was
// answered. `wants` says what to read of each path (readerWants* bits), by the path's index; empty:
// the date of every path.
bool readContentDates(const std::vector<QByteArray>& paths, const DateReaderOptions& options,
                      const std::function<void(std::size_t index, const ReadAnswer&)>& answered,
                      AddProgress* progress = nullptr, const std::vector<quint8>& wants = {});
