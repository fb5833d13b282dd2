// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The store when the disk, the file system or another copy of the program lets it down: a full
// disk, a write that fails or is killed on the way, two writers at once, links, pipes and
// damaged lists, the working directory gone. Whatever fails is reported, nothing outside the
// list's folder is touched, and the word list on the disk stays the list it was.

#include "store/word_store.h"

#include "support/add_word.h"
#include "support/print_qstring.h"
#include "support/write_faults.h"
#include "work_dir.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <map>
#include <optional>

namespace {

using doubles::addWord;

const QByteArray Three = WorkDir::records({ "DOG", "APPLE", "EMU" });

QStringList entries(const QString& path)
{
    return QDir(path).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// What starting a game reads, drawing the last record.
Result<GameWord> readLastWord(const WordStore& store)
{
    return store.readGameWord([](int count) { return count; });
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

void makeLink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(encoded(target).constData(), encoded(link).constData()), 0)
        << link.toStdString();
}

void makePipe(const QString& path)
{
    ASSERT_EQ(::mkfifo(encoded(path).constData(), 0600), 0) << path.toStdString();
}

// Everything under a folder, each entry's kind, link target or bytes, so that any change shows.
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> seen;
    for (const QString& name : entries(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat status { };
        if (::lstat(encoded(path).constData(), &status) != 0)
            continue;
        if (S_ISLNK(status.st_mode))
            seen[name] = "link to " + encoded(QFile::symLinkTarget(path));
        else if (S_ISDIR(status.st_mode))
            for (const auto& [inner, what] : snapshot(path))
                seen[name + QLatin1Char('/') + inner] = what;
        else if (S_ISFIFO(status.st_mode))
            seen[name] = "pipe";
        else {
            QFile file(path);
            seen[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
        }
    }
    return seen;
}

} // namespace

// A full disk, for real: a small tmpfs in a mount namespace of the probe's own.
TEST(FullDisk, AddingAWordFailsAndLeavesBothFilesAsTheyWere)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare(1) here to make a mount namespace with";

    // 1024 records end on a page boundary (20480 bytes), so the next record needs a new page
    // of the disk, which a full disk does not have.
    QList<QByteArray> words;
    for (int i = 1; i <= 1024; ++i)
        words << "W" + QByteArray::number(i);
    WorkDir list;
    list.writeList(words);
    const QByteArray count = list.read("stat.dat");
    const QByteArray records = list.read("words.txt");
    ASSERT_EQ(records.size(), 20480);
    ASSERT_TRUE(QDir(list.path()).mkdir("disk"));
    const QString disk = list.filePath("disk");

    QStringList arguments { QStringLiteral("--mount"), QStringLiteral("--propagation"),
        QStringLiteral("private") };
    if (::geteuid() != 0)
        arguments << QStringLiteral("--map-root-user");
    arguments << QStringLiteral("--") << QString::fromUtf8(WORDROP_FULL_DISK_PROBE) << list.path()
              << disk;
    QProcess probe;
    probe.start(unshare, arguments);
    ASSERT_TRUE(probe.waitForFinished(30000)) << probe.errorString().toStdString();
    const QString errors = QString::fromUtf8(probe.readAllStandardError());
    if (probe.exitCode() == 77
        || (probe.exitCode() != 0 && errors.startsWith(QLatin1String("unshare:"))))
        GTEST_SKIP() << "this system does not let a test mount a small disk: "
                     << errors.toStdString();
    ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(probe.exitCode(), 0) << errors.toStdString();

