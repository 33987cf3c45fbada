// SPDX-License-Identifier: MIT
// The window's size and placement on screens of known sizes: the size that its font gives, never
// larger than its screen's free area nor smaller than its controls need, and a frame that comes
// back exactly where it was closed, start after start.
//
// The program runs on two offscreen screens side by side: a large one, where windows open, and a
// small one to its right.
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "DialogTestKit.h"
#include "settings/WindowPlacement.h"

using namespace dialogtest;

namespace {

const QRect largeScreen(0, 0, 1920, 1080);
const QRect smallScreen(1920, 0, 800, 480);

QSettings rawStore() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "VeskNebrik", "veskrename");
}

// How much larger the platform's frame is than a window's inside.
QSize frameExtra() {
    Window window;
    window.open();
    return window.dialog->frameGeometry().size() - window.dialog->size();
}

// A frame as the window stores it, with the frame extra unless `extra` is empty (a store
// written before the program kept it).
void storeFrame(const QRect& frame, const QSize& extra) {
    QSettings raw = rawStore();
    if (!extra.isEmpty()) {
        raw.setValue("VeskNebrik/CRenameDlg/FrameExtraWidth", extra.width());
        raw.setValue("VeskNebrik/CRenameDlg/FrameExtraHeight", extra.height());
    }
    raw.setValue("VeskNebrik/CRenameDlg/wndLeft", frame.left());
    raw.setValue("VeskNebrik/CRenameDlg/wndTop", frame.top());
    raw.setValue("VeskNebrik/CRenameDlg/wndRight", frame.left() + frame.width());
    raw.setValue("VeskNebrik/CRenameDlg/wndBottom", frame.top() + frame.height());
}

QRect storedFrame() {
    QSettings raw = rawStore();
    const int left = raw.value("VeskNebrik/CRenameDlg/wndLeft").toInt();
    const int top = raw.value("VeskNebrik/CRenameDlg/wndTop").toInt();
    return QRect(QPoint(left, top),
                 QPoint(raw.value("VeskNebrik/CRenameDlg/wndRight").toInt() - 1,
                        raw.value("VeskNebrik/CRenameDlg/wndBottom").toInt() - 1));
}

// Opens a window, hands it to `check`, and closes it as the user does.
template <typename Check>
void openAndClose(Check check) {
    Window window;
    QVERIFY(window.open());
    check(*window.dialog);
    window.dialog->reject();
}

}  // namespace

class TestWindowSize : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sizeIsBounded_data();
    void sizeIsBounded();
    void opensAtTheSizeOfItsFont_data();
    void opensAtTheSizeOfItsFont();
    void fitsIntoASmallScreen();
    void frameComesBackWhereItWasClosed_data();
    void frameComesBackWhereItWasClosed();
    void storedSizesAreBounded_data();
    void storedSizesAreBounded();
};

void TestWindowSize::initTestCase() {
    useTestSettings();
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), largeScreen);
}

void TestWindowSize::init() {
    clearSettings();
}

void TestWindowSize::cleanup() {
    QApplication::setFont(QFont());
}

void TestWindowSize::sizeIsBounded_data() {
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("layoutMinimum");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("bounded");

    // Under a frame of 2 x 21 pixels.
    QTest::addRow("room for it") << QSize(796, 693) << QSize(700, 500) << QSize(1366, 740)
                                 << QSize(796, 693);
    QTest::addRow("smaller than its controls need")
        << QSize(1, 1) << QSize(700, 500) << QSize(1366, 740) << QSize(700, 500);
    QTest::addRow("larger than the screen, frame included")
        << QSize(30000, 30000) << QSize(700, 500) << QSize(1366, 740) << QSize(1364, 719);
    QTest::addRow("a screen smaller than the controls need wins")
        << QSize(796, 693) << QSize(700, 500) << QSize(640, 400) << QSize(638, 379);
    QTest::addRow("one side too large, the other too small")
        << QSize(2000, 100) << QSize(700, 500) << QSize(1366, 740) << QSize(1364, 500);
    QTest::addRow("a screen no larger than the frame leaves a pixel")
        << QSize(796, 693) << QSize(700, 500) << QSize(2, 21) << QSize(1, 1);
}

void TestWindowSize::sizeIsBounded() {
    QFETCH(QSize, wanted);
    QFETCH(QSize, layoutMinimum);
    QFETCH(QSize, available);
    QFETCH(QSize, bounded);
    QCOMPARE(boundedWindowSize(wanted, layoutMinimum, available, QSize(2, 21)), bounded);
}

void TestWindowSize::opensAtTheSizeOfItsFont_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QSize>("size");

    // 455 x 326 dialog units: the Latin letters of both fonts average 7 pixels at 9 points, and
    // the fonts are 14 and 17 pixels high.
    QTest::addRow("a Latin font") << "DejaVu Sans" << QSize(796, 571);
    QTest::addRow("a CJK font") << "Noto Sans CJK SC" << QSize(796, 693);
}

void TestWindowSize::opensAtTheSizeOfItsFont() {
    QFETCH(QString, family);
    QFETCH(QSize, size);

    const QFont font(family, 9);
    if (QFontInfo(font).family() != family) {
        QSKIP(qPrintable(family + " is not installed"));
    }
    QApplication::setFont(font);
    openAndClose([&](CVeskRenameDlg& dialog) {
        QCOMPARE(dialog.size(), size);
        // Centred on the screen where it opens.
        const QRect frame = dialog.frameGeometry();
        QVERIFY(largeScreen.contains(frame));
        QVERIFY(qAbs(frame.center().x() - largeScreen.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - largeScreen.center().y()) <= 1);
    });
}

