// SPDX-License-Identifier: MIT
// Music files for tests, made by the test itself: a few silent MPEG frames or a bare FLAC stream
// header, tagged by TagLib. No music file is kept in the repository.
#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Tag texts as bytes: UTF-8 for the Unicode forms, written as they are into Latin-1 frames
// and ID3v1 (where GBK bytes go in as Chinese MP3s have them).
struct MusicTagTexts {
    QByteArray artist;
    QByteArray album;
    QByteArray title;
    QByteArray genre;
    unsigned track = 0;
    unsigned year = 0;
};

enum class Id3Form {
    V24,        // ID3v2.4, Unicode frames
    V23Latin1,  // ID3v2.3, every text frame declaring Latin-1 with the bytes as given
    V1,         // ID3v1 alone
};

// An MP3 of silent frames with the tags in `form`. Returns false on failure.
bool writeMp3(const QString& path, Id3Form form, const MusicTagTexts& tags);
// A FLAC stream header with a Vorbis comment of the tags (UTF-8).
bool writeFlac(const QString& path, const MusicTagTexts& tags);

}  // namespace testsupport
