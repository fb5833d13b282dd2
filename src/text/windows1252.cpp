// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/windows1252.h"

#include <array>

namespace windows1252 {

namespace {

    // The bytes 0x80 to 0x9F, where the code page departs from Latin-1. The five bytes it leaves
    // undefined keep their own number, as Latin-1 would give them.
    constexpr std::array<char16_t, 32> HighControlRange = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
    };

    char16_t codePoint(unsigned char byte)
    {
        if (byte >= 0x80 && byte <= 0x9F)
            return HighControlRange[byte - 0x80];
        return byte;
    }

    std::optional<unsigned char> byteOf(char16_t unit)
    {
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
            return static_cast<unsigned char>(unit);
        for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
            if (HighControlRange[i] == unit)
                return static_cast<unsigned char>(0x80 + i);
        }
        // Also U+0080 to U+009F other than the five undefined bytes: their bytes mean something
        // else in this code page.
        return std::nullopt;
    }

} // namespace

bool holds(char32_t codePoint) { return codePoint <= 0xFFFF && byteOf(char16_t(codePoint)); }

QString decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text += QChar(codePoint(static_cast<unsigned char>(byte)));
    return text;
}

std::optional<QByteArray> encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        // A surrogate is half of a character beyond U+FFFF, none of which has a byte; the loop
        // refuses the first half, so a pair is never split into a byte for one half.
        const std::optional<unsigned char> byte = byteOf(ch.unicode());
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

} // namespace windows1252
