// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every change of wordrop-words killed at each of its system calls in turn: the list left
// behind passes check and is what the store promises, and running the change again finishes it.

#include "tools/words_command.h"

#include "support/print_qstring.h"
#include "work_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

// Starts a separate probe program that makes one change and is killed at a chosen call, then looks
// at the folder it left through the in-process command. For each case the step grows from 1, each
// time in a fresh folder, until a run survives; that run gives the number of calls. After each
// kill the list has to pass check and be one the case allows, and then the same change is run
// again in-process.
QStringList listOf(const WorkDir& dir)
{
    wordsCommand::Call call;
    call.arguments = { "--folder", dir.path(), "list" };
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    EXPECT_EQ(outcome.status, wordsCommand::Done) << outcome.err.toStdString();
    return QString::fromUtf8(outcome.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int checked(const WorkDir& dir, QByteArray* said)
{
    // The status is handed back rather than asserted here, so that the caller can print the report
    // in said when it is not the one expected.
    wordsCommand::Call call;
    call.arguments = { "--folder", dir.path(), "check" };
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    *said = outcome.out + outcome.err;
    return outcome.status;
}

ino_t inode(const QString& path)
{
    struct stat info { };
    // lstat does not follow a symbolic link, so this is the number of the directory entry itself;
    // 0 stands for a file that cannot be examined.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool startsWith(const QStringList& list, const QStringList& whole)
{
    // An empty list has to be turned away by name: mid(0, 0) would equal it, and a list lost
    // altogether would pass as the beginning of any other.
    return !list.isEmpty() && list.size() <= whole.size() && whole.mid(0, list.size()) == list;
}

// The defaults describe a run with no result. A probe that times out is thus not killed and has
// status -1, which fails the caller's check for 0 and ends its loop.
struct Probe {
    bool killed = false;
    int status = -1;
    int calls = 0;
};

Probe probe(int step, const WorkDir& dir, const QStringList& change, bool noNewFile)
{
    QProcess process;
    process.start(QString::fromUtf8(WORDS_CRASH_PROBE),
        (noNewFile ? QStringList { QStringLiteral("--no-new-file") } : QStringList())
            + QStringList { QString::number(step), dir.path() } + change);
    Probe run;
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << "the probe did not end";
        return run;
    }
    // QProcess reports death by a signal as CrashExit; an ordinary exit, even with a failure
    // status, is not a kill.
    run.killed = process.exitStatus() == QProcess::CrashExit;
    run.status = process.exitCode();
    const QByteArray out = process.readAllStandardOutput();
    if (out.startsWith("calls "))
        run.calls = out.mid(6).trimmed().toInt();
    return run;
}

} // namespace

TEST(CrashPoints, AChangeKilledAtAnyCallLeavesAListThatCheckPassesAndRunsToItsEndAgain)
{
    const QList<QByteArray> old = { "CAT", "ELEPHNAT", "DOG", "OWL", "EMU" };
    const QStringList oldWords = { "CAT", "ELEPHNAT", "DOG", "OWL", "EMU" };
    auto imported = [&](const QStringList& list) {
        return list == oldWords || list == oldWords + QStringList { "ANT", "BEE" };
    };
    auto removedInPlace = [&](const QStringList& list) {
        // The old list, perhaps with the moved word over the removed one, or the new.
        return list == oldWords || list == QStringList { "CAT", "EMU", "DOG", "OWL", "EMU" }
        || list == QStringList { "CAT", "EMU", "DOG", "OWL" };
    };
    auto removed = [&](const QStringList& list) {
        // The old words, each once (the removed word and its mover swapped in the new file
        // before the count follows), or the new list.
        return list == oldWords || list == QStringList { "CAT", "EMU", "DOG", "OWL", "ELEPHNAT" }
        || list == QStringList { "CAT", "EMU", "DOG", "OWL" };
    };
    auto removedTwo = [&](const QStringList& list) {
        return list == oldWords || list == QStringList { "EMU", "ELEPHNAT", "OWL", "DOG", "CAT" }
        || list == QStringList { "EMU", "ELEPHNAT", "OWL" };
    };
    const struct {
        const char* what;
        QStringList change;
        QByteArray listFile;
        QStringList result;
        // Whether a list a kill left behind is one the change may leave.
        std::function<bool(const QStringList&)> allowed;
        // The folder takes no new file: the count is rewritten in place.
        bool noNewFile = false;
        // Whole records after the count's last one when the change begins, as a change killed
        // on its way may leave them: the change cuts them.
        QList<QByteArray> afterCount = {};
    } cases[] = {
        { "import", { "import", "{LIST}" }, "ant\nbee\n",
            { "CAT", "ELEPHNAT", "DOG", "OWL", "EMU", "ANT", "BEE" }, imported },
        { "remove", { "remove", "ELEPHNAT" }, {}, { "CAT", "EMU", "DOG", "OWL" }, removed },
        { "remove of two words", { "remove", "CAT", "DOG" }, {}, { "EMU", "ELEPHNAT", "OWL" },
            removedTwo },
        { "remove, the count rewritten in place", { "remove", "ELEPHNAT" }, {},
            { "CAT", "EMU", "DOG", "OWL" }, removedInPlace, true },
        { "import over records after the count", { "import", "{LIST}" }, "ant\nbee\n",
            { "CAT", "ELEPHNAT", "DOG", "OWL", "EMU", "ANT", "BEE" }, imported, false,
            { "OLD", "GNU", "YAK" } },
        { "remove over records after the count", { "remove", "ELEPHNAT" }, {},
            { "CAT", "EMU", "DOG", "OWL" }, removed, false, { "OLD" } },
        { "import, the count rewritten in place", { "import", "{LIST}" }, "ant\nbee\n",
            { "CAT", "ELEPHNAT", "DOG", "OWL", "EMU", "ANT", "BEE" }, imported, true },
        { "replace with a longer list", { "replace", "{LIST}" }, "a\nb\nc\nd\ne\nf\ng\n",
            { "A", "B", "C", "D", "E", "F", "G" },
            [](const QStringList& list) {
                return startsWith(list, QStringList { "CAT", "ELEPHNAT", "DOG", "OWL", "EMU" })
                    || startsWith(list, QStringList { "A", "B", "C", "D", "E", "F", "G" });
            } },
        { "replace with a shorter list", { "replace", "{LIST}" }, "a\nb\n", { "A", "B" },
            [](const QStringList& list) {
                return startsWith(list, QStringList { "CAT", "ELEPHNAT", "DOG", "OWL", "EMU" })
                    || startsWith(list, QStringList { "A", "B" });
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int steps = 0;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            WorkDir dir;
            dir.writeList(old);
            if (!c.afterCount.isEmpty())
                dir.write("words.txt", WorkDir::records(old + c.afterCount));
            dir.write("list.txt", c.listFile);
            QStringList change = c.change;
            change.replaceInStrings(QStringLiteral("{LIST}"), dir.filePath("list.txt"));

            const ino_t countBefore = inode(dir.filePath("stat.dat"));
            const Probe run = probe(step, dir, change, c.noNewFile);
            if (c.noNewFile) {
                EXPECT_EQ(inode(dir.filePath("stat.dat")), countBefore);
            }
            if (!run.killed) {
                // Past the last call: the change ran to its end.
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(listOf(dir), c.result);
                steps = step - 1;
                EXPECT_EQ(run.calls, steps);
                break;
            }
            QByteArray said;
            EXPECT_EQ(checked(dir, &said), wordsCommand::Done) << said.toStdString();
            const QStringList left = listOf(dir);
            EXPECT_TRUE(c.allowed(left)) << left.join(' ').toStdString();

            // Running the change again finishes it (a removal that had done its work finds
            // the word gone and says so).
            wordsCommand::Call again;
            again.arguments = QStringList { "--folder", dir.path() } + change;
            const wordsCommand::Outcome outcome = wordsCommand::run(again);
            const QStringList after = listOf(dir);
            if (c.noNewFile && c.change.first() == QLatin1String("remove") && left != oldWords)
                EXPECT_FALSE(after.contains(QStringLiteral("ELEPHNAT")));
            else
                EXPECT_EQ(after, c.result) << outcome.err.toStdString();
            // A removal whose words are still there, each of them, is run again in full.
            const QStringList gone = c.change.mid(1);
            if (!c.noNewFile && c.change.first() == QLatin1String("remove")
                && std::all_of(gone.begin(), gone.end(),
                    [&](const QString& word) { return left.contains(word); })) {
                EXPECT_EQ(outcome.status, wordsCommand::Done) << outcome.err.toStdString();
            }
            EXPECT_EQ(checked(dir, &said), wordsCommand::Done) << said.toStdString();
            // What the kill left behind is cleared by the next change that writes: its
            // temporaries, and any record after the count's last.
            if (outcome.status == wordsCommand::Done) {
                EXPECT_EQ(QFileInfo(dir.filePath("words.txt")).size(), qint64(after.size()) * 20);
                EXPECT_EQ(QDir(dir.path())
                              .entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot)
                              .filter(QStringLiteral("wordrop-")),
                    QStringList());
            }
            ASSERT_LT(step, 200) << "the change never ran to its end";
        }
        EXPECT_GT(steps, 5);
        std::printf("%s: killed at each of its %d calls\n", c.what, steps);
    }
}
