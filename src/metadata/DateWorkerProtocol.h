// SPDX-License-Identifier: MIT
// What the programs and veskrename-readdates say to each other over two pipes. The program
// writes for each file one byte of what it wants (readerWants* bits added to '@'), the path's
// bytes and a NUL byte (a path holds none). The reader first writes "R\n" once it is ready,
// then one line for each file, in the order given:
//   "D 20190704101112"  the capture date, local time
//   "N"                 no capture date in the file (or none asked for)
//   "E 13"              the file could not be opened or read (errno)
//   "M"                 reading it needs more memory than the reader may take
// followed, where fields were asked for, by " <letter>=<hex>" for each field the file holds
// (the letter 'a' + the field's number below, the value's UTF-8 bytes in hex digits, at most
// readerFieldBytes of them) and " G" when music tags were read as GBK; then "\n".
// A reader that is killed or ends answers no more: the program knows which path it was at.
// The program trusts none of it: a line longer than readerLineBytes, a value too long or not
// hex, an unknown letter end the reader as a crash would.
#pragma once

#include <cstddef>

inline constexpr char dateWorkerReady = 'R';
inline constexpr char dateWorkerFound = 'D';
inline constexpr char dateWorkerNone = 'N';
inline constexpr char dateWorkerError = 'E';
inline constexpr char dateWorkerTooLarge = 'M';
inline constexpr char dateWorkerGbk = 'G';

inline constexpr char readerWantsBase = '@';
inline constexpr unsigned readerWantsDate = 1;
inline constexpr unsigned readerWantsPicture = 2;  // camera, lens, ISO, width and height
inline constexpr unsigned readerWantsMusic = 4;    // the music tags

// The fields, numbered as the programs' MediaField.
enum ReaderField : unsigned {
    readerMake,
    readerModel,
    readerLens,
    readerIso,
    readerWidth,
    readerHeight,
    readerArtist,
    readerAlbum,
    readerTitle,
    readerTrack,
    readerYear,
    readerGenre,
    readerFieldCount
};

inline constexpr std::size_t readerFieldBytes = 1024;
inline constexpr std::size_t readerLineBytes = 64 + readerFieldCount * (4 + 2 * readerFieldBytes);
