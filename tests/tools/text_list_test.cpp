// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of a parent's or a teacher's text list, the player's folder, and the built command.

#include "tools/player_folder.h"
#include "tools/text_list.h"

#include "support/print_qstring.h"
#include "work_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Checks the text reader and the choice of folder with tables of plain values, then runs the built
// program as a user would. linesOf flattens a list to one string, so that a row can state words
// and line numbers together. The program test points XDG_DATA_HOME into its own work folder, sends
// the words through a pipe and reads both files back as bytes.
QString linesOf(const TextList& list)
{
    QStringList lines;
    for (const TextList::Line& line : list.words)
        lines.append(QStringLiteral("%1:%2").arg(line.number).arg(line.text));
    return lines.join(QLatin1Char('|'));
}

} // namespace

TEST(TextList, ReadsOneWordALineAsWrittenInAnyEditor)
{
    // The mark and CAT are separate literals because a hex escape takes in every hex digit that
    // follows, and C is one.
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
        { "UTF-8 letters", "\xC3\xA9t\xC3\xA9\n", "1:\xC3\xA9t\xC3\xA9" },
        { "nothing", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextList list = TextList::read(c.bytes);
        // An empty file is no error either: it gives no bad line and no words.
        EXPECT_FALSE(list.firstBadLine);
        EXPECT_EQ(linesOf(list), QString::fromUtf8(c.words));
    }
}

TEST(TextList, RefusesAFileThatIsNotUtf8AtItsFirstBadLine)
{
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
        ASSERT_TRUE(list.firstBadLine);
        EXPECT_EQ(*list.firstBadLine, c.line);
        EXPECT_TRUE(list.words.isEmpty());
    }
}

TEST(PlayerFolder, IsTheDataHomesWordropFolderAndNeverARelativeOne)
{
    // An unset and an empty HOME both arrive as empty bytes; homeSet is what tells them apart, and
    // it changes only the message. In every row either the path or the problem is filled, not
    // both.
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

// The program itself: its arguments, standard input, streams and status, and the player's
// folder from its environment.
TEST(WordsProgram, ImportsFromStandardInputIntoThePlayersFolder)
{
    WorkDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/wordrop")));
    dir.write("data/wordrop/stat.dat", "1\r\n");
    dir.write("data/wordrop/words.txt", WorkDir::records({ "CAT" }));

    QProcess tool;
    // This environment starts empty and inherits nothing, HOME included, so the program can find
    // no list but the one in the work folder.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath("data"));
    tool.setProcessEnvironment(environment);
    tool.start(QString::fromUtf8(WORDROP_WORDS_PATH), { "import", "-" });
    tool.write("owl\r\n\xC3\xA9t\xC3\xA9\n");
    // Ends the program's standard input. Left open, a reader waiting for the end of the file would
    // sit until the time limit.
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // CAT is record 1, so the new words are 2 and 3. The accented letters leave as two UTF-8 bytes
    // each, C3 89, but are stored as the single byte C9.
    EXPECT_EQ(tool.readAllStandardOutput(), QByteArray("2 OWL\n3 \xC3\x89T\xC3\x89\n"));
    // Quiet on success: the output says what was added.
    EXPECT_EQ(tool.readAllStandardError(), QByteArray());
    EXPECT_EQ(dir.read("data/wordrop/stat.dat"), QByteArray("3\r\n"));
    EXPECT_EQ(dir.read("data/wordrop/words.txt"), WorkDir::records({ "CAT", "OWL", "\xC9T\xC9" }));

    // The same QProcess is started again and keeps its environment. Status 2 is wrong usage, here
    // for the unknown option -x.
    tool.start(QString::fromUtf8(WORDROP_WORDS_PATH), { "--folder", dir.path(), "list", "-x" });
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 2);
}
