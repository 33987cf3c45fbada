// SPDX-License-Identifier: MIT
// The text range picker: shows a sample name in a read-only box, lets the user select
// characters of it with the mouse or the keyboard, and shows the range placeholder's body for
// the selection, in the form chosen by three check boxes. Opened modally by the range buttons
// of the main window; the caller reads rangeText() after OK.
#pragma once

#include <QDialog>
#include <QString>

class CROEdit;
class QCheckBox;
class QLabel;
class QPushButton;

class CSelectTextRangeDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CSelectTextRangeDlg(const QString& sample, QWidget* parent = nullptr);

    // The range text of the last selection seen; empty until something is selected.
    const QString& rangeText() const { return rangeText_; }

public Q_SLOTS:
    void setVisible(bool visible) override;

private:
    void buildControls();
    void OnInitDialog();
    // Reads the sample, its selection and the check boxes, and shows the range text.
    void UpdateRangeText();

    QString sampleText;
    QString rangeText_;
    bool initialised_ = false;

    CROEdit* sampleEdit_ = nullptr;
    QCheckBox* fromEndFirstCheck_ = nullptr;
    QCheckBox* fromEndLastCheck_ = nullptr;
    QCheckBox* firstAndLengthCheck_ = nullptr;
    QLabel* rangeLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
