#include "support/print_qstring.h"
#include "text/characters.h"

#include <gtest/gtest.h>

#include <ostream>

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

} // namespace
