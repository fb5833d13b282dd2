// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of a parent's or a teacher's text list, the player's folder, and the built command.

#include "tools/player_folder.h"
#include "tools/prepare.h"
#include "tools/text_list.h"

#include "support/print_qstring.h"
#include "work_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Puts numbers and words into one string, such as "1:CAT|2:DOG", so a single comparison checks
// both along with their order. A list without words gives an empty string.
QString linesOf(const TextList& list)
{
    QStringList lines;
    // The word is filled in after the number, so a "%1" inside a word would stay as it is.
    for (const TextList::Line& line : list.words)
        lines.append(QStringLiteral("%1:%2").arg(line.number).arg(line.text));
    return lines.join(QLatin1Char('|'));
}

// Hands the reader one byte a call, as a slow pipe may.
TextList::Source oneByteAtATime(const QByteArray& bytes)
{
    // The lambda holds its own copy of the bytes and its own position, so it does not depend on
    // the caller's array staying alive. Returning 0 tells the reader that the input has ended.
    return [bytes, at = qsizetype(0)](char* into, qsizetype) mutable {
        if (at == bytes.size())
            return qsizetype(0);
        *into = bytes[at++];
        return qsizetype(1);
    };
}

} // namespace

TEST(TextList, ReadsOneWordALineAsWrittenInAnyEditor)
{
    const struct {
        const char* what;
        QByteArray bytes;
        const char* words; // LINE:WORD, joined by '|'
    } cases[] = {
        { "LF", "CAT\nDOG\n", "1:CAT|2:DOG" },
        { "CRLF, no last line end", "CAT\r\nDOG", "1:CAT|2:DOG" },
        { "a byte-order mark",
            "\xEF\xBB\xBF"
            "CAT\n",
            "1:CAT" },
        { "a byte-order mark before a comment", "\xEF\xBB\xBF# week 3\nCAT\n", "2:CAT" },
        { "blank lines and comments skipped, lines still counted",
            "# week 3\n\n  \t\nCAT\n  # not a word\nDOG\n", "4:CAT|6:DOG" },
        { "blanks around a word trimmed, inside kept", "  ICE CAP \t\n", "1:ICE CAP" },
        { "a # inside a word is part of it", "C#\n", "1:C#" },
        { "blanks beyond ASCII trimmed too",
            " \xC2\xA0"
            "CAT\xE3\x80\x80\t\n\xC2\x85"
            "DOG\n\xC2\xA0\xE3\x80\x80\n\xC2\xA0# not a word\n",
            "1:CAT|2:DOG" },
        // As a string is trimmed: a vertical tab and a form feed are blanks, the separators
        // below the space are not.
        { "the ASCII controls that are blanks",
            "\x0B"
            "CAT\x0C\n\x1C"
            "DOG\n",
            "1:CAT|2:\x1C"
            "DOG" },
        { "UTF-8 letters", "\xC3\xA9t\xC3\xA9\n", "1:\xC3\xA9t\xC3\xA9" },
        { "nothing", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextList list = TextList::read(c.bytes);
        EXPECT_FALSE(list.refusal);
        EXPECT_EQ(linesOf(list), QString::fromUtf8(c.words));
        // The same, a byte at a time: no line end, mark or character is lost between blocks.
        const TextList streamed = TextList::read(oneByteAtATime(c.bytes));
        EXPECT_FALSE(streamed.refusal);
        EXPECT_EQ(linesOf(streamed), QString::fromUtf8(c.words));
    }
}

TEST(TextList, RefusesAFileThatIsNotUtf8AtItsFirstBadLine)
{
    // The cut sequence is a lead byte with nothing after it, which shows only when the input ends.
    // C0 AF spells "/" in two bytes where one is enough, and ED A0 80 would be the surrogate
    // U+D800; UTF-8 allows neither. No UTF-8 sequence contains FF, so UTF-16 fails at its very
    // first byte.
    const struct {
        const char* what;
        QByteArray bytes;
        int line;
    } cases[] = {
        { "Latin-1", "CAT\n\xE9t\xE9\nDOG\n\xFF\n", 2 },
        { "a cut sequence on the last line", "CAT\nDOG\n\xC3", 3 },
        { "an overlong form", "\xC0\xAF\n", 1 },
        { "a surrogate's bytes", "CAT\n\xED\xA0\x80\n", 2 },
        { "UTF-16",
            "\xFF\xFE"
            "C\0A\0T\0",
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextList list = TextList::read(c.bytes);
        // An ASSERT, not an EXPECT, because the lines below dereference the refusal.
        ASSERT_TRUE(list.refusal);
        EXPECT_EQ(list.refusal->reason, TextList::Refusal::Reason::NotUtf8);
        EXPECT_EQ(list.refusal->line, c.line);
        // Good words read before the bad line are dropped too, so a caller cannot take in half a
        // file.
        EXPECT_TRUE(list.words.isEmpty());
    }
}

TEST(TextList, RefusesWhatIsNotOneWordALineWithAReasonOfItsOwn)
{
    using Reason = TextList::Refusal::Reason;
    const QByteArray longLine = "CAT\n" + QByteArray(TextList::MaxLineBytes + 1, 'A') + "\nDOG\n";
    const struct {
        const char* what;
        QByteArray bytes;
        Reason reason;
        int line;
        const char* text;
    } cases[] = {
        { "lines that end in CR alone", "CAT\rDOG\rOWL\r", Reason::CarriageReturnAlone, 1,
            "ends a line in a carriage return alone (CR), so the file is not one word a line; "
            "save it with LF or CRLF line ends" },
        { "a CR alone after CRLF lines", "CAT\r\nDOG\rOWL\r\n", Reason::CarriageReturnAlone, 2,
            "ends a line in a carriage return alone (CR), so the file is not one word a line; "
            "save it with LF or CRLF line ends" },
        { "a byte-order mark starting a later line",
            "CAT\n\xEF\xBB\xBF"
            "DOG\n",
            Reason::ByteOrderMarkInside, 2,
            "holds a byte-order mark (U+FEFF), which belongs only at the very start of a file; "
            "it may be two files joined together" },
        { "a byte-order mark inside a line, after one at the start",
            "\xEF\xBB\xBF"
            "CAT\nDO\xEF\xBB\xBFG\n",
            Reason::ByteOrderMarkInside, 2,
            "holds a byte-order mark (U+FEFF), which belongs only at the very start of a file; "
            "it may be two files joined together" },
        { "a line longer than any word", longLine, Reason::LineTooLong, 2,
            "is longer than any word can be (more than 4096 bytes, starting "
            "\"AAAAAAAAAAAAAAAA...\")" },
        { "a long line of zero bytes, quoted visibly and briefly",
            QByteArray(TextList::MaxLineBytes + 1, '\0'), Reason::LineTooLong, 1,
            "is longer than any word can be (more than 4096 bytes, starting "
            "\"U+0000U+0000U+0000U+0000U+0000U+0000U+0000U+0000U+0000U+0000U+0000U+0000U+0000"
            "U+0000U+0000U+0000...\")" },
        { "a long line quoted without half a character",
            QByteArray(15, 'e') + "\xC3\xA9" + QByteArray(TextList::MaxLineBytes, 'e'),
            Reason::LineTooLong, 1,
            "is longer than any word can be (more than 4096 bytes, starting "
            "\"eeeeeeeeeeeeeee...\")" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read whole and then a byte at a time, since a refusal must not depend on where blocks
        // end. In the second reading a CR arrives a call before the byte that decides whether it
        // stands alone, and a byte-order mark is spread over three calls.
        for (const TextList& list :
            { TextList::read(c.bytes), TextList::read(oneByteAtATime(c.bytes)) }) {
            ASSERT_TRUE(list.refusal);
            EXPECT_EQ(list.refusal->reason, c.reason);
            EXPECT_EQ(list.refusal->line, c.line);
            EXPECT_EQ(list.refusal->text, QString::fromUtf8(c.text));
            EXPECT_TRUE(list.words.isEmpty());
        }
    }
}

// A line without end stops the reading once it passes the bound: an endless input is refused
// after a few blocks, not read until memory runs out.
TEST(TextList, StopsReadingAnEndlessLineAtItsBound)
{
    qint64 handedOut = 0;
    const TextList list = TextList::read([&](char* into, qsizetype room) {
        // Fills all the room it is given and never returns 0, so only the reader's own bound can
        // end the call.
        std::fill_n(into, room, 'A');
        handedOut += room;
        return room;
    });
    ASSERT_TRUE(list.refusal);
    EXPECT_EQ(list.refusal->reason, TextList::Refusal::Reason::LineTooLong);
    // 1 << 20 is 1048576 bytes, 256 times the line bound of 4096. The slack leaves the reader free
    // to choose its block size while still proving that it stops early.
    EXPECT_LE(handedOut, 1 << 20);

    // A device: read through the file reader as "import /dev/zero" does.
    const TextList zeros = TextList::readFile(QStringLiteral("/dev/zero"));
    // Zero bytes contain no line feed, so the device is one endless line like the source above.
    ASSERT_TRUE(zeros.refusal);
    EXPECT_EQ(zeros.refusal->reason, TextList::Refusal::Reason::LineTooLong);
}

// A missing file, a source that fails and a source with nothing to call must each end in a
// refusal, not in an empty list that looks like a successful read.
TEST(TextList, SaysWhyAFileOrAnInputCannotBeRead)
{
    const TextList missing = TextList::readFile(QStringLiteral("/nonexistent/list.txt"));
    ASSERT_TRUE(missing.refusal);
    EXPECT_EQ(missing.refusal->reason, TextList::Refusal::Reason::Unreadable);
    EXPECT_EQ(missing.refusal->text, QStringLiteral("No such file or directory"));

    // A negative count means that reading failed, as opposed to 0, which is the normal end of the
    // input.
    const TextList failing = TextList::read([](char*, qsizetype) { return qsizetype(-1); });
    ASSERT_TRUE(failing.refusal);
    EXPECT_EQ(failing.refusal->reason, TextList::Refusal::Reason::Unreadable);
    // A default-made source holds no function, so the reader has to notice that before it calls
    // it.
    EXPECT_TRUE(TextList::read(TextList::Source()).refusal);
}

// An absolute XDG_DATA_HOME wins and HOME is then not needed. Otherwise an absolute HOME gives
// .local/share/wordrop below it, and failing that there is no folder. In each row exactly one of
// path and problem is empty.
TEST(PlayerFolder, IsTheDataHomesWordropFolderAndNeverARelativeOne)
{
    // homeSet changes only the message: an unset and an empty HOME both leave the path empty, but
    // the player is told which of the two it is.
    const struct {
        const char* what;
        QByteArray xdgDataHome;
        QByteArray home;
        bool homeSet;
        const char* path; // empty when there is none
        const char* problem;
    } cases[] = {
        { "XDG_DATA_HOME", "/data", "/home/ann", true, "/data/wordrop", "" },
        { "XDG_DATA_HOME with a slash at its end", "/data/", "/home/ann", true, "/data/wordrop",
            "" },
        { "XDG_DATA_HOME without HOME", "/data", "", false, "/data/wordrop", "" },
        { "HOME", "", "/home/ann", true, "/home/ann/.local/share/wordrop", "" },
        { "a relative XDG_DATA_HOME is ignored", "rel", "/home/ann", true,
            "/home/ann/.local/share/wordrop", "" },
        { "HOME unset", "", "", false, "",
            "HOME is not set, so there is no folder for your word list" },
        { "HOME empty", "", "", true, "",
            "HOME is empty, so there is no folder for your word list" },
        { "HOME relative", "", "rel", true, "",
            "HOME (\"rel\") is not an absolute path, so there is no folder for your word list" },
        { "HOME like an option", "", "-x", true, "",
            "HOME (\"-x\") is not an absolute path, so there is no folder for your word list" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlayerFolder folder = PlayerFolder::from(c.xdgDataHome, c.home, c.homeSet);
        EXPECT_EQ(folder.path, QString::fromUtf8(c.path));
        EXPECT_EQ(folder.problem, QString::fromUtf8(c.problem));
    }
}

TEST(Prepared, SaysWhyTheFolderForTheListCouldNotBeMade)
{
    // A bare mkdir on a path that is already a file reports "File exists", so the first row holds
    // the code to the more telling "Not a directory". The null folder stands for a name of 300
    // characters, over the 255 bytes that common Linux file systems allow.
    const struct {
        const char* what;
        const char* folder; // under the test's own folder, where "file" is a file
        const char* reason;
    } cases[] = {
        { "a file where the folder should be", "file", "Not a directory" },
        { "a file where a folder above it should be", "file/wordrop", "Not a directory" },
        { "a name too long for the system", nullptr, "File name too long" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("file", "not a folder");
        const QString folder
            = c.folder ? dir.filePath(c.folder) : dir.filePath(QString(300, QLatin1Char('x')));
        const Prepared prepared = Prepared::folder(folder, true, dir.filePath("shipped"));
        // Both values go in with one arg call, so a "%2" inside the path would not be taken for
        // the place of the reason.
        EXPECT_EQ(prepared.failure,
            QStringLiteral("The folder for your word list, \"%1\", could not be made (%2).")
                .arg(folder, QLatin1String(c.reason)));
        // Without a folder no list can have been put into it, so the flag must stay false on
        // failure.
        EXPECT_FALSE(prepared.seeded);
    }
}

// The program itself: its arguments, standard input, streams and status, and the player's
// folder from its environment.
TEST(WordsProgram, ImportsFromStandardInputIntoThePlayersFolder)
{
    WorkDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/wordrop")));
    // The count and the records have to agree, one of each, for the imported words to be numbered
    // from 2.
    dir.write("data/wordrop/stat.dat", "1\r\n");
    dir.write("data/wordrop/words.txt", WorkDir::records({ "CAT" }));

    QProcess tool;
    // Starts empty instead of copying the test's own environment, so the program sees just the two
    // variables set below. With HOME unset and XDG_DATA_HOME inside the work folder, the list of
    // whoever runs the test is not touched.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath("data"));
    tool.setProcessEnvironment(environment);
    tool.start(QString::fromUtf8(WORDROP_WORDS_PATH), { "import", "-" });
    tool.write("owl\r\n\xC3\xA9t\xC3\xA9\n");
    // Gives the program its end of input. Without it the import would go on waiting for more lines
    // and the wait below would time out.
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    // The message after << is evaluated only when the check fails, so on success standard error is
    // still unread for the check further down.
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(tool.readAllStandardOutput(), QByteArray("2 OWL\n3 \xC3\x89T\xC3\x89\n"));
    // Quiet on success: the output says what was added.
    EXPECT_EQ(tool.readAllStandardError(), QByteArray());
    EXPECT_EQ(dir.read("data/wordrop/stat.dat"), QByteArray("3\r\n"));
    // The file holds É as the single Windows-1252 byte C9, while the program printed the same
    // letter as the UTF-8 bytes C3 89.
    EXPECT_EQ(dir.read("data/wordrop/words.txt"), WorkDir::records({ "CAT", "OWL", "\xC9T\xC9" }));

    // The same process object is started again and keeps its environment, but --folder now names
    // the list. An argument that "list" does not take must end the program with status 2, not be
    // ignored.
    tool.start(QString::fromUtf8(WORDROP_WORDS_PATH), { "--folder", dir.path(), "list", "-x" });
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 2);
}
