// SPDX-License-Identifier: MIT
// The window's reading of the dates taken while the user types and starts: keys typed while the
// progress window is up reach the mask and never press its 取消; rows left unread by a cancel
// are marked; 开始 reads them before it renames, or renames nothing when cancelled again.
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "DialogTestKit.h"
#include "ProgressWatcher.h"
#include "dialog/DialogTexts.h"
#include "filelist/EntryNotices.h"
#include "filelist/FileFixtures.h"
#include "support/PhotoFixtures.h"

using namespace dialogtest;

class TestDateReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void keysTypedWhileReadingReachTheMask();
    void startAfterACancelReadsTheDatesFirst_data();
    void startAfterACancelReadsTheDatesFirst();

private:
    QLineEdit* nameMask() const { return window_->find<QComboBox>("nameMaskCombo")->lineEdit(); }
    QVariant newNameData(int row, int role) const {
        return window_->dialog->listModel().index(row, NewNameColumn).data(role);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString photo_;  // IMG_1234.JPG, taken 2019-07-04 10:11:12, written 2024-03-05 14:15:02
    QString text_;   // notes.txt, written 2023-08-01 09:30:00
    std::unique_ptr<Window> window_;
    ProgressWatcher watcher_;
};

void TestDateReading::initTestCase() {
    useTestSettings();
    qApp->installEventFilter(&watcher_);
}

void TestDateReading::init() {
    clearSettings();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    photo_ = dir_->path() + "/IMG_1234.JPG";
    QVERIFY(testsupport::writePhoto(photo_, testsupport::PhotoKind::Jpeg, "2019:07:04 10:11:12"));
    QVERIFY(fixtures::setModificationTime(photo_, QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2))));
    text_ = fixtures::makeFile(dir_->path(), "notes.txt", 3,
                               QDateTime(QDate(2023, 8, 1), QTime(9, 30, 0)));
    QVERIFY(!text_.isEmpty());
    watcher_.action = nullptr;
    watcher_.shown = 0;
    window_ = std::make_unique<Window>();
    QVERIFY(window_->open());
    window_->dialog->fileList().addFileEntries({photo_, text_});
    window_->dialog->setProgressDelay(0);
}

void TestDateReading::cleanup() {
    window_.reset();
}

void TestDateReading::keysTypedWhileReadingReachTheMask() {
    QSignalSpy returns(nameMask(), &QLineEdit::returnPressed);
    bool buttonTakesKeys = true;
    // The worst case: the keys go to the progress window itself.
    watcher_.action = [&](QProgressDialog* dialog) {
        const auto* cancel = dialog->findChild<QPushButton*>();
        buttonTakesKeys =
            cancel->focusPolicy() != Qt::NoFocus || cancel->isDefault() || cancel->autoDefault();
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClicks(dialog, " _<Xhms>");
    };
    nameMask()->setFocus();
    nameMask()->selectAll();
    QTest::keyClicks(nameMask(), "<XYMD>");

    QCOMPARE(watcher_.shown, 1);
    QVERIFY(!buttonTakesKeys);
    QTRY_COMPARE(nameMask()->text(), QStringLiteral("<XYMD> _<Xhms>"));
    QCOMPARE(returns.count(), 1);
    // The reading was not stopped: the photo has its own date, the text file's notice says why
    // it has the modification date.
    QCOMPARE(newNameData(0, Qt::DisplayRole).toString(), QStringLiteral("20190704 _101112.JPG"));
    QCOMPARE(newNameData(1, Qt::DisplayRole).toString(), QStringLiteral("20230801 _093000.txt"));
    QCOMPARE(newNameData(0, Qt::ToolTipRole).toString(), QString());
    QCOMPARE(newNameData(1, Qt::ToolTipRole).toString(), dateNoticeText(DateNotice::FromModified));
    QVERIFY(!newNameData(0, Qt::ForegroundRole).isValid());
    QVERIFY(newNameData(1, Qt::ForegroundRole).isValid());
    QCOMPARE(watcher_.shown, 1);
}

void TestDateReading::startAfterACancelReadsTheDatesFirst_data() {
    QTest::addColumn<bool>("cancelAgain");
    QTest::addRow("开始 reads the dates, then renames with them") << false;
    QTest::addRow("cancelled again, 开始 renames nothing and says why") << true;
}

void TestDateReading::startAfterACancelReadsTheDatesFirst() {
    QFETCH(bool, cancelAgain);

    watcher_.action = clickCancel;
    nameMask()->selectAll();
    QTest::keyClicks(nameMask(), "<XYMD>");
    QCOMPARE(watcher_.shown, 1);
    // Unread rows show the modification date, marked as a notice.
    QCOMPARE(newNameData(0, Qt::DisplayRole).toString(), QStringLiteral("20240305.JPG"));
    QCOMPARE(newNameData(0, Qt::ToolTipRole).toString(), dateNoticeText(DateNotice::NotRead));
    QVERIFY(newNameData(0, Qt::ForegroundRole).isValid());

    watcher_.action = cancelAgain ? std::function<void(QProgressDialog*)>(clickCancel) : nullptr;
    QTest::mouseClick(window_->find<QPushButton>("startButton"), Qt::LeftButton);
    QCOMPARE(watcher_.shown, 2);
    const QDir folder(dir_->path());
    if (cancelAgain) {
        QCOMPARE(window_->prompts.messages, QStringList{datesUnreadMessage()});
        QVERIFY(QFile::exists(photo_));
        QVERIFY(QFile::exists(text_));
    } else {
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
                 (QStringList{"20190704.JPG", "20230801.txt"}));
    }
}

QTEST_MAIN(TestDateReading)
#include "tst_datereading.moc"
