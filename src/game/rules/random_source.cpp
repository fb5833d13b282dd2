// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/random_source.h"

#include <bit>
#include <cassert>
#include <cmath>

void MersenneRandom::seed(double secondsSinceMidnight)
{
    // Every bit of the seconds goes into the seed, so two games a fraction of a second
    // apart draw differently.
    const auto bits = std::bit_cast<std::uint64_t>(secondsSinceMidnight);
    const auto millis = std::isfinite(secondsSinceMidnight)
        ? static_cast<std::uint64_t>(std::llround(secondsSinceMidnight * 1000.0))
        : 0;
    std::seed_seq sequence { std::uint32_t(bits), std::uint32_t(bits >> 32), std::uint32_t(millis),
        std::uint32_t(millis >> 32) };
    m_engine.seed(sequence);
}

std::uint64_t MersenneRandom::next53() { return m_engine() >> 11; }

// n * k53 needs up to 84 bits. In double arithmetic n * r could round up to n itself for an n
// near 2^31 and a k53 near 2^53, which would draw record n + 1.
__extension__ using WideProduct = unsigned __int128;

int drawIndex(int n, std::uint64_t k53)
{
    assert(n >= 1);
    assert(k53 < (std::uint64_t(1) << 53));
    const WideProduct product = static_cast<WideProduct>(n) * k53;
    return static_cast<int>(product >> 53) + 1;
}
