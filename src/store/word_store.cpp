#include "store/word_store.h"

#include "text/windows1252.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Files are opened by their absolute path, so that every report names the very file the
// program used, even if the working directory changes later.
QString absolutePath(const char* name)
{
    return QFileInfo(QString::fromLatin1(name)).absoluteFilePath();
}

QString countFilePath(const QFile* file)
{
    return file ? file->fileName() : absolutePath(WordStore::CountFileName);
}

QString wordsFilePath(const QFile* file)
{
    return file ? file->fileName() : absolutePath(WordStore::WordsFileName);
}

// Appends the system's reason where there is one; a failure made by the fault hook has none.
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

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The record must be on the disk before "stat.dat" names it, or a crash could leave a count
// that points past the last record. Returns the system's reason on failure.
std::optional<QString> syncToDisk(QFile& file)
{
#ifdef Q_OS_WIN
    const bool synced = ::_commit(file.handle()) == 0;
#else
    const bool synced = ::fsync(file.handle()) == 0;
#endif
    if (synced)
        return std::nullopt;
    return qt_error_string(errno);
}

} // namespace

CountFile::CountFile(std::unique_ptr<QFile> file)
    : m_file(std::move(file))
{
}

CountFile::~CountFile() { close(); }

void CountFile::close()
{
    if (m_file)
        m_file->close();
}

Result<int> CountFile::readNumber()
{
    const QString path = countFilePath(m_file.get());
    if (!m_file || !m_file->isOpen())
        return countError(path, QStringLiteral("is not open"));
    if (!m_file->seek(0))
        return countError(path, QStringLiteral("could not be read"), m_file->errorString());

    // One byte at a time through the file's buffer; 0 is the end of the file.
    char c = 0;
    auto next = [&]() -> qint64 { return m_file->read(&c, 1); };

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
        return countError(path, QStringLiteral("could not be read"), m_file->errorString());

    const bool endsWell = got == 0 || c == ',' || isBlank(c) || c == '\r' || c == '\n';
    if (digits == 0 || !endsWell)
        return countError(path, QStringLiteral("holds no number"));
    if (value == TooLarge)
        return countError(path, QStringLiteral("holds a count that is too large"));
    return int(value);
}

WordsFile::WordsFile(std::unique_ptr<QFile> file, WriteFaultHook faults)
    : m_file(std::move(file))
    , m_faults(std::move(faults))
{
}

WordsFile::~WordsFile() { close(); }

void WordsFile::close()
{
    if (m_file)
        m_file->close();
}

Status WordsFile::recordCanBeUsed(int n, const QString& path) const
{
    if (!m_file || !m_file->isOpen())
        return wordsError(path, QStringLiteral("is not open"));
    if (n < 1)
        return wordsError(
            path, QStringLiteral("has no record %1: records are numbered from 1").arg(n));
    return {};
}

Result<QString> WordsFile::readWord(int n)
{
    const QString path = wordsFilePath(m_file.get());
    if (const Status open = recordCanBeUsed(n, path); !open)
        return open.error();

    const qint64 offset = qint64(RecordSize) * (n - 1);
    const qint64 available = m_file->size() - offset;
    if (available < 2)
        return wordsError(path, QStringLiteral("has no record %1").arg(n));

    if (!m_file->seek(offset))
        return recordError(n, path, QStringLiteral("could not be read"), m_file->errorString());
    const QByteArray lengthField = m_file->read(2);
    if (lengthField.size() != 2)
        return recordError(n, path, QStringLiteral("could not be read"), m_file->errorString());

    const int length = int(static_cast<unsigned char>(lengthField[0]))
        | int(static_cast<unsigned char>(lengthField[1])) << 8;
    if (length > MaxWordBytes)
        return recordError(n, path,
            QStringLiteral("is damaged: it gives a word of %1 bytes, and a record holds at most %2")
                .arg(length)
                .arg(MaxWordBytes));
    if (available - 2 < length)
        return recordError(
            n, path, QStringLiteral("is damaged: its word runs past the end of the file"));

    const QByteArray word = m_file->read(length);
    if (word.size() != length)
        return recordError(n, path, QStringLiteral("could not be read"), m_file->errorString());
    return windows1252::decode(word);
}

