// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the add-word screen makes of the characters typed into it: the upper case it stores,
// the characters it refuses, and how it quotes them back. A guess of the same character is
// judged by the same upper case, so a word the editor stored can be guessed letter by letter.

#include "bad_inputs.h"
#include "editor/create.h"
#include "game/rules/game_state.h"
#include "scripted_dialogs.h"
#include "store/word_store.h"
#include "support/blank_screen.h"
#include "support/draw_doubles.h"
#include "support/print_qstring.h"
#include "work_dir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using doubles::BlankScreen;

class CreateInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        t.registry.setFactory(ScreenId::Title, [](ScreenRegistry& screens) {
            return std::make_unique<BlankScreen>(
                screens, ScreenId::Title, Screen::Kind::FullScreen);
        });
        t.registry.setFactory(ScreenId::Editor,
            [this](ScreenRegistry& screens) { return std::make_unique<Create>(screens, store); });
        t.registry.show(ScreenId::Editor);
        Screen* screen = t.registry.screen(ScreenId::Editor);
        ASSERT_NE(screen, nullptr);
        addword = screen->findChild<QLineEdit*>(QStringLiteral("addword"));
        addButton = screen->findChild<QPushButton*>(QStringLiteral("Command3"));
        ASSERT_NE(addword, nullptr);
        ASSERT_NE(addButton, nullptr);
    }

    // "Add Word" on the input, in a folder of its own holding the list CAT, DOG; the boxes it
    // showed, in order.
    QStringList add(const WorkDir& dir, const Input& input)
    {
        dir.writeList({ "CAT", "DOG" });
        // The store works in the folder it was given; each case has a folder of its own.
        store = WordStore::inWorkingDirectory();
        t.dialogs.texts.clear();
        enter(addword, input);
        EXPECT_EQ(addword->text(), input.text) << "the box did not take the input";
        QTest::mouseClick(addButton, Qt::LeftButton);
        EXPECT_TRUE(addword->text().isEmpty());
        return t.dialogs.texts;
    }

    TestRegistry t;
    WordStore store = WordStore::inWorkingDirectory();
    QLineEdit* addword = nullptr;
    QPushButton* addButton = nullptr;
};

const QString CannotStore
    = QStringLiteral("Please enter a word without \"%1\": the word list cannot store it");

TEST_F(CreateInputTest, UpperCaseKeepsEveryCharacterTheListCanStoreInTheEditorAndAsAGuess)
{
    const struct {
        const char* what;
        QString typed;
        QString upper; // what "You just added" shows and a guess becomes
        QByteArray stored; // the record's bytes in Windows-1252; null: refused
    } cases[] = {
        { "micro sign", QStringLiteral("\u00B5"), QStringLiteral("\u00B5"), "\xB5" },
        { "f with hook", QStringLiteral("\u0192"), QStringLiteral("\u0192"), "\x83" },
        { "y with diaeresis", QStringLiteral("\u00FF"), QStringLiteral("\u0178"), "\x9F" },
        { "sharp s", QStringLiteral("\u00DF"), QStringLiteral("\u00DF"), "\xDF" },
        { "e with acute", QStringLiteral("\u00E9"), QStringLiteral("\u00C9"), "\xC9" },
        { "dotless i", QStringLiteral("\u0131"), QStringLiteral("I"), "I" },
        { "long s", QStringLiteral("\u017F"), QStringLiteral("S"), "S" },
        { "L with stroke", QStringLiteral("\u0141"), QStringLiteral("\u0141"), {} },
        { "l with stroke", QStringLiteral("\u0142"), QStringLiteral("\u0141"), {} },
        { "an emoji", Emoji, Emoji, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        const QStringList boxes = add(dir, { c.what, c.typed, false });
        const bool refused = c.stored.isNull();
        if (refused) {
            EXPECT_EQ(boxes, QStringList { CannotStore.arg(c.typed) });
            EXPECT_EQ(dir.read("stat.dat"), QByteArray("2\r\n"));
            EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT", "DOG" }));
        } else {
            EXPECT_EQ(boxes,
                QStringList({ "Are you sure you want to add " + c.typed, "2",
                    "You just added " + c.upper }));
            EXPECT_EQ(dir.read("stat.dat"), QByteArray("3\r\n"));
            EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT", "DOG", c.stored }));
        }

        // The same character as a guess: it finds the letter of the word the editor stored;
        // one the list cannot store is judged all the same, and misses.
        GameState game = GameState::forWord(refused ? QStringLiteral("CAT") : c.upper);
        if (!refused) {
            dir.writeList({ c.stored });
            doubles::ScriptedRandom random(0); // the first record
            const Result<GameState> drawn = startGame(store, doubles::FixedClock(), random);
            ASSERT_TRUE(drawn.ok()) << drawn.error().text.toStdString();
            EXPECT_EQ(drawn.value().word, c.upper);
            game = drawn.value();
        }
        const GuessOutcome outcome = judgeGuess(game, c.typed);
        ASSERT_GE(outcome.size(), 3u);
        EXPECT_EQ(outcome[1], Effect { effect::SetEntry { c.upper } });
        if (refused) {
            EXPECT_EQ(outcome[2], (Effect { effect::RecordMiss { 0, c.upper } }));
            EXPECT_EQ(game.missed[0], c.upper);
        } else {
            EXPECT_EQ(outcome[2], (Effect { effect::RevealLetter { 0, c.upper } }));
            EXPECT_TRUE(game.finished) << "the one letter of the word did not win";
        }
    }
    EXPECT_FALSE(t.exitStatus);
}

TEST_F(CreateInputTest, AWordWithAnInvisibleCharacterIsRefusedAndNothingWritten)
{
    const QString invisible
        = QStringLiteral("Please enter a word without the invisible character %1");
    const struct {
        const char* input;
        QString refusal;
    } cases[] = {
        // Nine characters as the player sees them, so the length alone would let them in.
        { "nine line breaks pasted", invisible.arg("U+000D") },
        { "a tab pasted in a word", invisible.arg("U+0009") },
        { "a zero-width space in a word", invisible.arg("U+200B") },
        { "a direction override in a word", invisible.arg("U+202E") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        WorkDir dir;
        EXPECT_EQ(add(dir, badInput(c.input)), QStringList { c.refusal });
        EXPECT_EQ(dir.read("stat.dat"), QByteArray("2\r\n"));
        EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT", "DOG" }));
    }

    // The refusal leaves the screen as it was: the next word goes in as ever.
    WorkDir dir;
    EXPECT_EQ(add(dir, { "a word", QStringLiteral("owl"), false }).value(2),
        QStringLiteral("You just added OWL"));
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("3\r\n"));
    EXPECT_FALSE(t.exitStatus);
}

TEST_F(CreateInputTest, AnEmojiJoinedByAnInvisibleCharacterIsRefusedForIt)
{
    // One character for the player, joined by U+200D; it is refused for the joiner before the
    // code page is looked at, and the joiner is named, never inserted raw.
    WorkDir dir;
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469");
    EXPECT_EQ(add(dir, { "a family", family, false }),
        QStringList {
            QStringLiteral("Please enter a word without the invisible character U+200D") });
    EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT", "DOG" }));
}

} // namespace