    const QStringList lines
        = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QString wordsPath = disk + "/words.txt";
    const QString countPath = disk + "/stat.dat";
    const QStringList expected {
        "count 1024",
        // The new count finds no room either, and that is known before the record is tried.
        QStringLiteral("add failed: The word list count file \"%1\" could not be written (No "
                       "space left on device).")
            .arg(countPath),
        QStringLiteral("count-alone failed: The word list count file \"%1\" could not be written "
                       "(No space left on device).")
            .arg(countPath),
        "game ok: W1024",
        // No temporary count file is left beside the list.
        "file stat.dat " + QString::fromLatin1(count.toHex()),
        "file words.txt " + QString::fromLatin1(records.toHex()),
        "add-with-room ok",
    };
    ASSERT_EQ(lines.size(), expected.size()) << lines.join('\n').left(2000).toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].left(300), expected[i].left(300)) << "line " << i;
    // Nothing of the mount is seen outside it.
    EXPECT_TRUE(entries(disk).isEmpty());
}

// A write that fails at one of the store's steps, as a full disk would make it.
TEST(WriteFaults, AFailedAddKeepsTheOldListAndTheNextAddMakesTheNewOne)
{
    struct Case {
        WriteStep step;
        QString failure; // %1: the full path of the file that failed
        const char* file;
        QByteArray wordsAfter; // the bytes of words.txt after the failure
        QByteArray countAfter = "3\r\n";
        bool noNewFile = false; // the folder takes no new file: the count is rewritten in place
    };
    const QByteArray cat = WorkDir::records({ "CAT" });
    // A failing step fails as a disk that lets the program down would: with EIO, or with
    // ENOSPC for the record, whose first half found room.
    const QString notWritten
        = "The word list count file \"%1\" could not be written (Input/output error).";
    const QString notSynced = "The word list count file \"%1\" could not be written to the disk "
                              "(Input/output error).";
    const Case cases[] = {
        // The new count is made ready first: a failure there leaves nothing written.
        { WriteStep::CountCreate, notWritten, WordStore::CountFileName, Three },
        { WriteStep::CountOwner, notWritten, WordStore::CountFileName, Three },
        { WriteStep::CountWrite, notWritten, WordStore::CountFileName, Three },
        { WriteStep::CountSync, notSynced, WordStore::CountFileName, Three },
        // Half a record reaches the disk past the last record, where the count does not reach;
        // the failed addition cuts it before it lets go of the list, so that no repair of a
        // lost count can take it for a word.
        { WriteStep::RecordWrite,
            "Record 4 of the word list file \"%1\" could not be written (No space left on "
            "device).",
            WordStore::WordsFileName, Three },
        { WriteStep::RecordSync,
            "Record 4 of the word list file \"%1\" could not be written to the disk "
            "(Input/output error).",
            WordStore::WordsFileName, Three },
        // The record was there, but the count does not name it: cut as well.
        { WriteStep::CountCommit,
            "The word list count file \"%1\" could not be replaced by the new count "
            "(Input/output error).",
            WordStore::CountFileName, Three },
        // The new count is in place; only its staying there after a power cut is not sure.
        { WriteStep::FolderSync,
            "The word list count file \"%1\" was replaced, but its folder could not be written "
            "to the disk (Input/output error).",
            WordStore::CountFileName, Three + cat, "4\r\n" },
        // The count rewritten in place.
        { WriteStep::RecordWrite,
            "Record 4 of the word list file \"%1\" could not be written (No space left on "
            "device).",
            WordStore::WordsFileName, Three, "3\r\n", true },
        // The count's own bytes may be changed once its write has begun: the record stays, past
        // the count, until the next change cuts it.
        { WriteStep::CountRewrite, notWritten, WordStore::CountFileName, Three + cat, "3\r\n",
            true },
        { WriteStep::CountCut,
            "The word list count file \"%1\" was rewritten, but could not be cut to the length "
            "of the new count (Input/output error).",
            WordStore::CountFileName, Three + cat, "4\r\n", true },
        { WriteStep::CountRewriteSync, notSynced, WordStore::CountFileName, Three + cat, "4\r\n",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.step) << (c.noNewFile ? " in place" : ""));
        WorkDir dir;
        dir.write("stat.dat", "3\r\n");
        dir.write("words.txt", Three);
        WordStore store = WordStore::inWorkingDirectory();
        store.setSystemCalls(
            doubles::writeFaults([&](WriteStep step) { return step == c.step; }, c.noNewFile));

        const Status failed = addWord(store, QStringLiteral("CAT"));
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().text, c.failure.arg(dir.filePath(c.file)));
        EXPECT_EQ(dir.read("stat.dat"), c.countAfter);
        EXPECT_EQ(dir.read("words.txt"), c.wordsAfter);
        // No temporary count file is left behind.
        EXPECT_EQ(entries(dir.path()), (QStringList { "stat.dat", "words.txt" }));

        store.setSystemCalls(nullptr);
        const Status added = addWord(store, QStringLiteral("OWL"));
        ASSERT_TRUE(added) << added.error().text.toStdString();
        const QByteArray owl = WorkDir::records({ "OWL" });
        if (c.countAfter == "3\r\n") {
            EXPECT_EQ(dir.read("stat.dat"), QByteArray("4\r\n"));
            // Whatever of the failed record was written lies past the end and is overwritten.
            EXPECT_EQ(dir.read("words.txt"), Three + owl);
        } else {
            EXPECT_EQ(dir.read("stat.dat"), QByteArray("5\r\n"));
            EXPECT_EQ(dir.read("words.txt"), Three + cat + owl);
        }
    }
}

