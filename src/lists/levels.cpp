// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/levels.h"

// Combines a word's familiarity tag with the guesser's misses to give its level. `missesOf` plays
// the words, and `splitByLevel` joins those counts with the tags, keeping apart the words that
// either map lacks. The level names are matched exactly, case included.
std::string_view levelName(Level level)
{
    switch (level) {
    case Level::Easy:
        return "easy";
    case Level::Medium:
        return "medium";
    case Level::Hard:
        return "hard";
    }
    return {};
}

std::optional<Level> levelNamed(std::string_view name)
{
    for (const Level level : Levels) {
        if (levelName(level) == name)
            return level;
    }
    return std::nullopt;
}

Level tierForMisses(int misses)
{
    if (misses <= 3)
        return Level::Easy;
    if (misses <= 6)
        return Level::Medium;
    return Level::Hard;
}

Level levelFor(Level familiarity, int misses)
{
    // At 7 misses the two scales differ: `tierForMisses` says hard, yet a word tagged easy stays
    // easy and one tagged medium stays medium.
    const bool wonWithinReach = misses <= MostMissesOfAnEasyWord;
    switch (familiarity) {
    case Level::Easy:
        return wonWithinReach ? Level::Easy : Level::Medium;
    case Level::Medium:
        return wonWithinReach ? Level::Medium : Level::Hard;
    case Level::Hard:
        return Level::Hard;
    }
    return Level::Hard;
}

LevelSplit splitByLevel(
    std::span<const std::string> list, const FamiliarityTags& tags, const MissCounts& misses)
{
    LevelSplit split;
    for (const std::string& word : list) {
        const auto tag = tags.find(word);
        const auto count = misses.find(word);
        // The two lookups are reported separately, so a word that both maps lack lands in both
        // lists and needs just one run to show it.
        if (tag == tags.end())
            split.untagged.push_back(word);
        if (count == misses.end())
            split.uncounted.push_back(word);
        if (tag == tags.end() || count == misses.end())
            continue;
        split.words.push_back({ word, count->second, tierForMisses(count->second), tag->second,
            levelFor(tag->second, count->second) });
    }
    return split;
}

MissCounts missesOf(std::span<const std::string> list, const Guesser& guesser)
{
    MissCounts misses;
    for (const std::string& word : list)
        misses.emplace(word, guesser.misses(word));
    return misses;
}
