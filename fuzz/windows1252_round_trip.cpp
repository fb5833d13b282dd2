// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 both ways. Any bytes decode to one character each and encode back to the same
// bytes, and their upper case encodes too. Any text (taken from the input as UTF-16 units, lone
// surrogates included) either encodes to bytes that decode back to it, or is refused, and then
// holds a unit that no byte decodes to.

#include "fuzz_support.h"

#include "text/characters.h"
#include "text/windows1252.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::set<char16_t> decodable = [] {
        std::set<char16_t> units;
        for (int byte = 0; byte < 256; ++byte)
            units.insert(windows1252::decode(QByteArray(1, char(byte))).at(0).unicode());
        return units;
    }();

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString decoded = windows1252::decode(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size(), fuzz::hex(bytes));
    const std::optional<QByteArray> again = windows1252::encode(decoded);
    FUZZ_CHECK(again && *again == bytes, fuzz::hex(bytes));
    // Whatever the file holds, upper-cased as the editor and a guess upper-case it, can still be
    // stored, one byte for each.
    const std::optional<QByteArray> upper = windows1252::encode(characters::toUpperSimple(decoded));
    FUZZ_CHECK(upper && upper->size() == bytes.size(), fuzz::hex(bytes));

    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | data[i + 1] << 8));
    bool storable = true;
    for (QChar unit : text)
        storable = storable && decodable.contains(unit.unicode());
    const std::optional<QByteArray> encoded = windows1252::encode(text);
    FUZZ_CHECK(encoded.has_value() == storable, fuzz::units(text));
    if (encoded) {
        FUZZ_CHECK(encoded->size() == text.size(), fuzz::units(text));
        FUZZ_CHECK(windows1252::decode(*encoded) == text, fuzz::units(text));
    }
    return 0;
}
