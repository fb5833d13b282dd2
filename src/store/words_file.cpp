// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/words_file.h"

#include "files/file_steps.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/list_errors.h"
#include "store/list_folder.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include <sys/file.h>
#include <sys/stat.h>

using namespace list_errors;

// Keeps words in fixed 20-byte records: a two-byte length, low byte first, then up to 18 bytes of
// Windows-1252 text and zero padding, so record n starts at byte 20 * (n - 1). Single-word reads
// and writes go through the range versions, and a write encodes the whole batch before the first
// byte reaches the file. Writing, syncing, cutting and locking go through the shared system calls
// object, while the file size comes straight from fstat. No write or cut checks for the lock, so a
// caller that must keep other writers out takes it with lockList first and keeps the file open.
WordsFile::WordsFile(FileHandle file, QString shownPath, std::shared_ptr<const SystemCalls> calls)
    : m_file(std::move(file))
    , m_shownPath(std::move(shownPath))
    , m_calls(std::move(calls))
{
}

// Checks the lower bound only: a read learns from the file size whether the record exists, and a
// write may go past the present end. Record 0 would give the offset -20.
Status WordsFile::recordCanBeUsed(int n) const
{
    if (!m_file.isOpen())
        return wordsError(m_shownPath, QStringLiteral("is not open"));
    if (n < 1)
        return wordsError(
            m_shownPath, QStringLiteral("has no record %1: records are numbered from 1").arg(n));
    return {};
}

Result<QString> WordsFile::readWord(int n)
{
    Result<QStringList> words = readRecords(n, n);
    if (!words)
        return words.error();
    // A range of one record either fails or yields exactly one word, so the list has a first entry
    // here.
    return std::move(words.value().first());
}

Result<QStringList> WordsFile::readRecords(int first, int last)
{
    if (const Status open = recordCanBeUsed(first); !open)
        return open.error();
    // An empty range is no error, but the check above still comes first: a range from 0 to -1
    // fails.
    if (last < first)
        return QStringList();

    struct stat status { };
    if (::fstat(m_file.get(), &status) != 0)
        return recordError(
            first, m_shownPath, QStringLiteral("could not be read"), systemErrorText(errno));

    // The range 1 to INT_MAX on a file of 100 bytes reserves 6 entries, not two thousand million.
    QStringList words;
    // Room for what the file can hold, however far the range goes.
    words.reserve(qsizetype(
        std::min<qint64>(qint64(last) - first + 1, qint64(status.st_size) / RecordSize + 1)));
    QByteArray block;
    // The counter is 64 bits wide because it steps to last + 1, which an int could not hold when
    // last is INT_MAX. The inner loop advances it.
    for (qint64 n = first; n <= last;) {
        const qint64 records = std::min<qint64>(RecordsPerBlock, qint64(last) - n + 1);
        const qint64 offset = qint64(RecordSize) * (n - 1);
        // A short last record is read as far as the file goes.
        const qint64 wanted
            = std::clamp<qint64>(qint64(status.st_size) - offset, 0, records * RecordSize);
        // Where the block starts at or past the end of the file, wanted is 0 and nothing is read;
        // the first record then fails the length check below.
        block.resize(wanted);
        const qint64 got = wanted > 0 ? readAt(m_file.get(), block.data(), wanted, offset) : 0;
        if (got < 0)
            return recordError(
                int(n), m_shownPath, QStringLiteral("could not be read"), systemErrorText(errno));

        for (qint64 i = 0; i < records; ++i, ++n) {
            const qint64 at = i * RecordSize;
            const qint64 available = got - at;
            // Without both length bytes there is no record. In a file of 41 bytes, record 3 starts
            // at 40 and needs bytes 40 and 41, so it counts as absent and is reported as damage.
            // If the size taken earlier did cover them, it is a plain read error instead.
            if (available < 2) {
                // Past what was read: either past the end of the file, or the file shrank
                // under the read.
                if (offset + at + 2 > qint64(status.st_size))
                    return damage(
                        wordsError(m_shownPath, QStringLiteral("has no record %1").arg(n)));
                return recordError(int(n), m_shownPath, QStringLiteral("could not be read"));
            }
            const char* record = block.constData() + at;
            // The casts keep a byte of 0x80 or more from turning negative and spoiling the sum.
            // Bytes 05 01 give 5 + 256 = 261, which is refused next.
            const int length = int(static_cast<unsigned char>(record[0]))
                | int(static_cast<unsigned char>(record[1])) << 8;
            if (length > MaxWordBytes)
                return damage(recordError(int(n), m_shownPath,
                    QStringLiteral(
                        "is damaged: it gives a word of %1 bytes, and a record holds at most %2")
                        .arg(length)
                        .arg(MaxWordBytes)));
            // A full record leaves 18 bytes, so only a cut last record can fail here. With 10
            // bytes left of it, a word of 8 is accepted and one of 9 is damage.
            if (std::min<qint64>(available, RecordSize) - 2 < length)
                return damage(recordError(int(n), m_shownPath,
                    QStringLiteral("is damaged: its word runs past the end of the file")));
            words.append(windows1252::decode(QByteArray(record + 2, length)));
        }
    }
    return words;
}

Status WordsFile::writeWord(int n, const QString& text) { return writeRecords(n, { text }); }

