// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/word_list.h"

#include "files/file_steps.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/word_store.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 RecordSize = WordsFile::RecordSize;
// Reading the count stops here: a count file is a handful of bytes.
constexpr qint64 CountReadLimit = 1 << 20;
constexpr qint64 ReadBlock = 1 << 20;
// How long a first run waits for another one that is setting up the same folder.
constexpr auto SeedWait = std::chrono::seconds(10);

QString withReason(QString text, int error)
{
    if (error)
        text += QStringLiteral(" (%1)").arg(systemErrorText(error));
    return text + QLatin1Char('.');
}

StoreError fileError(const QString& path, const QString& what, int error = 0)
{
    return { withReason(QStringLiteral("\"%1\" %2").arg(path, what), error) };
}

StoreError replaceError(const QString& path, const ReplaceFailure& failure)
{
    switch (failure.step) {
    case ReplaceStep::Create:
    case ReplaceStep::Access:
    case ReplaceStep::Write:
        return fileError(path, QStringLiteral("could not be written"), failure.error);
    case ReplaceStep::Sync:
        return fileError(path, QStringLiteral("could not be written to the disk"), failure.error);
    case ReplaceStep::Rename:
        return fileError(path, QStringLiteral("could not be put in place"), failure.error);
    case ReplaceStep::FolderSync:
        break;
    }
    return fileError(path,
        QStringLiteral("was put in place, but its folder could not be written to the disk"),
        failure.error);
}

// The whole file from its start, a large block at a time; stops at limit bytes. 0 or an errno.
int readAll(int fd, QByteArray* bytes, qint64 limit = LLONG_MAX)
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

// A file or folder the process may not write: its mode, an immutable flag, a read-only mount.
bool isWriteRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray countBytes(int n) { return QByteArray::number(n) + "\r\n"; }

} // namespace

WordList::WordList(FileHandle folder, QString shownFolder)
    : m_store(std::move(folder), shownFolder)
    , m_folder(m_store.folder())
    , m_shownFolder(std::move(shownFolder))
    , m_calls(SystemCalls::real())
{
}

void WordList::setSystemCalls(std::shared_ptr<const SystemCalls> calls)
{
    m_calls = calls ? std::move(calls) : SystemCalls::real();
    m_store.setSystemCalls(m_calls);
}

