// Where the window was when it was last closed, and putting it back there when it opens.
// The placement is the window's frame rectangle in screen pixels (right and bottom exclusive)
// and whether it was maximised or minimised. Saving and restoring are exact inverses: the frame
// that was saved is the frame that comes back, within the bounds below.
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
        KeepCentred,  // nothing stored: the window opens centred at its own size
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
// Applies the stored placement to `window`, which is being shown and has its own size; without
// a stored rectangle the window is centred at that size. The size is bounded as
// boundedWindowSize says. Where the frame is not known yet (on X11 the window manager frames the
// window only once it is shown), the placement is applied again when the window is first
// exposed, so the frame lands on the stored rectangle. `canPosition` is false where the
// windowing system places windows itself (Wayland): then only the size is applied.
void RestorePlacement(QWidget& window, SettingsStore& store, bool canPosition);
