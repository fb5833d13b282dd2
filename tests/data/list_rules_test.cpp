// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lists the build makes, held to what a list handed to a child must be: every word spelled
// as its spelling's dictionary spells it, none of the words never to ship, one spelling in each
// list, and each word in the one level it earns.
#include "lists/levels.h"
#include "lists/list_data.h"
#include "lists/spelling/spelling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Most checks set one side against the other: the tables the lists are made from or held to, read
// from DataDir, against the plain lists the build wrote, read from ListDir. Each test reads its
// own files through the helpers below and shares no state with another, so they can run in any
// order or alone. The parse problems of a table are reported by one test only, and other tests
// that read the same table leave them to it, so a run of a single test may not show them.
const std::string DataDir = WORDROP_DATA_DIR;
const std::string ListDir = WORDROP_PLAIN_LIST_DIR;

// The check does not stop the test: a file that cannot be opened is recorded as a failure and read
// as an empty string. Callers go on with nothing to loop over, which is why some of them also
// assert that their table is not empty.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path << " cannot be read";
    return { std::istreambuf_iterator<char>(in), {} };
}

// Gives the level, a hyphen, the spelling's tag and ".txt". The names must match those the build
// writes, or plainList finds no file.
std::string listName(std::string_view level, Spelling spelling)
{
    return std::string(level) + "-" + std::string(spellingTag(spelling)) + ".txt";
}

// A plain list as the build writes it: one word a line, '#' lines and blank lines skipped.
std::vector<std::string> plainList(const std::string& name)
{
    std::vector<std::string> words;
    std::string text = fileText(ListDir + "/" + name);
    std::size_t at = 0;
    while (at < text.size()) {
        // With no line break left, find gives npos and min turns it into the text's size, so a
        // last line without one still counts. For "CAT\nDOG" the ends are 3 and then 7, and at
        // goes 0, 4, 8, which ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Only a '#' in the first column makes a comment, and only a line of no characters is
        // blank; spaces are kept as part of a word. No list therefore yields an empty word, which
        // the guard test relies on.
        if (!line.empty() && line.front() != '#')
            words.push_back(std::move(line));
    }
    return words;
}

// A list with its name, for failure messages, and its spelling, which tells the pair test which
// form of a word is the foreign one.
struct ShippedList {
    std::string name;
    Spelling spelling;
    std::vector<std::string> words;
};

// Gives four lists for each spelling, the whole one and its three levels. A bad word is thus
// reported for the level file as well as for the whole list, even where the two do not agree.
std::vector<ShippedList> shippedLists()
{
    std::vector<ShippedList> lists;
    for (const Spelling spelling : Spellings) {
        for (const std::string_view level : { "all", "easy", "medium", "hard" }) {
            const std::string name = listName(level, spelling);
            lists.push_back({ name, spelling, plainList(name) });
        }
    }
    return lists;
}

// Words are kept in the case the dictionary file gives them, so callers must look them up in that
// case. If the file is missing, the set comes back empty and the words looked up in it fail too;
// the first failure is the one to read.
std::set<std::string, std::less<>> dictionary(Spelling spelling)
{
    const std::string path = std::string(WORDROP_DICTIONARY_DIR)
        + (spelling == Spelling::British ? "/british-english-large" : "/american-english-large");
    std::set<std::string, std::less<>> words;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path << " is missing: scripts/setup.sh installs wamerican-large and "
                    << "wbritish-large";
    for (std::string line; std::getline(in, line);)
        words.insert(line);
    return words;
}

std::string lowerCase(std::string word)
{
    // Each character is moved by the same distance with no test of its case: 'C' (67) becomes 'c'
    // (99). The word must therefore be made of the capitals A to Z alone.
    std::ranges::transform(word, word.begin(), [](char c) { return char(c - 'A' + 'a'); });
    return word;
}

// Adds one failure for each problem a reader found, without stopping the test, so one run shows
// them all. An empty vector passes.
void expectNoProblems(const std::string& file, const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems)
        ADD_FAILURE() << file << ", " << problem;
}

} // namespace

