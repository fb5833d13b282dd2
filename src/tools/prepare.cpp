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

Prepared Prepared::folder(const QString& path, bool makeFolder, const QString& shippedList)
{
    const QString shownFolder = characters::forDisplay(path);
    if (makeFolder && !QDir().mkpath(path))
        return { QStringLiteral("The folder for your word list, \"%1\", could not be made.")
                     .arg(shownFolder),
            false };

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
