// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-words run in-process: arguments and input in; exit status, output, messages and the
// bytes of both files out.

#include "tools/words_command.h"

#include "support/print_qstring.h"
#include "wordrop_version.h"
#include "work_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using wordsCommand::Done;
using wordsCommand::Refused;
using wordsCommand::WrongUsage;

// The two files of a list as bytes; nothing for a file that is not there.
struct Files {
    // The bytes of stat.dat: the number of words in decimal and a line end, such as 3, CR, LF.
    // Tests also put other bytes here to damage the count.
    std::optional<QByteArray> count;
    // The bytes of words.txt: records of 20 bytes, two for the length with the low byte first and
    // 18 for the word. The last record may be cut short after its word.
    std::optional<QByteArray> words;
};

Files list(const QList<QByteArray>& words)
{
    // The count is taken from the same words, so the two files agree: CAT and DOG give a count of
    // 2 and 40 bytes of records. Words are given as code page bytes, É as C9. A test that needs a
    // mismatch builds its Files by hand.
    return { QByteArray::number(words.size()) + "\r\n", WorkDir::records(words) };
}

// Neither file exists. This is not the same as an empty list, which has a count of 0 and an empty
// words file.
const Files NoList {};

void put(const WorkDir& dir, const Files& files)
{
    // An absent file is skipped, not deleted, so this gives the state asked for only in a folder
    // that does not hold a list yet.
    if (files.count)
        dir.write("stat.dat", *files.count);
    if (files.words)
        dir.write("words.txt", *files.words);
}

Files taken(const WorkDir& dir)
{
    // A missing file stays nullopt instead of becoming empty bytes, so a command that creates an
    // empty file where there was none is noticed.
    Files files;
    if (dir.exists("stat.dat"))
        files.count = dir.read("stat.dat");
    if (dir.exists("words.txt"))
        files.words = dir.read("words.txt");
    return files;
}

QByteArray shownBytes(const std::optional<QByteArray>& bytes)
{
    // Hex makes line ends and zero bytes readable in a failure. An empty file gives an empty
    // string and a missing one a text that no hex can equal, so the two never compare as the same.
    return bytes ? bytes->toHex(' ') : QByteArray("(absent)");
}

void expectFiles(const Files& actual, const Files& expected)
{
    // Both checks are EXPECT, so a failure in the count still shows the words: a change that wrote
    // just one of the files can be told from one that wrote both wrongly.
    EXPECT_EQ(shownBytes(actual.count), shownBytes(expected.count)) << "stat.dat";
    EXPECT_EQ(shownBytes(actual.words), shownBytes(expected.words)) << "words.txt";
}

// What a run gave, with its bytes read as UTF-8 and the work folder's paths turned back into
// placeholders, so that a table can hold the expected text although the folder differs from run to
// run.
struct Ran {
    int status;
    QString out;
    QString err;
};

// Runs the command on the list in dir; "{DIR}" in an argument or an expected text stands for
// the folder, "{LIST}" for dir's list.txt.
Ran run(const WorkDir& dir, QStringList arguments, const QByteArray& input = {},
    std::optional<PlayerFolder> player = std::nullopt)
{
    for (QString& argument : arguments) {
        argument.replace(QLatin1String("{DIR}"), dir.path());
        argument.replace(QLatin1String("{LIST}"), dir.filePath("list.txt"));
    }
    wordsCommand::Call call;
    call.arguments = arguments;
    call.playerFolder = player ? *player
                               : PlayerFolder { {},
                                     QStringLiteral("HOME is not set, so there is "
                                                    "no folder for your word list") };
    call.readInput = TextList::sourceOf(input);
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    auto unplaced = [&](const QByteArray& bytes) {
        return QString::fromUtf8(bytes)
            .replace(dir.filePath("list.txt"), QLatin1String("{LIST}"))
            .replace(dir.path(), QLatin1String("{DIR}"));
    };
    return { outcome.status, unplaced(outcome.out), unplaced(outcome.err) };
}

// The usual starting list. Its order matters to the tables below: CAT is record 1, DOG 2 and APPLE
// 3, and a first addition becomes record 4.
const Files Three = list({ "CAT", "DOG", "APPLE" });

} // namespace

TEST(WordsUsage, AnswersHelpAndVersionAndRefusesWrongUsageWritingNothing)
{
    // Each row pins the first line alone. The rest of the help has a test of its own, and the line
    // that ends a wrong-usage message is checked once for all such rows below.
    const struct {
        const char* what;
        QStringList arguments;
        int status;
        const char* firstLine; // of the output for status 0, of the messages otherwise
    } cases[] = {
        { "help", { "--help" }, Done,
            "Usage: wordrop-words [--folder DIR] OPERATION [ARGUMENT...]" },
        { "short help", { "-h" }, Done,
            "Usage: wordrop-words [--folder DIR] OPERATION [ARGUMENT...]" },
        { "help after an operation", { "list", "--help" }, Done,
            "Usage: wordrop-words [--folder DIR] OPERATION [ARGUMENT...]" },
        { "version", { "--version" }, Done, "wordrop-words " WORDROP_VERSION },
        { "nothing", {}, WrongUsage, "wordrop-words: no operation given" },
        { "an unknown operation", { "--folder", "{DIR}", "show" }, WrongUsage,
            "wordrop-words: unknown operation \"show\"" },
        { "an unknown option", { "--folder", "{DIR}", "list", "-n" }, WrongUsage,
            "wordrop-words: unknown option \"-n\"" },
        { "a folder not named", { "list", "--folder" }, WrongUsage,
            "wordrop-words: --folder needs a folder" },
        { "an empty folder", { "--folder=", "list" }, WrongUsage,
            "wordrop-words: --folder needs a folder" },
        { "two folders", { "--folder", "{DIR}", "--folder", "{DIR}", "list" }, WrongUsage,
            "wordrop-words: --folder is given twice" },
        { "list with a word", { "--folder", "{DIR}", "list", "CAT" }, WrongUsage,
            "wordrop-words: list takes no argument" },
        { "add without a word", { "--folder", "{DIR}", "add" }, WrongUsage,
            "wordrop-words: add needs a word" },
        { "import without a file", { "--folder", "{DIR}", "import" }, WrongUsage,
            "wordrop-words: import needs a file" },
        { "replace with two files", { "--folder", "{DIR}", "replace", "a", "b" }, WrongUsage,
            "wordrop-words: replace takes one file" },
        { "numbered count", { "--folder", "{DIR}", "count", "--numbered" }, WrongUsage,
            "wordrop-words: --numbered goes with list only" },
        { "a word like an option", { "--folder", "{DIR}", "add", "-X" }, WrongUsage,
            "wordrop-words: unknown option \"-X\"" },
        // Without --folder, the player's folder; here there is none.
        { "no player's folder", { "list" }, Refused,
            "wordrop-words: HOME is not set, so there is no folder for your word list; name one "
            "with --folder" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        // The list is there even for rows that never name it, so that the comparison at the end
        // has something to lose.
        put(dir, Three);
        const Ran ran = run(dir, c.arguments);
        EXPECT_EQ(ran.status, c.status) << ran.err.toStdString();
        // An answer that was asked for goes to standard output and a complaint to the messages, so
        // the status decides which stream holds the first line.
        const QString& said = c.status == Done ? ran.out : ran.err;
        EXPECT_EQ(said.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.firstLine));
        // Only wrong usage is followed by the usage line. The row without a player's folder is
        // well-formed but cannot be carried out: it is Refused, and gets its reason without that
        // line.
        if (c.status == WrongUsage) {
            EXPECT_TRUE(ran.out.isEmpty());
            EXPECT_TRUE(ran.err.endsWith(
                QLatin1String("Usage: wordrop-words [--folder DIR] OPERATION [ARGUMENT...]\n")));
        }
        expectFiles(taken(dir), Three);
    }
}

