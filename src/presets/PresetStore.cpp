// SPDX-License-Identifier: MIT
#include "presets/PresetStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>

#include "disks/ErrorReasons.h"
#include "names/PathBytes.h"
#include "presets/PresetJson.h"
#include "presets/WholeFile.h"

namespace {

// The store's own envelope; its format name is not the one an exported preset file carries.
const QString formatKey = QStringLiteral("format");
const QString formatName = QStringLiteral("veskrename-presets");
const QString versionKey = QStringLiteral("version");
const QString presetsKey = QStringLiteral("presets");
constexpr int formatVersion = 1;
// How long a change waits for another program's change to end; a change takes milliseconds.
constexpr int lockWaitMs = 10000;

// errno is read as it stands, so this is called right after the failing call; load calls it after
// moveAside, which leaves errno set when it fails.
QString systemReason() {
    return errorReason(errno);
}

// Renames `path` to a free name beside it that says it was damaged; returns that name, or an
// empty text with errno set.
QString moveAside(const QString& path) {
    // The name is path, ".damaged-" and the current local time as yyyyMMdd-HHmmss; later attempts
    // add "-2", "-3" and so on, up to "-999".
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = pathToBytes(path);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString aside = attempt == 1 ? base : base + u'-' + QString::number(attempt);
        const QByteArray to = pathToBytes(aside);
        // Never over another file: a damaged file kept aside earlier stays as it is.
        int result =
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // Where the flag is not supported, link gives the same refusal of an existing target
        // (EEXIST), and the old name is removed once the new one exists.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            result = ::link(from.constData(), to.constData());
            if (result == 0) {
                ::unlink(from.constData());
            }
        }
        if (result == 0) {
            return aside;
        }
        // Any error other than a taken name ends the search with that errno still set.
        if (errno != EEXIST) {
            return {};
        }
    }
    // Every one of the 999 names was taken.
    errno = EEXIST;
    return {};
}

}  // namespace

QString presetProblemMessage(const PresetOutcome& outcome) {
    // For NotFound and NameTaken, reason holds the preset's name, not a system reason.
    switch (outcome.status) {
        case PresetStatus::Ok:
            return {};
        case PresetStatus::NotFound:
            return QStringLiteral("没有名为“%1”的预设。").arg(outcome.reason);
        case PresetStatus::NameTaken:
            return QStringLiteral("已有名为“%1”的预设。").arg(outcome.reason);
        case PresetStatus::EmptyName:
            return QStringLiteral("预设的名称不能为空。");
        case PresetStatus::Damaged:
            return QStringLiteral(
                       "预设文件 %1 已损坏或不是本软件的预设文件（%2），已改名保存为 "
                       "%3，未作其他改动。")
                .arg(displayPath(outcome.path), outcome.reason, displayPath(outcome.keptAsidePath));
        case PresetStatus::Unreadable:
            return QStringLiteral("无法读取预设文件 %1：%2")
                .arg(displayPath(outcome.path), outcome.reason);
        case PresetStatus::Unwritable:
            return QStringLiteral("无法保存预设文件 %1：%2")
                .arg(displayPath(outcome.path), outcome.reason);
        case PresetStatus::NotPresetFile:
            return QStringLiteral("%1 不是预设文件（%2）。")
                .arg(displayPath(outcome.path), outcome.reason);
        case PresetStatus::Busy:
            return QStringLiteral("预设文件 %1 正被另一个程序修改，请稍后再试。")
                .arg(displayPath(outcome.path));
    }
    // Reached only for a value outside the enumerators.
    return {};
}

PresetOutcome presetOutcome(PresetStatus status, const QString& path, const QString& reason) {
    PresetOutcome outcome;
    outcome.status = status;
    outcome.path = path;
    outcome.reason = reason;
    return outcome;
}

PresetStore::PresetStore(QString filePath) : path_(std::move(filePath)) {}

QString PresetStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/veskrename/presets.json");
}

