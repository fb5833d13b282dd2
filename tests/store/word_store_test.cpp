// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/word_store.h"

#include "support/add_word.h"
#include "support/call_log.h"
#include "support/write_faults.h"
#include "work_dir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// One 20-byte record with any length field, the given word bytes and the rest filled with junk,
// so that a reader that looks past the word is caught.
QByteArray rawRecord(int lengthField, const QByteArray& word)
{
    // The filler is not zero, so a reader that goes by padding and not by the length field returns
    // junk.
    QByteArray record(20, '\xA5');
    // Low byte first: 19 becomes 13 00 and 65535 becomes FF FF. The field is independent of the
    // word given, which is how the damaged records below are made.
    record[0] = char(lengthField & 0xff);
    record[1] = char((lengthField >> 8) & 0xff);
    record.replace(2, word.size(), word);
    // A word over 18 bytes would make the array grow; the cut keeps the record at 20, so that the
    // records after it stay at their offsets.
    return record.left(20);
}

// Hidden names are included because the store's temporaries begin with a dot, and sorting by name
// gives a list that can be compared directly.
QStringList entries(const WorkDir& dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Opens the words file or ends the test. An ASSERT can't be used in a function with a result, so a
// failure is thrown, and GoogleTest reports the exception with the store's message. The open
// creates words.txt where there is none.
WordsFile openWordsOrFail(const WordStore& store)
{
    Result<WordsFile> words = store.openWords();
    if (!words)
        throw std::runtime_error(words.error().text.toStdString());
    return std::move(words).value();
}

} // namespace

// The count file

TEST(CountFile, ReadsTheCountBesideItsRecords)
{
    WorkDir dir;
    dir.writeList({ "CAT", "DOG", "APPLE" });
    // Checks what writeList left on disk, so that a wrong count further down points at the reader
    // and not at the set-up.
    ASSERT_EQ(dir.read("stat.dat"), QByteArray("3\r\n"));

    WordStore store = WordStore::inWorkingDirectory();
    Result<CountFile> count = store.openCount();
    ASSERT_TRUE(count) << count.error().text.toStdString();
    Result<int> n = count.value().readNumber();
    ASSERT_TRUE(n) << n.error().text.toStdString();
    EXPECT_EQ(n.value(), 3);
}

// The number may follow spaces and tabs, and must be ended by the end of the file, a blank, a line
// end or a comma. Signs, a decimal point and letters make it no number at all, and a line end
// before the digits isn't skipped.
TEST(CountFile, ReadsTheFirstNumberOrFails)
{
    struct Case {
        QByteArray bytes;
        std::optional<int> number; // nothing: the read fails
        const char* failure = nullptr; // what the failure says, after the path
    };
    const char* noNumber = "holds no number.";
    const char* tooLarge = "holds a count that is too large.";
    // Some cases fix the order of the checks. "99999999999abc" is no number and not too large, so
    // what follows the digits is judged before the size. The zeros before 42 show that the size is
    // judged by value and not by the number of digits. 2147483647 is the largest int and one more
    // is refused.
    const Case cases[] = {
        { "7", 7 },
        { "7\n", 7 },
        { "7\r\n", 7 },
        { "  7", 7 },
        { "\t5", 5 },
        { " \t 5\r\n", 5 },
        { "7,3", 7 },
        { "7 8", 7 },
        { "7\tx", 7 },
        { "007", 7 },
        { "0\r\n", 0 },
        { "2147483647", 2147483647 },
        { "000000000000000000042", 42 },
        { "12abc", std::nullopt, noNumber },
        { "-3", std::nullopt, noNumber },
        { "+5", std::nullopt, noNumber },
        { "7.5", std::nullopt, noNumber },
        { "", std::nullopt, noNumber },
        { "   ", std::nullopt, noNumber },
        { "\r\n7", std::nullopt, noNumber },
        { "x7", std::nullopt, noNumber },
        { "99999999999abc", std::nullopt, noNumber },
        { "2147483648", std::nullopt, tooLarge },
        { "99999999999999999999", std::nullopt, tooLarge },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stat.dat holds \"" << c.bytes.toStdString() << '"');
        WorkDir dir;
        dir.write("stat.dat", c.bytes);

        WordStore store = WordStore::inWorkingDirectory();
        Result<CountFile> count = store.openCount();
        // Opening succeeds even where the contents are bad; the failure belongs to readNumber.
        ASSERT_TRUE(count) << count.error().text.toStdString();
        Result<int> n = count.value().readNumber();
        if (c.number) {
            ASSERT_TRUE(n) << n.error().text.toStdString();
            EXPECT_EQ(n.value(), *c.number);
        } else {
            ASSERT_FALSE(n) << "read " << n.value();
            EXPECT_EQ(n.error().text,
                QStringLiteral("The word list count file \"%1\" %2")
                    .arg(dir.filePath("stat.dat"), QLatin1String(c.failure)));
        }
        // Reading leaves the file byte for byte as it was, also when it is refused.
        EXPECT_EQ(dir.read("stat.dat"), c.bytes);
    }
}

// A text editor shows a count file that begins with a byte-order mark as the bare count. It is
// still refused, since the count is digits, but the message says what is there to remove.
TEST(CountFile, NamesAByteOrderMarkAtItsStart)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* failure;
    };
    const char* mark = "begins with a byte-order mark.";
    const char* noNumber = "holds no number.";
    // The literals are split after the mark because a hex escape takes in each hex digit that
    // follows: "\xBF3" would be one escape. The UTF-16 cases hold zero bytes, so their lengths are
    // given: 2 + 6 = 8 for the little-endian one, 2 + 2 = 4 for the other.
    const Case cases[] = {
        { "a UTF-8 mark before 3",
            "\xEF\xBB\xBF"
            "3\r\n",
            mark },
        { "a UTF-8 mark alone", "\xEF\xBB\xBF", mark },
        { "a UTF-16 little-endian mark before 3",
            QByteArray("\xFF\xFE"
                       "3\0\r\0\n\0",
                8),
            mark },
        { "a UTF-16 big-endian mark before 3",
            QByteArray("\xFE\xFF\0"
                       "3",
                4),
            mark },
        // Only the start of the file is a byte-order mark's place.
        { "a blank, then the mark",
            " \xEF\xBB\xBF"
            "3",
            noNumber },
        { "the mark after the digits", "3\xEF\xBB\xBF", noNumber },
        { "half a mark",
            "\xEF\xBB"
            "3",
            noNumber },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("stat.dat", c.bytes);
        // The words file is in order, so the count is the one thing that can make the reads below
        // fail.
        dir.write("words.txt", WorkDir::records({ "DOG", "APPLE", "EMU" }));
        const QString expected = QStringLiteral("The word list count file \"%1\" %2")
                                     .arg(dir.filePath("stat.dat"), QLatin1String(c.failure));

        const WordStore store = WordStore::inWorkingDirectory();
        // What a game start reports, and what the add-word screen does.
        const Result<GameWord> game = store.readGameWord([](int count) { return count; });
        ASSERT_FALSE(game);
        EXPECT_EQ(game.error().text, expected);
        // The addition must stop with the same message as the game. If it went on, it would
        // replace a count it had not understood.
        const Status added = doubles::addWord(store, QStringLiteral("OWL"));
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().text, expected);
        // The mark is still there: a refused addition doesn't repair the file.
        EXPECT_EQ(dir.read("stat.dat"), c.bytes);
    }
}

