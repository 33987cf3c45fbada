// SPDX-License-Identifier: MIT
// Message boxes answered by the test: every message is recorded, every question gets the next
// scripted answer (Yes when none is left), every text asked for the next scripted text.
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
    QStringList textLabels;    // the label of every text asked for
    QStringList textInitials;  // the text each started from
    // The next texts typed; a null QString is a cancel, as is none left.
    QStringList textAnswers;

    void message(QWidget*, const QString& text, const QString& detailText = {}) override {
        messages.append(text);
        details.append(detailText);
    }
    bool ask(QWidget*, const QString& question) override {
        questions.append(question);
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    std::optional<QString> askText(QWidget*, const QString& label,
                                   const QString& initial) override {
        textLabels.append(label);
        textInitials.append(initial);
        const QString answer = textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
        return answer.isNull() ? std::nullopt : std::optional<QString>(answer);
    }
};
