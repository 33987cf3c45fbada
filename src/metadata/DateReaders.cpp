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
#include <iterator>
#include <thread>

#include "filelist/AddProgress.h"
#include "metadata/DateWorkerProtocol.h"
#include "names/PathBytes.h"

// Passed to posix_spawn as the environment of each reader, so readers run with this process's
// environment.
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

// In a reader's inFlight: a path handed on to another reader, whose answer here is dropped.
constexpr std::size_t handedOn = std::size_t(-1);

// One reader process and this side of its socket. inFlight holds path indices in the order they
// were sent. The reader answers in that order, so the front is the file it is reading now. ready
// turns true only after the reader's ready line.
struct Reader {
    pid_t pid = -1;
    int socket = -1;
    bool ready = false;
    QByteArray inbox;   // answers not yet a whole line
    QByteArray outbox;  // paths not yet sent
    std::deque<std::size_t> inFlight;
    // Set when the reader starts, when the first path goes to an idle ready reader, and again on
    // every line it writes.
    Clock::time_point deadline;  // of the start, then of the file at the front of inFlight

    bool running() const { return pid > 0; }
    // A reader that has not said it is ready counts as busy, so run() keeps watching its start
    // deadline.
    bool busy() const { return !ready || !inFlight.empty(); }
};

// Spawns the reader with both stdin and stdout on one end of a socket pair and keeps the other
// end. Returns false when the pair or the spawn fails. On success `reader` is reset and given the
// start deadline.
bool startReader(Reader& reader, const QByteArray& program) {
    int sockets[2];
    // SOCK_CLOEXEC keeps these ends out of later children. dup2 clears the flag on the child's
    // stdin and stdout copies, so those stay open in the reader.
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
    // The child starts with no signal blocked, whatever this thread blocks.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // argv needs non-const char*, so argv[0] is a copy of the path.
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
    // Clears inbox, outbox, inFlight and ready left from an earlier reader in this slot.
    reader = Reader{};
    reader.pid = pid;
    reader.socket = sockets[0];
    reader.deadline = Clock::now() + startLimit;
    return true;
}

// Kills, closes and reaps, retrying waitpid on EINTR so no zombie is left. inFlight is left for
// the caller to deal with.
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

ReadAnswer kindOnly(ReadAnswer::Kind kind) {
    ReadAnswer answer;
    answer.kind = kind;
    return answer;
}

