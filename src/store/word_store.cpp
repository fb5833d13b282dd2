// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/word_store.h"

#include "files/file_steps.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Marks a failure as damage of the list itself, which wordrop-words can show and mend.
StoreError damage(StoreError error)
{
    error.damaged = true;
    return error;
}

// Appends the system's reason where there is one.
QString withReason(QString text, const QString& reason)
{
    if (!reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(reason);
    return text + QLatin1Char('.');
}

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

// A file the player may not write: its mode, an immutable or append-only flag, a read-only
// mount.
bool isWriteRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

StoreError cannotBeChanged(const char* name, const QString& path, int error)
{
    const bool count = qstrcmp(name, WordStore::CountFileName) == 0;
    return { withReason(
        QStringLiteral("The word list cannot be changed: its %1 \"%2\" may not "
                       "be written")
            .arg(count ? QStringLiteral("count file") : QStringLiteral("file"), path),
        systemErrorText(error)) };
}

// The byte-order marks a text editor may put before the digits: UTF-8, UTF-16 either way.
bool beginsWithByteOrderMark(QByteArrayView start)
{
    return start.startsWith("\xEF\xBB\xBF") || start.startsWith("\xFF\xFE")
        || start.startsWith("\xFE\xFF");
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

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
            // Without this a power cut could bring the old count back.
            if (m_calls.fsync(m_contents.get()) != 0)
                return countError(m_path,
                    QStringLiteral("was replaced, but its folder could not be written to the disk"),
                    systemErrorText(errno));
            return {};
        }
        // The new digits end at CR: from this write on the file reads as the new count,
        // whatever old bytes follow, even before it is cut.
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
};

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
    // Refused as any other text before the digits would be, but named: an editor shows the
    // file as the bare count.
    if (got == 1 && beginsWithByteOrderMark(QByteArrayView(block, blockSize)))
        return countError(m_shownPath, QStringLiteral("begins with a byte-order mark"));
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
        return countError(m_shownPath, QStringLiteral("could not be read"), systemErrorText(errno));

    const bool endsWell = got == 0 || c == ',' || isBlank(c) || c == '\r' || c == '\n';
    if (digits == 0 || !endsWell)
        return damage(countError(m_shownPath, QStringLiteral("holds no number")));
    if (value == TooLarge)
        return damage(countError(m_shownPath, QStringLiteral("holds a count that is too large")));
    return int(value);
}

WordsFile::WordsFile(FileHandle file, QString shownPath, std::shared_ptr<const SystemCalls> calls)
    : m_file(std::move(file))
    , m_shownPath(std::move(shownPath))
    , m_calls(std::move(calls))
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
    Result<QStringList> words = readRecords(n, n);
    if (!words)
        return words.error();
    return std::move(words.value().first());
}

