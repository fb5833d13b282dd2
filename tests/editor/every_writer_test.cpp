// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One rule for a new word, whoever writes it: the add-word screen, the seed tool that builds the
// shipped list, and wordrop-words take and refuse the same words and store them alike.

#include "editor/create.h"
#include "scripted_dialogs.h"
#include "store/word_store.h"
#include "support/blank_screen.h"
#include "support/print_qstring.h"
#include "tools/words_command.h"
#include "work_dir.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* what;
    QString text;
    QByteArray stored; // in Windows-1252; null: refused
};

const Row Rows[] = {
    { "a word", QStringLiteral("dog"), "DOG" },
    { "the digit 0", QStringLiteral("d0g"), "D0G" },
    { "a blank and punctuation", QStringLiteral("t-rex ok!"), "T-REX OK!" },
    { "a superscript one", QStringLiteral("x\u00B9"), "X\xB9" },
    { "an accented letter", QStringLiteral("\u00E9t\u00E9"), "\xC9T\xC9" },
    { "a stored 12", QStringLiteral("12"), {} },
    { "a digit among letters", QStringLiteral("r2d0"), {} },
    { "a nine", QStringLiteral("k9"), {} },
    { "ten characters", QStringLiteral("elephantin"), {} },
    { "a letter the list cannot store", QStringLiteral("\u0142\u00F3d\u017A"), {} },
    { "a zero-width space", QStringLiteral("c\u200Bat"), {} },
};

// The add-word screen, on a list of CAT, answering Yes; whether the word went in.
QByteArray byTheScreen(const Row& row)
{
    WorkDir dir;
    dir.writeList({ "CAT" });
    const WordStore store = WordStore::inWorkingDirectory();
    TestRegistry t;
    t.registry.setFactory(ScreenId::Title, [](ScreenRegistry& screens) {
        return std::make_unique<doubles::BlankScreen>(
            screens, ScreenId::Title, Screen::Kind::FullScreen);
    });
    t.registry.setFactory(ScreenId::Editor,
        [&store](ScreenRegistry& screens) { return std::make_unique<Create>(screens, store); });
    t.registry.show(ScreenId::Editor);
    Screen* screen = t.registry.screen(ScreenId::Editor);
    screen->findChild<QLineEdit*>(QStringLiteral("addword"))->setText(row.text);
    t.dialogs.answers = { Answer::Yes };
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    EXPECT_FALSE(t.dialogs.texts.isEmpty());
    EXPECT_FALSE(t.exitStatus);
    const QByteArray words = dir.read("words.txt");
    return words.size() > 20 ? words.mid(20) : QByteArray();
}

// The seed tool, on a text list of the one word.
QByteArray byTheSeedTool(const Row& row)
{
    WorkDir dir;
    dir.write("list.txt", row.text.toUtf8() + '\n');
    QProcess seed;
    seed.start(
        QString::fromUtf8(WORDROP_SEED_PATH), { dir.filePath("list.txt"), dir.filePath("out") });
    EXPECT_TRUE(seed.waitForFinished(30000));
    EXPECT_EQ(seed.exitCode() == 0, !row.stored.isNull())
        << seed.readAllStandardError().toStdString();
    return dir.read("out/words.txt");
}

// wordrop-words add, on a list of CAT.
QByteArray byTheCommand(const Row& row)
{
    WorkDir dir;
    dir.writeList({ "CAT" });
    wordsCommand::Call call;
    call.arguments = { "--folder", dir.path(), "add", row.text };
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    EXPECT_EQ(outcome.status == wordsCommand::Done, !row.stored.isNull())
        << outcome.err.toStdString();
    const QByteArray words = dir.read("words.txt");
    return words.size() > 20 ? words.mid(20) : QByteArray();
}

} // namespace

TEST(EveryWriter, TakesAndRefusesTheSameWordsAndStoresThemAlike)
{
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.what);
        const QByteArray record
            = row.stored.isNull() ? QByteArray() : WorkDir::records({ row.stored });
        EXPECT_EQ(byTheScreen(row).toHex(' '), record.toHex(' ')) << "the add-word screen";
        EXPECT_EQ(byTheSeedTool(row).toHex(' '), record.toHex(' ')) << "the seed tool";
        EXPECT_EQ(byTheCommand(row).toHex(' '), record.toHex(' ')) << "wordrop-words";
    }
}
