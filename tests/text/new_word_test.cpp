// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/print_qstring.h"
#include "text/new_word.h"
#include "text/windows1252.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Refusal = NewWordVerdict::Refusal;

TEST(NewWord, RefusesEachReasonInItsOrderAndStoresTheRestInUpperCase)
{
    const struct {
        const char* what;
        QString text;
        std::optional<Refusal> refusal;
        QString word; // accepted: as stored
        qsizetype length;
        QString character; // refused for a character: that character as reported
    } cases[] = {
        { "a word", QStringLiteral("dog"), {}, QStringLiteral("DOG"), 3, {} },
        { "nine characters", QStringLiteral("abcdefghi"), {}, QStringLiteral("ABCDEFGHI"), 9, {} },
        { "ten characters", QStringLiteral("abcdefghij"), Refusal::TooLong, {}, 10, {} },
        // Characters, not UTF-16 units, are counted.
        { "nine accented characters of two code points", QStringLiteral("q\u0301").repeated(9),
            Refusal::Unstorable, {}, 9, QStringLiteral("q\u0301") },
        { "ten accented characters of two code points", QStringLiteral("e\u0301").repeated(10),
            Refusal::TooLong, {}, 10, {} },
        // A letter typed as a base and a combining accent is the letter the list stores.
        { "a combining accent on a letter the list holds", QStringLiteral("cafe\u0301"), {},
            QStringLiteral("CAF\u00C9"), 4, {} },
        { "a sign that is a letter the list holds", QStringLiteral("\u212Bngstr\u00F6m"), {},
            QStringLiteral("\u00C5NGSTR\u00D6M"), 8, {} },
        // No typed guess is the no-break space, though it looks like a blank.
        { "a no-break space", QStringLiteral("ice\u00A0cap"), Refusal::Invisible, {}, 7,
            QStringLiteral("U+00A0") },
        { "a line separator, shown by its code point", QStringLiteral("ice\u2028cap"),
            Refusal::Unstorable, {}, 7, QStringLiteral("U+2028") },
        { "empty", QString(), Refusal::Empty, {}, 0, {} },
        { "a line break", QStringLiteral("ca\rt"), Refusal::Invisible, {}, 4,
            QStringLiteral("U+000D") },
        { "a zero-width space", QStringLiteral("c\u200Bat"), Refusal::Invisible, {}, 4,
            QStringLiteral("U+200B") },
        { "a letter the list has no byte for", QStringLiteral("łódź"), Refusal::Unstorable, {}, 4,
            QStringLiteral("ł") },
        // The length is judged before the characters, and emptiness before anything typed.
        { "too long and invisible", QStringLiteral("\r").repeated(10), Refusal::TooLong, {}, 10,
            {} },
        // Blanks are not trimmed: they are characters of the word like any other.
        { "blanks around and inside", QStringLiteral(" a b "), {}, QStringLiteral(" A B "), 5, {} },
        { "only blanks", QStringLiteral("   "), {}, QStringLiteral("   "), 3, {} },
        { "the digit 0 and punctuation", QStringLiteral("0-k.!"), {}, QStringLiteral("0-K.!"), 5,
            {} },
        // The game refuses the digits 1 to 9 as guesses: no game on such a word can be won.
        { "a digit from 1 to 9", QStringLiteral("r2d0"), Refusal::UnguessableDigit, {}, 4,
            QStringLiteral("2") },
        { "only digits", QStringLiteral("12"), Refusal::UnguessableDigit, {}, 2,
            QStringLiteral("1") },
        { "a 9", QStringLiteral("k9"), Refusal::UnguessableDigit, {}, 2, QStringLiteral("9") },
        // Another script's digit is a character a guess can hold.
        { "an Arabic-Indic digit", QStringLiteral("a١"), Refusal::Unstorable, {}, 2,
            QStringLiteral("١") },
        { "an invisible character before a digit", QStringLiteral("1	"), Refusal::Invisible, {},
            2, QStringLiteral("U+0009") },
        // Upper case by the one-to-one mapping, keeping what the list can store.
        { "a sharp s and a micro sign", QStringLiteral("ßµé"), {}, QStringLiteral("ßµÉ"), 3, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NewWordVerdict verdict = judgeNewWord(c.text);
        EXPECT_EQ(verdict.refusal, c.refusal);
        EXPECT_EQ(verdict.accepted(), !c.refusal);
        EXPECT_EQ(verdict.word, c.word);
        EXPECT_EQ(verdict.length, c.length);
        EXPECT_EQ(verdict.character, c.character);
        EXPECT_EQ(verdict.record,
            c.refusal ? QByteArray() : windows1252::encode(c.word).value_or("not storable"));
    }
}

// Plain A to Z words take a path of their own, from a string and from UTF-8 bytes: on every
// text, plain or nearly so, each gives the whole rule's verdict, and the byte path takes exactly
// the texts of one to nine letters A to Z.
TEST(NewWord, APlainWordIsJudgedAsTheWholeRuleJudgesIt)
{
    QStringList texts = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("Z"),
        QStringLiteral("dog"),
        QStringLiteral("DoG"),
        QStringLiteral("abcdefghi"),
        QStringLiteral("ABCDEFGHIJ"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("do g"),
        QStringLiteral(" dog"),
        QStringLiteral("dog\r"),
        QStringLiteral("d0g"),
        QStringLiteral("d9g"),
        QStringLiteral("caf\u00E9"),
        QStringLiteral("cafe\u0301"),
        QStringLiteral("\u0131ce"),
        QStringLiteral("\u017Fun"),
        QStringLiteral("\uFF41bc"), // a full-width letter
        QStringLiteral("K\u212A"), // the Kelvin sign
        QStringLiteral("ab\u00A0"),
        QStringLiteral("e\u0301").repeated(9),
        QStringLiteral("\U0001F600"),
    };
    // Each ASCII character and the first of Latin-1 beyond it, alone and inside a word, at both
    // ends of the plain letters' range.
    for (char16_t unit = 0; unit < 0x100; ++unit) {
        texts.append(QString(QChar(unit)));
        texts.append(QStringLiteral("ab") + QChar(unit) + QStringLiteral("yz"));
        texts.append(QStringLiteral("abcdefgh") + QChar(unit));
    }
    const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z]{1,9}")));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const NewWordVerdict fast = judgeNewWord(text);
        const NewWordVerdict whole = judgeNewWordByWholeRule(text);
        EXPECT_EQ(fast.refusal, whole.refusal);
        EXPECT_EQ(fast.word, whole.word);
        EXPECT_EQ(fast.record, whole.record);
        EXPECT_EQ(fast.length, whole.length);
        EXPECT_EQ(fast.character, whole.character);

        const QByteArray utf8 = text.toUtf8();
        char record[MostPlainWordBytes] = {};
        const qsizetype bytes = plainWordBytes(utf8, record);
        EXPECT_EQ(bytes > 0, plain.match(text).hasMatch());
        if (bytes > 0) {
            EXPECT_TRUE(whole.accepted());
            EXPECT_EQ(QByteArray(record, bytes), whole.record);
            EXPECT_EQ(bytes, whole.length);
        }
    }
}

} // namespace
