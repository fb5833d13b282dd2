// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-words: shows, checks, mends and changes a Wordrop word list, for its owner at a shell.

#include "tools/prepare.h"
#include "tools/words_command.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

qsizetype readStandardInput(char* into, qsizetype room)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, into, size_t(room));
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + at, size_t(bytes.size() - at));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
    }
    return true;
}

// A standard stream the caller closed is held by /dev/null, so that no file the command opens
// takes its number; says whether it was closed.
bool holdIfClosed(int fd)
{
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
        return false;
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
        ::dup2(null, fd);
        ::close(null);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    holdIfClosed(STDIN_FILENO);
    const bool outputClosed = holdIfClosed(STDOUT_FILENO);
    holdIfClosed(STDERR_FILENO);

    wordsCommand::Call call;
    for (int i = 1; i < argc; ++i)
        call.arguments.append(QString::fromLocal8Bit(argv[i]));
    call.playerFolder = PlayerFolder::ofThisUser();
    call.shippedList = InstalledPaths::ofThisProgram().listOf(spellingOfThisUser());
    call.readInput = readStandardInput;
    // Results go out in blocks as they are made: a long listing is never held whole, and a
    // line is not a write of its own.
    constexpr qsizetype BlockSize = qsizetype(1) << 16; // 64 KiB
    QByteArray block;
    block.reserve(BlockSize);
    bool written = !outputClosed;
    const auto flush = [&block, &written] {
        if (written && !block.isEmpty())
            written = writeAll(STDOUT_FILENO, block);
        block.clear();
        return written;
    };
    call.output = [&block, &written, &flush](QByteArrayView lines) {
        if (!written)
            return false;
        if (block.size() + lines.size() > BlockSize && !flush())
            return false;
        if (lines.size() >= BlockSize)
            return written = writeAll(STDOUT_FILENO, lines);
        block.append(lines);
        return true;
    };

    wordsCommand::Outcome outcome = wordsCommand::run(call);
    // The last block goes out before any message, as each line went before.
    if (!block.isEmpty() && !flush())
        outcome.outputFailed = true;
    // Messages are text, one line each.
    writeAll(STDERR_FILENO, outcome.err);
    if (!outcome.outputFailed)
        return outcome.status;
    // A change made stays made: the exit says so, whatever became of its report.
    if (outcome.changed) {
        writeAll(STDERR_FILENO,
            "wordrop-words: the change was made, but its report could not be written\n");
        return wordsCommand::ChangedUnreported;
    }
    // A listing cut short (a full disk, a closed pipe) is not a listing done.
    if (outcome.status == wordsCommand::Done) {
        writeAll(STDERR_FILENO, "wordrop-words: the output could not be written\n");
        return wordsCommand::Refused;
    }
    return outcome.status;
}