// The process killed at each step of an addition, as kill -9 or a crash would stop it: the list
// is always the old or the new one, and the next addition clears what the killed one left.
TEST(CrashPoints, AKilledAddLeavesTheOldOrTheNewListAndTheNextAddClearsUp)
{
    struct Case {
        WriteStep step;
        QByteArray countAfter;
        QByteArray wordsAfter;
        bool leftover; // a temporary count file is left beside the list
        bool noNewFile = false; // the folder takes no new file: the count is rewritten in place
    };
    const QByteArray crash = WorkDir::records({ "CRASH" });
    const Case cases[] = {
        { WriteStep::CountCreate, "3\r\n", Three, false },
        { WriteStep::CountOwner, "3\r\n", Three, true },
        { WriteStep::CountWrite, "3\r\n", Three, true },
        { WriteStep::CountSync, "3\r\n", Three, true },
        { WriteStep::RecordWrite, "3\r\n", Three, true },
        { WriteStep::RecordSync, "3\r\n", Three + crash, true },
        { WriteStep::CountCommit, "3\r\n", Three + crash, true },
        { WriteStep::FolderSync, "4\r\n", Three + crash, false },
        { WriteStep::RecordWrite, "3\r\n", Three, false, true },
        { WriteStep::CountRewrite, "3\r\n", Three + crash, false, true },
        { WriteStep::CountCut, "4\r\n", Three + crash, false, true },
        { WriteStep::CountRewriteSync, "4\r\n", Three + crash, false, true },
    };
    const QRegularExpression temporary(QStringLiteral("^\\.stat\\.dat\\.wordrop-[A-Za-z0-9]{6}$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.step) << (c.noNewFile ? " in place" : ""));
        WorkDir dir;
        dir.write("stat.dat", "3\r\n");
        dir.write("words.txt", Three);

        QProcess probe;
        probe.setWorkingDirectory(dir.path());
        QStringList arguments { QStringLiteral("crash"), QString::number(int(c.step)) };
        if (c.noNewFile)
            arguments << QStringLiteral("in-place");
        probe.start(QStringLiteral(WORDROP_ADDITION_PROBE), arguments);
        ASSERT_TRUE(probe.waitForFinished(20000));
        ASSERT_EQ(probe.exitStatus(), QProcess::CrashExit) << probe.readAll().toStdString();

        EXPECT_EQ(dir.read("stat.dat"), c.countAfter);
        EXPECT_EQ(dir.read("words.txt"), c.wordsAfter);
        const QStringList left = entries(dir.path()).filter(temporary);
        EXPECT_EQ(left.size(), c.leftover ? 1 : 0) << entries(dir.path()).join(' ').toStdString();
        EXPECT_EQ(entries(dir.path()).size(), 2 + left.size());

        const WordStore store = WordStore::inWorkingDirectory();
        ASSERT_TRUE(addWord(store, QStringLiteral("OWL")));
        EXPECT_EQ(entries(dir.path()), (QStringList { "stat.dat", "words.txt" }));
        Result<GameWord> last = readLastWord(store);
        ASSERT_TRUE(last) << last.error().text.toStdString();
        EXPECT_EQ(last.value().word, QStringLiteral("OWL"));
        EXPECT_EQ(last.value().index, c.countAfter == "3\r\n" ? 4 : 5);
    }
}

// Two copies of the program in one folder: one addition at a time.
TEST(OneWriterAtATime, ASecondAdditionIsRefusedWhileTheFirstIsOpen)
{
    WorkDir dir;
    dir.write("stat.dat", "3\r\n");
    dir.write("words.txt", Three);
    const WordStore first = WordStore::inWorkingDirectory();
    const WordStore second = WordStore::inWorkingDirectory();

    Result<Addition> holding = first.beginAddition();
    ASSERT_TRUE(holding) << holding.error().text.toStdString();

    Result<Addition> refused = second.beginAddition();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().busy);
    EXPECT_EQ(refused.error().text,
        "Another Wordrop is adding a word to this list. Please try again when it has finished.");
    // A game needs no lock: it reads the whole old list meanwhile.
    Result<GameWord> game = readLastWord(second);
    ASSERT_TRUE(game) << game.error().text.toStdString();
    EXPECT_EQ(game.value().word, QStringLiteral("EMU"));

    const Result<int> n = holding.value().count();
    ASSERT_TRUE(n);
    EXPECT_EQ(n.value(), 3);
    ASSERT_TRUE(holding.value().append(4, QStringLiteral("CAT")));
    EXPECT_FALSE(second.beginAddition());
    holding.value().close();

    // The second one now reads the count the first one wrote, and adds after its word.
    ASSERT_TRUE(addWord(second, QStringLiteral("DOG")));
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("5\r\n"));
    EXPECT_EQ(dir.read("words.txt"), Three + WorkDir::records({ "CAT", "DOG" }));
}

