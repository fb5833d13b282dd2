// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/levels.h"

#include "lists/guesser.h"

#include <algorithm>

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
    // Reached only by a value that is none of the enumerators; callers then get an empty name.
    return {};
}

// Searches through levelName, so both directions share one set of names. The match is exact:
// "Easy" or "easy " gives nothing.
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

// std::max relies on the enumerators' order: Easy and Hard give Hard.
Level harder(Level a, Level b) { return std::max(a, b); }

LevelSplit splitByLevel(
    std::span<const std::string> list, const std::map<std::string, Level, std::less<>>& tags)
{
    LevelSplit split;
    for (const std::string& word : list) {
        const auto tag = tags.find(word);
        // An untagged word is set aside without a level, but stays in `list` and so among the
        // guesser's candidates for other words.
        if (tag == tags.end()) {
            split.untagged.push_back(word);
            continue;
        }
        const int misses = guesserMisses(word, list);
        // With 5 misses and an Easy tag, guessability and level are both Medium.
        const Level guessability = tierForMisses(misses);
        split.words.push_back(
            { word, misses, guessability, tag->second, harder(guessability, tag->second) });
    }
    return split;
}
