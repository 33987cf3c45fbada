// SPDX-License-Identifier: MIT
#include "rangepicker/CSelectTextRangeDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "rangepicker/CROEdit.h"
#include "rules/RangeText.h"
#include "uikit/DialogUnits.h"
#include "uikit/SharedTexts.h"

namespace {

// The picker's measures in dialog units of its font.
constexpr int sampleWidthUnits = 220;
// Minimum width of each of OK and Cancel, and the window's margin, turned into pixels through
// units.x or units.y below.
constexpr int buttonWidthUnits = 50;
constexpr int marginUnits = 7;

// Each control gets an object name, so it can be looked up by name with findChild.
QCheckBox* optionBox(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

}  // namespace

// buildControls must run before the connections, which use the control pointers; the sample itself
// goes into the box only on the first show.
CSelectTextRangeDlg::CSelectTextRangeDlg(const QString& sample, QWidget* parent)
    : QDialog(parent), sampleText(sample) {
    setObjectName(QStringLiteral("CSelectTextRangeDlg"));
    setWindowTitle(messageCaption());
    // CustomizeWindowHint turns off the default title-bar buttons, so only the close button listed
    // here appears, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();

    // Any possible selection change in the sample and any click on a check box recomputes the
    // range text.
    connect(sampleEdit_, &CROEdit::selectionMayHaveChanged, this, [this] { UpdateRangeText(); });
    connect(fromEndFirstCheck_, &QCheckBox::clicked, this, [this] { UpdateRangeText(); });
    // The last position counted from the end and the length form exclude each other.
    connect(fromEndLastCheck_, &QCheckBox::clicked, this, [this](bool checked) {
        // setChecked does not emit clicked, so unticking the other box does not run its handler;
        // the single update below sees both boxes already settled.
        if (checked) {
            firstAndLengthCheck_->setChecked(false);
        }
        UpdateRangeText();
    });
    connect(firstAndLengthCheck_, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked) {
            fromEndLastCheck_->setChecked(false);
        }
        UpdateRangeText();
    });
    // The caller reads rangeText() only after accept.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void CSelectTextRangeDlg::buildControls() {
    // Sizes follow the dialog's font through its metrics rather than fixed pixels.
    const DialogUnits units(fontMetrics());

    const QString prompt = QStringLiteral("选择要插入的字符：");
    auto* promptLabel = new QLabel(prompt, this);
    sampleEdit_ = new CROEdit(this);
    sampleEdit_->setObjectName(QStringLiteral("sampleEdit"));
    sampleEdit_->setAccessibleName(prompt);
    sampleEdit_->setMinimumWidth(units.x(sampleWidthUnits));
    promptLabel->setBuddy(sampleEdit_);
    fromEndFirstCheck_ =
        optionBox(QStringLiteral("从末尾开始计算首字符位置"), "fromEndFirstCheck", this);
    fromEndLastCheck_ =
        optionBox(QStringLiteral("从末尾开始计算尾字符位置"), "fromEndLastCheck", this);
    firstAndLengthCheck_ = optionBox(QStringLiteral("用[首字符,长度]的形式代替[首字符-尾字符]"),
                                     "firstAndLengthCheck", this);
    rangeLabel_ = new QLabel(this);
    rangeLabel_->setObjectName(QStringLiteral("rangeLabel"));
    // Plain text, so characters of the range text are shown as written and never read as markup.
    rangeLabel_->setTextFormat(Qt::PlainText);
    okButton_ = new QPushButton(okButtonText(), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    // Enter pressed in the read-only sample box presses OK.
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(cancelButtonText(), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {okButton_, cancelButton_}) {
        button->setMinimumWidth(units.x(buttonWidthUnits));
    }

    auto* buttonRow = new QHBoxLayout;
    // Stretch 1 lets the label take the free width and keeps both buttons at the right end of the
    // row.
    buttonRow->addWidget(rangeLabel_, 1);
    buttonRow->addWidget(okButton_);
    buttonRow->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(units.x(marginUnits), units.y(marginUnits), units.x(marginUnits),
                               units.y(marginUnits));
    layout->setSpacing(units.y(3));
    layout->addWidget(promptLabel);
    layout->addWidget(sampleEdit_);
    layout->addSpacing(units.y(3));
    for (QCheckBox* box : {fromEndFirstCheck_, fromEndLastCheck_, firstAndLengthCheck_}) {
        layout->addWidget(box);
    }
    layout->addSpacing(units.y(6));
    layout->addLayout(buttonRow);
    // A fixed frame: the window cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSelectTextRangeDlg::setVisible(bool visible) {
    // After the dialog's own showing, which gives the sample box the focus as if by Tab and
    // would select all of a text already in it.
    QDialog::setVisible(visible);
    // Only the first show fills the box; showing the dialog again after a hide keeps the user's
    // selection.
    if (visible && !initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

void CSelectTextRangeDlg::OnInitDialog() {
    // With the caret put at 0 after the text is set, nothing is selected, and the cleared range
    // text makes OK before any selection give an empty text.
    sampleEdit_->setText(sampleText);
    sampleEdit_->setCursorPosition(0);
    rangeText_.clear();
    rangeLabel_->clear();
}

void CSelectTextRangeDlg::UpdateRangeText() {
    RangeSelection selection;
    selection.fromEndFirst = fromEndFirstCheck_->isChecked();
    selection.fromEndLast = fromEndLastCheck_->isChecked();
    selection.firstAndLength = firstAndLengthCheck_->isChecked();
    // Passed along so that positions counted from the end can be worked out.
    selection.sampleLength = int(sampleEdit_->text().size());
    if (sampleEdit_->hasSelectedText()) {
        selection.start = sampleEdit_->selectionStart();
        selection.end = sampleEdit_->selectionEnd();
    } else {
        // Without a selection the caret counts as an empty range at its position: a caret after
        // the third character gives start 3 and end 3.
        selection.start = sampleEdit_->cursorPosition();
        selection.end = selection.start;
    }
    // The leading :: calls the free function of RangeText.h, not this member of the same name.
    rangeText_ = ::UpdateRangeText(selection);
    rangeLabel_->setText(rangeText_);
}
