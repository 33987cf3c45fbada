// SPDX-License-Identifier: MIT
// Where the window was when it was last closed, and putting it back there when it opens.
// The placement is the window's frame rectangle in screen pixels (right and bottom exclusive)
// and whether it was maximised or minimised, and with it how much larger the frame was than the
// window's inside. Saving and restoring are exact inverses: the frame that was saved is the
// frame that comes back (within the bounds below), start after start.
//
// Restoring does not need to know the frame: on X11 the window manager frames a window only
// once it is shown, so the frame is unknown when the window opens. The position is given before
// the window exists, which makes it the frame's position (the window manager puts the frame
// there), and the inside size is the stored frame's size less the stored frame extra.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;
class SettingsStore;

struct StoredPlacement {
    qint32 left = 0;
    qint32 bottom = 0;
    qint32 right = 0;
    qint32 top = 0;
    bool zoomed = false;
    bool iconic = false;
};

// What opening the window does with a stored placement.
struct PlacementAction {
    enum Kind {
        KeepCentred,  // nothing: the window stays where it was created, centred
        Maximise,
        Place,   // the frame goes to `frame` (position and size)
        Resize,  // only the size of `frame` is applied; the window is centred
    };
    Kind kind = KeepCentred;
    QRect frame;
};

// The decision, given the screens' rectangles: a minimised window opens maximised if it was also
// maximised, else centred; a maximised one maximised; otherwise a rectangle at least one pixel
// wide and high is applied. A rectangle that no screen shows any part of (its monitor has gone)
// keeps only its size, so the window never opens where nobody can see it.
PlacementAction placementActionFor(const StoredPlacement& stored, const QList<QRect>& screens);

// The inside size of a window that would be `wanted` inside: at least `layoutMinimum` (what its
// controls need), and at most what fits into `available` (the screen's area without panels)
// together with the frame's `decoration`. Where the two bounds disagree the screen wins.
QSize boundedWindowSize(QSize wanted, QSize layoutMinimum, QSize available, QSize decoration);

void SavePlacement(const QWidget& window, SettingsStore& store);
// Applies the stored placement to `window`, which has its own size and must not have been shown
// yet; without a stored rectangle it keeps its size and is centred when shown. The size is
// bounded as boundedWindowSize says, with the stored frame extra as the decoration (none in a
// store written before it was kept). `canPosition` is false where the windowing system places
// windows itself (Wayland): then only the size is applied.
void RestorePlacement(QWidget& window, SettingsStore& store, bool canPosition);
