// SPDX-License-Identifier: MIT
// Capture dates of videos, read with libavformat (FFmpeg) from the container's header: Apple's
// com.apple.quicktime.creationdate (the clock time where the video was taken, with its zone),
// else the container's creation_time (QuickTime and MP4 keep it in UTC: it becomes local time),
// else that of the first stream that has one. Only the demuxer of the container that the
// signature named is used, nothing is probed, and no other file or URL is ever opened.
#pragma once

#include <cstdint>

#include "metadata/FileSignature.h"

// The date of the open video `fd` of `kind` (QuickTime, Avi, Matroska or Asf), or 0. The file's
// position is moved.
std::int64_t dateOfVideo(int fd, FileKind kind);

// The same, and, into `width` and `height` when given, the size in pixels of the first video
// stream (left as they are when it has none).
std::int64_t readVideo(int fd, FileKind kind, int* width, int* height);
