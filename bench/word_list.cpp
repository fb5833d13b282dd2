// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "word_list.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace {

// Two length bytes, then up to 18 bytes of word, padded with zeros.
constexpr int RecordSize = 20;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The flush makes an error in writing buffered bytes show in the result, not pass unnoticed
    // when the file closes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray countBytes(int n) { return QByteArray::number(n) + "\r\n"; }

} // namespace

QString WordLists::wordOf(int index)
{
    // "W" and the index in letters: distinct upper-case words of at most seven characters.
    QString word = QStringLiteral("W");
    // The lowest base-26 digit comes first, and index 0 still gets a letter: 0 gives "WA", 26
    // gives "WAB".
    do {
        word += QChar(u'A' + index % 26);
        index /= 26;
    } while (index > 0);
    return word;
}

QString WordLists::directory(int n)
{
    // A list made earlier is returned as it now stands, with any changes since made to its files.
    auto found = m_dirs.find(n);
    if (found != m_dirs.end())
        return found->second->path();

    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        return {};
    QByteArray records(qsizetype(n) * RecordSize, '\0');
    for (int i = 0; i < n; ++i) {
        const QByteArray word = wordOf(i).toLatin1();
        char* record = records.data() + qsizetype(i) * RecordSize;
        // The length goes low byte first: "WAB" is stored as 3, 0, 'W', 'A', 'B' and fifteen
        // zeros.
        record[0] = char(word.size());
        record[1] = 0;
        std::copy(word.begin(), word.end(), record + 2);
    }
    if (!writeFile(dir->filePath(QStringLiteral("words.txt")), records)
        || !writeFile(dir->filePath(QStringLiteral("stat.dat")), countBytes(n)))
        return {};
    const QString path = dir->path();
    // Kept only once both files are written; on an earlier return the temporary directory is
    // removed and a later call starts afresh.
    m_dirs.emplace(n, std::move(dir));
    return path;
}

bool WordLists::restore(const QString& directory, int n)
{
    const QDir dir(directory);
    // Cutting drops records added after the first n but does not undo changes within them.
    return QFile::resize(dir.filePath(QStringLiteral("words.txt")), qint64(n) * RecordSize)
        && writeFile(dir.filePath(QStringLiteral("stat.dat")), countBytes(n));
}