// Two processes adding 200 words each to one list, as fast as they can.
TEST(OneWriterAtATime, TwoProcessesAddingAtOnceLoseNoWord)
{
    WorkDir dir;
    dir.write("stat.dat", "0\r\n");
    dir.write("words.txt", {});

    QProcess a;
    QProcess b;
    for (auto [probe, tag] : { std::pair { &a, "A" }, std::pair { &b, "B" } }) {
        probe->setWorkingDirectory(dir.path());
        probe->start(QStringLiteral(WORDROP_ADDITION_PROBE),
            { QStringLiteral("add"), QStringLiteral("200"), QString::fromLatin1(tag) });
    }
    int added = 0;
    int refused = 0;
    QStringList expectedWords;
    for (QProcess* probe : { &a, &b }) {
        ASSERT_TRUE(probe->waitForFinished(120000));
        const QString out = QString::fromUtf8(probe->readAllStandardOutput());
        ASSERT_EQ(probe->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(probe->exitCode(), 0) << out.toStdString();
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        const QRegularExpressionMatch figures
            = QRegularExpression(QStringLiteral("^tried 200 added (\\d+) refused (\\d+)$"))
                  .match(lines[0]);
        ASSERT_TRUE(figures.hasMatch()) << lines[0].toStdString();
        added += figures.captured(1).toInt();
        refused += figures.captured(2).toInt();
        for (const QString& line : lines.mid(1))
            expectedWords << line.mid(6);
    }
    std::cout << "two processes: tried 400, added " << added << ", refused " << refused << '\n';
    EXPECT_EQ(added + refused, 400);

    // Every success is in the list once, every record is whole, and nothing else is there.
    const QByteArray count = dir.read("stat.dat");
    EXPECT_EQ(count, QByteArray::number(added) + "\r\n");
    const QByteArray words = dir.read("words.txt");
    ASSERT_EQ(words.size(), qint64(added) * 20);
    QStringList stored;
    for (int i = 0; i < added; ++i) {
        const QByteArray record = words.mid(i * 20, 20);
        const int length = int(uchar(record[0])) | int(uchar(record[1])) << 8;
        ASSERT_LE(length, 18) << "record " << i + 1;
        EXPECT_EQ(record.mid(2 + length), QByteArray(18 - length, '\0')) << "record " << i + 1;
        stored << QString::fromLatin1(record.mid(2, length));
    }
    std::sort(stored.begin(), stored.end());
    std::sort(expectedWords.begin(), expectedWords.end());
    EXPECT_EQ(stored, expectedWords);
    EXPECT_EQ(entries(dir.path()), (QStringList { "stat.dat", "words.txt" }));
}

// Only regular files, in the folder itself: what stands in place of either file when a game
// starts or a word is added. Nothing outside the folder is made or changed.
TEST(HostileEntries, LinksAndPipesAreRefusedOnStartingAGameAndOnAddingAWord)
{
    const QString link = "The word list %1 \"%2\" is a symbolic link; Wordrop reads and writes "
                         "only regular files in its folder.";
    const QString countLink = link.arg("count file", "%1");
    const QString wordsLink = link.arg("file", "%2");
    struct Case {
        const char* what;
        // Puts the entries into the list's folder; outside is a folder beside it.
        std::function<void(const WorkDir& list, const QString& outside)> prepare;
        QString message; // %1, %2: the full paths of stat.dat and words.txt
    };
    const Case cases[] = {
        { "stat.dat a link to a file outside the folder",
            [](const WorkDir& list, const QString& outside) {
                list.write("words.txt", Three);
                makeLink(outside + "/count", list.filePath("stat.dat"));
            },
            countLink },
        { "words.txt a link to a file outside the folder",
            [](const WorkDir& list, const QString& outside) {
                list.write("stat.dat", "3\r\n");
                makeLink(outside + "/words", list.filePath("words.txt"));
            },
            wordsLink },
        { "stat.dat a dangling link",
            [](const WorkDir& list, const QString& outside) {
                list.write("words.txt", Three);
                makeLink(outside + "/none", list.filePath("stat.dat"));
            },
            countLink },
        { "words.txt a dangling link (once, the game made its target)",
            [](const WorkDir& list, const QString& outside) {
                list.write("stat.dat", "3\r\n");
                makeLink(outside + "/none", list.filePath("words.txt"));
            },
            wordsLink },
        { "stat.dat a link to itself",
            [](const WorkDir& list, const QString&) {
                list.write("words.txt", Three);
                makeLink("stat.dat", list.filePath("stat.dat"));
            },
            countLink },
        { "words.txt in a loop of two links",
            [](const WorkDir& list, const QString&) {
                list.write("stat.dat", "3\r\n");
                makeLink("other", list.filePath("words.txt"));
                makeLink("words.txt", list.filePath("other"));
            },
            wordsLink },
        { "stat.dat a named pipe",
            [](const WorkDir& list, const QString&) {
                list.write("words.txt", Three);
                makePipe(list.filePath("stat.dat"));
            },
            "The word list count file \"%1\" is not a regular file." },
        { "words.txt a named pipe",
            [](const WorkDir& list, const QString&) {
                list.write("stat.dat", "3\r\n");
                makePipe(list.filePath("words.txt"));
            },
            "The word list file \"%2\" is not a regular file." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir outer;
        const QString outside = outer.filePath("outside");
        ASSERT_TRUE(QDir().mkdir(outside));
        outer.write("outside/count", "7\r\n");
        outer.write("outside/words", WorkDir::records({ "A", "B", "C", "D", "E", "F", "G" }));
        WorkDir list;
        c.prepare(list, outside);
        const auto outsideBefore = snapshot(outside);
        const auto listBefore = snapshot(list.path());
        const WordStore store = WordStore::inWorkingDirectory();
        const QString expected = QString(c.message)
                                     .replace("%1", list.filePath("stat.dat"))
                                     .replace("%2", list.filePath("words.txt"));

        Result<GameWord> game = readLastWord(store);
        ASSERT_FALSE(game) << game.value().word.toStdString();
        EXPECT_EQ(game.error().text, expected);
        const Status added = addWord(store, QStringLiteral("CAT"));
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().text, expected);

        EXPECT_EQ(snapshot(outside), outsideBefore);
        EXPECT_EQ(snapshot(list.path()), listBefore);
    }
}

// A folder whose name is not UTF-8 shows in messages with replacement characters; a path built
// from that text would name another folder, here one that holds a list of its own.
TEST(HostileEntries, AFolderWhoseNameIsNotUtf8IsTheFolderUsed)
{
    WorkDir outer;
    const QByteArray base = encoded(outer.path());
    const QByteArray real = base + "/list-\xff";
    const QByteArray decoy = base + "/list-\xef\xbf\xbd"; // U+FFFD, what Qt decodes 0xFF to
    auto writeRaw = [](const QByteArray& path, const QByteArray& bytes) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    };
    for (const QByteArray& folder : { real, decoy })
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    writeRaw(real + "/stat.dat", "3\r\n");
    writeRaw(real + "/words.txt", Three);
    writeRaw(decoy + "/stat.dat", "1\r\n");
    writeRaw(decoy + "/words.txt", WorkDir::records({ "DECOY" }));
    const auto decoyBefore = snapshot(QFile::decodeName(decoy));
    ASSERT_EQ(decoyBefore.size(), 2u);

    ASSERT_EQ(::chdir(real.constData()), 0);
    const WordStore store = WordStore::inWorkingDirectory();
    Result<GameWord> game = readLastWord(store);
    ASSERT_TRUE(game) << game.error().text.toStdString();
    EXPECT_EQ(game.value().word, QStringLiteral("EMU"));
    const Status added = addWord(store, QStringLiteral("OWL"));
    ASSERT_TRUE(added) << added.error().text.toStdString();

    auto readRaw = [](const QByteArray& path) {
        QFile file;
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray();
        return file.readAll();
    };
    EXPECT_EQ(readRaw(real + "/stat.dat"), QByteArray("4\r\n"));
    EXPECT_EQ(readRaw(real + "/words.txt"), Three + WorkDir::records({ "OWL" }));
    EXPECT_EQ(snapshot(QFile::decodeName(decoy)), decoyBefore);
    // Messages still name the folder, as well as its text can.
    EXPECT_EQ(store.shownPath(WordStore::CountFileName),
        outer.path() + QStringLiteral("/list-\uFFFD/stat.dat"));
}

