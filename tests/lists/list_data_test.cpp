// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/list_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Problems = std::vector<std::string>;

// A plain entry belongs to both spellings, while a slash splits the British form from the American
// one and "-" marks the side that has no word. So MOTORWAY is missing from the American list and
// CROSSWALK from the British one, and the words around them keep their file order.
TEST(WordSource, GivesEachSpellingItsFormsInTheOrderOfTheFile)
{
    const WordSource source = readWordSource("# Transport\n"
                                             "BUS\n"
                                             "LORRY/TRUCK\n"
                                             "MOTORWAY/-\n"
                                             "TYRE/TIRE\n"
                                             "\n"
                                             "# Places\n"
                                             "-/CROSSWALK\n"
                                             "PARK\n");
    EXPECT_EQ(source.problems, Problems {});
    EXPECT_EQ(source.words(Spelling::British),
        (std::vector<std::string> { "BUS", "LORRY", "MOTORWAY", "TYRE", "PARK" }));
    EXPECT_EQ(source.words(Spelling::American),
        (std::vector<std::string> { "BUS", "TRUCK", "TIRE", "CROSSWALK", "PARK" }));
    // Six entries come from nine lines, since the two headings and the blank line give none. The
    // assertion ends the test before entries[4] could be read out of range.
    ASSERT_EQ(source.entries.size(), 6U);
    // Entry 4 is CROSSWALK. Its group is the text of the nearest "# " heading above it, and its
    // line number counts from 1 with headings and blank lines included, which makes it 8.
    EXPECT_EQ(source.entries[4].group, "Places");
    EXPECT_EQ(source.entries[4].line, 8);
}

TEST(Familiarity, ReadsATagForEachWordOfEachSection)
{
    // A section holds until the next bracketed heading, and its words may share a line or be
    // indented. The last line has two "#" signs because the comment must run from the first one to
    // the end of the line; otherwise its lower-case words would be reported as faults.
    const Familiarity read = readFamiliarity("# How well a child knows each word\n"
                                             "[easy]\n"
                                             "CAT DOG\n"
                                             "  SPOON\n"
                                             "[hard]\n"
                                             "ARTICHOKE   # seldom met # and seldom said\n");
    EXPECT_EQ(read.problems, Problems {});
    EXPECT_EQ(read.tags,
        (std::map<std::string, Level, std::less<>> { { "CAT", Level::Easy }, { "DOG", Level::Easy },
            { "SPOON", Level::Easy }, { "ARTICHOKE", Level::Hard } }));
}

TEST(PairTable, ReadsBothFormsOfEachLine)
{
    const PairTable read
        = readPairTable("# pairs\nGREY   GRAY\nFORTNIGHT -\n- CROSSWALK\nCOLOUR COLOR guard\n");
    EXPECT_EQ(read.problems, Problems {});
    ASSERT_EQ(read.pairs.size(), 4U);
    EXPECT_FALSE(read.pairs[0].guard);
    EXPECT_TRUE(read.pairs[3].guard);
    EXPECT_EQ(read.pairs[3].american, "COLOR");
    EXPECT_EQ(read.pairs[0].british, "GREY");
    EXPECT_EQ(read.pairs[0].american, "GRAY");
    // A "-" is stored as an empty string, so a reader of the pairs tells a lacking form by its
    // emptiness.
    EXPECT_EQ(read.pairs[1].american, "");
    EXPECT_EQ(read.pairs[2].british, "");
    EXPECT_EQ(read.pairs[2].line, 4);
}

