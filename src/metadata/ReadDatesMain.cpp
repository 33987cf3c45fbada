// SPDX-License-Identifier: MIT
// veskrename-readdates: the process in which the programs read the capture dates of files.
// Paths come in on standard input, answers go out on standard output (DateWorkerProtocol.h;
// the program gives both as one socket);
// the program that started it watches the time each file takes and kills it when one hangs.
// It ends when its input ends or the program that started it dies.
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>

#include "metadata/ContentDate.h"
#include "metadata/DateWorkerProtocol.h"

namespace {

bool writeAll(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data() + at, text.size() - at);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        at += std::size_t(written);
    }
    return true;
}

std::string answerFor(const std::string& path) {
    const ContentDate date = readContentDate(path);
    switch (date.outcome) {
        case ContentDate::Outcome::Found:
            return std::string{dateWorkerFound, ' '} + std::to_string(date.stamp) + '\n';
        case ContentDate::Outcome::None:
            break;
        case ContentDate::Outcome::CannotOpen:
            return std::string{dateWorkerError, ' '} + std::to_string(date.error) + '\n';
    }
    return std::string{dateWorkerNone, '\n'};
}

}  // namespace

int main() {
    // Never outlive the program that reads through this process.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGPIPE, SIG_IGN);
    ::tzset();
    prepareContentReaders();
    if (!writeAll(std::string{dateWorkerReady, '\n'})) {
        return 1;
    }
    std::string pending;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return 0;
        }
        pending.append(buffer, std::size_t(got));
        std::size_t start = 0;
        for (std::size_t end = pending.find('\0'); end != std::string::npos;
             end = pending.find('\0', start)) {
            if (!writeAll(answerFor(pending.substr(start, end - start)))) {
                return 1;
            }
            start = end + 1;
        }
        pending.erase(0, start);
    }
}
