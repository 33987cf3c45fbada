// SPDX-License-Identifier: MIT
// The window's message boxes, behind an interface so that tests can answer them. Every box has
// the caption "批量重命名" and no icon.
#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

class Prompts {
public:
    virtual ~Prompts() = default;
    // A message with one OK button; `details`, when not empty, can be unfolded under it.
    virtual void message(QWidget* parent, const QString& text, const QString& details = {}) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool ask(QWidget* parent, const QString& question) = 0;
};

// Real message boxes.
class MessageBoxPrompts final : public Prompts {
public:
    void message(QWidget* parent, const QString& text, const QString& details = {}) override;
    bool ask(QWidget* parent, const QString& question) override;
};

// The box that MessageBoxPrompts::message shows: at least as wide as its caption needs, and
// with `details`, one line per file in a box wide enough for a path (within the screen),
// unwrapped and scrolling.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text,
                                            const QString& details = {});