TEST(WordsUsage, HelpNamesEveryOperationAndTheExitStatuses)
{
    WorkDir dir;
    const Ran ran = run(dir, { "--help" });
    // Each piece is looked for by itself, so the help can be reordered or reworded around them; a
    // new operation has to be added here to be covered. The piece that is missing is printed on
    // failure.
    for (const char* named : { "list [--numbered]", "count", "check", "repair", "add WORD...",
             "import FILE", "replace FILE", "remove WORD...", "prepare", "--folder DIR", "0 done",
             "1 refused or damaged", "2 wrong usage", "wordrop-words(6)" })
        EXPECT_TRUE(ran.out.contains(QLatin1String(named))) << named;
}

namespace {

// Each operation of the manual page's synopsis as "NAME OPERANDS", its operands as the help
// writes them ("WORD...", "FILE", "[--numbered]").
QStringList synopsisOperations()
{
    QFile page(QStringLiteral(WORDROP_WORDS_MAN_PAGE));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
    const qsizetype start = lines.indexOf(QStringLiteral(".SH SYNOPSIS"));
    EXPECT_GE(start, 0);
    QStringList operations;
    QStringList names;
    QString operands;
    auto endForm = [&] {
        for (const QString& name : names)
            operations.append(operands.isEmpty() ? name : name + QLatin1Char(' ') + operands);
        names.clear();
        operands.clear();
    };
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].startsWith(QLatin1String(".SH"));
         ++i) {
        QString line = lines[i];
        line.replace(QLatin1String("\\-"), QLatin1String("-"));
        if (line == QLatin1String(".br") || line == QLatin1String(".B wordrop-words")) {
            endForm();
            continue;
        }
        const QString macro = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (rest.contains(QLatin1String("--folder")) || rest == QLatin1String("DIR ]"))
            continue;
        if (macro == QLatin1String(".B") || macro == QLatin1String(".BR")) {
            if (rest.startsWith(QLatin1String("--")))
                continue; // --help | --version
            for (QString name : rest.split(QStringLiteral(" \" | \" ")))
                names.append(name.remove(QLatin1Char('"')).trimmed());
        } else if (macro == QLatin1String(".RB")) {
            operands = rest.simplified().remove(QLatin1Char(' '));
        } else if (macro == QLatin1String(".IR") || macro == QLatin1String(".I")) {
            operands = rest.simplified().remove(QLatin1Char(' '));
        }
    }
    endForm();
    return operations;
}

} // namespace

TEST(WordsUsage, TheManualPagesSynopsisAndTheHelpAreTheTableOfOperations)
{
    QStringList table;
    const QString help = QString::fromUtf8(wordsCommand::helpText());
    std::vector<int (wordsCommand::Command::*)(const QStringList&)> handlers;
    for (const wordsCommand::Operation& operation : wordsCommand::operations()) {
        SCOPED_TRACE(operation.name);
        const QString usage = *operation.operands ? QStringLiteral("%1 %2").arg(
                                  QLatin1String(operation.name), QLatin1String(operation.operands))
                                                  : QString::fromLatin1(operation.name);
        table.append(usage);
        // Its line of the help: the usage, then the first line of its help text.
        const QString first = QString::fromLatin1(operation.help).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(help.contains(QStringLiteral("  %1 %2\n").arg(usage.leftJustified(19), first)))
            << help.toStdString();
        // Each row runs a handler of its own: no operation runs another's.
        EXPECT_NE(operation.handler, nullptr);
        EXPECT_EQ(std::find(handlers.begin(), handlers.end(), operation.handler), handlers.end());
        handlers.push_back(operation.handler);
    }
    QStringList synopsis = synopsisOperations();
    synopsis.sort();
    table.sort();
    EXPECT_EQ(synopsis, table);
}

