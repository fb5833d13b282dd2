// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// What the probe saw when it added "dog" to a list of 1024 words.
struct ProbeRun {
    int status = -1;
    QString out;
    QStringList messages;
    QString exit;
    QString count;
};

ProbeRun runProbe(const char* mode)
{
    ProbeRun run;
    QProcess probe;
    probe.start(QStringLiteral(WORDROP_WRITE_REFUSAL_PROBE_PATH), { QString::fromLatin1(mode) });
    EXPECT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    run.status = probe.exitCode();
    run.out = QString::fromUtf8(probe.readAllStandardOutput());
    for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("message: ")))
            run.messages << line.mid(9);
        else if (line.startsWith(QLatin1String("exit: ")))
            run.exit = line.mid(6);
        else if (line.startsWith(QLatin1String("count: ")))
            run.count = line.mid(7);
    }
    return run;
}

// file: the file the failure names.
void expectFailureReportedAndOldCountKept(const ProbeRun& run, const char* file)
{
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    ASSERT_EQ(run.messages.size(), 3) << run.out.toStdString();
    EXPECT_EQ(run.messages[0], QStringLiteral("Are you sure you want to add dog"));
    EXPECT_EQ(run.messages[1], QStringLiteral("1024"));
    EXPECT_TRUE(run.messages[2].contains(QLatin1String(file))) << run.messages[2].toStdString();
    EXPECT_EQ(run.exit, QStringLiteral("1"));
    EXPECT_EQ(run.count, QString::fromLatin1(QByteArray("1024\r\n").toHex()));
}

// The system itself refuses the record's bytes here, not a stand-in for it.
TEST(CreateRefusedByTheSystem, FullDiskEndsTheProgramAndKeepsTheCount)
{
    const ProbeRun run = runProbe("full-disk");
    if (run.status == 77)
        GTEST_SKIP() << run.out.trimmed().toStdString();
    // The new count finds no room, and that is known before the record is tried.
    expectFailureReportedAndOldCountKept(run, "stat.dat");
}

// The limit lets the count file be replaced but not the words file grow, so a count written
// before the record would show here as a count one too high.
TEST(CreateRefusedByTheSystem, FileSizeLimitEndsTheProgramAndKeepsTheCount)
{
    expectFailureReportedAndOldCountKept(runProbe("size-limit"), "words.txt");
}

} // namespace