TEST(ShippedLists, EveryWordIsInItsSpellingsDictionaryOrAllowed)
{
    const Allowlist allowlist = readAllowlist(fileText(DataDir + "/allowlist.list"));
    expectNoProblems("allowlist.list", allowlist.problems);

    // Gathered over all spellings before the entries are judged: a word that one dictionary has
    // and the other lacks still needs its entry, and only the pass over the second spelling shows
    // that.
    std::set<std::string, std::less<>> allowedAndUsed;
    for (const Spelling spelling : Spellings) {
        const auto words = dictionary(spelling);
        const std::string name = listName("all", spelling);
        for (const std::string& word : plainList(name)) {
            if (words.contains(lowerCase(word)))
                continue;
            // The dictionary is asked for the lower-case form, but the allowlist for the word
            // exactly as the list writes it. Only a word the dictionary lacks gets this far, so an
            // entry counts as used only when it was needed.
            if (allowlist.reasons.contains(word))
                allowedAndUsed.insert(word);
            else
                ADD_FAILURE() << name << ": \"" << word << "\" is not in the dictionary of its "
                              << "spelling, nor in allowlist.list";
        }
    }
    for (const auto& [word, reason] : allowlist.reasons) {
        if (!allowedAndUsed.contains(word))
            ADD_FAILURE() << "allowlist.list: \"" << word
                          << "\" is in both dictionaries, or in no list: the entry is not needed";
    }
}

TEST(ShippedLists, HoldNoWordNeverToShip)
{
    const WordSet neverShip = readWordSet(fileText(DataDir + "/never_ship.list"));
    expectNoProblems("never_ship.list", neverShip.problems);
    // With an empty table the loops below would find nothing and pass, so the test stops here
    // instead.
    ASSERT_FALSE(neverShip.lines.empty());
    for (const ShippedList& list : shippedLists()) {
        for (const std::string& word : list.words) {
            // Whole words are compared, so a longer word that merely contains one of these is not
            // reported.
            if (const auto found = neverShip.lines.find(word); found != neverShip.lines.end())
                ADD_FAILURE() << list.name << ": \"" << word
                              << "\" is a word never to ship (never_ship.list, line "
                              << found->second << ")";
        }
    }
}

TEST(ShippedLists, HoldOneSpellingOfEachWordThatHasTwo)
{
    const PairTable table = readPairTable(fileText(DataDir + "/spelling_pairs.list"));
    expectNoProblems("spelling_pairs.list", table.problems);
    ASSERT_FALSE(table.pairs.empty());
    for (const ShippedList& list : shippedLists()) {
        for (const SpellingPair& pair : table.pairs) {
            const bool british = list.spelling == Spelling::British;
            // The form that must not stand in this list. For a pair COLOUR and COLOR, a British
            // list is searched for COLOR and an American one for COLOUR.
            const std::string& other = british ? pair.american : pair.british;
            // An empty form means the other spelling has no word here, so there is nothing to keep
            // out.
            if (other.empty() || std::ranges::find(list.words, other) == list.words.end())
                continue;
            const std::string& own = british ? pair.british : pair.american;
            ADD_FAILURE() << list.name << ": \"" << other << "\" is the "
                          << (british ? "American" : "British") << " form of "
                          << (own.empty() ? std::string("a word this spelling lacks")
                                          : "\"" + own + "\"")
                          << " (spelling_pairs.list, line " << pair.line << ")";
        }
    }
}

// The table is what the test above holds the lists to, so every word the source gives in two
// forms must be in it.
TEST(ShippedLists, PairTableHoldsEveryWordTheSourceGivesInTwoForms)
{
    const PairTable table = readPairTable(fileText(DataDir + "/spelling_pairs.list"));
    const WordSource source = readWordSource(fileText(DataDir + "/words.list"));
    expectNoProblems("words.list", source.problems);
    for (const SourceEntry& entry : source.entries) {
        if (entry.british == entry.american)
            continue;
        // Both forms must match in the same pair; a line that shares only one of them does not
        // count. An entry with one form empty needs a pair with the same side empty.
        const bool found = std::ranges::any_of(table.pairs, [&](const SpellingPair& pair) {
            return pair.british == entry.british && pair.american == entry.american;
        });
        if (!found)
            ADD_FAILURE() << "words.list, line " << entry.line << ": "
                          << (entry.british.empty() ? "-" : entry.british) << "/"
                          << (entry.american.empty() ? "-" : entry.american)
                          << " is not in spelling_pairs.list";
    }
}

