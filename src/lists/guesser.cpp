// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/guesser.h"

#include <array>
#include <bitset>
#include <climits>
#include <vector>

namespace {

// The places of one letter in a word; a list word has at most nine letters.
using Places = std::bitset<64>;

Places placesOf(std::string_view word, char letter)
{
    Places places;
    for (std::size_t i = 0; i < word.size() && i < places.size(); ++i)
        places[i] = word[i] == letter;
    return places;
}

} // namespace

int guesserMisses(std::string_view word, std::span<const std::string> list)
{
    std::vector<std::string_view> candidates;
    bool listed = false;
    for (const std::string& other : list) {
        if (other.size() != word.size())
            continue;
        candidates.emplace_back(other);
        listed = listed || other == word;
    }
    // A word from outside the list is still a word that fits what the guesser sees.
    if (!listed)
        candidates.push_back(word);

    std::array<bool, UCHAR_MAX + 1> guessed {};
    std::size_t hidden = word.size();
    int misses = 0;
    while (hidden > 0 && misses < LosingMiss) {
        std::array<int, UCHAR_MAX + 1> holders {};
        for (std::string_view candidate : candidates) {
            std::array<bool, UCHAR_MAX + 1> seen {};
            for (const char c : candidate) {
                const auto letter = static_cast<unsigned char>(c);
                if (!guessed[letter] && !seen[letter]) {
                    seen[letter] = true;
                    ++holders[letter];
                }
            }
        }
        // Scanning upwards keeps the earlier letter on a tie. The word itself is always a
        // candidate, so some letter not yet guessed is held by one.
        std::size_t best = 0;
        for (std::size_t letter = 1; letter < holders.size(); ++letter) {
            if (holders[letter] > holders[best])
                best = letter;
        }
        guessed[best] = true;
        const char guess = static_cast<char>(best);

        const Places revealed = placesOf(word, guess);
        std::erase_if(candidates,
            [&](std::string_view candidate) { return placesOf(candidate, guess) != revealed; });
        if (revealed.none())
            ++misses;
        else
            hidden -= revealed.count();
    }
    return misses;
}
