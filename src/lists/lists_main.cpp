// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-lists DATADIR OUTDIR
// wordrop-lists --report DATADIR
// wordrop-lists --summary DATADIR
// wordrop-lists --guess DATADIR DICTDIR
//
// Makes the plain word lists from the word source: for each spelling (en-GB, en-US) the whole
// list, all-SPELLING.txt, and its three levels, easy-SPELLING.txt, medium-SPELLING.txt and
// hard-SPELLING.txt, one upper-case word a line in the order of the source. A word's level comes
// of its familiarity tag first and the guesser's misses on it second (levelFor). DATADIR holds
// words.list, familiarity.list and guesser_misses.list. Prints nothing on success; every fault of
// the files is listed, and then nothing is written.
//
// --report prints every word's judgement instead, one a line, split by tabs: spelling, word,
// letters, the guesser's misses, the guesser's tier, familiarity, level.
//
// --summary prints, for each spelling, its levels' words by length, and how often a player who
// guesses in letter-frequency order (E T A O I N S H R ...) and the guesser win a level's words,
// as the tables of data/README.md.
//
// --guess plays every word of each spelling against that spelling's dictionary in DICTDIR
// (/usr/share/dict: american-english-large, british-english-large) and writes the misses to
// DATADIR/guesser_misses.list. Only this needs a dictionary; the build reads what it wrote.

#include "lists/guesser.h"
#include "lists/levels.h"
#include "lists/list_data.h"
#include "lists/spelling/spelling.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Only prints to stderr under the program's name. It neither stops the run nor sets the exit
// status, so each caller must return its own failure as well.
void fail(const std::string& text) { std::fprintf(stderr, "wordrop-lists: %s\n", text.c_str()); }

// Gives the bytes of the whole file, or nothing once the fault has been printed, so callers need
// not report it again. An empty file is a success with an empty string. Binary mode hands the text
// to the readers unchanged.
std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(path.string() + ": cannot be read");
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One spelling's list after judging. judge() returns these in the order of Spellings, American
// before British, and the lists, the report and the summary all come out in that order.
struct Judged {
    Spelling spelling;
    LevelSplit split;
};

// Reads the three data files, then splits each spelling's list into levels. Faults are printed as
// they are found and only remembered in a flag, so one run shows those of all files and both
// spellings. The result is empty if there was even one, which is what keeps the commands from
// printing or writing anything from faulty data.
std::optional<std::vector<Judged>> judge(const fs::path& dataDir)
{
    const fs::path sourcePath = dataDir / "words.list";
    const fs::path tagsPath = dataDir / "familiarity.list";
    const fs::path missesPath = dataDir / "guesser_misses.list";
    const std::optional<std::string> sourceText = readFile(sourcePath);
    const std::optional<std::string> tagsText = readFile(tagsPath);
    const std::optional<std::string> missesText = readFile(missesPath);
    // Tested only after all three reads, so that each unreadable file is named in the same run.
    if (!sourceText || !tagsText || !missesText)
        return std::nullopt;

    const WordSource source = readWordSource(*sourceText);
    const Familiarity familiarity = readFamiliarity(*tagsText);
    const MissTable misses = readMissTable(*missesText);
    bool faulty = false;
    for (const std::string& problem : source.problems) {
        fail(sourcePath.string() + ", " + problem);
        faulty = true;
    }
    for (const std::string& problem : familiarity.problems) {
        fail(tagsPath.string() + ", " + problem);
        faulty = true;
    }
    for (const std::string& problem : misses.problems) {
        fail(missesPath.string() + ", " + problem);
        faulty = true;
    }

    std::vector<Judged> judged;
    for (const Spelling spelling : Spellings) {
        const std::vector<std::string> list = source.words(spelling);
        // Both spellings share one set of tags, but each has its own misses, as the guesser played
        // it against a different dictionary. A word in both lists can therefore differ in level
        // between them.
        LevelSplit split = splitByLevel(list, familiarity.tags, misses.in(spelling));
        for (const std::string& word : split.untagged) {
            fail(tagsPath.string() + ": \"" + word + "\" (" + std::string(spellingTag(spelling))
                + ") has no familiarity tag");
            faulty = true;
        }
        for (const std::string& word : split.uncounted) {
            fail(missesPath.string() + ": \"" + word + "\" (" + std::string(spellingTag(spelling))
                + ") has no count of the guesser's misses; write the file again with "
                  "wordrop-lists --guess");
            faulty = true;
        }
        // The split is moved from here, so the loops over its untagged and uncounted words must
        // come before.
        judged.push_back({ spelling, std::move(split) });
    }
    if (faulty)
        return std::nullopt;
    return judged;
}

std::string spellingName(Spelling spelling)
{
    return spelling == Spelling::British ? "British" : "American";
}

