#include "support/FaultyFileSystem.h"

#include <sys/stat.h>

#include <QRegularExpression>
#include <cerrno>

namespace testsupport {

namespace {

// The types of the journal records in `bytes`, as "begin plan plan".
QString recordTypes(const QByteArray& bytes) {
    static const QRegularExpression type(QStringLiteral("\"t\":\"(\\w+)\""));
    QStringList types;
    for (const QRegularExpressionMatch& match : type.globalMatch(QString::fromUtf8(bytes))) {
        types.append(match.captured(1));
    }
    return types.join(u' ');
}

}  // namespace

void FaultyFileSystem::clearFaults() {
    failingCalls_.clear();
    failingPaths_.clear();
    rule_ = nullptr;
    operationRule_ = nullptr;
    powerCutAt_ = -1;
}

bool FaultyFileSystem::failing(const QString& operation, bool changesDisk) {
    operations_.append(operation);
    const bool cut = powerCutAt_ >= 0 && changes_ >= powerCutAt_;
    if (changesDisk) {
        ++changes_;
    }
    return cut || (!operation.startsWith(QLatin1String("move ")) && operationRule_ &&
                   operationRule_(operation));
}

void FaultyFileSystem::logOutcome(bool ok) {
    if (!ok) {
        operations_.last() += QStringLiteral(" (failed)");
    }
}

MoveResult FaultyFileSystem::moveNoReplace(const QString& from, const QString& to) {
    const qsizetype call = calls_++;
    const bool cut = failing(QStringLiteral("move ") + from + QStringLiteral(" -> ") + to, true);
    const bool fail = cut || failingCalls_.contains(call) || failingPaths_.contains(from) ||
                      failingPaths_.contains(to) || (rule_ && rule_(call, from, to));
    const MoveResult result = fail ? moveError(injectedError) : real_.moveNoReplace(from, to);
    log_.append(from + QStringLiteral(" -> ") + to +
                (result.ok() ? QString() : QStringLiteral(" (failed)")));
    logOutcome(result.ok());
    return result;
}

OpenedFile FaultyFileSystem::createFile(const QString& path) {
    OpenedFile file;
    file.result =
        failing(QStringLiteral("create ") + path, true) ? moveError(operationError_) : FileResult();
    if (file.result.ok()) {
        file = real_.createFile(path);
    }
    if (file.handle >= 0) {
        paths_.insert(file.handle, path);
    }
    logOutcome(file.result.ok());
    return file;
}

OpenedFile FaultyFileSystem::openToAppend(const QString& path) {
    OpenedFile file;
    file.result =
        failing(QStringLiteral("append ") + path, true) ? moveError(operationError_) : FileResult();
    if (file.result.ok()) {
        file = real_.openToAppend(path);
    }
    if (file.handle >= 0) {
        paths_.insert(file.handle, path);
    }
    logOutcome(file.result.ok());
    return file;
}

FileResult FaultyFileSystem::write(int handle, const QByteArray& bytes) {
    const bool fail = failing(
        QStringLiteral("write ") + paths_.value(handle) + QStringLiteral(": ") + recordTypes(bytes),
        true);
    const FileResult result = fail ? moveError(operationError_) : real_.write(handle, bytes);
    logOutcome(result.ok());
    return result;
}

FileResult FaultyFileSystem::sync(int handle) {
    const QString path = paths_.value(handle);
    const bool fail = failing(QStringLiteral("sync ") + path, true);
    const FileResult result = fail ? moveError(operationError_) : real_.sync(handle);
    struct stat info;
    if (result.ok() && ::fstat(handle, &info) == 0) {
        synced_.insert(path, qint64(info.st_size));
    }
    logOutcome(result.ok());
    return result;
}

void FaultyFileSystem::close(int handle) {
    operations_.append(QStringLiteral("close ") + paths_.take(handle));
    real_.close(handle);
}

ReadFile FaultyFileSystem::readFile(const QString& path, qint64 maxBytes) {
    ReadFile file;
    file.result =
        failing(QStringLiteral("read ") + path, false) ? moveError(operationError_) : FileResult();
    if (file.result.ok()) {
        file = real_.readFile(path, maxBytes);
    }
    logOutcome(file.result.ok() || file.result.error == ENOENT);
    return file;
}

FileResult FaultyFileSystem::replace(const QString& from, const QString& to) {
    const bool fail =
        failing(QStringLiteral("replace ") + from + QStringLiteral(" -> ") + to, true);
    const FileResult result = fail ? moveError(operationError_) : real_.replace(from, to);
    if (result.ok()) {
        // An open file keeps its handle under its new name.
        for (auto it = paths_.begin(); it != paths_.end(); ++it) {
            if (it.value() == from) {
                it.value() = to;
            }
        }
        synced_.remove(to);
        if (synced_.contains(from)) {
            synced_.insert(to, synced_.take(from));
        }
    }
    logOutcome(result.ok());
    return result;
}

FileResult FaultyFileSystem::remove(const QString& path) {
    const bool fail = failing(QStringLiteral("remove ") + path, true);
    const FileResult result = fail ? moveError(operationError_) : real_.remove(path);
    if (result.ok()) {
        synced_.remove(path);
    }
    logOutcome(result.ok());
    return result;
}

FileResult FaultyFileSystem::makeFolder(const QString& path) {
    const bool fail = failing(QStringLiteral("make folder ") + path, true);
    const FileResult result = fail ? moveError(operationError_) : real_.makeFolder(path);
    logOutcome(result.ok());
    return result;
}

FileResult FaultyFileSystem::syncFolder(const QString& path) {
    const bool fail = failing(QStringLiteral("sync folder ") + path, true);
    const FileResult result = fail ? moveError(operationError_) : real_.syncFolder(path);
    logOutcome(result.ok());
    return result;
}

qint64 FaultyFileSystem::syncedSize(const QString& path) const {
    return synced_.value(path, -1);
}

}  // namespace testsupport
