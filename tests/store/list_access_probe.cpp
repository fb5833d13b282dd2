// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// store_list_access_probe [--read-only-mount] ACTION...
//
// Uses the word list in its working directory as the game and the word editor do, for the tests
// of store_access_test that need a process of another user or a mount of its own. The test
// gives it the folder, the files, their modes and flags; it runs each action in turn:
//   game       what starting a game reads (the last record is drawn);
//   add:WORD   one addition of WORD, as the add-word screen makes it;
//   remove:WORD   every record of WORD taken out, as wordrop-words remove does it;
//   replace:WORD,WORD...   the list made those words, as wordrop-words replace does it.
// It prints "ready" first, then one line an action, "ACTION ok[: WORD]" or "ACTION failed: TEXT".
// --read-only-mount: the folder is first mounted again over itself, read-only, in a mount
// namespace of the probe's own, so that nothing outside ever sees that mount. Exits 77 with
// "skip: REASON" when this system does not allow it.

#include "store/word_store.h"
#include "support/add_word.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int Skip = 77;

Status removeWord(const QString& word)
{
    const Result<RemoveResult> removed = WordStore::inWorkingDirectory().remove({ word });
    if (!removed)
        return removed.error();
    if (removed.value().refused != Refusal::None)
        return StoreError { QStringLiteral("refused") };
    return {};
}

Status replaceWords(const QString& words)
{
    const Result<ReplaceResult> replaced
        = WordStore::inWorkingDirectory().replace(words.split(QLatin1Char(',')));
    if (!replaced)
        return replaced.error();
    if (replaced.value().refused != Refusal::None)
        return StoreError { QStringLiteral("refused") };
    return {};
}

int skip(const char* what)
{
    std::printf("skip: %s: %s\n", what, std::strerror(errno));
    return Skip;
}

// The working directory mounted read-only over itself, then entered again, so that the
// working directory is the read-only mount and not the folder under it.
int mountReadOnly()
{
    char here[4096];
    if (!::getcwd(here, sizeof here))
        return skip("no working directory");
    if (::unshare(CLONE_NEWNS) != 0)
        return skip("no mount namespace of its own (unshare)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return skip("the mounts could not be made private");
    if (::mount(here, here, nullptr, MS_BIND, nullptr) != 0)
        return skip("the folder could not be mounted over itself");
    if (::mount(nullptr, here, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return skip("the folder's mount could not be made read-only");
    if (::chdir(here) != 0)
        return skip("the read-only mount could not be entered");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    if (argc > 1 && QByteArray(argv[1]) == "--read-only-mount") {
        if (const int status = mountReadOnly())
            return status;
        ++first;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: store_list_access_probe [--read-only-mount] ACTION...\n");
        return 2;
    }
    std::printf("ready\n");

    const WordStore store = WordStore::inWorkingDirectory();
    for (int i = first; i < argc; ++i) {
        const QByteArray action = argv[i];
        if (action == "game") {
            const Result<GameWord> game = store.readGameWord([](int count) { return count; });
            if (game)
                std::printf("game ok: %s\n", qUtf8Printable(game.value().word));
            else
                std::printf("game failed: %s\n", qUtf8Printable(game.error().text));
        } else if (action.startsWith("add:")) {
            const Status added = doubles::addWord(store, QString::fromUtf8(action.mid(4)));
            if (added)
                std::printf("%s ok\n", action.constData());
            else
                std::printf(
                    "%s failed: %s\n", action.constData(), qUtf8Printable(added.error().text));
        } else if (action.startsWith("remove:") || action.startsWith("replace:")) {
            const bool remove = action.startsWith("remove:");
            const QString words = QString::fromUtf8(action.mid(action.indexOf(':') + 1));
            const Status done = remove ? removeWord(words) : replaceWords(words);
            if (done)
                std::printf("%s ok\n", action.constData());
            else
                std::printf(
                    "%s failed: %s\n", action.constData(), qUtf8Printable(done.error().text));
        } else {
            std::fprintf(stderr, "unknown action %s\n", action.constData());
            return 2;
        }
    }
    return 0;
}
