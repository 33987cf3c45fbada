// SPDX-License-Identifier: MIT
#include "prompts/RangePicker.h"

#include "rangepicker/CSelectTextRangeDlg.h"

std::optional<QString> DialogRangePicker::pickRange(QWidget* parent, const QString& sample) {
    CSelectTextRangeDlg picker(sample, parent);
    // Cancel, Escape or the close button reject the picker and give nothing; OK gives the last
    // range text it computed.
    if (picker.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return picker.rangeText();
}