// Opening the count never creates it, unlike opening the words file.
TEST(CountFile, MissingFileFailsNamingItsFullPath)
{
    WorkDir dir;
    WordStore store = WordStore::inWorkingDirectory();
    Result<CountFile> count = store.openCount();
    ASSERT_FALSE(count);
    EXPECT_EQ(count.error().text,
        QStringLiteral("The word list count file \"%1\" does not exist.")
            .arg(dir.filePath("stat.dat")));
    // The last part of the folder's path must appear, so a message with the bare name stat.dat
    // would not pass.
    EXPECT_TRUE(count.error().text.contains(dir.path().section('/', -1)));
    EXPECT_FALSE(dir.exists("stat.dat"));
}

TEST(CountFile, DirectoryInItsPlaceFails)
{
    WorkDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("stat.dat"));
    WordStore store = WordStore::inWorkingDirectory();

    Result<CountFile> count = store.openCount();
    ASSERT_FALSE(count);
    EXPECT_EQ(count.error().text,
        QStringLiteral("The word list count file \"%1\" is a folder, not a file.")
            .arg(dir.filePath("stat.dat")));

    // The write puts a new file in place by a rename, which can't put a file over a folder. The
    // failure must reach the caller and the folder must stay.
    Status written = store.writeCount(4);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().text.contains(dir.filePath("stat.dat")));
    EXPECT_TRUE(QFileInfo(dir.filePath("stat.dat")).isDir());
}

// A closed count file gives an error that still names its path, so the path outlives the handle.
TEST(CountFile, ReadingAfterCloseFails)
{
    WorkDir dir;
    dir.write("stat.dat", "3\r\n");
    WordStore store = WordStore::inWorkingDirectory();
    Result<CountFile> count = store.openCount();
    ASSERT_TRUE(count);
    count.value().close();

    Result<int> n = count.value().readNumber();
    ASSERT_FALSE(n);
    EXPECT_TRUE(n.error().text.contains(dir.filePath("stat.dat")));
    // Closing a second time is allowed and does nothing.
    count.value().close();
}

TEST(WordStore, StaysWithItsFolderWhenTheWorkingDirectoryMovesOn)
{
    // Making a WorkDir also makes it the working directory, which is what the rest of this test
    // turns on.
    WorkDir first;
    first.writeList({ "CAT", "DOG", "EMU" });
    WordStore store = WordStore::inWorkingDirectory();
    Result<CountFile> count = store.openCount();
    ASSERT_TRUE(count);

    // The working directory is now the second folder. The store took hold of the first one when it
    // was made, and the count file was opened there.
    WorkDir second;
    second.writeList({ "OX" });
    Result<int> n = count.value().readNumber();
    ASSERT_TRUE(n);
    EXPECT_EQ(n.value(), 3);
    // Every later open, every write and every message is still about the first folder.
    Result<WordsFile> words = store.openWords();
    ASSERT_TRUE(words);
    // Record 3 exists in the first folder alone; the second holds one word.
    EXPECT_EQ(words.value().readWord(3).value(), QStringLiteral("EMU"));
    ASSERT_TRUE(store.writeCount(2));
    EXPECT_EQ(first.read("stat.dat"), QByteArray("2\r\n"));
    // The second count is still 1: a write that went by the working directory would have changed
    // it to 2.
    EXPECT_EQ(second.read("stat.dat"), QByteArray("1\r\n"));
    EXPECT_EQ(store.shownPath(WordStore::CountFileName), first.filePath("stat.dat"));
}

// A list kept in a folder other than the working directory is read there, and messages name it.
TEST(WordStore, OpensTheListOfAFolderByItsName)
{
    WorkDir there;
    there.writeList({ "CAT", "DOG" });
    const QString folder = there.path();
    // Made after the other, so this is the working directory. A store that ignored the folder it
    // was given would find one word, OX, and not two.
    WorkDir here;
    here.writeList({ "OX" });

    const WordStore store = WordStore::inFolder(folder);
    EXPECT_EQ(store.readCount().value(), 2);
    // The chooser returns the count, so the last record is drawn: number 2, DOG.
    const Result<GameWord> drawn = store.readGameWord([](int n) { return n; });
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn.value().word, QStringLiteral("DOG"));
    EXPECT_EQ(store.shownPath(WordStore::CountFileName), folder + QStringLiteral("/stat.dat"));

    // A folder that can't be opened doesn't make inFolder fail. The store keeps the reason and the
    // first operation reports it, together with the file it wanted.
    const WordStore missing = WordStore::inFolder(folder + QStringLiteral("/none"));
    const Result<int> none = missing.readCount();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().text,
        QStringLiteral("The word list count file \"%1/none/stat.dat\" could not be opened: its "
                       "folder could not be opened (No such file or directory).")
            .arg(folder));
}

