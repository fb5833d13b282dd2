// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/prepare.h"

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
    // The search starts at 1 to pass over a leading slash. "/a/b" makes "/a" and then "/a/b", each
    // folder before the one inside it; the last round, with no slash left, takes the whole path.
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray folder = end < 0 ? path : path.first(end);
        if (::mkdir(folder.constData(), 0777) != 0) {
            const int error = errno;
            struct stat info { };
            if (error != EEXIST)
                return error;
            // EEXIST is also what a plain file gives, so the kind is checked. stat follows links,
            // so a link to a folder will do.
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

    // The shipped list is opened before the player's, so a failure to open it is reported even
    // where the player already has a list.
    const WordStore shipped = WordStore::inFolder(QDir(shippedList).absolutePath());
    if (const Status opened = shipped.opened(); !opened)
        return { QStringLiteral("The word list that comes with Wordrop could not be read: %1")
                     .arg(opened.error().text),
            false };
    const WordStore player = WordStore::inFolder(QDir(path).absolutePath());
    if (const Status opened = player.opened(); !opened)
        return { opened.error().text, false };
    const Result<SeedResult> seeded = player.seedFrom(shipped);
    if (!seeded)
        return { seeded.error().text, false };
    // Only Seeded sets the flag. ListThere leaves the switch for the last return: no failure and
    // nothing seeded, which is success too.
    switch (seeded.value().outcome) {
    case SeedResult::Outcome::ShippedUnreadable:
        return { QStringLiteral("The word list that comes with Wordrop could not be read: %1")
                     .arg(seeded.value().problem),
            false };
    case SeedResult::Outcome::ShippedUnusable:
        return { QStringLiteral("The word list that comes with Wordrop, in \"%1\", is damaged or "
                                "empty; reinstalling Wordrop brings it back.")
                     .arg(characters::forDisplay(shippedList)),
            false };
    case SeedResult::Outcome::Seeded:
        return { {}, true };
    case SeedResult::Outcome::ListThere:
        break;
    }
    return { {}, false };
}
