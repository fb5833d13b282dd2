// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"
#include "store/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

struct SystemCalls;
class WordStore;

// The read handle on the count file "stat.dat". Closes itself when it goes out of scope.
class CountFile {
public:
    // The first number of the file: leading blanks skipped, then decimal digits that end at a
    // comma, a blank, CR, LF or the end of the file. Anything else means the file holds no number.
    Result<int> readNumber();
    void close() { m_file.reset(); }
    // How messages name the file.
    const QString& shownPath() const { return m_shownPath; }

private:
    friend class WordStore;
    friend class Addition;
    CountFile(FileHandle file, QString shownPath);
    FileHandle m_file;
    QString m_shownPath;
};

// The handle on the words file "words.txt": records of 20 bytes, numbered from 1.
class WordsFile {
public:
    static constexpr int RecordSize = 20;
    static constexpr int MaxWordBytes = 18;
    // The most records one read takes in: about a megabyte.
    static constexpr int RecordsPerBlock = 52428;

    Result<QString> readWord(int n);
    // Records first to last, both included, read a block at a time. Fails on the first record
    // that is not there whole or is damaged, naming it.
    Result<QStringList> readRecords(int first, int last);
    // Writes the whole record n (length, word, zero padding) and pushes it to the disk.
    // Refuses, writing nothing, a text that Windows-1252 cannot hold or that needs over 18 bytes.
    Status writeWord(int n, const QString& text);
    // Writes the words as records first, first + 1, ... in one write, then pushes them to the
    // disk. Refuses, writing nothing, if any of them cannot be stored.
    Status writeRecords(int first, const QStringList& words);
    // Takes the list's lock without waiting for it: fails, marked busy, while another writer
    // holds it. Let go of when the file is closed.
    Status lockList();
    void close() { m_file.reset(); }
    bool isOpen() const { return m_file.isOpen(); }
    // How messages name the file.
    const QString& shownPath() const { return m_shownPath; }

private:
    friend class WordStore;
    friend class Addition;
    WordsFile(FileHandle file, QString shownPath, std::shared_ptr<const SystemCalls> calls);
    // The records of the words, one after another; fails on the first the list cannot store.
    static Result<QByteArray> encodeRecords(const QStringList& words);
    Status writeEncoded(int first, const QByteArray& records);
    // The file is open and n names a record (records are numbered from 1).
    Status recordCanBeUsed(int n) const;
    FileHandle m_file;
    QString m_shownPath;
    std::shared_ptr<const SystemCalls> m_calls;
};

// One addition of a word to the list, from the click on "Add Word" to the end of that action.
// It holds both files, and an exclusive lock on "words.txt" that keeps every other Wordrop from
// adding to the same list until the addition is closed. The store must outlive it.
//
// Every change goes the same way: first the new count is made ready, in whichever form this
// folder allows (a new "stat.dat" written beside the old one, to be renamed over it; or, where
// the folder takes no new file or cannot be synced, the old one rewritten in place), and the
// change is refused if neither can be done; only then are records written, and the count last.
class Addition {
public:
    // The number of words in the list, read once the lock is held. Fails, as damage, when
    // "words.txt" does not hold every record the count names.
    Result<int> count();
    // Writes record n (which must be the one after the count's last), pushes it to the disk,
    // then puts the count n in "stat.dat". On any failure the list stays the old one.
    Status append(int n, const QString& word);
    // The same for several words at once, from record first (the one after the count's last).
    Status appendAll(int first, const QStringList& words);
    // Lets go of both files and the lock.
    void close();

private:
    friend class WordStore;
    Addition(const WordStore& store, CountFile count, struct stat countStatus, WordsFile words);
    // The one write protocol: the new count made ready for newCount (or the change refused)
    // before anything is written, then writeRecords, then the count put in place.
    Status change(int newCount, const std::function<Status()>& writeRecords);
    const WordStore* m_store;
    CountFile m_count;
    struct stat m_countStatus;
    WordsFile m_words;
    std::optional<int> m_n; // the count, once read
};

// The word a new game draws: its record number and its text.
struct GameWord {
    int index;
    QString word;
};

