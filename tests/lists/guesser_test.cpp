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
        // Counted three times, HAT's H would come before C and miss.
        { "a word listed twice counts once", "CAT", { "CAT", "HAT", "HAT", "HAT" }, 0 },
        // Counted, the two H?T would bring H before C.
        { "a word of other characters is no candidate", "CAT", { "CAT", "HAT", "H1T", "h-t" }, 0 },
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

// One guesser plays many words; each game starts again from the whole vocabulary.
TEST(Guesser, PlaysEachWordAsIfAlone)
{
    const std::vector<std::string> vocabulary { "BAT", "CAT", "HAT", "MAT", "DOG", "HORSE", "CAT" };
    const Guesser guesser(vocabulary);
    for (const std::string word : { "MAT", "CAT", "DOG", "HORSE", "MAT", "COW", "ZEBRA" }) {
        SCOPED_TRACE(word);
        EXPECT_EQ(guesser.misses(word), guesserMisses(word, vocabulary));
    }
    EXPECT_EQ(guesser.misses("MAT"), 3);
}

TEST(Guesser, TheLetterFrequencyPlayerGuessesInItsOrder)
{
    const std::pair<std::string, int> cases[] {
        { "TEA", 0 }, // E, T, A
        { "OAT", 1 }, // E misses
        { "SHE", 5 }, // T, A, O, I, N miss before S and H
        // E T A O I N S H R D misses ten times before L.
        { "LUCK", LosingMiss },
        { "", 0 },
    };
    for (const auto& [word, misses] : cases) {
        SCOPED_TRACE(word);
        EXPECT_EQ(letterOrderMisses(word), misses);
    }
}

TEST(Levels, FamiliarityComesFirstAndTheGuesserSecond)
{
    struct Case {
        Level tag;
        int misses;
        Level level;
    };
    const Case cases[] = {
        { Level::Easy, 0, Level::Easy },
        { Level::Easy, MostMissesOfAnEasyWord, Level::Easy },
        { Level::Easy, MostMissesOfAnEasyWord + 1, Level::Medium },
        { Level::Easy, LosingMiss, Level::Medium },
        { Level::Medium, 0, Level::Medium },
        { Level::Medium, MostMissesOfAnEasyWord, Level::Medium },
        { Level::Medium, MostMissesOfAnEasyWord + 1, Level::Hard },
        { Level::Medium, LosingMiss, Level::Hard },
        { Level::Hard, 0, Level::Hard },
        { Level::Hard, LosingMiss, Level::Hard },
    };
    EXPECT_EQ(MostMissesOfAnEasyWord, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(levelName(c.tag)) + ", " + std::to_string(c.misses) + " misses");
        EXPECT_EQ(levelFor(c.tag, c.misses), c.level);
    }
}

TEST(Levels, SplitJudgesEachWordByItsTagAndMissesAndNamesTheRest)
{
    const std::vector<std::string> list { "CAT", "DOG", "BAT", "EMU", "OWL" };
    const FamiliarityTags tags {
        { "CAT", Level::Easy },
        { "DOG", Level::Medium },
        { "EMU", Level::Hard },
        { "OWL", Level::Easy },
    };
    const MissCounts misses { { "CAT", 8 }, { "DOG", LosingMiss }, { "BAT", 1 }, { "EMU", 0 } };

    const LevelSplit split = splitByLevel(list, tags, misses);
    ASSERT_EQ(split.words.size(), 3U);
    EXPECT_EQ(split.words[0].word, "CAT");
    EXPECT_EQ(split.words[0].misses, 8);
    EXPECT_EQ(split.words[0].guessability, Level::Hard);
    EXPECT_EQ(split.words[0].familiarity, Level::Easy);
    EXPECT_EQ(split.words[0].level, Level::Medium);
    EXPECT_EQ(split.words[1].word, "DOG");
    EXPECT_EQ(split.words[1].level, Level::Hard);
    EXPECT_EQ(split.words[2].word, "EMU");
    EXPECT_EQ(split.words[2].level, Level::Hard);
    EXPECT_EQ(split.untagged, std::vector<std::string> { "BAT" });
    EXPECT_EQ(split.uncounted, std::vector<std::string> { "OWL" });
}

TEST(Levels, MissesAgainstADictionaryCountTheWordWhereItLacksIt)
{
    // The dictionary knows only BAT and HAT among three letters, so CAT and COW are each played
    // against the two and itself: CAT misses B before C, COW misses A, which leaves it alone.
    const std::vector<std::string> dictionary { "BAT", "HAT", "HORSE" };
    EXPECT_EQ(missesOf(std::vector<std::string> { "CAT", "COW", "HAT" }, Guesser(dictionary)),
        (MissCounts { { "CAT", 1 }, { "COW", 1 }, { "HAT", 1 } }));
}
