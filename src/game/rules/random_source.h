// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

// The draw of a game: seeded once per game, then asked for numbers r with 0 <= r < 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(double secondsSinceMidnight) = 0;
    // A whole number k with 0 <= k < 2^53, standing for r = k / 2^53.
    virtual std::uint64_t next53() = 0;
};

class MersenneRandom final : public RandomSource {
public:
    void seed(double secondsSinceMidnight) override;
    std::uint64_t next53() override;

private:
    std::mt19937_64 m_engine;
};

// index = floor(n * r) + 1 for r = k / 2^53, computed exactly: every record 1 to n is drawn
// with the same chance (to within n / 2^53), and the index never passes n.
int drawIndex(int n, std::uint64_t k53);
