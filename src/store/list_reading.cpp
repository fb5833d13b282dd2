// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/list_reading.h"

#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/list_errors.h"
#include "store/list_folder.h"
#include "store/word_store.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace list_errors;

namespace {

constexpr qint64 RecordSize = WordsFile::RecordSize;
// Reading the count stops here: a count file is a handful of bytes.
constexpr qint64 CountReadLimit = 1 << 20;
constexpr qint64 ReadBlock = 1 << 20;

// The list's "words.txt" opened to read, or a closed handle where the folder has none.
Result<FileHandle> openWordsIfThere(const ListFolder& f)
{
    Result<FileHandle> words = f.openWordsFile(O_RDONLY);
    if (words)
        return words;
    struct stat info { };
    if (::fstatat(f.fd(), WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
        && errno == ENOENT)
        return FileHandle();
    return words.error();
}

} // namespace

namespace list_reading {

FileSource::FileSource(int fd)
    : m_fd(fd)
{
    struct stat info { };
    m_size = ::fstat(fd, &info) == 0 ? qint64(info.st_size) : 0;
}

qint64 FileSource::read(qint64 offset, char* bytes, qint64 size) const
{
    return readAt(m_fd, bytes, std::min(size, std::max<qint64>(0, m_size - offset)), offset);
}

qint64 FileSource::nextData(qint64 offset) const
{
    const off_t data = ::lseek(m_fd, off_t(offset), SEEK_DATA);
    if (data >= 0)
        return qint64(data);
    // No data after the offset: the rest is a hole. Anything else: not known.
    return errno == ENXIO ? -1 : offset;
}

// The whole file from its start, a large block at a time; stops at limit bytes. 0 or an errno.
int readAll(int fd, QByteArray* bytes, qint64 limit)
{
    bytes->clear();
    // Room for the whole file at once, as it is now; it may still grow or shrink meanwhile.
    struct stat info { };
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes->reserve(qsizetype(std::min<qint64>(info.st_size, limit)) + 1);
    for (;;) {
        const qint64 block = std::min(ReadBlock, limit - bytes->size());
        if (block <= 0)
            return 0;
        const qsizetype at = bytes->size();
        bytes->resize(at + block);
        const ssize_t got = ::pread(fd, bytes->data() + at, size_t(block), off_t(at));
        if (got < 0) {
            bytes->resize(at);
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes->resize(at + got);
        if (got == 0)
            return 0;
    }
}

// The count as a game reads it, and why it cannot be read.
CountReading readCountReading(const ListFolder& f)
{
    struct {
        ListReading reading;
    } list;
    const QString countPath = f.shownPath(WordStore::CountFileName);
    FileHandle count(f.calls().openat(
        f.fd(), WordStore::CountFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    auto unreadable = [&](const QString& why) {
        list.reading.count.state = CountReading::State::Unreadable;
        list.reading.count.problem = why;
    };
    if (!count.isOpen()) {
        const int error = errno;
        if (error == ENOENT)
            list.reading.count.state = CountReading::State::Missing;
        else if (error == ELOOP)
            unreadable(QStringLiteral("it is a symbolic link"));
        else
            unreadable(systemErrorText(error));
    } else {
        struct stat info { };
        QByteArray bytes;
        if (::fstat(count.get(), &info) != 0)
            unreadable(systemErrorText(errno));
        else if (!S_ISREG(info.st_mode))
            unreadable(QStringLiteral("it is not a regular file"));
        else if (const int error = readAll(count.get(), &bytes, CountReadLimit))
            unreadable(systemErrorText(error));
        else
            list.reading.count = readCountText(bytes);
    }
    return list.reading.count;
}

Result<Contents> readContents(const ListFolder& f, int wordsFd)
{
    Contents list;
    // The count first, as a game reads it.
    list.reading.count = readCountReading(f);

    FileHandle own;
    if (wordsFd < 0) {
        Result<FileHandle> words = openWordsIfThere(f);
        if (!words)
            return words.error();
        if (!words.value().isOpen())
            return list;
        own = std::move(words).value();
        wordsFd = own.get();
    }
    list.reading.wordsPresent = true;
    if (const int error = readAll(wordsFd, &list.words))
        return pathError(
            f.shownPath(WordStore::WordsFileName), QStringLiteral("could not be read"), error);
    list.reading.wordsSize = list.words.size();
    return list;
}

Result<Contents> readContentsAgain(const ListFolder& f)
{
    Result<Contents> first = readContents(f, -1);
    if (!first || !first.value().reading.count.hasNumber()
        || first.value().reading.count.value <= wholeRecords(first.value().words))
        return first;
    // A removal finishing in between has replaced the count and then cut the records.
    return readContents(f, -1);
}

Result<OpenList> openList(const ListFolder& f, int wordsFd)
{
    OpenList list;
    list.reading.count = readCountReading(f);
    if (wordsFd < 0) {
        Result<FileHandle> words = openWordsIfThere(f);
        if (!words)
            return words.error();
        if (!words.value().isOpen())
            return list;
        list.own = std::move(words).value();
        wordsFd = list.own.get();
    }
    struct stat info { };
    if (::fstat(wordsFd, &info) != 0)
        return pathError(
            f.shownPath(WordStore::WordsFileName), QStringLiteral("could not be read"), errno);
    list.words = wordsFd;
    list.reading.wordsPresent = true;
    list.reading.wordsSize = qint64(info.st_size);
    return list;
}

// The count names records "words.txt" holds: its last counted record is there whole (the
// records before it are read by whoever goes through them).
bool countIsBacked(const OpenList& list)
{
    const CountReading& count = list.reading.count;
    if (!count.hasNumber())
        return false;
    if (count.value == 0)
        return true;
    if (list.words < 0)
        return false;
    char record[RecordSize];
    const qint64 offset = RecordSize * (qint64(count.value) - 1);
    const qint64 got = readAt(list.words, record, RecordSize, offset);
    if (got < 2)
        return false;
    const int length = int(static_cast<unsigned char>(record[0]))
        | int(static_cast<unsigned char>(record[1])) << 8;
    return length <= WordsFile::MaxWordBytes && got >= 2 + length;
}

CheckedList checkOpen(const OpenList& list, int* error)
{
    CheckedList check;
    check.reading = list.reading;
    RecordCheck records = checkRecords(list.reading.count, FileSource(list.words));
    *error = records.error;
    check.findings = std::move(records.findings);
    check.wholeRecords = records.wholeRecords;
    return check;
}

// The check of the list; a count beyond the records is read again once, since a removal
// finishing in between replaces "words.txt" before its count.
Result<CheckedList> checkAgain(const ListFolder& f)
{
    for (int attempt = 0;; ++attempt) {
        Result<OpenList> list = openList(f);
        if (!list)
            return list.error();
        int error = 0;
        CheckedList check = checkOpen(list.value(), &error);
        if (error)
            return pathError(
                f.shownPath(WordStore::WordsFileName), QStringLiteral("could not be read"), error);
        const CountReading& count = check.reading.count;
        if (attempt == 1 || !count.hasNumber() || count.value <= check.wholeRecords)
            return check;
    }
}

Status refuseAsDamaged(const ListFolder& f, Refusal* refused, CheckedList* damage)
{
    Result<CheckedList> check = checkAgain(f);
    if (!check)
        return check.error();
    *damage = std::move(check).value();
    *refused = Refusal::Damaged;
    return {};
}

// The list opened for a reader or a change: NoListYet, Damaged (with what check finds) or None,
// read again once where the count is not backed.
Result<OpenList> openBacked(const ListFolder& f, Refusal* refused, CheckedList* damage)
{
    Result<OpenList> list = openList(f);
    if (!list)
        return list;
    if (list.value().reading.noListYet()) {
        *refused = Refusal::NoListYet;
        return list;
    }
    if (countIsBacked(list.value())) {
        *refused = Refusal::None;
        return list;
    }
    list = openList(f);
    if (!list)
        return list;
    if (countIsBacked(list.value())) {
        *refused = Refusal::None;
        return list;
    }
    if (Status checked = refuseAsDamaged(f, refused, damage); !checked)
        return checked.error();
    return list;
}

// Goes through records 1 to last a block at a time, handing each word's bytes to each. Says
// which record could not be read (0 for none); -1 with errno where the file could not be.
qint64 eachRecord(
    int fd, qint64 last, const std::function<void(qint64 n, QByteArrayView word)>& each)
{
    return eachRecordOf(fd, last, each);
}

// Both files under the lock held on wordsFd, "words.txt" only as far as the count's records go:
// what a change keeps is the list, never what stands after it.
Result<Contents> readCounted(const ListFolder& f, int wordsFd)
{
    Result<OpenList> list = openList(f, wordsFd);
    if (!list)
        return list.error();
    Contents contents;
    contents.reading = list.value().reading;
    const CountReading& count = contents.reading.count;
    const qint64 wanted = std::min<qint64>(
        contents.reading.wordsSize, count.hasNumber() ? RecordSize * count.value : 0);
    contents.words.resize(qsizetype(wanted));
    const qint64 got = wanted > 0 ? readAt(wordsFd, contents.words.data(), wanted, 0) : 0;
    if (got < 0)
        return pathError(
            f.shownPath(WordStore::WordsFileName), QStringLiteral("could not be read"), errno);
    contents.words.resize(qsizetype(got));
    return contents;
}

StoreError unreadableWords(const ListFolder& f, int error)
{
    return pathError(
        f.shownPath(WordStore::WordsFileName), QStringLiteral("could not be read"), error);
}

} // namespace list_reading
