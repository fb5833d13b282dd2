// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The owner's writes on a whole list, call by call: each system call of an append, a removal, a
// replacement and a first placing, in its order, so that leaving any one out fails a test.

#include "store/word_store.h"

#include "files/system_calls.h"
#include "support/call_log.h"
#include "support/print_qstring.h"
#include "work_dir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString Read = QStringLiteral("O_RDONLY|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC");
const QString ReadWrite = QStringLiteral("O_RDWR|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC");
const QString Words = QStringLiteral(".words.txt.wordrop-XXXXXX");
const QString Count = QStringLiteral(".stat.dat.wordrop-XXXXXX");
const QString NewFile = QStringLiteral("O_WRONLY|O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC");

struct Logged {
    WordStore list;
    doubles::CallLog log;
};

Logged logged(const WorkDir& dir)
{
    const int folder
        = ::open(dir.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(folder, 0);
    doubles::CallLog log({ { folder, QStringLiteral("folder") } });
    WordStore list(FileHandle(folder), dir.path());
    list.setSystemCalls(log.calls());
    return { std::move(list), log };
}

QString ownerOf(const WorkDir& dir, const char* name)
{
    struct stat info { };
    EXPECT_EQ(::stat(dir.filePath(QString::fromLatin1(name)).toLocal8Bit().constData(), &info), 0);
    return QStringLiteral("%1:%2").arg(info.st_uid).arg(info.st_gid);
}

// The count's replacement, as the store makes it for an addition (stat.dat is mode 0640).
QStringList countReplaced(const QString& owner, int digits)
{
    return { "openat folder stat.dat " + Read, "openat folder " + Count + " " + NewFile + " 0600",
        "fchown " + Count + " " + owner, "fchmod " + Count + " 0640",
        QStringLiteral("pwrite %1 %2@0").arg(Count).arg(digits + 2), "fsync " + Count,
        "renameat folder " + Count + " folder stat.dat",
        "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC", "fsync ." };
}

// The calls a change makes once it holds the list's lock and has read the count under it.
QStringList afterLockAndRead(const QStringList& lines)
{
    const qsizetype locked = lines.indexOf(QStringLiteral("flock words.txt LOCK_EX|LOCK_NB"));
    EXPECT_GE(locked, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.value(locked + 1), "openat folder stat.dat " + Read);
    return lines.mid(locked + 2);
}

} // namespace

TEST(OwnerChangeCalls, AppendingManyWordsIsOneWriteAndOneSyncInsideTheAdditionsProtocol)
{
    WorkDir dir;
    dir.writeList({ "CAT", "DOG" });
    ASSERT_EQ(::chmod(dir.filePath("stat.dat").toLocal8Bit().constData(), 0640), 0);
    Logged l = logged(dir);
    Result<Addition> addition = l.list.beginAddition();
    ASSERT_TRUE(addition) << addition.error().text.toStdString();
    const Result<int> n = addition.value().count();
    ASSERT_TRUE(n && n.value() == 2);
    l.log.clear();

    ASSERT_TRUE(addition.value().appendAll(3, { "EMU", "GNU", "OWL" }));
    // The new count is made ready first, then the three records in one write and one sync, then
    // the count is put in place.
    const QStringList lines = l.log.lines();
    const auto at = [&](const QString& line) { return lines.indexOf(line); };
    EXPECT_EQ(
        lines.filter(QStringLiteral("pwrite words.txt")), QStringList { "pwrite words.txt 60@40" })
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("fsync words.txt")).size(), 1);
    EXPECT_LT(at("fsync " + Count), at("pwrite words.txt 60@40"));
    EXPECT_LT(at("fsync words.txt"), at("renameat folder " + Count + " folder stat.dat"));
    addition.value().close();
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("5\r\n"));
    EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT", "DOG", "EMU", "GNU", "OWL" }));
}

