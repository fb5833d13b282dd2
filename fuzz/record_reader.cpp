// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record reader over any bytes in "words.txt" and any record numbers. A read yields the
// record's word exactly as its length field and bytes give it, or fails; it never reads past
// the record or the file and never changes the file. A word that was read is written back into
// its record, touching no byte outside that record, and reads back the same.
//
// Input: one byte k, then k % 4 + 1 record numbers of four bytes each (little-endian, signed),
// then the bytes of the words file. With the top bit of k set, each number is taken modulo the
// records of the file plus two, which keeps most of the reads near the records that exist.

#include "fuzz_support.h"

#include "store/word_store.h"
#include "text/windows1252.h"

#include <vector>

namespace {

constexpr qint64 RecordSize = WordsFile::RecordSize;

std::int32_t readInt32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24);
}

// The word record n holds, worked out on the bytes of the file; nothing when there is none.
std::optional<QByteArray> recordWord(const QByteArray& file, std::int32_t n)
{
    if (n < 1)
        return std::nullopt;
    const qint64 offset = RecordSize * (qint64(n) - 1);
    if (file.size() - offset < 2)
        return std::nullopt;
    const int length = int(std::uint8_t(file[offset])) | int(std::uint8_t(file[offset + 1])) << 8;
    if (length > WordsFile::MaxWordBytes || offset + 2 + length > file.size())
        return std::nullopt;
    return file.mid(offset + 2, length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t k = data[0];
    const std::size_t wanted = std::size_t(k % 4) + 1;
    std::size_t at = 1;
    std::vector<std::int32_t> numbers;
    while (numbers.size() < wanted && at + 4 <= size) {
        numbers.push_back(readInt32(data + at));
        at += 4;
    }
    const QByteArray original(reinterpret_cast<const char*>(data + at), qsizetype(size - at));
    if (k & 0x80) {
        const qint64 records = original.size() / RecordSize + 2;
        for (std::int32_t& n : numbers)
            n = std::int32_t(((qint64(n) % records) + records) % records);
    }

    fuzz::enterWorkDir();
    fuzz::writeFile(WordStore::WordsFileName, original);
    const WordStore store = WordStore::inWorkingDirectory();

    QByteArray expectedFile = original;
    Result<WordsFile> words = store.openWords();
    FUZZ_CHECK(words.ok(), words.error().text);
    for (const std::int32_t n : numbers) {
        const std::optional<QByteArray> expected = recordWord(expectedFile, n);
        const Result<QString> word = words.value().readWord(n);
        const auto context
            = [&] { return QStringLiteral("record %1 of %2").arg(n).arg(fuzz::hex(expectedFile)); };
        if (!expected) {
            FUZZ_CHECK(!word.ok(),
                QStringLiteral("read %1 from %2").arg(fuzz::units(word.value()), context()));
            FUZZ_CHECK(word.error().text.contains(QLatin1String(WordStore::WordsFileName)),
                word.error().text);
            continue;
        }
        FUZZ_CHECK(word.ok(), word.error().text + " for " + context());
        FUZZ_CHECK(word.value() == windows1252::decode(*expected),
            QStringLiteral("read %1 from %2").arg(fuzz::units(word.value()), context()));
        FUZZ_CHECK(fuzz::readFile(WordStore::WordsFileName) == expectedFile,
            QStringLiteral("reading changed the file: ") + context());

        // Back into the same record: a word read from the file always fits it again.
        const Status written = words.value().writeWord(n, word.value());
        FUZZ_CHECK(written.ok(), written.error().text + " for " + context());
        const qint64 offset = RecordSize * (qint64(n) - 1);
        const QByteArray after = fuzz::readFile(WordStore::WordsFileName);
        FUZZ_CHECK(after.size() == std::max<qint64>(expectedFile.size(), offset + RecordSize),
            QStringLiteral("the file became ") + fuzz::hex(after) + " after writing " + context());
        FUZZ_CHECK(after.left(offset) == expectedFile.left(offset),
            QStringLiteral("bytes before the record changed: ") + fuzz::hex(after));
        FUZZ_CHECK(after.mid(offset + RecordSize) == expectedFile.mid(offset + RecordSize),
            QStringLiteral("bytes after the record changed: ") + fuzz::hex(after));
        FUZZ_CHECK(after.mid(offset, 2 + expected->size())
                == expectedFile.mid(offset, 2 + expected->size()),
            QStringLiteral("the record's word changed: ") + fuzz::hex(after));
        expectedFile = after;

        const Result<QString> again = words.value().readWord(n);
        FUZZ_CHECK(again.ok() && again.value() == word.value(), context());
    }
    words.value().close();
    FUZZ_CHECK(fuzz::readFile(WordStore::WordsFileName) == expectedFile,
        QStringLiteral("closing changed the file"));
    return 0;
}
