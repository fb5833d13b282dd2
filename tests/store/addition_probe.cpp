// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// store_addition_probe crash STEP [in-place] | add TIMES TAG
//
// Adds words to the list in its working directory through the store, as the word editor does,
// for the tests of store_faults_test that need a process of their own:
//   crash STEP: adds "CRASH" and is killed (SIGKILL) just before the write step numbered STEP
//               (the order of WriteStep), as a power cut or a kill -9 would stop it; with
//               in-place, in a folder that takes no new file;
//   add TIMES TAG: tries TIMES additions of the words TAG1, TAG2, ... and prints
//               "tried T added A refused R", then one line "added WORD" per word added. A failure
//               is printed and ends it with status 1.

#include "store/word_store.h"
#include "support/add_word.h"
#include "support/write_faults.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

int crash(int step, bool inPlace)
{
    WordStore store = WordStore::inWorkingDirectory();
    store.setSystemCalls(doubles::writeFaults(
        [step](WriteStep at) {
            if (int(at) == step)
                std::raise(SIGKILL);
            return false;
        },
        inPlace));
    const Status added = doubles::addWord(store, QStringLiteral("CRASH"));
    std::printf("%s\n", added ? "added" : qUtf8Printable(added.error().text));
    return 3; // the step was never reached
}

int addMany(int times, const QString& tag)
{
    const WordStore store = WordStore::inWorkingDirectory();
    int added = 0;
    int refused = 0;
    QByteArray log;
    for (int i = 1; i <= times; ++i) {
        const QString word = tag + QString::number(i);
        const Status status = doubles::addWord(store, word);
        if (status) {
            ++added;
            log += "added " + word.toUtf8() + '\n';
        } else if (status.error().busy) {
            ++refused;
        } else {
            std::printf("failed: %s\n", qUtf8Printable(status.error().text));
            return 1;
        }
    }
    std::printf("tried %d added %d refused %d\n%s", times, added, refused, log.constData());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? argv[1] : "";
    if (mode == "crash" && (argc == 3 || (argc == 4 && QByteArray(argv[3]) == "in-place")))
        return crash(std::atoi(argv[2]), argc == 4);
    if (mode == "add" && argc == 4)
        return addMany(std::atoi(argv[2]), QString::fromUtf8(argv[3]));
    std::fprintf(stderr, "usage: store_addition_probe crash STEP [in-place] | add TIMES TAG\n");
    return 2;
}
