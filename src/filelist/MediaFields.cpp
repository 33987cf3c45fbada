// SPDX-License-Identifier: MIT
#include "filelist/MediaFields.h"

namespace {

// Pairs a field's placeholder name with the notice shown when a read file lacks that field.
struct FieldName {
    QStringView name;
    QStringView missing;
};

// Indexed by the MediaField value, so row i must stay in the enum's order: mediaFieldName,
// mediaFieldOfName and missingFieldText all index or scan it by position.
constexpr FieldName fieldNames[mediaFieldCount] = {
    {u"XMake", u"没有相机厂商"}, {u"XModel", u"没有相机型号"}, {u"XLens", u"没有镜头型号"},
    {u"XISO", u"没有 ISO"},      {u"XW", u"没有宽度"},         {u"XH", u"没有高度"},
    {u"XArtist", u"没有艺术家"}, {u"XAlbum", u"没有专辑"},     {u"XTitle", u"没有标题"},
    {u"XTrack", u"没有音轨号"},  {u"XYear", u"没有年份"},      {u"XGenre", u"没有流派"},
};

}  // namespace

QStringView mediaFieldName(MediaField field) {
    return fieldNames[std::size_t(field)].name;
}

// Linear scan with an exact, case-sensitive match; when no name matches, `field` is left untouched
// and false is returned.
bool mediaFieldOfName(QStringView name, MediaField& field) {
    for (int i = 0; i < mediaFieldCount; ++i) {
        if (fieldNames[i].name == name) {
            field = MediaField(i);
            return true;
        }
    }
    return false;
}

QString missingFieldText(MediaField field) {
    return fieldNames[std::size_t(field)].missing.toString();
}

QString gbkTagsText() {
    return QStringLiteral("标签按 GBK 编码读取");
}

// After trimming, "/", C0 controls, DEL and 0x80–0x9F become "_", so " AC/DC " gives "AC_DC".
QString fieldTextForName(QStringView text) {
    QString result = text.trimmed().toString();
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u == u'/' || u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) {
            c = u'_';
        }
    }
    return result;
}

// Only fields both used and actually read yet empty are reported, in enum order.
QString fieldNoticeText(const MediaFields* fields, MediaFieldSet used) {
    if (fields == nullptr || used == 0) {
        return {};
    }
    QString text;
    for (int i = 0; i < mediaFieldCount; ++i) {
        const auto field = MediaField(i);
        if ((used & fieldBit(field)) != 0 && (fields->read & fieldBit(field)) != 0 &&
            fields->text(field).isEmpty()) {
            text = joinNotices(text, missingFieldText(field));
        }
    }
    if (fields->gbkTags && (used & musicFields) != 0) {
        text = joinNotices(text, gbkTagsText());
    }
    return text;
}

// Returns the other text unchanged when one is empty, so "a" and "" give "a".
QString joinNotices(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) {
        return first + second;
    }
    return first + u'；' + second;
}
