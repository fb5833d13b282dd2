// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/list_data.h"
#include "lists/spelling/spelling.h"
#include "store/word_store.h"
#include "support/print_qstring.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

// Checks the word source for faults of form and for size, then compares the files the build made
// from it with that source, record by record. checkList turns the source bytes into one spelling's
// words, counts and form problems; sizeProblems judges those counts separately, so a short
// handwritten list can be tested for form alone. The WordListCheck tests run both helpers on lists
// made in memory, and the DefaultWordList tests apply them to the file behind WORDROP_WORD_LIST.
// The last test also moves the process into each folder it checks, because a WordStore takes the
// working directory.
constexpr int MinWords = 2000;
// A game of any length from four letters up must have words enough to stay fresh; three-letter
// words are left free.
constexpr int EveryLengthFrom = 4;
// Lengths 4 to 9 need 6 x 150 = 900 words, so MinWords is a demand of its own: a list can satisfy
// every length and still be 1100 words short.
constexpr int MinWordsPerLength = 150;

struct ListedWord {
    int line;
    QString text;
};

struct ListCheck {
    QList<ListedWord> words; // one spelling's, in the order of the file, as the build stores them
    // A length without words has no entry at all rather than a count of 0, so readers must allow
    // for a missing key.
    std::map<int, int> perLength; // letters -> words
    QStringList problems; // one per faulty line, naming it
};

// Reads the word source as the build does, and holds every line to the form the source is kept
// in: one upper-case word of 3 to 9 letters A to Z, or its British and American forms split by
// "/", each form listed once in its spelling, in alphabetical order within its group. A '#' line
// starts a new group.
ListCheck checkList(const QByteArray& bytes, Spelling spelling = Spelling::American)
{
    const WordSource source = readWordSource(std::string_view(bytes.constData(), bytes.size()));
    ListCheck check;
    // The problems belong to the whole source, not to the spelling asked for: a fault in a British
    // form is reported by an American check too.
    for (const std::string& problem : source.problems)
        check.problems.append(QString::fromStdString(problem));
    for (const SourceEntry& entry : source.entries) {
        const std::string& form = entry.in(spelling);
        // A pair may lack a word in one spelling. Such an entry is neither listed nor counted
        // here, so the two spellings can come to different totals.
        if (form.empty())
            continue;
        check.words.append({ entry.line, QString::fromStdString(form) });
        // size() counts bytes, which equals letters for a well-formed word of A to Z.
        ++check.perLength[int(form.size())];
    }
    return check;
}

// Empty means large enough. The total comes first, then the lengths from short to long, an order
// the tests compare exactly. A check without words gives seven problems: one for the total and one
// for each length from 4 to 9.
QStringList sizeProblems(const ListCheck& check)
{
    QStringList problems;
    if (check.words.size() < MinWords)
        problems.append(QStringLiteral("the list holds %1 words; it needs at least %2")
                            .arg(check.words.size())
                            .arg(MinWords));
    for (int letters = EveryLengthFrom; letters <= MaxLetters; ++letters) {
        const auto found = check.perLength.find(letters);
        const int words = found == check.perLength.end() ? 0 : found->second;
        if (words < MinWordsPerLength)
            problems.append(QStringLiteral("%1 words of %2 letters; at least %3 are needed")
                                .arg(words)
                                .arg(letters)
                                .arg(MinWordsPerLength));
    }
    return problems;
}

// Distinct words of the given length in alphabetical order, for lists of any size.
QStringList madeUpWords(int count, int letters)
{
    QStringList words;
    for (int n = 0; n < count; ++n) {
        QString word(letters, QLatin1Char('A'));
        // Writes n in base 26 from the right, with A as 0. For n = 27 and four letters, 27 % 26 =
        // 1 sets the last letter to B, the remaining 1 sets the one before it to B, and the word
        // is AABB. At a fixed width counting order is alphabetical order. Words stay distinct up
        // to 26 to the power of the length, 17576 for three letters; beyond that they repeat.
        for (int i = letters - 1, rest = n; i >= 0 && rest > 0; --i, rest /= 26)
            word[i] = QLatin1Char(char('A' + rest % 26));
        words.append(word);
    }
    return words;
}

// One group, in alphabetical order.
QByteArray listOf(QStringList words)
{
    // Sorts its own copy, so the caller's order survives. Lists of mixed lengths arrive grouped by
    // length, which checkList would report as out of order.
    words.sort();
    return "# Made up\n" + words.join(QLatin1Char('\n')).toLatin1() + '\n';
}

