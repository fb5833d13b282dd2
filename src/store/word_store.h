// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"
#include "store/addition.h"
#include "store/count_file.h"
#include "store/list_changes.h"
#include "store/result.h"
#include "store/words_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ListFolder;
class NewWords;
struct SystemCalls;

// The word a new game draws: its record number and its text.
struct GameWord {
    int index;
    QString word;
};

// The one door to a word list: the only code that knows the bytes of its two files. The store
// is given its folder once, as an open handle, and opens both files relative to it each time,
// never through a path built from the folder's name; nothing is cached. Only regular files are
// read or written. The program's own list and a list of a named folder offer the same
// operations. Every change keeps the list one a game can read at every moment; how, and what a
// crash can leave, is told in docs/reliability.md. Copies share the folder.
class WordStore {
public:
    static constexpr const char* CountFileName = "stat.dat";
    static constexpr const char* WordsFileName = "words.txt";
    // The names of the temporaries that become "stat.dat" and "words.txt" when complete; what a
    // crash leaves under them is cleared by the next writer.
    static constexpr const char* CountTemporaryPattern = ".stat.dat.wordrop-XXXXXX";
    static constexpr const char* WordsTemporaryPattern = ".words.txt.wordrop-XXXXXX";

    // The list in the process's working directory as it is now, held as a handle that only
    // names the folder (O_PATH): a folder that may be entered but not listed still plays.
    static WordStore inWorkingDirectory();
    // The list in the named folder, opened now and named in messages as given. A folder that
    // cannot be opened makes a store whose every operation fails, saying why (see opened()).
    static WordStore inFolder(const QString& folder);
    // The list in an open folder (O_PATH will do); shownFolder is how messages name it.
    WordStore(FileHandle folder, QString shownFolder, QString folderFailure = {});

    // Whether the folder could be opened as a list's folder, and if not why, for the owner.
    Status opened() const;
    // How messages name one of the files: the full path of the folder and the name.
    QString shownPath(const char* fileName) const;
    // How messages name the folder.
    QString shownFolder() const;

    // The system calls every change of the list goes through: the real ones unless a test
    // gives others. Files opened afterwards use them.
    void setSystemCalls(std::shared_ptr<const SystemCalls> calls);

    // ---- What a game and the add-word screen use.

    // Fails when "stat.dat" does not exist or is not a regular file.
    Result<CountFile> openCount() const;
    // The number in "stat.dat": the count file opened, read and closed.
    Result<int> readCount() const;
    // Opens "words.txt" for reading and writing, creating an empty file when there is none.
    Result<WordsFile> openWords() const;
    // Opens "words.txt" for reading only; creates nothing.
    Result<WordsFile> openWordsToRead() const;
    // What starting a game reads: the count, then the record that draw(count) names. Fails on
    // an empty list. Both files are only read, so a list the player may not change still plays.
    Result<GameWord> readGameWord(const std::function<int(int count)>& draw) const;
    // Opens both files for an addition and takes the list's lock. When another writer holds
    // it, fails marked busy and opens nothing; a file the player may not write is refused
    // before anything is made. The addition keeps the folder.
    Result<Addition> beginAddition() const;

    // ---- The owner's operations: each one call, holding its own policy (the lock, reading
    // again under it, all or nothing). A file that cannot be opened, read or written, or a
    // lock held by another writer, is the Result's StoreError; a refusal is in the value.

    // Both files as they stand, without their records.
    Result<ListReading> look() const;
    // The number of words, once "words.txt" is known to hold the last counted record.
    Result<ListCount> countWords() const;
    // Records first to last (from 1) decoded, read a block at a time.
    Result<QStringList> readWords(int first, int last) const;
    // Everything a game could trip on, read a block at a time.
    Result<CheckedList> check() const;
    // The words, one a line in UTF-8 ("N WORD" when numbered), shown as forDisplay shows them,
    // handed to out a block at a time; out returns false to stop. A count that "words.txt" does
    // not back writes nothing; a counted record that cannot be read ends the lines there.
    Result<WrittenOut> writeOut(
        bool numbered, const std::function<bool(QByteArrayView lines)>& out) const;
    // Adds the words that the new-word rule accepts, each once, none already in the list, after
    // its last record: all of them or, when any is refused, none.
    Result<AddResult> add(const QStringList& words) const;
    // Takes out every record of each word (upper-cased on both sides): all of them or none.
    // The last remaining record moves into each freed place.
    Result<RemoveResult> remove(const QStringList& words) const;
    // Makes the list the words the new-word rule accepts, each once, in their order; where
    // there is no list yet it is made. All or nothing; at least one word.
    Result<ReplaceResult> replace(const QStringList& words) const;
    // The same for words judged already, as a text list is read: makes the list the records
    // words keeps, in their order. Writes nothing and says why (WordRefused, NoWord) where any
    // word was refused or none is kept; fails where they cannot be a list (words.unstorable()).
    Result<Refusal> replace(const NewWords& words) const;
    // Each word judged by the new-word rule, and given once: Added, Refused or GivenTwice.
    static QList<OfferedWord> judge(const QStringList& words);
    // Writes a lost or wrong count again from the records "words.txt" holds whole.
    Result<RepairResult> repair() const;
    // What the first run of a player's folder does: where neither file is there, the shipped
    // list's counted records and count are placed (nothing replaced); where only a words file
    // identical to them is there, a seed was cut short, and its count is placed.
    Result<SeedResult> seedFrom(const WordStore& shipped) const;
    // The same from the records' bytes and their count. Says whether anything was written.
    Result<bool> seed(const QByteArray& records, int count) const;
    // Replaces "stat.dat" whole with the digits of n and CR LF, keeping the old one's owner and
    // mode; the old file stays as it was until the new one is complete.
    Status writeCount(int n) const;

private:
    static WordStore openedFolder(const QByteArray& folder, QString shown);
    Result<GameWord> readGameWord(
        const std::function<int(int count)>& draw, bool mayReadAgain) const;

    std::shared_ptr<ListFolder> m_folder;
};
