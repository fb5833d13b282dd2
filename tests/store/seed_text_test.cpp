// The seed tool takes a word as the word editor does: the same count of characters, the same
// upper case, the same characters refused.

#include "work_dir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Seeded {
    int exitCode = -1;
    QByteArray errors;
};

Seeded seed(const WorkDir& dir, const QByteArray& list)
{
    dir.write("list.txt", list);
    QProcess tool;
    tool.start(
        QString::fromUtf8(WORDROP_SEED_PATH), { dir.filePath("list.txt"), dir.filePath("out") });
    Seeded run;
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "wordrop-seed did not run: " << tool.errorString().toStdString();
        return run;
    }
    run.exitCode = tool.exitCode();
    run.errors = tool.readAllStandardError();
    return run;
}

} // namespace

TEST(SeedText, StoresEachWordAsTheEditorWould)
{
    const struct {
        const char* what;
        QByteArray line; // UTF-8
        QByteArray stored; // Windows-1252
    } cases[] = {
        // Upper-cased whole, ß would become SS and the word a character longer.
        { "sharp s stays one character",
            "stra\xC3\x9F"
            "e",
            "STRA\xDF"
            "E" },
        { "an accented letter", "\xC3\xA9t\xC3\xA9", "\xC9T\xC9" },
        { "y with diaeresis", "\xC3\xBF", "\x9F" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        const Seeded run = seed(dir, c.line + "\n");
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(dir.read("out/stat.dat"), QByteArray("1\r\n"));
        EXPECT_EQ(dir.read("out/words.txt"), WorkDir::records({ c.stored }));
    }
}
