// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/list_data.h"

#include "lists/guesser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>

namespace {

// Reads the text files behind the word lists into tables and writes the miss table back out. The
// line-based readers share `forEachLine` for line numbers, blank lines and comments, and put each
// fault into `problems` with its line instead of stopping, so one run reports them all. What they
// accept as a word is decided by `isListWord`. `dictionaryWords` stands apart: it silently passes
// over entries it cannot use and turns the rest into upper case.
constexpr std::string_view Blanks = " \t\r\n\v\f";

// The result is a view into `text`, as are those of `fields`, so the text must outlive them.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> fields(std::string_view text)
{
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(Blanks, at)) != std::string_view::npos) {
        // `find_first_of` gives npos for the last field of a text with no blank after it; `min`
        // turns that into the end of the text.
        const std::size_t end = std::min(text.find_first_of(Blanks, at), text.size());
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string atLine(int line, std::string_view what)
{
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// Calls `visit(line, raw text)` for every line that is neither blank nor a comment, and
// `comment(line, text)` for each comment.
template <typename Visit, typename Comment>
void forEachLine(std::string_view text, Visit visit, Comment comment)
{
    int line = 0;
    std::size_t at = 0;
    // `at` may equal the size, which is where a text ending in a newline leaves it; that last
    // empty line is skipped as blank. A text without a final newline ends the loop too, since `at`
    // becomes size + 1.
    while (at <= text.size()) {
        ++line;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        const std::string_view content = trimmed(raw);
        if (content.empty())
            continue;
        // Only a "#" that starts the line's content makes a comment here. One further along
        // reaches `visit` within the raw line, and each reader decides what it means.
        if (content.front() == '#')
            comment(line, content);
        else
            visit(line, raw);
    }
}

template <typename Visit> void forEachLine(std::string_view text, Visit visit)
{
    forEachLine(text, visit, [](int, std::string_view) {});
}

// A form of a pair: a list word, or "-" for none (empty). Nothing when it is neither.
std::optional<std::string> pairForm(std::string_view text)
{
    // An empty string stands for a form that is deliberately absent, while `nullopt` stands for an
    // unreadable one, so callers must test the optional before the string.
    if (text == "-")
        return std::string();
    if (isListWord(text))
        return std::string(text);
    return std::nullopt;
}

} // namespace

// The messages in this file write the range out as 3 to 9 rather than taking it from the
// constants, so the two have to change together.
bool isListWord(std::string_view text)
{
    return text.size() >= MinLetters && text.size() <= MaxLetters
        && std::ranges::all_of(text, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Keeps the order of the entries and leaves out those without a form in this spelling. A word
// written without a slash appears in both spellings' lists.
std::vector<std::string> WordSource::words(Spelling spelling) const
{
    std::vector<std::string> list;
    for (const SourceEntry& entry : entries) {
        if (!entry.in(spelling).empty())
            list.push_back(entry.in(spelling));
    }
    return list;
}

WordSource readWordSource(std::string_view text)
{
    WordSource source;
    std::string group;
    std::string previousKey;
    int previousLine = 0;
    // One map per spelling, as the same form may stand once in each: it is a duplicate only within
    // its own spelling. The enum values serve as indexes.
    std::array<std::map<std::string, int, std::less<>>, Spellings.size()> firstLine;

    auto visit = [&](int line, std::string_view raw) {
        SourceEntry entry { line, group, {}, {} };
        // The raw line is used untrimmed, so a blank before or after a word, or a carriage return,
        // is reported. The split is at the first slash; a second one ends up in the American form
        // and makes it unreadable.
        if (const std::size_t slash = raw.find('/'); slash == std::string_view::npos) {
            if (!isListWord(raw)) {
                source.problems.push_back(atLine(
                    line, quoted(raw) + " is not one word of 3 to 9 upper-case letters A to Z"));
                return;
            }
            entry.british = entry.american = std::string(raw);
        } else {
            const std::optional<std::string> british = pairForm(raw.substr(0, slash));
            const std::optional<std::string> american = pairForm(raw.substr(slash + 1));
            if (!british || !american || (british->empty() && american->empty())) {
                source.problems.push_back(atLine(line,
                    quoted(raw)
                        + " is not a British and an American form of 3 to 9 upper-case letters "
                          "A to Z split by \"/\", with \"-\" for a word one of them lacks"));
                return;
            }
            // Equal forms have to be written as a single word, which fills both spellings above.
            if (*british == *american) {
                source.problems.push_back(
                    atLine(line, quoted(raw) + " gives the same form for both spellings"));
                return;
            }
            entry.british = *british;
            entry.american = *american;
        }

        bool listedBefore = false;
        std::string reported; // a form both spellings share is reported once
        for (const Spelling spelling : Spellings) {
            const std::string& form = entry.in(spelling);
            if (form.empty())
                continue;
            const auto& seen = firstLine[static_cast<std::size_t>(spelling)];
            const auto found = seen.find(form);
            if (found == seen.end())
                continue;
            listedBefore = true;
            if (form != reported)
                source.problems.push_back(atLine(line,
                    quoted(form) + " is already listed on line " + std::to_string(found->second)));
            reported = form;
        }
        // A line with any form listed before is dropped whole, including a form that is new. It
        // does not move the alphabetical check on either.
        if (listedBefore)
            return;

        // Order goes by the British form where there is one: COLOUR/COLOR sorts as COLOUR, and
        // -/COLOR as COLOR.
        const std::string& key = entry.british.empty() ? entry.american : entry.british;
        // A word out of order is reported but still kept, and the next line is compared with it.
        // After A-words, a stray ZEBRA passes and the word following it is the one reported.
        if (previousLine != 0 && key < previousKey)
            source.problems.push_back(atLine(line,
                quoted(key) + " is out of alphabetical order after " + quoted(previousKey)
                    + " on line " + std::to_string(previousLine)));
        previousKey = key;
        previousLine = line;
        for (const Spelling spelling : Spellings) {
            if (!entry.in(spelling).empty())
                firstLine[static_cast<std::size_t>(spelling)].emplace(entry.in(spelling), line);
        }
        // The move comes last because `key` refers to a string inside `entry`.
        source.entries.push_back(std::move(entry));
    };
    auto comment = [&](int, std::string_view content) {
        group = std::string(trimmed(content.substr(1)));
        previousLine = 0;
    };
    forEachLine(text, visit, comment);
    return source;
}

Familiarity readFamiliarity(std::string_view text)
{
    Familiarity familiarity;
    std::optional<Level> section;
    forEachLine(text, [&](int line, std::string_view raw) {
        // A comment may stand beside the words of a line: the reason for their tag.
        const std::string_view content = trimmed(raw.substr(0, raw.find('#')));
        // `content` cannot be empty here: `forEachLine` skips blank lines and those that start
        // with "#", so something stands before any "#" in this one.
        if (content.front() == '[') {
            // A lone "[" fails the test for "]", so the length is at least 2 when `substr` runs;
            // "[easy]" yields its 4 inner characters. A bad header clears the section, and the
            // words below it are reported rather than filed under the previous level.
            section = content.back() == ']' ? levelNamed(content.substr(1, content.size() - 2))
                                            : std::nullopt;
            if (!section)
                familiarity.problems.push_back(atLine(line,
                    quoted(content) + " is not a section \"[easy]\", \"[medium]\" or \"[hard]\""));
            return;
        }
        // `lines` is filled before `tags` and decides on duplicates: the first tag of a word
        // stays, whichever section repeats it.
        for (const std::string_view word : fields(content)) {
            if (!section) {
                familiarity.problems.push_back(
                    atLine(line, quoted(word) + " stands under no level's section"));
            } else if (!isListWord(word)) {
                familiarity.problems.push_back(atLine(
                    line, quoted(word) + " is not one word of 3 to 9 upper-case letters A to Z"));
            } else if (const auto [at, added] = familiarity.lines.emplace(word, line); !added) {
                familiarity.problems.push_back(atLine(line,
                    quoted(word) + " is already tagged on line " + std::to_string(at->second)));
            } else {
                familiarity.tags.emplace(word, *section);
            }
        }
    });
    return familiarity;
}

PairTable readPairTable(std::string_view text)
{
    PairTable table;
    forEachLine(text, [&](int line, std::string_view raw) {
        const std::vector<std::string_view> parts = fields(raw);
        // Once this holds, a third field can only be "guard", which is why the number of fields
        // alone sets the flag when the pair is stored. When it fails, neither field is read, so a
        // short line is not indexed past its end.
        const bool formed = parts.size() == 2 || (parts.size() == 3 && parts[2] == "guard");
        const std::optional<std::string> british = formed ? pairForm(parts[0]) : std::nullopt;
        const std::optional<std::string> american = formed ? pairForm(parts[1]) : std::nullopt;
        if (!british || !american || (british->empty() && american->empty())) {
            table.problems.push_back(atLine(line,
                quoted(trimmed(raw))
                    + " is not a British and an American form, split by blanks, with \"-\" for "
                      "a word one of them lacks, and \"guard\" after them or nothing"));
            return;
        }
        if (*british == *american) {
            table.problems.push_back(
                atLine(line, quoted(trimmed(raw)) + " gives the same form for both spellings"));
            return;
        }
        table.pairs.push_back({ line, *british, *american, parts.size() == 3 });
    });
    return table;
}

// Takes any number of words per line. A repeated word is reported and keeps the line it first
// stood on, and a bad word does not stop the others on its line.
WordSet readWordSet(std::string_view text)
{
    WordSet set;
    forEachLine(text, [&](int line, std::string_view raw) {
        for (const std::string_view word : fields(raw)) {
            if (!isListWord(word))
                set.problems.push_back(atLine(
                    line, quoted(word) + " is not one word of 3 to 9 upper-case letters A to Z"));
            else if (const auto [at, added] = set.lines.emplace(word, line); !added)
                set.problems.push_back(atLine(line,
                    quoted(word) + " is already listed on line " + std::to_string(at->second)));
        }
    });
    return set;
}

Allowlist readAllowlist(std::string_view text)
{
    Allowlist allowlist;
    forEachLine(text, [&](int line, std::string_view raw) {
        const std::string_view content = trimmed(raw);
        // The word ends at the first blank and the rest of the line is its reason, with its inner
        // blanks and any "#" kept. A line with a word alone leaves the reason empty, which is
        // reported.
        const std::size_t end = std::min(content.find_first_of(Blanks), content.size());
        const std::string_view word = content.substr(0, end);
        const std::string_view reason = trimmed(content.substr(end));
        if (!isListWord(word))
            allowlist.problems.push_back(atLine(
                line, quoted(word) + " is not one word of 3 to 9 upper-case letters A to Z"));
        else if (reason.empty())
            allowlist.problems.push_back(atLine(line, quoted(word) + " is given no reason"));
        else if (!allowlist.reasons.emplace(word, reason).second)
            allowlist.problems.push_back(atLine(line, quoted(word) + " is listed twice"));
    });
    return allowlist;
}

// Reads lines such as "COLOUR 4 -", which stores 4 in the British counts and nothing in the
// American. A line is checked completely before any of it is stored, so a bad one leaves no half
// entry.
MissTable readMissTable(std::string_view text)
{
    MissTable table;
    forEachLine(text, [&](int line, std::string_view raw) {
        const std::vector<std::string_view> parts = fields(raw);
        std::array<std::optional<int>, Spellings.size()> misses;
        bool readable = parts.size() == 3 && isListWord(parts[0]);
        // Stops at the first unreadable count. A "-" leaves its optional empty and goes on.
        for (std::size_t i = 1; readable && i < parts.size(); ++i) {
            const Spelling spelling = i == 1 ? Spelling::British : Spelling::American;
            if (parts[i] == "-")
                continue;
            int count = 0;
            const auto [end, error]
                = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), count);
            // `from_chars` stops quietly at the first character that is not part of the number, so
            // "3x" is refused by the end check. It also accepts a minus sign, so "-1" is refused
            // by the range.
            readable = error == std::errc() && end == parts[i].data() + parts[i].size()
                && count >= 0 && count <= LosingMiss;
            misses[static_cast<std::size_t>(spelling)] = count;
        }
        // A word with "-" in both columns would belong to neither list, so it is refused as well.
        if (!readable || std::ranges::none_of(misses, [](auto m) { return m.has_value(); })) {
            table.problems.push_back(atLine(line,
                quoted(trimmed(raw))
                    + " is not a word, then its misses in the British and in the American list "
                      "(0 to "
                    + std::to_string(LosingMiss) + ", \"-\" where that list lacks it)"));
            return;
        }
        const std::string word(parts[0]);
        if (const auto [at, added] = table.lines.emplace(word, line); !added) {
            table.problems.push_back(atLine(
                line, quoted(word) + " is already counted on line " + std::to_string(at->second)));
            return;
        }
        for (const Spelling spelling : Spellings) {
            if (const auto count = misses[static_cast<std::size_t>(spelling)])
                table.counts[static_cast<std::size_t>(spelling)].emplace(word, *count);
        }
    });
    return table;
}

// Merges the two maps into one row per word, in the order of the words as `rows` keeps them. The
// result is comments, words and counts split by blanks, the form `readMissTable` takes.
std::string missTableText(const std::array<MissCounts, Spellings.size()>& counts)
{
    std::string text
        = "# SPDX-FileCopyrightText: 2026 The Wordrop developers\n"
          "# SPDX-License-Identifier: GPL-3.0-or-later\n"
          "#\n"
          "# The guesser's misses on every word: the word, then its misses in the British\n"
          "# list and in the American, \"-\" where that list lacks the word, 10 for a game\n"
          "# lost. Written by wordrop-lists --guess from words.list and the dictionaries\n"
          "# (README.md here says how the guesser plays); write it again after changing\n"
          "# words.list, and commit it. The data test plays every word again.\n";
    // The order of the columns is fixed here rather than taken from `Spellings`, and must match
    // the order `readMissTable` expects.
    constexpr Spelling columns[] { Spelling::British, Spelling::American };
    std::map<std::string, std::array<std::string, std::size(columns)>, std::less<>> rows;
    for (std::size_t column = 0; column < std::size(columns); ++column) {
        for (const auto& [word, misses] : counts[static_cast<std::size_t>(columns[column])]) {
            const auto [row, added] = rows.try_emplace(word);
            // Only a new row is filled with "-"; filling it again in the second column would wipe
            // the British count.
            if (added)
                row->second.fill("-");
            row->second[column] = std::to_string(misses);
        }
    }
    for (const auto& [word, misses] : rows) {
        std::string line = word;
        // `resize` pads a short line but also cuts a long one, so words must not be longer than
        // `MaxLetters`. With that at 9, the British count starts after 10 characters and the
        // American after 13, which leaves a blank even behind a count of 10.
        line.resize(MaxLetters + 1, ' ');
        line.append(misses[0]);
        line.resize(MaxLetters + 4, ' ');
        line.append(misses[1]).append("\n");
        text.append(line);
    }
    return text;
}

std::string_view dictionaryFile(Spelling spelling)
{
    return spelling == Spelling::British ? "british-english-large" : "american-english-large";
}

// Keeps entries made of a to z alone, so names with a capital, forms with an apostrophe and
// accented words fall out. Length and duplicates are not checked; a `Guesser` built from the words
// drops those over 16 letters and the repeats itself.
std::vector<std::string> dictionaryWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view entry = text.substr(at, end - at);
        at = end + 1;
        // A text with Windows line ends would otherwise lose every word to the letter check below.
        if (!entry.empty() && entry.back() == '\r')
            entry.remove_suffix(1);
        if (entry.empty()
            || !std::ranges::all_of(entry, [](char c) { return c >= 'a' && c <= 'z'; }))
            continue;
        // The reference holds only until the next `emplace_back`, which may move the strings, so
        // the word is put into upper case at once.
        std::string& word = words.emplace_back(entry);
        std::ranges::transform(word, word.begin(), [](char c) { return char(c - 'a' + 'A'); });
    }
    return words;
}
