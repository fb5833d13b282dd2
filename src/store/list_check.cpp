// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/list_check.h"

#include "text/characters.h"
#include "text/windows1252.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 RecordSize = 20;
constexpr int MaxWordBytes = 18;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The five bytes Windows-1252 gives no character.
bool isUndefinedByte(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

int lengthField(QByteArrayView words, qint64 offset)
{
    return int(static_cast<unsigned char>(words[offset]))
        | int(static_cast<unsigned char>(words[offset + 1])) << 8;
}

bool readableAt(QByteArrayView words, qint64 offset)
{
    if (words.size() - offset < 2)
        return false;
    const int length = lengthField(words, offset);
    return length <= MaxWordBytes && words.size() - offset >= 2 + length;
}

// A word of plain ASCII with nothing a game trips on: no lower-case letter, no digit from 1 to
// 9, no control character, at most nine bytes. Most words of most lists are such; they need no
// decoding and no splitting into characters.
bool plainAndPlayable(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() > characters::MaxPerWord)
        return false;
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && !(c >= 'a' && c <= 'z') && !(c >= '1' && c <= '9');
    });
}

// What in one record keeps a game that draws it from being played or won; bytes is its word.
void checkRecord(QByteArrayView bytes, qint64 n, QList<ListFinding>& findings)
{
    const qsizetype length = bytes.size();
    if (plainAndPlayable(bytes))
        return;
    const QString word = windows1252::decode(bytes.toByteArray());
    auto add = [&](ListFinding::Kind kind, qint64 number = 0, const QString& shown = {}) {
        findings.append({ kind, int(n), word, number, 0, shown });
    };

    if (length == 0) {
        add(ListFinding::Kind::Empty);
        return;
    }
    const char* const undefined = std::find_if(bytes.begin(), bytes.end(),
        [](char byte) { return isUndefinedByte(static_cast<unsigned char>(byte)); });
    if (undefined != bytes.end())
        add(ListFinding::Kind::UndefinedByte, static_cast<unsigned char>(*undefined));

    const QStringList shown = characters::split(word);
    if (shown.size() > characters::MaxPerWord)
        add(ListFinding::Kind::TooLong, shown.size());

    bool invisible = false;
    bool lower = false;
    bool digit = false;
    for (const QString& character : shown) {
        const char32_t first = character.at(0).unicode();
        if (!invisible && undefined == bytes.end()
            && std::any_of(character.begin(), character.end(),
                [](QChar unit) { return characters::isInvisible(unit.unicode()); })) {
            invisible = true;
            add(ListFinding::Kind::Invisible, 0, characters::forDisplay(character));
        }
        if (!lower && characters::toUpperSimple(character) != character) {
            lower = true;
            add(ListFinding::Kind::LowerCase, 0, character);
        }
        // The game refuses these nine as guesses; the digit 0 is a guess like any other.
        if (!digit && character.size() == 1 && first >= U'1' && first <= U'9') {
            digit = true;
            add(ListFinding::Kind::UnguessableDigit, 0, character);
        }
    }
}

// The first record holding each word, for finding duplicates in one pass. Each byte is one
// character of the code page, so the same bytes are the same word. A table of its own, of 8
// bytes a slot (the word's hash and its first record), since a list of a million words in a
// general hash table spends most of a check waiting for memory. A hash met again is told from
// a repeat by reading that first record again.
class FirstRecords {
public:
    FirstRecords(const RecordSource& source, qint64 records)
        : m_source(source)
    {
        qsizetype size = 16;
        while (size < 2 * records)
            size *= 2;
        m_slots.resize(size, 0);
        m_mask = size - 1;
    }

    static quint32 hashOf(QByteArrayView bytes) { return quint32(qHash(bytes, 0)); }

    // Asks the processor for the slot where a look-up of that hash begins, some records before
    // it is made, so that a large list's look-ups do not each wait for memory.
    void prefetch(quint32 hash) const { __builtin_prefetch(&m_slots[qsizetype(hash) & m_mask], 1); }

    // The first record, up to n, that holds the word of record n (bytes, whose hash is given);
    // n itself if none before.
    qint64 firstOf(qint64 n, QByteArrayView bytes, quint32 hash)
    {
        for (qsizetype at = qsizetype(hash) & m_mask;; at = (at + 1) & m_mask) {
            const quint64 slot = m_slots[at];
            if (slot == 0) {
                m_slots[at] = quint64(hash) << 32 | quint64(n);
                return n;
            }
            const auto record = qint64(slot & 0xFFFFFFFF);
            if (quint32(slot >> 32) == hash && wordOf(record) == bytes)
                return record;
        }
    }

private:
    QByteArray wordOf(qint64 record) const
    {
        char bytes[RecordSize];
        const qint64 got = m_source.read(RecordSize * (record - 1), bytes, RecordSize);
        if (got < 2)
            return {};
        const int length = lengthField(QByteArrayView(bytes, got), 0);
        return QByteArray(bytes + 2, std::min<qint64>(length, got - 2));
    }

