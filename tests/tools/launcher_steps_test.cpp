// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's own steps, which keep the rules of the Qt code they stand beside: the player's
// folder, the paths, the names of the list's files, and the programs it runs.

#include "store/list_files.h"
#include "store/word_store.h"
#include "tools/launcher/launcher_steps.h"
#include "tools/player_folder.h"

#include "support/print_qstring.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks the launcher against PlayerFolder::from rather than against paths written out here, so a
// rule changed in one of the two alone fails. The literal paths and messages are pinned by the
// PlayerFolder test in text_list_test.cpp.
TEST(LauncherSteps, FindsThePlayersFolderAsWordropWordsDoes)
{
    const struct {
        const char* what;
        const char* xdgDataHome; // null: unset
        const char* home;
    } cases[] = {
        { "XDG_DATA_HOME", "/data", "/home/ann" },
        { "XDG_DATA_HOME with a slash at its end", "/data/", "/home/ann" },
        { "XDG_DATA_HOME with dots and doubled slashes", "/a/./b//../data", "/home/ann" },
        { "XDG_DATA_HOME above the root", "/../..", nullptr },
        { "XDG_DATA_HOME without HOME", "/data", nullptr },
        { "HOME", nullptr, "/home/ann" },
        { "HOME with a blank and a slash at its end", nullptr, "/home/my ann/" },
        { "an empty XDG_DATA_HOME", "", "/home/ann" },
        { "a relative XDG_DATA_HOME is ignored", "rel", "/home/ann" },
        { "HOME unset", nullptr, nullptr },
        { "HOME empty", nullptr, "" },
        { "HOME relative", nullptr, "rel" },
        { "HOME like an option", "", "-x" },
        { "HOME of UTF-8 letters", nullptr, "/home/\xC3\xA9t\xC3\xA9" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag tells an unset HOME from an empty one, which get different messages.
        // XDG_DATA_HOME has no such flag: unset and empty both arrive as "", so the launcher must
        // treat its null pointer as it treats "".
        const PlayerFolder expected
            = PlayerFolder::from(QByteArray(c.xdgDataHome ? c.xdgDataHome : ""),
                QByteArray(c.home ? c.home : ""), c.home != nullptr);
        const launcher::Folder folder = launcher::playerFolder(c.xdgDataHome, c.home);
        // The launcher's path is raw bytes, so it is decoded as Qt decodes file names before the
        // two are compared.
        EXPECT_EQ(QFile::decodeName(QByteArray::fromStdString(folder.path)), expected.path);
        EXPECT_EQ(QString::fromStdString(folder.problem), expected.problem);
    }
}

TEST(LauncherSteps, CleansAPathAsQtDoes)
{
    // Besides plain cleaning, the paths climb above their start ("/a/b/../../..", "a/../..") and
    // hold names that merely begin with dots ("...", ".b", "..c"), which are not steps up.
    for (const char* path :
        { "/", "/a", "/a/", "//a//b//", "/a/./b", "/a/../b", "/../a", "/a/b/..", "/a/b/../..",
            "/a/b/../../..", "/a/.../b", "/a/.b/..c", "a/b", "a/../..", "./a", "." }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(QString::fromStdString(launcher::cleanPath(path)),
            QDir::cleanPath(QString::fromLatin1(path)));
    }
}

TEST(LauncherSteps, NamesTheListsFilesAsTheStoreDoes)
{
    // Compares the characters: the two constants are separate, and EXPECT_EQ on pointers would
    // compare addresses.
    EXPECT_STREQ(listFiles::Count, WordStore::CountFileName);
    EXPECT_STREQ(listFiles::Words, WordStore::WordsFileName);
}

TEST(LauncherSteps, FindsItsProgramsUnderItsOwnPrefix)
{
    // The prefix is what remains once the program's name and its folder are dropped:
    // /opt/w/games/wordrop gives /opt/w.
    const launcher::Programs programs = launcher::programsBeside("/opt/w/games/wordrop");
    EXPECT_EQ(programs.game, "/opt/w/libexec/wordrop/wordrop");
    EXPECT_EQ(programs.words, "/opt/w/games/wordrop-words");
    EXPECT_EQ(programs.box, "/opt/w/libexec/wordrop/wordrop-failure-box");
}

TEST(LauncherSteps, RunsAProgramQuietlyAndKeepsWhatItSaidWithoutItsName)
{
    const struct {
        const char* what;
        std::string script;
        int status;
        const char* said;
    } cases[] = {
        { "done", "echo ready; exit 0", 0, "" },
        { "refused, its name taken from each line",
            "echo out; echo 'tool: first' >&2; echo 'tool: second' >&2; exit 1", 1,
            "first\nsecond" },
        { "a line of someone else's kept whole", "echo 'other: line' >&2; exit 3", 3,
            "other: line" },
        { "killed", "kill -KILL $$", -1, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only standard error is kept, so "ready" and "out" vanish. The last argument is the name
        // whose "tool: " is cut from the start of each line.
        const launcher::Ran ran = launcher::runQuietly("/bin/sh", { "-c", c.script }, "tool");
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.said, c.said);
    }
    // A program that cannot be started gives 127, as in a shell, and a whole sentence for the
    // player in place of its output.
    const launcher::Ran missing = launcher::runQuietly("/nonexistent/tool", {}, "tool");
    EXPECT_EQ(missing.status, 127);
    EXPECT_EQ(missing.said,
        "The program \"/nonexistent/tool\" that sets up your word list could not be started (No "
        "such file or directory).");
}

} // namespace