// A count that the words file cannot back is damage: nothing is added to it.
TEST(DamagedList, ACountBeyondTheRecordsIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        QByteArray count;
        QByteArray words;
        QByteArray wordsAfterAdding; // null: the list is damaged
    };
    const QByteArray owl = WorkDir::records({ "OWL" });
    const QByteArray shortLast = QByteArray("\x03\x00"
                                            "CAT",
        5);
    const Case cases[] = {
        { "a count of 2147483646 over three records", "2147483646\r\n", Three, {} },
        { "a count of 5 over three records", "5\r\n", Three, {} },
        { "a count of 1 over no records", "1\r\n", {}, {} },
        { "the last record cut inside its length", "4\r\n", Three + "\x03", {} },
        { "the last record's word cut", "4\r\n",
            Three
                + QByteArray("\x03\x00"
                             "CA",
                    4),
            {} },
        { "the last record with a length of 19", "3\r\n",
            WorkDir::records({ "DOG", "APPLE" }) + QByteArray("\x13\x00", 2) + QByteArray(18, 'A'),
            {} },
        // What the reader reads as a whole list is added to.
        { "a short last record", "4\r\n", Three + shortLast,
            Three + shortLast + QByteArray(15, '\0') + owl },
        { "bytes after the last counted record", "2\r\n", Three,
            WorkDir::records({ "DOG", "APPLE", "OWL" }) },
        { "an empty list", "0\r\n", {}, owl },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("stat.dat", c.count);
        dir.write("words.txt", c.words);
        const WordStore store = WordStore::inWorkingDirectory();

        const Status added = addWord(store, QStringLiteral("OWL"));
        if (c.wordsAfterAdding.isNull()) {
            ASSERT_FALSE(added);
            EXPECT_EQ(added.error().text,
                QStringLiteral("The word list is damaged: \"%1\" counts %2 words, but \"%3\" does "
                               "not hold them all.")
                    .arg(dir.filePath("stat.dat"))
                    .arg(c.count.trimmed().toInt())
                    .arg(dir.filePath("words.txt")));
            EXPECT_EQ(dir.read("stat.dat"), c.count);
            EXPECT_EQ(dir.read("words.txt"), c.words);
        } else {
            ASSERT_TRUE(added) << added.error().text.toStdString();
            EXPECT_EQ(
                dir.read("stat.dat"), QByteArray::number(c.count.trimmed().toInt() + 1) + "\r\n");
            EXPECT_EQ(dir.read("words.txt"), c.wordsAfterAdding);
        }
        EXPECT_EQ(entries(dir.path()), (QStringList { "stat.dat", "words.txt" }));
    }
}

