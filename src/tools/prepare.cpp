// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/prepare.h"

#include "store/list_check.h"
#include "store/word_list.h"
#include "store/word_store.h"
#include "text/characters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace {

// Makes the folder and the folders it is in, where they are not there yet; 0, or why one could
// not be made.
int madeFolder(const QByteArray& path)
{
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray folder = end < 0 ? path : path.first(end);
        if (::mkdir(folder.constData(), 0777) != 0) {
            const int error = errno;
            struct stat info { };
            if (error != EEXIST)
                return error;
            if (::stat(folder.constData(), &info) != 0)
                return errno;
            if (!S_ISDIR(info.st_mode))
                return ENOTDIR;
        }
        if (end < 0)
            return 0;
    }
}

} // namespace

InstalledPaths InstalledPaths::ofThisProgram()
{
    // The program itself, not the link it may have been started through.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString prefix = QFileInfo(self).absolutePath() + QStringLiteral("/..");
    return { QDir::cleanPath(prefix + QStringLiteral("/" WORDROP_PREFIX_TO_PROGRAM)),
        QDir::cleanPath(prefix + QStringLiteral("/" WORDROP_PREFIX_TO_SHIPPED)) };
}

QString InstalledPaths::listOf(Spelling spelling) const
{
    const QString folder = shippedList + QLatin1Char('/')
        + QString::fromLatin1(
            spellingTag(spelling).data(), qsizetype(spellingTag(spelling).size()));
    return QFileInfo(folder).isDir() ? folder : shippedList;
}

Spelling spellingOfThisUser()
{
    return spellingForLocale(
        std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Prepared Prepared::folder(const QString& path, bool makeFolder, const QString& shippedList)
{
    const QString shownFolder = characters::forDisplay(path);
    if (makeFolder) {
        if (const int error = madeFolder(QFile::encodeName(QDir::cleanPath(path))))
            return { QStringLiteral("The folder for your word list, \"%1\", could not be made "
                                    "(%2).")
                         .arg(shownFolder, qt_error_string(error)),
                false };
    }

    Result<WordList> shipped = WordList::open(shippedList);
    if (!shipped)
        return { QStringLiteral("The word list that comes with Wordrop could not be read: %1")
                     .arg(shipped.error().text),
            false };
    Result<ListContents> contents = shipped.value().read();
    if (!contents)
        return { QStringLiteral("The word list that comes with Wordrop could not be read: %1")
                     .arg(contents.error().text),
            false };
    const ListContents& list = contents.value();
    const QList<ListFinding> findings = checkList(list.count, list.words);
    if (listUnreadable(findings) || list.count.value == 0)
        return { QStringLiteral("The word list that comes with Wordrop, in \"%1\", is damaged or "
                                "empty; reinstalling Wordrop brings it back.")
                     .arg(characters::forDisplay(shippedList)),
            false };

    Result<WordList> player = WordList::open(path);
    if (!player)
        return { player.error().text, false };
    // Only the counted records: anything after them in the shipped file is no part of the list.
    Result<bool> seeded = player.value().seed(
        list.words.left(qsizetype(list.count.value) * WordsFile::RecordSize), list.count.value);
    if (!seeded)
        return { seeded.error().text, false };
    return { {}, seeded.value() };
}