Result<QStringList> WordsFile::readRecords(int first, int last)
{
    if (const Status open = recordCanBeUsed(first); !open)
        return open.error();
    if (last < first)
        return QStringList();

    struct stat status { };
    if (::fstat(m_file.get(), &status) != 0)
        return recordError(
            first, m_shownPath, QStringLiteral("could not be read"), systemErrorText(errno));

    QStringList words;
    // Room for what the file can hold, however far the range goes.
    words.reserve(qsizetype(
        std::min<qint64>(qint64(last) - first + 1, qint64(status.st_size) / RecordSize + 1)));
    QByteArray block;
    for (qint64 n = first; n <= last;) {
        const qint64 records = std::min<qint64>(RecordsPerBlock, qint64(last) - n + 1);
        const qint64 offset = qint64(RecordSize) * (n - 1);
        // A short last record is read as far as the file goes.
        const qint64 wanted
            = std::clamp<qint64>(qint64(status.st_size) - offset, 0, records * RecordSize);
        block.resize(wanted);
        const qint64 got = wanted > 0 ? readAt(m_file.get(), block.data(), wanted, offset) : 0;
        if (got < 0)
            return recordError(
                int(n), m_shownPath, QStringLiteral("could not be read"), systemErrorText(errno));

        for (qint64 i = 0; i < records; ++i, ++n) {
            const qint64 at = i * RecordSize;
            const qint64 available = got - at;
            if (available < 2) {
                // Past what was read: either past the end of the file, or the file shrank
                // under the read.
                if (offset + at + 2 > qint64(status.st_size))
                    return damage(
                        wordsError(m_shownPath, QStringLiteral("has no record %1").arg(n)));
                return recordError(int(n), m_shownPath, QStringLiteral("could not be read"));
            }
            const char* record = block.constData() + at;
            const int length = int(static_cast<unsigned char>(record[0]))
                | int(static_cast<unsigned char>(record[1])) << 8;
            if (length > MaxWordBytes)
                return damage(recordError(int(n), m_shownPath,
                    QStringLiteral(
                        "is damaged: it gives a word of %1 bytes, and a record holds at most %2")
                        .arg(length)
                        .arg(MaxWordBytes)));
            if (std::min<qint64>(available, RecordSize) - 2 < length)
                return damage(recordError(int(n), m_shownPath,
                    QStringLiteral("is damaged: its word runs past the end of the file")));
            words.append(windows1252::decode(QByteArray(record + 2, length)));
        }
    }
    return words;
}

Status WordsFile::writeWord(int n, const QString& text) { return writeRecords(n, { text }); }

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
        record.replace(2, bytes->size(), *bytes);
        records += record;
    }
    return records;
}

Status WordsFile::writeRecords(int first, const QStringList& words)
{
    if (const Status open = recordCanBeUsed(first); !open)
        return open.error();
    if (qint64(first) + words.size() - 1 > INT_MAX)
        return recordError(
            first, m_shownPath, QStringLiteral("is past the last record a list can have"));
    const Result<QByteArray> records = encodeRecords(words);
    if (!records)
        return records.error();
    return writeEncoded(first, records.value());
}

Status WordsFile::writeEncoded(int first, const QByteArray& records)
{
    if (const Status open = recordCanBeUsed(first); !open)
        return open.error();
    if (records.isEmpty())
        return {};
    const qint64 offset = qint64(RecordSize) * (first - 1);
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
    const int error = errno;
    if (error == EWOULDBLOCK) {
        StoreError busy { QStringLiteral("Another Wordrop is adding a word to this list. "
                                         "Please try again when it has finished.") };
        busy.busy = true;
        return busy;
    }
    return wordsError(m_shownPath, QStringLiteral("could not be locked"), systemErrorText(error));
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
    // The count file stays open: it is the one rewritten in place where the folder allows no
    // other way.
    Result<int> n = m_count.readNumber();
    if (!n)
        return n;

    // The words file must hold records 1 to n as a game reads them; a record written after a
    // count that points past the end would be written far beyond the list, and never counted.
    if (n.value() > 0 && !m_words.readWord(n.value())) {
        return damage(
            StoreError { QStringLiteral("The word list is damaged: \"%1\" counts %2 words, but "
                                        "\"%3\" does not hold them all.")
                             .arg(m_count.shownPath())
                             .arg(n.value())
                             .arg(m_words.shownPath()) });
    }
    m_n = n.value();
    return n;
}

Status Addition::append(int n, const QString& word) { return appendAll(n, { word }); }

Status Addition::appendAll(int first, const QStringList& words)
{
    if (!m_words.isOpen())
        return wordsError(m_words.shownPath(), QStringLiteral("is not open"));
    if (!m_n || words.isEmpty() || first != qint64(*m_n) + 1
        || qint64(*m_n) + words.size() > INT_MAX)
        return recordError(first, m_words.shownPath(),
            QStringLiteral("is not the record after the last of the list"));

    // A word the list cannot store is refused before anything is made.
    const Result<QByteArray> records = WordsFile::encodeRecords(words);
    if (!records)
        return records.error();
    const int last = int(qint64(*m_n) + words.size());
    // The records go to the disk before the count names them: a failure between the two leaves
    // the old list whole, with unread records after its end.
    return change(last, [&] { return m_words.writeEncoded(first, records.value()); });
}

