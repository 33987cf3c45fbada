// SPDX-License-Identifier: MIT
#include "filelist/FileEntry.h"

// A found entry of size 0 still gives "0"; only an entry that was not found gives an empty text.
QString FileEntry::sizeText() const {
    return found ? QString::number(size) : QString();
}

QString FileEntry::dateText() const {
    if (dateStamp <= 0) {
        return {};
    }
    // "yyyy/MM/dd hh:mm:ss" from yyyyMMddhhmmss, digit by digit from the end.
    char16_t text[32];
    // `at` starts past the end of the buffer. For 20221112013005 the loop writes "05", ':', "30",
    // ':', "01", ' ', "12", '/', "11", '/' backwards, leaving 2022 in `rest`.
    qsizetype at = sizeof text / sizeof text[0];
    qint64 rest = dateStamp;
    for (const char16_t separator : {u':', u':', u' ', u'/', u'/'}) {
        for (int digit = 0; digit < 2; ++digit) {
            text[--at] = char16_t(u'0' + rest % 10);
            rest /= 10;
        }
        text[--at] = separator;
    }
    // The year: at least four characters, padded with blanks as "%4d" pads.
    const qsizetype yearEnd = at;
    // A do-while, so a year of 0 still writes one digit and is then padded to "   0".
    do {
        text[--at] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    // A year longer than four digits is kept whole; only shorter ones are padded.
    while (yearEnd - at < 4) {
        text[--at] = u' ';
    }
    return QString(reinterpret_cast<const QChar*>(text + at),
                   qsizetype(sizeof text / sizeof text[0]) - at);
}

QStringView FileEntry::folderName() const {
    QStringView path(folder);
    if (path.endsWith(u'/')) {
        // For "/" the chop leaves an empty view, so the slice below gives an empty name.
        path.chop(1);
    }
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

DateNotice dateNoticeOf(TakenFrom from) {
    switch (from) {
        case TakenFrom::NotRead:
            return DateNotice::NotRead;
        case TakenFrom::Contents:
            // A capture date read from the file needs no notice, so it falls through to None, as
            // does any value outside the listed cases.
            break;
        case TakenFrom::FileName:
            return DateNotice::FromName;
        case TakenFrom::FileNameDay:
            return DateNotice::FromNameDay;
        case TakenFrom::Modified:
            return DateNotice::FromModified;
        case TakenFrom::NoPermission:
            return DateNotice::NoPermission;
        case TakenFrom::ReadFailed:
            return DateNotice::ReadFailed;
        case TakenFrom::TimedOut:
            return DateNotice::TimedOut;
        case TakenFrom::ReaderFailed:
            return DateNotice::ReaderFailed;
        case TakenFrom::NoReader:
            return DateNotice::NoReader;
        case TakenFrom::TooLarge:
            return DateNotice::TooLarge;
    }
    return DateNotice::None;
}