Result<WordList> WordList::open(const QString& path)
{
    const QString shown = QDir(path).absolutePath();
    const QByteArray name = QFile::encodeName(path);
    // Only a name to open the files by, as a game's: a folder that may be entered but not
    // listed (mode 0311) still has its list read and changed in place.
    FileHandle folder(::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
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
    FileHandle file(m_calls->openat(
        m_folder, WordStore::WordsFileName, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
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
    FileHandle count(m_calls->openat(
        m_folder, WordStore::CountFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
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
            list.count = readCountText(bytes);
    }

    FileHandle own;
    if (wordsFd < 0) {
        Result<FileHandle> words = openWordsFile(O_RDONLY);
        if (!words) {
            struct stat info { };
            if (::fstatat(m_folder, WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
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
        if (m_calls->flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
        if (::fstatat(m_folder, WordStore::WordsFileName, &named, AT_SYMLINK_NOFOLLOW) == 0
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

Status WordList::writeCount(int n) const { return m_store.writeCount(n); }

Status WordList::folderSynced(const QString& after) const
{
    if (const std::optional<ReplaceFailure> failure = syncFolder(*m_calls, m_folder))
        return fileError(shownPath(WordStore::WordsFileName),
            after + QStringLiteral(", but its folder could not be written to the disk"),
            failure->error);
    return {};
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
    removeLeftovers();

    // The records after the new end that stay, taken from the last, fill the freed places
    // before it, from the first.
    QList<qint64> movers;
    for (qint64 r = n; r > kept; --r) {
        if (!std::binary_search(records.begin(), records.end(), r))
            movers.append(r);
    }
    auto moveRecords = [&]() -> Status {
        qsizetype next = 0;
        for (const qint64 freed : records) {
            if (freed > kept)
                break;
            const qint64 from = movers.at(next++);
            QByteArray record = list.words.mid((from - 1) * RecordSize, RecordSize);
            // The last record of a file may be shorter than 20 bytes; its place gets a whole one.
            record.resize(RecordSize, '\0');
            if (const int error
                = writeAll(*m_calls, lock.words(), record, (freed - 1) * RecordSize))
                return fileError(path, QStringLiteral("could not be written"), error);
        }
        if (m_calls->fsync(lock.words()) != 0)
            return fileError(path, QStringLiteral("could not be written to the disk"), errno);
        return {};
    };
    // The count's form is settled, and its new file made, before the first record moves: in a
    // folder that takes no new file the count is rewritten in place, and where it can be
    // neither, nothing is moved.
    if (Status changed = m_store.changeRecordsAndCount(int(kept), moveRecords); !changed)
        return changed;
    // Cut, so that no removed word stands after the count's last record, where a later repair
    // of a lost count would bring it back.
    if (m_calls->ftruncate(lock.words(), off_t(kept * RecordSize)) != 0)
        return fileError(path, QStringLiteral("could not be cut to its new end"), errno);
    if (m_calls->fsync(lock.words()) != 0)
        return fileError(path, QStringLiteral("could not be written to the disk"), errno);
    return {};
}

void WordList::removeLeftovers() const
{
    const int fd = m_calls->openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    FileHandle listing(fd);
    struct stat words { };
    const bool haveWords
        = ::fstatat(m_folder, WordStore::WordsFileName, &words, AT_SYMLINK_NOFOLLOW) == 0;
    // No other writer is at work: the caller holds the lock.
    removeListLeftovers(*m_calls, m_folder, listing.get(),
        { WordStore::WordsTemporaryPattern, WordStore::CountTemporaryPattern },
        haveWords ? words.st_uid : ::geteuid());
}

Result<FileHandle> WordList::lockFolder() const
{
    const QString shown = characters::forDisplay(m_shownFolder);
    FileHandle folder(m_calls->openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!folder.isOpen())
        return fileError(shown, QStringLiteral("could not be locked to set up a word list"), errno);
    const auto until = std::chrono::steady_clock::now() + SeedWait;
    while (m_calls->flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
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

namespace {

// Another program placed a file of that name first.
StoreError placedMeanwhile(const QString& path)
{
    StoreError placed { QStringLiteral("\"%1\" was made by another program meanwhile.").arg(path) };
    placed.busy = true;
    return placed;
}

} // namespace

Status WordList::placeNewList(const QByteArray& records, int count, bool replaceCount) const
{
    const int folder = m_folder;
    const QString wordsPath = shownPath(WordStore::WordsFileName);
    const QString countPath = shownPath(WordStore::CountFileName);

    // Words first, then the count that names them, each placed only where nothing stands yet.
    Replacement words(*m_calls, folder, WordStore::WordsFileName, WordStore::WordsTemporaryPattern);
    if (std::optional<ReplaceFailure> failure = words.create(NewFileAccess::asAnyNewFile()))
        return replaceError(wordsPath, *failure);
    if (std::optional<ReplaceFailure> failure = words.write(records))
        return replaceError(wordsPath, *failure);
    // Locked before it is the list's, so no addition begins on it before its count is there.
    FileHandle locked(m_calls->openat(
        folder, words.temporary().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!locked.isOpen() || m_calls->flock(locked.get(), LOCK_EX | LOCK_NB) != 0)
        return fileError(wordsPath, QStringLiteral("could not be locked"), errno);
    if (std::optional<ReplaceFailure> failure = words.placeNew())
        return failure->error == EEXIST ? Status(placedMeanwhile(wordsPath))
                                        : Status(replaceError(wordsPath, *failure));
    if (Status synced = folderSynced(QStringLiteral("was put in place")); !synced)
        return synced;

    struct stat info { };
    if (::fstatat(folder, WordStore::CountFileName, &info, AT_SYMLINK_NOFOLLOW) == 0)
        return replaceCount ? writeCount(count) : Status {};
    Replacement counted(
        *m_calls, folder, WordStore::CountFileName, WordStore::CountTemporaryPattern);
    if (std::optional<ReplaceFailure> failure = counted.create(NewFileAccess::asAnyNewFile()))
        return replaceError(countPath, *failure);
    if (std::optional<ReplaceFailure> failure = counted.write(countBytes(count)))
        return replaceError(countPath, *failure);
    if (std::optional<ReplaceFailure> failure = counted.placeNew()) {
        if (failure->error == EEXIST)
            return replaceCount ? writeCount(count) : Status {};
        return replaceError(countPath, *failure);
    }
    return folderSynced(QStringLiteral("was put in place"));
}

StoreError WordList::cannotBeReplaced(const QString& why, int error) const
{
    return { withReason(QStringLiteral("The word list in \"%1\" cannot be replaced there: %2, "
                                       "and a list is replaced by putting a new \"%3\" in "
                                       "the old one's place")
                            .arg(characters::forDisplay(m_shownFolder), why,
                                QString::fromLatin1(WordStore::WordsFileName)),
                 error)
        + QStringLiteral(" Nothing was changed; import, add and remove still change the list "
                         "where it is.") };
}

Status WordList::renameIsAllowed(const struct stat& words) const
{
    // In a folder with the sticky bit only the owner of a file or of the folder may rename
    // over its name (root too, whom nothing stops); both files are renamed over.
    struct stat folder { };
    if (::fstat(m_folder, &folder) != 0)
        return fileError(
            characters::forDisplay(m_shownFolder), QStringLiteral("could not be looked at"), errno);
    const uid_t self = ::geteuid();
    if (!(folder.st_mode & S_ISVTX) || self == 0 || folder.st_uid == self)
        return {};
    struct stat count { };
    const bool haveCount
        = ::fstatat(m_folder, WordStore::CountFileName, &count, AT_SYMLINK_NOFOLLOW) == 0;
    for (const auto& [name, owner] : { std::pair { WordStore::WordsFileName, words.st_uid },
             std::pair { WordStore::CountFileName, haveCount ? count.st_uid : self } }) {
        if (owner != self)
            return cannotBeReplaced(
                QStringLiteral("its folder is shared (it has the sticky bit) and \"%1\" "
                               "belongs to another user, so no new file may take its name")
                    .arg(QString::fromLatin1(name)),
                0);
    }
    return {};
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
    const int folder = m_folder;
    const QString wordsPath = shownPath(WordStore::WordsFileName);

    struct stat info { };
    if (::fstatat(folder, WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
        && errno == ENOENT) {
        Result<FileHandle> seeding = lockFolder();
        if (!seeding)
            return seeding.error();
        // Looked at again under the lock: another program may have made the list meanwhile.
        if (::fstatat(folder, WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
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
        return fileError(wordsPath, QStringLiteral("could not be read"), errno);

    // A rename the folder cannot be synced after could be lost at a power cut, and the words
    // would be replaced with nothing to say whether they stay: a folder that may be entered but
    // not read (mode 0311) takes no replacement.
    if (FileHandle contents = openFolderContents(*m_calls, folder); !contents.isOpen()) {
        const int error = errno;
        return cannotBeReplaced(
            QStringLiteral("its folder may not be read, so a new file put in it could not be "
                           "made safe on the disk"),
            error);
    }
    if (Status sticky = renameIsAllowed(oldWords); !sticky)
        return sticky;
    removeLeftovers();
    Replacement replacement(
        *m_calls, folder, WordStore::WordsFileName, WordStore::WordsTemporaryPattern);
    if (std::optional<ReplaceFailure> failure = replacement.create(NewFileAccess::like(oldWords))) {
        if (failure->step == ReplaceStep::Create && isWriteRefusal(failure->error))
            return cannotBeReplaced(QStringLiteral("its folder takes no new file"), failure->error);
        return replaceError(wordsPath, *failure);
    }
    if (std::optional<ReplaceFailure> failure = replacement.write(records))
        return replaceError(wordsPath, *failure);
    // Every locker checks, after its flock, that it holds the folder's "words.txt"; the new
    // one is locked before its rename, and both locks are held until the count is in place.
    FileHandle newLock(m_calls->openat(
        folder, replacement.temporary().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!newLock.isOpen() || m_calls->flock(newLock.get(), LOCK_EX | LOCK_NB) != 0)
        return fileError(wordsPath, QStringLiteral("could not be locked"), errno);

    // In between the two renames the list is a start of the longer one: the new words under
    // the old, smaller count, or the old words under the new, smaller count.
    auto placeWords = [&]() -> Status {
        if (std::optional<ReplaceFailure> failure = replacement.rename())
            return replaceError(wordsPath, *failure);
        return folderSynced(QStringLiteral("was replaced"));
    };
    if (n >= oldCount) {
        if (Status placed = placeWords(); !placed)
            return placed;
        return writeCount(n);
    }
    if (Status counted = writeCount(n); !counted)
        return counted;
    return placeWords();
}

Result<bool> WordList::seed(const QByteArray& words, int count) const
{
    auto present = [&](const char* name) {
        struct stat info { };
        return ::fstatat(m_folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
    };
    if (present(WordStore::CountFileName))
        return false;

    Result<FileHandle> seeding = lockFolder();
    if (!seeding)
        return seeding.error();
    if (present(WordStore::CountFileName))
        return false;
    // A first run killed before its count was in place left its temporaries: no other writer
    // is at work while the folder is locked.
    removeLeftovers();
    if (!present(WordStore::WordsFileName)) {
        Status placed = placeNewList(words, count, false);
        if (!placed && placed.error().busy)
            return false;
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
    const QString countPath = shownPath(WordStore::CountFileName);
    Replacement counted(
        *m_calls, m_folder, WordStore::CountFileName, WordStore::CountTemporaryPattern);
    if (std::optional<ReplaceFailure> failure = counted.create(NewFileAccess::asAnyNewFile()))
        return replaceError(countPath, *failure);
    if (std::optional<ReplaceFailure> failure = counted.write(countBytes(count)))
        return replaceError(countPath, *failure);
    if (std::optional<ReplaceFailure> failure = counted.placeNew())
        return failure->error == EEXIST ? Result<bool>(false)
                                        : Result<bool>(replaceError(countPath, *failure));
    if (Status synced = folderSynced(QStringLiteral("was put in place")); !synced)
        return synced.error();
    return true;
}