void TestWindowSize::fitsIntoASmallScreen() {
    QScreen* small = QGuiApplication::screenAt(smallScreen.center());
    QVERIFY(small != nullptr);
    const QFont font(QStringLiteral("Noto Sans CJK SC"), 9);
    QApplication::setFont(font);
    Window window;
    // Opened there, as on a computer whose only screen is this small.
    window.dialog->move(smallScreen.topLeft());
    QVERIFY(window.open());
    QCOMPARE(window.dialog->screen(), small);
    const QRect frame = window.dialog->frameGeometry();
    // 693 pixels high under this font, more than the small screen has.
    QVERIFY2(small->availableGeometry().contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(frame.x())
                                                                        .arg(frame.y())
                                                                        .arg(frame.width())
                                                                        .arg(frame.height())));
    QCOMPARE(frame.height(), smallScreen.height());
}

void TestWindowSize::frameComesBackWhereItWasClosed_data() {
    QTest::addColumn<QPoint>("movedTo");  // where the user moves the window, if anywhere
    QTest::addColumn<QRect>("stored");    // else the frame stored by an earlier start
    QTest::addColumn<bool>("storedExtra");

    QTest::addRow("moved by the user") << QPoint(123, 77) << QRect() << true;
    QTest::addRow("stored larger") << QPoint() << QRect(100, 50, 1000, 800) << true;
    QTest::addRow("on the small screen") << QPoint() << QRect(1925, 5, 790, 470) << true;
    QTest::addRow("partly off the screen") << QPoint() << QRect(-40, 600, 900, 700) << true;
    QTest::addRow("stored without the frame extra, by an older version")
        << QPoint() << QRect(100, 50, 1000, 800) << false;
}

void TestWindowSize::frameComesBackWhereItWasClosed() {
    QFETCH(QPoint, movedTo);
    QFETCH(QRect, stored);
    QFETCH(bool, storedExtra);

    const QSize extra = frameExtra();
    QVERIFY(!extra.isEmpty());
    clearSettings();
    if (stored.isNull()) {
        openAndClose([&](CVeskRenameDlg& dialog) { dialog.move(movedTo); });
        QCOMPARE(storedFrame().topLeft(), movedTo);
    } else if (storedExtra) {
        storeFrame(stored, extra);
    } else {
        // Its frame is taken for the inside once; from then on the frame stays.
        storeFrame(stored, QSize());
        openAndClose([&](CVeskRenameDlg& dialog) {
            QCOMPARE(dialog.frameGeometry(), QRect(stored.topLeft(), stored.size() + extra));
        });
    }
    const QRect saved = storedFrame();
    // Five starts: each opens at the saved frame and saves it unchanged.
    for (int start = 0; start < 5; ++start) {
        openAndClose([&](CVeskRenameDlg& dialog) { QCOMPARE(dialog.frameGeometry(), saved); });
        QCOMPARE(storedFrame(), saved);
    }
}

void TestWindowSize::storedSizesAreBounded_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("layoutMinimum");  // else the large screen's size
    QTest::addColumn<QPoint>("topLeft");

    QTest::addRow("one pixel gets what the controls need")
        << QRect(100, 50, 1, 1) << true << QPoint(100, 50);
    QTest::addRow("30000 pixels get the screen")
        << QRect(0, 0, 30000, 30000) << false << QPoint(0, 0);
}

void TestWindowSize::storedSizesAreBounded() {
    QFETCH(QRect, stored);
    QFETCH(bool, layoutMinimum);
    QFETCH(QPoint, topLeft);

    storeFrame(stored, frameExtra());
    openAndClose([&](CVeskRenameDlg& dialog) {
        const QRect frame = dialog.frameGeometry();
        QCOMPARE(frame.topLeft(), topLeft);
        if (layoutMinimum) {
            QCOMPARE(dialog.size(), dialog.minimumSizeHint());
            // Every control, caption and group still has the room it asks for.
            for (const QWidget* control : dialog.findChildren<QWidget*>()) {
                const bool ours = !control->objectName().isEmpty() || control->inherits("QLabel") ||
                                  control->inherits("QGroupBox");
                if (ours && control->isVisibleTo(&dialog)) {
                    const QSize needed = control->minimumSizeHint();
                    QVERIFY2(
                        control->width() >= needed.width() && control->height() >= needed.height(),
                        qPrintable(control->objectName()));
                }
            }
        } else {
            QCOMPARE(frame.size(), largeScreen.size());
        }
    });
}

int main(int argc, char* argv[]) {
    // The two screens, through the offscreen platform's configuration file.
    QTemporaryDir configFolder;
    const QString configPath = configFolder.filePath(QStringLiteral("screens.json"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly)) {
        return 1;
    }
    config.write(QStringLiteral(R"({"screens": [
        {"name": "large", "x": %1, "y": %2, "width": %3, "height": %4},
        {"name": "small", "x": %5, "y": %6, "width": %7, "height": %8}]})")
                     .arg(largeScreen.x())
                     .arg(largeScreen.y())
                     .arg(largeScreen.width())
                     .arg(largeScreen.height())
                     .arg(smallScreen.x())
                     .arg(smallScreen.y())
                     .arg(smallScreen.width())
                     .arg(smallScreen.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(configPath));
    QApplication app(argc, argv);
    TestWindowSize test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsize.moc"