std::string joined(const QStringList& problems)
{
    return problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(WordListCheck, AcceptsGroupsUnderHeadingsWithBlankLinesBetween)
{
    const ListCheck check = checkList("# A heading\n"
                                      "# on two lines\n"
                                      "\n"
                                      "# Animals\n"
                                      "CAT\n"
                                      "DOG\n"
                                      "\n"
                                      "# Food\n"
                                      "APPLE\n"
                                      "BUTTERFLY\n");
    EXPECT_TRUE(check.problems.isEmpty()) << joined(check.problems);
    ASSERT_EQ(check.words.size(), 4);
    EXPECT_EQ(check.words[2].line, 9);
    EXPECT_EQ(check.words[2].text, QStringLiteral("APPLE"));
    EXPECT_EQ(check.perLength, (std::map<int, int> { { 3, 2 }, { 5, 1 }, { 9, 1 } }));
}

TEST(WordListCheck, NamesTheLineOfEveryFaultyWord)
{
    struct Case {
        const char* name;
        QByteArray list;
        QString problem;
    };
    // Each list has one fault, and the whole problem list is compared, so a second message about
    // the same line fails as well: the repeated DOG must not also be called out of order. In the
    // last case TIRE would stand correctly before TRUCK; only the British TYRE makes the order
    // wrong.
    const Case cases[] = {
        { "a word under three letters", "# Animals\nCAT\nOX\n",
            "line 3: \"OX\" is not one word of 3 to 9 upper-case letters A to Z" },
        { "a word over nine letters", "# Fruit\nWATERMELON\n",
            "line 2: \"WATERMELON\" is not one word of 3 to 9 upper-case letters A to Z" },
        { "lower case", "# Fruit\nApple\n",
            "line 2: \"Apple\" is not one word of 3 to 9 upper-case letters A to Z" },
        { "a letter outside A to Z", "# Places\nCAF\xC3\x89\n",
            "line 2: \"CAF\u00C9\" is not one word of 3 to 9 upper-case letters A to Z" },
        { "a digit", "# Toys\nR2D2\n",
            "line 2: \"R2D2\" is not one word of 3 to 9 upper-case letters A to Z" },
        { "two words on a line", "# Sweets\nICE CREAM\n",
            "line 2: \"ICE CREAM\" is not one word of 3 to 9 upper-case letters A to Z" },
        { "a blank after the word", "# Garden\nTREE \n",
            "line 2: \"TREE \" is not one word of 3 to 9 upper-case letters A to Z" },
        { "a line end from another system", "# Garden\nTREE\r\n",
            "line 2: \"TREE\r\" is not one word of 3 to 9 upper-case letters A to Z" },
        { "a word listed twice in one group", "# Animals\nCAT\nDOG\n\nDOG\n",
            "line 5: \"DOG\" is already listed on line 3" },
        { "a word listed again under another theme", "# Fruit\nORANGE\n# Colours\nORANGE\n",
            "line 4: \"ORANGE\" is already listed on line 2" },
        { "a group out of order", "# Animals\nCAT\nBEAR\nDOG\n",
            "line 3: \"BEAR\" is out of alphabetical order after \"CAT\" on line 2" },
        { "a pair with a lower-case form", "# Colours\nGREY/gray\n",
            "line 2: \"GREY/gray\" is not a British and an American form of 3 to 9 upper-case "
            "letters A to Z split by \"/\", with \"-\" for a word one of them lacks" },
        { "a pair of no form", "# Colours\n-/-\n",
            "line 2: \"-/-\" is not a British and an American form of 3 to 9 upper-case letters "
            "A to Z split by \"/\", with \"-\" for a word one of them lacks" },
        { "a pair of one form twice", "# Colours\nGREY/GREY\n",
            "line 2: \"GREY/GREY\" gives the same form for both spellings" },
        { "a form of a pair listed again", "# Colours\nGRAY\nGREY/GRAY\n",
            "line 3: \"GRAY\" is already listed on line 2" },
        { "a pair ordered by its British form", "# Transport\nTYRE/TIRE\nTRUCK\n",
            "line 3: \"TRUCK\" is out of alphabetical order after \"TYRE\" on line 2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListCheck check = checkList(c.list);
        EXPECT_EQ(check.problems, QStringList { c.problem });
    }
}

TEST(WordListCheck, OrderCountsWithinAGroupOnly)
{
    // APPLE sorts before DOG, so this list passes only if the heading between them restarts the
    // comparison.
    const ListCheck check = checkList("# Animals\nCAT\nDOG\n# Food\nAPPLE\nBREAD\n");
    EXPECT_TRUE(check.problems.isEmpty()) << joined(check.problems);
}

TEST(WordListCheck, RefusesAListTooSmallOrShortOfOneLength)
{
    // The nine-letter words come first, the three-letter ones last.
    QStringList enough;
    for (int letters = MaxLetters; letters >= EveryLengthFrom; --letters)
        enough += madeUpWords(MinWordsPerLength, letters);
    // Six lengths of 150 words make 900, so 1100 three-letter words bring the list to exactly
    // 2000. Three-letter words have no minimum, so dropping one from the end affects the total
    // alone.
    enough += madeUpWords(MinWords - int(enough.size()), MinLetters);

    struct Case {
        const char* name;
        QStringList words;
        QStringList problems;
    };
    // Dropping the first word takes a nine-letter one and so breaks two rules at once, 1999 in all
    // and 149 of its length. The last case has the opposite shape: 2000 words meet the total while
    // five lengths have none.
    const Case cases[] = {
        { "just enough", enough, {} },
        { "one word short", enough.mid(0, MinWords - 1),
            { "the list holds 1999 words; it needs at least 2000" } },
        { "one nine-letter word short", enough.mid(1),
            { "the list holds 1999 words; it needs at least 2000",
                "149 words of 9 letters; at least 150 are needed" } },
        { "many words, all of nine letters", madeUpWords(MinWords, MaxLetters),
            { "0 words of 4 letters; at least 150 are needed",
                "0 words of 5 letters; at least 150 are needed",
                "0 words of 6 letters; at least 150 are needed",
                "0 words of 7 letters; at least 150 are needed",
                "0 words of 8 letters; at least 150 are needed" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListCheck check = checkList(listOf(c.words));
        // The form must be right first, so that what follows is about size only.
        ASSERT_TRUE(check.problems.isEmpty()) << joined(check.problems);
        EXPECT_EQ(sizeProblems(check), c.problems);
    }
}

TEST(DefaultWordList, IsWellFormedAndLargeEnoughInEachSpelling)
{
    QFile file(QStringLiteral(WORDROP_WORD_LIST));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << WORDROP_WORD_LIST;
    const QByteArray bytes = file.readAll();
    for (const Spelling spelling : Spellings) {
        const std::string tag(spellingTag(spelling));
        SCOPED_TRACE(tag);
        const ListCheck check = checkList(bytes, spelling);

        // ADD_FAILURE lets the test go on, so one run names every faulty line and every shortage
        // in both spellings.
        for (const QString& problem : check.problems)
            ADD_FAILURE() << WORDROP_WORD_LIST << ", " << problem.toStdString();
        for (const QString& problem : sizeProblems(check))
            ADD_FAILURE() << WORDROP_WORD_LIST << " (" << tag << "): " << problem.toStdString();

        std::cout << tag << ": " << check.words.size() << " words";
        for (const auto& [letters, words] : check.perLength)
            std::cout << "; " << letters << " letters: " << words;
        std::cout << std::endl;
    }
}

// The files an installation starts with hold the list of their spelling, word for word and in
// its order; the build tree's own list is the American one.
TEST(DefaultWordList, BuildWritesEveryWordInOrder)
{
    QFile file(QStringLiteral(WORDROP_WORD_LIST));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << WORDROP_WORD_LIST;
    const QByteArray bytes = file.readAll();
    const std::pair<const char*, Spelling> folders[] = {
        { "", Spelling::American },
        { "/en-US", Spelling::American },
        { "/en-GB", Spelling::British },
    };
    for (const auto& [folder, spelling] : folders) {
        const QString dir = QStringLiteral(WORDROP_SEEDED_LIST_DIR) + QString::fromLatin1(folder);
        SCOPED_TRACE(dir.toStdString());
        const ListCheck check = checkList(bytes, spelling);
        // The build stores a faulty word as well (upper-cased), so the records no longer line up.
        ASSERT_TRUE(check.problems.isEmpty()) << "the list itself is faulty:\n"
                                              << joined(check.problems);
        ASSERT_FALSE(check.words.isEmpty());

        // The store takes the working directory when it is made, so the change must come first.
        // The directory is shared by the whole process, hence the return to the previous one at
        // the end of the round.
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir));
        const WordStore store = WordStore::inWorkingDirectory();

        Result<CountFile> count = store.openCount();
        ASSERT_TRUE(count) << count.error().text.toStdString();
        const Result<int> n = count.value().readNumber();
        count.value().close();
        ASSERT_TRUE(n) << n.error().text.toStdString();
        // The loop below reads only as many records as the list has words; a count that is too
        // high would show up here alone.
        EXPECT_EQ(n.value(), check.words.size());

        Result<WordsFile> words = store.openWords();
        ASSERT_TRUE(words) << words.error().text.toStdString();
        for (qsizetype i = 0; i < check.words.size(); ++i) {
            // Records are numbered from 1, the list from 0.
            const Result<QString> word = words.value().readWord(int(i + 1));
            ASSERT_TRUE(word) << "record " << i + 1 << ": " << word.error().text.toStdString();
            EXPECT_EQ(word.value(), check.words[i].text)
                << "record " << i + 1 << ", from line " << check.words[i].line;
        }
        words.value().close();
        QDir::setCurrent(previous);
    }
}