Status Addition::change(int newCount, const std::function<Status()>& writeRecords)
{
    if (!m_count.m_file.isOpen())
        return countError(m_count.shownPath(), QStringLiteral("is not open"));
    const Result<bool> changed = m_store->changeCount(
        m_count.m_file.get(), m_countStatus, m_count.shownPath(), newCount, writeRecords);
    if (!changed)
        return changed.error();
    m_n = newCount;
    if (changed.value()) {
        // The handle held the old file, which is gone: a later change of this addition must
        // rewrite the new one. The lock is still held, so it is this addition's own. Should it
        // not open, this change stands and a later one finds the count file not open.
        m_count.m_file.reset();
        Result<FileHandle> again
            = m_store->openRegular(WordStore::CountFileName, O_RDWR, &m_countStatus);
        if (again)
            m_count.m_file = std::move(again).value();
    }
    return {};
}

Result<bool> WordStore::changeCount(int countFile, const struct stat& countStatus,
    const QString& shownCount, int newCount, const std::function<Status()>& writeRecords) const
{
    // Where the folder may be entered but not read, nothing can sync it or list it: the count
    // is rewritten in place and what an earlier change left stays.
    FileHandle contents = openFolderContents(*m_calls, m_folder.get());
    if (contents.isOpen())
        removeLeftovers(contents.get(), countStatus);

    CountChange count(*m_calls, m_folder.get(), std::move(contents), countFile, shownCount);
    if (Status ready = count.prepare(newCount, countStatus); !ready)
        return ready.error();
    if (Status written = writeRecords(); !written)
        return written.error();
    if (Status counted = count.commit(); !counted)
        return counted.error();
    return count.replaced();
}

Status WordStore::changeRecordsAndCount(
    int newCount, const std::function<Status()>& writeRecords) const
{
    // Opened for writing before anything is written: a count the player may not write is a
    // list they may not change.
    struct stat status { };
    Result<FileHandle> count = openRegular(CountFileName, O_RDWR, &status);
    if (!count)
        return count.error();
    const Result<bool> changed = changeCount(
        count.value().get(), status, shownPath(CountFileName), newCount, writeRecords);
    if (!changed)
        return changed.error();
    return {};
}

void Addition::close()
{
    m_count.close();
    m_words.close();
}

namespace {

WordStore openedFolder(const QByteArray& folder, QString shown)
{
    // Only a name to open the files by: a folder at mode 0311 (entered, never listed) plays.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    return WordStore(FileHandle(fd), std::move(shown), fd < 0 ? systemErrorText(error) : QString());
}

} // namespace

WordStore WordStore::inWorkingDirectory()
{
    // For messages only: a folder whose name is not UTF-8 shows with replacement characters.
    return openedFolder(".", QDir::currentPath());
}

WordStore WordStore::inFolder(const QString& folder)
{
    return openedFolder(QFile::encodeName(folder), folder);
}

WordStore::WordStore(FileHandle folder, QString shownFolder, QString folderFailure)
    : m_folder(std::move(folder))
    , m_shownFolder(std::move(shownFolder))
    , m_folderFailure(std::move(folderFailure))
    , m_calls(SystemCalls::real())
{
}