PresetOutcome PresetStore::load(Contents& contents) const {
    // Cleared first, so every early return leaves no presets behind.
    contents = Contents{};
    QFile file(path_);
    // A missing file is an empty store, not damage.
    if (!file.exists()) {
        return presetOutcome(PresetStatus::Ok, path_);
    }
    // A file that cannot be opened or read is reported as Unreadable and left where it is; only a
    // file that was read and found wrong is moved aside.
    if (!file.open(QIODevice::ReadOnly)) {
        return presetOutcome(PresetStatus::Unreadable, path_, file.errorString());
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return presetOutcome(PresetStatus::Unreadable, path_, file.errorString());
    }
    file.close();

    QString damage;
    QJsonParseError parseError{};
    // The checks run in order: valid JSON, an object of the right format, a presets array, then
    // each item; the first failure names the damage.
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        damage = jsonProblem(parseError);
    } else if (!document.isObject() ||
               document.object().value(formatKey).toString() != formatName) {
        damage = QStringLiteral("不是 %1 格式").arg(formatName);
    } else if (!document.object().value(presetsKey).isArray()) {
        damage = QStringLiteral("没有预设列表");
    } else {
        contents.root = document.object();
        for (const QJsonValue& item : contents.root.value(presetsKey).toArray()) {
            std::optional<Preset> preset = presetFromJson(item.toObject());
            // A single item that is no object or has no name makes the whole file damaged; presets
            // read before it are dropped below.
            if (!item.isObject() || !preset) {
                damage = QStringLiteral("有一个预设没有名称");
                break;
            }
            contents.presets.push_back(std::move(*preset));
        }
    }
    if (damage.isEmpty()) {
        return presetOutcome(PresetStatus::Ok, path_);
    }
    contents = Contents{};
    PresetOutcome outcome = presetOutcome(PresetStatus::Damaged, path_, damage);
    // After a successful rename nothing is at path_ any more, so the next change starts from an
    // empty store.
    outcome.keptAsidePath = moveAside(path_);
    if (outcome.keptAsidePath.isEmpty()) {
        // Left where it is, and still never written over: every change refuses until it is gone.
        outcome.reason += QStringLiteral("；无法改名：") + systemReason();
        // keptAsidePath then names the file's own place, and the system's reason for the failed
        // rename is added to the message.
        outcome.keptAsidePath = path_;
    }
    return outcome;
}

PresetOutcome PresetStore::write(const Contents& contents) const {
    // root keeps top-level fields this program does not know; the format is always set, the
    // version only when missing or no number, and the presets array is rebuilt.
    QJsonObject root = contents.root;
    root.insert(formatKey, formatName);
    if (!root.value(versionKey).isDouble()) {
        root.insert(versionKey, formatVersion);
    }
    QJsonArray presets;
    for (const Preset& preset : contents.presets) {
        // presetToJson writes a preset that has a problem with its rules as they were stored.
        presets.append(presetToJson(preset));
    }
    root.insert(presetsKey, presets);
    // The temporary file's name is fixed: only the holder of the lock writes it, and a save cut
    // short by a crash leaves one file behind at most, which the next save writes over.
    const int error = writeFileWhole(path_, QJsonDocument(root).toJson(QJsonDocument::Indented),
                                     path_ + QStringLiteral(".saving"));
    return error == 0 ? presetOutcome(PresetStatus::Ok, path_)
                      : presetOutcome(PresetStatus::Unwritable, path_, errorReason(error));
}

PresetStore::Listing PresetStore::read() const {
    Listing listing;
    // Without a file there is nothing to rename, so no lock is taken.
    if (!QFileInfo::exists(path_)) {
        listing.outcome = presetOutcome(PresetStatus::Ok, path_);
        return listing;
    }
    // Under the lock: a damaged file is renamed aside, which must not race with a save.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        // LockFailedError means another program holds the lock; any other lock error counts as
        // unreadable. Either way the reason is the text for EACCES.
        listing.outcome =
            presetOutcome(lock.error() == QLockFile::LockFailedError ? PresetStatus::Busy
                                                                     : PresetStatus::Unreadable,
                          path_, errorReason(EACCES));
        return listing;
    }
    Contents contents;
    listing.outcome = load(contents);
    // The lock is released when `lock` goes out of scope, after load has read the file and any
    // rename has been done.
    listing.presets = std::move(contents.presets);
    return listing;
}