// The count is written as plain digits and CR LF whatever stood there before, and also where
// nothing stood.
TEST(Count, WritingLeavesDigitsAndCrLf)
{
    struct Case {
        std::optional<QByteArray> old; // nothing: no stat.dat beforehand
        int n;
        QByteArray expected;
    };
    // The first case spells its bytes out in hex, so the expected value doesn't rest on how the
    // source writes a line end. The second has a long old text, of which nothing may remain after
    // "7\r\n". The last one is the largest int, ten digits.
    const Case cases[] = {
        { "3\r\n", 4, QByteArray("\x34\x0D\x0A", 3) },
        { "123456 and more\r\n", 7, "7\r\n" },
        { std::nullopt, 12, "12\r\n" },
        { "1\r\n", 0, "0\r\n" },
        { "1\r\n", 2147483647, "2147483647\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "writing " << c.n);
        WorkDir dir;
        if (c.old)
            dir.write("stat.dat", *c.old);

        Status written = WordStore::inWorkingDirectory().writeCount(c.n);
        ASSERT_TRUE(written) << written.error().text.toStdString();
        EXPECT_EQ(dir.read("stat.dat"), c.expected);
        // The replacement took the old file's place; nothing is left beside it.
        EXPECT_EQ(entries(dir), QStringList { "stat.dat" });
    }
}

// The reader refuses a minus sign, so a count of -1 would leave a list that can't be opened for
// play. It is refused before the old file is touched.
TEST(Count, NegativeCountIsRefused)
{
    WorkDir dir;
    dir.write("stat.dat", "3\r\n");
    Status written = WordStore::inWorkingDirectory().writeCount(-1);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().text.contains(dir.filePath("stat.dat")));
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("3\r\n"));
}

// Ties writer and reader together: what one writes, CR LF included, the other must take as the
// same number. The folder starts empty, so the write also has to make the file.
TEST(Count, WrittenCountReadsBack)
{
    WorkDir dir;
    WordStore store = WordStore::inWorkingDirectory();
    ASSERT_TRUE(store.writeCount(41));
    Result<CountFile> count = store.openCount();
    ASSERT_TRUE(count);
    Result<int> n = count.value().readNumber();
    ASSERT_TRUE(n);
    EXPECT_EQ(n.value(), 41);
}

// The words file

TEST(Words, OpeningWhereNoneExistsCreatesAnEmptyFile)
{
    WorkDir dir;
    ASSERT_FALSE(dir.exists("words.txt"));
    // This open is the one an addition needs, and it creates the file. A game start opens
    // words.txt without creating it.
    Result<WordsFile> words = WordStore::inWorkingDirectory().openWords();
    ASSERT_TRUE(words) << words.error().text.toStdString();
    EXPECT_TRUE(dir.exists("words.txt"));
    EXPECT_EQ(QFileInfo(dir.filePath("words.txt")).size(), 0);
}

// Opening creates where needed but must not truncate: an open that emptied the file would lose the
// list before a word was written.
TEST(Words, OpeningKeepsTheRecordsThere)
{
    WorkDir dir;
    const QByteArray bytes = WorkDir::records({ "CAT", "DOG" });
    dir.write("words.txt", bytes);
    {
        // The inner scope closes the file before its bytes are compared, so anything done on
        // closing would show too.
        Result<WordsFile> words = WordStore::inWorkingDirectory().openWords();
        ASSERT_TRUE(words);
    }
    EXPECT_EQ(dir.read("words.txt"), bytes);
}

// The message says that a folder is in the way, which tells the player more than a bare system
// error would.
TEST(Words, DirectoryInItsPlaceFails)
{
    WorkDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("words.txt"));
    Result<WordsFile> words = WordStore::inWorkingDirectory().openWords();
    ASSERT_FALSE(words);
    EXPECT_EQ(words.error().text,
        QStringLiteral("The word list file \"%1\" is a folder, not a file.")
            .arg(dir.filePath("words.txt")));
}

TEST(Words, ReadsTheWordWhateverTheRestOfTheRecordHolds)
{
    WorkDir dir;
    // The three records have junk after their words. Reading the middle one needs both the right
    // offset, 20 × (2 − 1) = 20, and a stop after the 5 bytes its length gives.
    dir.write("words.txt", rawRecord(3, "DOG") + rawRecord(5, "APPLE") + rawRecord(3, "CAT"));
    WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());

    Result<QString> word = words.readWord(2);
    ASSERT_TRUE(word) << word.error().text.toStdString();
    EXPECT_EQ(word.value(), QStringLiteral("APPLE"));
}

