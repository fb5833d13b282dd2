// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/list_folder.h"

#include "files/file_steps.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/list_errors.h"
#include "store/word_store.h"
#include "text/characters.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace list_errors;

// Reads up to size bytes at the offset; fewer only at the end of the file. -1 on failure.
qint64 readAt(int fd, char* bytes, qint64 size, qint64 offset)
{
    qint64 total = 0;
    while (total < size) {
        const ssize_t got = ::pread(fd, bytes + total, size_t(size - total), off_t(offset + total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

namespace {

// How long a first run waits for another one that is setting up the same folder.
constexpr auto SeedWait = std::chrono::seconds(10);

StoreError cannotBeChanged(const char* name, const QString& path, int error)
{
    const bool count = qstrcmp(name, WordStore::CountFileName) == 0;
    return { withReason(
        QStringLiteral("The word list cannot be changed: its %1 \"%2\" may not "
                       "be written")
            .arg(count ? QStringLiteral("count file") : QStringLiteral("file"), path),
        systemErrorText(error)) };
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// How the new count reaches "stat.dat", settled before anything of the list is written, so
// that whatever is written can be finished.
//   Replace: a new file beside the old one, made, written and synced now, renamed over
//            "stat.dat" at the end and the folder synced: a power cut leaves one count or the
//            other, whole.
//   InPlace: the old file rewritten where it is, for a folder that takes no new file, or in
//            which the rename would be refused, or which cannot be synced: one write of a few
//            bytes at offset 0, cut to their length, synced.
class CountChange {
public:
    CountChange(const SystemCalls& calls, int folder, FileHandle contents, int count, QString path)
        : m_calls(calls)
        , m_folder(folder)
        , m_contents(std::move(contents))
        , m_count(count)
        , m_path(std::move(path))
    {
    }

    Status prepare(int n, const struct stat& old)
    {
        m_bytes = QByteArray::number(n) + "\r\n";
        if (!m_contents.isOpen() || renameIsRefused(old))
            return {};

        // The very temporary that will be renamed: making it is what shows the folder takes it.
        m_replacement.emplace(m_calls, m_folder, WordStore::CountFileName,
            QByteArray(WordStore::CountTemporaryPattern));
        if (const std::optional<ReplaceFailure> failure
            = m_replacement->create(NewFileAccess::like(old))) {
            m_replacement.reset();
            if (failure->step == ReplaceStep::Create && isWriteRefusal(failure->error))
                return {};
            return countError(
                m_path, QStringLiteral("could not be written"), systemErrorText(failure->error));
        }
        if (const std::optional<ReplaceFailure> failure = m_replacement->write(m_bytes)) {
            m_replacement.reset();
            return countError(m_path,
                failure->step == ReplaceStep::Sync
                    ? QStringLiteral("could not be written to the disk")
                    : QStringLiteral("could not be written"),
                systemErrorText(failure->error));
        }
        return {};
    }

    Status commit()
    {
        if (m_replacement) {
            if (const std::optional<ReplaceFailure> failure = m_replacement->rename())
                return countError(m_path, QStringLiteral("could not be replaced by the new count"),
                    systemErrorText(failure->error));
            m_touched = true;
            // Without this a power cut could bring the old count back.
            if (m_calls.fsync(m_contents.get()) != 0)
                return countError(m_path,
                    QStringLiteral("was replaced, but its folder could not be written to the disk"),
                    systemErrorText(errno));
            return {};
        }
        // The new digits end at CR: from this write on the file reads as the new count,
        // whatever old bytes follow, even before it is cut.
        m_touched = true;
        if (const int error = writeAll(m_calls, m_count, m_bytes, 0))
            return countError(
                m_path, QStringLiteral("could not be written"), systemErrorText(error));
        if (m_calls.ftruncate(m_count, off_t(m_bytes.size())) != 0)
            return countError(m_path,
                QStringLiteral(
                    "was rewritten, but could not be cut to the length of the new count"),
                systemErrorText(errno));
        if (m_calls.fsync(m_count) != 0)
            return countError(
                m_path, QStringLiteral("could not be written to the disk"), systemErrorText(errno));
        return {};
    }

    // Whether the count went in as a new file (rather than rewritten in place).
    bool replaced() const { return m_replacement.has_value(); }
    // Whether the count file may no longer hold the old count.
    bool touched() const { return m_touched; }

private:
    // In a folder with the sticky bit only the owner of the file or of the folder may rename
    // over a name (root too, whom nothing stops).
    bool renameIsRefused(const struct stat& old) const
    {
        struct stat folder { };
        if (::fstat(m_folder, &folder) != 0)
            return true;
        const uid_t self = ::geteuid();
        return (folder.st_mode & S_ISVTX) && self != 0 && old.st_uid != self
            && folder.st_uid != self;
    }

    const SystemCalls& m_calls;
    int m_folder;
    FileHandle m_contents; // closed where the folder may not be read
    int m_count; // the count file, open for writing
    QString m_path;
    QByteArray m_bytes;
    std::optional<Replacement> m_replacement; // the Replace form, its temporary ready
    bool m_touched = false;
};

// Clears the regular files named by one of the patterns that belong to owner or to this process.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void removeListLeftovers(const SystemCalls& calls, int folder, int listing,
    std::initializer_list<const char*> patterns, uid_t owner)
{
    // A handle of its own to list with, since reading a folder moves its handle's position.
    const int fd = ::fcntl(listing, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const bool named = std::any_of(patterns.begin(), patterns.end(),
            [entry](const char* pattern) { return isTemporaryName(pattern, entry->d_name); });
        if (!named)
            continue;
        struct stat info { };
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Only what a change killed on its way could have left: a regular file of the list's
        // owner or of this process's.
        if (!S_ISREG(info.st_mode) || (info.st_uid != owner && info.st_uid != self))
            continue;
        calls.unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

ListFolder::ListFolder(FileHandle folder, QString shownFolder, QString failure, int error)
    : m_folder(std::move(folder))
    , m_shownFolder(std::move(shownFolder))
    , m_failure(std::move(failure))
    , m_error(error)
    , m_calls(SystemCalls::real())
{
}

void ListFolder::setCalls(std::shared_ptr<const SystemCalls> calls)
{
    m_calls = calls ? std::move(calls) : SystemCalls::real();
}

QString ListFolder::shownPath(const char* fileName) const
{
    // A folder's name may hold line breaks or characters that turn the direction of the text;
    // the message names them by their code points, so the path reads as it is.
    QString name = QString::fromLatin1(fileName);
    if (m_shownFolder.isEmpty())
        return name;
    return characters::forDisplay(m_shownFolder.endsWith(QLatin1Char('/'))
            ? m_shownFolder + name
            : m_shownFolder + QLatin1Char('/') + name);
}

Result<FileHandle> ListFolder::openRegular(
    const char* name, int flags, struct stat* status, bool* missing) const
{
    const QString path = shownPath(name);
    if (!m_folder.isOpen())
        return fileError(name, path,
            QStringLiteral("could not be opened: its folder could not be opened"), m_failure);

    // No look at the name before the open: what is opened is what is checked. O_NONBLOCK keeps
    // a pipe put in place of the file from holding the program up before it is refused.
    FileHandle file(
        m_calls->openat(m_folder.get(), name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!file.isOpen()) {
        const int error = errno;
        if (missing)
            *missing = error == ENOENT;
        switch (error) {
        case ENOENT:
            return damage(fileError(name, path, QStringLiteral("does not exist")));
        case ELOOP:
            // O_NOFOLLOW: the name is a symbolic link, whether it points anywhere or not.
            return fileError(name, path,
                QStringLiteral("is a symbolic link; Wordrop reads and writes only regular files "
                               "in its folder"));
        case EISDIR:
            return fileError(name, path, QStringLiteral("is a folder, not a file"));
        case EACCES:
        case EPERM:
        case EROFS:
            if ((flags & O_ACCMODE) != O_RDONLY)
                return cannotBeChanged(name, path, error);
            return fileError(
                name, path, QStringLiteral("could not be opened"), systemErrorText(error));
        default:
            return fileError(
                name, path, QStringLiteral("could not be opened"), systemErrorText(error));
        }
    }
    struct stat info { };
    if (::fstat(file.get(), &info) != 0)
        return fileError(name, path, QStringLiteral("could not be opened"), systemErrorText(errno));
    if (S_ISDIR(info.st_mode))
        return fileError(name, path, QStringLiteral("is a folder, not a file"));
    if (!S_ISREG(info.st_mode))
        return fileError(name, path, QStringLiteral("is not a regular file"));

    const int current = ::fcntl(file.get(), F_GETFL);
    if (current < 0 || ::fcntl(file.get(), F_SETFL, current & ~O_NONBLOCK) != 0)
        return fileError(name, path, QStringLiteral("could not be opened"), systemErrorText(errno));
    if (status)
        *status = info;
    return file;
}

Result<FileHandle> ListFolder::openWordsFile(int flags) const
{
    const QString path = shownPath(WordStore::WordsFileName);
    FileHandle file(m_calls->openat(
        m_folder.get(), WordStore::WordsFileName, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!file.isOpen()) {
        const int error = errno;
        if (error == ENOENT)
            return pathError(path, QStringLiteral("does not exist"));
        if (error == ELOOP)
            return pathError(path,
                QStringLiteral("is a symbolic link; Wordrop reads and writes only regular files "
                               "in its folder"));
        return pathError(path, QStringLiteral("could not be opened"), error);
    }
    struct stat info { };
    if (::fstat(file.get(), &info) != 0)
        return pathError(path, QStringLiteral("could not be opened"), errno);
    if (!S_ISREG(info.st_mode))
        return pathError(path, QStringLiteral("is not a regular file"));
    const int current = ::fcntl(file.get(), F_GETFL);
    if (current < 0 || ::fcntl(file.get(), F_SETFL, current & ~O_NONBLOCK) != 0)
        return pathError(path, QStringLiteral("could not be opened"), errno);
    return file;
}

Result<FileHandle> ListFolder::lockWords() const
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
            return pathError(path, QStringLiteral("could not be locked"), error);
        }
        struct stat locked { };
        struct stat named { };
        if (::fstat(fd, &locked) != 0)
            return pathError(path, QStringLiteral("could not be locked"), errno);
        if (::fstatat(m_folder.get(), WordStore::WordsFileName, &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(locked, named))
            return std::move(words).value();
    }
    return pathError(path, QStringLiteral("kept being replaced while it was being locked"));
}

Result<FileHandle> ListFolder::lockFolder() const
{
    const QString shown = characters::forDisplay(m_shownFolder);
    FileHandle folder(m_calls->openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!folder.isOpen())
        return pathError(shown, QStringLiteral("could not be locked to set up a word list"), errno);
    const auto until = std::chrono::steady_clock::now() + SeedWait;
    while (m_calls->flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return pathError(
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

Status ListFolder::writeCount(int n) const
{
    struct stat old { };
    bool missing = false;
    Result<FileHandle> existing = openRegular(WordStore::CountFileName, O_RDONLY, &old, &missing);
    if (existing)
        return replaceCount(n, &old);
    // Only a missing file may be made afresh; anything else in its place is refused.
    if (!missing)
        return existing.error();
    return replaceCount(n, nullptr);
}

Status ListFolder::replaceCount(int n, const struct stat* old) const
{
    const QString path = shownPath(WordStore::CountFileName);
    if (n < 0)
        return countError(path, QStringLiteral("cannot hold the negative count %1").arg(n));
    if (!m_folder.isOpen())
        return countError(path,
            QStringLiteral("could not be written: its folder could not be opened"), m_failure);

    // The new count goes to a file of its own in the folder, which takes the old one's place
    // only when complete; a failure on the way leaves the old count untouched. Without an old
    // file the new one is made as any new file is.
    const std::optional<ReplaceFailure> failure = replaceWhole(*m_calls, m_folder.get(),
        WordStore::CountFileName, WordStore::CountTemporaryPattern,
        old ? NewFileAccess::like(*old) : NewFileAccess::asAnyNewFile(),
        QByteArray::number(n) + "\r\n");
    if (!failure)
        return {};
    const QString reason = systemErrorText(failure->error);
    switch (failure->step) {
    case ReplaceStep::Create:
    case ReplaceStep::Access:
    case ReplaceStep::Write:
        return countError(path, QStringLiteral("could not be written"), reason);
    case ReplaceStep::Sync:
        return countError(path, QStringLiteral("could not be written to the disk"), reason);
    case ReplaceStep::Rename:
        return countError(path, QStringLiteral("could not be replaced by the new count"), reason);
    case ReplaceStep::FolderSync:
        // The new count is in place; only its staying there after a power cut is not sure.
        return countError(path,
            QStringLiteral("was replaced, but its folder could not be written to the disk"),
            reason);
    }
    return countError(path, QStringLiteral("could not be written"), reason);
}

void ListFolder::removeCountLeftovers(int contents, const struct stat& count) const
{
    removeListLeftovers(
        *m_calls, m_folder.get(), contents, { WordStore::CountTemporaryPattern }, count.st_uid);
}

Result<bool> ListFolder::changeCount(int countFile, const struct stat& countStatus, int newCount,
    const std::function<Status()>& writeRecords, const std::function<void()>& undoRecords) const
{
    const QString shownCount = shownPath(WordStore::CountFileName);
    // Where the folder may be entered but not read, nothing can sync it or list it: the count
    // is rewritten in place and what an earlier change left stays.
    FileHandle contents = openFolderContents(*m_calls, m_folder.get());
    if (contents.isOpen())
        removeCountLeftovers(contents.get(), countStatus);

    CountChange count(*m_calls, m_folder.get(), std::move(contents), countFile, shownCount);
    if (Status ready = count.prepare(newCount, countStatus); !ready)
        return ready.error();
    if (Status written = writeRecords(); !written) {
        if (undoRecords)
            undoRecords();
        return written.error();
    }
    if (Status counted = count.commit(); !counted) {
        if (undoRecords && !count.touched())
            undoRecords();
        return counted.error();
    }
    return count.replaced();
}

Status ListFolder::changeRecordsAndCount(
    int newCount, const std::function<Status()>& writeRecords) const
{
    // Opened for writing before anything is written: a count the player may not write is a
    // list they may not change.
    struct stat status { };
    Result<FileHandle> count = openRegular(WordStore::CountFileName, O_RDWR, &status);
    if (!count)
        return count.error();
    const Result<bool> changed = changeCount(count.value().get(), status, newCount, writeRecords);
    if (!changed)
        return changed.error();
    return {};
}

Status ListFolder::folderSynced(const QString& after) const
{
    if (const std::optional<ReplaceFailure> failure = syncFolder(*m_calls, m_folder.get()))
        return pathError(shownPath(WordStore::WordsFileName),
            after + QStringLiteral(", but its folder could not be written to the disk"),
            failure->error);
    return {};
}

void ListFolder::removeLeftovers() const
{
    const int fd = m_calls->openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    FileHandle listing(fd);
    struct stat words { };
    const bool haveWords
        = ::fstatat(m_folder.get(), WordStore::WordsFileName, &words, AT_SYMLINK_NOFOLLOW) == 0;
    // No other writer is at work: the caller holds the lock.
    removeListLeftovers(*m_calls, m_folder.get(), listing.get(),
        { WordStore::WordsTemporaryPattern, WordStore::CountTemporaryPattern },
        haveWords ? words.st_uid : ::geteuid());
}
