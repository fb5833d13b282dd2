// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/windows1252.h"

#include <gtest/gtest.h>

// Pins the mapping between bytes and characters from both directions. A round trip over all 256
// bytes shows that no two of them share a character, fixed pairs show that the characters are the
// right ones, and the refusals show that encode answers nullopt where the code page has no byte.
TEST(Windows1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);

    const QString text = windows1252::decode(all);
    // One UTF-16 unit for each byte: a byte that was dropped or widened stops the test here.
    ASSERT_EQ(text.size(), 256);
    const std::optional<QByteArray> back = windows1252::encode(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Windows1252, DecodesKnownBytes)
{
    struct Case {
        unsigned char byte;
        char16_t codePoint;
    };
    const Case cases[] = {
        { 0x41, u'A' },
        { 0x80, 0x20AC }, // euro sign
        { 0x8A, 0x0160 }, // S with caron
        { 0x9F, 0x0178 }, // Y with diaeresis
        { 0x81, 0x0081 }, // undefined in the code page: kept as its own number
        { 0x9D, 0x009D },
        { 0xA0, 0x00A0 },
        { 0xC9, 0x00C9 }, // E with acute
        { 0xE9, 0x00E9 },
        { 0xFF, 0x00FF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        const QString text = windows1252::decode(QByteArray(1, char(c.byte)));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), c.codePoint);
    }
}

TEST(Windows1252, EncodesTextOfTheCodePage)
{
    // É keeps its Latin-1 number, 0xC9, while the euro sign has to come down from U+20AC to 0x80.
    EXPECT_EQ(windows1252::encode(QStringLiteral("CAFÉ €")), QByteArray("CAF\xC9 \x80"));
    EXPECT_EQ(windows1252::encode(QString()), QByteArray());
}

TEST(Windows1252, RefusesCharactersWithoutAByte)
{
    struct Case {
        const char* what;
        QString text;
    };
    const Case cases[] = {
        { "U+0100, just past Latin-1", QString(QChar(0x0100)) },
        { "U+20AD, beside the euro sign", QString(QChar(0x20AD)) },
        { "U+0080, whose byte is the euro sign", QString(QChar(0x0080)) },
        { "L with stroke", QStringLiteral("\u0141") },
        { "a lone high surrogate", QString(QChar(0xD83D)) },
        { "a lone low surrogate", QString(QChar(0xDE00)) },
        { "an emoji among letters", QStringLiteral("AB\U0001F600C") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One character without a byte refuses the whole text: the emoji row gives nullopt, not
        // the three letters around it.
        EXPECT_EQ(windows1252::encode(c.text), std::nullopt);
    }
}
