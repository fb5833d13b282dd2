// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/print_qstring.h"
#include "text/characters.h"

#include "text/windows1252.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Each of these three is one character to the reader but two, two and four QChars long, so code
// that stepped through a string QChar by QChar would cut them apart.
const QString GrinningFace = QStringLiteral("\U0001F600"); // two UTF-16 units
const QString EAcute = QStringLiteral("e\u0301"); // e and a combining acute accent
const QString GermanFlag = QStringLiteral("\U0001F1E9\U0001F1EA"); // two regional indicators

// The mixed row is the telling one: A, the emoji, the accented e and B take 1 + 2 + 2 + 1 = 6
// UTF-16 units, yet must come back as four parts in their order. An empty text gives an empty
// list, not a list holding one empty string.
TEST(Characters, SplitsIntoWhatThePlayerSeesAsCharacters)
{
    const struct {
        QString text;
        QStringList parts;
    } cases[] = {
        { QString(), {} },
        { QStringLiteral("A"), { QStringLiteral("A") } },
        { QStringLiteral("CAT"),
            { QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("T") } },
        { GrinningFace, { GrinningFace } },
        { EAcute, { EAcute } },
        { GermanFlag, { GermanFlag } },
        { QStringLiteral("A") + GrinningFace + EAcute + QStringLiteral("B"),
            { QStringLiteral("A"), GrinningFace, EAcute, QStringLiteral("B") } },
        { QStringLiteral("A B"),
            { QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("B") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(characters::split(c.text), c.parts);
        // The count is held to the same table as the split, so the two functions cannot come to
        // disagree on what one character is.
        EXPECT_EQ(characters::count(c.text), c.parts.size());
    }
}

// One code point goes in and one comes out, so a word keeps its number of characters; the full
// mapping would turn ß into SS and make it one longer. The surrogate pair shows why the mapping
// has to work on code points: D801 DC28 must become D801 DC00, and neither half has an upper case
// by itself.
TEST(Characters, UpperCasesEachCodePointByTheSimpleMapping)
{
    // The comparison is by UTF-16 unit, so the row for e with a combining accent also demands that
    // the result stays decomposed: E followed by U+0301, not the single É of U+00C9.
    const struct {
        QString text;
        QString upper;
    } cases[] = {
        { QStringLiteral("a"), QStringLiteral("A") },
        { QStringLiteral("Banana"), QStringLiteral("BANANA") },
        { QStringLiteral("\u00E9"), QStringLiteral("\u00C9") }, // é
        { QStringLiteral("\u00FF"), QStringLiteral("\u0178") }, // ÿ becomes Ÿ, outside Latin-1
        { EAcute, QStringLiteral("E\u0301") },
        // No simple upper case of its own: the full mapping would make two characters of it.
        { QStringLiteral("\u00DF"), QStringLiteral("\u00DF") }, // ß
        { QStringLiteral("\u0149"), QStringLiteral("\u0149") }, // ŉ, whose full mapping is ʼN
        // A letter outside the Basic Multilingual Plane, held in a surrogate pair.
        { QStringLiteral("\U00010428"), QStringLiteral("\U00010400") },
        { GrinningFace, GrinningFace },
        { QStringLiteral("0"), QStringLiteral("0") },
        { QString(QChar(0xD800)), QString(QChar(0xD800)) }, // a lone surrogate is kept
        { QString(), QString() },
    };
    for (const auto& c : cases) {
        // UTF-8 cannot carry a lone surrogate, so the trace does not show that row faithfully; the
        // check below compares the QStrings themselves.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(characters::toUpperSimple(c.text), c.upper);
    }
}

// The simple upper case is given up only where it would take a character out of the code page. The
// last row shows that this is settled character by character: of µƒÿaı the first two stay, while
// the other three become Ÿ, A and I.
TEST(Characters, UpperCaseStaysInTheCodePageWhereTheCharacterIsInIt)
{
    const struct {
        const char* what;
        QString text;
        QString upper;
    } cases[] = {
        // Its capital, the Greek mu, has no byte in the words file.
        { "micro sign", QStringLiteral("\u00B5"), QStringLiteral("\u00B5") },
        // Its capital, F with hook U+0191, has none either.
        { "f with hook", QStringLiteral("\u0192"), QStringLiteral("\u0192") },
        { "y with diaeresis", QStringLiteral("\u00FF"), QStringLiteral("\u0178") },
        { "sharp s", QStringLiteral("\u00DF"), QStringLiteral("\u00DF") },
        { "e with acute", QStringLiteral("\u00E9"), QStringLiteral("\u00C9") },
        // Not in the code page themselves, but their capitals are.
        { "dotless i", QStringLiteral("\u0131"), QStringLiteral("I") },
        { "long s", QStringLiteral("\u017F"), QStringLiteral("S") },
        // Neither form in the code page: the upper case, as for any other letter.
        { "l with stroke", QStringLiteral("\u0142"), QStringLiteral("\u0141") },
        { "L with stroke", QStringLiteral("\u0141"), QStringLiteral("\u0141") },
        { "an emoji", GrinningFace, GrinningFace },
        { "a word of them", QStringLiteral("\u00B5\u0192\u00FFa\u0131"),
            QStringLiteral("\u00B5\u0192\u0178AI") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characters::toUpperSimple(c.text), c.upper);
    }
}

// Upper-casing a word that can be stored must never give one that cannot. For example, byte 0xFF
// is ÿ, its capital Ÿ is outside Latin-1, but the code page has it at 0x9F.
TEST(Characters, EveryCharacterTheWordsFileHoldsUpperCasesToOneItHolds)
{
    // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        // The constructor taking a length and a fill byte keeps byte 0 as a real one-byte array,
        // where a C string would end before it.
        const QString character = windows1252::decode(QByteArray(1, char(byte)));
        const std::optional<QByteArray> upper
            = windows1252::encode(characters::toUpperSimple(character));
        // This has to be an ASSERT, since the next check dereferences the optional. It also ends
        // the test at the first byte that fails, so later bytes are then not tried.
        ASSERT_TRUE(upper.has_value());
        // Upper case of upper case changes nothing more.
        EXPECT_EQ(
            characters::toUpperSimple(windows1252::decode(*upper)), windows1252::decode(*upper));
    }
}

// The name takes the place of the code point where it stood, with no separator, in upper-case hex
// of at least four digits. It goes by code point and not by visible character: a carriage return
// and line feed count as one character when split, but are named here as two.
TEST(Characters, ForDisplayNamesWhatWouldActOnTheMessageByItsCodePoint)
{
    const struct {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        { "plain letters", QStringLiteral("dog"), QStringLiteral("dog") },
        { "a line break", QStringLiteral("do\r\ng"), QStringLiteral("doU+000DU+000Ag") },
        { "a tab", QStringLiteral("\t"), QStringLiteral("U+0009") },
        { "a NUL", QString(QChar(0)), QStringLiteral("U+0000") },
        { "DEL and a C1 control", QStringLiteral("\u007F\u0085"), QStringLiteral("U+007FU+0085") },
        { "a soft hyphen", QStringLiteral("\u00AD"), QStringLiteral("U+00AD") },
        { "a zero-width space and joiner", QStringLiteral("\u200B\u200D"),
            QStringLiteral("U+200BU+200D") },
        { "a byte order mark", QStringLiteral("\uFEFF"), QStringLiteral("U+FEFF") },
        { "the Arabic letter mark", QStringLiteral("\u061C"), QStringLiteral("U+061C") },
        { "left-to-right and right-to-left marks", QStringLiteral("\u200E\u200F"),
            QStringLiteral("U+200EU+200F") },
        { "embeddings and overrides", QStringLiteral("\u202A\u202B\u202C\u202D\u202E"),
            QStringLiteral("U+202AU+202BU+202CU+202DU+202E") },
        { "isolates", QStringLiteral("\u2066\u2067\u2068\u2069"),
            QStringLiteral("U+2066U+2067U+2068U+2069") },
        { "an override hiding a word's end", QStringLiteral("cat\u202Etxt.exe"),
            QStringLiteral("catU+202Etxt.exe") },
        // Beyond U+FFFF, a format character is named whole, never as two halves.
        { "a language tag", QStringLiteral("\U000E0001"), QStringLiteral("U+E0001") },
        { "an emoji stays", GrinningFace, GrinningFace },
        { "a combining accent stays", EAcute, EAcute },
        { "a blank stays", QStringLiteral(" "), QStringLiteral(" ") },
        // It looks like the blank, but no blank a player types is the same character.
        { "a no-break space", QStringLiteral(" \u00A0"), QStringLiteral(" U+00A0") },
        { "the line and paragraph separators", QStringLiteral("a\u2028b\u2029c"),
            QStringLiteral("aU+2028bU+2029c") },
        { "nothing", QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characters::forDisplay(c.text), c.shown);
    }
}

TEST(Characters, FindsTheFirstCharacterAWordMayNotHold)
{
    using Reason = characters::UnfitCharacter::Reason;
    // Nothing is composed before the check: é as the single U+00E9 fits, while e with a combining
    // accent is unstorable.
    const struct {
        const char* what;
        QString text;
        std::optional<Reason> reason; // nothing: every character fits
        // An invisible character is expected as its code point, an unstorable one as itself,
        // whole, with its accent. Where a line break is one character of two code points, only the
        // first is named, U+000D.
        QString shown;
    } cases[] = {
        { "letters of the code page", QStringLiteral("\u00B5\u0192\u00FF\u00DF\u00E9\u0131\u017F"),
            {}, {} },
        { "blanks, digits and marks", QStringLiteral(" 1-2"), {}, {} },
        { "a no-break space", QStringLiteral("a\u00A0b"), Reason::Invisible,
            QStringLiteral("U+00A0") },
        { "a line break as one character", QStringLiteral("do\r\ng"), Reason::Invisible,
            QStringLiteral("U+000D") },
        { "a lone line feed", QStringLiteral("\n"), Reason::Invisible, QStringLiteral("U+000A") },
        { "a soft hyphen the code page holds", QStringLiteral("ab\u00ADc"), Reason::Invisible,
            QStringLiteral("U+00AD") },
        { "a direction mark", QStringLiteral("a\u200Fb"), Reason::Invisible,
            QStringLiteral("U+200F") },
        { "a joiner inside an emoji", QStringLiteral("\U0001F468\u200D\U0001F469"),
            Reason::Invisible, QStringLiteral("U+200D") },
        { "L with stroke", QStringLiteral("\u0141"), Reason::Unstorable, QStringLiteral("\u0141") },
        { "an emoji", GrinningFace, Reason::Unstorable, GrinningFace },
        { "a letter and its combining accent", QStringLiteral("ab") + EAcute, Reason::Unstorable,
            EAcute },
        // The first in reading order is named.
        { "an unstorable letter before a tab", QStringLiteral("\u0141\t"), Reason::Unstorable,
            QStringLiteral("\u0141") },
        { "a tab before an unstorable letter", QStringLiteral("\t\u0141"), Reason::Invisible,
            QStringLiteral("U+0009") },
        { "nothing", QString(), {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<characters::UnfitCharacter> unfit
            = characters::firstUnfitCharacter(c.text);
        // Both must hold a value or both be empty before the reason is dereferenced below. In rows
        // where every character fits, this is the whole check and the shown text is not looked at.
        ASSERT_EQ(unfit.has_value(), c.reason.has_value());
        if (unfit) {
            EXPECT_EQ(unfit->reason, *c.reason);
            EXPECT_EQ(unfit->shown, c.shown);
        }
    }
}

} // namespace