TEST(Words, ReadsRecords)
{
    struct Case {
        const char* what;
        QByteArray file;
        int n;
        QString word;
    };
    // Each case sits at a limit. A word of 18 bytes fills the record, 2 + 18 = 20. In the 25-byte
    // file, record 2 starts at 20 and its word ends exactly at 25, so missing padding is no
    // damage. In Windows-1252, C9 is É and 80 is €, which Latin-1 doesn't have.
    const Case cases[] = {
        { "an empty word", rawRecord(0, {}), 1, QString() },
        { "a word of 18 bytes", rawRecord(18, "ABCDEFGHIJKLMNOPQR"), 1,
            QStringLiteral("ABCDEFGHIJKLMNOPQR") },
        { "the last record, without its padding",
            rawRecord(3, "DOG")
                + QByteArray("\x03\x00"
                             "CAT",
                    5),
            2, QStringLiteral("CAT") },
        { "letters of the code page", rawRecord(4, "\xC9T\xC9\x80"), 1, QStringLiteral("ÉTÉ€") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("words.txt", c.file);
        WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
        Result<QString> word = words.readWord(c.n);
        ASSERT_TRUE(word) << word.error().text.toStdString();
        EXPECT_EQ(word.value(), c.word);
    }
}

// Two kinds of failure are kept apart. Where not even the two length bytes can be read, there is
// no such record. Where the length is there but can't be right, the record is damaged, and the
// message says how.
TEST(Words, ReadingARecordThatIsNotThereOrIsDamagedFails)
{
    const QByteArray two = WorkDir::records({ "CAT", "DOG" });
    struct Case {
        const char* what;
        QByteArray file;
        int n;
        QString failure; // %1: the full path of words.txt
    };
    // With two records the file ends at 40, where record 3 would start, so it doesn't exist; one
    // more byte is half a length and changes nothing. FF FF must come out as 65535: read as a
    // signed number it would be -1 and slip under the limit of 18. The last case promises 5 bytes
    // and has 3.
    const Case cases[] = {
        { "record 0", two, 0,
            QStringLiteral(
                "The word list file \"%1\" has no record 0: records are numbered from 1.") },
        { "a negative record", two, -2,
            QStringLiteral(
                "The word list file \"%1\" has no record -2: records are numbered from 1.") },
        { "the record at the end", two, 3,
            QStringLiteral("The word list file \"%1\" has no record 3.") },
        { "a record beyond the end", two, 10,
            QStringLiteral("The word list file \"%1\" has no record 10.") },
        { "any record of an empty file", {}, 1,
            QStringLiteral("The word list file \"%1\" has no record 1.") },
        { "a record cut inside its length", two + "\x03", 3,
            QStringLiteral("The word list file \"%1\" has no record 3.") },
        { "a length of 19", two + rawRecord(19, "ABCDEFGHIJKLMNOPQR"), 3,
            QStringLiteral(
                "Record 3 of the word list file \"%1\" is damaged: it gives a word of 19 "
                "bytes, and a record holds at most 18.") },
        { "a length of 65535", rawRecord(0xFFFF, {}), 1,
            QStringLiteral("Record 1 of the word list file \"%1\" is damaged: it gives a word of "
                           "65535 bytes, and a record holds at most 18.") },
        { "a word running past the end",
            two
                + QByteArray("\x05\x00"
                             "APP",
                    5),
            3,
            QStringLiteral(
                "Record 3 of the word list file \"%1\" is damaged: its word runs past the "
                "end of the file.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("words.txt", c.file);
        WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
        Result<QString> word = words.readWord(c.n);
        ASSERT_FALSE(word) << "read \"" << word.value().toStdString() << '"';
        EXPECT_EQ(word.error().text, c.failure.arg(dir.filePath("words.txt")));
        // A failed read must not mend or extend the file.
        EXPECT_EQ(dir.read("words.txt"), c.file);
    }
}

// Records a to b in one call, a block at a time, as a reader of the whole list takes them.
TEST(Words, ReadsARangeOfRecordsAcrossBlocks)
{
    QList<QByteArray> many;
    // Three records more than a block holds, so a read of the whole list needs a second, partly
    // filled block. The numbered words make a record that is off by one show up.
    for (int i = 1; i <= WordsFile::RecordsPerBlock + 3; ++i)
        many << "W" + QByteArray::number(i);
    const int last = int(many.size());
    struct Case {
        const char* what;
        int first;
        int last;
    };
    // With B records to a block, the third case runs from B − 1 to B + 2: two records from the end
    // of one block and two from the next. A range of exactly B checks the edge itself, and 5 to 4
    // is empty, which is a success and not an error.
    const Case cases[] = {
        { "every record", 1, last },
        { "one record", 7, 7 },
        { "the last records of a block and the first of the next", WordsFile::RecordsPerBlock - 1,
            WordsFile::RecordsPerBlock + 2 },
        { "exactly one block", 1, WordsFile::RecordsPerBlock },
        { "nothing, when the range is empty", 5, 4 },
    };
    WorkDir dir;
    dir.write("words.txt", WorkDir::records(many));
    // One handle serves each case in turn, so a read has to find its own place and can't go on
    // from where the last one stopped.
    WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<QStringList> read = words.readRecords(c.first, c.last);
        ASSERT_TRUE(read) << read.error().text.toStdString();
        // For the empty range this is max(0, 4 − 5 + 1) = 0. The size is asserted first because
        // the loop below indexes the result.
        ASSERT_EQ(read.value().size(), std::max(0, c.last - c.first + 1));
        // Record n of the file is element n − 1 of the list made above and element n − first of
        // the result.
        for (int n = c.first; n <= c.last; ++n)
            ASSERT_EQ(read.value()[n - c.first], QString::fromLatin1(many[n - 1])) << n;
    }
}

// A range fails on its first record that is not there whole or is damaged, named as a read of
// that record alone names it; a short last record is read as the game reads it.
TEST(Words, ARangeFailsOnItsFirstBadRecord)
{
    const QByteArray three = WorkDir::records({ "CAT", "DOG", "EMU" });
    struct Case {
        const char* what;
        QByteArray file;
        int first;
        int last;
        QString failure; // %1: the full path of words.txt; empty: read whole
    };
    // The failure names the first record missing, not the last one asked for: 2 to 5 of three
    // records fails on 4. The range up to 2147483647 has to end the same way; 20 times that number
    // doesn't fit an int, and room for so many words can't be set aside in advance. A bad record
    // spoils the whole range, so no partial list comes back.
    const Case cases[] = {
        { "a range from record 0", three, 0, 2,
            QStringLiteral(
                "The word list file \"%1\" has no record 0: records are numbered from 1.") },
        { "a range past the end", three, 2, 5,
            QStringLiteral("The word list file \"%1\" has no record 4.") },
        { "a range far past what the file holds", three, 1, 2147483647,
            QStringLiteral("The word list file \"%1\" has no record 4.") },
        { "a damaged record in the middle",
            WorkDir::records({ "CAT" }) + rawRecord(19, "ABCDEFGHIJKLMNOPQR") + three, 1, 5,
            QStringLiteral("Record 2 of the word list file \"%1\" is damaged: it gives a word of "
                           "19 bytes, and a record holds at most 18.") },
        { "a last word running past the end",
            three
                + QByteArray("\x05\x00"
                             "APP",
                    5),
            1, 4,
            QStringLiteral("Record 4 of the word list file \"%1\" is damaged: its word runs past "
                           "the end of the file.") },
        { "a short last record", three + QByteArray("\x02\x00OX", 4), 1, 4, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("words.txt", c.file);
        WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
        Result<QStringList> read = words.readRecords(c.first, c.last);
        // An empty failure text marks the case that reads whole: its last record has 4 bytes, a
        // length of 2 and "OX", and no padding.
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(read) << read.error().text.toStdString();
            EXPECT_EQ(read.value(),
                (QStringList { QStringLiteral("CAT"), QStringLiteral("DOG"), QStringLiteral("EMU"),
                    QStringLiteral("OX") }));
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().text, c.failure.arg(dir.filePath("words.txt")));
        }
    }
}

// A record written is its 2-byte little-endian length, the word and zeros to 20 bytes, at offset
// 20 × (n − 1): the bytes before it stay, and a gap before it is filled with zeros.
TEST(Words, WritingARecordPutsItsBytesAtItsOffset)
{
    const QByteArray three = WorkDir::records({ "DOG", "APPLE", "EMU" });
    // Record 4 goes to 20 × (4 − 1) = 60, the end of a file of three. In the last case record 3
    // goes to offset 40 of a 20-byte file, and bytes 20 to 39 become zeros. A reader takes such a
    // gap as a record with length 0, an empty word.
    const struct {
        const char* what;
        QByteArray before;
        int n;
        QString word;
        QByteArray after;
    } cases[] = {
        { "CAT as record 4, at offset 60", three, 4, QStringLiteral("CAT"),
            three + QByteArray("\x03\x00\x43\x41\x54", 5) + QByteArray(15, '\0') },
        { "record 1 of an empty file", QByteArray(), 1, QStringLiteral("DOG"),
            WorkDir::records({ "DOG" }) },
        { "past the end, zeros in the gap", WorkDir::records({ "DOG" }), 3, QStringLiteral("CAT"),
            WorkDir::records({ "DOG" }) + QByteArray(20, '\0') + WorkDir::records({ "CAT" }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("words.txt", c.before);
        {
            // The scope ends the handle's life before the file is compared.
            WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
            Status written = words.writeWord(c.n, c.word);
            ASSERT_TRUE(written) << written.error().text.toStdString();
        }
        EXPECT_EQ(dir.read("words.txt"), c.after);
    }
}

TEST(Words, RewritingAMiddleRecordLeavesItsNeighboursAlone)
{
    WorkDir dir;
    // The neighbours carry junk padding. A write that read them and wrote them back in its own
    // form would turn the junk into zeros and be noticed.
    const QByteArray first = rawRecord(5, "APPLE");
    const QByteArray third = rawRecord(3, "EMU");
    // The old word is longer than the new one, so OX has to clear the bytes of ELEPHANTS after it.
    dir.write("words.txt", first + rawRecord(9, "ELEPHANTS") + third);
    {
        WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
        ASSERT_TRUE(words.writeWord(2, QStringLiteral("OX")));
        // What was written reads back through the same handle.
        Result<QString> word = words.readWord(2);
        ASSERT_TRUE(word) << word.error().text.toStdString();
        EXPECT_EQ(word.value(), QStringLiteral("OX"));
    }
    const QByteArray bytes = dir.read("words.txt");
    ASSERT_EQ(bytes.size(), 60);
    EXPECT_EQ(bytes.left(20), first);
    // The records of WorkDir are padded with zeros, so this also checks that nothing of the old
    // word remains.
    EXPECT_EQ(bytes.mid(20, 20), WorkDir::records({ "OX" }));
    EXPECT_EQ(bytes.mid(40), third);
}

TEST(Words, AccentedLettersOfTheCodePageRoundTrip)
{
    WorkDir dir;
    {
        WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
        ASSERT_TRUE(words.writeWord(1, QStringLiteral("ÉCLAIR")));
        ASSERT_TRUE(words.writeWord(2, QStringLiteral("ŒUVRE")));
    }
    // One byte for each letter, where UTF-8 would take two for É and two for Œ. The byte 8C is Œ
    // in Windows-1252 and a control character in Latin-1, so it tells the two apart. The literals
    // are split because C is a hex digit and would be drawn into the escape before it.
    EXPECT_EQ(dir.read("words.txt"),
        WorkDir::records({ "\xC9"
                           "CLAIR",
            "\x8C"
            "UVRE" }));

    // A fresh handle, so the words come from the file and not from anything the first one may have
    // kept.
    WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
    Result<QString> first = words.readWord(1);
    Result<QString> second = words.readWord(2);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first.value(), QStringLiteral("ÉCLAIR"));
    EXPECT_EQ(second.value(), QStringLiteral("ŒUVRE"));
}

// A word is checked in full before the file is touched. Letters are not replaced by a question
// mark or cut off: a word that can't be stored exactly is refused.
TEST(Words, RefusedWordsWriteNothing)
{
    struct Case {
        const char* what;
        int n;
        QString text;
        QString failure; // %1: the full path of words.txt
    };
    // Record 3 would be the next free one, so in the first three cases the word alone is at fault.
    // In "ŁÓDŹ" the Ó could be stored, but one letter that can't is enough. The long word is one
    // byte over the 18 that fit after the length. The last case has a good word and a bad number.
    const Case cases[] = {
        { "a letter outside the code page", 3, QStringLiteral("ŁÓDŹ"),
            QStringLiteral("The word \"ŁÓDŹ\" has a character that the word list cannot store.") },
        { "an emoji", 3, QStringLiteral("CAT\U0001F408"),
            QStringLiteral("The word \"CAT\U0001F408\" has a character that the word list cannot "
                           "store.") },
        { "19 bytes", 3, QStringLiteral("ABCDEFGHIJKLMNOPQRS"),
            QStringLiteral("The word \"ABCDEFGHIJKLMNOPQRS\" is too long for the word list: it "
                           "takes 19 bytes, and a record holds at most 18.") },
        { "record 0", 0, QStringLiteral("CAT"),
            QStringLiteral(
                "The word list file \"%1\" has no record 0: records are numbered from 1.") },
    };
    const QByteArray two = WorkDir::records({ "CAT", "DOG" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("words.txt", two);
        {
            WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
            Status written = words.writeWord(c.n, c.text);
            ASSERT_FALSE(written);
            // Three of the messages name the word and not the file, so the path is filled in where
            // the text has a place for it.
            EXPECT_EQ(written.error().text,
                c.failure.contains(QLatin1String("%1")) ? c.failure.arg(dir.filePath("words.txt"))
                                                        : c.failure);
        }
        EXPECT_EQ(dir.read("words.txt"), two);
    }
}

// After close, both reading and writing fail with a message that names the file. The second close
// must do no harm, and the file stays as it was.
TEST(Words, UseAfterCloseFails)
{
    WorkDir dir;
    const QByteArray one = WorkDir::records({ "CAT" });
    dir.write("words.txt", one);
    WordsFile words = openWordsOrFail(WordStore::inWorkingDirectory());
    words.close();

    Result<QString> word = words.readWord(1);
    ASSERT_FALSE(word);
    EXPECT_TRUE(word.error().text.contains(dir.filePath("words.txt")));
    Status written = words.writeWord(1, QStringLiteral("DOG"));
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().text.contains(dir.filePath("words.txt")));
    words.close();
    EXPECT_EQ(dir.read("words.txt"), one);
}

// Failures while writing, injected at each step

TEST(WordStore, ConsultsTheFaultHookAtEachWriteStepOfAnAddition)
{
    WorkDir dir;
    dir.write("stat.dat", "0\r\n");
    std::vector<WriteStep> steps;
    WordStore store = WordStore::inWorkingDirectory();
    // Notes each step as it is reached and returns false, which lets the step go ahead. The list
    // of steps therefore shows the order of a write that succeeds.
    store.setSystemCalls(doubles::writeFaults([&](WriteStep step) {
        steps.push_back(step);
        return false;
    }));

    Result<Addition> addition = store.beginAddition();
    ASSERT_TRUE(addition) << addition.error().text.toStdString();
    ASSERT_TRUE(addition.value().count());
    // The count is 0, so the first free record is 1. The words file didn't exist before; the
    // addition made it.
    ASSERT_TRUE(addition.value().append(1, QStringLiteral("CAT")));
    // The new count is ready before the record is written: after it only the rename is left.
    EXPECT_EQ(steps,
        (std::vector<WriteStep> { WriteStep::CountCreate, WriteStep::CountOwner,
            WriteStep::CountWrite, WriteStep::CountSync, WriteStep::RecordWrite,
            WriteStep::RecordSync, WriteStep::CountCommit, WriteStep::FolderSync }));
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("1\r\n"));
    EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT" }));

    // Where the folder takes no new file, the count is rewritten in place after the record.
    addition.value().close();
    steps.clear();
    // The calls are set again with a second argument, true, under which the folder refuses new
    // files. The recorder is the same as before.
    store.setSystemCalls(doubles::writeFaults(
        [&](WriteStep step) {
            steps.push_back(step);
            return false;
        },
        true));
    ASSERT_TRUE(doubles::addWord(store, QStringLiteral("DOG")));
    // No step that makes or renames a file appears here. The record is still written and synced
    // before the count is touched, so a stop in between leaves a count of 1 and an extra record
    // that it doesn't cover.
    EXPECT_EQ(steps,
        (std::vector<WriteStep> { WriteStep::RecordWrite, WriteStep::RecordSync,
            WriteStep::CountRewrite, WriteStep::CountCut, WriteStep::CountRewriteSync }));
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("2\r\n"));
    EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT", "DOG" }));
}

