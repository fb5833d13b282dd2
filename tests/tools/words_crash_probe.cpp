// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// words_crash_probe [--no-new-file] STEP FOLDER OPERATION [ARGUMENT...]
//
// Runs wordrop-words OPERATION on the list in FOLDER, and is killed (SIGKILL) just before the
// system call numbered STEP (from 1) of the call table, as a power cut or a kill -9 would stop
// it; STEP 0 kills nowhere. A run that gets to its end prints "calls N" (how many calls it made)
// and ends with the command's own status. --no-new-file: the folder takes no new file, as one
// of mode 0555 does for its owner, even where the probe runs as root: every open that would
// make a new file (O_CREAT | O_EXCL, as every temporary is made) is refused (EACCES).

#include "files/system_calls.h"
#include "tools/words_command.h"

#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>

namespace {

std::shared_ptr<const SystemCalls> killedAt(int step, int* made, bool noNewFile)
{
    const std::shared_ptr<const SystemCalls> real = SystemCalls::real();
    auto next = [step, made]() {
        if (++*made == step)
            std::raise(SIGKILL);
    };
    SystemCalls calls = *real;
    calls.openat = [=](int folder, const char* name, int flags, mode_t mode) {
        next();
        if (noNewFile && (flags & O_CREAT) && (flags & O_EXCL)) {
            errno = EACCES;
            return -1;
        }
        return real->openat(folder, name, flags, mode);
    };
    calls.pwrite = [=](int fd, const void* bytes, size_t size, off_t offset) {
        next();
        return real->pwrite(fd, bytes, size, offset);
    };
    calls.fsync = [=](int fd) {
        next();
        return real->fsync(fd);
    };
    calls.fchown = [=](int fd, uid_t owner, gid_t group) {
        next();
        return real->fchown(fd, owner, group);
    };
    calls.fchmod = [=](int fd, mode_t mode) {
        next();
        return real->fchmod(fd, mode);
    };
    calls.renameat = [=](int fromFolder, const char* from, int toFolder, const char* to) {
        next();
        return real->renameat(fromFolder, from, toFolder, to);
    };
    calls.unlinkat = [=](int folder, const char* name, int flags) {
        next();
        return real->unlinkat(folder, name, flags);
    };
    calls.flock = [=](int fd, int operation) {
        next();
        return real->flock(fd, operation);
    };
    calls.ftruncate = [=](int fd, off_t length) {
        next();
        return real->ftruncate(fd, length);
    };
    calls.renameat2
        = [=](int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
              next();
              return real->renameat2(fromFolder, from, toFolder, to, flags);
          };
    return std::make_shared<const SystemCalls>(std::move(calls));
}

} // namespace

int main(int argc, char** argv)
{
    const bool noNewFile = argc > 1 && qstrcmp(argv[1], "--no-new-file") == 0;
    if (noNewFile) {
        --argc;
        ++argv;
    }
    if (argc < 4) {
        std::fprintf(stderr,
            "usage: words_crash_probe [--no-new-file] STEP FOLDER OPERATION [ARGUMENT...]\n");
        return 2;
    }
    int made = 0;
    wordsCommand::Call call;
    call.arguments = { QStringLiteral("--folder"), QString::fromLocal8Bit(argv[2]) };
    for (int i = 3; i < argc; ++i)
        call.arguments.append(QString::fromLocal8Bit(argv[i]));
    call.calls = killedAt(std::atoi(argv[1]), &made, noNewFile);
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    std::fwrite(outcome.err.constData(), 1, size_t(outcome.err.size()), stderr);
    std::printf("calls %d\n", made);
    return outcome.status;
}
