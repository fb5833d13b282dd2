// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seed tool takes a word as the word editor does: the same count of characters, the same
// upper case, the same characters refused.

#include "work_dir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Seeded {
    int exitCode = -1;
    QByteArray errors;
};

Seeded seed(const WorkDir& dir, const QByteArray& list)
{
    dir.write("list.txt", list);
    QProcess tool;
    tool.start(
        QString::fromUtf8(WORDROP_SEED_PATH), { dir.filePath("list.txt"), dir.filePath("out") });
    Seeded run;
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "wordrop-seed did not run: " << tool.errorString().toStdString();
        return run;
    }
    run.exitCode = tool.exitCode();
    run.errors = tool.readAllStandardError();
    return run;
}

} // namespace

TEST(SeedText, StoresEachWordAsTheEditorWould)
{
    const struct {
        const char* what;
        QByteArray line; // UTF-8
        QByteArray stored; // Windows-1252
    } cases[] = {
        // Upper-cased whole, ß would become SS and the word a character longer.
        { "sharp s stays one character",
            "stra\xC3\x9F"
            "e",
            "STRA\xDF"
            "E" },
        { "an accented letter", "\xC3\xA9t\xC3\xA9", "\xC9T\xC9" },
        { "y with diaeresis", "\xC3\xBF", "\x9F" },
        // Their capitals have no byte in the words file; they do.
        { "micro sign", "\xC2\xB5m", "\xB5M" },
        { "f with hook", "\xC6\x92", "\x83" },
        { "long s", "\xC5\xBF", "S" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        const Seeded run = seed(dir, c.line + "\n");
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(dir.read("out/stat.dat"), QByteArray("1\r\n"));
        EXPECT_EQ(dir.read("out/words.txt"), WorkDir::records({ c.stored }));
    }
}

TEST(SeedText, RefusesTheCharactersTheEditorRefusesAndNamesThem)
{
    const struct {
        const char* what;
        QByteArray line; // UTF-8
        QByteArray named; // in the tool's message
    } cases[] = {
        { "a tab inside a word", "do\tg", "U+0009" },
        { "a soft hyphen",
            "ab\xC2\xAD"
            "c",
            "U+00AD" },
        { "a direction override",
            "ab\xE2\x80\xAE"
            "cd",
            "U+202E" },
        { "a letter outside the code page", "\xC5\x82za", "\"\xC5\x82\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        const Seeded run = seed(dir, "cat\n" + c.line + "\n");
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(c.named)) << run.errors.toStdString();
        // An invisible character is named, never written raw into the message.
        if (c.named.startsWith("U+")) {
            EXPECT_FALSE(run.errors.contains(c.line)) << run.errors.toStdString();
        }
        EXPECT_FALSE(dir.exists("out/stat.dat"));
        EXPECT_FALSE(dir.exists("out/words.txt"));
    }
}
