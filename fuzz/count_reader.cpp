// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The count reader over any bytes in "stat.dat": it yields exactly the number that the file's
// first item spells, fails for anything else (naming a byte-order mark at the start), never
// changes the file, and a count it read is written back as its digits and CR LF and reads back
// the same.

#include "fuzz_support.h"

#include "store/word_store.h"

#include <climits>
#include <optional>
#include <string_view>

namespace {

enum class Expected { Number, NoNumber, TooLarge, ByteOrderMark };

struct Reading {
    Expected kind;
    int value = 0;
};

// The read form of the count file, worked out on the bytes themselves: blanks, then decimal
// digits that end at a comma, a blank, CR, LF or the end of the file. A file that starts with
// a byte-order mark (UTF-8, or UTF-16 either way) holds no number, and is named for the mark.
Reading firstNumber(std::string_view bytes)
{
    for (std::string_view mark : { std::string_view("\xEF\xBB\xBF"), std::string_view("\xFF\xFE"),
             std::string_view("\xFE\xFF") })
        if (bytes.substr(0, mark.size()) == mark)
            return { Expected::ByteOrderMark };
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    while (i < bytes.size() && blank(bytes[i]))
        ++i;
    const std::size_t start = i;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9')
        ++i;
    if (i == start)
        return { Expected::NoNumber };
    if (i < bytes.size()
        && !(bytes[i] == ',' || blank(bytes[i]) || bytes[i] == '\r' || bytes[i] == '\n'))
        return { Expected::NoNumber };

    std::string_view digits = bytes.substr(start, i - start);
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    const std::string_view largest = "2147483647";
    if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest))
        return { Expected::TooLarge };
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return { Expected::Number, value };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterWorkDir();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::writeFile(WordStore::CountFileName, bytes);

    const WordStore store = WordStore::inWorkingDirectory();
    const Reading expected = firstNumber(std::string_view(bytes.constData(), bytes.size()));
    {
        Result<CountFile> file = store.openCount();
        FUZZ_CHECK(file.ok(), file.error().text);
        const Result<int> number = file.value().readNumber();
        switch (expected.kind) {
        case Expected::Number:
            FUZZ_CHECK(number.ok(), number.error().text + " for " + fuzz::hex(bytes));
            FUZZ_CHECK(number.value() == expected.value,
                QStringLiteral("read %1, the file says %2: %3")
                    .arg(number.value())
                    .arg(expected.value)
                    .arg(fuzz::hex(bytes)));
            break;
        case Expected::NoNumber:
            FUZZ_CHECK(!number.ok(),
                QStringLiteral("read %1 from %2").arg(number.value()).arg(fuzz::hex(bytes)));
            FUZZ_CHECK(number.error().text.endsWith(QLatin1String("holds no number.")),
                number.error().text);
            break;
        case Expected::ByteOrderMark:
            FUZZ_CHECK(!number.ok(),
                QStringLiteral("read %1 from %2").arg(number.value()).arg(fuzz::hex(bytes)));
            FUZZ_CHECK(
                number.error().text.endsWith(QLatin1String("begins with a byte-order mark.")),
                number.error().text);
            break;
        case Expected::TooLarge:
            FUZZ_CHECK(!number.ok(),
                QStringLiteral("read %1 from %2").arg(number.value()).arg(fuzz::hex(bytes)));
            FUZZ_CHECK(
                number.error().text.endsWith(QLatin1String("holds a count that is too large.")),
                number.error().text);
            break;
        }
        // A second read through the same handle starts from the beginning again.
        const Result<int> again = file.value().readNumber();
        FUZZ_CHECK(again.ok() == number.ok() && (!again.ok() || again.value() == number.value()),
            fuzz::hex(bytes));
    }
    FUZZ_CHECK(fuzz::readFile(WordStore::CountFileName) == bytes,
        QStringLiteral("reading changed the file"));

    if (expected.kind == Expected::Number) {
        const Status written = store.writeCount(expected.value);
        FUZZ_CHECK(written.ok(), written.error().text);
        const QByteArray digits = QByteArray::number(expected.value) + "\r\n";
        FUZZ_CHECK(fuzz::readFile(WordStore::CountFileName) == digits,
            fuzz::hex(fuzz::readFile(WordStore::CountFileName)));
        Result<CountFile> file = store.openCount();
        FUZZ_CHECK(file.ok(), file.error().text);
        const Result<int> number = file.value().readNumber();
        FUZZ_CHECK(number.ok() && number.value() == expected.value, fuzz::hex(digits));
    }
    return 0;
}
