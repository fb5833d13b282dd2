// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/guesser.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace {

// The places of a candidate fit in 16 bits.
constexpr std::size_t MostLetters = 16;

// Every vocabulary word must pass this before it is grouped: 16 letters fill a `places` mask
// exactly, and A to Z keeps letter indexes within 0 to 25.
bool isLetters(std::string_view word)
{
    return word.size() <= MostLetters
        && std::ranges::all_of(word, [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

// Turns a word into one mask of its letters and one mask of places per letter. NOON gives
// `letters` bits 13 and 14, places 0b1001 for N and 0b0110 for O. A character outside A to Z sets
// no bit but still uses up its place.
Guesser::Candidate Guesser::candidateOf(std::string_view word)
{
    Candidate candidate {};
    for (std::size_t i = 0; i < word.size() && i < MostLetters; ++i) {
        if (word[i] < 'A' || word[i] > 'Z')
            continue;
        const int letter = word[i] - 'A';
        candidate.letters |= 1U << letter;
        candidate.places[std::size_t(letter)] |= std::uint16_t(1U << i);
    }
    return candidate;
}

void Guesser::countLetters(
    const Candidate& candidate, std::uint32_t guessed, std::array<int, 26>& holders)
{
    // `open &= open - 1` clears the lowest set bit, so the loop runs once per distinct letter and
    // a word with two Es adds one to E.
    for (std::uint32_t open = candidate.letters & ~guessed; open != 0; open &= open - 1)
        ++holders[std::size_t(std::countr_zero(open))];
}

Guesser::Guesser(std::span<const std::string> vocabulary)
{
    for (const std::string& word : vocabulary) {
        if (isLetters(word))
            m_byLength[word.size()].words.push_back(word);
    }
    for (auto& [length, group] : m_byLength) {
        // Sorting comes first because `unique` drops only neighbouring duplicates and `misses`
        // searches `words` by halves. A duplicate left in would be counted twice in `holders`.
        std::ranges::sort(group.words);
        group.words.erase(std::unique(group.words.begin(), group.words.end()), group.words.end());
        group.candidates.reserve(group.words.size());
        for (const std::string& word : group.words) {
            group.candidates.push_back(candidateOf(word));
            countLetters(group.candidates.back(), 0, group.holders);
        }
    }
}

// Plays CUT against CAT, COT and CUT like this: C and T are held by all three and are revealed in
// that order, then A, O and U tie at one each. A misses and rules out CAT, O misses and rules out
// COT, U wins, and the result is 2.
int Guesser::misses(std::string_view word) const
{
    const Candidate played = candidateOf(word);
    static const SameLength none;
    const auto found = m_byLength.find(word.size());
    const SameLength& group = found == m_byLength.end() ? none : found->second;
    const bool listed = std::ranges::binary_search(group.words, word);

    // The first guess counts the whole group, which its counts already know; the candidates
    // are copied only once that guess has ruled most of them out.
    std::array<int, 26> holders = group.holders;
    // A word the vocabulary lacks has to enter both these counts and, after the first guess,
    // `candidates`; otherwise the counts could run out of letters to guess.
    if (!listed)
        countLetters(played, 0, holders);
    std::vector<Candidate> candidates;
    std::uint32_t guessed = 0;
    int hidden = 0;
    for (const std::uint16_t places : played.places)
        hidden += std::popcount(places);
    int misses = 0;
    while (hidden > 0 && misses < LosingMiss) {
        if (guessed != 0) {
            holders = {};
            for (const Candidate& candidate : candidates)
                countLetters(candidate, guessed, holders);
        }
        // The first greatest count keeps the earlier letter on a tie. The word itself is always
        // a candidate, so some letter not yet guessed is held by one.
        const int best = int(std::ranges::max_element(holders) - holders.begin());
        // Zero when the word lacks the letter. The same comparison then serves a miss, as it keeps
        // just the candidates that lack the letter too.
        const std::uint16_t revealed = played.places[best];
        const auto fits
            = [&](const Candidate& candidate) { return candidate.places[best] == revealed; };
        if (guessed == 0) {
            std::ranges::copy_if(group.candidates, std::back_inserter(candidates), fits);
            if (!listed)
                candidates.push_back(played);
        } else {
            std::erase_if(candidates, [&](const Candidate& candidate) { return !fits(candidate); });
        }
        // Besides barring the letter from later counts, this makes `guessed` nonzero, which marks
        // the first guess as done.
        guessed |= 1U << best;
        if (revealed == 0)
            ++misses;
        else
            hidden -= std::popcount(revealed);
    }
    return misses;
}

int guesserMisses(std::string_view word, std::span<const std::string> vocabulary)
{
    return Guesser(vocabulary).misses(word);
}

// CAT costs 9 misses: E misses, T and A are found, O, I, N, S, H, R, D and L miss, then C wins. An
// empty word costs none.
int letterOrderMisses(std::string_view word)
{
    std::size_t hidden = word.size();
    int misses = 0;
    for (const char letter : LetterFrequencyOrder) {
        if (hidden == 0 || misses == LosingMiss)
            break;
        const auto found = std::size_t(std::ranges::count(word, letter));
        if (found == 0)
            ++misses;
        hidden -= found;
    }
    // Places can stay hidden after all 26 letters when the word holds other characters; that
    // counts as a lost game.
    return hidden == 0 ? misses : LosingMiss;
}