// Every system call of an addition, in order, each on the file it is made on: the lock, the
// sweep of what an earlier addition left, the new count made ready beside the old, the record
// and its sync, then the count renamed into place. Taking any one of them out of the store
// fails this test.
TEST(WordStore, AnAdditionMakesEachOfItsCallsInOrder)
{
    WorkDir dir;
    dir.writeList({ "DOG", "APPLE", "EMU" });
    // Looks like the temporary of an addition that was stopped before its rename. The sweep must
    // remove it, and the 9 inside must not reach the count.
    dir.write(".stat.dat.wordrop-Ab12Cd", "9\r\n");
    const QByteArray countPath = QFile::encodeName(dir.filePath("stat.dat"));
    ASSERT_EQ(::chmod(countPath.constData(), 0640), 0);
    // Owner and group are noted now, because after the addition the name stat.dat belongs to
    // another file.
    struct stat old { };
    ASSERT_EQ(::stat(countPath.constData(), &old), 0);

    // O_PATH gives a descriptor that can be the base of an openat but can't be listed or synced.
    // The store therefore has to open the folder again for those.
    const int folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const doubles::CallLog log({ { folder, QStringLiteral("folder") } });
    WordStore store(FileHandle(folder), dir.path());
    store.setSystemCalls(log.calls());

    const Status added = doubles::addWord(store, QStringLiteral("OWL"));
    ASSERT_TRUE(added) << added.error().text.toStdString();
    const QString readWrite = QStringLiteral("O_RDWR|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC");
    const QString temporary = QStringLiteral(".stat.dat.wordrop-XXXXXX");
    // The new record is number 4, at 20 × (4 − 1) = 60, and the count is one digit and CR LF, 3
    // bytes. The record is synced before the rename and the folder after it, so the new count
    // isn't in place before what it counts.
    EXPECT_EQ(log.lines(),
        (QStringList {
            "openat folder stat.dat " + readWrite,
            "openat folder words.txt O_RDWR|O_CREAT|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC 0666",
            "flock words.txt LOCK_EX|LOCK_NB",
            // Again under the lock: another addition may have replaced it meanwhile.
            "openat folder stat.dat " + readWrite,
            // The folder handle only names the folder: listing and syncing need one that reads.
            "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
            "unlinkat folder .stat.dat.wordrop-Ab12Cd 0",
            "openat folder " + temporary + " O_WRONLY|O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC 0600",
            QStringLiteral("fchown %1 %2:%3").arg(temporary).arg(old.st_uid).arg(old.st_gid),
            "fchmod " + temporary + " 0640",
            "pwrite " + temporary + " 3@0",
            "fsync " + temporary,
            "pwrite words.txt 20@60",
            "fsync words.txt",
            "renameat folder " + temporary + " folder stat.dat",
            "fsync .",
            // The new count file, for a later change of the same addition.
            "openat folder stat.dat " + readWrite,
        }))
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("4\r\n"));
    EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "DOG", "APPLE", "EMU", "OWL" }));
    EXPECT_FALSE(dir.exists(".stat.dat.wordrop-Ab12Cd"));
}

