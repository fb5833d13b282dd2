// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-words and another writer on one list at once: the add-word screen's additions (the
// store's addition probe) or another wordrop-words. Each waits for no one: a writer that finds
// the list locked is refused and tries again. No success is lost, and the list stays whole.

#include "tools/words_command.h"

#include "support/print_qstring.h"
#include "work_dir.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

// A shell loop that runs wordrop-words with the arguments until it has succeeded TIMES times
// (a refusal for a busy list is tried again), at most 40 times as many; prints its successes.
void startLoop(QProcess& loop, int times, const QStringList& arguments)
{
    loop.start(QStringLiteral("/bin/sh"),
        QStringList { QStringLiteral("-c"),
            QStringLiteral("done=0; tries=0; "
                           "while [ $done -lt %1 ] && [ $tries -lt %2 ]; do "
                           "tries=$((tries + 1)); "
                           "if \"$0\" \"$@\" >/dev/null 2>&1; then done=$((done + 1)); fi; "
                           "done; echo $done")
                .arg(times)
                .arg(times * 40),
            QString::fromUtf8(WORDROP_WORDS_PATH) }
            + arguments);
}

int successes(QProcess& loop)
{
    EXPECT_TRUE(loop.waitForFinished(120000));
    return loop.readAllStandardOutput().trimmed().toInt();
}

// The words the addition probe says it added.
QStringList addedBy(QProcess& probe)
{
    EXPECT_TRUE(probe.waitForFinished(120000));
    const QStringList lines
        = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList added;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("added ")))
            added << line.mid(6);
    }
    return added;
}

QStringList listOf(const WorkDir& dir)
{
    wordsCommand::Call call;
    call.arguments = { "--folder", dir.path(), "list" };
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    EXPECT_EQ(outcome.status, wordsCommand::Done) << outcome.err.toStdString();
    return QString::fromUtf8(outcome.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The list reads as a game reads it, with no record after its count. (The addition probe's
// words hold digits, which check would report; only the list's shape is the point here.)
void expectWhole(const WorkDir& dir, qsizetype words)
{
    wordsCommand::Call call;
    call.arguments = { "--folder", dir.path(), "count" };
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    EXPECT_EQ(outcome.status, wordsCommand::Done) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, QByteArray::number(words) + '\n');
    EXPECT_EQ(dir.read("words.txt").size(), words * 20);
}

QStringList sorted(QStringList words)
{
    std::sort(words.begin(), words.end());
    return words;
}

// TAG followed by the number in letters (1 is B, 26 is BA), since a word holds no digit.
QStringList tagged(const char* tag, int from, int to)
{
    QStringList words;
    for (int i = from; i <= to; ++i) {
        QString letters;
        for (int n = i; n > 0; n /= 26)
            letters.prepend(QChar(u'A' + n % 26));
        words << QString::fromLatin1(tag) + letters;
    }
    return words;
}

} // namespace

TEST(TwoWriters, ImportsBesideTheAddWordScreenLoseNoWord)
{
    WorkDir dir;
    dir.writeList({ "CAT" });
    QStringList imported;
    for (int i = 0; i < 20; ++i) {
        const QStringList words = tagged("B", i * 3 + 1, i * 3 + 3);
        dir.write(QStringLiteral("week%1.txt").arg(i), words.join('\n').toUtf8() + '\n');
    }
    QProcess screen;
    screen.setWorkingDirectory(dir.path());
    screen.start(QStringLiteral(WORDROP_ADDITION_PROBE), { "add", "100", "A" });
    // Each week's file once: the loop of one import per file.
    QProcess imports;
    imports.start(QStringLiteral("/bin/sh"),
        { "-c",
            "ok=0; for week in \"$1\"/week*.txt; do n=0; "
            "until \"$0\" --folder \"$1\" import \"$week\" >/dev/null 2>&1; do "
            "n=$((n + 1)); [ $n -lt 200 ] || break; done; [ $n -lt 200 ] && ok=$((ok + 1)); "
            "done; echo $ok",
            QString::fromUtf8(WORDROP_WORDS_PATH), dir.path() });
    const QStringList added = addedBy(screen);
    EXPECT_EQ(successes(imports), 20);

    const QStringList list = listOf(dir);
    EXPECT_EQ(sorted(list), sorted(QStringList { "CAT" } + added + tagged("B", 1, 60)));
    expectWhole(dir, list.size());
    std::cout << "the add-word screen added " << added.size() << " words beside 20 imports\n";
}

TEST(TwoWriters, AReplacementBesideTheAddWordScreenLeavesItsListAndLaterAdditions)
{
    WorkDir dir;
    dir.writeList({ "CAT", "DOG" });
    dir.write("class.txt", "RA\nRB\nRC\nRD\nRE\n");
    QProcess screen;
    screen.setWorkingDirectory(dir.path());
    screen.start(QStringLiteral(WORDROP_ADDITION_PROBE), { "add", "100", "A" });
    QProcess replacing;
    startLoop(replacing, 20, { "--folder", dir.path(), "replace", dir.filePath("class.txt") });
    const QStringList added = addedBy(screen);
    EXPECT_EQ(successes(replacing), 20);

    // The class list, then the additions that came after the last replacement, each once.
    const QStringList list = listOf(dir);
    ASSERT_GE(list.size(), 5);
    EXPECT_EQ(list.mid(0, 5), (QStringList { "RA", "RB", "RC", "RD", "RE" }));
    const QStringList after = list.mid(5);
    for (const QString& word : after)
        EXPECT_TRUE(added.contains(word)) << word.toStdString();
    EXPECT_EQ(after, added.mid(added.size() - after.size()));
    expectWhole(dir, list.size());
}

TEST(TwoWriters, TwoReplacementsAtOnceLeaveOneOfTheTwoListsWhole)
{
    WorkDir dir;
    dir.writeList({ "CAT", "DOG" });
    dir.write("short.txt", "SA\nSB\nSC\n");
    dir.write("long.txt", "LA\nLB\nLC\nLD\nLE\nLF\nLG\nLH\n");
    QProcess first;
    QProcess second;
    startLoop(first, 20, { "--folder", dir.path(), "replace", dir.filePath("short.txt") });
    startLoop(second, 20, { "--folder", dir.path(), "replace", dir.filePath("long.txt") });
    EXPECT_EQ(successes(first), 20);
    EXPECT_EQ(successes(second), 20);

    const QStringList list = listOf(dir);
    EXPECT_TRUE(list == QStringList({ "SA", "SB", "SC" })
        || list == QStringList({ "LA", "LB", "LC", "LD", "LE", "LF", "LG", "LH" }))
        << list.join(' ').toStdString();
    expectWhole(dir, list.size());
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot)
                  .filter(QStringLiteral("wordrop-")),
        QStringList());
}