// What a killed replacement of the count leaves is cleared by the next addition, and nothing
// else is: only regular files of exactly the store's own name pattern and owner.
TEST(Leftovers, OnlyTheStoresOwnTemporariesAreRemovedAndOnlyByAnAddition)
{
    WorkDir outer;
    outer.write("target", "keep");
    WorkDir dir;
    dir.writeList({ "CAT" });
    struct Entry {
        const char* name;
        bool removed;
    };
    const Entry files[] = {
        { ".stat.dat.wordrop-Ab12Cd", true },
        { ".stat.dat.wordrop-000000", true },
        { ".stat.dat.wordrop-Ab12C", false },
        { ".stat.dat.wordrop-Ab12Cde", false },
        { ".stat.dat.wordrop-Ab_2Cd", false },
        { "stat.dat.wordrop-Ab12Cd", false },
        { ".words.txt.wordrop-Ab12Cd", false },
    };
    for (const Entry& file : files)
        dir.write(file.name, "9\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(".stat.dat.wordrop-Zz99Zz"));
    makeLink(outer.filePath("target"), dir.filePath(".stat.dat.wordrop-Yy88Yy"));
    const bool root = ::geteuid() == 0;
    if (root) {
        dir.write(".stat.dat.wordrop-Xx77Xx", "9\r\n");
        ASSERT_EQ(
            ::chown(encoded(dir.filePath(".stat.dat.wordrop-Xx77Xx")).constData(), 4321, 4321), 0);
    }
    const QStringList before = entries(dir.path());

    const WordStore store = WordStore::inWorkingDirectory();
    // Neither a game nor a refused addition touches them.
    ASSERT_TRUE(readLastWord(store));
    {
        Result<Addition> holding = store.beginAddition();
        ASSERT_TRUE(holding);
        EXPECT_FALSE(addWord(store, QStringLiteral("DOG")));
    }
    EXPECT_EQ(entries(dir.path()), before);

    ASSERT_TRUE(addWord(store, QStringLiteral("DOG")));
    QStringList expected = before;
    for (const Entry& file : files) {
        if (file.removed)
            expected.removeOne(QString::fromLatin1(file.name));
    }
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(outer.read("target"), QByteArray("keep"));
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("2\r\n"));
    if (!root)
        GTEST_SKIP() << "the row of a leftover of another owner needs root to make it";
}

