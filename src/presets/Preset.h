// SPDX-License-Identifier: MIT
// A preset: the rules of the four groups (both masks, find and replace with their options, case,
// counter start, step and digits) under a name the user chose, which may be any text but empty.
#pragma once

#include <QJsonObject>
#include <QString>

#include "rules/RenameRules.h"

struct Preset {
    QString name;
    RenameRules rules;
    // What was read for it, fields this program does not know included: a save writes those
    // back, so presets written by a newer program keep what only that program understands.
    QJsonObject stored;
    // Why this program cannot use the rules as stored (a field of a type or value it does not
    // know, such as a case mode of a newer program); empty when it can.
    QString problem;
};
