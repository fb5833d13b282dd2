// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever reaches the game's entry box `quess`, typed or pasted, gets the rules' answer or a
// message, and the game goes on. Text is sent as the key event's own text, as an input method
// sends it, so that characters beyond Latin-1 arrive whole.

#include "game_screen_fixture.h"
#include "support/print_qstring.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <ostream>

namespace {

enum class How { Typed, Pasted };

void enter(GameScreen& s, How how, const QString& text)
{
    QLineEdit* quess = s.quess();
    quess->clear();
    if (how == How::Typed) {
        QTest::sendKeyEvent(QTest::Click, quess, Qt::Key_unknown, text, Qt::NoModifier);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(quess, QKeySequence::Paste);
    }
    QTest::keyClick(quess, Qt::Key_Return);
}

const QString PleaseEnterALetter = "Please enter a letter";
const QString OnlyASingleLetter = "Please enter only a single letter";

} // namespace

TEST(GameBadInput, EveryEntryGetsTheRulesAnswerAndTheGameGoesOn)
{
    struct Case {
        const char* what;
        How how;
        QString text;
        QStringList messages; // every box shown, in order
        QStringList letters; // what the letter boxes of "ÉTÉS" show afterwards
        QString missed; // what the first missed-letter box shows
    };
    const QStringList none { "", "", "", "" };
    std::vector<Case> cases {
        { "nothing", How::Typed, "", { PleaseEnterALetter }, none, "" },
        { "one blank", How::Typed, " ", {}, none, " " },
        { "three blanks", How::Typed, "   ", { OnlyASingleLetter }, none, "" },
        { "a tab typed", How::Typed, "\t", { PleaseEnterALetter }, none, "" },
        { "a control character typed", How::Typed, "\x01", { PleaseEnterALetter }, none, "" },
        { "a control character pasted", How::Pasted, "\x01", {}, none, "\x01" },
        { "a line break pasted", How::Pasted, "\n", {}, none, "\n" },
        { "a lone 0", How::Typed, "0", {}, none, "0" },
        { "two letters", How::Typed, "ab", { OnlyASingleLetter }, none, "" },
        { "a digit and a letter", How::Typed, "1a", { OnlyASingleLetter }, none, "" },
        { "an accented letter of the word", How::Typed, "é", {}, { "É", "", "É", "" }, "" },
        { "an accented letter pasted", How::Pasted, "é", {}, { "É", "", "É", "" }, "" },
        { "a letter outside Windows-1252", How::Typed, "ł", {}, none, "Ł" },
        // Its capital, the Greek mu, is outside Windows-1252; the sign itself is not.
        { "a micro sign", How::Typed, "µ", {}, none, "µ" },
        { "an emoji", How::Typed, "\U0001F600", {}, none, "\U0001F600" },
        { "an emoji pasted", How::Pasted, "\U0001F600", {}, none, "\U0001F600" },
        { "a letter beyond U+FFFF", How::Typed, "\U0001D538", {}, none, "\U0001D538" },
        { "a flag of two code points", How::Typed, "\U0001F1EB\U0001F1F7", {}, none,
            "\U0001F1EB\U0001F1F7" },
        { "a family of emoji joined into one", How::Typed,
            "\U0001F468\u200D\U0001F469\u200D\U0001F467", {}, none,
            "\U0001F468\u200D\U0001F469\u200D\U0001F467" },
        // One character for the player, but not the same characters as the word's "É".
        { "e with a combining accent", How::Typed, "e\u0301", {}, none, "E\u0301" },
        // Upper-casing its mark on its own would make two characters of it.
        { "alpha with a combining ypogegrammeni", How::Typed, "\u03B1\u0345", {}, none,
            "\u0391\u0345" },
        // A character whose pair Qt's own boundary tables would part.
        { "a Sinhala archaic digit", How::Typed, "\U000111E1", {}, none, "\U000111E1" },
        { "an emoji and a letter", How::Typed, "\U0001F600a", { OnlyASingleLetter }, none, "" },
        { "half of a pair typed", How::Typed, QString(QChar(0xD83D)), { PleaseEnterALetter }, none,
            "" },
        { "a very long paste", How::Pasted, QString(100000, 'x'), { OnlyASingleLetter }, none, "" },
        { "a very long text typed", How::Typed, QString(100000, u'é'), { OnlyASingleLetter }, none,
            "" },
        { "a very long paste of emoji", How::Pasted, QString("\U0001F600").repeated(50000),
            { OnlyASingleLetter }, none, "" },
    };
    for (char digit = '1'; digit <= '9'; ++digit)
        cases.push_back({ "a digit from 1 to 9", How::Typed, QString(QChar(digit)),
            { PleaseEnterALetter }, none, "" });

    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.what << (c.how == How::Typed ? ", typed" : ", pasted"));
        GameScreen s;
        s.dir.writeList({ "\xC9T\xC9S" });
        s.start();
        ASSERT_TRUE(s.t.registry.isShown(ScreenId::Game));

        enter(s, c.how, c.text);
        EXPECT_EQ(s.t.dialogs.texts, c.messages);
        EXPECT_TRUE(s.quess()->text().isEmpty()) << s.quess()->text().size() << " units left";
        EXPECT_EQ(QStringList({ s.letter(0), s.letter(1), s.letter(2), s.letter(3) }), c.letters);
        EXPECT_EQ(s.missed(0), c.missed);
        EXPECT_TRUE(s.missed(1).isEmpty());
        EXPECT_EQ(s.control("head")->isVisible(), !c.missed.isEmpty());
        EXPECT_FALSE(s.t.exitStatus.has_value());

        // The game goes on: the next letter is judged as ever.
        s.t.dialogs.texts.clear();
        enter(s, How::Typed, "t");
        EXPECT_TRUE(s.t.dialogs.texts.isEmpty());
        EXPECT_EQ(s.letter(1), "T");
        EXPECT_TRUE(s.quess()->isVisible());
    }
}