// The new count keeps the old file's owner, group and mode.
TEST(CountReplacement, KeepsTheOwnerGroupAndModeOfTheOldFile)
{
    struct Case {
        const char* what;
        mode_t mode;
        std::optional<uid_t> owner; // a user and group of that number; needs root
    };
    const Case cases[] = {
        { "mode 0640", 0640, std::nullopt },
        { "mode 0604", 0604, std::nullopt },
        { "mode 0600", 0600, std::nullopt },
        { "another user's file, mode 0664", 0664, 4321 },
    };
    int skipped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner && ::geteuid() != 0) {
            ++skipped;
            continue;
        }
        WorkDir dir;
        dir.writeList({ "CAT" });
        const QByteArray count = encoded(dir.filePath("stat.dat"));
        ASSERT_EQ(::chmod(count.constData(), c.mode), 0);
        if (c.owner) {
            ASSERT_EQ(::chown(count.constData(), *c.owner, *c.owner), 0);
        }
        struct stat before { };
        ASSERT_EQ(::stat(count.constData(), &before), 0);

        ASSERT_TRUE(addWord(WordStore::inWorkingDirectory(), QStringLiteral("DOG")));
        struct stat after { };
        ASSERT_EQ(::stat(count.constData(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino); // replaced, not written in place
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(dir.read("stat.dat"), QByteArray("2\r\n"));
    }
    if (skipped)
        GTEST_SKIP() << "the row of another user's file needs root to give a file away";
}

