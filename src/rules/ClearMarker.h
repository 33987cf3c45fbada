// SPDX-License-Identifier: MIT
// The clear marker: as a replacement text it stands for the empty text, so that one alternative
// among several can delete its matches (empty pieces between "|" are dropped).
#pragma once

#include <QStringView>

inline constexpr QStringView clearMarker = u"<清除>";
