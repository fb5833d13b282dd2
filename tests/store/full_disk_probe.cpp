// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// store_full_disk_probe LIST_DIR MOUNT_POINT
//
// Run by store_faults_test inside a mount namespace of its own (unshare --mount): mounts a small
// tmpfs on MOUNT_POINT, copies the word list of LIST_DIR onto it, fills what is left of the disk
// and then adds a word through the store (record N + 1, then the count N + 1), then does what
// starting a game does. Then it frees the space and adds the word again. It prints one line a
// step, "STEP ok" or "STEP failed: TEXT", then each file of the disk as "FILE HEX"; the test
// judges them. Exits 77 when this system does not let it mount.

#include "game/rules/game_state.h"
#include "store/word_store.h"
#include "support/disk_filler.h"
#include "support/draw_doubles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int NotAllowed = 77;

void report(const char* step, const Status& status)
{
    if (status)
        std::printf("%s ok\n", step);
    else
        std::printf("%s failed: %s\n", step, qUtf8Printable(status.error().text));
}

bool copy(const QString& from, const QString& to)
{
    QFile source(from);
    QFile target(to);
    return source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly)
        && target.write(source.readAll()) == source.size() && target.flush();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_full_disk_probe LIST_DIR MOUNT_POINT\n");
        return 2;
    }
    const QString listDir = QFile::decodeName(argv[1]);
    const char* mountPoint = argv[2];

    // A size that holds the list with a few pages to spare.
    if (::mount("wordrop-full-disk", mountPoint, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
            "size=64k,mode=0700")
        != 0) {
        std::fprintf(stderr, "mounting a tmpfs on %s: %s\n", mountPoint, std::strerror(errno));
        return errno == EPERM || errno == EACCES ? NotAllowed : 1;
    }
    if (!QDir::setCurrent(QFile::decodeName(mountPoint))) {
        std::fprintf(stderr, "cannot enter %s\n", mountPoint);
        return 1;
    }
    for (const char* name : { WordStore::CountFileName, WordStore::WordsFileName }) {
        if (!copy(listDir + QLatin1Char('/') + QLatin1String(name), QLatin1String(name))) {
            std::fprintf(stderr, "cannot copy %s onto the small disk\n", name);
            return 1;
        }
    }
    if (!doubles::fillTheDisk("filler")) {
        std::fprintf(stderr, "the small disk did not fill up: %s\n", std::strerror(errno));
        return 1;
    }

    const WordStore store = WordStore::inWorkingDirectory();
    const int n = [&] {
        Result<CountFile> count = store.openCount();
        Result<int> number = count ? count.value().readNumber() : Result<int>(count.error());
        return number ? number.value() : -1;
    }();
    std::printf("count %d\n", n);

    // As the editor does, through the store's addition: the record, then the count.
    auto addWord = [&](const char* step) {
        Result<Addition> addition = store.beginAddition();
        if (!addition) {
            report(step, addition.error());
            return;
        }
        const Result<int> count = addition.value().count();
        if (!count) {
            report(step, count.error());
            return;
        }
        report(step, addition.value().append(count.value() + 1, QStringLiteral("FULL")));
    };
    addWord("add");
    // The count's replacement on its own, as if the record had found room.
    report("count-alone", store.writeCount(n + 1));

    doubles::FixedClock noon;
    doubles::ScriptedRandom last;
    Result<GameState> game = startGame(store, noon, last);
    if (game)
        std::printf("game ok: %s\n", qUtf8Printable(game.value().word));
    else
        std::printf("game failed: %s\n", qUtf8Printable(game.error().text));

    for (const QString& name : QDir::current().entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name == QLatin1String("filler"))
            continue;
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        std::printf("file %s %s\n", qUtf8Printable(name), file.readAll().toHex().constData());
    }

    // With room again, the same word goes in.
    ::unlink("filler");
    addWord("add-with-room");
    return 0;
}