// Several words at once go the same way as one: the count made ready, the records in one write,
// then the count. What cannot be stored, or does not follow the last record, is refused before
// anything is made.
TEST(WordStore, SeveralWordsAreAppendedInOneWriteOrRefusedBeforeAnythingIsMade)
{
    struct Case {
        const char* what;
        int first;
        QStringList words;
        QString failure; // %1: words.txt's full path; empty: appended
    };
    // The second case puts a good word before the bad one: OWL must not be stored alone. A list of
    // no words is refused with the same message as a wrong record number, though 4 would be the
    // right number here.
    const Case cases[] = {
        { "two words after the last", 4, { "OWL", "CAT" }, {} },
        { "the second word with a character the list cannot store", 4,
            { "OWL", QStringLiteral("\u0141AD") },
            QStringLiteral(
                "The word \"\u0141AD\" has a character that the word list cannot store.") },
        { "a first record past the one after the last", 5, { "OWL" },
            "Record 5 of the word list file \"%1\" is not the record after the last of the "
            "list." },
        { "no words", 4, {},
            "Record 4 of the word list file \"%1\" is not the record after the "
            "last of the list." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.writeList({ "DOG", "APPLE", "EMU" });
        const int folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        const doubles::CallLog log({ { folder, QStringLiteral("folder") } });
        WordStore store(FileHandle(folder), dir.path());
        store.setSystemCalls(log.calls());

        Result<Addition> addition = store.beginAddition();
        ASSERT_TRUE(addition) << addition.error().text.toStdString();
        ASSERT_TRUE(addition.value().count());
        // What follows in the log belongs to appendAll alone; the lock and the first reads are
        // left out.
        log.clear();
        const Status appended = addition.value().appendAll(c.first, c.words);
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(appended) << appended.error().text.toStdString();
            // Two records of 20 bytes make one write of 40, at 20 × (4 − 1) = 60, and a single
            // sync covers both.
            EXPECT_EQ(log.lines().filter(QStringLiteral("words.txt")),
                (QStringList { "pwrite words.txt 40@60", "fsync words.txt" }));
            EXPECT_EQ(dir.read("stat.dat"), QByteArray("5\r\n"));
            EXPECT_EQ(
                dir.read("words.txt"), WorkDir::records({ "DOG", "APPLE", "EMU", "OWL", "CAT" }));
        } else {
            ASSERT_FALSE(appended);
            EXPECT_EQ(appended.error().text, QString(c.failure).arg(dir.filePath("words.txt")));
            // No call at all was logged: the checks come before the temporary count is made, so
            // there is nothing to undo.
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
            EXPECT_EQ(dir.read("stat.dat"), QByteArray("3\r\n"));
            EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "DOG", "APPLE", "EMU" }));
        }
        // Checked in both outcomes. Hidden files are listed, so a forgotten temporary would be a
        // third name.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList { "stat.dat", "words.txt" }));
    }
}

