// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// A word's guessability: easy when the guesser misses at most 3 times, medium for 4 to 6,
// hard for 7 or more or a game lost.
Level tierForMisses(int misses);

Level harder(Level a, Level b);

struct LevelledWord {
    std::string word;
    int misses; // the guesser's, LosingMiss for a lost game
    Level guessability;
    Level familiarity;
    Level level; // the harder of the two
};

struct LevelSplit {
    std::vector<LevelledWord> words; // in the order of the list
    std::vector<std::string> untagged; // words the familiarity tags do not know
};

// Judges every word of one spelling's whole list, the guesser playing against that list.
LevelSplit splitByLevel(
    std::span<const std::string> list, const std::map<std::string, Level, std::less<>>& tags);