    const RecordSource& m_source;
    std::vector<quint64> m_slots;
    qsizetype m_mask = 0;
};

class MemorySource : public RecordSource {
public:
    explicit MemorySource(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    qint64 read(qint64 offset, char* bytes, qint64 size) const override
    {
        const qint64 got = std::clamp<qint64>(m_bytes.size() - offset, 0, size);
        if (got > 0)
            std::memcpy(bytes, m_bytes.data() + offset, size_t(got));
        return got;
    }

private:
    QByteArrayView m_bytes;
};

} // namespace

CountReading readCountText(QByteArrayView bytes)
{
    CountReading reading;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        reading.state = CountReading::State::ByteOrderMark;
        return reading;
    }
    qsizetype at = 0;
    while (at < bytes.size() && isBlank(bytes[at]))
        ++at;
    // Digits beyond INT_MAX only need to be told apart from a fitting number.
    constexpr qint64 TooLarge = qint64(INT_MAX) + 1;
    qint64 value = 0;
    const qsizetype start = at;
    while (at < bytes.size() && isDigit(bytes[at])) {
        value = std::min(value * 10 + (bytes[at] - '0'), TooLarge);
        ++at;
    }
    const bool endsWell = at == bytes.size() || bytes[at] == ',' || isBlank(bytes[at])
        || bytes[at] == '\r' || bytes[at] == '\n';
    if (at == start || !endsWell)
        reading.state = CountReading::State::NoNumber;
    else if (value == TooLarge)
        reading.state = CountReading::State::TooLarge;
    else {
        reading.state = CountReading::State::Number;
        reading.value = int(value);
    }
    return reading;
}

qint64 wholeRecords(QByteArrayView words)
{
    qint64 n = 0;
    while (readableAt(words, RecordSize * n))
        ++n;
    return n;
}

QByteArrayView bytesOfRecord(QByteArrayView words, qint64 n)
{
    const qint64 offset = RecordSize * (n - 1);
    return words.sliced(offset + 2, lengthField(words, offset));
}

bool listReadable(const CountReading& count, QByteArrayView words)
{
    return count.hasNumber() && count.value <= wholeRecords(words);
}

QString wordOfRecord(QByteArrayView words, qint64 n)
{
    const qint64 offset = RecordSize * (n - 1);
    return windows1252::decode(words.sliced(offset + 2, lengthField(words, offset)).toByteArray());
}

QList<ListFinding> checkList(const CountReading& count, QByteArrayView words)
{
    return checkRecords(count, MemorySource(words)).findings;
}

