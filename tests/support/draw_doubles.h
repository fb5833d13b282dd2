// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/rules/clock.h"
#include "game/rules/random_source.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace doubles {

// The largest draw there is: it picks the last record of any list.
inline constexpr std::uint64_t LastDraw = (std::uint64_t(1) << 53) - 1;

// A clock that always tells the same time of day (noon unless told otherwise).
class FixedClock final : public Clock {
public:
    explicit FixedClock(double seconds = 43200)
        : m_seconds(seconds)
    {
    }
    double secondsSinceMidnight() const override { return m_seconds; }

private:
    double m_seconds;
};

// Hands out the draws it is given, one per call, then the last record's draw for ever; keeps a
// log of what the game asked of it.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::uint64_t k)
    {
        draws.push_back(k);
        m_repeat = k;
    }

    void seed(double seconds) override
    {
        calls.emplace_back("seed");
        seeds.push_back(seconds);
    }
    std::uint64_t next53() override
    {
        calls.emplace_back("next53");
        if (draws.empty())
            return m_repeat;
        const std::uint64_t k = draws.front();
        draws.pop_front();
        return k;
    }

    std::deque<std::uint64_t> draws;
    std::vector<std::string> calls;
    std::vector<double> seeds;

private:
    std::uint64_t m_repeat = LastDraw;
};

} // namespace doubles