TEST(WordsReading, ListAndCountShowTheWordsAsTheGameWouldDrawThem)
{
    // The count decides what belongs to the list. With a count of 2 and three records, OLD is not
    // shown. With a count of 2 and 24 bytes, the second record is a length of 2 and the letters OX
    // with no padding, and it still counts as whole.
    const struct {
        const char* what;
        Files files;
        QStringList arguments;
        const char* out;
    } cases[] = {
        { "list", Three, { "list" }, "CAT\nDOG\nAPPLE\n" },
        { "numbered", Three, { "list", "--numbered" }, "1 CAT\n2 DOG\n3 APPLE\n" },
        { "count", Three, { "count" }, "3\n" },
        // One word is one line: a line break in a record is shown by its code point.
        { "a control character", list({ "A\nB", "\xC9T\xC9" }), { "list" },
            "AU+000AB\n\xC3\x89T\xC3\x89\n" },
        { "records after the count are not the list",
            { QByteArray("2\r\n"), WorkDir::records({ "CAT", "DOG", "OLD" }) }, { "list" },
            "CAT\nDOG\n" },
        { "a short last record",
            { QByteArray("2"), WorkDir::records({ "CAT" }) + QByteArray("\x02\x00OX", 4) },
            { "list" }, "CAT\nOX\n" },
        { "an empty list", { QByteArray("0\r\n"), QByteArray() }, { "count" }, "0\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        put(dir, c.files);
        const Ran ran = run(dir, QStringList { "--folder", "{DIR}" } + c.arguments);
        EXPECT_EQ(ran.status, Done) << ran.err.toStdString();
        EXPECT_EQ(ran.out, QString::fromUtf8(c.out));
        // Nothing is said about records after the count: they are no reason for list to complain,
        // and only check mentions them.
        EXPECT_EQ(ran.err, QString());
        expectFiles(taken(dir), c.files);
    }
}

TEST(WordsReading, CheckReportsEachFaultByItsRecordAndPassesOnlyAWinnableList)
{
    // A good record, then one whose length bytes say 0x13, which is 19 and one more than a record
    // can hold. The size 2 is given because the zero byte would otherwise end the literal.
    const QByteArray bad
        = WorkDir::records({ "CAT" }) + QByteArray("\x13\x00", 2) + QByteArray(18, 'A');
    // A note leaves the status at Done, while one problem is enough for Refused; the last line
    // counts the problems and not the notes. The advice goes by the fault: repair for a count that
    // is missing, unreadable or too high, remove for a word that spoils a game.
    const struct {
        const char* what;
        Files files;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        { "a good list", Three, Done, "3 words: every game can be played and won\n", "" },
        { "duplicates are notes", list({ "CAT", "DOG", "CAT" }), Done,
            "note: record 3: \"CAT\" is also record 1\n"
            "3 words: every game can be played and won\n",
            "" },
        { "records after the last counted are a note",
            { QByteArray("1\r\n"), WorkDir::records({ "CAT", "DOG" }) }, Done,
            "note: words.txt holds 1 whole record after the last one counted; no game draws "
            "them\n1 word: every game can be played and won\n",
            "" },
        { "no count file", { std::nullopt, Three.words }, Refused,
            "stat.dat is missing, so no game can start\n1 problem\n",
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\n" },
        { "no number", { QByteArray("three\r\n"), Three.words }, Refused,
            "stat.dat holds no number, so no game can start\n1 problem\n",
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\n" },
        { "a byte-order mark",
            { QByteArray("\xEF\xBB\xBF"
                         "3\r\n"),
                Three.words },
            Refused, "stat.dat begins with a byte-order mark, so no game can start\n1 problem\n",
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\n" },
        { "a count of 0", { QByteArray("0\r\n"), Three.words }, Refused,
            "stat.dat counts 0 words, so no game can start\n1 problem\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
        { "a count beyond the records", { QByteArray("5\r\n"), Three.words }, Refused,
            "stat.dat counts 5 words, but words.txt holds only 3 whole records\n1 problem\n",
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\n" },
        { "a length beyond a record", { QByteArray("2\r\n"), bad }, Refused,
            "stat.dat counts 2 words, but words.txt holds only 1 whole record\n"
            "record 2: its length says 19 bytes, and a record holds at most 18\n2 problems\n",
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\n" },
        { "a stored 12", list({ "CAT", "12" }), Refused,
            "record 2: \"12\" holds the digit 1, which the game never takes as a guess\n"
            "1 problem\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
        { "the digit 0 is a guess", list({ "R2D0" }), Refused,
            "record 1: \"R2D0\" holds the digit 2, which the game never takes as a guess\n"
            "1 problem\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
        { "lower case", list({ "CAT", "dOG" }), Refused,
            "record 2: \"dOG\" holds the lower-case letter \"d\", which a guess never reveals\n"
            "1 problem\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
        { "an empty record", list({ "CAT", "" }), Refused,
            "record 2: the word is empty, so a game that draws it can only be lost\n1 problem\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
        { "too long", list({ "ELEPHANTINE" }), Refused,
            "record 1: \"ELEPHANTINE\" has 11 characters; the game shows at most 9 and ends on "
            "it\n1 problem\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
        { "a byte of no character", list({ "CA\x81T" }), Refused,
            "record 1: \"CAU+0081T\" holds the byte 0x81, which is no character of the list's "
            "code page (Windows-1252)\n1 problem\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
        { "an invisible character", list({ "DO\tG" }), Refused,
            "record 1: \"DOU+0009G\" holds the invisible character U+0009, which a player "
            "cannot type\n1 problem\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
        { "every fault of one record, in order",
            list({ "ab1\x90"
                   "CDEFGHIJ" }),
            Refused,
            "record 1: \"ab1U+0090CDEFGHIJ\" holds the byte 0x90, which is no character of the "
            "list's code page (Windows-1252)\n"
            "record 1: \"ab1U+0090CDEFGHIJ\" has 12 characters; the game shows at most 9 and "
            "ends on it\n"
            "record 1: \"ab1U+0090CDEFGHIJ\" holds the lower-case letter \"a\", which a guess "
            "never reveals\n"
            "record 1: \"ab1U+0090CDEFGHIJ\" holds the digit 1, which the game never takes as a "
            "guess\n4 problems\n",
            "wordrop-words: wordrop-words remove WORD takes a word out of the list\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        put(dir, c.files);
        const Ran ran = run(dir, { "--folder", "{DIR}", "check" });
        EXPECT_EQ(ran.status, c.status);
        // Comparing the whole text pins the order of the faults too. The last row holds a, b, 1,
        // the byte 0x90 and eight more letters, 12 characters in all. Its faults come as byte,
        // length, lower case, digit, and for lower case just the first letter, a, is named.
        EXPECT_EQ(ran.out, QString::fromUtf8(c.out));
        EXPECT_EQ(ran.err, QString::fromUtf8(c.err));
        // check reports and does not mend: even a list that repair could put right keeps its
        // bytes.
        expectFiles(taken(dir), c.files);
    }
}

TEST(WordsReading, ListAndCountOnADamagedListSayWhatIsWrongAndWriteNothing)
{
    // A list with one file missing is damaged, but a folder with neither file simply has no list
    // yet. The two need different advice, since repair has nothing to count where there are no
    // records.
    const struct {
        const char* what;
        Files files;
        const char* err;
    } cases[] = {
        { "no count file", { std::nullopt, Three.words },
            "wordrop-words: the word list in \"{DIR}\" is damaged:\n"
            "wordrop-words: stat.dat is missing, so no game can start\n"
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\n" },
        { "no words file", { QByteArray("3\r\n"), std::nullopt },
            "wordrop-words: the word list in \"{DIR}\" is damaged:\n"
            "wordrop-words: stat.dat counts 3 words, but words.txt holds only 0 whole records\n"
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\n" },
        { "no list at all", NoList,
            "wordrop-words: there is no word list in \"{DIR}\" yet; wordrop-words replace FILE "
            "makes one from a text file\n" },
    };
    for (const auto& c : cases) {
        // Both operations have to give the same message for the same damage, so one expected text
        // serves the two of them.
        for (const char* operation : { "list", "count" }) {
            SCOPED_TRACE(std::string(c.what) + ", " + operation);
            WorkDir dir;
            put(dir, c.files);
            const Ran ran = run(dir, { "--folder", "{DIR}", operation });
            EXPECT_EQ(ran.status, Refused);
            // Nothing may reach standard output before the damage is found, or a script reading it
            // would take a part for the whole list.
            EXPECT_EQ(ran.out, QString());
            EXPECT_EQ(ran.err, QString::fromUtf8(c.err));
            expectFiles(taken(dir), c.files);
        }
    }
}

TEST(WordsChanges, EachChangeWritesTheNewListOrNothing)
{
    const struct {
        const char* what;
        Files before;
        QStringList arguments;
        QByteArray listFile; // list.txt, when the case names one
        int status;
        const char* out;
        const char* err;
        Files after;
    } cases[] = {
        { "add upper-cases and appends", Three, { "add", "dog", "zebra", "\xC3\xA9t\xC3\xA9" }, {},
            Done, "4 ZEBRA\n5 \xC3\x89T\xC3\x89\n",
            "wordrop-words: note: \"DOG\" is already in the list (record 2); not added again\n",
            list({ "CAT", "DOG", "APPLE", "ZEBRA", "\xC9T\xC9" }) },
        { "add takes a word given twice once", Three, { "add", "owl", "OWL" }, {}, Done, "4 OWL\n",
            "wordrop-words: note: \"OWL\" is given twice; it goes in once\n",
            list({ "CAT", "DOG", "APPLE", "OWL" }) },
        { "add keeps blanks, 0 and punctuation as the editor does", Three,
            { "add", " ICE CAP", "D0G", "T-REX!" }, {}, Done, "4  ICE CAP\n5 D0G\n6 T-REX!\n", "",
            list({ "CAT", "DOG", "APPLE", " ICE CAP", "D0G", "T-REX!" }) },
        { "add refuses a digit from 1 to 9 among them", Three,
            { "add", " ICE CAP", "R2D0", "T-REX!" }, {}, Refused, "",
            "wordrop-words: \"R2D0\" holds the digit 2, which the game never takes as a guess, "
            "so no game could be won on it\nwordrop-words: nothing was added\n",
            Three },
        { "add refuses all when one is refused", Three,
            { "add", "OWL", "12", "ELEPHANTINE", "DO\tG", "\xE2\x82\xAC\xF0\x9F\x98\x80", "" }, {},
            Refused, "",
            "wordrop-words: \"12\" holds the digit 1, which the game never takes as a guess, so "
            "no game could be won on it\n"
            "wordrop-words: \"ELEPHANTINE\" has 11 characters; a word has at most 9\n"
            "wordrop-words: \"DOU+0009G\" holds the invisible character U+0009, which a player "
            "cannot type\n"
            "wordrop-words: \"\xE2\x82\xAC\xF0\x9F\x98\x80\" holds \"\xF0\x9F\x98\x80\", which "
            "the word list cannot store\n"
            "wordrop-words: the word is empty\n"
            "wordrop-words: nothing was added\n",
            Three },
        { "add quotes a long word by its start", Three,
            { "add", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ" }, {}, Refused, "",
            "wordrop-words: \"ABCDEFGHIJKLMNOP...\" has 52 characters; a word has at most 9\n"
            "wordrop-words: nothing was added\n",
            Three },
        { "add after -- takes a word like an option", Three, { "add", "--", "-X-" }, {}, Done,
            "4 -X-\n", "", list({ "CAT", "DOG", "APPLE", "-X-" }) },
        { "add only duplicates", Three, { "add", "cat" }, {}, Done, "",
            "wordrop-words: note: \"CAT\" is already in the list (record 1); not added again\n"
            "wordrop-words: nothing new to add\n",
            Three },
        { "add where there is no list", NoList, { "add", "OWL" }, {}, Refused, "",
            "wordrop-words: there is no word list in \"{DIR}\" yet; wordrop-words replace FILE "
            "makes one from a text file\n",
            NoList },
        { "add to a damaged list", { QByteArray("4\r\n"), Three.words }, { "add", "OWL" }, {},
            Refused, "",
            "wordrop-words: the word list in \"{DIR}\" is damaged:\n"
            "wordrop-words: stat.dat counts 4 words, but words.txt holds only 3 whole records\n"
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\nwordrop-words: nothing was changed\n",
            { QByteArray("4\r\n"), Three.words } },
        { "add over uncounted records", { QByteArray("2\r\n"), Three.words }, { "add", "OWL" }, {},
            Done, "3 OWL\n", "", list({ "CAT", "DOG", "OWL" }) },
        { "import: BOM, CRLF, blanks, comments", Three, { "import", "{LIST}" },
            "\xEF\xBB\xBF# this week\r\n  owl \r\n\r\n\tdog\r\n# 12\r\nbee\r\nowl\r\n", Done,
            "4 OWL\n5 BEE\n",
            "wordrop-words: {LIST}:4: note: \"DOG\" is already in the list (record 2); not added "
            "again\n"
            "wordrop-words: {LIST}:7: note: \"OWL\" is given twice; it goes in once\n",
            list({ "CAT", "DOG", "APPLE", "OWL", "BEE" }) },
        { "import names every refused line", Three, { "import", "{LIST}" },
            "owl\n12\nbee\nELEPHANTINE\n", Refused, "",
            "wordrop-words: {LIST}:2: \"12\" holds the digit 1, which the game never takes as a "
            "guess, so no game could be won on it\n"
            "wordrop-words: {LIST}:4: \"ELEPHANTINE\" has 11 characters; a word has at most 9\n"
            "wordrop-words: nothing was added\n",
            Three },
        { "import refuses a file that is not UTF-8 at its first bad line", Three,
            { "import", "{LIST}" }, "owl\nbee\n\xE9t\xE9\nfox\n\xFF\n", Refused, "",
            "wordrop-words: {LIST}:3: is not UTF-8 text; the file is refused and nothing was "
            "changed\n",
            Three },
        { "import refuses a file whose lines end in CR alone", Three, { "import", "{LIST}" },
            "owl\rbee\rfox\r", Refused, "",
            "wordrop-words: {LIST}:1: ends a line in a carriage return alone (CR), so the file is "
            "not one word a line; save it with LF or CRLF line ends; the file is refused and "
            "nothing was changed\n",
            Three },
        { "import refuses a line longer than any word, quoting only its start", Three,
            { "import", "{LIST}" }, "owl\n" + QByteArray(100000, 'x') + "\nbee\n", Refused, "",
            "wordrop-words: {LIST}:2: is longer than any word can be (more than 4096 bytes, "
            "starting \"xxxxxxxxxxxxxxxx...\"); the file is refused and nothing was changed\n",
            Three },
        { "import refuses a byte-order mark after the start", Three, { "import", "{LIST}" },
            "owl\n\xEF\xBB\xBF"
            "bee\n",
            Refused, "",
            "wordrop-words: {LIST}:2: holds a byte-order mark (U+FEFF), which belongs only at the "
            "very start of a file; it may be two files joined together; the file is refused and "
            "nothing was changed\n",
            Three },
        { "import of a missing file", Three, { "import", "{DIR}/none.txt" }, {}, Refused, "",
            "wordrop-words: {DIR}/none.txt: No such file or directory; nothing was changed\n",
            Three },
        { "import of a file with no word", Three, { "import", "{LIST}" }, "# nothing\n\n", Done, "",
            "wordrop-words: nothing new to add\n", Three },
        { "replace with a longer list", Three, { "replace", "{LIST}" }, "owl\nbee\nfox\nemu\n",
            Done, "1 OWL\n2 BEE\n3 FOX\n4 EMU\n", "", list({ "OWL", "BEE", "FOX", "EMU" }) },
        { "replace with a shorter list, each word once", Three, { "replace", "{LIST}" },
            "owl\nOWL\n", Done, "1 OWL\n",
            "wordrop-words: {LIST}:2: note: \"OWL\" is given twice; it goes in once\n",
            list({ "OWL" }) },
        { "replace makes a list where there is none", NoList, { "replace", "{LIST}" }, "owl\n",
            Done, "1 OWL\n", "", list({ "OWL" }) },
        { "replace mends a list whose count is lost", { std::nullopt, Three.words },
            { "replace", "{LIST}" }, "owl\n", Done, "1 OWL\n", "", list({ "OWL" }) },
        { "replace refuses a file with no word", Three, { "replace", "{LIST}" }, "# none\n",
            Refused, "",
            "wordrop-words: {LIST} holds no word; a list needs at least one, and nothing was "
            "changed\n",
            Three },
        { "replace refuses all when one is refused", Three, { "replace", "{LIST}" }, "owl\nb1rd\n",
            Refused, "",
            "wordrop-words: {LIST}:2: \"b1rd\" holds the digit 1, which the game never takes as "
            "a guess, so no game could be won on it\nwordrop-words: nothing was changed\n",
            Three },
        { "replace from standard input", Three, { "replace", "-" }, {}, Done, "1 GNU\n", "",
            list({ "GNU" }) },
        // A plain word and a word of other characters are one word where they are stored alike:
        // an accent typed as its own mark, the Kelvin sign, blanks beyond ASCII around it.
        { "replace takes a word once whatever form it is given in", Three, { "replace", "{LIST}" },
            "cafe\nCAF\xC3\x89\ncafe\xCC\x81\n\xE2\x84\xAA"
            "at\nkat\n \xC2\xA0Kat\xE3\x80\x80\nowl\n",
            Done, "1 CAFE\n2 CAF\xC3\x89\n3 KAT\n4 OWL\n",
            "wordrop-words: {LIST}:3: note: \"CAF\xC3\x89\" is given twice; it goes in once\n"
            "wordrop-words: {LIST}:5: note: \"KAT\" is given twice; it goes in once\n"
            "wordrop-words: {LIST}:6: note: \"KAT\" is given twice; it goes in once\n",
            list({ "CAFE", "CAF\xC9", "KAT", "OWL" }) },
        { "replace names each refused word and each repeat in their order", Three,
            { "replace", "{LIST}" },
            "owl\nOWL\nb1rd\n\xE2\x84\xAA"
            "at\nkat\n",
            Refused, "",
            "wordrop-words: {LIST}:2: note: \"OWL\" is given twice; it goes in once\n"
            "wordrop-words: {LIST}:3: \"b1rd\" holds the digit 1, which the game never takes as "
            "a guess, so no game could be won on it\n"
            "wordrop-words: {LIST}:5: note: \"KAT\" is given twice; it goes in once\n"
            "wordrop-words: nothing was changed\n",
            Three },
        { "remove moves the last record into the freed place",
            list({ "CAT", "ELEPHNAT", "DOG", "OWL" }), { "remove", "elephnat" }, {}, Done,
            "2 ELEPHNAT\n", "", list({ "CAT", "OWL", "DOG" }) },
        { "remove takes every record of a word, lower case too",
            list({ "CAT", "dog", "OWL", "DOG", "BEE", "EMU" }), { "remove", "Dog", "CAT" }, {},
            Done, "1 CAT\n2 dog\n4 DOG\n", "", list({ "EMU", "BEE", "OWL" }) },
        // A record is compared eight bytes at a time, upper-cased eight letters at once.
        { "remove of a long word stored in lower case by hand",
            list({ "CAT", "strawberry", "DOG", "OWL" }), { "remove", "StrawBerry" }, {}, Done,
            "2 strawberry\n", "", list({ "CAT", "OWL", "DOG" }) },
        { "remove never takes the characters beside the letters for letters",
            list({ "A@B", "A[B", "CAT", "OWL" }), { "remove", "a`b", "a{b" }, {}, Refused, "",
            "wordrop-words: \"a`b\" is not in the list\nwordrop-words: \"a{b\" is not in the "
            "list\nwordrop-words: nothing was removed\n",
            list({ "A@B", "A[B", "CAT", "OWL" }) },
        { "remove of a word beyond ASCII, in either case", list({ "CAT", "caf\xE9", "DOG", "OWL" }),
            { "remove", "CAFÉ" }, {}, Done, "2 café\n", "", list({ "CAT", "OWL", "DOG" }) },
        // Š and š are 0x10 apart in the code page, Ÿ and ÿ 0x60.
        { "remove of words whose cases lie further apart in the code page",
            list({ "CAT", "\x9Akoda", "DOG",
                "\xFF"
                "ES" }),
            { "remove", "ŠKODA", "ÿes" }, {}, Done, "2 škoda\n4 ÿES\n", "",
            list({ "CAT", "DOG" }) },
        { "remove of the last record", list({ "CAT", "DOG", "OWL" }), { "remove", "OWL" }, {}, Done,
            "3 OWL\n", "", list({ "CAT", "DOG" }) },
        { "remove cuts records after the count",
            { QByteArray("3\r\n"), WorkDir::records({ "CAT", "DOG", "OWL", "OLD" }) },
            { "remove", "CAT" }, {}, Done, "1 CAT\n", "", list({ "OWL", "DOG" }) },
        { "remove refuses all when a word is not there", Three, { "remove", "CAT", "EMU", "GNU" },
            {}, Refused, "",
            "wordrop-words: \"EMU\" is not in the list\nwordrop-words: \"GNU\" is not in the "
            "list\nwordrop-words: nothing was removed\n",
            Three },
        { "remove refuses to leave no word", Three, { "remove", "CAT", "DOG", "APPLE" }, {},
            Refused, "",
            "wordrop-words: that would leave no word in the list, and a game needs one; nothing "
            "was removed (wordrop-words replace FILE puts in a new list)\n",
            Three },
        { "repair a lost count", { std::nullopt, Three.words }, { "repair" }, {}, Done,
            "1 CAT\n2 DOG\n3 APPLE\n", "", Three },
        { "repair a count beyond the records, up to a damaged one",
            { QByteArray("9\r\n"),
                WorkDir::records({ "CAT", "DOG", "APPLE", "OWL" }) + QByteArray("\x13\x00", 2)
                    + QByteArray(18, 'A') },
            { "repair" }, {}, Done, "2 DOG\n3 APPLE\n4 OWL\n", "",
            { QByteArray("4\r\n"),
                WorkDir::records({ "CAT", "DOG", "APPLE", "OWL" }) + QByteArray("\x13\x00", 2)
                    + QByteArray(18, 'A') } },
        { "repair counts a short last record",
            { QByteArray("x"), WorkDir::records({ "CAT" }) + QByteArray("\x02\x00OX", 4) },
            { "repair" }, {}, Done, "1 CAT\n2 OX\n", "",
            { QByteArray("2\r\n"), WorkDir::records({ "CAT" }) + QByteArray("\x02\x00OX", 4) } },
        { "repair leaves a right count", { QByteArray("2\r\n"), Three.words }, { "repair" }, {},
            Done, "",
            "wordrop-words: stat.dat counts 2 words, and words.txt holds them all: nothing to "
            "repair\n",
            { QByteArray("2\r\n"), Three.words } },
        { "repair refuses a count of 0", { QByteArray("0\r\n"), Three.words }, { "repair" }, {},
            Refused, "",
            "wordrop-words: stat.dat counts 0 words; repair only mends a count that is missing, "
            "holds no number or counts more records than words.txt holds\n",
            { QByteArray("0\r\n"), Three.words } },
        { "repair never makes a words file", { QByteArray("3\r\n"), std::nullopt }, { "repair" },
            {}, Refused, "",
            "wordrop-words: there is no words.txt in \"{DIR}\", and repair never makes one; "
            "wordrop-words replace FILE makes a new list\n",
            { QByteArray("3\r\n"), std::nullopt } },
        { "repair with no whole record",
            { std::nullopt,
                QByteArray("\x05\x00"
                           "AB",
                    4) },
            { "repair" }, {}, Refused, "",
            "wordrop-words: words.txt holds no whole record, so there is nothing to count; "
            "wordrop-words replace FILE makes a new list\n",
            { std::nullopt,
                QByteArray("\x05\x00"
                           "AB",
                    4) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        put(dir, c.before);
        if (!c.listFile.isEmpty())
            dir.write("list.txt", c.listFile);
        const Ran ran = run(dir, QStringList { "--folder", "{DIR}" } + c.arguments, "gnu\n");
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.out, QString::fromUtf8(c.out));
        EXPECT_EQ(ran.err, QString::fromUtf8(c.err));
        expectFiles(taken(dir), c.after);
        // No temporary is left behind, whatever the outcome.
        EXPECT_EQ(QDir(dir.path())
                      .entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral("wordrop-")),
            QStringList());
    }
}

TEST(WordsChanges, AWeeksListWithTwoBadLinesWritesNothingAndOnceMendedGoesAfterTheOldWords)
{
    WorkDir dir;
    put(dir, Three);
    QByteArray week = "# week 12\n";
    QStringList expected = { "CAT", "DOG", "APPLE" };
    for (int i = 0; i < 30; ++i) {
        // Thirty different words without a digit: i is split into i % 26 and i / 26, so 0 gives
        // WAA, 25 gives WZA, 26 gives WAB and 29 gives WDB. A digit in the name would have the
        // word refused, and a repeated word would be skipped.
        const QByteArray word
            = "W" + QByteArray(1, char('A' + i % 26)) + QByteArray(1, char('A' + i / 26));
        // The file has the words in lower case and the expected list in upper case, so the import
        // has to convert them.
        week += word.toLower() + "\n";
        expected.append(QString::fromLatin1(word));
    }
    dir.write("list.txt", week + "b4\nELEPHANTINE\n");

    Ran ran = run(dir, { "--folder", "{DIR}", "import", "{LIST}" });
    EXPECT_EQ(ran.status, Refused);
    EXPECT_EQ(ran.out, QString());
    // Both bad lines are named in one go, so the list can be mended in one pass. The thirty good
    // words are not mentioned, as none of them went in.
    EXPECT_EQ(ran.err,
        QStringLiteral("wordrop-words: {LIST}:32: \"b4\" holds the digit 4, which the game never "
                       "takes as a guess, so no game could be won on it\n"
                       "wordrop-words: {LIST}:33: \"ELEPHANTINE\" has 11 characters; a word has at "
                       "most 9\n"
                       "wordrop-words: nothing was added\n"));
    expectFiles(taken(dir), Three);

    // One line is corrected and the other turned into a comment, the two ways to mend a list. The
    // earlier refusal wrote nothing, so the thirty words must not be noted as duplicates now.
    dir.write("list.txt", week + "bee\n#ELEPHANTINE\n");
    ran = run(dir, { "--folder", "{DIR}", "import", "{LIST}" });
    EXPECT_EQ(ran.status, Done) << ran.err.toStdString();
    expected.append(QStringLiteral("BEE"));
    ran = run(dir, { "--folder", "{DIR}", "list" });
    EXPECT_EQ(ran.status, Done);
    // The three old words come first, then the thirty in file order, then BEE: 34 lines, the last
    // one ended as well.
    EXPECT_EQ(ran.out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(run(dir, { "--folder", "{DIR}", "check" }).status, Done);
}

TEST(WordsChanges, AListLockedByAnotherWriterIsLeftAsItIs)
{
    // The loop takes a change of each kind, because each has to respect the lock by itself; one
    // that did not would write while the other writer is at work.
    for (const QStringList& change :
        { QStringList { "add", "OWL" }, QStringList { "remove", "CAT" }, QStringList { "repair" },
            QStringList { "replace", "{LIST}" } }) {
        SCOPED_TRACE(change.join(QLatin1Char(' ')).toStdString());
        WorkDir dir;
        // The count is left out first because repair needs a fault to mend; with a right count it
        // would have no reason to write. The other changes get their count back just below, or
        // they would be refused for damage and not for the lock.
        put(dir, { std::nullopt, Three.words });
        if (change.first() != QLatin1String("repair"))
            dir.write("stat.dat", "3\r\n");
        dir.write("list.txt", "owl\n");
        // Taken once the folder is complete and before the lock, as the state that has to survive.
        const Files before = taken(dir);
        // As the add-word screen holds it while its confirmation is open.
        const int held = ::open(dir.filePath("words.txt").toLocal8Bit().constData(), O_RDWR);
        ASSERT_GE(held, 0);
        // A flock lock belongs to the open file description, not to the process, so the command
        // meets it although it runs in this same process. LOCK_NB makes the test fail at once,
        // instead of hanging, if the lock cannot be had.
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

        // The lock is released only after this returns, so the command has to refuse at once.
        // Waiting for the lock here would never end.
        const Ran ran = run(dir, QStringList { "--folder", "{DIR}" } + change);
        ::close(held);
        EXPECT_EQ(ran.status, Refused);
        EXPECT_EQ(ran.out, QString());
        // An addition says so in the add-word screen's words, the other changes in their own.
        EXPECT_TRUE(ran.err.startsWith(QStringLiteral("wordrop-words: Another Wordrop is ")))
            << ran.err.toStdString();
        EXPECT_TRUE(ran.err.contains(QStringLiteral("Please try again when it has finished.\n")))
            << ran.err.toStdString();
        expectFiles(taken(dir), before);
    }
}

TEST(WordsChanges, ReplacingKeepsTheModeOfTheOldWordsFile)
{
    WorkDir dir;
    put(dir, Three);
    // The two modes differ from each other and from the common 0644 and 0600. A mode taken from
    // the wrong file, or left at what a new file gets, is therefore noticed. Both are set before
    // the replacement, which has to carry them over.
    ASSERT_EQ(::chmod(dir.filePath("words.txt").toLocal8Bit().constData(), 0640), 0);
    ASSERT_EQ(::chmod(dir.filePath("stat.dat").toLocal8Bit().constData(), 0604), 0);
    dir.write("list.txt", "owl\n");
    EXPECT_EQ(run(dir, { "--folder", "{DIR}", "replace", "{LIST}" }).status, Done);
    // The word struct is needed: there is a function named stat too, and it hides the type.
    struct stat words { };
    struct stat count { };
    ASSERT_EQ(::stat(dir.filePath("words.txt").toLocal8Bit().constData(), &words), 0);
    ASSERT_EQ(::stat(dir.filePath("stat.dat").toLocal8Bit().constData(), &count), 0);
    // The mask drops the bits for the file type and keeps the permissions with the set-id and
    // sticky bits, so a stray special bit would fail the test as well.
    EXPECT_EQ(words.st_mode & 07777, 0640u);
    EXPECT_EQ(count.st_mode & 07777, 0604u);
    // The modes mean little unless the replacement took place, so the new contents are checked
    // too.
    expectFiles(taken(dir), list({ "OWL" }));
}

TEST(WordsPrepare, PutsTheShippedListWhereThereIsNoneAndTouchesNoOther)
{
    const Files shipped = list({ "CAT", "DOG" });
    const struct {
        const char* what;
        Files before;
        Files shippedFiles;
        int status;
        const char* said; // on standard output when done, as a message when refused
        Files after;
        // A temporary a first run killed on its way left in the player's folder.
        const char* leftover = nullptr;
    } cases[] = {
        { "no list yet", NoList, shipped, Done,
            "the list in \"{DIR}/player\" is now the one that comes with "
            "Wordrop\n",
            shipped },
        { "a list of the player's own", Three, shipped, Done,
            "there is a list in \"{DIR}/player\" already; nothing was changed\n", Three },
        { "only a count", { QByteArray("7\r\n"), std::nullopt }, shipped, Done,
            "there is a list in \"{DIR}/player\" already; nothing was changed\n",
            { QByteArray("7\r\n"), std::nullopt } },
        { "a seed cut short before its count", { std::nullopt, shipped.words }, shipped, Done,
            "the list in \"{DIR}/player\" is now the one that comes with "
            "Wordrop\n",
            shipped },
        { "words of the player's own without their count", { std::nullopt, Three.words }, shipped,
            Done, "there is a list in \"{DIR}/player\" already; nothing was changed\n",
            { std::nullopt, Three.words } },
        { "a first run killed before its words were in place", NoList, shipped, Done,
            "the list in \"{DIR}/player\" is now the one that comes with Wordrop\n", shipped,
            ".words.txt.wordrop-Ab12Cd" },
        { "a first run killed before its count was in place", { std::nullopt, shipped.words },
            shipped, Done, "the list in \"{DIR}/player\" is now the one that comes with Wordrop\n",
            shipped, ".stat.dat.wordrop-Ab12Cd" },
        { "the shipped list damaged", NoList, { QByteArray("3\r\n"), shipped.words }, Refused,
            "wordrop-words: The word list that comes with Wordrop, in \"{DIR}/shipped\", is "
            "damaged or empty; reinstalling Wordrop brings it back.\n",
            NoList },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("player")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shipped")));
        auto at = [&](const char* folder, const Files& files) {
            if (files.count)
                dir.write(QString::fromLatin1(folder) + "/stat.dat", *files.count);
            if (files.words)
                dir.write(QString::fromLatin1(folder) + "/words.txt", *files.words);
        };
        at("player", c.before);
        at("shipped", c.shippedFiles);
        if (c.leftover)
            dir.write(QStringLiteral("player/") + QLatin1String(c.leftover), "3\r");

        wordsCommand::Call call;
        call.arguments = { "--folder", dir.filePath("player"), "prepare" };
        call.shippedList = dir.filePath("shipped");
        const wordsCommand::Outcome outcome = wordsCommand::run(call);
        EXPECT_EQ(outcome.status, c.status);
        const QByteArray& said = c.status == Done ? outcome.out : outcome.err;
        EXPECT_EQ(QString::fromUtf8(said).replace(dir.path(), QLatin1String("{DIR}")),
            QString::fromUtf8(c.said));
        EXPECT_EQ(c.status == Done ? outcome.err : outcome.out, QByteArray());
        Files after;
        if (dir.exists("player/stat.dat"))
            after.count = dir.read("player/stat.dat");
        if (dir.exists("player/words.txt"))
            after.words = dir.read("player/words.txt");
        expectFiles(after, c.after);
        EXPECT_EQ(QDir(dir.filePath("player"))
                      .entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral("wordrop-")),
            QStringList());
    }
}

// The program itself, its report sent where it cannot be written: a change that was made says
// so and exits 3; a listing that could not be written exits 1, having changed nothing.
TEST(WordsProgram, AChangeWhoseReportCannotBeWrittenSaysItWasMadeAndExitsThree)
{
    const struct {
        const char* what;
        QStringList arguments;
        const char* redirect; // of standard output, for the shell
        int status;
        Files after;
    } cases[] = {
        { "add, output at a full disk", { "add", "owl" }, ">/dev/full", 3,
            list({ "CAT", "DOG", "APPLE", "OWL" }) },
        { "add, output closed", { "add", "owl" }, ">&-", 3,
            list({ "CAT", "DOG", "APPLE", "OWL" }) },
        { "import, output at a full disk", { "import", "{LIST}" }, ">/dev/full", 3,
            list({ "CAT", "DOG", "APPLE", "OWL" }) },
        { "remove, output closed", { "remove", "DOG" }, ">&-", 3, list({ "CAT", "APPLE" }) },
        { "remove, output at a full disk", { "remove", "DOG" }, ">/dev/full", 3,
            list({ "CAT", "APPLE" }) },
        { "replace, output closed", { "replace", "{LIST}" }, ">&-", 3, list({ "OWL" }) },
        { "repair, output at a full disk", { "repair" }, ">/dev/full", 3, Three },
        { "list, output at a full disk", { "list" }, ">/dev/full", 1, Three },
        { "count, output closed", { "count" }, ">&-", 1, Three },
        { "a refused add, output closed", { "add", "b4" }, ">&-", 1, Three },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        put(dir, Three);
        if (c.arguments.first() == QLatin1String("repair"))
            dir.write("stat.dat", "x");
        dir.write("list.txt", "owl\n");
        QStringList arguments = QStringList { "--folder", dir.path() } + c.arguments;
        arguments.replaceInStrings(QStringLiteral("{LIST}"), dir.filePath("list.txt"));
        QProcess tool;
        tool.start(QStringLiteral("/bin/sh"),
            QStringList { "-c",
                QStringLiteral("exec \"$0\" \"$@\" %1").arg(QLatin1String(c.redirect)),
                QString::fromUtf8(WORDROP_WORDS_PATH) }
                + arguments);
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        const QByteArray said = tool.readAllStandardError();
        EXPECT_EQ(tool.exitCode(), c.status) << said.toStdString();
        if (c.status == 3) {
            EXPECT_TRUE(said.endsWith(
                "wordrop-words: the change was made, but its report could not be written\n"))
                << said.toStdString();
        }
        expectFiles(taken(dir), c.after);
    }
}

// A words file of 64 MiB, all of it a hole after its three records (as truncate -s makes one):
// the readers go through it a block at a time, and repair refuses to count the holes.
TEST(WordsReading, AWordsFileWithHolesIsReadInBlocksAndItsHolesAreNeverCounted)
{
    constexpr qint64 Size = qint64(64) << 20;
    constexpr qint64 Records = Size / 20 + (Size % 20 >= 2 ? 1 : 0);
    const struct {
        const char* what;
        std::optional<QByteArray> count;
        QStringList arguments;
        int status;
        QString out;
        QString err;
    } cases[] = {
        { "count", QByteArray("3\r\n"), { "count" }, Done, "3\n", "" },
        { "list", QByteArray("3\r\n"), { "list", "--numbered" }, Done, "1 CAT\n2 DOG\n3 APPLE\n",
            "" },
        { "check", QByteArray("3\r\n"), { "check" }, Done,
            QStringLiteral("note: words.txt holds %1 whole records after the last one counted; "
                           "no game draws them\n3 words: every game can be played and won\n")
                .arg(Records - 3),
            "" },
        { "check, the count lost", std::nullopt, { "check" }, Refused,
            "stat.dat is missing, so no game can start\n1 problem\n",
            "wordrop-words: wordrop-words repair writes the count again from the records of "
            "words.txt\n" },
        // The change keeps the list, never what stands after it.
        { "remove", QByteArray("3\r\n"), { "remove", "DOG" }, Done, "2 DOG\n", "" },
        { "repair, the count lost", std::nullopt, { "repair" }, Refused, "",
            QStringLiteral("wordrop-words: words.txt holds %1 whole records, and %2 of them "
                           "hold no word (the first is record 4), as in a file with holes or "
                           "one never written whole; repair counts no such record and writes no "
                           "count: wordrop-words replace FILE makes a new list\n")
                .arg(Records)
                .arg(Records - 3) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        put(dir, { c.count, Three.words });
        ASSERT_EQ(::truncate(QFile::encodeName(dir.filePath("words.txt")).constData(), Size), 0);
        const Ran ran = run(dir, QStringList { "--folder", "{DIR}" } + c.arguments);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.out, c.out);
        EXPECT_EQ(ran.err, c.err);
        EXPECT_EQ(dir.exists("stat.dat"), c.count.has_value());
        if (c.arguments.first() == QLatin1String("remove")) {
            expectFiles(taken(dir), list({ "CAT", "APPLE" }));
            continue;
        }
        EXPECT_EQ(QFileInfo(dir.filePath("words.txt")).size(), Size);
    }
}
