// SPDX-License-Identifier: MIT
#include "filelist/EntryNotices.h"

#include <cerrno>

#include "disks/ErrorReasons.h"

// Each trouble has its own text. None, or any value outside the enum, leaves the switch and falls
// to the empty string at the end.
QString findTroubleText(FindTrouble trouble) {
    switch (trouble) {
        case FindTrouble::None:
            break;
        case FindTrouble::PatternInvalid:
            return QStringLiteral("正则表达式无法使用");
        case FindTrouble::TooComplex:
            return QStringLiteral("正则表达式过于复杂");
    }
    return {};
}

// The checks run in a fixed order and the first that holds decides, so an entry with several
// problems shows only one: find trouble, then a refused name, the missing file, the folder, a
// repeated name and last a taken target.
QString problemOfEntry(const EntryMarks& marks) {
    if (marks.find != FindTrouble::None) {
        return findTroubleText(marks.find);
    }
    if (!marks.renamed) {
        return {};
    }
    if (marks.refusal != NameRefusal::None) {
        return problemText(RenameProblem::InvalidName, marks.refusal);
    }
    if (marks.disk == DiskConflict::SourceMissing) {
        return problemText(RenameProblem::SourceMissing);
    }
    // What the run would meet: the system's refusal to rename anything in the folder.
    if (marks.disk == DiskConflict::FolderNoPermission) {
        return errorReason(EACCES);
    }
    if (marks.disk == DiskConflict::FolderReadOnly) {
        return errorReason(EROFS);
    }
    // A repeated new name is reported before a taken target, so an entry with both shows the
    // repetition.
    if (marks.repeated) {
        return problemText(RenameProblem::SameNewName);
    }
    if (marks.disk == DiskConflict::TargetTaken) {
        return problemText(RenameProblem::TargetExists);
    }
    return {};
}

namespace {

QString nameNoticeText(NameNotice notice) {
    switch (notice) {
        case NameNotice::None:
            break;
        case NameNotice::HidesFile:
            return QStringLiteral("新名称以点开头，文件将被隐藏");
        case NameNotice::EndsWithDotOrSpace:
            return QStringLiteral("新名称以点或空格结尾");
    }
    return {};
}

}  // namespace

QString dateNoticeText(DateNotice notice) {
    switch (notice) {
        case DateNotice::None:
            break;
        case DateNotice::NotRead:
            return QStringLiteral("未读取拍摄日期，已用修改日期代替");
        case DateNotice::FromName:
            return QStringLiteral("没有拍摄日期，使用文件名中的日期");
        case DateNotice::FromNameDay:
            return QStringLiteral(
                "没有拍摄日期，使用文件名中的日期（名称中没有时间，按 00:00:00）");
        case DateNotice::FromModified:
            return QStringLiteral("没有拍摄日期，使用修改日期");
        case DateNotice::NoPermission:
            // Uses the same system reason text that problemOfEntry gives for a folder without
            // permission, behind a fixed prefix.
            return QStringLiteral("无法读取：") + errorReason(EACCES);
        case DateNotice::ReadFailed:
            return QStringLiteral("无法读取：读取出错");
        case DateNotice::TimedOut:
            return QStringLiteral("无法读取：读取超时");
        case DateNotice::ReaderFailed:
            return QStringLiteral("无法读取：文件可能已损坏");
        case DateNotice::NoReader:
            return QStringLiteral("无法读取：找不到 veskrename-readdates");
        case DateNotice::TooLarge:
            return QStringLiteral("无法读取：读取这个文件需要的内存太多");
    }
    return {};
}

// Each part is empty when its mark is None. With one part empty the sum is just the other part, so
// the separator appears only between two texts.
QString noticeOfEntry(const EntryMarks& marks) {
    const QString name = nameNoticeText(marks.notice);
    const QString date = dateNoticeText(marks.date);
    if (name.isEmpty() || date.isEmpty()) {
        return name + date;
    }
    return name + u'；' + date;
}