// The answer a reader's line gives; false for a line no reader writes (the reader is then
// treated as one that crashed: what it says is not trusted).
bool answerOfLine(const QByteArray& line, ReadAnswer& answer) {
    // Layout: a one-letter code, then the stamp (found) or errno (error), then optional GBK flags
    // and fields.
    answer = ReadAnswer{};
    const QList<QByteArray> parts = line.split(' ');
    // split gives at least one part, so front() is valid. An empty line fails the size check
    // below.
    const QByteArray& head = parts.front();
    qsizetype next = 1;
    if (head.size() != 1) {
        return false;
    }
    switch (head[0]) {
        case dateWorkerFound: {
            if (parts.size() < 2) {
                return false;
            }
            bool number = false;
            answer.stamp = parts[1].toLongLong(&number);
            if (!number) {
                return false;
            }
            // A found stamp of 0 or below counts as NoDate.
            answer.kind = answer.stamp > 0 ? ReadAnswer::Kind::Date : ReadAnswer::Kind::NoDate;
            next = 2;
            break;
        }
        case dateWorkerError: {
            if (parts.size() < 2) {
                return false;
            }
            bool number = false;
            answer.kind = ReadAnswer::Kind::CannotOpen;
            answer.error = parts[1].toInt(&number);
            next = 2;
            if (!number) {
                return false;
            }
            break;
        }
        case dateWorkerNone:
            answer.kind = ReadAnswer::Kind::NoDate;
            break;
        case dateWorkerTooLarge:
            answer.kind = ReadAnswer::Kind::TooLarge;
            // TooLarge carries nothing more; any extra part rejects the line.
            return parts.size() == 1;
        default:
            return false;
    }
    for (qsizetype i = next; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        if (part.size() == 1 && part[0] == dateWorkerGbk) {
            answer.gbkTags = true;
            continue;
        }
        // A field is a letter, '=' and lower-case hex. The letter picks the index: 'a' is field 0
        // and 'c' is field 2. For example, "c=4a6f" stores the bytes "Jo" in field 2.
        if (part.size() < 2 || part[1] != '=' || part[0] < 'a' ||
            part[0] >= char('a' + readerFieldCount)) {
            return false;
        }
        const QByteArrayView digits = QByteArrayView(part).sliced(2);
        // An odd digit count, or more than 2*readerFieldBytes digits, rejects the line, so no
        // field exceeds readerFieldBytes. A repeated letter overwrites the earlier field.
        if (digits.size() % 2 != 0 || std::size_t(digits.size()) > 2 * readerFieldBytes ||
            !std::all_of(digits.begin(), digits.end(),
                         [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
            return false;
        }
        answer.fields[std::size_t(part[0] - 'a')] = QByteArray::fromHex(digits.toByteArray());
    }
    return true;
}

// Runs one readContentDates call. It holds paths, wants and the callback by reference, so they
// must outlive it. Waiting paths come from retry_ first, then from next_. done_ counts answers,
// and run() stops when it reaches the path count.
class Reading {
public:
    Reading(const std::vector<QByteArray>& paths, const DateReaderOptions& options,
            const std::function<void(std::size_t, const ReadAnswer&)>& answered,
            const std::vector<quint8>& wants)
        : paths_(paths),
          wants_(wants),
          limit_(std::chrono::milliseconds(options.timeLimitMs)),
          answered_(answered) {
        // When both the option and dateReaderProgram() are empty, start() counts each attempt as
        // failed without spawning.
        program_ = pathToBytes(options.program.isEmpty() ? dateReaderProgram() : options.program);
        const std::size_t cores = options.readers > 0
                                      ? std::size_t(options.readers)
                                      : std::max(1U, std::thread::hardware_concurrency());
        // One reader per eight paths, at least one and at most `cores`. With 4 cores, 20 paths
        // need 3 readers, and 100 paths need 13, which is clamped to 4.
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
    // retry_ goes first, so files taken back from a dead or slow reader are read before new ones.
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
    // The paths the slowest reader has been given behind the one it reads wait again (for a
    // reader that has nothing to do); that reader's answers for them are dropped.
    void handOnFromSlowest();

    const std::vector<QByteArray>& paths_;
    const std::vector<quint8>& wants_;
    const Clock::duration limit_;
    const std::function<void(std::size_t, const ReadAnswer&)>& answered_;
    QByteArray program_;
    std::vector<Reader> readers_;
    std::deque<std::size_t> retry_;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
    // Shared by all slots. Once startAttempts failures have been counted in total, start() returns
    // at once and slots stay not running.
    int failedStarts_ = 0;
};

// Retries until a reader starts or the shared budget is spent. Readers that die before ready also
// use this budget, through fail().
void Reading::start(Reader& reader) {
    while (failedStarts_ < startAttempts) {
        if (!program_.isEmpty() && startReader(reader, program_)) {
            return;
        }
        ++failedStarts_;
    }
}

// Tops the reader up to filesInFlight paths. Each message is one byte (readerWantsBase plus the
// wants bits), then the path, then a NUL. An index past the end of wants_ (for example, empty
// wants) asks for the date only.
void Reading::handOut(Reader& reader, Clock::time_point now) {
    while (reader.inFlight.size() < filesInFlight && hasWaiting()) {
        const std::size_t index = takeWaiting();
        // The file limit starts only for a ready reader that was idle. If the reader is not ready,
        // the start deadline stays; if it is busy, the deadline belongs to its front file.
        if (reader.inFlight.empty() && reader.ready) {
            reader.deadline = now + limit_;
        }
        reader.inFlight.push_back(index);
        reader.outbox +=
            char(readerWantsBase + (index < wants_.size() ? wants_[index] : readerWantsDate));
        reader.outbox += paths_[index];
        reader.outbox += '\0';
    }
}

// The reader is stopped first. A reader that was not ready counts as a failed start and holds no
// culprit. Otherwise the front path gets `kind`. The other paths go back to the front of retry_ in
// their original order. For example, [7, handedOn, 9] returns 7 then 9. A new reader starts only
// if anything still waits.
void Reading::fail(Reader& reader, ReadAnswer::Kind kind) {
    stopReader(reader);
    if (!reader.ready) {
        ++failedStarts_;
    } else if (!reader.inFlight.empty()) {
        // The reader works through its paths in order: the first unanswered one is the culprit
        // (one handed on is answered by the reader that has it now).
        if (reader.inFlight.front() != handedOn) {
            answer(reader.inFlight.front(), kindOnly(kind));
        }
        reader.inFlight.pop_front();
    }
    std::copy_if(reader.inFlight.rbegin(), reader.inFlight.rend(), std::front_inserter(retry_),
                 [](std::size_t index) { return index != handedOn; });
    reader.inFlight.clear();
    if (hasWaiting()) {
        start(reader);
    }
}

// Drains the socket until it would block, which returns true. End of file, an error, a line that
// does not parse, or an oversized partial line returns false. Before ready, only the exact ready
// line is accepted. Lines that arrive while nothing is in flight are ignored.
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
                ReadAnswer read;
                if (!answerOfLine(line, read)) {
                    return false;
                }
                if (reader.inFlight.front() != handedOn) {
                    // heard tells run() to report progress now rather than at the next interval.
                    answer(reader.inFlight.front(), read);
                    heard = true;
                }
                reader.inFlight.pop_front();
            }
            // Each line restarts the clock, so the next file's limit counts from the previous
            // answer.
            reader.deadline = now + limit_;
        }
        // Only the unfinished tail of a line stays in inbox.
        reader.inbox.remove(0, start);
        // No answer is this long: the reader writes what no reader writes.
        if (std::size_t(reader.inbox.size()) > readerLineBytes) {
            return false;
        }
    }
}