void WordStore::setSystemCalls(std::shared_ptr<const SystemCalls> calls)
{
    m_calls = calls ? std::move(calls) : SystemCalls::real();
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

Result<CountFile> WordStore::openCount() const
{
    Result<FileHandle> file = openRegular(CountFileName, O_RDONLY, nullptr);
    if (!file)
        return file.error();
    return CountFile(std::move(file).value(), shownPath(CountFileName));
}

Result<int> WordStore::readCount() const
{
    Result<CountFile> file = openCount();
    if (!file)
        return file.error();
    return file.value().readNumber();
}

Result<WordsFile> WordStore::openWords() const
{
    Result<FileHandle> file = openRegular(WordsFileName, O_RDWR | O_CREAT, nullptr);
    if (!file)
        return file.error();
    return WordsFile(std::move(file).value(), shownPath(WordsFileName), m_calls);
}

Result<WordsFile> WordStore::openWordsToRead() const
{
    Result<FileHandle> file = openRegular(WordsFileName, O_RDONLY, nullptr);
    if (!file)
        return file.error();
    return WordsFile(std::move(file).value(), shownPath(WordsFileName), m_calls);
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

    // The new count goes to a file of its own in the folder, which takes the old one's place
    // only when complete; a failure on the way leaves the old count untouched. Without an old
    // file the new one is made as any new file is.
    const std::optional<ReplaceFailure> failure
        = replaceWhole(*m_calls, m_folder.get(), CountFileName, CountTemporaryPattern,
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

// Both callers hold the folder and a handle they opened to read it, and name them side by side.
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

void WordStore::removeLeftovers(int contents, const struct stat& count) const
{
    removeListLeftovers(
        *m_calls, m_folder.get(), contents, { CountTemporaryPattern }, count.st_uid);
}

Result<GameWord> WordStore::readGameWord(const std::function<int(int count)>& draw) const
{
    return readGameWord(draw, true);
}

Result<GameWord> WordStore::readGameWord(
    const std::function<int(int count)>& draw, bool mayReadAgain) const
{
    Result<CountFile> countFile = openCount();
    if (!countFile)
        return countFile.error();
    const Result<int> count = countFile.value().readNumber();
    if (!count)
        return count.error();
    if (count.value() <= 0) {
        return damage(
            StoreError { QStringLiteral("The word list is empty: \"%1\" holds the count %2, so "
                                        "there is no word to draw.")
                             .arg(shownPath(CountFileName))
                             .arg(count.value()) });
    }
    const int index = draw(count.value());
    countFile.value().close();

    Result<WordsFile> wordsFile = openWordsToRead();
    if (!wordsFile)
        return wordsFile.error();
    Result<QString> word = wordsFile.value().readWord(index);
    // wordrop-words takes words out by replacing the count, then cutting "words.txt" to it: a
    // start that read the count before the cut finds its record gone after it. Where the count
    // has changed meanwhile, both files are read once more, and a word drawn again, before the
    // list is called damaged.
    if (!word && mayReadAgain) {
        const Result<int> now = readCount();
        if (now && now.value() != count.value())
            return readGameWord(draw, false);
    }
    if (!word)
        return word.error();
    wordsFile.value().close();
    return GameWord { index, std::move(word).value() };
}

Result<Addition> WordStore::beginAddition() const
{
    // The count file first, so that a missing one, or one the player may not write, fails
    // before a words file is made.
    Result<FileHandle> early = openRegular(CountFileName, O_RDWR, nullptr);
    if (!early)
        return early.error();
    Result<WordsFile> words = openWords();
    if (!words)
        return words.error();

    // wordrop-words replaces "words.txt" by renaming a new one into place, so a lock taken on
    // the file just opened may guard a file that is no longer the list's: then the list's own
    // is opened and locked instead.
    for (int attempt = 0;; ++attempt) {
        if (Status locked = words.value().lockList(); !locked)
            return locked.error();
        struct stat held { };
        struct stat named { };
        if (::fstat(words.value().m_file.get(), &held) == 0
            && ::fstatat(m_folder.get(), WordsFileName, &named, AT_SYMLINK_NOFOLLOW) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            break;
        if (attempt == 7)
            return wordsError(shownPath(WordsFileName),
                QStringLiteral("kept being replaced while it was being locked"));
        words = openWords();
        if (!words)
            return words.error();
    }

    // Opened again under the lock: another addition may have replaced "stat.dat" since.
    early.value().reset();
    struct stat status { };
    Result<FileHandle> count = openRegular(CountFileName, O_RDWR, &status);
    if (!count)
        return count.error();
    return Addition(*this, CountFile(std::move(count).value(), shownPath(CountFileName)), status,
        std::move(words).value());
}
