// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/count_file.h"
#include "store/result.h"
#include "store/words_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

class ListFolder;

// One addition of a word to the list, from the click on "Add Word" to the end of that action,
// made by WordStore::beginAddition. It holds both files and the list's lock, which keeps every
// other writer out until it is closed. On any failure the list stays the old one.
class Addition {
public:
    Addition(std::shared_ptr<const ListFolder> folder, CountFile count, struct stat countStatus,
        WordsFile words);

    // The number of words in the list, read once the lock is held. Fails, as damage, when
    // "words.txt" does not hold every record the count names.
    Result<int> count();
    // Writes record n (which must be the one after the count's last), then puts the count n
    // in "stat.dat".
    Status append(int n, const QString& word);
    // The same for several words at once, from record first (the one after the count's last).
    Status appendAll(int first, const QStringList& words);
    // Lets go of both files and the lock.
    void close();

private:
    Status change(int newCount, const std::function<Status()>& writeRecords,
        const std::function<void()>& undoRecords);
    std::shared_ptr<const ListFolder> m_folder;
    CountFile m_count;
    struct stat m_countStatus;
    WordsFile m_words;
    std::optional<int> m_n; // the count, once read
};
