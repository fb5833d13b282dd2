// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/word_store.h"

#include "text/characters.h"
#include "text/windows1252.h"

#include <QByteArray>
#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr char LeftoverPrefix[] = ".stat.dat.wordrop-";
constexpr int LeftoverRandomLength = 6;

// Appends the system's reason where there is one; a failure made by the fault hook has none.
QString withReason(QString text, const QString& reason)
{
    if (!reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(reason);
    return text + QLatin1Char('.');
}

QString systemReason(int error) { return qt_error_string(error); }

StoreError countError(const QString& path, const QString& what, const QString& reason = {})
{
    return { withReason(
        QStringLiteral("The word list count file \"%1\" %2").arg(path, what), reason) };
}

StoreError wordsError(const QString& path, const QString& what, const QString& reason = {})
{
    return { withReason(QStringLiteral("The word list file \"%1\" %2").arg(path, what), reason) };
}

StoreError recordError(int n, const QString& path, const QString& what, const QString& reason = {})
{
    return { withReason(QStringLiteral("Record %1 of the word list file \"%2\" %3")
                            .arg(QString::number(n), path, what),
        reason) };
}

StoreError fileError(
    const char* name, const QString& path, const QString& what, const QString& reason = {})
{
    return qstrcmp(name, WordStore::CountFileName) == 0 ? countError(path, what, reason)
                                                        : wordsError(path, what, reason);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLeftoverName(const char* name)
{
    const size_t prefix = sizeof(LeftoverPrefix) - 1;
    if (std::strncmp(name, LeftoverPrefix, prefix) != 0
        || std::strlen(name) != prefix + LeftoverRandomLength)
        return false;
    return std::all_of(name + prefix, name + prefix + LeftoverRandomLength, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

QByteArray leftoverName()
{
    static constexpr char Letters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name(LeftoverPrefix);
    for (int i = 0; i < LeftoverRandomLength; ++i)
        name += Letters[QRandomGenerator::system()->bounded(int(sizeof(Letters) - 1))];
    return name;
}

// Writes all of the bytes at the offset, as many calls as it takes. Returns 0 or an errno.
int writeAt(int fd, const char* bytes, qint64 size, qint64 offset)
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

} // namespace

CountFile::CountFile(FileHandle file, QString shownPath)
    : m_file(std::move(file))
    , m_shownPath(std::move(shownPath))
{
}

Result<int> CountFile::readNumber()
{
    if (!m_file.isOpen())
        return countError(m_shownPath, QStringLiteral("is not open"));

    // Read from the start each time, a block at a time; 0 is the end of the file.
    char block[512];
    qint64 blockSize = 0;
    qint64 at = 0;
    qint64 offset = 0;
    char c = 0;
    auto next = [&]() -> qint64 {
        if (at == blockSize) {
            blockSize = readAt(m_file.get(), block, sizeof block, offset);
            if (blockSize < 0)
                return -1;
            offset += blockSize;
            at = 0;
            if (blockSize == 0)
                return 0;
        }
        c = block[at++];
        return 1;
    };

    qint64 got = next();
    while (got == 1 && isBlank(c))
        got = next();

    // Digits beyond INT_MAX only need to be told apart from a fitting number, so the value
    // stops growing there; leading zeros leave it at 0 however many there are.
    constexpr qint64 TooLarge = qint64(INT_MAX) + 1;
    qint64 value = 0;
    int digits = 0;
    while (got == 1 && isDigit(c)) {
        value = std::min(value * 10 + (c - '0'), TooLarge);
        ++digits;
        got = next();
    }
    if (got < 0)
        return countError(m_shownPath, QStringLiteral("could not be read"), systemReason(errno));

    const bool endsWell = got == 0 || c == ',' || isBlank(c) || c == '\r' || c == '\n';
    if (digits == 0 || !endsWell)
        return countError(m_shownPath, QStringLiteral("holds no number"));
    if (value == TooLarge)
        return countError(m_shownPath, QStringLiteral("holds a count that is too large"));
    return int(value);
}

WordsFile::WordsFile(FileHandle file, QString shownPath, WriteFaultHook faults)
    : m_file(std::move(file))
    , m_shownPath(std::move(shownPath))
    , m_faults(std::move(faults))
{
}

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
    if (const Status open = recordCanBeUsed(n); !open)
        return open.error();

    struct stat status { };
    if (::fstat(m_file.get(), &status) != 0)
        return recordError(
            n, m_shownPath, QStringLiteral("could not be read"), systemReason(errno));
    const qint64 offset = qint64(RecordSize) * (n - 1);
    const qint64 available = qint64(status.st_size) - offset;
    if (available < 2)
        return wordsError(m_shownPath, QStringLiteral("has no record %1").arg(n));

    char record[RecordSize];
    const qint64 got
        = readAt(m_file.get(), record, std::min<qint64>(available, RecordSize), offset);
    if (got < 2)
        return recordError(n, m_shownPath, QStringLiteral("could not be read"),
            got < 0 ? systemReason(errno) : QString());

    const int length = int(static_cast<unsigned char>(record[0]))
        | int(static_cast<unsigned char>(record[1])) << 8;
    if (length > MaxWordBytes)
        return recordError(n, m_shownPath,
            QStringLiteral("is damaged: it gives a word of %1 bytes, and a record holds at most %2")
                .arg(length)
                .arg(MaxWordBytes));
    if (got - 2 < length)
        return recordError(
            n, m_shownPath, QStringLiteral("is damaged: its word runs past the end of the file"));
    return windows1252::decode(QByteArray(record + 2, length));
}

Status WordsFile::writeWord(int n, const QString& text)
{
    if (const Status open = recordCanBeUsed(n); !open)
        return open.error();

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
    record.replace(2, bytes->size(), *bytes);

    const qint64 offset = qint64(RecordSize) * (n - 1);
    if (m_faults && m_faults(WriteStep::RecordWrite)) {
        // As a full disk would: part of the record reaches the file, then the write stops.
        (void)writeAt(m_file.get(), record.constData(), RecordSize / 2, offset);
        return recordError(n, m_shownPath, QStringLiteral("could not be written"));
    }
    if (const int error = writeAt(m_file.get(), record.constData(), RecordSize, offset))
        return recordError(
            n, m_shownPath, QStringLiteral("could not be written"), systemReason(error));

    // The record must be on the disk before "stat.dat" names it, or a crash could leave a count
    // that points past the last record.
    if (m_faults && m_faults(WriteStep::RecordSync))
        return recordError(n, m_shownPath, QStringLiteral("could not be written to the disk"));
    if (::fsync(m_file.get()) != 0)
        return recordError(n, m_shownPath, QStringLiteral("could not be written to the disk"),
            systemReason(errno));
    return {};
}

Addition::Addition(
    const WordStore& store, CountFile count, struct stat countStatus, WordsFile words)
    : m_store(&store)
    , m_count(std::move(count))
    , m_countStatus(countStatus)
    , m_words(std::move(words))
{
}

Result<int> Addition::count()
{
    Result<int> n = m_count.readNumber();
    m_count.close();
    if (!n)
        return n;

    // The words file must hold records 1 to n as a game reads them; a record written after a
    // count that points past the end would be written far beyond the list, and never counted.
    if (n.value() > 0 && !m_words.readWord(n.value())) {
        return StoreError { QStringLiteral("The word list is damaged: \"%1\" counts %2 words, but "
                                           "\"%3\" does not hold them all.")
                                .arg(m_count.m_shownPath)
                                .arg(n.value())
                                .arg(m_words.m_shownPath) };
    }
    m_n = n.value();
    return n;
}

Status Addition::append(int n, const QString& word)
{
    if (!m_words.m_file.isOpen())
        return wordsError(m_words.m_shownPath, QStringLiteral("is not open"));
    if (!m_n || *m_n == INT_MAX || n != *m_n + 1)
        return recordError(
            n, m_words.m_shownPath, QStringLiteral("is not the record after the last of the list"));

    m_store->removeLeftovers(m_countStatus);
    // The record goes to the disk before the count names it: a failure between the two leaves
    // the old list whole, with an unread record after its end.
    if (Status written = m_words.writeWord(n, word); !written)
        return written;
    if (Status counted = m_store->replaceCount(n, &m_countStatus); !counted)
        return counted;
    m_n = n;
    return {};
}

void Addition::close()
{
    m_count.close();
    m_words.close();
}

WordStore WordStore::inWorkingDirectory()
{
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    // For messages only: a folder whose name is not UTF-8 shows with replacement characters.
    const QString shown = QDir::currentPath();
    return WordStore(FileHandle(fd), shown, fd < 0 ? systemReason(error) : QString());
}

WordStore::WordStore(FileHandle folder, QString shownFolder, QString folderFailure)
    : m_folder(std::move(folder))
    , m_shownFolder(std::move(shownFolder))
    , m_folderFailure(std::move(folderFailure))
{
}

QString WordStore::shownPath(const char* fileName) const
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

Result<FileHandle> WordStore::openRegular(
    const char* name, int flags, struct stat* status, bool* missing) const
{
    const QString path = shownPath(name);
    if (!m_folder.isOpen())
        return fileError(name, path,
            QStringLiteral("could not be opened: its folder could not be opened"), m_folderFailure);

    // No look at the name before the open: what is opened is what is checked. O_NONBLOCK keeps
    // a pipe put in place of the file from holding the program up before it is refused.
    FileHandle file(
        ::openat(m_folder.get(), name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!file.isOpen()) {
        const int error = errno;
        if (missing)
            *missing = error == ENOENT;
        switch (error) {
        case ENOENT:
            return fileError(name, path, QStringLiteral("does not exist"));
        case ELOOP:
            // O_NOFOLLOW: the name is a symbolic link, whether it points anywhere or not.
            return fileError(name, path,
                QStringLiteral("is a symbolic link; Wordrop reads and writes only regular files "
                               "in its folder"));
        case EISDIR:
            return fileError(name, path, QStringLiteral("is a folder, not a file"));
        default:
            return fileError(
                name, path, QStringLiteral("could not be opened"), systemReason(error));
        }
    }
    struct stat info { };
    if (::fstat(file.get(), &info) != 0)
        return fileError(name, path, QStringLiteral("could not be opened"), systemReason(errno));
    if (S_ISDIR(info.st_mode))
        return fileError(name, path, QStringLiteral("is a folder, not a file"));
    if (!S_ISREG(info.st_mode))
        return fileError(name, path, QStringLiteral("is not a regular file"));

    const int current = ::fcntl(file.get(), F_GETFL);
    if (current < 0 || ::fcntl(file.get(), F_SETFL, current & ~O_NONBLOCK) != 0)
        return fileError(name, path, QStringLiteral("could not be opened"), systemReason(errno));
    if (status)
        *status = info;
    return file;
}

Result<CountFile> WordStore::openCount() const
{
    Result<FileHandle> file = openRegular(CountFileName, O_RDONLY, nullptr);
    if (!file)
        return file.error();
    return CountFile(std::move(file).value(), shownPath(CountFileName));
}

Result<WordsFile> WordStore::openWords() const
{
    Result<FileHandle> file = openRegular(WordsFileName, O_RDWR | O_CREAT, nullptr);
    if (!file)
        return file.error();
    return WordsFile(std::move(file).value(), shownPath(WordsFileName), m_faults);
}

Status WordStore::writeCount(int n) const
{
    struct stat old { };
    bool missing = false;
    Result<FileHandle> existing = openRegular(CountFileName, O_RDONLY, &old, &missing);
    if (existing)
        return replaceCount(n, &old);
    // Only a missing file may be made afresh; anything else in its place is refused.
    if (!missing)
        return existing.error();
    return replaceCount(n, nullptr);
}

Status WordStore::replaceCount(int n, const struct stat* old) const
{
    const QString path = shownPath(CountFileName);
    if (n < 0)
        return countError(path, QStringLiteral("cannot hold the negative count %1").arg(n));
    if (!m_folder.isOpen())
        return countError(path,
            QStringLiteral("could not be written: its folder could not be opened"),
            m_folderFailure);
    const int folder = m_folder.get();

    // The new count goes to a file of its own in the folder, which takes the old one's place
    // only when complete; a failure on the way leaves the old count untouched.
    if (fails(WriteStep::CountCreate))
        return countError(path, QStringLiteral("could not be written"));
    QByteArray temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        temporary = leftoverName();
        // Without an old file the new one is made as any new file is; otherwise it is made
        // private until it has the old one's mode.
        file = FileHandle(::openat(folder, temporary.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, old ? 0600 : 0666));
        if (!file.isOpen() && errno != EEXIST)
            break;
    }
    if (!file.isOpen())
        return countError(path, QStringLiteral("could not be written"), systemReason(errno));

    auto failed = [&](const QString& what, int error) -> Status {
        file.reset();
        ::unlinkat(folder, temporary.constData(), 0);
        return countError(path, what, error ? systemReason(error) : QString());
    };

    if (old) {
        if (fails(WriteStep::CountOwner))
            return failed(QStringLiteral("could not be written"), 0);
        // Giving the file away is allowed only to some (root, or a group of one's own); where
        // it is not, the new count is the process's own, as any file it makes.
        if (::fchown(file.get(), old->st_uid, old->st_gid) != 0 && errno != EPERM)
            return failed(QStringLiteral("could not be written"), errno);
        if (::fchmod(file.get(), old->st_mode & 07777) != 0)
            return failed(QStringLiteral("could not be written"), errno);
    }

    if (fails(WriteStep::CountWrite))
        return failed(QStringLiteral("could not be written"), 0);
    const QByteArray bytes = QByteArray::number(n) + "\r\n";
    if (const int error = writeAt(file.get(), bytes.constData(), bytes.size(), 0))
        return failed(QStringLiteral("could not be written"), error);

    if (fails(WriteStep::CountSync))
        return failed(QStringLiteral("could not be written to the disk"), 0);
    if (::fsync(file.get()) != 0)
        return failed(QStringLiteral("could not be written to the disk"), errno);

    if (fails(WriteStep::CountCommit))
        return failed(QStringLiteral("could not be replaced by the new count"), 0);
    if (::renameat(folder, temporary.constData(), folder, CountFileName) != 0)
        return failed(QStringLiteral("could not be replaced by the new count"), errno);
    file.reset();

    // The new count is in place; without this a power loss could bring the old name back.
    if (fails(WriteStep::FolderSync))
        return countError(
            path, QStringLiteral("was replaced, but its folder could not be written to the disk"));
    if (::fsync(folder) != 0)
        return countError(path,
            QStringLiteral("was replaced, but its folder could not be written to the disk"),
            systemReason(errno));
    return {};
}

void WordStore::removeLeftovers(const struct stat& count) const
{
    // Another handle on the folder, since reading it moves the handle's position.
    const int fd = ::openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!isLeftoverName(entry->d_name))
            continue;
        struct stat info { };
        if (::fstatat(m_folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Only what an earlier replacement could have left: a regular file of the list's owner
        // or of this process's.
        if (!S_ISREG(info.st_mode) || (info.st_uid != count.st_uid && info.st_uid != self))
            continue;
        ::unlinkat(m_folder.get(), entry->d_name, 0);
    }
    ::closedir(dir);
}

Result<GameWord> WordStore::readGameWord(const std::function<int(int count)>& draw) const
{
    Result<CountFile> countFile = openCount();
    if (!countFile)
        return countFile.error();
    const Result<int> count = countFile.value().readNumber();
    if (!count)
        return count.error();
    if (count.value() <= 0) {
        return StoreError { QStringLiteral("The word list is empty: \"%1\" holds the count %2, so "
                                           "there is no word to draw.")
                                .arg(shownPath(CountFileName))
                                .arg(count.value()) };
    }
    const int index = draw(count.value());
    countFile.value().close();

    Result<WordsFile> wordsFile = openWords();
    if (!wordsFile)
        return wordsFile.error();
    Result<QString> word = wordsFile.value().readWord(index);
    if (!word)
        return word.error();
    wordsFile.value().close();
    return GameWord { index, std::move(word).value() };
}

Result<Addition> WordStore::beginAddition() const
{
    // The count file first, so that a missing one fails before a words file is made.
    Result<CountFile> early = openCount();
    if (!early)
        return early.error();
    Result<WordsFile> words = openWords();
    if (!words)
        return words.error();

    // "words.txt" is never replaced, so its lock stands for the list. flock, not fcntl locks:
    // two additions in one process exclude each other too.
    if (::flock(words.value().m_file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            StoreError busy { QStringLiteral("Another Wordrop is adding a word to this list. "
                                             "Please try again when it has finished.") };
            busy.busy = true;
            return busy;
        }
        return wordsError(
            shownPath(WordsFileName), QStringLiteral("could not be locked"), systemReason(error));
    }

    // Opened again under the lock: another addition may have replaced "stat.dat" since.
    early.value().close();
    struct stat status { };
    Result<FileHandle> count = openRegular(CountFileName, O_RDONLY, &status);
    if (!count)
        return count.error();
    return Addition(*this, CountFile(std::move(count).value(), shownPath(CountFileName)), status,
        std::move(words).value());
}
