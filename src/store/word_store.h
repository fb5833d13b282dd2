#pragma once

#include "store/result.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>

// The points at which the store touches the disk while writing, so that tests can make one
// of them fail as a full disk or a crash would.
enum class WriteStep {
    RecordWrite, // the bytes of a record, written in place in "words.txt"
    RecordFlush, // pushing the record out to the disk
    CountWrite, // the new digits of "stat.dat", written to its replacement
    CountCommit, // the replacement taking the place of the old "stat.dat"
};

// Returns true to make that step fail. A failing RecordWrite writes part of the record first.
using WriteFaultHook = std::function<bool(WriteStep)>;

// The read handle on the count file "stat.dat". Closes itself when it goes out of scope.
class CountFile {
public:
    CountFile(CountFile&&) noexcept = default;
    CountFile& operator=(CountFile&&) noexcept = default;
    ~CountFile();

    // The first number of the file: leading blanks skipped, then decimal digits that end at a
    // comma, a blank, CR, LF or the end of the file. Anything else means the file holds no number.
    Result<int> readNumber();
    void close();

private:
    friend class WordStore;
    explicit CountFile(std::unique_ptr<QFile> file);
    std::unique_ptr<QFile> m_file;
};

// The read-write handle on the words file "words.txt": records of 20 bytes, numbered from 1.
class WordsFile {
public:
    WordsFile(WordsFile&&) noexcept = default;
    WordsFile& operator=(WordsFile&&) noexcept = default;
    ~WordsFile();

    static constexpr int RecordSize = 20;
    static constexpr int MaxWordBytes = 18;

    Result<QString> readWord(int n);
    // Writes the whole record n (length, word, zero padding) and pushes it to the disk.
    // Refuses, writing nothing, a text that Windows-1252 cannot hold or that needs over 18 bytes.
    Status writeWord(int n, const QString& text);
    void close();

private:
    friend class WordStore;
    WordsFile(std::unique_ptr<QFile> file, WriteFaultHook faults);
    // The file is open and n names a record (records are numbered from 1).
    Status recordCanBeUsed(int n, const QString& path) const;
    std::unique_ptr<QFile> m_file;
    WriteFaultHook m_faults;
};

// The only code that knows the bytes of the word list. Both files are named relative to the
// process's working directory each time they are opened; nothing is cached.
class WordStore {
public:
    static constexpr const char* CountFileName = "stat.dat";
    static constexpr const char* WordsFileName = "words.txt";

    // Fails when "stat.dat" does not exist or cannot be read.
    Result<CountFile> openCount() const;
    // Replaces "stat.dat" whole with the digits of n and CR LF; the old file stays as it was
    // until the new one is complete.
    Status writeCount(int n) const;
    // Opens "words.txt" for reading and writing, creating an empty file when there is none.
    Result<WordsFile> openWords() const;

    void setWriteFaultHook(WriteFaultHook hook) { m_faults = std::move(hook); }

private:
    WriteFaultHook m_faults;
};