// A line no list holds a form of is kept only to keep a form out, and says so; a line marked so
// whose word a list holds after all is a pair like any other.
TEST(ShippedLists, PairTableMarksTheLinesNoListHoldsAsGuards)
{
    const PairTable table = readPairTable(fileText(DataDir + "/spelling_pairs.list"));
    // Both spellings go into one set, since a pair is in use as soon as either form stands in any
    // whole list.
    std::set<std::string, std::less<>> listed;
    for (const Spelling spelling : Spellings) {
        for (const std::string& word : plainList(listName("all", spelling)))
            listed.insert(word);
    }
    for (const SpellingPair& pair : table.pairs) {
        // An empty form is never found, because plainList drops blank lines, so a one-sided pair
        // is judged by the form it has.
        const bool held = listed.contains(pair.british) || listed.contains(pair.american);
        const std::string forms = (pair.british.empty() ? "-" : pair.british) + " "
            + (pair.american.empty() ? "-" : pair.american);
        // Held and marked, or neither held nor marked, are the two mismatches. A held pair without
        // the mark and an unheld one with it pass.
        if (held && pair.guard)
            ADD_FAILURE() << "spelling_pairs.list, line " << pair.line << ": " << forms
                          << " is marked a guard, but a list holds it";
        else if (!held && !pair.guard)
            ADD_FAILURE() << "spelling_pairs.list, line " << pair.line << ": no list holds "
                          << forms << "; mark it \"guard\" or remove it";
    }
}

TEST(ShippedLists, EveryWordHasOneFamiliarityTag)
{
    const Familiarity familiarity = readFamiliarity(fileText(DataDir + "/familiarity.list"));
    expectNoProblems("familiarity.list", familiarity.problems);
    std::set<std::string, std::less<>> listed;
    for (const Spelling spelling : Spellings) {
        const std::string name = listName("all", spelling);
        for (const std::string& word : plainList(name)) {
            listed.insert(word);
            if (!familiarity.tags.contains(word))
                ADD_FAILURE() << name << ": \"" << word << "\" has no tag in familiarity.list";
        }
    }
    // The other direction: a tag left behind when its word leaves the lists is reported. A word in
    // just one spelling's list is enough to keep its tag.
    for (const auto& [word, line] : familiarity.lines) {
        if (!listed.contains(word))
            ADD_FAILURE() << "familiarity.list, line " << line << ": \"" << word
                          << "\" is in no list";
    }
}

// The misses the build levels by are data, so that the levels never move with a dictionary's
// version; here the guesser plays every word again against the installed dictionaries.
TEST(ShippedLists, CommittedMissesAreTheGuessersAgainstTheDictionaries)
{
    const WordSource source = readWordSource(fileText(DataDir + "/words.list"));
    const MissTable committed = readMissTable(fileText(DataDir + "/guesser_misses.list"));
    expectNoProblems("guesser_misses.list", committed.problems);
    for (const Spelling spelling : Spellings) {
        const std::string tag(spellingTag(spelling));
        const std::string path
            = std::string(WORDROP_DICTIONARY_DIR) + "/" + std::string(dictionaryFile(spelling));
        std::ifstream in(path, std::ios::binary);
        // Unlike the check in dictionary(), this one ends the test, the later spellings included:
        // a guesser given no words would only produce misleading counts.
        ASSERT_TRUE(in) << path << " is missing: scripts/setup.sh installs wamerican-large and "
                        << "wbritish-large";
        const std::vector<std::string> dictionary
            = dictionaryWords(std::string(std::istreambuf_iterator<char>(in), {}));

        // The words come from the source, not from the built lists, so this test judges the
        // committed counts even when a list is out of step; the last test compares the two.
        const MissCounts played = missesOf(source.words(spelling), Guesser(dictionary));
        const MissCounts& kept = committed.in(spelling);
        for (const auto& [word, misses] : played) {
            const auto found = kept.find(word);
            if (found == kept.end())
                ADD_FAILURE() << "guesser_misses.list: \"" << word << "\" (" << tag
                              << ") has no count; played again, the guesser makes " << misses
                              << " misses";
            else if (found->second != misses)
                ADD_FAILURE() << "guesser_misses.list, line " << committed.lines.at(word) << ": \""
                              << word << "\" (" << tag << ") is counted " << found->second
                              << " misses; played again, the guesser makes " << misses;
        }
        // The loop above sees only words that were played, so a count kept for a word since
        // removed from this spelling needs a pass of its own.
        for (const auto& [word, misses] : kept) {
            if (!played.contains(word))
                ADD_FAILURE() << "guesser_misses.list, line " << committed.lines.at(word) << ": \""
                              << word << "\" is counted for " << tag << ", whose list lacks it";
        }
    }
}

