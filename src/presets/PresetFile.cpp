// SPDX-License-Identifier: MIT
#include "presets/PresetFile.h"

#include <unistd.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "disks/ErrorReasons.h"
#include "presets/PresetJson.h"
#include "presets/WholeFile.h"

namespace {

// The envelope of one exported preset; its format name is not the one the store's own file
// carries, so neither file is read as the other.
const QString formatKey = QStringLiteral("format");
const QString formatName = QStringLiteral("veskrename-preset");
const QString versionKey = QStringLiteral("version");
constexpr int formatVersion = 1;

}  // namespace

PresetOutcome exportPreset(const Preset& preset, const QString& path) {
    QJsonObject object = presetToJson(preset);
    object.insert(formatKey, formatName);
    // A version already among the preset's stored fields is written back as it was; 1 is written
    // only when none, or no number, is there.
    if (!object.value(versionKey).isDouble()) {
        object.insert(versionKey, formatVersion);
    }
    // A name of its own: two programs exporting beside each other never share it.
    const QString temporary = path + QStringLiteral(".saving-") + QString::number(::getpid());
    const int error =
        writeFileWhole(path, QJsonDocument(object).toJson(QJsonDocument::Indented), temporary);
    // writeFileWhole gives 0 or an errno value, which errorReason turns into the text of the
    // outcome.
    return error == 0 ? presetOutcome(PresetStatus::Ok, path)
                      : presetOutcome(PresetStatus::Unwritable, path, errorReason(error));
}

PresetOutcome importPreset(const QString& path, Preset& preset) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return presetOutcome(PresetStatus::Unreadable, path, file.errorString());
    }
    const QByteArray data = file.readAll();
    // readAll can end early on a read error, so a partial read is reported instead of being
    // parsed.
    if (file.error() != QFileDevice::NoError) {
        return presetOutcome(PresetStatus::Unreadable, path, file.errorString());
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return presetOutcome(PresetStatus::NotPresetFile, path, jsonProblem(parseError));
    }
    const QJsonObject object = document.object();
    // object() of a document holding an array or nothing is an empty object, so isObject is
    // checked as well.
    if (!document.isObject() || object.value(formatKey).toString() != formatName) {
        return presetOutcome(PresetStatus::NotPresetFile, path,
                             QStringLiteral("不是 %1 格式").arg(formatName));
    }
    // Only a missing or empty name refuses the file; rules that cannot be read still import, with
    // Preset::problem saying why.
    std::optional<Preset> read = presetFromJson(object);
    if (!read) {
        return presetOutcome(PresetStatus::NotPresetFile, path, QStringLiteral("预设没有名称"));
    }
    // The file's own fields are no part of the preset once it is in the store.
    read->stored.remove(formatKey);
    read->stored.remove(versionKey);
    preset = std::move(*read);
    return presetOutcome(PresetStatus::Ok, path);
}
