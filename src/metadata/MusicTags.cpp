// SPDX-License-Identifier: MIT
#include "metadata/MusicTags.h"

#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Swallows TagLib's debug messages, which damaged files would otherwise print.
class QuietListener final : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

// E.g. "Motörhead" passes: its one high byte has ASCII on both sides. Two bytes at or above 0x80
// next to each other fail at the second of them.
bool plausibleLatin1(const std::string& bytes) {
    bool previousHigh = false;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool high = byte >= 0x80;
        if ((byte >= 0x80 && byte < 0xA0) || (high && previousHigh)) {
            return false;
        }
        previousHigh = high;
    }
    return true;
}

// `bytes` decoded as GB18030 into UTF-8; false when they are not valid GB18030.
bool decodeGb18030(const std::string& bytes, std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    // A converter is opened for each call and closed right after the conversion.
    UConverter* converter = ucnv_open("GB18030", &status);
    if (U_FAILURE(status)) {
        return false;
    }
    // With the STOP callback an invalid sequence becomes an error instead of a substitute
    // character, so U_FAILURE below catches bytes that are no GB18030.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // One UTF-16 unit for each byte plus a terminator: a GB18030 sequence of 1, 2 or 4 bytes
    // yields 1 or 2 units, never more units than bytes.
    std::vector<UChar> wide(bytes.size() + 1);
    const int32_t length = ucnv_toUChars(converter, wide.data(), int32_t(wide.size()), bytes.data(),
                                         int32_t(bytes.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status)) {
        return false;
    }
    // First pass measures only; its overflow error stays in `measure` and is ignored. The second
    // pass fills a string of exactly that size; the missing terminator is only a warning, which
    // U_SUCCESS accepts.
    int32_t needed = 0;
    UErrorCode measure = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &needed, wide.data(), length, &measure);
    utf8.assign(std::size_t(needed), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), needed, nullptr, wide.data(), length, &status);
    return U_SUCCESS(status);
}

std::string utf8Of(const TagLib::String& text) {
    return text.to8Bit(true);
}

// The text of a frame or ID3v1 field whose bytes TagLib took for Latin-1.
std::string fromLatin1Frame(const TagLib::String& text, bool& gbk) {
    // to8Bit(false) gives back the single bytes TagLib read as Latin-1, so they can be decoded
    // again.
    return latin1OrGbk(text.to8Bit(false), gbk);
}

void setNumber(std::string& field, unsigned value, int digits) {
    // 0 is TagLib's answer for a missing number, and the field is left as it was.
    if (value == 0) {
        return;
    }
    char text[16];
    // "%0*u" pads with zeros to `digits`: track 7 gives "07", year 987 gives "0987", track 123
    // stays "123".
    std::snprintf(text, sizeof text, "%0*u", digits, value);
    field = text;
}

// The fields every tag gives, as TagLib reads it.
void fromTag(const TagLib::Tag& tag, std::array<std::string, readerFieldCount>& fields) {
    fields[readerArtist] = utf8Of(tag.artist());
    fields[readerAlbum] = utf8Of(tag.album());
    fields[readerTitle] = utf8Of(tag.title());
    fields[readerGenre] = utf8Of(tag.genre());
    setNumber(fields[readerTrack], tag.track(), 2);
    setNumber(fields[readerYear], tag.year(), 4);
}

struct FrameOf {
    const char* id;
    ReaderField field;
};
// The ID3v2 frames of the four text fields; track and year are numbers, and fromTag's values for
// them stand.
constexpr FrameOf textFrames[] = {
    {"TPE1", readerArtist}, {"TALB", readerAlbum}, {"TIT2", readerTitle}, {"TCON", readerGenre}};