// A word spelled or named two ways is one word to a child, whichever list it stands in.
TEST(ShippedLists, BothFormsOfAPairCarryOneTag)
{
    const WordSource source = readWordSource(fileText(DataDir + "/words.list"));
    const Familiarity familiarity = readFamiliarity(fileText(DataDir + "/familiarity.list"));
    for (const SourceEntry& entry : source.entries) {
        // Only an entry with two different forms has two tags to compare; a word spelled alike in
        // both has a single tag.
        if (entry.british.empty() || entry.american.empty() || entry.british == entry.american)
            continue;
        const auto british = familiarity.tags.find(entry.british);
        const auto american = familiarity.tags.find(entry.american);
        if (british == familiarity.tags.end() || american == familiarity.tags.end())
            continue; // named by the test of the tags
        if (british->second != american->second)
            ADD_FAILURE() << "words.list, line " << entry.line << ": " << entry.british
                          << " is tagged " << levelName(british->second) << " and "
                          << entry.american << " " << levelName(american->second);
    }
}

// The whole list of a spelling is the source's, and its three levels split it: each word in
// the one level its familiarity tag and the guesser's misses on it give.
TEST(ShippedLists, EachWordIsInTheLevelOfItsTagAndMisses)
{
    const WordSource source = readWordSource(fileText(DataDir + "/words.list"));
    const Familiarity familiarity = readFamiliarity(fileText(DataDir + "/familiarity.list"));
    const MissTable committed = readMissTable(fileText(DataDir + "/guesser_misses.list"));
    for (const Spelling spelling : Spellings) {
        SCOPED_TRACE(std::string(spellingTag(spelling)));
        const std::vector<std::string> all = plainList(listName("all", spelling));
        // Compares the vectors whole, so order and repeats matter as well as the words themselves.
        // The test goes on after a mismatch, to judge the levels too.
        EXPECT_EQ(all, source.words(spelling))
            << listName("all", spelling) << " is not the source's list";

        std::map<std::string, std::string, std::less<>> levelOf;
        for (const Level level : Levels) {
            const std::string name = listName(levelName(level), spelling);
            for (const std::string& word : plainList(name)) {
                // The first list to hold a word keeps it: emplace leaves the old entry alone and
                // hands it back, so the message can name both lists. A word repeated within one
                // list is caught the same way.
                if (const auto [at, added] = levelOf.emplace(word, name); !added)
                    ADD_FAILURE() << name << ": \"" << word << "\" is also in " << at->second;
            }
        }
        for (const std::string& word : all) {
            const auto tag = familiarity.tags.find(word);
            const auto misses = committed.in(spelling).find(word);
            if (tag == familiarity.tags.end() || misses == committed.in(spelling).end())
                continue; // named by the tests of the tags and of the counts
            // The tag is shared by the spellings but the misses are counted for each, so the same
            // word may belong in different levels in the two spellings.
            const Level level = levelFor(tag->second, misses->second);
            const std::string expected = listName(levelName(level), spelling);
            const auto found = levelOf.find(word);
            if (found == levelOf.end())
                ADD_FAILURE() << "\"" << word << "\" is in no level; it belongs in " << expected;
            else if (found->second != expected)
                ADD_FAILURE() << found->second << ": \"" << word << "\" belongs in " << expected
                              << " (" << misses->second << " misses, tagged "
                              << levelName(tag->second) << ")";
        }
        // Closes the split: the loops above show that a word is in one level and the right one,
        // and this one that the levels add no word the whole list lacks.
        for (const auto& [word, name] : levelOf) {
            if (std::ranges::find(all, word) == all.end())
                ADD_FAILURE() << name << ": \"" << word << "\" is not in "
                              << listName("all", spelling);
        }
    }
}
