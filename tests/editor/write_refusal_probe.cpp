// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Adds a word where the system refuses the record's bytes, and says what came of it.
//   full-disk: on a small tmpfs, mounted in a mount namespace of the process's own so that
//              nothing outside it ever sees that disk, filled to its last page;
//   size-limit: under a limit on the size of a file that the words file already reaches,
//              while the count file can still be replaced.
//
// Output, one item a line: "message: <text>" for each box, "exit: <status>|none",
// "count: <hex bytes of stat.dat>". Exit status 77 with "skip: <reason>" when this system
// allows no such disk.

#include "editor/create.h"
#include "scripted_dialogs.h"
#include "shell/layout.h"
#include "store/word_store.h"
#include "support/disk_filler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int Skip = 77;

// 1024 records of 20 bytes fill exactly five pages, so the next record needs a page of its own.
constexpr int Words = 1024;

int skip(const char* what)
{
    std::printf("skip: %s: %s\n", what, std::strerror(errno));
    return Skip;
}

bool writeAll(const char* name, const QByteArray& bytes)
{
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

enum class Refusal { FullDisk, SizeLimit };

int addWord(Refusal refusal, int argc, char** argv)
{
    QByteArray records;
    for (int i = 0; i < Words; ++i) {
        QByteArray record(20, '\0');
        record[0] = 4;
        record.replace(2, 4, "WORD");
        records += record;
    }
    if (!writeAll(WordStore::CountFileName, QByteArray::number(Words) + "\r\n")
        || !writeAll(WordStore::WordsFileName, records)
        || (refusal == Refusal::FullDisk && !doubles::fillTheDisk())) {
        std::printf("error: the files could not be set up: %s\n", std::strerror(errno));
        return 2;
    }
    if (refusal == Refusal::SizeLimit) {
        // A write past the limit then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { rlim_t(records.size()), rlim_t(records.size()) };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            std::printf("error: no limit on the size of a file: %s\n", std::strerror(errno));
            return 2;
        }
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    layout::prepareApplication();

    TestRegistry t;
    WordStore store = WordStore::inWorkingDirectory();
    t.registry.setFactory(ScreenId::Editor,
        [&store](ScreenRegistry& screens) { return std::make_unique<Create>(screens, store); });
    t.registry.show(ScreenId::Editor);
    Screen* screen = t.registry.screen(ScreenId::Editor);
    QTest::keyClicks(
        screen->findChild<QLineEdit*>(QStringLiteral("addword")), QStringLiteral("dog"));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);

    for (const QString& text : t.dialogs.texts)
        std::printf("message: %s\n", qPrintable(text));
    if (t.exitStatus)
        std::printf("exit: %d\n", *t.exitStatus);
    else
        std::printf("exit: none\n");
    QFile count(QString::fromLatin1(WordStore::CountFileName));
    count.open(QIODevice::ReadOnly);
    std::printf("count: %s\n", count.readAll().toHex().constData());
    return 0;
}

int onFullDisk(int argc, char** argv)
{
    // Before any thread is started: a process of several threads cannot leave its namespace.
    if (::unshare(CLONE_NEWNS) != 0)
        return skip("no mount namespace of its own (unshare)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return skip("the mounts could not be made private");

    char dir[] = "/tmp/wordrop-full-disk-XXXXXX";
    if (!::mkdtemp(dir))
        return skip("no folder for the small disk");
    if (::mount("tmpfs", dir, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=64k,mode=0700")
        != 0) {
        const int error = errno;
        ::rmdir(dir);
        errno = error;
        return skip("no small tmpfs could be mounted");
    }

    int status = 2;
    if (::chdir(dir) == 0) {
        status = addWord(Refusal::FullDisk, argc, argv);
        if (::chdir("/") != 0)
            status = 2;
    }
    std::fflush(stdout);
    ::umount2(dir, MNT_DETACH);
    ::rmdir(dir);
    return status;
}

int underSizeLimit(int argc, char** argv)
{
    char dir[] = "/tmp/wordrop-size-limit-XXXXXX";
    if (!::mkdtemp(dir) || ::chdir(dir) != 0) {
        std::printf("error: no folder to work in: %s\n", std::strerror(errno));
        return 2;
    }
    const int status = addWord(Refusal::SizeLimit, argc, argv);
    std::fflush(stdout);
    if (::chdir("/") != 0 || !QDir(QString::fromLocal8Bit(dir)).removeRecursively())
        return 2;
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? argv[1] : "";
    if (mode == "full-disk")
        return onFullDisk(argc, argv);
    if (mode == "size-limit")
        return underSizeLimit(argc, argv);
    std::fprintf(stderr, "usage: editor_write_refusal_probe full-disk|size-limit\n");
    return 2;
}
