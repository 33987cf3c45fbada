// Where the window was when it was last closed, and putting it back there when it opens.
// The placement is the window's frame rectangle in screen pixels (right and bottom exclusive)
// and whether it was maximised or minimised.
#pragma once

#include <QList>
#include <QRect>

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
        Resize,  // only the size of `frame` is applied; the window is centred again
    };
    Kind kind = KeepCentred;
    QRect frame;
};

// The decision, given the screens' rectangles: a minimised window opens maximised if it was also
// maximised, else centred; a maximised one maximised; otherwise a rectangle at least one pixel
// wide and high is applied. A rectangle that no screen shows any part of (its monitor has gone)
// keeps only its size, so the window never opens where nobody can see it.
PlacementAction placementActionFor(const StoredPlacement& stored, const QList<QRect>& screens);

void SavePlacement(const QWidget& window, SettingsStore& store);
// `canPosition` is false where the windowing system places windows itself (Wayland).
void RestorePlacement(QWidget& window, SettingsStore& store, bool canPosition);
