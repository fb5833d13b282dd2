// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/clock.h"
#include "game/rules/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Checks the arithmetic and randomness behind picking a record. drawIndex has to spread draws from
// 0 to 2^53 - 1 evenly over records 1 to n, MersenneRandom has to give draws in that range that
// depend on nothing but the seed, and SystemClock has to give seconds within one day.
constexpr std::uint64_t TwoTo53 = std::uint64_t(1) << 53;
constexpr std::uint64_t LargestK = TwoTo53 - 1;
constexpr int LargestCount = 2147483647; // 2^31 - 1

TEST(DrawIndex, MapsTheDrawOntoRecordsOneToN)
{
    // For n = 3, three times 3002399751580330 is 2^53 - 2, still in the first third; one more
    // gives 2^53 + 1 and record 2. The last row takes k = 2^52 - 1, just under the middle, so
    // 1073741823.49... rounds down and becomes record 1073741824.
    const struct {
        int n;
        std::uint64_t k;
        int index;
    } cases[] = {
        { 1, 0, 1 },
        { 1, LargestK, 1 },
        { 2, TwoTo53 / 2 - 1, 1 },
        { 2, TwoTo53 / 2, 2 },
        { 3, 3002399751580330, 1 }, // just below 2^53 / 3
        { 3, 3002399751580331, 2 }, // just above it
        { 10, 0, 1 },
        { 10, LargestK, 10 },
        { LargestCount, 0, 1 },
        { LargestCount, LargestK, LargestCount }, // never n + 1
        { LargestCount, LargestK / 2, LargestCount / 2 + 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.n << ", k = " << c.k);
        EXPECT_EQ(drawIndex(c.n, c.k), c.index);
    }
}

TEST(DrawIndex, GivesEachRecordAnEqualShareOfTheDraws)
{
    // Record j + 1 starts exactly at k = ceil(j * 2^53 / n): the draw just before belongs to
    // record j, so every share is as wide as it can be made.
    for (int n = 1; n <= 12; ++n) {
        for (int j = 0; j < n; ++j) {
            SCOPED_TRACE(testing::Message() << "n = " << n << ", record " << j + 1);
            // Adding n - 1 makes the integer division round up: for n = 3 and j = 1 it gives
            // 3002399751580331. The product stays below 2^57, so it fits 64 bits.
            const std::uint64_t start = (std::uint64_t(j) * TwoTo53 + std::uint64_t(n) - 1) / n;
            EXPECT_EQ(drawIndex(n, start), j + 1);
            if (j > 0) {
                // Record 1 starts at 0, where start - 1 would wrap round to a huge unsigned
                // number.
                EXPECT_EQ(drawIndex(n, start - 1), j);
            }
        }
        EXPECT_EQ(drawIndex(n, LargestK), n);
    }
}

std::array<std::uint64_t, 8> drawsAfterSeeding(double seconds)
{
    MersenneRandom random;
    random.seed(seconds);
    std::array<std::uint64_t, 8> draws {};
    for (std::uint64_t& draw : draws)
        draw = random.next53();
    return draws;
}

TEST(MersenneRandom, TheSameSeedGivesTheSameDraws)
{
    EXPECT_EQ(drawsAfterSeeding(100.25), drawsAfterSeeding(100.25));
}

TEST(MersenneRandom, SeedsThatDifferOnlyInTheFractionGiveDifferentDraws)
{
    EXPECT_NE(drawsAfterSeeding(100.25), drawsAfterSeeding(100.5));
    // Closer together than a millisecond.
    EXPECT_NE(drawsAfterSeeding(100.25), drawsAfterSeeding(100.2500001));
}

TEST(MersenneRandom, ReseedingStartsTheDrawsAfresh)
{
    MersenneRandom random;
    random.seed(3600.5);
    const std::uint64_t first = random.next53();
    // Moves the generator on, so that only a full restart can bring the first draw back.
    random.next53();
    random.seed(3600.5);
    EXPECT_EQ(random.next53(), first);
}

TEST(MersenneRandom, DrawsStayBelowTwoTo53)
{
    MersenneRandom random;
    random.seed(86399.999);
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(random.next53(), TwoTo53);
}

TEST(SystemClock, TellsTheSecondsSinceMidnight)
{
    const double seconds = SystemClock().secondsSinceMidnight();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
}

} // namespace
