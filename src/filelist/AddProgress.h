// SPDX-License-Identifier: MIT
// How long additions to the list (a folder scan, a batch add) report how far they are and
// learn that the user wants them stopped. The core knows no window: a front end implements
// this, for example with a progress dialog.
#pragma once

#include <QtGlobal>

class AddProgress {
public:
    virtual ~AddProgress() = default;
    // `done` items so far: files found by a scan (`total` 0, not known yet) or paths read by an
    // add (of `total`). Returning false stops the operation, which then changes nothing.
    virtual bool keepGoing(qsizetype done, qsizetype total) = 0;
};