TEST(OwnerChangeCalls, RemovingMovesTheLastRecordsIntoTheFreedPlacesThenCountsThenCuts)
{
    const QString owner = QStringLiteral("%1:%2").arg(::geteuid()).arg(::getegid());
    const QStringList countReady
        = { "openat folder stat.dat " + ReadWrite, "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
              "openat folder " + Count + " " + NewFile + " 0600", "fchown " + Count + " " + owner,
              "fchmod " + Count + " 0640", "pwrite " + Count + " 3@0", "fsync " + Count };
    const struct {
        const char* what;
        bool newFiles; // the folder takes a new file
        QStringList calls; // once the lock is held and the count read under it
    } cases[] = {
        // A new "words.txt" with GNU and ELEPHNAT swapped, renamed into place, then the count,
        // then the cut: until the count follows, the list holds the old words, each once.
        { "a new words file put in place whole", true,
            QStringList { "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
                "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
                "openat folder " + Words + " " + NewFile + " 0600", "fchown " + Words + " " + owner,
                "fchmod " + Words + " 0604" }
                + countReady
                + QStringList { "pwrite " + Words + " 120@0", "fsync " + Words,
                    "openat folder " + Words + " O_RDWR|O_NOFOLLOW|O_CLOEXEC",
                    "flock " + Words + " LOCK_EX|LOCK_NB",
                    "renameat folder " + Words + " folder words.txt",
                    "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC", "fsync .",
                    "renameat folder " + Count + " folder stat.dat", "fsync .",
                    "ftruncate " + Words + " 80", "fsync " + Words } },
        // The movers written over the freed places, the count rewritten, then the cut.
        { "in place, where the folder takes no new file", false,
            { "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
                "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
                "openat folder " + Words + " " + NewFile + " 0600 failed",
                "openat folder stat.dat " + ReadWrite,
                "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
                "openat folder " + Count + " " + NewFile + " 0600 failed", "pwrite words.txt 20@20",
                "fsync words.txt", "pwrite stat.dat 3@0", "ftruncate stat.dat 3", "fsync stat.dat",
                "ftruncate words.txt 80", "fsync words.txt" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.writeList({ "CAT", "ELEPHNAT", "DOG", "OWL", "EMU", "GNU" });
        ASSERT_EQ(::chmod(dir.filePath("stat.dat").toLocal8Bit().constData(), 0640), 0);
        ASSERT_EQ(::chmod(dir.filePath("words.txt").toLocal8Bit().constData(), 0604), 0);
        Logged l = logged(dir);
        if (!c.newFiles) {
            l.log.fail = [](const QString& line) {
                return line.contains(QLatin1String("O_CREAT|O_EXCL")) ? EACCES : 0;
            };
            l.list.setSystemCalls(l.log.calls());
        }

        // Records 2 and 5 go: GNU moves into 2; EMU itself was to go, so 5 is past the new end.
        const Result<RemoveResult> removed = l.list.remove({ "ELEPHNAT", "EMU" });
        ASSERT_TRUE(removed && removed.value().refused == Refusal::None);
        // The new count is made ready before the first record moves, as an addition's is.
        EXPECT_EQ(afterLockAndRead(l.log.lines()), c.calls)
            << l.log.lines().join('\n').toStdString();
        EXPECT_EQ(dir.read("stat.dat"), QByteArray("4\r\n"));
        EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT", "GNU", "DOG", "OWL" }));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot),
            (QStringList { "stat.dat", "words.txt" }));
    }
}

// A list of several of the store's blocks: the new file is written a block at a time, and the
// places that change lie in the first block, at both sides of a block's end, and in the last.
TEST(OwnerChangeCalls, ARemovalFromAListOfSeveralBlocksGivesWhatItGivesInPlace)
{
    constexpr qint64 Size = 2 * WordsFile::RecordsPerBlock + 1000;
    QList<QByteArray> words;
    for (qint64 i = 0; i < Size; ++i) {
        QByteArray word;
        for (qint64 rest = i; word.size() < 6 || rest > 0; rest /= 26)
            word += char('A' + rest % 26);
        words.append(word);
    }
    const QList<qint64> gone
        = { 1, WordsFile::RecordsPerBlock, WordsFile::RecordsPerBlock + 1, Size - 2, Size };
    // The last words that stay move, from the last, into the freed places, from the first.
    QList<QByteArray> expected = words;
    QList<qint64> movers;
    for (qint64 r = Size; r > Size - gone.size(); --r) {
        if (!gone.contains(r))
            movers.append(r);
    }
    for (qsizetype i = 0, next = 0; i < gone.size(); ++i) {
        if (gone[i] <= Size - gone.size())
            expected[gone[i] - 1] = words[movers[next++] - 1];
    }
    expected.resize(Size - gone.size());
    QStringList wanted;
    for (const qint64 r : gone)
        wanted.append(QString::fromLatin1(words[r - 1]));

    for (const bool newFiles : { true, false }) {
        SCOPED_TRACE(newFiles ? "a new words file" : "in place");
        WorkDir dir;
        dir.writeList(words);
        Logged l = logged(dir);
        if (!newFiles) {
            l.log.fail = [](const QString& line) {
                return line.contains(QLatin1String("O_CREAT|O_EXCL")) ? EACCES : 0;
            };
            l.list.setSystemCalls(l.log.calls());
        }
        const Result<RemoveResult> removed = l.list.remove(wanted);
        ASSERT_TRUE(removed && removed.value().refused == Refusal::None);
        ASSERT_EQ(removed.value().removed.size(), gone.size());
        for (qsizetype i = 0; i < gone.size(); ++i) {
            EXPECT_EQ(removed.value().removed[i].record, gone[i]);
            EXPECT_EQ(removed.value().removed[i].word, wanted[i]);
        }
        if (newFiles) {
            EXPECT_EQ(l.log.lines().filter("pwrite " + Words).size(), 3);
        }
        EXPECT_EQ(dir.read("stat.dat"), QByteArray::number(Size - gone.size()) + "\r\n");
        EXPECT_TRUE(dir.read("words.txt") == WorkDir::records(expected));
    }
}

TEST(OwnerChangeCalls, ReplacingRenamesTheLongerListsWordsFirstAndTheShorterListsCountFirst)
{
    for (const bool longer : { true, false }) {
        SCOPED_TRACE(longer ? "longer" : "shorter");
        WorkDir dir;
        dir.writeList({ "CAT", "DOG" });
        ASSERT_EQ(::chmod(dir.filePath("stat.dat").toLocal8Bit().constData(), 0640), 0);
        ASSERT_EQ(::chmod(dir.filePath("words.txt").toLocal8Bit().constData(), 0604), 0);
        const QString owner = ownerOf(dir, "words.txt");
        Logged l = logged(dir);
        const QStringList words = longer ? QStringList { "A", "B", "C" } : QStringList { "A" };

        const Result<ReplaceResult> replaced = l.list.replace(words);
        ASSERT_TRUE(replaced && replaced.value().refused == Refusal::None);
        const QStringList prepared = {
            "openat folder words.txt " + ReadWrite,
            "flock words.txt LOCK_EX|LOCK_NB",
            "openat folder stat.dat " + Read,
            // Whether the folder can be synced after the renames, before anything is made.
            "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
            "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
            "openat folder " + Words + " " + NewFile + " 0600",
            "fchown " + Words + " " + owner,
            "fchmod " + Words + " 0604",
            QStringLiteral("pwrite %1 %2@0").arg(Words).arg(words.size() * 20),
            "fsync " + Words,
            "openat folder " + Words + " O_RDONLY|O_NOFOLLOW|O_CLOEXEC",
            "flock " + Words + " LOCK_EX|LOCK_NB",
        };
        const QStringList wordsPlaced = { "renameat folder " + Words + " folder words.txt",
            "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC", "fsync ." };
        const QStringList counted = countReplaced(ownerOf(dir, "stat.dat"), 1);
        EXPECT_EQ(
            l.log.lines(), prepared + (longer ? wordsPlaced + counted : counted + wordsPlaced))
            << l.log.lines().join('\n').toStdString();
        EXPECT_EQ(dir.read("stat.dat"), QByteArray::number(words.size()) + "\r\n");
        EXPECT_EQ(dir.read("words.txt"),
            WorkDir::records(
                longer ? QList<QByteArray> { "A", "B", "C" } : QList<QByteArray> { "A" }));
        struct stat info { };
        ASSERT_EQ(::stat(dir.filePath("words.txt").toLocal8Bit().constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0604u);
    }
}

TEST(OwnerChangeCalls, AFirstListIsPlacedUnderTheFolderLockWithoutReplacingAnything)
{
    const QStringList placed = {
        "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
        "flock . LOCK_EX|LOCK_NB",
        "openat folder " + Words + " " + NewFile + " 0666",
        "pwrite " + Words + " 20@0",
        "fsync " + Words,
        "openat folder " + Words + " O_RDONLY|O_NOFOLLOW|O_CLOEXEC",
        "flock " + Words + " LOCK_EX|LOCK_NB",
        "renameat2 folder " + Words + " folder words.txt RENAME_NOREPLACE",
        "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
        "fsync .",
        "openat folder " + Count + " " + NewFile + " 0666",
        "pwrite " + Count + " 3@0",
        "fsync " + Count,
        "renameat2 folder " + Count + " folder stat.dat RENAME_NOREPLACE",
        "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
        "fsync .",
    };
    {
        SCOPED_TRACE("replace");
        WorkDir dir;
        Logged l = logged(dir);
        const Result<ReplaceResult> replaced = l.list.replace({ "CAT" });
        ASSERT_TRUE(replaced && replaced.value().refused == Refusal::None);
        EXPECT_EQ(l.log.lines(), placed) << l.log.lines().join('\n').toStdString();
        EXPECT_EQ(dir.read("stat.dat"), QByteArray("1\r\n"));
        EXPECT_EQ(dir.read("words.txt"), WorkDir::records({ "CAT" }));
    }
    {
        SCOPED_TRACE("seed");
        WorkDir dir;
        Logged l = logged(dir);
        const Result<bool> seeded = l.list.seed(WorkDir::records({ "CAT" }), 1);
        ASSERT_TRUE(seeded && seeded.value());
        // Under the lock, the folder is listed once for what a killed first run left.
        QStringList seedCalls = placed;
        seedCalls.insert(2, "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC");
        EXPECT_EQ(l.log.lines(), seedCalls) << l.log.lines().join('\n').toStdString();
        EXPECT_EQ(dir.read("stat.dat"), QByteArray("1\r\n"));
    }
}

TEST(OwnerChangeCalls, AFileAnotherProgramPlacesFirstIsNeverReplaced)
{
    // Between the look under the lock and the rename, another program (an add-word screen of
    // an older Wordrop, a copy by hand) makes "words.txt": the seed gives way.
    WorkDir dir;
    Logged l = logged(dir);
    l.log.fail = [&](const QString& line) {
        if (line.startsWith(QLatin1String("renameat2"))
            && line.contains(QLatin1String("words.txt")))
            dir.write("words.txt", "theirs");
        return 0;
    };
    l.list.setSystemCalls(l.log.calls());
    const Result<bool> seeded = l.list.seed(WorkDir::records({ "CAT" }), 1);
    ASSERT_TRUE(seeded) << seeded.error().text.toStdString();
    EXPECT_FALSE(seeded.value());
    EXPECT_EQ(dir.read("words.txt"), QByteArray("theirs"));
    EXPECT_FALSE(dir.exists("stat.dat"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot),
        QStringList { "words.txt" });
}

TEST(OwnerChangeLock, ALockOnAWordsFileRenamedAwayIsTakenAgainOnTheNewOne)
{
    for (const bool byTheStore : { false, true }) {
        SCOPED_TRACE(byTheStore ? "the add-word screen's addition" : "a removal by wordrop-words");
        WorkDir dir;
        dir.writeList({ "CAT", "DOG" });
        dir.write("new.txt", WorkDir::records({ "OWL", "EMU", "GNU" }));
        Logged l = logged(dir);
        // Just before the first flock, a replacement puts another words file in place.
        bool replaced = false;
        l.log.fail = [&](const QString& line) {
            if (!replaced && line.startsWith(QLatin1String("flock words.txt"))) {
                replaced = true;
                dir.write("stat.dat", "3\r\n");
                EXPECT_EQ(::rename(dir.filePath("new.txt").toLocal8Bit().constData(),
                              dir.filePath("words.txt").toLocal8Bit().constData()),
                    0);
            }
            return 0;
        };
        const std::shared_ptr<const SystemCalls> calls = l.log.calls();
        l.list.setSystemCalls(calls);
        if (byTheStore) {
            WordStore store = WordStore::inWorkingDirectory();
            store.setSystemCalls(calls);
            Result<Addition> addition = store.beginAddition();
            ASSERT_TRUE(addition) << addition.error().text.toStdString();
            const Result<int> n = addition.value().count();
            ASSERT_TRUE(n) << n.error().text.toStdString();
            ASSERT_TRUE(addition.value().append(n.value() + 1, QStringLiteral("ANT")));
            addition.value().close();
        } else {
            const Result<RemoveResult> removed = l.list.remove({ "OWL" });
            ASSERT_TRUE(removed && removed.value().refused == Refusal::None);
        }
        EXPECT_EQ(l.log.lines().filter(QStringLiteral("flock words.txt")).size(), 2)
            << l.log.lines().join('\n').toStdString();
        // The change went to the new list: OWL EMU GNU, with ANT added or OWL removed.
        EXPECT_EQ(dir.read("stat.dat"), QByteArray(byTheStore ? "4\r\n" : "2\r\n"));
        EXPECT_EQ(dir.read("words.txt"),
            byTheStore ? WorkDir::records({ "OWL", "EMU", "GNU", "ANT" })
                       : WorkDir::records({ "GNU", "EMU" }));
    }
}

TEST(OwnerChangeReaders, AReaderThatMeetsARemovalsCutReadsBothFilesAgain)
{
    for (const bool game : { true, false }) {
        SCOPED_TRACE(game ? "a game start" : "a reader of wordrop-words");
        WorkDir dir;
        dir.writeList({ "CAT", "DOG", "ELEPHNAT" });
        Logged l = logged(dir);
        // Between the reader's count and its words, a removal of ELEPHNAT replaces the count
        // and cuts the words file.
        bool removed = false;
        l.log.fail = [&](const QString& line) {
            if (!removed && line.startsWith(QLatin1String("openat "))
                && line.contains(QLatin1String(" words.txt "))) {
                removed = true;
                dir.writeList({ "CAT", "DOG" });
            }
            return 0;
        };
        const std::shared_ptr<const SystemCalls> calls = l.log.calls();
        if (game) {
            WordStore store = WordStore::inWorkingDirectory();
            store.setSystemCalls(calls);
            QList<int> draws;
            const Result<GameWord> word = store.readGameWord([&](int count) {
                draws.append(count);
                return count;
            });
            ASSERT_TRUE(word) << word.error().text.toStdString();
            EXPECT_EQ(word.value().word, QStringLiteral("DOG"));
            EXPECT_EQ(draws, (QList<int> { 3, 2 }));
        } else {
            l.list.setSystemCalls(calls);
            QByteArray lines;
            const Result<WrittenOut> written = l.list.writeOut(false, [&](QByteArrayView block) {
                lines += block;
                return true;
            });
            ASSERT_TRUE(written) << written.error().text.toStdString();
            EXPECT_EQ(written.value().refused, Refusal::None);
            EXPECT_EQ(written.value().words, 2);
            EXPECT_EQ(lines, QByteArray("CAT\nDOG\n"));
        }
        EXPECT_TRUE(removed);
    }
}
