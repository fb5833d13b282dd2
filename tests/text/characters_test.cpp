#include "text/characters.h"

#include "text/windows1252.h"

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString GrinningFace = QStringLiteral("\U0001F600"); // two UTF-16 units
const QString EAcute = QStringLiteral("e\u0301"); // e and a combining acute accent
const QString GermanFlag = QStringLiteral("\U0001F1E9\U0001F1EA"); // two regional indicators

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
        EXPECT_EQ(characters::count(c.text), c.parts.size());
    }
}

TEST(Characters, UpperCasesEachCodePointByTheSimpleMapping)
{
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
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(characters::toUpperSimple(c.text), c.upper);
    }
}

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

TEST(Characters, EveryCharacterTheWordsFileHoldsUpperCasesToOneItHolds)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        const QString character = windows1252::decode(QByteArray(1, char(byte)));
        const std::optional<QByteArray> upper
            = windows1252::encode(characters::toUpperSimple(character));
        ASSERT_TRUE(upper.has_value());
        // Upper case of upper case changes nothing more.
        EXPECT_EQ(
            characters::toUpperSimple(windows1252::decode(*upper)), windows1252::decode(*upper));
    }
}

} // namespace
