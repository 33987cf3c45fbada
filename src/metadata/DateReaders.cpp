// SPDX-License-Identifier: MIT
#include "metadata/DateReaders.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <thread>

#include "filelist/AddProgress.h"
#include "metadata/DateWorkerProtocol.h"
#include "names/PathBytes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Paths a reader is given ahead of its answers: enough that it never waits for the next one,
// few enough that a reader that dies hands back little.
constexpr std::size_t filesInFlight = 8;
// A reader of its own only for at least this many files.
constexpr std::size_t filesPerReader = 8;
// How often a caller with a progress window hears from a reading that waits on a slow file.
constexpr auto reportInterval = std::chrono::milliseconds(100);
// Loading the libraries of a reader may take a while on a busy machine, apart from any file.
constexpr auto startLimit = std::chrono::seconds(20);
// Readers that cannot be started or die before they are ready, before the rest is given up.
constexpr int startAttempts = 3;

struct Reader {
    pid_t pid = -1;
    int socket = -1;
    bool ready = false;
    QByteArray inbox;   // answers not yet a whole line
    QByteArray outbox;  // paths not yet sent
    std::deque<std::size_t> inFlight;
    Clock::time_point deadline;  // of the start, then of the file at the front of inFlight

    bool running() const { return pid > 0; }
    bool busy() const { return !ready || !inFlight.empty(); }
};

bool startReader(Reader& reader, const QByteArray& program) {
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, sockets[1], STDOUT_FILENO);
    // The libraries are told to be quiet; whatever they say anyway is no business of the user.
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    QByteArray name = program;
    char* arguments[] = {name.data(), nullptr};
    pid_t pid = -1;
    const int status =
        ::posix_spawn(&pid, program.constData(), &actions, &attributes, arguments, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    if (status != 0) {
        ::close(sockets[0]);
        return false;
    }
    ::fcntl(sockets[0], F_SETFL, O_NONBLOCK);
    reader = Reader{};
    reader.pid = pid;
    reader.socket = sockets[0];
    reader.deadline = Clock::now() + startLimit;
    return true;
}

