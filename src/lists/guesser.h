// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

// The miss that loses a game.
inline constexpr int LosingMiss = 10;

// How many misses a careful player makes on `word`, played by a fixed rule, so that a word's
// difficulty is a number anyone can recompute. The guesser knows the list: its candidates are the
// words of `list` as long as `word` that fit everything it has seen (each revealed letter at
// exactly the places it was revealed and nowhere else, no missed letter). Each time it guesses
// the letter not yet guessed that the most candidates hold (counting words, not letters), the
// earlier letter of the alphabet on a tie. The result is LosingMiss when the game is lost.
int guesserMisses(std::string_view word, std::span<const std::string> list);
