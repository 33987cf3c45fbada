// SPDX-License-Identifier: MIT
// What the programs and veskrename-readdates say to each other over two pipes. The program
// writes each path's bytes followed by a NUL byte (a path holds none). The reader first writes
// "R\n" once it is ready, then one line for each path, in the order given:
//   "D 20190704101112\n"  the capture date, local time
//   "N\n"                 no capture date in the file
//   "E 13\n"              the file could not be opened or read (errno)
// A reader that is killed or ends answers no more: the program knows which path it was at.
#pragma once

inline constexpr char dateWorkerReady = 'R';
inline constexpr char dateWorkerFound = 'D';
inline constexpr char dateWorkerNone = 'N';
inline constexpr char dateWorkerError = 'E';
