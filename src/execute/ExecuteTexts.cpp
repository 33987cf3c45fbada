#include "execute/ExecuteTexts.h"

QString repeatedNamesQuestion() {
    return QStringLiteral("发现重名的文件，是否继续执行？");
}

QString runCompletedMessage(int successCount) {
    return QString::asprintf("批量重命名已完成，成功 %d 个！", successCount);
}

QString undoCompletedMessage() {
    return QStringLiteral("批量重命名已撤销！");
}

namespace {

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
    }
    return QString();
}

QString problemText(const RenameFailure& failure) {
    switch (failure.problem) {
        case RenameProblem::InvalidName:
            return refusalText(failure.refusal);
        case RenameProblem::SourceMissing:
            return QStringLiteral("文件不存在");
        case RenameProblem::TemporaryTaken:
            return QStringLiteral("临时文件名已被占用");
        case RenameProblem::SameNewName:
            return QStringLiteral("列表中前面的文件已使用这个新名称");
        case RenameProblem::TargetExists:
            return QStringLiteral("目标文件已存在");
        case RenameProblem::SystemError:
            return failure.errorText;
    }
    return failure.errorText;
}

}  // namespace

QString failureReason(const RenameFailure& failure) {
    QString text = problemText(failure);
    if (!failure.leftAt.isEmpty() && failure.leftAt != failure.path) {
        text += QStringLiteral("，文件留在“%1”").arg(failure.leftAt);
    }
    return text;
}

QString runRefusalMessage(RunRefusal refusal) {
    switch (refusal) {
        case RunRefusal::None:
            break;
        case RunRefusal::JournalLocked:
            return QStringLiteral("另一个批量重命名正在进行，请稍后再试。");
        case RunRefusal::JournalUnwritable:
            return QStringLiteral("无法写入撤销记录，未重命名任何文件。");
    }
    return QString();
}

QString journalIncompleteMessage() {
    return QStringLiteral("撤销记录未能完整写入，程序意外退出后可能无法撤销全部文件。");
}

QStringList failureLines(const RunReport& report) {
    QStringList lines;
    lines.reserve(qsizetype(report.failures.size()));
    for (const RenameFailure& failure : report.failures) {
        lines.append(failure.path + QStringLiteral(": ") + failureReason(failure));
    }
    return lines;
}
