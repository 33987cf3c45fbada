// SPDX-License-Identifier: MIT
// Which reader may look at a file, chosen by the first bytes of the file, never by its name: a
// renamed video is still a video, and a file that only claims to be a photo is read as what it
// is. Photos go to exiv2 (Exif and XMP), HEIF and AVIF to libheif, videos to libavformat with
// the container named here (no probing), music to TagLib for its tags, anything else to no
// reader at all.
#pragma once

#include <cstddef>

enum class FileKind {
    Other,      // no reader: the file has no capture date we know of
    ExifImage,  // JPEG, TIFF and the raw formats built on it, PNG, WebP, RAF, CRW, CR3
    Heif,       // HEIF (HEIC) and AVIF: ISO media files whose brand is an image's
    QuickTime,  // MP4, MOV, 3GP, M4V: ISO media files of any other brand, or QuickTime atoms
    Avi,        // RIFF AVI
    Matroska,   // Matroska and WebM
    Asf,        // ASF: WMV and WMA
    // Music, read by their tags only (MusicTags.h); M4A is QuickTime, WMA is ASF.
    Mp3,   // an ID3v2 tag or an MPEG audio frame first
    Flac,  // fLaC
    Ogg,   // Ogg: Vorbis or Opus
    Ape,   // Monkey's Audio
};

// How many bytes of the file's start kindOfSignature looks at (fewer when the file is shorter).
inline constexpr std::size_t signatureBytes = 16;

FileKind kindOfSignature(const unsigned char* head, std::size_t size);