TEST(ListData, NamesTheLineOfEveryFault)
{
    struct Case {
        const char* name;
        // Everything the reader reported for the text, compared as a whole list, so an extra
        // message fails the case just as a missing one does.
        Problems problems;
        Problems expected;
    };
    // An unknown heading opens no section, which is why "[easiest]" brings a second problem for
    // the CAT below it. A repeated word is reported on its later line, and except in the allowlist
    // the message also names the earlier one. Miss counts stop at 10, so 11 is refused.
    const Case cases[] = {
        { "a tag outside any section", readFamiliarity("CAT\n[easy]\nDOG\n").problems,
            { "line 1: \"CAT\" stands under no level's section" } },
        { "an unknown section", readFamiliarity("[easiest]\nCAT\n").problems,
            { "line 1: \"[easiest]\" is not a section \"[easy]\", \"[medium]\" or \"[hard]\"",
                "line 2: \"CAT\" stands under no level's section" } },
        { "a word tagged twice", readFamiliarity("[easy]\nCAT\n[hard]\nDOG CAT\n").problems,
            { "line 4: \"CAT\" is already tagged on line 2" } },
        { "a tag for no list word", readFamiliarity("[easy]\nCat\n").problems,
            { "line 2: \"Cat\" is not one word of 3 to 9 upper-case letters A to Z" } },
        { "a pair of three forms", readPairTable("GREY GRAY GRAYE\n").problems,
            { "line 1: \"GREY GRAY GRAYE\" is not a British and an American form, split by "
              "blanks, with \"-\" for a word one of them lacks, and \"guard\" after them or "
              "nothing" } },
        { "a pair of no form", readPairTable("- -\n").problems,
            { "line 1: \"- -\" is not a British and an American form, split by blanks, with "
              "\"-\" for a word one of them lacks, and \"guard\" after them or nothing" } },
        { "a pair of one form twice", readPairTable("GREY GREY\n").problems,
            { "line 1: \"GREY GREY\" gives the same form for both spellings" } },
        { "a word never to ship listed twice", readWordSet("PANSY\nKNOB PANSY\n").problems,
            { "line 2: \"PANSY\" is already listed on line 1" } },
        { "an allowed word with no reason", readAllowlist("CAFE\n").problems,
            { "line 1: \"CAFE\" is given no reason" } },
        { "an allowed word listed twice", readAllowlist("CAFE accented\nCAFE again\n").problems,
            { "line 2: \"CAFE\" is listed twice" } },
        { "a miss count of one spelling only", readMissTable("CAT 1\n").problems,
            { "line 1: \"CAT 1\" is not a word, then its misses in the British and in the "
              "American list (0 to 10, \"-\" where that list lacks it)" } },
        { "a miss count past a lost game", readMissTable("CAT 11 1\n").problems,
            { "line 1: \"CAT 11 1\" is not a word, then its misses in the British and in the "
              "American list (0 to 10, \"-\" where that list lacks it)" } },
        { "a miss count of no list", readMissTable("CAT - -\n").problems,
            { "line 1: \"CAT - -\" is not a word, then its misses in the British and in the "
              "American list (0 to 10, \"-\" where that list lacks it)" } },
        { "a word counted twice", readMissTable("CAT 1 1\nDOG 2 2\nCAT 1 1\n").problems,
            { "line 3: \"CAT\" is already counted on line 1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.problems, c.expected);
    }
}

TEST(Allowlist, KeepsTheReasonOfEachWord)
{
    // The reason is the rest of the line after the blanks that follow the word, with its quotes
    // and accented letter kept as written.
    const Allowlist read = readAllowlist("# why\nCAFE     written \"café\" there\n");
    EXPECT_EQ(read.problems, Problems {});
    EXPECT_EQ(read.reasons.at("CAFE"), "written \"café\" there");
}

TEST(MissTable, ReadsWhatItsWriterWrites)
{
    // One set of counts for each spelling, indexed by the value of the enum.
    std::array<MissCounts, Spellings.size()> counts;
    counts[static_cast<std::size_t>(Spelling::British)] = { { "CAT", 1 }, { "LORRY", 10 } };
    counts[static_cast<std::size_t>(Spelling::American)] = { { "CAT", 2 }, { "TRUCK", 0 } };
    const std::string text = missTableText(counts);
    // The rows merge both lists in alphabetical order, with the word padded to ten characters and
    // the first count to three. A "-" stands where that list lacks the word.
    EXPECT_NE(text.find("\nCAT       1  2\nLORRY     10 -\nTRUCK     -  0\n"), std::string::npos)
        << text;

    const MissTable read = readMissTable(text);
    EXPECT_EQ(read.problems, Problems {});
    // Reading back must keep "-" apart from 0: TRUCK has no British count at all, but an American
    // count of 0.
    EXPECT_EQ(read.in(Spelling::British), counts[static_cast<std::size_t>(Spelling::British)]);
    EXPECT_EQ(read.in(Spelling::American), counts[static_cast<std::size_t>(Spelling::American)]);
}

TEST(Dictionary, GivesTheLowerCaseEntriesOfLettersOnlyInUpperCase)
{
    // Capitals, an apostrophe, an accented letter (two bytes in UTF-8) and a hyphen each rule an
    // entry out. DOG shows that a carriage return before the line feed is dropped, and ZEBRA that
    // the last line needs no line feed.
    EXPECT_EQ(dictionaryWords("cat\nCat\nBoston\ncat's\ncaf\xc3\xa9\nx-ray\ndog\r\n\nzebra"),
        (std::vector<std::string> { "CAT", "DOG", "ZEBRA" }));
}