// Clears what a change killed on its way left in the list's folder: the regular files named by
// one of the patterns that belong to owner or to this process. listing is a handle that reads
// the folder; the sweep lists through a copy of it, so the caller's handle stays as it was.
void removeListLeftovers(const SystemCalls& calls, int folder, int listing,
    std::initializer_list<const char*> patterns, uid_t owner);

// The only code that knows the bytes of the word list. The store is given its folder once, as
// an open handle, and opens both files relative to that handle each time, never through a path
// built from the folder's name; nothing is cached. Only regular files are read or written:
// a symbolic link, a pipe or a device in place of a file is refused.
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
    // cannot be opened makes a store whose every operation fails, saying why.
    static WordStore inFolder(const QString& folder);
    // The list in an open folder; shownFolder is how messages name it. The handle may be one
    // made with O_PATH.
    WordStore(FileHandle folder, QString shownFolder, QString folderFailure = {});

    // How messages name one of the files: the full path of the folder and the name.
    QString shownPath(const char* fileName) const;

    // Fails when "stat.dat" does not exist or is not a regular file.
    Result<CountFile> openCount() const;
    // The number of words in the list: the count file opened, read and closed.
    Result<int> readCount() const;
    // Replaces "stat.dat" whole with the digits of n and CR LF; the old file stays as it was
    // until the new one is complete, and the new one keeps the old one's owner and mode.
    Status writeCount(int n) const;
    // Opens "words.txt" for reading and writing, creating an empty file when there is none.
    Result<WordsFile> openWords() const;
    // Opens "words.txt" for reading only; creates nothing.
    Result<WordsFile> openWordsToRead() const;

    // What starting a game reads: the count, then, with the count file still open, the record
    // that draw(count) names; then that record of the words file. Fails on an empty list.
    // Both files are only read, so a list the player may not change still plays.
    Result<GameWord> readGameWord(const std::function<int(int count)>& draw) const;

    // Opens both files for an addition, for reading and writing, and takes the list's lock.
    // When another Wordrop holds it, fails with an error marked busy and opens nothing. A file
    // the player may not write is refused, as a list that cannot be changed, before anything
    // is made.
    Result<Addition> beginAddition() const;

    // The system calls every change of the list goes through: the real ones unless a test
    // gives others. Files opened afterwards use them.
    void setSystemCalls(std::shared_ptr<const SystemCalls> calls);

    // The folder's handle, for the changes the owner's tools make to the list as a whole
    // (WordList), which go through the same folder and calls.
    int folder() const { return m_folder.get(); }

    // A change of the list's records that ends with a new count, by the store's one write
    // protocol (an addition's): the count's form settled and its new file made ready first (or
    // the change refused, nothing written, where neither form can finish), then writeRecords,
    // then the count put in place. The caller holds the list's lock.
    Status changeRecordsAndCount(int newCount, const std::function<Status()>& writeRecords) const;

private:
    // An addition is the store's own write protocol: it replaces the count and clears what an
    // earlier one left, through the store.
    friend class Addition;
    // Opens a file of the folder, refusing anything but a regular file. missing tells whether
    // a failure was the file's absence.
    Result<FileHandle> openRegular(
        const char* name, int flags, struct stat* status, bool* missing = nullptr) const;
    Status replaceCount(int n, const struct stat* old) const;
    // The write protocol on the count file open for writing: says whether the count went in as
    // a new file (the handle then holds the old one) rather than rewritten in place.
    Result<bool> changeCount(int countFile, const struct stat& countStatus,
        const QString& shownCount, int newCount, const std::function<Status()>& writeRecords) const;
    Result<GameWord> readGameWord(
        const std::function<int(int count)>& draw, bool mayReadAgain) const;
    // Clears what a killed replacement of the count left, listing the folder through contents.
    void removeLeftovers(int contents, const struct stat& count) const;

    FileHandle m_folder;
    QString m_shownFolder;
    QString m_folderFailure; // why the folder could not be opened, if it could not
    std::shared_ptr<const SystemCalls> m_calls;
};
