// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/guesser.h"
#include "lists/levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> singleLetters()
{
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.emplace_back(1, c);
    return letters;
}

} // namespace

TEST(Guesser, PlaysByItsRule)
{
    struct Case {
        const char* why;
        std::string word;
        std::vector<std::string> list;
        int misses;
    };
    const std::vector<std::string> animals { "BAT", "CAT", "HAT", "MAT", "DOG", "HORSE" };
    const Case cases[] = {
        // A and T are held by four words each: A comes first, then T; then B, C, H, M, one
        // word each, in the order of the alphabet.
        { "ties go to the earlier letter", "CAT", animals, 1 },
        { "ties go to the earlier letter", "HAT", animals, 2 },
        { "ties go to the earlier letter", "MAT", animals, 3 },
        { "ties go to the earlier letter", "BAT", animals, 0 },
        // A misses, which leaves DOG alone; then D, G and O, all hits.
        { "a missed letter rules candidates out", "DOG", animals, 1 },
        { "only words of the word's length count", "HORSE", animals, 0 },
        // By words, B and C tie at two and B comes first; by letters C (four of them) would.
        { "letters are counted once a word", "AAAB", { "AAAB", "CCDB", "CCEF" }, 0 },
        // A is revealed at the front only, so the words with a second A are no candidates,
        // and their Q is never guessed.
        { "a revealed letter stands nowhere else", "ABCD", { "ABCD", "AQQA", "AQRA", "AQSA" }, 0 },
        { "a word the list lacks is still played", "CAT", { "DOG", "COW" }, 0 },
        // Every single letter is its own candidate: A, B, C, D miss, then E.
        { "the misses are counted up to the win", "E", singleLetters(), 4 },
        { "the tenth miss loses", "Z", singleLetters(), LosingMiss },
        { "an empty word is won at once", "", { "CAT" }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why + std::string(": ") + c.word);
        EXPECT_EQ(guesserMisses(c.word, c.list), c.misses);
    }
}

TEST(Levels, GuessabilityTiersSplitAtFourAndSevenMisses)
{
    const std::pair<int, Level> cases[] = {
        { 0, Level::Easy },
        { 3, Level::Easy },
        { 4, Level::Medium },
        { 6, Level::Medium },
        { 7, Level::Hard },
        { 9, Level::Hard },
        { LosingMiss, Level::Hard },
    };
    for (const auto& [misses, tier] : cases) {
        SCOPED_TRACE(misses);
        EXPECT_EQ(tierForMisses(misses), tier);
    }
}

TEST(Levels, AWordTakesTheHarderOfItsTwoTiers)
{
    // CAT and DOG are guessed with at most one miss; Z (among the single letters) is lost.
    const std::vector<std::string> list { "CAT", "DOG", "BAT", "Z" };
    const std::vector<std::string> letters = singleLetters();
    const std::map<std::string, Level, std::less<>> tags {
        { "CAT", Level::Easy },
        { "DOG", Level::Hard },
        { "Z", Level::Easy },
    };
    std::vector<std::string> withLetters = list;
    withLetters.insert(withLetters.end(), letters.begin(), letters.end() - 1);

    const LevelSplit split = splitByLevel(withLetters, tags);
    ASSERT_EQ(split.words.size(), 3U);
    EXPECT_EQ(split.words[0].word, "CAT");
    EXPECT_EQ(split.words[0].level, Level::Easy);
    EXPECT_EQ(split.words[1].word, "DOG");
    EXPECT_EQ(split.words[1].guessability, Level::Easy);
    EXPECT_EQ(split.words[1].level, Level::Hard);
    EXPECT_EQ(split.words[2].word, "Z");
    EXPECT_EQ(split.words[2].misses, LosingMiss);
    EXPECT_EQ(split.words[2].familiarity, Level::Easy);
    EXPECT_EQ(split.words[2].level, Level::Hard);
    // BAT and the letters but Z have no tag: they are named, not judged.
    EXPECT_EQ(split.untagged.front(), "BAT");
    EXPECT_EQ(split.untagged.size(), 1U + letters.size() - 1);
}
