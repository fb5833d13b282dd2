// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file steps: writing every byte, replacing a file whole, a handle whose close reports, the
// wording of a system error.
#include "files/file_handle.h"
#include "files/file_steps.h"
#include "files/system_error.h"

#include "support/call_log.h"
#include "work_dir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entries(const QString& path)
{
    return QDir(path).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

int modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// A folder handle on the working directory, named "folder" in the log: made with O_PATH, as the
// store makes its own, so that every step is shown to work on a handle that cannot be read.
struct Folder {
    FileHandle handle { ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC) };
    doubles::CallLog log { { { handle.get(), QStringLiteral("folder") } } };
};

} // namespace

// The system may take fewer bytes than asked, or be interrupted: the loop goes on where it
// stopped. A write that makes no progress, or fails, ends it with its errno.
TEST(WriteAll, GoesOnAfterShortWritesAndInterruptionsAndReportsAFailure)
{
    struct Case {
        const char* what;
        std::vector<ssize_t> answers; // per call: bytes to take, or -errno
        int result;
        QByteArray written;
    };
    const Case cases[] = {
        { "all at once", { 10 }, 0, "0123456789" },
        { "three short writes", { 4, 1, 5 }, 0, "0123456789" },
        { "interrupted before anything was written", { -EINTR, 10 }, 0, "0123456789" },
        { "no space after four bytes", { 4, -ENOSPC }, ENOSPC, "0123" },
        { "no progress", { 3, 0 }, EIO, "012" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        dir.write("file", {});
        FileHandle file(::open("file", O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(file.isOpen());
        std::size_t call = 0;
        std::vector<qint64> offsets;
        SystemCalls calls = *SystemCalls::real();
        calls.pwrite = [&](int fd, const void* bytes, size_t size, off_t offset) -> ssize_t {
            offsets.push_back(offset);
            const ssize_t answer = call < c.answers.size() ? c.answers[call] : 0;
            ++call;
            if (answer < 0) {
                errno = int(-answer);
                return -1;
            }
            return ::pwrite(fd, bytes, std::min(size, size_t(answer)), offset);
        };
        EXPECT_EQ(writeAll(calls, file.get(), "0123456789", 0), c.result);
        EXPECT_EQ(call, c.answers.size());
        EXPECT_EQ(dir.read("file"), c.written);
        EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
    }
}

// Each call of a replacement, in order, on the file it is made on: taking any one of them out
// of the file steps fails this test.
TEST(ReplaceWhole, MakesEachOfItsCallsInOrder)
{
    WorkDir dir;
    dir.write("wordrop.conf", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("wordrop.conf")).constData(), 0644), 0);
    Folder folder;

    const std::optional<ReplaceFailure> failure
        = replaceWhole(*folder.log.calls(), folder.handle.get(), "wordrop.conf",
            ".wordrop.conf.wordrop-XXXXXX", NewFileAccess::privateToOwner(), "new bytes");
    ASSERT_FALSE(failure) << int(failure->step) << ' ' << failure->error;
    const QString temporary = QStringLiteral(".wordrop.conf.wordrop-XXXXXX");
    EXPECT_EQ(folder.log.lines(),
        (QStringList {
            "openat folder " + temporary + " O_WRONLY|O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC 0600",
            "fchmod " + temporary + " 0600",
            "pwrite " + temporary + " 9@0",
            "fsync " + temporary,
            "renameat folder " + temporary + " folder wordrop.conf",
            // An O_PATH handle takes no fsync: the folder is opened for reading to sync it.
            "openat folder . O_RDONLY|O_DIRECTORY|O_CLOEXEC",
            "fsync .",
        }))
        << folder.log.lines().join('\n').toStdString();
    EXPECT_EQ(dir.read("wordrop.conf"), QByteArray("new bytes"));
    EXPECT_EQ(modeOf(dir.filePath("wordrop.conf")), 0600);
    EXPECT_EQ(entries(dir.path()), QStringList { "wordrop.conf" });
}

// A failure at any step before the rename leaves the old file as it was and no temporary
// beside it; a failure of the folder's sync comes when the new file is already in place.
TEST(ReplaceWhole, AFailedStepLeavesTheOldFileAndRemovesTheTemporary)
{
    struct Case {
        const char* failing; // the call that fails, as far as its first words tell it
        ReplaceStep step;
        bool replaced;
    };
    const Case cases[] = {
        { "openat folder .stat.dat.wordrop-XXXXXX", ReplaceStep::Create, false },
        { "fchown", ReplaceStep::Access, false },
        { "fchmod", ReplaceStep::Access, false },
        { "pwrite", ReplaceStep::Write, false },
        { "fsync .stat.dat.wordrop-XXXXXX", ReplaceStep::Sync, false },
        { "renameat", ReplaceStep::Rename, false },
        // The folder may not be read, so it cannot be synced.
        { "openat folder .", ReplaceStep::FolderSync, true },
        { "fsync .", ReplaceStep::FolderSync, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        WorkDir dir;
        dir.write("stat.dat", "3\r\n");
        struct stat old { };
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("stat.dat")).constData(), &old), 0);
        Folder folder;
        folder.log.fail = [&](const QString& line) {
            const QString failing = QString::fromLatin1(c.failing);
            return line == failing || line.startsWith(failing + QLatin1Char(' ')) ? EIO : 0;
        };

        const std::optional<ReplaceFailure> failure
            = replaceWhole(*folder.log.calls(), folder.handle.get(), "stat.dat",
                ".stat.dat.wordrop-XXXXXX", NewFileAccess::like(old), "4\r\n");
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->step, c.step);
        EXPECT_EQ(failure->error, EIO);
        EXPECT_EQ(dir.read("stat.dat"), QByteArray(c.replaced ? "4\r\n" : "3\r\n"));
        EXPECT_EQ(entries(dir.path()), QStringList { "stat.dat" });
        // The temporary is removed by name, where one was made and not yet renamed.
        const bool made = c.step != ReplaceStep::Create;
        EXPECT_EQ(folder.log.lines().filter(QStringLiteral("unlinkat")),
            made && !c.replaced ? QStringList { "unlinkat folder .stat.dat.wordrop-XXXXXX 0" }
                                : QStringList());
    }
}