// The folder the program works in is deleted by someone else while it runs.
TEST(RemovedWorkingDirectory, EveryFileOperationFailsAndNothingIsMadeElsewhere)
{
    WorkDir outer;
    ASSERT_TRUE(QDir(outer.path()).mkdir("list"));
    const QString list = outer.filePath("list");
    ASSERT_TRUE(QDir::setCurrent(list));
    outer.write("list/stat.dat", "3\r\n");
    const WordStore store = WordStore::inWorkingDirectory();
    ASSERT_TRUE(QDir(list).removeRecursively());
    ASSERT_FALSE(QFileInfo::exists(list));
    const QStringList rootBefore = entries(QStringLiteral("/"));

    const QString count = list + "/stat.dat";
    const QString words = list + "/words.txt";
    Result<CountFile> counted = store.openCount();
    ASSERT_FALSE(counted);
    EXPECT_EQ(counted.error().text,
        QStringLiteral("The word list count file \"%1\" does not exist.").arg(count));
    Result<WordsFile> opened = store.openWords();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().text,
        QStringLiteral("The word list file \"%1\" does not exist.").arg(words));
    const Status written = store.writeCount(4);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text,
        QStringLiteral("The word list count file \"%1\" could not be written (No such file or "
                       "directory).")
            .arg(count));
    const Status added = addWord(store, QStringLiteral("CAT"));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().text, counted.error().text);

    EXPECT_TRUE(entries(outer.path()).isEmpty());
    EXPECT_EQ(entries(QStringLiteral("/")), rootBefore);
    EXPECT_FALSE(QFileInfo::exists(list));
}

// A folder's name is the player's own text: a line break or a character that turns the direction
// of the text is named by its code point in every message, so the path reads as it is.
TEST(HostileEntries, AFolderNameThatWouldActOnTheMessageIsShownByItsCodePoints)
{
    const struct {
        const char* what;
        QString name;
        QString shown;
    } cases[] = {
        { "a line break", QStringLiteral("list\nend"), QStringLiteral("listU+000Aend") },
        { "a carriage return", QStringLiteral("list\rend"), QStringLiteral("listU+000Dend") },
        { "a right-to-left override", QStringLiteral("list\u202Eend"),
            QStringLiteral("listU+202Eend") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir outer;
        ASSERT_TRUE(QDir(outer.path()).mkdir(c.name));
        ASSERT_TRUE(QDir::setCurrent(outer.filePath(c.name)));
        // No count file: starting a game reports it, naming the folder.
        const WordStore store = WordStore::inWorkingDirectory();
        const Result<GameWord> game = readLastWord(store);
        ASSERT_FALSE(game);
        const QString text = game.error().text;
        EXPECT_FALSE(text.contains(c.name)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("/") + c.shown + QStringLiteral("/stat.dat")))
            << text.toStdString();
        for (const QChar ch : text)
            EXPECT_FALSE(
                ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format)
                << "U+" << std::hex << int(ch.unicode());
    }
}