void stopReader(Reader& reader) {
    if (!reader.running()) {
        return;
    }
    ::kill(reader.pid, SIGKILL);
    ::close(reader.socket);
    while (::waitpid(reader.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    reader.pid = -1;
    reader.socket = -1;
}

ReadAnswer answerOfLine(const QByteArray& line) {
    ReadAnswer answer;
    const QByteArray value = line.mid(2);
    if (line.startsWith(dateWorkerFound)) {
        answer.stamp = value.toLongLong();
        answer.kind = answer.stamp > 0 ? ReadAnswer::Kind::Date : ReadAnswer::Kind::NoDate;
    } else if (line.startsWith(dateWorkerError)) {
        answer.kind = ReadAnswer::Kind::CannotOpen;
        answer.error = value.toInt();
    }
    return answer;
}

class Reading {
public:
    Reading(const std::vector<QByteArray>& paths, const DateReaderOptions& options,
            const std::function<void(std::size_t, const ReadAnswer&)>& answered)
        : paths_(paths),
          limit_(std::chrono::milliseconds(options.timeLimitMs)),
          answered_(answered) {
        program_ = pathToBytes(options.program.isEmpty() ? dateReaderProgram() : options.program);
        const std::size_t cores = options.readers > 0
                                      ? std::size_t(options.readers)
                                      : std::max(1U, std::thread::hardware_concurrency());
        const std::size_t wanted = (paths.size() + filesPerReader - 1) / filesPerReader;
        readers_.resize(std::clamp<std::size_t>(wanted, 1, cores));
    }
    ~Reading() {
        for (Reader& reader : readers_) {
            stopReader(reader);
        }
    }

    bool run(AddProgress* progress);

private:
    bool hasWaiting() const { return !retry_.empty() || next_ < paths_.size(); }
    std::size_t takeWaiting() {
        if (!retry_.empty()) {
            const std::size_t index = retry_.front();
            retry_.pop_front();
            return index;
        }
        return next_++;
    }
    void answer(std::size_t index, const ReadAnswer& answer) {
        answered_(index, answer);
        ++done_;
    }
    void start(Reader& reader);
    void handOut(Reader& reader, Clock::time_point now);
    void fail(Reader& reader, ReadAnswer::Kind kind);
    // Reads what the reader said; false when it is gone.
    bool receive(Reader& reader, Clock::time_point now, bool& heard);
    bool send(Reader& reader);
    // Every path not answered yet is answered NoReader.
    void giveUp();

    const std::vector<QByteArray>& paths_;
    const Clock::duration limit_;
    const std::function<void(std::size_t, const ReadAnswer&)>& answered_;
    QByteArray program_;
    std::vector<Reader> readers_;
    std::deque<std::size_t> retry_;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
    int failedStarts_ = 0;
};

void Reading::start(Reader& reader) {
    while (failedStarts_ < startAttempts) {
        if (!program_.isEmpty() && startReader(reader, program_)) {
            return;
        }
        ++failedStarts_;
    }
}

void Reading::handOut(Reader& reader, Clock::time_point now) {
    while (reader.inFlight.size() < filesInFlight && hasWaiting()) {
        const std::size_t index = takeWaiting();
        if (reader.inFlight.empty() && reader.ready) {
            reader.deadline = now + limit_;
        }
        reader.inFlight.push_back(index);
        reader.outbox += paths_[index];
        reader.outbox += '\0';
    }
}

void Reading::fail(Reader& reader, ReadAnswer::Kind kind) {
    stopReader(reader);
    if (!reader.ready) {
        ++failedStarts_;
    } else if (!reader.inFlight.empty()) {
        // The reader works through its paths in order: the first unanswered one is the culprit.
        answer(reader.inFlight.front(), ReadAnswer{kind, 0, 0});
        reader.inFlight.pop_front();
    }
    retry_.insert(retry_.begin(), reader.inFlight.begin(), reader.inFlight.end());
    reader.inFlight.clear();
    if (hasWaiting()) {
        start(reader);
    }
}

bool Reading::receive(Reader& reader, Clock::time_point now, bool& heard) {
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = ::recv(reader.socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        if (got == 0) {
            return false;
        }
        reader.inbox.append(buffer, got);
        qsizetype start = 0;
        for (qsizetype end = reader.inbox.indexOf('\n'); end >= 0;
             end = reader.inbox.indexOf('\n', start)) {
            const QByteArray line = reader.inbox.mid(start, end - start);
            start = end + 1;
            if (!reader.ready) {
                if (line.size() != 1 || line[0] != dateWorkerReady) {
                    return false;
                }
                reader.ready = true;
            } else if (!reader.inFlight.empty()) {
                answer(reader.inFlight.front(), answerOfLine(line));
                reader.inFlight.pop_front();
                heard = true;
            }
            reader.deadline = now + limit_;
        }
        reader.inbox.remove(0, start);
    }
}

bool Reading::send(Reader& reader) {
    while (!reader.outbox.isEmpty()) {
        const ssize_t sent = ::send(reader.socket, reader.outbox.constData(),
                                    std::size_t(reader.outbox.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0) {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        reader.outbox.remove(0, sent);
    }
    return true;
}

void Reading::giveUp() {
    for (Reader& reader : readers_) {
        retry_.insert(retry_.end(), reader.inFlight.begin(), reader.inFlight.end());
        reader.inFlight.clear();
    }
    while (hasWaiting()) {
        answer(takeWaiting(), ReadAnswer{ReadAnswer::Kind::NoReader, 0, 0});
    }
}

bool Reading::run(AddProgress* progress) {
    for (Reader& reader : readers_) {
        start(reader);
    }
    Clock::time_point lastReport = Clock::now();
    std::vector<pollfd> polled;
    std::vector<Reader*> ofPolled;
    while (done_ < paths_.size()) {
        Clock::time_point now = Clock::now();
        polled.clear();
        ofPolled.clear();
        Clock::time_point wakeUp = now + (progress != nullptr ? reportInterval : startLimit);
        for (Reader& reader : readers_) {
            if (!reader.running()) {
                continue;
            }
            handOut(reader, now);
            if (reader.busy()) {
                wakeUp = std::min(wakeUp, reader.deadline);
            }
            polled.push_back(
                pollfd{reader.socket, short(POLLIN | (reader.outbox.isEmpty() ? 0 : POLLOUT)), 0});
            ofPolled.push_back(&reader);
        }
        if (polled.empty()) {
            giveUp();
            break;
        }
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(wakeUp - now).count() + 1;
        if (::poll(polled.data(), polled.size(), int(std::clamp<qint64>(wait, 0, INT_MAX))) < 0 &&
            errno != EINTR) {
            giveUp();
            break;
        }
        now = Clock::now();
        bool heard = false;
        for (std::size_t i = 0; i < polled.size(); ++i) {
            Reader& reader = *ofPolled[i];
            bool alive = true;
            if (polled[i].revents & POLLOUT) {
                alive = send(reader);
            }
            if (alive && (polled[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                alive = receive(reader, now, heard);
            }
            if (!alive) {
                fail(reader, ReadAnswer::Kind::ReaderFailed);
            } else if (reader.busy() && now >= reader.deadline) {
                fail(reader, ReadAnswer::Kind::TimedOut);
            }
        }
        if (progress != nullptr && (heard || now - lastReport >= reportInterval)) {
            lastReport = now;
            if (!progress->keepGoing(qsizetype(done_), qsizetype(paths_.size()))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

QString dateReaderProgram() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length > 0 && std::size_t(length) < sizeof self) {
        const QString folder = QFileInfo(pathFromBytes(QByteArray(self, length))).path();
        const QString installed =
            QDir::cleanPath(folder + u'/' + QStringLiteral(VESK_READDATES_FROM_BINDIR));
        if (::access(pathToBytes(installed).constData(), X_OK) == 0) {
            return installed;
        }
    }
    const QString built = QStringLiteral(VESK_READDATES_IN_BUILD);
    return ::access(pathToBytes(built).constData(), X_OK) == 0 ? built : QString();
}

bool readContentDates(const std::vector<QByteArray>& paths, const DateReaderOptions& options,
                      const std::function<void(std::size_t index, const ReadAnswer&)>& answered,
                      AddProgress* progress) {
    if (paths.empty()) {
        return true;
    }
    if (progress != nullptr && !progress->keepGoing(0, qsizetype(paths.size()))) {
        return false;
    }
    Reading reading(paths, options, answered);
    return reading.run(progress);
}
