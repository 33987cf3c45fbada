// SPDX-License-Identifier: MIT
#include "uikit/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cmath>

namespace {

const QString latinLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

// The width per letter rounded to the nearest pixel, as Windows rounds it.
int latinAverageWidth(const QFontMetrics& metrics) {
    // The advance of all 52 letters divided by 26 is twice the average width, truncated; adding 1
    // and halving rounds half up: 390 px gives 390/26 = 15, then (15+1)/2 = 8, for an average of
    // 7.5.
    return (metrics.horizontalAdvance(latinLetters) / 26 + 1) / 2;
}

int scaled(int units, int base, int divisor) {
    // Multiplies before dividing, in double, and rounds half away from zero: 6 horizontal units
    // with baseX 7 give 6*7/4 = 10.5, which becomes 11.
    return int(std::lround(double(units) * base / divisor));
}

}  // namespace

DialogUnits::DialogUnits(const QFontMetrics& metrics)
    : baseX_(latinAverageWidth(metrics)), baseY_(metrics.height()) {}

DialogUnits::DialogUnits(const QFont& font) : DialogUnits(QFontMetrics(font)) {}

int DialogUnits::x(int units) const {
    return scaled(units, baseX_, 4);
}

int DialogUnits::y(int units) const {
    return scaled(units, baseY_, 8);
}