// An empty list gives an empty array, which writeEncoded takes as nothing to do.
Result<QByteArray> WordsFile::encodeRecords(const QStringList& words)
{
    QByteArray records;
    records.reserve(words.size() * RecordSize);
    for (const QString& text : words) {
        const std::optional<QByteArray> bytes = windows1252::encode(text);
        if (!bytes)
            return StoreError { QStringLiteral(
                "The word \"%1\" has a character that the word list cannot store.")
                                    .arg(text) };
        if (bytes->size() > MaxWordBytes)
            return StoreError { QStringLiteral(
                "The word \"%1\" is too long for the word list: it takes "
                "%2 bytes, and a record holds at most %3.")
                                    .arg(text)
                                    .arg(bytes->size())
                                    .arg(MaxWordBytes) };
        QByteArray record(RecordSize, '\0');
        record[0] = char(bytes->size() & 0xff);
        record[1] = char((bytes->size() >> 8) & 0xff);
        // Replaces as many zeros as the word has bytes, so the record stays 20 long: "CAT" becomes
        // 03 00, the three letters and 15 zeros.
        record.replace(2, bytes->size(), *bytes);
        records += record;
    }
    return records;
}

Status WordsFile::writeRecords(int first, const QStringList& words)
{
    if (const Status open = recordCanBeUsed(first); !open)
        return open.error();
    // Summed in 64 bits so that it cannot wrap. One word at INT_MAX passes, two are refused.
    if (qint64(first) + words.size() - 1 > INT_MAX)
        return recordError(
            first, m_shownPath, QStringLiteral("is past the last record a list can have"));
    const Result<QByteArray> records = encodeRecords(words);
    if (!records)
        return records.error();
    return writeEncoded(first, records.value());
}

// The bytes go out as they are, so the caller must pass whole 20-byte records; a partial one would
// leave a record that is short or mixed with old bytes.
Status WordsFile::writeEncoded(int first, const QByteArray& records)
{
    if (const Status open = recordCanBeUsed(first); !open)
        return open.error();
    if (records.isEmpty())
        return {};
    const qint64 offset = qint64(RecordSize) * (first - 1);
    // The error number is the return value here, with 0 for success, whereas fsync below leaves
    // its own in errno.
    if (const int error = writeAll(*m_calls, m_file.get(), records, offset))
        return recordError(
            first, m_shownPath, QStringLiteral("could not be written"), systemErrorText(error));

    // The records must be on the disk before "stat.dat" names them, or a crash could leave a
    // count that points past the last record.
    if (m_calls->fsync(m_file.get()) != 0)
        return recordError(first, m_shownPath, QStringLiteral("could not be written to the disk"),
            systemErrorText(errno));
    return {};
}

Status WordsFile::lockList()
{
    if (!m_file.isOpen())
        return wordsError(m_shownPath, QStringLiteral("is not open"));
    // The lock on "words.txt" stands for the list. flock, not fcntl locks: two additions in one
    // process exclude each other too.
    if (m_calls->flock(m_file.get(), LOCK_EX | LOCK_NB) == 0)
        return {};
    // Kept at once, since building the message may make calls that change errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
        StoreError busy { QStringLiteral("Another Wordrop is adding a word to this list. "
                                         "Please try again when it has finished.") };
        // Lets a caller tell a list in use, where trying again can help, from a lock that failed
        // for another reason.
        busy.busy = true;
        return busy;
    }
    return wordsError(m_shownPath, QStringLiteral("could not be locked"), systemErrorText(error));
}

// Must lay out the same bytes as encodeRecords, since readRecords reads both.
Result<QByteArray> WordsFile::encodeRecord(const QString& word)
{
    const std::optional<QByteArray> bytes = windows1252::encode(word);
    if (!bytes)
        return StoreError { QStringLiteral(
            "The word \"%1\" has a character that the word list cannot store.")
                                .arg(characters::forDisplay(word)) };
    if (bytes->size() > MaxWordBytes)
        return StoreError { QStringLiteral("The word \"%1\" is too long for the word list: it "
                                           "takes %2 bytes, and a record holds at most %3.")
                                .arg(characters::forDisplay(word))
                                .arg(bytes->size())
                                .arg(MaxWordBytes) };
    QByteArray record(RecordSize, '\0');
    record[0] = char(bytes->size() & 0xff);
    record[1] = char((bytes->size() >> 8) & 0xff);
    record.replace(2, bytes->size(), *bytes);
    return record;
}

// Takes 0 as well, which empties the file, so it does not use recordCanBeUsed.
Status WordsFile::cutAfter(int n)
{
    if (!m_file.isOpen())
        return wordsError(m_shownPath, QStringLiteral("is not open"));
    struct stat status { };
    if (::fstat(m_file.get(), &status) != 0)
        return wordsError(m_shownPath, QStringLiteral("could not be read"), systemErrorText(errno));
    const qint64 end = qint64(RecordSize) * n;
    // ftruncate would lengthen a shorter file with zeros, and those would read back as empty
    // words. For n = 3, a file of 60 bytes or fewer is left alone.
    if (qint64(status.st_size) <= end)
        return {};
    // The sync runs only once the cut has worked, and errno belongs to whichever of the two
    // failed. After a failed sync the file is already shorter, though perhaps not yet on the disk.
    if (m_calls->ftruncate(m_file.get(), off_t(end)) != 0 || m_calls->fsync(m_file.get()) != 0)
        return wordsError(m_shownPath,
            QStringLiteral("could not be cut after its last counted record"),
            systemErrorText(errno));
    return {};
}
