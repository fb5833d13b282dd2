// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"
#include "store/list_check.h"
#include "store/result.h"
#include "store/word_store.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct SystemCalls;

// Both files of a list as they were read: the count as a game reads it, and every byte of
// "words.txt".
struct ListContents {
    CountReading count;
    bool wordsPresent = false;
    QByteArray words;

    // A folder with neither file: no list has been made there yet.
    bool noListYet() const { return !wordsPresent && count.state == CountReading::State::Missing; }
};

// The exclusive lock on a list, the one the add-word screen takes: held on "words.txt" itself,
// and only once that descriptor is known to be the folder's "words.txt" still.
class ListLock {
public:
    int words() const { return m_words.get(); }

private:
    friend class WordList;
    explicit ListLock(FileHandle words)
        : m_words(std::move(words))
    {
    }
    FileHandle m_words;
};

// The changes a list's owner makes to it as a whole, with the store's guarantees: at any moment,
// a crash leaves a list that a game can read, and no word that was not being taken out is lost.
// Like WordStore, it is given its folder as an open handle and opens both files relative to it.
class WordList {
public:
    WordList(FileHandle folder, QString shownFolder);
    // The folder at the path, opened as a handle; fails when it is not a folder that can be used.
    static Result<WordList> open(const QString& path);

    QString shownPath(const char* fileName) const;

    // Both files, read without a lock, count first. A removal that another program is finishing
    // may cut "words.txt" between the two reads: a count beyond the records is read again once.
    Result<ListContents> read() const;

    // Takes the list's lock without waiting; fails marked busy when another program holds it,
    // and fails when there is no "words.txt" (nothing is made).
    Result<ListLock> lock() const;
    // Both files as they are under the lock: the count, and the locked "words.txt".
    Result<ListContents> read(const ListLock& lock) const;

    // An addition to the list, as the add-word screen makes one (its lock, its count made ready
    // before any record is written), for appending many words at once. The list must outlive it.
    Result<Addition> beginAddition() const { return m_store.beginAddition(); }
    // Takes the records out (numbers from 1, each once, none beyond the count): the last
    // remaining record moves into each freed place, the moved records are synced, the count is
    // replaced, then "words.txt" is cut to the new count's records. A crash leaves the old list
    // or the new one, or the old count over the moved records (a moved word then stands twice).
    Status remove(const ListLock& lock, const ListContents& list, QList<qint64> records) const;
    // Makes the list the words, in their order: the new "words.txt" is written under a temporary
    // name, then the two files are renamed into place, the longer list's words first or the
    // shorter list's count first, so that at every moment the list is a start of the old list
    // or of the new one. In a folder with no list yet, both files are placed without replacing
    // anything another program placed meanwhile.
    Status replace(const QList<QString>& words) const;
    // Replaces "stat.dat" whole with the count n, keeping its owner, group and mode.
    Status writeCount(int n) const;

    // What the first run of a player's folder does: when neither file is there, the list
    // (the bytes of its words file and its count) is placed, words first and count last, with
    // nothing replaced; when only a words file identical to the list's is there, a seed was cut
    // short, and its count is placed. Runs under a lock on the folder, taken only then; another
    // seeding is waited for, up to a few seconds. Says whether anything was written.
    Result<bool> seed(const QByteArray& words, int count) const;

    // The 20-byte record of a word, or why the words file cannot hold it.
    static Result<QByteArray> record(const QString& word);

    // The system calls every change goes through: the real ones unless a test gives others.
    void setSystemCalls(std::shared_ptr<const SystemCalls> calls);

private:
    Result<ListContents> readOnce(int wordsFd) const;
    Result<FileHandle> openWordsFile(int flags) const;
    Status folderSynced(const QString& after) const;
    Result<FileHandle> lockFolder() const;
    void removeLeftovers() const;
    // Why the list may not be replaced in its folder, for the owner: the reason, then the
    // system's (error, where there is one), and what still works.
    StoreError cannotBeReplaced(const QString& why, int error) const;
    // Whether a shared folder (the sticky bit) lets this process rename over both files.
    Status renameIsAllowed(const struct stat& words) const;
    Status placeNewList(const QByteArray& records, int count, bool replaceCount) const;

    // The store, whose count replacement this uses; it holds the folder.
    WordStore m_store;
    int m_folder;
    QString m_shownFolder;
    std::shared_ptr<const SystemCalls> m_calls;
};
