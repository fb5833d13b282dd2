// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-words: shows, checks, mends and changes a Wordrop word list, for its owner at a shell.

#include "tools/prepare.h"
#include "tools/words_command.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdio>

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

bool writeAll(FILE* to, const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to) == size_t(bytes.size())
        && std::fflush(to) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    wordsCommand::Call call;
    for (int i = 1; i < argc; ++i)
        call.arguments.append(QString::fromLocal8Bit(argv[i]));
    call.playerFolder = PlayerFolder::ofThisUser();
    call.shippedList = InstalledPaths::ofThisProgram().listOf(spellingOfThisUser());
    call.readInput = readStandardInput;

    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    const bool written = writeAll(stdout, outcome.out);
    // Messages are text, one line each.
    std::fprintf(stderr, "%s", outcome.err.constData());
    // A listing cut short (a full disk, a closed pipe) is not a listing done.
    if (!written && outcome.status == wordsCommand::Done) {
        std::fputs("wordrop-words: the output could not be written\n", stderr);
        return wordsCommand::Refused;
    }
    return outcome.status;
}
