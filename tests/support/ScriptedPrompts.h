// SPDX-License-Identifier: MIT
// Message boxes answered by the test: every message is recorded, every question gets the next
// scripted answer (Yes when none is left).
#pragma once

#include <QList>
#include <QStringList>

#include "prompts/Prompts.h"

class ScriptedPrompts final : public Prompts {
public:
    QStringList messages;
    QStringList details;  // the details under each message, empty when it had none
    QStringList questions;
    QList<bool> answers;

    void message(QWidget*, const QString& text, const QString& detailText = {}) override {
        messages.append(text);
        details.append(detailText);
    }
    bool ask(QWidget*, const QString& question) override {
        questions.append(question);
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};
