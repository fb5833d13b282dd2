// The store when the disk or the file system lets it down: a full disk, a write that fails on
// the way, files that are not files, the working directory gone. Whatever fails is reported,
// and the word list on the disk stays the list it was.

#include "store/word_store.h"

#include "support/print_qstring.h"
#include "work_dir.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Three = WorkDir::records({ "DOG", "APPLE", "EMU" });

QString fullPath(const char* name)
{
    return QDir::currentPath() + QLatin1Char('/') + QLatin1String(name);
}

QStringList entries(const QString& path)
{
    return QDir(path).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// What adding a word does: record N + 1, then, only if that worked, the count N + 1.
Status addWord(const WordStore& store, int n, const QString& word)
{
    Result<WordsFile> words = store.openWords();
    if (!words)
        return words.error();
    const Status record = words.value().writeWord(n + 1, word);
    if (!record)
        return record;
    words.value().close();
    return store.writeCount(n + 1);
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
        QStringLiteral("record failed: Record 1025 of the word list file \"%1\" could not be "
                       "written (No space left on device).")
            .arg(wordsPath),
        QStringLiteral("count-alone failed: The word list count file \"%1\" could not be written "
                       "(No space left on device).")
            .arg(countPath),
        "game ok: W1024",
        "file stat.dat " + QString::fromLatin1(count.toHex()),
        "file words.txt " + QString::fromLatin1(records.toHex()),
        "record-with-room ok",
        "count-with-room ok",
    };
    ASSERT_EQ(lines.size(), expected.size()) << lines.join('\n').left(2000).toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].left(300), expected[i].left(300)) << "line " << i;
    // Nothing of the mount is seen outside it.
    EXPECT_TRUE(entries(disk).isEmpty());
}

// A write that fails at one of the store's steps, as a full disk or a crash would make it.
TEST(WriteFaults, AFailedAddKeepsTheOldListAndTheNextAddMakesTheNewOne)
{
    struct Case {
        WriteStep step;
        QString failure; // %1: the full path of the file that failed
        const char* file;
        QByteArray wordsAfter; // the bytes of words.txt after the failure
    };
    const QByteArray cat = WorkDir::records({ "CAT" });
    const Case cases[] = {
        // Half a record reaches the disk past the last record, where the count does not reach.
        { WriteStep::RecordWrite, "Record 4 of the word list file \"%1\" could not be written.",
            WordStore::WordsFileName, Three + cat.left(10) },
        // The record is written out when the file is closed, but the count does not name it.
        { WriteStep::RecordFlush, "Record 4 of the word list file \"%1\" could not be written.",
            WordStore::WordsFileName, Three + cat },
        { WriteStep::CountWrite, "The word list count file \"%1\" could not be written.",
            WordStore::CountFileName, Three + cat },
        { WriteStep::CountCommit,
            "The word list count file \"%1\" could not be replaced by the new count.",
            WordStore::CountFileName, Three + cat },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        WorkDir dir;
        dir.write("stat.dat", "3\r\n");
        dir.write("words.txt", Three);
        WordStore store;
        store.setWriteFaultHook([&](WriteStep step) { return step == c.step; });

        const Status failed = addWord(store, 3, QStringLiteral("CAT"));
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().text, c.failure.arg(fullPath(c.file)));
        EXPECT_EQ(dir.read("stat.dat"), QByteArray("3\r\n"));
        EXPECT_EQ(dir.read("words.txt"), c.wordsAfter);
        EXPECT_EQ(entries(dir.path()), (QStringList { "stat.dat", "words.txt" }));

        store.setWriteFaultHook({});
        const Status added = addWord(store, 3, QStringLiteral("CAT"));
        ASSERT_TRUE(added) << added.error().text.toStdString();
        EXPECT_EQ(dir.read("stat.dat"), QByteArray("4\r\n"));
        EXPECT_EQ(dir.read("words.txt"), Three + cat);
    }
}

// Named pipes would make a reader wait for ever; a device would take a record in place.
TEST(SpecialFiles, APipeInPlaceOfAFileIsRefusedAtOnce)
{
    struct Case {
        const char* pipe;
        QString failure; // %1: the full path of the pipe
    };
    const Case cases[] = {
        { WordStore::CountFileName, "The word list count file \"%1\" is not a regular file." },
        { WordStore::WordsFileName, "The word list file \"%1\" is not a regular file." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pipe);
        WorkDir dir;
        dir.write("stat.dat", "3\r\n");
        dir.write("words.txt", Three);
        ASSERT_TRUE(QFile::remove(dir.filePath(c.pipe)));
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(c.pipe)).constData(), 0600), 0);
        const WordStore store;

        const bool count = qstrcmp(c.pipe, WordStore::CountFileName) == 0;
        if (count) {
            Result<CountFile> file = store.openCount();
            ASSERT_FALSE(file);
            EXPECT_EQ(file.error().text, c.failure.arg(fullPath(c.pipe)));
        }
        const Status added = addWord(store, 3, QStringLiteral("CAT"));
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().text, c.failure.arg(fullPath(c.pipe)));

        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(c.pipe)).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        EXPECT_EQ(dir.read(count ? "words.txt" : "stat.dat"),
            count ? Three + WorkDir::records({ "CAT" }) : QByteArray("3\r\n"));
        EXPECT_EQ(entries(dir.path()), (QStringList { "stat.dat", "words.txt" }));
    }
}

// The folder the program works in is deleted by someone else while it runs.
TEST(RemovedWorkingDirectory, EveryFileOperationFailsAndNothingIsMadeElsewhere)
{
    WorkDir outer;
    ASSERT_TRUE(QDir(outer.path()).mkdir("list"));
    const QString list = outer.filePath("list");
    ASSERT_TRUE(QDir::setCurrent(list));
    {
        QFile count(list + "/stat.dat");
        ASSERT_TRUE(count.open(QIODevice::WriteOnly));
        count.write("3\r\n");
    }
    ASSERT_TRUE(QDir(list).removeRecursively());
    ASSERT_FALSE(QFileInfo::exists(list));
    const QStringList rootBefore = entries(QStringLiteral("/"));

    const WordStore store;
    Result<CountFile> count = store.openCount();
    ASSERT_FALSE(count);
    EXPECT_EQ(count.error().text, "The word list count file \"stat.dat\" does not exist.");
    Result<WordsFile> words = store.openWords();
    ASSERT_FALSE(words);
    EXPECT_EQ(words.error().text,
        "The word list file \"words.txt\" could not be opened (No such file or directory).");
    const Status written = store.writeCount(4);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().text.startsWith(
        "The word list count file \"stat.dat\" could not be written"))
        << written.error().text.toStdString();

    EXPECT_TRUE(entries(outer.path()).isEmpty());
    EXPECT_EQ(entries(QStringLiteral("/")), rootBefore);
    EXPECT_FALSE(QFileInfo::exists(list));
}
