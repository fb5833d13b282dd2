// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/levels.h"
#include "lists/spelling/spelling.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Readers of the files in data/ from which the build makes the word lists. Each file is UTF-8
// text; blank lines and lines starting with '#' are skipped. A reader never stops at a fault:
// it lists every faulty line as "line N: ..." and reads on, so one run shows them all.

inline constexpr int MinLetters = 3;
inline constexpr int MaxLetters = 9;

// One line of the word source: a word both spellings share, or the British and the American
// form of one that differs ("COLOURFUL/COLORFUL", "LORRY/TRUCK"), where "-" stands for a word
// one of them lacks ("FORTNIGHT/-"). An absent form is empty.
struct SourceEntry {
    int line;
    std::string group; // the heading it is listed under
    std::string british;
    std::string american;

    const std::string& in(Spelling spelling) const
    {
        return spelling == Spelling::British ? british : american;
    }
};

struct WordSource {
    std::vector<SourceEntry> entries; // in the order of the file
    std::vector<std::string> problems;

    // The words of one spelling's whole list, in the order of the file.
    std::vector<std::string> words(Spelling spelling) const;
};

// Groups start at a '#' line, whose text is the group's name; within a group the lines are in
// alphabetical order (of the British form, or the American where there is none), and each form
// is listed once in its spelling.
WordSource readWordSource(std::string_view text);

// The familiarity tags: a section for each level, opened by a line "[easy]", "[medium]" or
// "[hard]", under which words stand, one or more a line, split by blanks. A '#' after the words
// of a line starts a comment, which the reader skips: why a word carries its tag.
struct Familiarity {
    std::map<std::string, Level, std::less<>> tags;
    std::map<std::string, int, std::less<>> lines; // where each word was tagged
    std::vector<std::string> problems;
};
Familiarity readFamiliarity(std::string_view text);

// The table of words spelled or named two ways: a line holds the British form, blanks, then the
// American form, "-" where one has none, and "guard" after them where no list holds either form
// and the line only keeps a form out. Neither list may hold the other's form.
struct SpellingPair {
    int line;
    std::string british;
    std::string american;
    bool guard = false;
};
struct PairTable {
    std::vector<SpellingPair> pairs;
    std::vector<std::string> problems;
};
PairTable readPairTable(std::string_view text);

// A set of words, one or more a line, split by blanks (the words never to ship).
struct WordSet {
    std::map<std::string, int, std::less<>> lines; // each word and the line it stands on
    std::vector<std::string> problems;
};
WordSet readWordSet(std::string_view text);

// The words a dictionary lacks but a list may hold: a line holds the word, blanks, then why.
struct Allowlist {
    std::map<std::string, std::string, std::less<>> reasons;
    std::vector<std::string> problems;
};
Allowlist readAllowlist(std::string_view text);

// The guesser's misses on every word of both spellings, computed against the dictionaries by
// wordrop-lists --guess and kept as data, so that neither the build nor the levels depend on a
// dictionary's version. A line holds a word, then its misses in the British and in the American
// list, "-" where that list lacks the word.
struct MissTable {
    std::array<MissCounts, Spellings.size()> counts; // by spelling
    std::map<std::string, int, std::less<>> lines; // where each word stands
    std::vector<std::string> problems;

    const MissCounts& in(Spelling spelling) const
    {
        return counts[static_cast<std::size_t>(spelling)];
    }
};
MissTable readMissTable(std::string_view text);
// The table's text as the tool writes it: a heading of comments, then one line a word, in
// alphabetical order.
std::string missTableText(const std::array<MissCounts, Spellings.size()>& counts);

// The dictionary of a spelling, as Debian's wamerican-large and wbritish-large install it in
// /usr/share/dict: "american-english-large" or "british-english-large".
std::string_view dictionaryFile(Spelling spelling);
// The words the guesser plays against: the dictionary's entries (one a line) made of lower-case
// letters a to z only, upper-cased. Names, abbreviations, possessives and accented words are left
// out.
std::vector<std::string> dictionaryWords(std::string_view text);

// One upper-case word of MinLetters to MaxLetters letters A to Z.
bool isListWord(std::string_view text);
