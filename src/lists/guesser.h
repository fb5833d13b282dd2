// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The miss that loses a game.
inline constexpr int LosingMiss = 10;

// How many misses a careful player makes on a word, played by a fixed rule, so that a word's
// difficulty is a number anyone can recompute. The player knows a vocabulary, its candidates:
// the words of that vocabulary as long as the word played that fit everything it has seen (each
// revealed letter at exactly the places it was revealed and nowhere else, no missed letter), the
// word itself counted among them where the vocabulary lacks it. Each time it guesses the letter
// not yet guessed that the most candidates hold (counting words, not letters), the earlier letter
// of the alphabet on a tie. The result is LosingMiss when the game is lost.
//
// Words are upper case, letters A to Z, at most 16 of them; a vocabulary word of any other
// character is left out, and another character of the word played counts as shown.
// The vocabulary is grouped by length once, so one guesser plays many words quickly.
class Guesser {
public:
    explicit Guesser(std::span<const std::string> vocabulary);

    int misses(std::string_view word) const;

private:
    // The places of each letter in one candidate, bit i for the i-th letter.
    struct Candidate {
        std::uint32_t letters; // bit 0 for A
        std::array<std::uint16_t, 26> places;
    };
    struct SameLength {
        std::vector<std::string> words; // sorted, to find the word played
        std::vector<Candidate> candidates; // in the order of `words`
        std::array<int, 26> holders {}; // how many candidates hold each letter
    };
    static Candidate candidateOf(std::string_view word);
    // Adds one to the count of each letter not yet guessed that the candidate holds.
    static void countLetters(
        const Candidate& candidate, std::uint32_t guessed, std::array<int, 26>& holders);

    std::map<std::size_t, SameLength> m_byLength;
};

// One word played against one vocabulary: Guesser(vocabulary).misses(word).
int guesserMisses(std::string_view word, std::span<const std::string> vocabulary);

// The letters of English from the most to the least often written, the order a player guesses
// in who knows letters but no words.
inline constexpr std::string_view LetterFrequencyOrder = "ETAOINSHRDLCUMWFGYPBVKJXQZ";

// The misses of a player who guesses the letters of LetterFrequencyOrder in turn, whatever is
// revealed, up to the win or the losing miss.
int letterOrderMisses(std::string_view word);