// One addition may change the list more than once: after the count was replaced, a later
// change rewrites the new count file, never the old one that the rename took away.
TEST(WordStore, ALaterChangeOfTheSameAdditionWritesTheNewCountFile)
{
    WorkDir dir;
    dir.writeList({ "DOG", "APPLE", "EMU" });
    // Off during the first append, which replaces the count by a rename, and turned on for the
    // second, which then has to fall back to writing in place.
    bool noNewFile = false;
    doubles::CallLog log;
    // This log was given no name for the folder, so its lines begin with "openat fd". The dot in
    // ".stat.dat" matters: it matches the temporaries and leaves opens of stat.dat itself alone,
    // which the addition still needs.
    log.fail = [&](const QString& line) {
        return noNewFile && line.startsWith(QLatin1String("openat fd"))
                && line.contains(".stat.dat")
            ? EACCES
            : 0;
    };
    WordStore store = WordStore::inWorkingDirectory();
    store.setSystemCalls(log.calls());

    Result<Addition> addition = store.beginAddition();
    ASSERT_TRUE(addition) << addition.error().text.toStdString();
    ASSERT_TRUE(addition.value().count());
    ASSERT_TRUE(addition.value().append(4, QStringLiteral("OWL")));
    // Now the folder takes no new file: the second count is rewritten in place.
    noNewFile = true;
    const Status second = addition.value().append(5, QStringLiteral("CAT"));
    ASSERT_TRUE(second) << second.error().text.toStdString();
    EXPECT_TRUE(log.lines().contains(QStringLiteral("ftruncate stat.dat 3")))
        << log.lines().join('\n').toStdString();
    // A write through the handle of the old count file would have gone to a file without a name,
    // and stat.dat would still say 4.
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("5\r\n"));
    EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "DOG", "APPLE", "EMU", "OWL", "CAT" }));
}

// A game start changes nothing: it opens both files and reads them.
TEST(WordStore, AGameStartOpensBothFilesAndChangesNothing)
{
    WorkDir dir;
    dir.writeList({ "DOG", "APPLE", "EMU" });
    // Read access is enough here, as the game start makes no sweep and no sync.
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const doubles::CallLog log({ { folder, QStringLiteral("folder") } });
    WordStore store(FileHandle(folder), dir.path());
    store.setSystemCalls(log.calls());

    Result<GameWord> game = store.readGameWord([](int count) { return count; });
    ASSERT_TRUE(game) << game.error().text.toStdString();
    EXPECT_EQ(game.value().word, QStringLiteral("EMU"));
    // Both opens are read-only and without O_CREAT, and there is no flock, so a game can start
    // while an addition holds the lock. The reads themselves are not among the logged lines.
    EXPECT_EQ(log.lines(),
        (QStringList { "openat folder stat.dat O_RDONLY|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC",
            "openat folder words.txt O_RDONLY|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC" }));
}

// Where the folder takes no new file, or may not be read, the count is rewritten in place: one
// write at its start, cut to its length, synced; no temporary is left, and where the folder
// may not be read nothing is swept either.
TEST(WordStore, AnAdditionRewritesTheCountInPlaceWhereTheFolderTakesNoNewFile)
{
    struct Case {
        const char* what;
        const char* refused; // the call the folder refuses, with EACCES
        QStringList calls; // from the sweep on
        bool swept; // the earlier addition's leftover is gone
    };
    const QString temporary = QStringLiteral(".stat.dat.wordrop-XXXXXX");
    // The fallback has no rename to switch over at once, so the order within it matters: record,
    // sync, the new digits over the old ones, the cut to 3 bytes, sync.
    const QStringList inPlace { "pwrite words.txt 20@60", "fsync words.txt", "pwrite stat.dat 3@0",
        "ftruncate stat.dat 3", "fsync stat.dat" };
    // The refused calls are given as the start of a log line. "openat folder . " ends in a space,
    // so it means the folder itself, while "openat folder .stat.dat" means a temporary. A refused
    // call is still logged, with "failed" at its end. In the second case the sweep can't list the
    // folder, so the leftover stays.
    const Case cases[] = {
        { "a folder that takes no new file", "openat folder .stat.dat",
            QStringList { "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
                "unlinkat folder .stat.dat.wordrop-Ab12Cd 0",
                "openat folder " + temporary
                    + " O_WRONLY|O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC 0600 failed" }
                + inPlace,
            true },
        { "a folder that may be entered but not read", "openat folder . ",
            QStringList { "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC failed" } + inPlace,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        // A longer old count: the cut takes off what the new digits do not cover.
        dir.write("stat.dat", "  3\r\n");
        // The old count takes 5 bytes and the new one 3. Without the cut, "4\r\n" would be
        // followed by the old line end.
        dir.write("words.txt", WorkDir::records({ "DOG", "APPLE", "EMU" }));
        dir.write(".stat.dat.wordrop-Ab12Cd", "9\r\n");
        const int folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        doubles::CallLog log({ { folder, QStringLiteral("folder") } });
        log.fail = [&](const QString& line) {
            return line.startsWith(QLatin1String(c.refused)) ? EACCES : 0;
        };
        WordStore store(FileHandle(folder), dir.path());
        store.setSystemCalls(log.calls());

        const Status added = doubles::addWord(store, QStringLiteral("OWL"));
        ASSERT_TRUE(added) << added.error().text.toStdString();
        // The first four lines are the same in both cases and are skipped: the open of the count,
        // the open of the words, the lock, and the second open of the count.
        EXPECT_EQ(log.lines().mid(4), c.calls) << log.lines().join('\n').toStdString();
        EXPECT_EQ(dir.read("stat.dat"), QByteArray("4\r\n"));
        EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "DOG", "APPLE", "EMU", "OWL" }));
        EXPECT_EQ(dir.exists(".stat.dat.wordrop-Ab12Cd"), !c.swept);
    }
}

