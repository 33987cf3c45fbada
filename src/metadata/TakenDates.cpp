// SPDX-License-Identifier: MIT
#include "metadata/TakenDates.h"

#include <QDate>
#include <cerrno>
#include <vector>

#include "filelist/FileList.h"
#include "metadata/NameDate.h"
#include "names/PathBytes.h"
#include "rules/NameMaker.h"

namespace {

// Maps a reader's answer to a trouble. Modified stands for "no trouble", reached by NoDate and by
// a kind no case names. The caller then lets a date in the name, or the modification date, decide
// instead. A cannot-open error of EACCES or EPERM becomes NoPermission, and any other errno
// becomes ReadFailed.
TakenFrom troubleOf(const ReadAnswer& answer) {
    switch (answer.kind) {
        case ReadAnswer::Kind::Date:
            return TakenFrom::Contents;
        case ReadAnswer::Kind::NoDate:
            break;
        case ReadAnswer::Kind::CannotOpen:
            return answer.error == EACCES || answer.error == EPERM ? TakenFrom::NoPermission
                                                                   : TakenFrom::ReadFailed;
        case ReadAnswer::Kind::TimedOut:
            return TakenFrom::TimedOut;
        case ReadAnswer::Kind::ReaderFailed:
            return TakenFrom::ReaderFailed;
        case ReadAnswer::Kind::NoReader:
            return TakenFrom::NoReader;
        case ReadAnswer::Kind::TooLarge:
            return TakenFrom::TooLarge;
    }
    return TakenFrom::Modified;
}

// The readerWants* bits the entry still needs for `needs`.
quint8 wantsOf(const FileEntry& e, ContentNeeds needs) {
    quint8 wants = 0;
    // The date is asked for only while takenFrom is NotRead. A date already set from the contents,
    // the name or a trouble is never sent to the reader again.
    if (needs.dates && e.takenFrom == TakenFrom::NotRead) {
        wants |= readerWantsDate;
    }
    // An entry without fields counts as having read no group yet.
    const MediaFieldSet read = e.fields ? e.fields->read : MediaFieldSet(0);
    // A group is asked for when any field it needs is not yet read. Example: needs ask for one
    // picture field and one music field, and read already holds pictureFields; only
    // readerWantsMusic is set.
    if ((needs.fields & pictureFields & ~read) != 0) {
        wants |= readerWantsPicture;
    }
    if ((needs.fields & musicFields & ~read) != 0) {
        wants |= readerWantsMusic;
    }
    return wants;
}

// The entry's fields with the groups of `wants` as the answer gives them.
std::shared_ptr<const MediaFields> fieldsAfter(const FileEntry& e, quint8 wants,
                                               const ReadAnswer& answer) {
    // Works on a copy, because the entry's fields are shared as const; the new object replaces
    // them whole.
    auto fields =
        e.fields ? std::make_shared<MediaFields>(*e.fields) : std::make_shared<MediaFields>();
    MediaFieldSet groups = 0;
    if ((wants & readerWantsPicture) != 0) {
        groups |= pictureFields;
    }
    if ((wants & readerWantsMusic) != 0) {
        groups |= musicFields;
        // gbkTags belongs to the music group, so an answer for pictures alone leaves an earlier
        // music answer's flag.
        fields->gbkTags = answer.gbkTags;
    }
    // The asked groups are marked read even where the answer carries no text, so they are not
    // asked for again. Each field of those groups takes the answer's text.
    fields->read |= groups;
    for (int i = 0; i < mediaFieldCount; ++i) {
        if ((groups & fieldBit(MediaField(i))) != 0) {
            fields->texts[std::size_t(i)] =
                fieldTextForName(QString::fromUtf8(answer.fields[std::size_t(i)]));
        }
    }
    return fields;
}

}  // namespace

// answer.fields and MediaFields::texts are both indexed by MediaField's numbers.
static_assert(int(readerFieldCount) == mediaFieldCount, "the reader numbers the fields as we do");

ContentNeeds contentNeedsOf(const RenameRules& rules) {
    return {needsPhotoDates(rules), neededMediaFields(rules)};
}

bool readTakenDates(FileList& list, AddProgress* progress, const DateReaderOptions& options,
                    ContentNeeds needs) {
    EntryMap& entries = list.entries();
    // The three vectors run in step: the index the callback gets is a position in each of them.
    std::vector<EntryId> unread;
    std::vector<QByteArray> paths;
    std::vector<quint8> wantsOfPath;
    for (EntryId id = 0; id < entries.size(); ++id) {
        // Entries that need nothing are left out, so their files are not read.
        if (const quint8 wants = wantsOf(entries[id], needs); wants != 0) {
            unread.push_back(id);
            paths.push_back(pathToBytes(entries[id].fullPath));
            wantsOfPath.push_back(wants);
        }
    }
    // A phone's clock may run a little ahead; no phone wrote a year later than the next.
    const int latestYear = QDate::currentDate().year() + 1;
    return readContentDates(
        paths, options,
        [&](std::size_t index, const ReadAnswer& answer) {
            FileEntry& e = entries[unread[index]];
            const quint8 wants = wantsOfPath[index];
            // Fields are stored even when the date was not asked for, or when reading failed.
            if ((wants & (readerWantsPicture | readerWantsMusic)) != 0) {
                e.fields = fieldsAfter(e, wants, answer);
            }
            // Only fields were asked for, so takenStamp and takenFrom keep what they held.
            if ((wants & readerWantsDate) == 0) {
                return;
            }
            if (answer.kind == ReadAnswer::Kind::Date) {
                e.takenStamp = answer.stamp;
                e.takenFrom = TakenFrom::Contents;
                return;
            }
            // The name is consulted for every answer without a date, failures included; takenStamp
            // holds its date, or takenNone.
            const NameDate fromName = dateInFileName(e.baseName, latestYear);
            e.takenStamp = fromName.stamp > 0 ? fromName.stamp : FileEntry::takenNone;
            const TakenFrom trouble = troubleOf(answer);
            // A trouble wins over a name date, while the stamp still comes from the name. Example:
            // EACCES and IMG_20230704_101112 give takenStamp 20230704101112 with takenFrom
            // NoPermission. Only a trouble-free answer yields FileName, FileNameDay or Modified.
            e.takenFrom = trouble != TakenFrom::Modified ? trouble
                          : fromName.stamp <= 0          ? TakenFrom::Modified
                          : fromName.hasTime             ? TakenFrom::FileName
                                                         : TakenFrom::FileNameDay;
        },
        progress, wantsOfPath);
}

// Only ticked rows count, and only for the date.
bool hasUnreadTakenDates(const FileList& list) {
    for (const FileList::Row& row : list.rows()) {
        if (row.checked && list.entries()[row.entry].takenFrom == TakenFrom::NotRead) {
            return true;
        }
    }
    return false;
}

// Same as above, but also counting fields of `needs` whose group is not read yet.
bool hasUnreadContents(const FileList& list, ContentNeeds needs) {
    for (const FileList::Row& row : list.rows()) {
        if (row.checked && wantsOf(list.entries()[row.entry], needs) != 0) {
            return true;
        }
    }
    return false;
}