// Writes the words of one level, or the whole list where level is empty, keeping the order of the
// words. The heading goes on a first line that starts with '#'.
bool writeList(const fs::path& path, const std::string& heading,
    const std::vector<LevelledWord>& words, std::optional<Level> level)
{
    std::ostringstream text;
    text << "# " << heading << "\n";
    for (const LevelledWord& word : words) {
        if (!level || word.level == *level)
            text << word.word << '\n';
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Closing flushes what is still buffered, so a full disk may show only now. Testing the stream
    // before this could report a list as written when it was not.
    out.close();
    if (!out) {
        fail(path.string() + ": cannot be written");
        return false;
    }
    return true;
}

// Makes the folder if needed and writes four files for each spelling. It stops at the first that
// fails, and the files written before it stay.
bool writeLists(const std::vector<Judged>& judged, const fs::path& outDir)
{
    std::error_code error;
    // A folder that is there already is no error, so the lists can be made again in the same
    // place. The error code takes the place of an exception.
    fs::create_directories(outDir, error);
    if (error) {
        fail(outDir.string() + ": " + error.message());
        return false;
    }
    // The whole list first, then each level.
    const std::optional<Level> splits[] { std::nullopt, Level::Easy, Level::Medium, Level::Hard };
    for (const Judged& one : judged) {
        const std::string_view tag = spellingTag(one.spelling);
        for (const std::optional<Level> level : splits) {
            // For the easy level of en-US this gives "easy-en-US.txt", and for the whole list
            // "all-en-US.txt".
            std::string file(level ? levelName(*level) : "all");
            file.append("-").append(tag).append(".txt");
            // With a level the pieces join to "Wordrop's easy words, American spelling (en-US).
            // One word a line."; without one they read "Wordrop's every word, American spelling
            // (en-US). ..."
            std::string heading = "Wordrop's ";
            heading.append(level ? levelName(*level) : "every")
                .append(" word")
                .append(level ? "s, " : ", ")
                .append(spellingName(one.spelling))
                .append(" spelling (")
                .append(tag)
                .append("). One word a line.");
            if (!writeList(outDir / file, heading, one.split.words, level))
                return false;
        }
    }
    return true;
}

void report(const std::vector<Judged>& judged)
{
    for (const Judged& one : judged) {
        for (const LevelledWord& word : one.split.words) {
            // A string_view need not end in a null character, which %s relies on, so each name is
            // copied into a string that lives until the call is over.
            std::printf("%s\t%s\t%zu\t%d\t%s\t%s\t%s\n",
                std::string(spellingTag(one.spelling)).c_str(), word.word.c_str(), word.word.size(),
                word.misses, std::string(levelName(word.guessability)).c_str(),
                std::string(levelName(word.familiarity)).c_str(),
                std::string(levelName(word.level)).c_str());
        }
    }
}

// Rounds to a whole number: 1 of 3 gives "33 %". A level without words gives "0 %" instead of a
// division by zero, and 100.0 makes the sum one of floating point, so that the fraction is not cut
// off first.
std::string percent(int part, int whole)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", whole == 0 ? 0.0 : 100.0 * part / whole);
    return text;
}

void summary(const std::vector<Judged>& judged)
{
    // Unlike in writeLists, the empty level comes last here, as it makes the total row at the foot
    // of each table.
    const std::optional<Level> rows[] { Level::Easy, Level::Medium, Level::Hard, std::nullopt };
    const auto in = [](const LevelledWord& word, std::optional<Level> level) {
        return !level || word.level == *level;
    };
    for (const Judged& one : judged) {
        const std::string tag(spellingTag(one.spelling));
        std::printf("| %s |", tag.c_str());
        for (int letters = MinLetters; letters <= MaxLetters; ++letters)
            std::printf(" %d |", letters);
        std::printf(" all |\n|---|");
        // Runs one past MaxLetters for the "all" column: lengths 3 to 9 make seven columns and the
        // total an eighth.
        for (int letters = MinLetters; letters <= MaxLetters + 1; ++letters)
            std::printf("---:|");
        std::printf("\n");
        for (const std::optional<Level> level : rows) {
            std::printf("| %s |", level ? std::string(levelName(*level)).c_str() : "all");
            int all = 0;
            for (int letters = MinLetters; letters <= MaxLetters; ++letters) {
                const auto words
                    = std::ranges::count_if(one.split.words, [&](const LevelledWord& w) {
                          return in(w, level) && int(w.word.size()) == letters;
                      });
                // The total is the sum of the length columns, so it takes in words of MinLetters
                // to MaxLetters only.
                all += int(words);
                std::printf(" %d |", int(words));
            }
            std::printf(" %d |\n", all);
        }
        std::printf("\n| %s | words | letter-frequency player wins | guesser wins |\n"
                    "|---|---:|---:|---:|\n",
            tag.c_str());
        for (const std::optional<Level> level : rows) {
            int words = 0;
            int frequencyWins = 0;
            int guesserWins = 0;
            for (const LevelledWord& word : one.split.words) {
                if (!in(word, level))
                    continue;
                ++words;
                // Each comparison adds 1 for a win and 0 for a loss: a word is won when its misses
                // stay below LosingMiss. The letter-frequency player's misses are worked out here,
                // while the guesser's come from the table.
                frequencyWins += letterOrderMisses(word.word) < LosingMiss;
                guesserWins += word.misses < LosingMiss;
            }
            std::printf("| %s | %d | %s | %s |\n",
                level ? std::string(levelName(*level)).c_str() : "all", words,
                percent(frequencyWins, words).c_str(), percent(guesserWins, words).c_str());
        }
        std::printf("\n");
    }
}