// A name already taken is never opened: another is drawn. Where the process may not give the
// file away, it stays its own.
TEST(ReplaceWhole, DrawsAnotherNameWhenOneIsTakenAndKeepsItsOwnerWhereItMayNotGiveItAway)
{
    WorkDir dir;
    dir.write("stat.dat", "3\r\n");
    struct stat old { };
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("stat.dat")).constData(), &old), 0);
    Folder folder;
    int opens = 0;
    folder.log.fail = [&](const QString& line) {
        if (line.startsWith(QLatin1String("openat folder .stat.dat")))
            return ++opens == 1 ? EEXIST : 0;
        return line.startsWith(QLatin1String("fchown")) ? EPERM : 0;
    };
    const std::optional<ReplaceFailure> failure
        = replaceWhole(*folder.log.calls(), folder.handle.get(), "stat.dat",
            ".stat.dat.wordrop-XXXXXX", NewFileAccess::like(old), "4\r\n");
    ASSERT_FALSE(failure) << int(failure->step);
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("4\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList { "stat.dat" });
}

// A writer may make the temporary first, to know that the new file can be made, and then not
// go on: the temporary goes when the replacement does, and the old file stays.
TEST(Replacement, ADroppedReplacementRemovesItsTemporary)
{
    WorkDir dir;
    dir.write("stat.dat", "3\r\n");
    Folder folder;
    const std::shared_ptr<const SystemCalls> calls = folder.log.calls();
    {
        Replacement replacement(
            *calls, folder.handle.get(), "stat.dat", ".stat.dat.wordrop-XXXXXX");
        ASSERT_FALSE(replacement.create(NewFileAccess::asAnyNewFile()));
        EXPECT_EQ(entries(dir.path()),
            (QStringList { QString::fromLatin1(replacement.temporary()), "stat.dat" }));
    }
    EXPECT_EQ(folder.log.lines(),
        (QStringList {
            "openat folder .stat.dat.wordrop-XXXXXX O_WRONLY|O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC "
            "0666",
            "unlinkat folder .stat.dat.wordrop-XXXXXX 0" }));
    EXPECT_EQ(entries(dir.path()), QStringList { "stat.dat" });
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("3\r\n"));
}

TEST(TemporaryName, FillsThePatternsSixXsAndKnowsItsOwnNames)
{
    const QByteArray name = temporaryName(".stat.dat.wordrop-XXXXXX");
    EXPECT_TRUE(name.startsWith(".stat.dat.wordrop-"));
    EXPECT_NE(name, QByteArray(".stat.dat.wordrop-XXXXXX"));
    EXPECT_TRUE(isTemporaryName(".stat.dat.wordrop-XXXXXX", name));
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        { ".stat.dat.wordrop-Ab12Cd", true },
        { ".stat.dat.wordrop-000000", true },
        { ".stat.dat.wordrop-Ab12C", false },
        { ".stat.dat.wordrop-Ab12Cde", false },
        { ".stat.dat.wordrop-Ab_2Cd", false },
        { "stat.dat.wordrop-Ab12Cd", false },
        { ".words.txt.wordrop-Ab12Cd", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isTemporaryName(".stat.dat.wordrop-XXXXXX", c.name), c.ours);
    }
}

TEST(FileHandle, CloseReportsAFailure)
{
    WorkDir dir;
    dir.write("file", "x");
    FileHandle file(::open(QFile::encodeName(dir.filePath("file")).constData(), O_RDONLY));
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.close(), 0);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.close(), EBADF);

    // A descriptor closed behind the handle's back: the close the handle makes fails.
    FileHandle stolen(::open(QFile::encodeName(dir.filePath("file")).constData(), O_RDONLY));
    ASSERT_EQ(::close(stolen.get()), 0);
    EXPECT_EQ(stolen.close(), EBADF);
}

TEST(SystemError, WordsTheSystemsReasonAndNothingForNoFailure)
{
    EXPECT_EQ(systemErrorText(ENOSPC), QStringLiteral("No space left on device"));
    EXPECT_EQ(systemErrorText(EACCES), QStringLiteral("Permission denied"));
    EXPECT_TRUE(systemErrorText(0).isEmpty());
}