void fromMpeg(TagLib::MPEG::File& file, std::array<std::string, readerFieldCount>& fields,
              bool& gbk) {
    // ID3v2Tag(false) creates no tag; an empty ID3v2 tag is skipped so ID3v1 can fill every field.
    if (TagLib::ID3v2::Tag* v2 = file.ID3v2Tag(false); v2 != nullptr && !v2->isEmpty()) {
        fromTag(*v2, fields);
        for (const FrameOf& frame : textFrames) {
            // Only the first frame of each ID is looked at.
            const TagLib::ID3v2::FrameList& list = v2->frameListMap()[frame.id];
            if (list.isEmpty()) {
                continue;
            }
            const auto* text =
                dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(list.front());
            // A genre given by its ID3v1 number ("(13)") keeps TagLib's name for it.
            if (text != nullptr && text->textEncoding() == TagLib::String::Latin1 &&
                !(frame.field == readerGenre && text->toString().startsWith("("))) {
                fields[frame.field] = fromLatin1Frame(text->toString(), gbk);
            }
        }
    }
    // ID3v1 fills in what ID3v2 lacks; its texts have no encoding of their own.
    if (TagLib::ID3v1::Tag* v1 = file.ID3v1Tag(false); v1 != nullptr && !v1->isEmpty()) {
        // ID3v1 writes only fields ID3v2 left empty.
        const std::pair<ReaderField, TagLib::String> texts[] = {
            {readerArtist, v1->artist()}, {readerAlbum, v1->album()}, {readerTitle, v1->title()}};
        for (const auto& [field, text] : texts) {
            if (fields[field].empty()) {
                fields[field] = fromLatin1Frame(text, gbk);
            }
        }
        if (fields[readerGenre].empty()) {
            // ID3v1 holds the genre as a number that TagLib turns into a name, so it is not
            // checked for GBK.
            fields[readerGenre] = utf8Of(v1->genre());
        }
        if (fields[readerTrack].empty()) {
            setNumber(fields[readerTrack], v1->track(), 2);
        }
        if (fields[readerYear].empty()) {
            setNumber(fields[readerYear], v1->year(), 4);
        }
    }
}

}  // namespace

void prepareMusicTags() {
    // Static, because TagLib keeps the pointer for as long as the program runs.
    static QuietListener quiet;
    TagLib::setDebugListener(&quiet);
}

std::string latin1OrGbk(const std::string& bytes, bool& gbk) {
    std::string utf8;
    // Plausible Latin-1 is never tried as GB18030, and a failed decode falls back to Latin-1.
    // `gbk` is only ever set to true, so the caller starts it at false.
    if (!plausibleLatin1(bytes) && decodeGb18030(bytes, utf8)) {
        gbk = true;
        return utf8;
    }
    return utf8Of(TagLib::String(bytes, TagLib::String::Latin1));
}

void readMusicTags(const std::string& path, FileKind kind,
                   std::array<std::string, readerFieldCount>& fields, bool& gbk) {
    // Opened read-only; a path that cannot be opened leaves `fields` untouched.
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) {
        return;
    }
    std::unique_ptr<TagLib::File> file;
    switch (kind) {
        case FileKind::Mp3: {
            // The last argument false skips the audio properties, as for every kind below; MP3 has
            // its own tag handling and returns here.
            TagLib::MPEG::File mpeg(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
            if (mpeg.isValid()) {
                fromMpeg(mpeg, fields, gbk);
            }
            return;
        }
        case FileKind::Flac:
            file = std::make_unique<TagLib::FLAC::File>(
                &stream, TagLib::ID3v2::FrameFactory::instance(), false);
            break;
        case FileKind::Ogg:
            file = std::make_unique<TagLib::Ogg::Vorbis::File>(&stream, false);
            // Vorbis is tried first; the failed attempt moved the shared stream, so it is rewound
            // before Opus reads it.
            if (!file->isValid()) {
                stream.seek(0);
                file = std::make_unique<TagLib::Ogg::Opus::File>(&stream, false);
            }
            break;
        case FileKind::QuickTime:
            file = std::make_unique<TagLib::MP4::File>(&stream, false);
            break;
        case FileKind::Ape:
            file = std::make_unique<TagLib::APE::File>(&stream, false);
            break;
        case FileKind::Asf:
            file = std::make_unique<TagLib::ASF::File>(&stream, false);
            break;
        default:
            // Kinds without tags TagLib reads leave `fields` untouched.
            return;
    }
    // tag() may be null even for a valid file, so both are checked.
    if (file->isValid() && file->tag() != nullptr) {
        fromTag(*file->tag(), fields);
    }
}