// Plays every word of both spellings against its dictionary and writes the misses.
bool guess(const fs::path& dataDir, const fs::path& dictDir)
{
    // Only the word source is read, not through judge(), which would refuse to go on without the
    // very misses that this makes.
    const fs::path sourcePath = dataDir / "words.list";
    const std::optional<std::string> sourceText = readFile(sourcePath);
    if (!sourceText)
        return false;
    const WordSource source = readWordSource(*sourceText);
    for (const std::string& problem : source.problems)
        fail(sourcePath.string() + ", " + problem);
    if (!source.problems.empty())
        return false;

    // Indexed by the value of the Spelling, as MissTable::in reads it back: American 0, British 1.
    std::array<MissCounts, Spellings.size()> counts;
    for (const Spelling spelling : Spellings) {
        // Both dictionaries must be read before anything is written, so a missing one leaves the
        // old table as it was.
        const std::optional<std::string> dictionary = readFile(dictDir / dictionaryFile(spelling));
        if (!dictionary)
            return false;
        counts[static_cast<std::size_t>(spelling)]
            = missesOf(source.words(spelling), Guesser(dictionaryWords(*dictionary)));
    }

    const fs::path path = dataDir / "guesser_misses.list";
    // Written beside the old table and renamed over it only when complete, so a failed write
    // leaves the old one whole. Being in the same folder keeps the rename within one file system.
    const fs::path written = dataDir / "guesser_misses.list.new";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << missTableText(counts);
        out.close();
        if (!out) {
            fail(written.string() + ": cannot be written");
            return false;
        }
    }
    std::error_code error;
    fs::rename(written, path, error);
    if (error) {
        fail(path.string() + ": " + error.message());
        return false;
    }
    return true;
}

// The lists are written only if judge() found no fault. Like the other commands, it relies on main
// having checked the number of operands.
int makeLists(char** operands)
{
    const std::optional<std::vector<Judged>> judged = judge(operands[0]);
    return judged && writeLists(*judged, operands[1]) ? 0 : 1;
}

int printReport(char** operands)
{
    const std::optional<std::vector<Judged>> judged = judge(operands[0]);
    if (judged)
        report(*judged);
    return judged ? 0 : 1;
}

int printSummary(char** operands)
{
    const std::optional<std::vector<Judged>> judged = judge(operands[0]);
    if (judged)
        summary(*judged);
    return judged ? 0 : 1;
}

int writeMisses(char** operands) { return guess(operands[0], operands[1]) ? 0 : 1; }

// One way to call the program. The table of these drives both main's choice of command and the
// usage text, so a new command needs only a function and a row.
struct Command {
    std::string_view name; // empty for the lists themselves
    std::string_view operands;
    // Must agree with the names in operands: main compares this number alone.
    int operandCount;
    std::string_view help;
    // Gets argv moved past the program's and the command's names, so operands[0] is DATADIR for
    // each command; returns the exit status.
    int (*run)(char** operands);
};

constexpr Command Commands[] {
    { "", "DATADIR OUTDIR", 2, "write the plain lists of each spelling and level", makeLists },
    { "--report", "DATADIR", 1, "print every word's misses, tag and level", printReport },
    { "--summary", "DATADIR", 1, "print the levels by length and the players' wins", printSummary },
    { "--guess", "DATADIR DICTDIR", 2, "write guesser_misses.list from the dictionaries",
        writeMisses },
};

} // namespace

int main(int argc, char** argv)
{
    const std::string_view first = argc > 1 ? argv[1] : "";
    for (const Command& command : Commands) {
        const bool named = !command.name.empty() && command.name == first;
        // What stands before the operands: the program's name, and the command's if it has one.
        // "wordrop-lists data out" has argc 3, less 1 makes 2 operands; "wordrop-lists --report
        // data" has 3, less 2 makes 1.
        const int skipped = command.name.empty() ? 1 : 2;
        // The command without a name turns down a first argument starting with "--", so a mistyped
        // option ends in the usage text instead of being taken for DATADIR.
        if ((named || (command.name.empty() && !first.starts_with("--")))
            && argc - skipped == command.operandCount)
            return command.run(argv + skipped);
    }
    std::fputs("usage:\n", stderr);
    for (const Command& command : Commands) {
        std::string line = "  wordrop-lists ";
        if (!command.name.empty())
            line.append(command.name).append(" ");
        line.append(command.operands);
        // Lines up the help texts at column 44, with at least two blanks before them. The longest
        // call, that of --guess, is 39 characters, so 41 still fits.
        line.resize(std::max<std::size_t>(line.size() + 2, 44), ' ');
        line.append(command.help).append("\n");
        std::fputs(line.c_str(), stderr);
    }
    // Tells a wrong call from a failed command, which returns 1.
    return 2;
}
