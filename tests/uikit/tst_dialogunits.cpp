// SPDX-License-Identifier: MIT
// Dialog units measured as Windows measures them: the Latin letters' average width across, the
// font's height down, so that a CJK font gives a window as wide as a Latin font does.
#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

#include "uikit/DialogUnits.h"

namespace {

// The font, or nothing when this machine does not have it (fonts-dejavu-core and fonts-noto-cjk
// are what scripts/setup brings).
std::optional<QFont> installedFont(const QString& family, int pointSize) {
    const QFont font(family, pointSize);
    if (QFontInfo(font).family() != family) {
        return std::nullopt;
    }
    return font;
}

}  // namespace

class TestDialogUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void baseUnitsOfKnownFonts_data();
    void baseUnitsOfKnownFonts();
    void cjkAndLatinFontsGiveTheSameWidths();
};

void TestDialogUnits::baseUnitsOfKnownFonts_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("baseX");
    QTest::addColumn<int>("baseY");
    QTest::addColumn<int>("width");   // 455 horizontal units, the main window's width
    QTest::addColumn<int>("height");  // 326 vertical units, its height

    // At 96 dots per inch: the letters A-Z a-z are 385 and 361 pixels long, the fonts 14 and 17
    // pixels high.
    QTest::addRow("a Latin font") << "DejaVu Sans" << 9 << 7 << 14 << 796 << 571;
    QTest::addRow("a CJK font") << "Noto Sans CJK SC" << 9 << 7 << 17 << 796 << 693;
    QTest::addRow("a larger Latin font") << "DejaVu Sans" << 12 << 10 << 19 << 1138 << 774;
}

void TestDialogUnits::baseUnitsOfKnownFonts() {
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(int, baseX);
    QFETCH(int, baseY);
    QFETCH(int, width);
    QFETCH(int, height);

    const std::optional<QFont> font = installedFont(family, pointSize);
    if (!font) {
        QSKIP(qPrintable(family + " is not installed"));
    }
    const DialogUnits units(*font);
    QCOMPARE(units.baseX(), baseX);
    QCOMPARE(units.baseY(), baseY);
    QCOMPARE(units.x(455), width);
    QCOMPARE(units.y(326), height);
    QCOMPARE(units.x(0), 0);
    QCOMPARE(units.x(4), baseX);
    QCOMPARE(units.y(8), baseY);
}

void TestDialogUnits::cjkAndLatinFontsGiveTheSameWidths() {
    const std::optional<QFont> latin = installedFont(QStringLiteral("DejaVu Sans"), 9);
    const std::optional<QFont> cjk = installedFont(QStringLiteral("Noto Sans CJK SC"), 9);
    if (!latin || !cjk) {
        QSKIP("DejaVu Sans or Noto Sans CJK SC is not installed");
    }
    // The CJK font's average character is a full-width ideograph, which would double the unit.
    QVERIFY(QFontMetrics(*cjk).averageCharWidth() >= 1.5 * QFontMetrics(*latin).averageCharWidth());
    const double latinUnit = DialogUnits(*latin).baseX();
    const double cjkUnit = DialogUnits(*cjk).baseX();
    QVERIFY2(cjkUnit <= 1.25 * latinUnit && latinUnit <= 1.25 * cjkUnit,
             qPrintable(QStringLiteral("%1 against %2").arg(cjkUnit).arg(latinUnit)));
}

QTEST_MAIN(TestDialogUnits)
#include "tst_dialogunits.moc"
