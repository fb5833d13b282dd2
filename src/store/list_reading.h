// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"
#include "store/list_changes.h"
#include "store/list_check.h"
#include "store/list_folder.h"
#include "store/result.h"
#include "store/words_file.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

class ListFolder;

// How WordStore's readers and changes read the two files: a block at a time, "words.txt" only
// as far as is needed. The store's own; callers use WordStore.
namespace list_reading {

// Both files as they were read: the count as a game reads it, and every byte of "words.txt".
struct Contents {
    ListReading reading;
    QByteArray words;
};

// "words.txt" read a block at a time, through its descriptor.
class FileSource : public RecordSource {
public:
    // The file as it is now: what it grows by meanwhile is not read.
    explicit FileSource(int fd);
    qint64 size() const override { return m_size; }
    qint64 read(qint64 offset, char* bytes, qint64 size) const override;
    qint64 nextData(qint64 offset) const override;

private:
    int m_fd;
    qint64 m_size = 0;
};

// Both files of a list opened for a reader: the count read, "words.txt" open (when it is
// there) and its size.
struct OpenList {
    ListReading reading;
    FileHandle own; // the words file, when this opened it
    int words = -1;
};

// The whole file from its start, a large block at a time; stops at limit bytes. 0 or an
// errno.
int readAll(int fd, QByteArray* bytes, qint64 limit = LLONG_MAX);
// The count as a game reads it, and why it cannot be read.
CountReading readCountReading(const ListFolder& f);
// Both files, "words.txt" whole (or the one open on wordsFd).
Result<Contents> readContents(const ListFolder& f, int wordsFd);
// The same, read again once where the count names more records than there are.
Result<Contents> readContentsAgain(const ListFolder& f);
// Both files under the lock held on wordsFd, "words.txt" only as far as the count's records
// go.
Result<Contents> readCounted(const ListFolder& f, int wordsFd);
// The count read and "words.txt" opened (or the one open on wordsFd), with its size.
Result<OpenList> openList(const ListFolder& f, int wordsFd = -1);
// The count names records "words.txt" holds: its last counted record is there whole.
bool countIsBacked(const OpenList& list);
// The check of the list, a block at a time; read again once where the count is beyond.
Result<CheckedList> checkAgain(const ListFolder& f);
// A reader or a change that met a record it cannot read: refused becomes Damaged, with what
// check finds in damage.
Status refuseAsDamaged(const ListFolder& f, Refusal* refused, CheckedList* damage);
// The list opened for a reader or a change: refused says NoListYet, Damaged (with what
// check finds in damage) or None, read again once where the count is not backed.
Result<OpenList> openBacked(const ListFolder& f, Refusal* refused, CheckedList* damage);
// Goes through records 1 to last a block at a time, handing each word's bytes to each. Says
// which record could not be read (0 for none); -1 with errno where the file could not be.
// The readers that go through every record of a large list call it with their own lambda,
// which the compiler then puts in the loop. Each word's bytes stand at offset 2 of their
// record in the block, after its length field, and may be read as WordReadBytes from their
// start, whatever their length: the block has room after its last record.
constexpr qint64 WordReadBytes = 24;
// The block eachRecordOf reads into, which a caller may keep for a second pass: left
// uninitialised, since every byte of it that is looked at is read first.
class RecordBlock {
public:
    static constexpr qint64 Bytes = qint64(WordsFile::RecordsPerBlock) * WordsFile::RecordSize;
    RecordBlock()
        : m_bytes(new char[size_t(Bytes + WordReadBytes)])
    {
        std::fill_n(m_bytes.get() + Bytes, WordReadBytes, '\0');
    }
    char* data() const { return m_bytes.get(); }

private:
    std::unique_ptr<char[]> m_bytes;
};
template <typename Each>
qint64 eachRecordOf(int fd, qint64 last, Each&& each, const RecordBlock& block = RecordBlock())
{
    constexpr qint64 RecordSize = WordsFile::RecordSize;
    constexpr qint64 BlockRecords = WordsFile::RecordsPerBlock;
    const char* const bytes = block.data();
    for (qint64 n = 1; n <= last;) {
        const qint64 records = std::min(BlockRecords, last - n + 1);
        const qint64 got = readAt(fd, block.data(), records * RecordSize, RecordSize * (n - 1));
        if (got < 0)
            return -1;
        for (qint64 at = 0; at < records * RecordSize; at += RecordSize, ++n) {
            if (got - at < 2)
                return n;
            const int length = int(static_cast<unsigned char>(bytes[at]))
                | int(static_cast<unsigned char>(bytes[at + 1])) << 8;
            if (length > WordsFile::MaxWordBytes || got - at - 2 < length)
                return n;
            each(n, QByteArrayView(bytes + at + 2, length));
        }
    }
    return 0;
}
qint64 eachRecord(
    int fd, qint64 last, const std::function<void(qint64 n, QByteArrayView word)>& each);
// "words.txt could not be read", with the system's reason.
StoreError unreadableWords(const ListFolder& f, int error);

} // namespace list_reading