Status WordsFile::writeWord(int n, const QString& text)
{
    const QString path = wordsFilePath(m_file.get());
    if (const Status open = recordCanBeUsed(n, path); !open)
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
    if (!m_file->seek(offset))
        return recordError(n, path, QStringLiteral("could not be written"), m_file->errorString());

    if (m_faults && m_faults(WriteStep::RecordWrite)) {
        // As a full disk would: part of the record reaches the file, then the write stops.
        m_file->write(record.constData(), RecordSize / 2);
        m_file->flush();
        return recordError(n, path, QStringLiteral("could not be written"));
    }
    if (m_file->write(record) != RecordSize)
        return recordError(n, path, QStringLiteral("could not be written"), m_file->errorString());

    if (m_faults && m_faults(WriteStep::RecordFlush))
        return recordError(n, path, QStringLiteral("could not be written"));
    if (!m_file->flush())
        return recordError(n, path, QStringLiteral("could not be written"), m_file->errorString());
    if (const std::optional<QString> reason = syncToDisk(*m_file))
        return recordError(n, path, QStringLiteral("could not be written to the disk"), *reason);
    return {};
}

Result<CountFile> WordStore::openCount() const
{
    const QString path = absolutePath(CountFileName);
    const QFileInfo info(path);
    if (!info.exists())
        return countError(path, QStringLiteral("does not exist"));
    if (info.isDir())
        return countError(path, QStringLiteral("is a folder, not a file"));
    // Opening a named pipe or a terminal for reading would wait for a writer that never comes.
    if (!info.isFile())
        return countError(path, QStringLiteral("is not a regular file"));

    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return countError(path, QStringLiteral("could not be opened"), file->errorString());
    return CountFile(std::move(file));
}

Status WordStore::writeCount(int n) const
{
    const QString path = absolutePath(CountFileName);
    if (n < 0)
        return countError(path, QStringLiteral("cannot hold the negative count %1").arg(n));
    const QFileInfo info(path);
    if (info.isDir())
        return countError(path, QStringLiteral("is a folder, not a file"));
    // The replacement is renamed onto the path a link points to: never onto a device or a pipe.
    if (info.exists() && !info.isFile())
        return countError(path, QStringLiteral("is not a regular file"));

    // The new count goes to a file beside the old one, which takes the old one's place only
    // when complete; a failure on the way leaves the old count untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return countError(path, QStringLiteral("could not be written"), file.errorString());

    if (m_faults && m_faults(WriteStep::CountWrite)) {
        file.cancelWriting();
        return countError(path, QStringLiteral("could not be written"));
    }
    const QByteArray bytes = QByteArray::number(n) + "\r\n";
    // The digits are pushed out of the buffer here: commit() would put the replacement in place
    // even when that fails (a full disk), leaving an empty count file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return countError(path, QStringLiteral("could not be written"), reason);
    }

    if (m_faults && m_faults(WriteStep::CountCommit)) {
        file.cancelWriting();
        return countError(path, QStringLiteral("could not be replaced by the new count"));
    }
    if (!file.commit())
        return countError(
            path, QStringLiteral("could not be replaced by the new count"), file.errorString());
    return {};
}

Result<WordsFile> WordStore::openWords() const
{
    const QString path = absolutePath(WordsFileName);
    const QFileInfo info(path);
    if (info.isDir())
        return wordsError(path, QStringLiteral("is a folder, not a file"));
    // Records are written in place at their offsets: never into a device.
    if (info.exists() && !info.isFile())
        return wordsError(path, QStringLiteral("is not a regular file"));

    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite))
        return wordsError(path, QStringLiteral("could not be opened"), file->errorString());
    return WordsFile(std::move(file), m_faults);
}
