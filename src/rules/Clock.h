// SPDX-License-Identifier: MIT
// Where the mask placeholders <YMD> and <hms> get the current time: a seam so tests are exact.
#pragma once

#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    // The current time in the local time zone.
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that always tells the same time.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
    QDateTime now() const override { return time_; }
    void set(QDateTime time) { time_ = std::move(time); }

private:
    QDateTime time_;
};
