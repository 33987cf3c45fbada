// SPDX-License-Identifier: MIT
#include "filelist/RenameProblem.h"

#include <cerrno>

#include "filelist/ErrorReasons.h"

namespace {

// One message for each refusal. None has no message and reaches the empty return. The limits in
// the messages are filled in from nameByteLimit, nameUnitLimit and temporarySuffix, so the text
// always agrees with the check.
QString refusalText(NameRefusal refusal) {
    switch (refusal) {
        case NameRefusal::None:
            break;
        case NameRefusal::Empty:
            return QStringLiteral("新名称为空");
        case NameRefusal::DotOrDotDot:
            return QStringLiteral("新名称不能是“.”或“..”");
        case NameRefusal::ContainsSlash:
            return QStringLiteral("新名称含有“/”");
        case NameRefusal::ContainsNul:
            return QStringLiteral("新名称含有空字符");
        case NameRefusal::TooLong:
            return QStringLiteral("新名称超过 %1 字节").arg(nameByteLimit);
        case NameRefusal::TemporaryNameTooLong:
            return QStringLiteral("新名称加上“%1”后超过 %2 字节")
                .arg(temporarySuffix)
                .arg(nameByteLimit);
        case NameRefusal::GrewTooLong:
            return QStringLiteral("名称太长");
        case NameRefusal::HalfACharacter:
            return QStringLiteral("名称含有不完整的字符");
        // The four reserved-character refusals share one message and differ only in the disk kind,
        // which diskOfReservedCharacter derives from the refusal.
        case NameRefusal::ReservedCharacterOnFat:
        case NameRefusal::ReservedCharacterOnExFat:
        case NameRefusal::ReservedCharacterOnNtfs:
        case NameRefusal::ReservedCharacterOnSmb:
            return QStringLiteral("此磁盘（%1）的文件名不能包含 : * ? \" < > | \\")
                .arg(diskKindName(diskOfReservedCharacter(refusal)));
        case NameRefusal::ControlCharacter:
            return QStringLiteral("此磁盘的文件名不能包含控制字符");
        case NameRefusal::EndsWithDotOrSpace:
            return QStringLiteral("此磁盘的文件名不能以点或空格结尾");
        case NameRefusal::DeviceName:
            return QStringLiteral(
                "此磁盘的文件名不能是设备名（CON、PRN、AUX、NUL、COM1～COM9、LPT1～LPT9）");
        case NameRefusal::TooManyCharacters:
            return QStringLiteral("名称超过 %1 个字符").arg(nameUnitLimit);
        case NameRefusal::TemporaryNameTooManyCharacters:
            return QStringLiteral("新名称加上“%1”后超过 %2 个字符")
                .arg(temporarySuffix)
                .arg(nameUnitLimit);
    }
    return QString();
}

}  // namespace

// For InvalidName the refusal picks the text, and for SystemError the caller's errorText is shown
// as it is. A value outside the listed cases also falls through to errorText.
QString problemText(RenameProblem problem, NameRefusal refusal, const QString& errorText) {
    switch (problem) {
        case RenameProblem::InvalidName:
            return refusalText(refusal);
        case RenameProblem::SourceMissing:
            return QStringLiteral("文件不存在");
        case RenameProblem::TemporaryTaken:
            return QStringLiteral("临时文件名已被占用");
        case RenameProblem::SameNewName:
            return QStringLiteral("列表中前面的文件已使用这个新名称");
        case RenameProblem::TargetExists:
            return QStringLiteral("目标文件已存在");
        case RenameProblem::SystemError:
            return errorText;
        case RenameProblem::Stopped:
            return QStringLiteral("批量重命名已中止");
    }
    return errorText;
}

// Returns empty for None, so the result can be tested for emptiness.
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

// The order of the checks is the priority, because an entry shows only one problem. A find failure
// comes first, then the name refusal, then the disk states, and a repeated name comes before an
// existing target. For example, an entry that is both repeated and TargetTaken shows the
// duplicate-name text.
QString problemOfEntry(const EntryMarks& marks) {
    if (marks.find != FindTrouble::None) {
        return findTroubleText(marks.find);
    }
    // An entry that is not renamed has nothing that could fail, so only a find failure is reported
    // for it.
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

// Photo dates that cannot be read get the prefix "无法读取：". For NoPermission it is followed by the
// system's reason for EACCES, so the text reads like the error a run would meet.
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

// The name notice and the date notice share one line. If either is empty, plain concatenation
// gives the other, or empty. For example, HidesFile with no date notice gives just the hiding
// text, and only two non-empty notices are joined with "；".
QString noticeOfEntry(const EntryMarks& marks) {
    const QString name = nameNoticeText(marks.notice);
    const QString date = dateNoticeText(marks.date);
    if (name.isEmpty() || date.isEmpty()) {
        return name + date;
    }
    return name + u'；' + date;
}
