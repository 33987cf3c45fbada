// A file system for tests: real moves through PosixFileSystem, except the moves chosen to fail,
// by call number or by path. Every move attempted is logged.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <functional>

#include "execute/PosixFileSystem.h"

namespace testsupport {

class FaultyFileSystem final : public FileSystem {
public:
    // The error that injected failures report.
    static constexpr int injectedError = EIO;

    // Fails the move with this 0-based call number.
    void failCall(qsizetype call) { failingCalls_.insert(call); }
    // Fails every move from or to this path.
    void failPath(const QString& path) { failingPaths_.insert(path); }
    // Called before every move (call number, from, to); returning true fails it.
    void failWhen(std::function<bool(qsizetype, const QString&, const QString&)> rule) {
        rule_ = std::move(rule);
    }
    void clearFaults();

    MoveResult moveNoReplace(const QString& from, const QString& to) override;
    bool exists(const QString& path) override { return real_.exists(path); }

    qsizetype calls() const { return calls_; }
    // "from -> to" for every move attempted, failed ones marked with " (failed)".
    const QStringList& log() const { return log_; }

private:
    PosixFileSystem real_;
    QSet<qsizetype> failingCalls_;
    QSet<QString> failingPaths_;
    std::function<bool(qsizetype, const QString&, const QString&)> rule_;
    qsizetype calls_ = 0;
    QStringList log_;
};

}  // namespace testsupport
