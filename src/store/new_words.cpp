// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/new_words.h"

#include "text/windows1252.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

constexpr qsizetype RecordSize = WordsFile::RecordSize;
constexpr int FirstBits = 10;
constexpr std::uint64_t FirstSlots = std::uint64_t(1) << FirstBits;
constexpr std::uint64_t UpperHalf = 0xFFFFFFFF00000000ULL;

// Each of the record's bytes moves every bit of the hash.
std::uint64_t hashOf(const char* record)
{
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, record, sizeof first);
    std::memcpy(&second, record + 8, sizeof second);
    std::memcpy(&last, record + 16, sizeof last);
    std::uint64_t hash = first * 0x9E3779B97F4A7C15ULL;
    hash ^= (second * 0xC2B2AE3D27D4EB4FULL) >> 17 | (second * 0xC2B2AE3D27D4EB4FULL) << 47;
    hash ^= last * 0x165667B19E3779F9ULL;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ULL;
    hash ^= hash >> 33;
    return hash;
}

std::uint64_t* freeSlots(std::uint64_t count)
{
    // Zeroed pages from the system, touched only as slots are taken.
    auto* table = static_cast<std::uint64_t*>(std::calloc(count, sizeof(std::uint64_t)));
    if (!table)
        throw std::bad_alloc();
    // Every page of a large table is touched, at random: large pages spare the lookups most of
    // their misses of the address cache.
    const size_t bytes = count * sizeof(std::uint64_t);
    constexpr size_t LargePage = size_t(2) << 20;
    if (bytes >= 2 * LargePage) {
        char* const first = reinterpret_cast<char*>(table);
        const size_t skip
            = (LargePage - reinterpret_cast<std::uintptr_t>(first) % LargePage) % LargePage;
        ::madvise(first + skip, (bytes - skip) / LargePage * LargePage, MADV_HUGEPAGE);
    }
    return table;
}

} // namespace

NewWords::NewWords()
    : m_table(freeSlots(FirstSlots))
    , m_mask(FirstSlots - 1)
    , m_shift(64 - FirstBits)
{
}

qsizetype NewWords::keep(const Record& record)
{
    const std::uint64_t hash = hashOf(record);
    const std::uint64_t upper = hash & UpperHalf;
    for (std::uint64_t at = hash >> m_shift;; at = (at + 1) & m_mask) {
        const std::uint64_t slot = m_table[at];
        if (slot == 0) {
            if (kept() == MostKept) {
                m_unstorable
                    = StoreError { QStringLiteral("A list cannot count that many words.") };
                return -1;
            }
            // The room grows by doubling, and so does the table, at three quarters full.
            if (m_records.size() + RecordSize > m_records.capacity())
                m_records.reserve(std::max<qsizetype>(4096 * RecordSize, 2 * m_records.capacity()));
            m_records.append(record, RecordSize);
            m_table[at] = upper | std::uint64_t(kept());
            if (std::uint64_t(kept()) * 4 > m_mask * 3)
                grow();
            return -1;
        }
        const qsizetype index = qsizetype(slot & ~UpperHalf) - 1;
        if ((slot & UpperHalf) == upper
            && std::memcmp(m_records.constData() + index * RecordSize, record, RecordSize) == 0)
            return index;
    }
}

void NewWords::grow()
{
    // A slot's place is the top bits of its hash, which the slot holds: the table is read in
    // order and the new one written nearly in order, and no record is looked at again.
    const std::uint64_t size = (m_mask + 1) * 2;
    std::unique_ptr<std::uint64_t[], Free> table(freeSlots(size));
    const std::uint64_t mask = size - 1;
    const int shift = m_shift - 1;
    for (std::uint64_t i = 0; i <= m_mask; ++i) {
        const std::uint64_t slot = m_table[i];
        if (slot == 0)
            continue;
        std::uint64_t at = slot >> shift;
        while (table[at] != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_table = std::move(table);
    m_mask = mask;
    m_shift = shift;
}

QString NewWords::word(qsizetype i) const
{
    const char* record = m_records.constData() + i * RecordSize;
    return windows1252::decode(QByteArray(record + 2, static_cast<unsigned char>(record[0])));
}

void NewWords::givenTwice(qsizetype offer, qsizetype kept)
{
    m_asides.append({ offer, OfferedWord::Fate::GivenTwice, kept });
}

OfferedWord::Fate NewWords::offer(const QString& text, NewWordVerdict* verdict)
{
    NewWordVerdict judged = judgeNewWord(text);
    const qsizetype offer = m_offered++;
    OfferedWord::Fate fate = OfferedWord::Fate::Added;
    if (!judged.accepted()) {
        m_anyRefused = true;
        fate = OfferedWord::Fate::Refused;
        m_asides.append({ offer, fate, m_refusals.size() });
        m_refusals.append({ text, judged });
    } else if (const Result<QByteArray> record = WordsFile::encodeRecord(judged.word); !record) {
        // The rule accepts no word that a record cannot hold; were there one, the list could not
        // be made of these words.
        if (!m_unstorable)
            m_unstorable = record.error();
    } else {
        Record bytes {};
        std::memcpy(bytes, record.value().constData(), sizeof bytes);
        if (const qsizetype same = keep(bytes); same >= 0) {
            fate = OfferedWord::Fate::GivenTwice;
            givenTwice(offer, same);
        }
    }
    if (verdict)
        *verdict = std::move(judged);
    return fate;
}

OfferedWord::Fate NewWords::offer(QByteArrayView utf8)
{
    Record record {};
    const qsizetype size = plainWordBytes(utf8, record + 2);
    if (size == 0)
        return offer(QString::fromUtf8(utf8));
    const qsizetype offer = m_offered++;
    record[0] = char(size);
    const qsizetype same = keep(record);
    if (same < 0)
        return OfferedWord::Fate::Added;
    givenTwice(offer, same);
    return OfferedWord::Fate::GivenTwice;
}
