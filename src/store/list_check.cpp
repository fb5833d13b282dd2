// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/list_check.h"

#include "text/characters.h"
#include "text/windows1252.h"

#include <QHash>

#include <vector>

#include <algorithm>
#include <climits>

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

// What in one record keeps a game that draws it from being played or won.
void checkRecord(QByteArrayView words, qint64 n, QList<ListFinding>& findings)
{
    const qint64 offset = RecordSize * (n - 1);
    const int length = lengthField(words, offset);
    const QByteArrayView bytes = words.sliced(offset + 2, length);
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
// general hash table spends most of a check waiting for memory.
class FirstRecords {
public:
    FirstRecords(QByteArrayView words, qint64 records)
        : m_words(words)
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

    // The first record, up to n, that holds the word of record n (whose hash is given); n
    // itself if none before.
    qint64 firstOf(qint64 n, quint32 hash)
    {
        const QByteArrayView bytes = bytesOfRecord(m_words, n);
        for (qsizetype at = qsizetype(hash) & m_mask;; at = (at + 1) & m_mask) {
            const quint64 slot = m_slots[at];
            if (slot == 0) {
                m_slots[at] = quint64(hash) << 32 | quint64(n);
                return n;
            }
            const auto record = qint64(slot & 0xFFFFFFFF);
            if (quint32(slot >> 32) == hash && bytesOfRecord(m_words, record) == bytes)
                return record;
        }
    }

private:
    QByteArrayView m_words;
    std::vector<quint64> m_slots;
    qsizetype m_mask = 0;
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
    using Kind = ListFinding::Kind;
    QList<ListFinding> findings;
    const qint64 whole = wholeRecords(words);
    auto countFinding = [&](Kind kind, qint64 number = 0, qint64 other = 0) {
        findings.append({ kind, 0, {}, number, other, count.problem });
    };

    switch (count.state) {
    case CountReading::State::Missing:
        countFinding(Kind::CountMissing, 0, whole);
        return findings;
    case CountReading::State::NoNumber:
        countFinding(Kind::CountNoNumber, 0, whole);
        return findings;
    case CountReading::State::ByteOrderMark:
        countFinding(Kind::CountByteOrderMark, 0, whole);
        return findings;
    case CountReading::State::TooLarge:
        countFinding(Kind::CountTooLarge, 0, whole);
        return findings;
    case CountReading::State::Unreadable:
        countFinding(Kind::CountUnreadable, 0, whole);
        return findings;
    case CountReading::State::Number:
        break;
    }

    if (count.value == 0)
        countFinding(Kind::CountZero, 0, whole);
    const qint64 counted = std::min<qint64>(count.value, whole);
    if (count.value > whole) {
        countFinding(Kind::CountBeyondRecords, count.value, whole);
        // The record that ends the readable part, when it is in the file but cannot be read.
        const qint64 offset = RecordSize * whole;
        if (words.size() - offset >= 2 && lengthField(words, offset) > MaxWordBytes)
            findings.append({ Kind::LengthBeyondRecord, int(whole + 1), {},
                lengthField(words, offset), 0, {} });
    }

    FirstRecords firstRecords(words, counted);
    // The hashes of the next records, computed as their slots are asked for.
    constexpr qint64 Ahead = 16;
    quint32 ahead[Ahead] = {};
    auto askFor = [&](qint64 n) {
        ahead[n % Ahead] = FirstRecords::hashOf(bytesOfRecord(words, n));
        firstRecords.prefetch(ahead[n % Ahead]);
    };
    for (qint64 n = 1; n <= std::min(counted, Ahead); ++n)
        askFor(n);
    for (qint64 n = 1; n <= counted; ++n) {
        const quint32 hash = ahead[n % Ahead];
        if (n + Ahead <= counted)
            askFor(n + Ahead);
        checkRecord(words, n, findings);
        if (const qint64 first = firstRecords.firstOf(n, hash); first != n)
            findings.append({ Kind::Duplicate, int(n), wordOfRecord(words, n), 0, first, {} });
    }
    if (count.value > 0 && whole > count.value)
        countFinding(Kind::RecordsAfterCount, whole - count.value);
    return findings;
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
