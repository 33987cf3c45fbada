// SPDX-License-Identifier: MIT
// The tags of music files, read with TagLib: artist, album, title, track, year and genre of MP3
// (ID3v2, else ID3v1), FLAC, Ogg Vorbis and Opus, M4A, APE and WMA. Chinese MP3s often hold
// GBK bytes in frames that declare Latin-1 (and in ID3v1, which has no other encoding): such a
// text is read as GB18030 when it is no plausible Latin-1 text and is valid GB18030, and the
// answer says so. Runs in veskrename-readdates only. No Qt.
#pragma once

#include <array>
#include <string>

#include "metadata/DateWorkerProtocol.h"
#include "metadata/FileSignature.h"

// Reads the tags of the file at `path` of `kind` into `fields` (ReaderField, UTF-8; the track
// with at least two digits); `gbk` tells whether a text was read as GBK. Files of kinds that
// hold no tags TagLib reads are left alone.
void readMusicTags(const std::string& path, FileKind kind,
                   std::array<std::string, readerFieldCount>& fields, bool& gbk);

// The text of `bytes` from a frame that declares Latin-1: as GB18030 when they are no plausible
// Latin-1 text (a byte of 0x80-0x9F, or two bytes above 0x7F side by side, which Latin-1 words
// such as "Beyoncé" and "Motörhead" never have) and decode as GB18030 without error; else as
// Latin-1. UTF-8 out; `gbk` set when read as GB18030.
std::string latin1OrGbk(const std::string& bytes, bool& gbk);

// Called once before the first reading: TagLib is told to be quiet.
void prepareMusicTags();
