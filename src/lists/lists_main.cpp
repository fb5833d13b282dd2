// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-lists DATADIR OUTDIR
// wordrop-lists --report DATADIR
//
// Makes the plain word lists from the word source: for each spelling (en-GB, en-US) the whole
// list, all-SPELLING.txt, and its three levels, easy-SPELLING.txt, medium-SPELLING.txt and
// hard-SPELLING.txt, one upper-case word a line in the order of the source. A word's level is
// the harder of its guessability (the misses of the fixed guesser against that spelling's whole
// list) and its familiarity tag. DATADIR holds words.list and familiarity.list. Prints nothing
// on success; every fault of either file is listed, and then nothing is written.
//
// --report prints every word's judgement instead, one a line, split by tabs: spelling, word,
// letters, the guesser's misses, guessability, familiarity, level.

#include "lists/levels.h"
#include "lists/list_data.h"
#include "lists/spelling/spelling.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void fail(const std::string& text) { std::fprintf(stderr, "wordrop-lists: %s\n", text.c_str()); }

std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(path.string() + ": cannot be read");
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Judged {
    Spelling spelling;
    LevelSplit split;
};

std::optional<std::vector<Judged>> judge(const fs::path& dataDir)
{
    const fs::path sourcePath = dataDir / "words.list";
    const fs::path tagsPath = dataDir / "familiarity.list";
    const std::optional<std::string> sourceText = readFile(sourcePath);
    const std::optional<std::string> tagsText = readFile(tagsPath);
    if (!sourceText || !tagsText)
        return std::nullopt;

    const WordSource source = readWordSource(*sourceText);
    const Familiarity familiarity = readFamiliarity(*tagsText);
    bool faulty = false;
    for (const std::string& problem : source.problems) {
        fail(sourcePath.string() + ", " + problem);
        faulty = true;
    }
    for (const std::string& problem : familiarity.problems) {
        fail(tagsPath.string() + ", " + problem);
        faulty = true;
    }

    std::vector<Judged> judged;
    for (const Spelling spelling : Spellings) {
        const std::vector<std::string> list = source.words(spelling);
        LevelSplit split = splitByLevel(list, familiarity.tags);
        for (const std::string& word : split.untagged) {
            fail(tagsPath.string() + ": \"" + word + "\" (" + std::string(spellingTag(spelling))
                + ") has no familiarity tag");
            faulty = true;
        }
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
    out.close();
    if (!out) {
        fail(path.string() + ": cannot be written");
        return false;
    }
    return true;
}

bool writeLists(const std::vector<Judged>& judged, const fs::path& outDir)
{
    std::error_code error;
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
            std::string file(level ? levelName(*level) : "all");
            file.append("-").append(tag).append(".txt");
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
            std::printf("%s\t%s\t%zu\t%d\t%s\t%s\t%s\n",
                std::string(spellingTag(one.spelling)).c_str(), word.word.c_str(), word.word.size(),
                word.misses, std::string(levelName(word.guessability)).c_str(),
                std::string(levelName(word.familiarity)).c_str(),
                std::string(levelName(word.level)).c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string usage
        = "usage: wordrop-lists DATADIR OUTDIR | wordrop-lists --report DATADIR\n";
    if (argc != 3) {
        std::fputs(usage.c_str(), stderr);
        return 2;
    }
    const std::string first = argv[1];
    const bool reporting = first == "--report";
    const std::optional<std::vector<Judged>> judged = judge(reporting ? argv[2] : argv[1]);
    if (!judged)
        return 1;
    if (reporting) {
        report(*judged);
        return 0;
    }
    return writeLists(*judged, argv[2]) ? 0 : 1;
}
