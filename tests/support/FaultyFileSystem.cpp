#include "support/FaultyFileSystem.h"

#include <cerrno>

namespace testsupport {

void FaultyFileSystem::clearFaults() {
    failingCalls_.clear();
    failingPaths_.clear();
    rule_ = nullptr;
}

MoveResult FaultyFileSystem::moveNoReplace(const QString& from, const QString& to) {
    const qsizetype call = calls_++;
    const bool fail = failingCalls_.contains(call) || failingPaths_.contains(from) ||
                      failingPaths_.contains(to) || (rule_ && rule_(call, from, to));
    const MoveResult result = fail ? moveError(injectedError) : real_.moveNoReplace(from, to);
    log_.append(from + QStringLiteral(" -> ") + to +
                (result.ok() ? QString() : QStringLiteral(" (failed)")));
    return result;
}

}  // namespace testsupport
