// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/prepare.h"

#include "store/word_store.h"
#include "text/characters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Prepared Prepared::folder(const QString& path, bool makeFolder, const QString& shippedList)
{
    const QString shownFolder = characters::forDisplay(path);
    if (makeFolder && !QDir().mkpath(path))
        return { QStringLiteral("The folder for your word list, \"%1\", could not be made.")
                     .arg(shownFolder),
            false };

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
