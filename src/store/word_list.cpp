// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/word_list.h"

#include "store/word_store.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 RecordSize = WordsFile::RecordSize;
constexpr char WordsLeftoverPrefix[] = ".words.txt.wordrop-";
constexpr char CountTemporaryPrefix[] = ".stat.dat.wordrop-";
constexpr int RandomLength = 6;
// Reading the count stops here: a count file is a handful of bytes.
constexpr qint64 CountReadLimit = 1 << 20;
constexpr qint64 ReadBlock = 1 << 20;
// How long a first run waits for another one that is setting up the same folder.
constexpr auto SeedWait = std::chrono::seconds(10);

QString withReason(QString text, int error)
{
    if (error)
        text += QStringLiteral(" (%1)").arg(qt_error_string(error));
    return text + QLatin1Char('.');
}

StoreError fileError(const QString& path, const QString& what, int error = 0)
{
    return { withReason(QStringLiteral("\"%1\" %2").arg(path, what), error) };
}

QByteArray temporaryName(const char* prefix)
{
    static constexpr char Letters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name(prefix);
    for (int i = 0; i < RandomLength; ++i)
        name += Letters[QRandomGenerator::system()->bounded(int(sizeof(Letters) - 1))];
    return name;
}

bool isWordsLeftover(const char* name)
{
    const size_t prefix = sizeof(WordsLeftoverPrefix) - 1;
    if (std::strncmp(name, WordsLeftoverPrefix, prefix) != 0
        || std::strlen(name) != prefix + RandomLength)
        return false;
    return std::all_of(name + prefix, name + prefix + RandomLength, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Returns 0 or an errno.
int writeAllAt(int fd, const char* bytes, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, bytes, size_t(size), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes += written;
        size -= written;
        offset += written;
    }
    return 0;
}

// The whole file from its start, a large block at a time; stops at limit bytes. 0 or an errno.
int readAll(int fd, QByteArray* bytes, qint64 limit = LLONG_MAX)
{
    bytes->clear();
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

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray countBytes(int n) { return QByteArray::number(n) + "\r\n"; }

} // namespace

WordList::WordList(FileHandle folder, QString shownFolder)
    : m_folder(std::move(folder))
    , m_shownFolder(std::move(shownFolder))
{
}

Result<WordList> WordList::open(const QString& path)
{
    const QString shown = QDir(path).absolutePath();
    const QByteArray name = QFile::encodeName(path);
    FileHandle folder(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) {
        const int error = errno;
        return fileError(characters::forDisplay(shown),
            error == ENOTDIR ? QStringLiteral("is not a folder")
                             : QStringLiteral("could not be opened as the list's folder"),
            error == ENOTDIR ? 0 : error);
    }
    return WordList(std::move(folder), shown);
}

QString WordList::shownPath(const char* fileName) const
{
    const QString name = QString::fromLatin1(fileName);
    return characters::forDisplay(m_shownFolder.endsWith(QLatin1Char('/'))
            ? m_shownFolder + name
            : m_shownFolder + QLatin1Char('/') + name);
}

Result<FileHandle> WordList::openWordsFile(int flags) const
{
    const QString path = shownPath(WordStore::WordsFileName);
    FileHandle file(::openat(
        m_folder.get(), WordStore::WordsFileName, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) {
        const int error = errno;
        if (error == ENOENT)
            return fileError(path, QStringLiteral("does not exist"));
        if (error == ELOOP)
            return fileError(path,
                QStringLiteral("is a symbolic link; Wordrop reads and writes only regular files "
                               "in its folder"));
        return fileError(path, QStringLiteral("could not be opened"), error);
    }
    struct stat info { };
    if (::fstat(file.get(), &info) != 0)
        return fileError(path, QStringLiteral("could not be opened"), errno);
    if (!S_ISREG(info.st_mode))
        return fileError(path, QStringLiteral("is not a regular file"));
    const int current = ::fcntl(file.get(), F_GETFL);
    if (current < 0 || ::fcntl(file.get(), F_SETFL, current & ~O_NONBLOCK) != 0)
        return fileError(path, QStringLiteral("could not be opened"), errno);
    return file;
}

Result<ListContents> WordList::readOnce(int wordsFd) const
{
    ListContents list;

    // The count first, as a game reads it.
    const QString countPath = shownPath(WordStore::CountFileName);
    FileHandle count(::openat(
        m_folder.get(), WordStore::CountFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    auto unreadable = [&](const QString& why) {
        list.count.state = CountReading::State::Unreadable;
        list.count.problem = why;
    };
    if (!count.isOpen()) {
        const int error = errno;
        if (error == ENOENT)
            list.count.state = CountReading::State::Missing;
        else if (error == ELOOP)
            unreadable(QStringLiteral("it is a symbolic link"));
        else
            unreadable(qt_error_string(error));
    } else {
        struct stat info { };
        QByteArray bytes;
        if (::fstat(count.get(), &info) != 0)
            unreadable(qt_error_string(errno));
        else if (!S_ISREG(info.st_mode))
            unreadable(QStringLiteral("it is not a regular file"));
        else if (const int error = readAll(count.get(), &bytes, CountReadLimit))
            unreadable(qt_error_string(error));
        else
            list.count = readCountText(bytes);
    }

    FileHandle own;
    if (wordsFd < 0) {
        Result<FileHandle> words = openWordsFile(O_RDONLY);
        if (!words) {
            struct stat info { };
            if (::fstatat(m_folder.get(), WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
                && errno == ENOENT)
                return list;
            return words.error();
        }
        own = std::move(words).value();
        wordsFd = own.get();
    }
    list.wordsPresent = true;
    if (const int error = readAll(wordsFd, &list.words))
        return fileError(
            shownPath(WordStore::WordsFileName), QStringLiteral("could not be read"), error);
    return list;
}

Result<ListContents> WordList::read() const
{
    Result<ListContents> first = readOnce(-1);
    if (!first || !first.value().count.hasNumber()
        || first.value().count.value <= wholeRecords(first.value().words))
        return first;
    // A removal finishing in between has replaced the count and then cut the records.
    return readOnce(-1);
}

Result<ListContents> WordList::read(const ListLock& lock) const { return readOnce(lock.words()); }

Result<ListLock> WordList::lock() const
{
    const QString path = shownPath(WordStore::WordsFileName);
    // A replacement renames a new "words.txt" into place, so the file locked may no longer be
    // the list's; then the new one is locked instead. A few tries: each needs another
    // replacement to have finished in between.
    for (int attempt = 0; attempt < 8; ++attempt) {
        Result<FileHandle> words = openWordsFile(O_RDWR);
        if (!words)
            return words.error();
        const int fd = words.value().get();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                StoreError busy { QStringLiteral(
                    "Another Wordrop is changing the word list in \"%1\". Please try again when "
                    "it has finished.")
                                      .arg(characters::forDisplay(m_shownFolder)) };
                busy.busy = true;
                return busy;
            }
            return fileError(path, QStringLiteral("could not be locked"), error);
        }
        struct stat locked { };
        struct stat named { };
        if (::fstat(fd, &locked) != 0)
            return fileError(path, QStringLiteral("could not be locked"), errno);
        if (::fstatat(m_folder.get(), WordStore::WordsFileName, &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(locked, named))
            return ListLock(std::move(words).value());
    }
    return fileError(path, QStringLiteral("kept being replaced while it was being locked"));
}

Result<QByteArray> WordList::record(const QString& word)
{
    const std::optional<QByteArray> bytes = windows1252::encode(word);
    if (!bytes)
        return StoreError { QStringLiteral(
            "The word \"%1\" has a character that the word list cannot store.")
                                .arg(characters::forDisplay(word)) };
    if (bytes->size() > WordsFile::MaxWordBytes)
        return StoreError { QStringLiteral("The word \"%1\" is too long for the word list: it "
                                           "takes %2 bytes, and a record holds at most %3.")
                                .arg(characters::forDisplay(word))
                                .arg(bytes->size())
                                .arg(WordsFile::MaxWordBytes) };
    QByteArray record(RecordSize, '\0');
    record[0] = char(bytes->size() & 0xff);
    record[1] = char((bytes->size() >> 8) & 0xff);
    record.replace(2, bytes->size(), *bytes);
    return record;
}

Status WordList::writeCount(int n) const
{
    FileHandle folder(::fcntl(m_folder.get(), F_DUPFD_CLOEXEC, 0));
    if (!folder.isOpen())
        return fileError(
            shownPath(WordStore::CountFileName), QStringLiteral("could not be written"), errno);
    const WordStore store(std::move(folder), m_shownFolder);
    return store.writeCount(n);
}

Status WordList::syncFolder(const QString& after) const
{
    FileHandle folder(::openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen() || ::fsync(folder.get()) != 0)
        return fileError(shownPath(WordStore::WordsFileName),
            after + QStringLiteral(", but its folder could not be written to the disk"), errno);
    return {};
}

Status WordList::append(
    const ListLock& lock, const ListContents& list, const QList<QString>& words) const
{
    const QString path = shownPath(WordStore::WordsFileName);
    if (!list.count.hasNumber() || list.count.value > wholeRecords(list.words))
        return fileError(path, QStringLiteral("does not hold the list its count names"));
    const qint64 n = list.count.value;
    if (n + words.size() > INT_MAX)
        return fileError(path, QStringLiteral("cannot hold that many words"));

    QByteArray records;
    records.reserve(words.size() * RecordSize);
    for (const QString& word : words) {
        Result<QByteArray> record = WordList::record(word);
        if (!record)
            return record.error();
        records += record.value();
    }
    if (records.isEmpty())
        return {};

    // Every record reaches the disk before the count names any of them; a crash before the
    // count is replaced leaves the old list, with records after its end that no game reads.
    if (const int error
        = writeAllAt(lock.words(), records.constData(), records.size(), n * RecordSize))
        return fileError(path, QStringLiteral("could not be written"), error);
    if (::fsync(lock.words()) != 0)
        return fileError(path, QStringLiteral("could not be written to the disk"), errno);
    return writeCount(int(n + words.size()));
}

Status WordList::remove(const ListLock& lock, const ListContents& list, QList<qint64> records) const
{
    const QString path = shownPath(WordStore::WordsFileName);
    if (!list.count.hasNumber() || list.count.value > wholeRecords(list.words))
        return fileError(path, QStringLiteral("does not hold the list its count names"));
    const qint64 n = list.count.value;
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    if (records.isEmpty())
        return {};
    if (records.first() < 1 || records.last() > n)
        return fileError(path, QStringLiteral("has no record %1").arg(records.last()));
    const qint64 kept = n - records.size();

    // The records after the new end that stay, taken from the last, fill the freed places
    // before it, from the first.
    QList<qint64> movers;
    for (qint64 r = n; r > kept; --r) {
        if (!std::binary_search(records.begin(), records.end(), r))
            movers.append(r);
    }
    qsizetype next = 0;
    for (const qint64 freed : records) {
        if (freed > kept)
            break;
        const qint64 from = movers.at(next++);
        QByteArray record = list.words.mid((from - 1) * RecordSize, RecordSize);
        // The last record of a file may be shorter than 20 bytes; its place gets a whole one.
        record.resize(RecordSize, '\0');
        if (const int error
            = writeAllAt(lock.words(), record.constData(), RecordSize, (freed - 1) * RecordSize))
            return fileError(path, QStringLiteral("could not be written"), error);
    }
    if (::fsync(lock.words()) != 0)
        return fileError(path, QStringLiteral("could not be written to the disk"), errno);
    if (Status counted = writeCount(int(kept)); !counted)
        return counted;
    // Cut, so that no removed word stands after the count's last record, where a later repair
    // of a lost count would bring it back.
    if (::ftruncate(lock.words(), off_t(kept * RecordSize)) != 0)
        return fileError(path, QStringLiteral("could not be cut to its new end"), errno);
    if (::fsync(lock.words()) != 0)
        return fileError(path, QStringLiteral("could not be written to the disk"), errno);
    return {};
}

void WordList::removeLeftovers() const
{
    const int fd = ::openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    struct stat words { };
    const bool haveWords
        = ::fstatat(m_folder.get(), WordStore::WordsFileName, &words, AT_SYMLINK_NOFOLLOW) == 0;
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!isWordsLeftover(entry->d_name))
            continue;
        struct stat info { };
        if (::fstatat(m_folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Only what a replacement killed on its way could have left: a regular file of the
        // list's owner or of this process's.
        if (!S_ISREG(info.st_mode)
            || (info.st_uid != self && !(haveWords && info.st_uid == words.st_uid)))
            continue;
        ::unlinkat(m_folder.get(), entry->d_name, 0);
    }
    ::closedir(dir);
}

Result<QByteArray> WordList::writeTemporary(
    const char* forName, const struct stat* like, const QByteArray& bytes, FileHandle* file) const
{
    const QString path = shownPath(forName);
    const char* prefix = qstrcmp(forName, WordStore::CountFileName) == 0 ? CountTemporaryPrefix
                                                                         : WordsLeftoverPrefix;
    QByteArray name;
    for (int attempt = 0; attempt < 100 && !file->isOpen(); ++attempt) {
        name = temporaryName(prefix);
        // Made private until it has the old file's mode; without one, as any new file is.
        *file = FileHandle(::openat(m_folder.get(), name.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, like ? 0600 : 0666));
        if (!file->isOpen() && errno != EEXIST)
            break;
    }
    if (!file->isOpen())
        return fileError(path, QStringLiteral("could not be written"), errno);

    auto failed = [&](const QString& what, int error) -> StoreError {
        file->reset();
        ::unlinkat(m_folder.get(), name.constData(), 0);
        return fileError(path, what, error);
    };
    if (like) {
        // Giving a file away is allowed only to some; where it is not, the new file is the
        // process's own, as any file it makes.
        if (::fchown(file->get(), like->st_uid, like->st_gid) != 0 && errno != EPERM)
            return failed(QStringLiteral("could not be written"), errno);
        if (::fchmod(file->get(), like->st_mode & 07777) != 0)
            return failed(QStringLiteral("could not be written"), errno);
    }
    if (const int error = writeAllAt(file->get(), bytes.constData(), bytes.size(), 0))
        return failed(QStringLiteral("could not be written"), error);
    if (::fsync(file->get()) != 0)
        return failed(QStringLiteral("could not be written to the disk"), errno);
    return name;
}

Status WordList::place(const QByteArray& temporary, const char* name, bool replace) const
{
    const int folder = m_folder.get();
    const int done = replace
        ? ::renameat(folder, temporary.constData(), folder, name)
        : ::renameat2(folder, temporary.constData(), folder, name, RENAME_NOREPLACE);
    if (done != 0) {
        const int error = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        if (error == EEXIST) {
            StoreError placed {
                QStringLiteral("\"%1\" was made by another program meanwhile.").arg(shownPath(name))
            };
            placed.busy = true;
            return placed;
        }
        return fileError(shownPath(name), QStringLiteral("could not be put in place"), error);
    }
    return syncFolder(QStringLiteral("was put in place"));
}

Result<FileHandle> WordList::lockFolder() const
{
    const QString shown = characters::forDisplay(m_shownFolder);
    FileHandle folder(::openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return fileError(shown, QStringLiteral("could not be locked to set up a word list"), errno);
    const auto until = std::chrono::steady_clock::now() + SeedWait;
    while (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return fileError(
                shown, QStringLiteral("could not be locked to set up a word list"), errno);
        if (std::chrono::steady_clock::now() >= until) {
            StoreError busy { QStringLiteral("Another Wordrop is still setting up the word list "
                                             "in \"%1\" (it holds the lock on that folder). "
                                             "Please try again.")
                                  .arg(shown) };
            busy.busy = true;
            return busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return folder;
}

Status WordList::placeNewList(const QByteArray& records, int count, bool replaceCount) const
{
    // Words first, then the count that names them, each placed only where nothing stands yet.
    FileHandle words;
    Result<QByteArray> temporary
        = writeTemporary(WordStore::WordsFileName, nullptr, records, &words);
    if (!temporary)
        return temporary.error();
    // Locked before it is the list's, so no addition can begin on it before its count is there.
    if (::flock(words.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::unlinkat(m_folder.get(), temporary.value().constData(), 0);
        return fileError(
            shownPath(WordStore::WordsFileName), QStringLiteral("could not be locked"), error);
    }
    if (Status placed = place(temporary.value(), WordStore::WordsFileName, false); !placed)
        return placed;

    struct stat info { };
    if (::fstatat(m_folder.get(), WordStore::CountFileName, &info, AT_SYMLINK_NOFOLLOW) == 0)
        return replaceCount ? writeCount(count) : Status {};
    FileHandle countFile;
    Result<QByteArray> countTemporary
        = writeTemporary(WordStore::CountFileName, nullptr, countBytes(count), &countFile);
    if (!countTemporary)
        return countTemporary.error();
    countFile.reset();
    Status placed = place(countTemporary.value(), WordStore::CountFileName, false);
    if (!placed && placed.error().busy && replaceCount)
        return writeCount(count);
    return placed;
}

Status WordList::replace(const QList<QString>& words) const
{
    QByteArray records;
    records.reserve(words.size() * RecordSize);
    for (const QString& word : words) {
        Result<QByteArray> record = WordList::record(word);
        if (!record)
            return record.error();
        records += record.value();
    }
    const int n = int(words.size());

    struct stat info { };
    if (::fstatat(m_folder.get(), WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
        && errno == ENOENT) {
        Result<FileHandle> seeding = lockFolder();
        if (!seeding)
            return seeding.error();
        // Looked at again under the lock: another program may have made the list meanwhile.
        if (::fstatat(m_folder.get(), WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
            && errno == ENOENT) {
            Status placed = placeNewList(records, n, true);
            if (placed || !placed.error().busy)
                return placed;
        }
    }

    Result<ListLock> locked = lock();
    if (!locked)
        return locked.error();
    Result<ListContents> old = read(locked.value());
    if (!old)
        return old.error();
    const qint64 oldCount = old.value().count.hasNumber() ? old.value().count.value : 0;
    struct stat oldWords { };
    if (::fstat(locked.value().words(), &oldWords) != 0)
        return fileError(
            shownPath(WordStore::WordsFileName), QStringLiteral("could not be read"), errno);

    removeLeftovers();
    FileHandle file;
    Result<QByteArray> temporary
        = writeTemporary(WordStore::WordsFileName, &oldWords, records, &file);
    if (!temporary)
        return temporary.error();
    // Every locker checks, after its flock, that it holds the folder's "words.txt"; the new
    // one is locked before its rename, and both locks are held until the count is in place.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::unlinkat(m_folder.get(), temporary.value().constData(), 0);
        return fileError(
            shownPath(WordStore::WordsFileName), QStringLiteral("could not be locked"), error);
    }
    // In between the two renames the list is a start of the longer one: the new words under
    // the old, smaller count, or the old words under the new, smaller count.
    if (n >= oldCount) {
        if (Status placed = place(temporary.value(), WordStore::WordsFileName, true); !placed)
            return placed;
        return writeCount(n);
    }
    if (Status counted = writeCount(n); !counted) {
        ::unlinkat(m_folder.get(), temporary.value().constData(), 0);
        return counted;
    }
    return place(temporary.value(), WordStore::WordsFileName, true);
}

Result<bool> WordList::seed(const QByteArray& words, int count) const
{
    auto present = [&](const char* name) {
        struct stat info { };
        return ::fstatat(m_folder.get(), name, &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
    };
    if (present(WordStore::CountFileName))
        return false;

    Result<FileHandle> seeding = lockFolder();
    if (!seeding)
        return seeding.error();
    if (present(WordStore::CountFileName))
        return false;
    if (!present(WordStore::WordsFileName)) {
        Status placed = placeNewList(words, count, false);
        if (!placed)
            return placed.error();
        return true;
    }

    // A seed cut short between its two placings left the list's words without their count.
    Result<FileHandle> existing = openWordsFile(O_RDONLY);
    if (!existing)
        return false;
    QByteArray bytes;
    if (readAll(existing.value().get(), &bytes, words.size() + 1) != 0 || bytes != words)
        return false;
    FileHandle countFile;
    Result<QByteArray> temporary
        = writeTemporary(WordStore::CountFileName, nullptr, countBytes(count), &countFile);
    if (!temporary)
        return temporary.error();
    countFile.reset();
    if (Status placed = place(temporary.value(), WordStore::CountFileName, false); !placed)
        return placed.error();
    return true;
}
