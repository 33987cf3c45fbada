// SPDX-License-Identifier: MIT
// The range picker behind an interface, so that tests of the main window can answer it.
#pragma once

#include <QString>
#include <optional>

class QWidget;

class RangePicker {
public:
    virtual ~RangePicker() = default;
    // Shows `sample` modally for the user to select characters of it; the range text of the
    // selection on OK (possibly empty), nothing on Cancel.
    virtual std::optional<QString> pickRange(QWidget* parent, const QString& sample) = 0;
};

// The real picker: CSelectTextRangeDlg.
class DialogRangePicker final : public RangePicker {
public:
    std::optional<QString> pickRange(QWidget* parent, const QString& sample) override;
};
