// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The time of day that seeds every game.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, fraction included.
    virtual double secondsSinceMidnight() const = 0;
};

class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() const override;
};