PresetOutcome PresetStore::find(const QString& name, Preset& found) const {
    Listing listing = read();
    // Damaged, Unreadable or Busy come back as they are, never as NotFound.
    if (!listing.outcome.ok()) {
        return listing.outcome;
    }
    for (Preset& preset : listing.presets) {
        // Names compare exactly, case included; the first preset of that name is taken.
        if (preset.name == name) {
            found = std::move(preset);
            return listing.outcome;
        }
    }
    return presetOutcome(PresetStatus::NotFound, path_, name);
}

PresetOutcome PresetStore::change(const std::function<PresetOutcome(Contents&)>& edit) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path_).path())) {
        return presetOutcome(PresetStatus::Unwritable, path_, errorReason(EACCES));
    }
    // The same lock file as read, so a listing never sees a file that a change is halfway through
    // renaming aside.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        return presetOutcome(lock.error() == QLockFile::LockFailedError ? PresetStatus::Busy
                                                                        : PresetStatus::Unwritable,
                             path_, errorReason(EACCES));
    }
    Contents contents;
    // A file that cannot be read, or is damaged, stops the change before `edit` runs: nothing is
    // written over it.
    if (PresetOutcome loaded = load(contents); !loaded.ok()) {
        return loaded;
    }
    // A refusal from `edit`, such as NotFound or NameTaken, leaves the file untouched.
    PresetOutcome edited = edit(contents);
    if (!edited.ok()) {
        return edited;
    }
    const PresetOutcome written = write(contents);
    if (!written.ok()) {
        return written;
    }
    // The edit's outcome is returned, not the write's, so the replaced flag set by save reaches
    // the caller.
    return edited;
}

namespace {

// The pointer points into `presets` and holds only until that vector is changed.
Preset* presetNamed(std::vector<Preset>& presets, const QString& name) {
    for (Preset& preset : presets) {
        if (preset.name == name) {
            return &preset;
        }
    }
    return nullptr;
}

}  // namespace

PresetOutcome PresetStore::save(const Preset& preset, bool replace) {
    // Refused before the folder or the lock is touched.
    if (preset.name.isEmpty()) {
        return presetOutcome(PresetStatus::EmptyName, path_);
    }
    return change([&](Contents& contents) {
        PresetOutcome outcome = presetOutcome(PresetStatus::Ok, path_);
        Preset* existing = presetNamed(contents.presets, preset.name);
        if (existing == nullptr) {
            // A new name goes at the end of the list.
            contents.presets.push_back(preset);
            return outcome;
        }
        if (!replace) {
            return presetOutcome(PresetStatus::NameTaken, path_, preset.name);
        }
        // The stored fields of the preset replaced stay under those of the one saved.
        QJsonObject stored = existing->stored;
        for (auto it = preset.stored.begin(); it != preset.stored.end(); ++it) {
            stored.insert(it.key(), it.value());
        }
        *existing = preset;
        existing->stored = stored;
        // With no problem, presetToJson writes the saved rules over the stored rules object.
        existing->problem.clear();
        outcome.replaced = true;
        return outcome;
    });
}

PresetOutcome PresetStore::remove(const QString& name) {
    return change([&](Contents& contents) {
        const auto found = std::find_if(contents.presets.begin(), contents.presets.end(),
                                        [&](const Preset& p) { return p.name == name; });
        if (found == contents.presets.end()) {
            return presetOutcome(PresetStatus::NotFound, path_, name);
        }
        // erase keeps the other presets in their order.
        contents.presets.erase(found);
        return presetOutcome(PresetStatus::Ok, path_);
    });
}

PresetOutcome PresetStore::rename(const QString& from, const QString& to) {
    // An empty new name is refused before the lock is taken.
    if (to.isEmpty()) {
        return presetOutcome(PresetStatus::EmptyName, path_);
    }
    return change([&](Contents& contents) {
        Preset* preset = presetNamed(contents.presets, from);
        if (preset == nullptr) {
            return presetOutcome(PresetStatus::NotFound, path_, from);
        }
        // Renaming a preset to its own name is allowed and still rewrites the file.
        if (from != to && presetNamed(contents.presets, to) != nullptr) {
            return presetOutcome(PresetStatus::NameTaken, path_, to);
        }
        // The stored object's old name is written over when presetToJson inserts the name.
        preset->name = to;
        return presetOutcome(PresetStatus::Ok, path_);
    });
}