// Writes until the outbox is empty or the socket is full. MSG_NOSIGNAL turns a dead reader into an
// error return instead of SIGPIPE for this process. Any error other than would-block returns
// false, and run() then fails the reader.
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

// Ties go to the first reader found. Handed-on entries are marked, not removed, so the reader's
// later answers still line up with inFlight positions. For example, [3, 4, 5] becomes [3,
// handedOn, handedOn], and 4 and 5 are queued in retry_.
void Reading::handOnFromSlowest() {
    // The reader whose paths behind the one it reads are the most.
    Reader* slowest = nullptr;
    std::size_t most = 0;
    for (Reader& reader : readers_) {
        if (!reader.running() || reader.inFlight.size() < 2) {
            continue;
        }
        const std::size_t behind =
            std::size_t(std::count_if(reader.inFlight.begin() + 1, reader.inFlight.end(),
                                      [](std::size_t index) { return index != handedOn; }));
        if (behind > most) {
            most = behind;
            slowest = &reader;
        }
    }
    if (slowest == nullptr) {
        return;
    }
    for (auto it = slowest->inFlight.begin() + 1; it != slowest->inFlight.end(); ++it) {
        if (*it != handedOn) {
            retry_.push_back(*it);
            *it = handedOn;
        }
    }
}

// Takes back every in-flight path, including those being read, and answers all waiting paths
// NoReader.
void Reading::giveUp() {
    for (Reader& reader : readers_) {
        std::copy_if(reader.inFlight.begin(), reader.inFlight.end(), std::back_inserter(retry_),
                     [](std::size_t index) { return index != handedOn; });
        reader.inFlight.clear();
    }
    while (hasWaiting()) {
        answer(takeWaiting(), kindOnly(ReadAnswer::Kind::NoReader));
    }
}

// Each turn hands out paths and sets the wake-up to the earliest busy deadline. That wake-up is
// capped at reportInterval with progress, or at startLimit without. The turn then polls, sends,
// receives, and fails readers that died or ran past their deadline.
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
            // A reader with nothing to do takes the paths waiting behind a slow file elsewhere.
            if (reader.ready && reader.inFlight.empty() && !hasWaiting()) {
                handOnFromSlowest();
            }
            handOut(reader, now);
            if (reader.busy()) {
                wakeUp = std::min(wakeUp, reader.deadline);
            }
            polled.push_back(
                pollfd{reader.socket, short(POLLIN | (reader.outbox.isEmpty() ? 0 : POLLOUT)), 0});
            ofPolled.push_back(&reader);
        }
        // No slot runs only after the start budget is spent, so the remaining paths are answered
        // NoReader.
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
            // POLLHUP and POLLERR also go to receive, which then sees end of file or an error and
            // reports the reader gone.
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
            // On a stop, the destructor kills the readers, and unanswered paths get no answer.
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
    // readlink writes no NUL, so a length equal to the buffer may be cut short and is rejected.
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
                      AddProgress* progress, const std::vector<quint8>& wants) {
    // With no paths, no reader is started and the progress window is never asked.
    if (paths.empty()) {
        return true;
    }
    if (progress != nullptr && !progress->keepGoing(0, qsizetype(paths.size()))) {
        return false;
    }
    Reading reading(paths, options, answered, wants);
    return reading.run(progress);
}
