// SPDX-License-Identifier: MIT
// The application icon comes out of the window library's resources at every size the desktop
// asks for, each size its own drawing rather than a scaled copy of another.
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

#include "dialog/AppIcon.h"

class TestAppIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySizeIsDrawn_data();
    void everySizeIsDrawn();
};

void TestAppIcon::everySizeIsDrawn_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d px for the title bar, task bar or desktop", size) << size;
}

void TestAppIcon::everySizeIsDrawn() {
    QFETCH(int, size);
    const QIcon icon = applicationIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));

    const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
    const QImage stored(QStringLiteral(":/icons/veskrename-%1.png").arg(size));
    QCOMPARE(drawn.size(), QSize(size, size));
    QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             stored.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
