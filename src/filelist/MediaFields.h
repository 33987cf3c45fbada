// SPDX-License-Identifier: MIT
// What a file says about itself besides its date: the camera and lens of a photo, the size of a
// photo or video, the tags of a music file. The mask placeholders <XMake> … <XGenre> write them;
// veskrename-readdates reads them, only when a mask uses them, and the entry keeps them.
#pragma once

#include <QString>
#include <QStringView>
#include <array>

enum class MediaField : quint8 {
    Make,    // <XMake>: the camera's maker, as the photo writes it, trimmed
    Model,   // <XModel>
    Lens,    // <XLens>
    Iso,     // <XISO>
    Width,   // <XW>: in pixels, photos and videos
    Height,  // <XH>
    Artist,  // <XArtist>: music tags
    Album,   // <XAlbum>
    Title,   // <XTitle>
    Track,   // <XTrack>: at least two digits
    Year,    // <XYear>
    Genre,   // <XGenre>
};
inline constexpr int mediaFieldCount = 12;

// A set of fields, one bit each (bit i: MediaField(i)).
using MediaFieldSet = quint16;
inline constexpr MediaFieldSet fieldBit(MediaField field) {
    return MediaFieldSet(1U << unsigned(field));
}
// The fields of music files: read by the tag reader; the rest by the photo and video readers.
inline constexpr MediaFieldSet musicFields =
    fieldBit(MediaField::Artist) | fieldBit(MediaField::Album) | fieldBit(MediaField::Title) |
    fieldBit(MediaField::Track) | fieldBit(MediaField::Year) | fieldBit(MediaField::Genre);
inline constexpr MediaFieldSet pictureFields =
    MediaFieldSet((1U << mediaFieldCount) - 1) & ~musicFields;

// The placeholder's name between the brackets: "XArtist".
QStringView mediaFieldName(MediaField field);
// The field whose placeholder is `name` ("XArtist"), or false.
bool mediaFieldOfName(QStringView name, MediaField& field);
// The notice of a file that lacks the field: "没有艺术家".
QString missingFieldText(MediaField field);
// The notice of a file whose tags were written in GBK and read as such.
QString gbkTagsText();

// A field's text as a file name may hold it: "/" and control characters become "_", blanks at
// the ends are trimmed.
QString fieldTextForName(QStringView text);

struct MediaFields {
    // Which groups were read (musicFields, pictureFields, or both): a field of a group not read
    // yet is read before a pass that uses it.
    MediaFieldSet read = 0;
    // The texts ready for a name (fieldTextForName); empty: the file has none.
    std::array<QString, mediaFieldCount> texts;
    bool gbkTags = false;  // music tags declared Latin-1 were read as GBK

    const QString& text(MediaField field) const { return texts[std::size_t(field)]; }
};

// What a row says about the fields its masks use (`used`) and `fields` lacks ("没有艺术家"), and
// that its tags were read as GBK, joined by "；"; empty when nothing is to be said. No fields
// (not read) lack nothing: the pass only runs once they are read.
QString fieldNoticeText(const MediaFields* fields, MediaFieldSet used);

// Two notices in one line, joined by "；" when both say something.
QString joinNotices(const QString& first, const QString& second);
