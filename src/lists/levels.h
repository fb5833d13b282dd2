// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/guesser.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The three lists a spelling's words are split into. Declared from easy to hard, so that the
// harder of two levels is the greater.
enum class Level { Easy, Medium, Hard };

inline constexpr Level Levels[] { Level::Easy, Level::Medium, Level::Hard };

// "easy", "medium" or "hard": as the lists' file names and the familiarity tags write it.
std::string_view levelName(Level level);
std::optional<Level> levelNamed(std::string_view name);

// The guesser's own tier of a word, which the report prints beside its level: easy when it
// misses at most 3 times, medium for 4 to 6, hard for 7 or more or a game lost.
Level tierForMisses(int misses);

// The most misses within which the guesser must win a word for the word to be easy.
inline constexpr int MostMissesOfAnEasyWord = 7;

// A word's level: its familiarity first, the guesser second. Easy: tagged easy, and the guesser
// wins within MostMissesOfAnEasyWord misses. Hard: tagged hard, or tagged medium and the guesser
// needs more misses or loses. Medium: the rest. A familiar word is never hard for its misses
// alone, and an unfamiliar one never easy for being quickly guessed.
Level levelFor(Level familiarity, int misses);

using FamiliarityTags = std::map<std::string, Level, std::less<>>;
using MissCounts = std::map<std::string, int, std::less<>>; // word -> the guesser's misses

// The guesser's misses on each word of a list, the guesser knowing a dictionary's words.
MissCounts missesOf(std::span<const std::string> list, const Guesser& guesser);

struct LevelledWord {
    std::string word;
    int misses; // the guesser's, LosingMiss for a lost game
    Level guessability; // tierForMisses(misses)
    Level familiarity;
    Level level; // levelFor(familiarity, misses)
};

struct LevelSplit {
    std::vector<LevelledWord> words; // in the order of the list
    std::vector<std::string> untagged; // words the familiarity tags do not know
    std::vector<std::string> uncounted; // words the miss counts do not know
};

// Judges every word of one spelling's whole list by its tag and the guesser's misses on it.
LevelSplit splitByLevel(
    std::span<const std::string> list, const FamiliarityTags& tags, const MissCounts& misses);
