// SPDX-License-Identifier: MIT
// Dialog units, the measure in which the window's layout is written, measured from a font the
// way Windows measures them: the horizontal base unit is the average width of the 52 Latin
// letters A-Z and a-z, the vertical one the font's height. A horizontal dialog unit is a quarter
// of the horizontal base unit, a vertical one an eighth of the vertical base unit.
//
// The Latin letters, not the font's average character: a CJK font's average glyph is a
// full-width ideograph, twice as wide as a letter, and would make every window twice too wide.
#pragma once

class QFont;
class QFontMetrics;

class DialogUnits {
public:
    explicit DialogUnits(const QFontMetrics& metrics);
    explicit DialogUnits(const QFont& font);

    // The base units in pixels.
    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }
    // `units` horizontal or vertical dialog units in pixels, rounded to the nearest pixel.
    int x(int units) const;
    int y(int units) const;

private:
    int baseX_ = 0;
    int baseY_ = 0;
};