// The tool that builds the word list an installation starts with

namespace {

// An exit code of -1 means that the program didn't get as far as an exit of its own.
struct SeedRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs the seed program with the given arguments and collects its exit code and both outputs. The
// path is a macro that has to be defined when the tests are built.
SeedRun runSeed(const QStringList& arguments)
{
    QProcess seed;
    seed.start(QString::fromUtf8(WORDROP_SEED_PATH), arguments);
    SeedRun run;
    // The -1 means no time limit. The wait also returns false when the program couldn't be
    // started, and the exit status tells a crash from an ordinary end, for which alone the exit
    // code means something.
    if (!seed.waitForFinished(-1) || seed.exitStatus() != QProcess::NormalExit) {
        // ADD_FAILURE marks the test as failed without leaving the function, which has a result to
        // return.
        ADD_FAILURE() << "wordrop-seed did not run: " << seed.errorString().toStdString();
        return run;
    }
    run.exitCode = seed.exitCode();
    run.output = seed.readAllStandardOutput();
    run.errors = seed.readAllStandardError();
    return run;
}

} // namespace

TEST(Seed, BuildsTheListFilesFromAPlainList)
{
    WorkDir dir;
    // One list with each oddity the tool must bear: CR LF and LF line ends together, blanks around
    // a word, empty and blank lines, lines starting with #, small letters, a word in UTF-8, and a
    // last line without an end. Four words remain.
    dir.write("list.txt", "# animals\r\ncat\r\n\r\n  Emu  \n\xC3\x89T\xC3\x89\n   \n#dog\nox");
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    // An older, longer list in the way must not leave its last records behind.
    dir.write("out/words.txt", WorkDir::records({ "A", "B", "C", "D", "E", "F" }));
    dir.write("out/stat.dat", "6\r\n");

    const SeedRun run = runSeed({ dir.filePath("list.txt"), dir.filePath("out") });
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QByteArray());
    EXPECT_EQ(run.errors, QByteArray());
    EXPECT_EQ(dir.read("out/stat.dat"), QByteArray("4\r\n"));
    // The words are trimmed and put into capitals, in the order of the list. Each É comes in as
    // the two bytes C3 89 and goes out as the single byte C9.
    EXPECT_EQ(dir.read("out/words.txt"), WorkDir::records({ "CAT", "EMU", "\xC9T\xC9", "OX" }));
}

TEST(Seed, RefusesListsItCannotStore)
{
    struct Case {
        const char* what;
        QByteArray list;
    };
    // Most of these lists start with a good word, so they show that the whole list is judged
    // before either file is made. Ten letters would fit a record of 18 bytes, so the tool's own
    // limit is the tighter one. In the last case E9 starts a UTF-8 sequence that the line end
    // breaks off.
    const Case cases[] = {
        { "a word of ten characters", "cat\nabcdefghij\n" },
        { "a letter outside the code page",
            "cat\n\xC5\x81\xC3\x93"
            "D\xC5\xB9\n" },
        { "an emoji", "cat\n\xF0\x9F\x90\x88\n" },
        { "a list of no words", "# nothing yet\n\n" },
        { "text that is not UTF-8", "caf\xE9\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("list.txt", c.list);
        ASSERT_TRUE(QDir(dir.path()).mkdir("out"));

        const SeedRun run = runSeed({ dir.filePath("list.txt"), dir.filePath("out") });
        EXPECT_NE(run.exitCode, 0);
        // The tool must also say why; an exit code alone would leave its user guessing.
        EXPECT_FALSE(run.errors.isEmpty());
        EXPECT_FALSE(dir.exists("out/stat.dat"));
        EXPECT_FALSE(dir.exists("out/words.txt"));
    }
}

// One argument where the tool takes two, the list and the output folder. It must print its usage
// and not pick a folder by itself.
TEST(Seed, RefusesAWrongCommandLine)
{
    WorkDir dir;
    const SeedRun run = runSeed({ dir.filePath("list.txt") });
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("usage"));
}

// A folder that could not be opened: every operation says so, naming the file it wanted.
TEST(WordStore, AFolderThatCouldNotBeOpenedFailsEveryOperation)
{
    // An empty handle comes with the path to show and the reason the open failed. No real folder
    // is needed, since no operation gets past the missing handle.
    const WordStore store(
        FileHandle(), QStringLiteral("/home/player/list"), QStringLiteral("Permission denied"));
    const QString count
        = "The word list count file \"/home/player/list/stat.dat\" could not be %1: "
          "its folder could not be opened (Permission denied).";
    const QString words = "The word list file \"/home/player/list/words.txt\" could not be opened: "
                          "its folder could not be opened (Permission denied).";

    Result<CountFile> opened = store.openCount();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().text, count.arg("opened"));
    Result<WordsFile> wordsFile = store.openWords();
    ASSERT_FALSE(wordsFile);
    EXPECT_EQ(wordsFile.error().text, words);
    Result<Addition> addition = store.beginAddition();
    ASSERT_FALSE(addition);
    // An addition and a game start both name the count file, because it is the first one they
    // want. The words file is named when it is opened by itself.
    EXPECT_EQ(addition.error().text, count.arg("opened"));
    Result<GameWord> game = store.readGameWord([](int n) { return n; });
    ASSERT_FALSE(game);
    EXPECT_EQ(game.error().text, count.arg("opened"));
}