RecordCheck checkRecords(const CountReading& count, const RecordSource& source)
{
    using Kind = ListFinding::Kind;
    RecordCheck check;
    QList<ListFinding>& findings = check.findings;
    const qint64 size = source.size();
    const qint64 counting = count.hasNumber() ? count.value : 0;

    // One pass: every record from the first while it can be read; those the count names are
    // checked, and the rest only counted.
    constexpr qint64 BlockRecords = 52428;
    constexpr qint64 Ahead = 16;
    std::vector<char> block(static_cast<size_t>(BlockRecords * RecordSize));
    std::vector<quint32> hashes(static_cast<size_t>(BlockRecords));
    FirstRecords firstRecords(source, std::min<qint64>(counting, size / RecordSize + 1));
    qint64 whole = 0;
    qint64 stoppedLength = -1; // the length field of the record that ends the readable part
    bool done = false;
    while (!done) {
        const qint64 offset = RecordSize * whole;
        if (offset + 2 > size)
            break;
        if (whole >= counting) {
            // Past the count, a hole is whole empty records, counted without reading it.
            const qint64 data = source.nextData(offset);
            const qint64 holeEnd = data < 0 ? size : std::min(data, size);
            if (holeEnd - offset >= RecordSize) {
                const qint64 records = (holeEnd - offset) / RecordSize
                    + (holeEnd == size && (holeEnd - offset) % RecordSize >= 2 ? 1 : 0);
                if (check.emptyRecords == 0)
                    check.firstEmpty = whole + 1;
                check.emptyRecords += records;
                whole += records;
                continue;
            }
        }
        const qint64 got = source.read(offset, block.data(), BlockRecords * RecordSize);
        if (got < 0) {
            check.error = errno;
            return check;
        }
        if (got < 2)
            break;
        const QByteArrayView bytes(block.data(), got);
        // The records of this block, as far as they can be read, their hashes first.
        qint64 records = 0;
        while (records * RecordSize < got && readableAt(bytes, records * RecordSize))
            ++records;
        if (records * RecordSize < got || got < BlockRecords * RecordSize) {
            done = true;
            if (records * RecordSize + 2 <= got)
                stoppedLength = lengthField(bytes, records * RecordSize);
        }
        // Where a block ends mid-file, its last records are read again with the next block
        // when they are cut: only whole 20-byte records are taken from a full block.
        const qint64 checked = done ? records : std::min<qint64>(records, got / RecordSize);
        auto wordAt = [&](qint64 i) {
            return bytes.sliced(i * RecordSize + 2, lengthField(bytes, i * RecordSize));
        };
        const qint64 inCount = std::clamp<qint64>(counting - whole, 0, checked);
        for (qint64 i = 0; i < inCount; ++i)
            hashes[size_t(i)] = FirstRecords::hashOf(wordAt(i));
        for (qint64 i = 0; i < std::min(inCount, Ahead); ++i)
            firstRecords.prefetch(hashes[size_t(i)]);
        for (qint64 i = 0; i < checked; ++i) {
            const qint64 n = whole + i + 1;
            const QByteArrayView word = wordAt(i);
            if (word.isEmpty()) {
                if (check.emptyRecords == 0)
                    check.firstEmpty = n;
                ++check.emptyRecords;
            }
            if (i >= inCount)
                continue;
            if (i + Ahead < inCount)
                firstRecords.prefetch(hashes[size_t(i + Ahead)]);
            checkRecord(word, n, findings);
            if (const qint64 first = firstRecords.firstOf(n, word, hashes[size_t(i)]); first != n)
                findings.append({ Kind::Duplicate, int(n), windows1252::decode(word.toByteArray()),
                    0, first, {} });
        }
        whole += checked;
    }
    check.wholeRecords = whole;

    auto countFinding = [&](Kind kind, qint64 number = 0, qint64 other = 0) {
        findings.prepend({ kind, 0, {}, number, other, count.problem });
    };
    switch (count.state) {
    case CountReading::State::Missing:
        findings = {};
        countFinding(Kind::CountMissing, 0, whole);
        return check;
    case CountReading::State::NoNumber:
        findings = {};
        countFinding(Kind::CountNoNumber, 0, whole);
        return check;
    case CountReading::State::ByteOrderMark:
        findings = {};
        countFinding(Kind::CountByteOrderMark, 0, whole);
        return check;
    case CountReading::State::TooLarge:
        findings = {};
        countFinding(Kind::CountTooLarge, 0, whole);
        return check;
    case CountReading::State::Unreadable:
        findings = {};
        countFinding(Kind::CountUnreadable, 0, whole);
        return check;
    case CountReading::State::Number:
        break;
    }
    // The count's findings come first, then the records', as a reader meets them.
    QList<ListFinding> first;
    if (count.value == 0)
        first.append({ Kind::CountZero, 0, {}, 0, whole, count.problem });
    if (count.value > whole) {
        first.append({ Kind::CountBeyondRecords, 0, {}, count.value, whole, count.problem });
        // The record that ends the readable part, when it is in the file but cannot be read.
        if (stoppedLength > MaxWordBytes)
            first.append({ Kind::LengthBeyondRecord, int(whole + 1), {}, stoppedLength, 0, {} });
    }
    findings = first + findings;
    if (count.value > 0 && whole > count.value)
        findings.append({ Kind::RecordsAfterCount, 0, {}, whole - count.value, 0, count.problem });
    return check;
}

bool everyGameWinnable(const QList<ListFinding>& findings)
{
    return std::all_of(findings.begin(), findings.end(),
        [](const ListFinding& finding) { return finding.isNote(); });
}

bool listUnreadable(const QList<ListFinding>& findings)
{
    using Kind = ListFinding::Kind;
    return std::any_of(findings.begin(), findings.end(), [](const ListFinding& finding) {
        switch (finding.kind) {
        case Kind::CountMissing:
        case Kind::CountNoNumber:
        case Kind::CountByteOrderMark:
        case Kind::CountTooLarge:
        case Kind::CountUnreadable:
        case Kind::CountBeyondRecords:
        case Kind::LengthBeyondRecord:
            return true;
        default:
            return false;
        }
    });
}
