// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/installed/installed_lists.h"

#include "wordrop_build.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>

// Finds the game program, the shipped list and the text lists by paths relative to the folder of
// the running program, and picks a spelling from the locale variables. The relative parts come
// from build definitions, so moving the whole tree keeps them valid. `ofThisProgram` composes its
// two paths without checking that they exist, while `listOf` and `installedTextLists` look at the
// disk before they choose.
InstalledPaths InstalledPaths::ofThisProgram()
{
    // The program itself, not the link it may have been started through.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // For /usr/bin/tool this is /usr/bin/.., which `cleanPath` below folds to /usr. It does so on
    // the text alone, which is right here because the canonical path has no links left in it.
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
    // The arguments stand in the POSIX order of precedence. `getenv` gives a null pointer for a
    // variable that is not set, and that is passed on as it is.
    return spellingForLocale(
        std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

namespace {

// The folders the text lists may be in: beside the shipped data of an installation, then the
// build tree's.
QStringList textListFolders(const QString& programFolder)
{
    QStringList folders;
    // With an empty folder the paths below would start at the root of the file system.
    if (programFolder.isEmpty())
        return folders;
    // The order matters: the caller stops at the first folder with a list in it, so an
    // installation's lists win over the build tree's.
    for (const char* way : build::ShippedDataFromProgram)
        folders << QDir::cleanPath(
            programFolder + QLatin1Char('/') + QLatin1String(way) + QStringLiteral("/lists"));
    folders << QDir::cleanPath(
        programFolder + QLatin1Char('/') + QStringLiteral(WORDROP_BUILD_TEXT_LISTS_FROM_PROGRAM));
    return folders;
}

} // namespace

QList<InstalledList> installedTextLists(const QString& programFolder)
{
    struct Level {
        const char* file;
        const char* shown;
    };
    static const Level levels[] = { { "easy", "Easy words" }, { "medium", "Medium words" },
        { "hard", "Hard words" }, { "all", "All words" } };
    struct Kind {
        Spelling spelling;
        const char* shown;
    };
    static const Kind spellings[] = { { Spelling::British, "British spelling" },
        { Spelling::American, "American spelling" } };

    // The first folder that holds any of them.
    QList<InstalledList> lists;
    for (const QString& folder : textListFolders(programFolder)) {
        for (const Kind& spelling : spellings) {
            const std::string_view tag = spellingTag(spelling.spelling);
            for (const Level& level : levels) {
                // Both the names and the tag go in with one `arg` call, so a "%1" within the
                // folder's own path is not taken for a placeholder.
                const QString path = QStringLiteral("%1/%2-%3.txt")
                                         .arg(folder, QLatin1String(level.file),
                                             QLatin1String(tag.data(), qsizetype(tag.size())));
                if (QFileInfo(path).isFile())
                    lists.append({ QStringLiteral("%1, %2").arg(
                                       QLatin1String(level.shown), QLatin1String(spelling.shown)),
                        path });
            }
        }
        // Checked after a whole folder has been read, so lists from two folders are never mixed,
        // even when the first holds only some of them.
        if (!lists.isEmpty())
            break;
    }
    return lists;
}

QList<InstalledList> installedTextListsOfThisProgram()
{
    // `applicationDirPath` needs the QCoreApplication object to exist already.
    return installedTextLists(QCoreApplication::applicationDirPath());
}
