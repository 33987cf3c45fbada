// SPDX-License-Identifier: MIT
// veskrename-readdates: the process in which the programs read the capture dates of files.
// Paths come in on standard input, answers go out on standard output (DateWorkerProtocol.h;
// the program gives both as one socket);
// the program that started it watches the time each file takes and kills it when one hangs.
// It ends when its input ends or the program that started it dies.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

std::string answerFor(const std::string& request) {
    const unsigned wants = request.empty() ? 0 : unsigned(request[0] - readerWantsBase) & 7U;
    const std::string path = request.empty() ? std::string() : request.substr(1);
    const ContentDate date = readContentDate(path, wants);
    std::string answer;
    switch (date.outcome) {
        case ContentDate::Outcome::Found:
            answer = std::string{dateWorkerFound, ' '} + std::to_string(date.stamp);
            break;
        case ContentDate::Outcome::None:
            answer = std::string{dateWorkerNone};
            break;
        case ContentDate::Outcome::CannotOpen:
            answer = std::string{dateWorkerError, ' '} + std::to_string(date.error);
            break;
        case ContentDate::Outcome::TooLarge:
            return std::string{dateWorkerTooLarge, '\n'};
    }
    static constexpr char hex[] = "0123456789abcdef";
    for (unsigned field = 0; field < readerFieldCount; ++field) {
        const std::string& value = date.fields[field];
        if (value.empty()) {
            continue;
        }
        // Cut at the limit on a character's start, so that the text stays UTF-8.
        std::size_t length = std::min(value.size(), readerFieldBytes);
        while (length < value.size() && length > 0 &&
               (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80) {
            --length;
        }
        answer += ' ';
        answer += char('a' + field);
        answer += '=';
        for (std::size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(value[i]);
            answer += hex[byte >> 4];
            answer += hex[byte & 15];
        }
    }
    if (date.gbkTags) {
        answer += ' ';
        answer += dateWorkerGbk;
    }
    answer += '\n';
    return answer;
}

// The most address space the reader may take: what it has once its libraries are loaded, and
// room to read any sound file. A file made to take more (a TIFF whose tags all point at one
// large block) then fails its allocation instead of taking the machine's memory.
void limitMemory() {
    constexpr unsigned long long room = 512ULL << 20;
    std::FILE* status = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (status == nullptr) {
        return;
    }
    const bool read = std::fscanf(status, "%llu", &pages) == 1;
    std::fclose(status);
    if (!read) {
        return;
    }
    const unsigned long long limit =
        pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) + room;
    const rlimit memory{rlim_t(limit), rlim_t(limit)};
    ::setrlimit(RLIMIT_AS, &memory);
}

}  // namespace

int main() {
    // Never outlive the program that reads through this process.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGPIPE, SIG_IGN);
    ::tzset();
    prepareContentReaders();
    limitMemory();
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
