// SPDX-License-Identifier: MIT
// One file of the list: its path split into folder, base name and extension, its size and
// last-write time, the date the photo was taken once it was read, its check state, its row
// position, the new name the preview pass computed and what the pass and the disk checks found
// out about renaming it (its marks).
// Invariant of a stored entry: fullPath == folder + baseName + "." + ext, folder ends with "/",
// and folderKey + nameKey is the natural sort key of fullPath (see NaturalOrder.h), made once
// when the entry is made so that the store and the sort never recompute it. The entries of one
// folder share its folder text and folder key, and entries in a row with the same extension
// share its text (QString is implicitly shared); the size and date texts are made when shown.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>

#include "disks/DiskConflict.h"
#include "disks/NameCheck.h"
#include "filelist/MediaFields.h"

// Why find and replace did not do its work on an entry in the last pass.
enum class FindTrouble : quint8 {
    None,
    PatternInvalid,  // the regular expression does not compile
    TooComplex,  // the engine gave up on this row or an earlier one, or the pass's steps ran out
};

// Where the date that stands for an entry's date taken came from, once its file was read.
enum class TakenFrom : quint8 {
    NotRead,      // not read (yet): the modification date stands in
    Contents,     // the capture date the file holds
    FileName,     // the file holds none: a date written in its name
    FileNameDay,  // the file holds none: a day written in its name without a time (00:00:00)
    Modified,     // neither: the modification date
    // The file could not be read (then the date in its name, else the modification date):
    NoPermission,  // opening it was refused
    ReadFailed,    // opening or reading it failed otherwise
    TimedOut,      // its reader ran out of time on it
    ReaderFailed,  // its reader crashed on it
    NoReader,      // no reader program could be started
    TooLarge,      // reading it needs more memory than a reader may take
};

// Why the date a ticked entry's new name uses as its date taken is not the file's capture date;
// None when it is, or when the masks do not use it.
enum class DateNotice : quint8 {
    None,
    NotRead,  // the reading was stopped before this file
    FromName,
    FromNameDay,  // a day in the name, without a time
    FromModified,
    NoPermission,
    ReadFailed,
    TimedOut,
    ReaderFailed,
    NoReader,
    TooLarge,
};

// The notice of an entry whose date taken came from `from`, for masks that use it.
DateNotice dateNoticeOf(TakenFrom from);

// What stands against renaming an entry as the last preview pass named it, and what the name
// stands on. The pass writes `renamed`, `repeated`, `refusal`, `notice`, `date` and `find` from
// the names alone (and `nameRules` from the folder's disk, known since the folder was added) and
// clears the rest; the disk checks fill in `diskChecked` and `disk` for the rows that are shown.
// Five bytes, which fit beside `found`, `checked` and `takenFrom` in front of `order`.
struct EntryMarks {
    bool renamed : 1 = false;   // ticked, and the new name differs from the present name
    bool repeated : 1 = false;  // an earlier renamed entry (in a run's order) takes the same path
    bool diskChecked : 1 = false;  // the disk was asked since the last pass
    // Ticked, the masks use the date taken, and it is not the file's capture date.
    DateNotice date : 4 = DateNotice::None;
    NameRefusal refusal = NameRefusal::None;
    DiskConflict disk = DiskConflict::None;
    NameNotice notice = NameNotice::None;      // of a name that is not refused
    FindTrouble find : 2 = FindTrouble::None;  // of a ticked entry, renamed or not
    // The disk whose name rules the pass checked the new name by (the entry's folder's); a run
    // checks by the same.
    DiskKind nameRules : 3 = DiskKind::Linux;
};
static_assert(sizeof(EntryMarks) <= 5, "the marks fit in front of FileEntry::order");

struct FileEntry {
    bool found = false;   // the path could be split and the file's information was read
    bool checked = true;  // ticked: counted, renamed
    EntryMarks marks;
    TakenFrom takenFrom = TakenFrom::NotRead;  // of takenStamp
    qint32 order = 0;          // 1-based row position after the last re-sorting pass; 0: none yet
    qint32 folderNumber = -1;  // the same for every entry of one folder in a list; -1: none yet
    QString fullPath;
    QString baseName;
    QString ext;
    QString folder;
    QString newName;

    quint64 size = 0;
    // The last-write time in local time as the number yyyyMMddhhmmss (20221112013005), so that
    // numbers order as the date texts do; 0: none.
    qint64 dateStamp = 0;
    // The date the photo or video was taken, as dateStamp, once readTakenDates has read it: from
    // the file, else from its name (takenFrom says which); takenNotRead: not read yet;
    // takenNone: read, and neither has one.
    static constexpr qint64 takenNotRead = 0;
    static constexpr qint64 takenNone = -1;
    qint64 takenStamp = takenNotRead;

    // The fields of the file's contents (<XArtist> …) once read; null: none read yet. Shared, so
    // that copies of an entry cost nothing.
    std::shared_ptr<const MediaFields> fields;

    QByteArray folderNaturalKey;  // natural key of folder
    QByteArray nameNaturalKey;    // natural key of baseName + "." + ext
    qint32 baseKeyLength = -1;    // of baseName's key in nameNaturalKey; -1: no key made

    // The size in bytes as decimal digits; empty for an entry that was not found.
    QString sizeText() const;
    // The last-write time as "yyyy/MM/dd hh:mm:ss"; empty without one.
    QString dateText() const;
    // The date taken where the file has one, else the last-write time.
    qint64 takenOrModifiedStamp() const { return takenStamp > 0 ? takenStamp : dateStamp; }
    // The name of the folder that holds the file ("照片" for "/home/li/照片/"); empty for "/".
    QStringView folderName() const;

    QByteArrayView folderKey() const { return folderNaturalKey; }
    QByteArrayView baseNameKey() const {
        return baseKeyLength < 0 ? QByteArrayView()
                                 : QByteArrayView(nameNaturalKey).first(baseKeyLength);
    }
    QByteArrayView extKey() const {
        // An entry not made by MakeFileEntry has no key; its texts then compare by code units.
        return baseKeyLength < 0 ? QByteArrayView()
                                 : QByteArrayView(nameNaturalKey).sliced(baseKeyLength + 1);
    }
};

// Whether `a` stands before `b` in the list: by their `order`.
inline bool OrderLess(const FileEntry& a, const FileEntry& b) {
    return a.order < b.order;
}
