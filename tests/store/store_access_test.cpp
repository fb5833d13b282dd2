// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The word list where the system limits what the player may do with it: files and folders of
// modes that refuse writing or listing, a sticky shared folder, immutable and append-only files,
// a read-only mount. A game still plays wherever the list can be read; an addition either
// finishes, in whichever form the folder allows, or is refused before anything is written.
//
// Root ignores mode bits, so the rows about modes run the probe as another user (setpriv), in a
// folder that user owns; the rows with file flags or a mount of their own need root. A row that
// this machine cannot run is skipped with its reason.

#include "support/print_qstring.h"
#include "work_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Three = WorkDir::records({ "DOG", "APPLE", "EMU" });
const QByteArray Cat = WorkDir::records({ "CAT" });

// Who the probe runs as.
enum class Runs {
    AsItIs, // this process's own user
    AsThePlayer, // a user other than root, who owns the list's folder
    AsRoot, // root, for the files' flags
    AsRootOnReadOnlyMount, // root, with the folder mounted read-only in a namespace of its own
};

// The player's user and group where the test runs as root; another user for a file that is
// not the player's.
constexpr uid_t Player = 4321;
constexpr uid_t SomeoneElse = 4322;

bool isRoot() { return ::geteuid() == 0; }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A folder "list" holding "stat.dat" (3) and "words.txt" (DOG, APPLE, EMU), under a folder that
// any user may pass through, with a copy of the probe beside it that any user may run.
class ListFolder {
public:
    ListFolder()
    {
        EXPECT_TRUE(m_base.isValid());
        ::chmod(encoded(m_base.path()).constData(), 0711);
        EXPECT_TRUE(QDir(m_base.path()).mkdir(QStringLiteral("list")));
        write("stat.dat", "3\r\n");
        write("words.txt", Three);
        m_probe = m_base.filePath(QStringLiteral("probe"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(WORDROP_LIST_ACCESS_PROBE), m_probe));
        ::chmod(encoded(m_probe).constData(), 0755);
        // The player owns the folder and both files, where the test may give them away.
        if (isRoot())
            for (const char* name : { "", "stat.dat", "words.txt" })
                own(name, Player);
    }
    ~ListFolder()
    {
        // Flags first: root may not remove an immutable or append-only file either.
        for (const QString& name : m_flagged)
            QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-ia"), path(name) });
        ::chmod(encoded(path({})).constData(), 0755);
    }
    ListFolder(const ListFolder&) = delete;
    ListFolder& operator=(const ListFolder&) = delete;

    QString path(const QString& name) const
    {
        const QString list = m_base.filePath(QStringLiteral("list"));
        return name.isEmpty() ? list : list + QLatin1Char('/') + name;
    }
    const QString& probe() const { return m_probe; }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList entries() const
    {
        return QDir(path({})).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }
    ino_t inode(const QString& name) const
    {
        struct stat info { };
        return ::lstat(encoded(path(name)).constData(), &info) == 0 ? info.st_ino : 0;
    }

    // "" names the folder itself.
    void mode(const QString& name, mode_t mode) const
    {
        ASSERT_EQ(::chmod(encoded(path(name)).constData(), mode), 0) << name.toStdString();
    }
    void own(const QString& name, uid_t user) const
    {
        ASSERT_EQ(::chown(encoded(path(name)).constData(), user, user), 0) << name.toStdString();
    }
    // Sets a file flag with chattr ("+i", "+a"); the reason it could not, or nothing.
    QString flag(const QString& name, const char* flag)
    {
        QProcess chattr;
        chattr.start(QStringLiteral("chattr"), { QString::fromLatin1(flag), path(name) });
        if (!chattr.waitForFinished(10000))
            return QStringLiteral("chattr did not run: ") + chattr.errorString();
        if (chattr.exitStatus() != QProcess::NormalExit || chattr.exitCode() != 0)
            return QStringLiteral("this file system takes no chattr %1: %2")
                .arg(QString::fromLatin1(flag),
                    QString::fromUtf8(chattr.readAllStandardError()).trimmed());
        m_flagged << name;
        return {};
    }

private:
    QTemporaryDir m_base;
    QString m_probe;
    QStringList m_flagged;
};

// What the probe printed, or why it could not run here.
struct ProbeRun {
    QString skipped;
    QStringList lines;
};

ProbeRun runProbe(const ListFolder& list, Runs runs, const QStringList& actions)
{
    ProbeRun run;
    QString program = list.probe();
    QStringList arguments;
    switch (runs) {
    case Runs::AsItIs:
        break;
    case Runs::AsThePlayer:
        // Anyone but root is a player to whom the modes apply.
        if (isRoot()) {
            program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (program.isEmpty()) {
                run.skipped = QStringLiteral("no setpriv(1) here to run as another user");
                return run;
            }
            arguments << QStringLiteral("--reuid=%1").arg(Player)
                      << QStringLiteral("--regid=%1").arg(Player)
                      << QStringLiteral("--clear-groups") << QStringLiteral("--") << list.probe();
        }
        break;
    case Runs::AsRoot:
    case Runs::AsRootOnReadOnlyMount:
        if (!isRoot()) {
            run.skipped = QStringLiteral("needs root");
            return run;
        }
        if (runs == Runs::AsRootOnReadOnlyMount)
            arguments << QStringLiteral("--read-only-mount");
        break;
    }
    arguments << actions;

    QProcess probe;
    probe.setWorkingDirectory(list.path({}));
    probe.start(program, arguments);
    if (!probe.waitForFinished(20000)) {
        ADD_FAILURE() << "the probe did not finish: " << probe.errorString().toStdString();
        return run;
    }
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    const QString errors = QString::fromUtf8(probe.readAllStandardError());
    run.lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 77) {
        run.skipped = out.trimmed();
        return run;
    }
    // Where another user cannot reach the probe (a temporary folder under a private home), the
    // row cannot be run here; once it has started, everything it prints is judged.
    if (run.lines.value(0) != QLatin1String("ready")) {
        run.skipped
            = QStringLiteral("the probe could not start as the player: ") + errors.trimmed();
        return run;
    }
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
    run.lines.removeFirst();
    return run;
}

struct Row {
    const char* what;
    Runs runs;
    // Sets the folder up; returns why this machine cannot, or nothing.
    std::function<QString(ListFolder&)> prepare;
    QStringList actions;
    QStringList expected; // %1: the folder
    QByteArray countAfter = "3\r\n";
    QByteArray wordsAfter = Three;
    // Whether "stat.dat" was replaced by a new file (or rewritten in place); unset: not asked.
    std::optional<bool> countReplaced = std::nullopt;
    QStringList entriesAfter = { QStringLiteral("stat.dat"), QStringLiteral("words.txt") };
};

// Runs each row in a list folder of its own; rows this machine cannot run are listed as skipped.
void runRows(const std::vector<Row>& rows)
{
    QStringList skipped;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if ((row.runs == Runs::AsRoot || row.runs == Runs::AsRootOnReadOnlyMount) && !isRoot()) {
            skipped << QStringLiteral("%1: needs root").arg(QLatin1String(row.what));
            continue;
        }
        ListFolder list;
        if (const QString reason = row.prepare(list); !reason.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(row.what), reason);
            continue;
        }
        const ino_t countBefore = list.inode(QStringLiteral("stat.dat"));

        const ProbeRun run = runProbe(list, row.runs, row.actions);
        if (!run.skipped.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(row.what), run.skipped);
            continue;
        }
        // What the player could not list, this test must (where it is not root).
        ::chmod(encoded(list.path({})).constData(), 0755);
        QStringList expected;
        for (const QString& line : row.expected)
            expected << QString(line).replace(QStringLiteral("%1"), list.path({}));
        EXPECT_EQ(run.lines, expected);
        EXPECT_EQ(list.read(QStringLiteral("stat.dat")), row.countAfter);
        EXPECT_EQ(list.read(QStringLiteral("words.txt")), row.wordsAfter);
        EXPECT_EQ(list.entries(), row.entriesAfter);
        if (row.countReplaced) {
            EXPECT_EQ(list.inode(QStringLiteral("stat.dat")) != countBefore, *row.countReplaced);
        }
    }
    for (const QString& line : skipped)
        std::printf("skipped %s\n", qUtf8Printable(line));
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.size() << " of " << rows.size() << " rows cannot run here: "
                     << skipped.join(QStringLiteral("; ")).toStdString();
}

// Sets the modes of the folder ("") and its files, in that order of the list.
std::function<QString(ListFolder&)> modes(std::vector<std::pair<QString, mode_t>> modes)
{
    return [modes](ListFolder& list) {
        for (const auto& [name, mode] : modes)
            list.mode(name, mode);
        return QString();
    };
}

std::function<QString(ListFolder&)> flag(const char* name, const char* flag)
{
    return [=](ListFolder& list) { return list.flag(QString::fromLatin1(name), flag); };
}

// A shared folder with the sticky bit, root's, as /tmp is; "stat.dat" of countOwner, mode 0666.
std::function<QString(ListFolder&)> stickyFolder(bool countIsThePlayers)
{
    return [=](ListFolder& list) {
        if (!isRoot())
            return QStringLiteral("needs root to give the folder and stat.dat away");
        list.own({}, 0);
        list.mode({}, 01777);
        list.own(QStringLiteral("stat.dat"), countIsThePlayers ? Player : SomeoneElse);
        list.mode(QStringLiteral("stat.dat"), 0666);
        return QString();
    };
}

const QString CountRefused = QStringLiteral("add:CAT failed: The word list cannot be changed: its "
                                            "count file \"%1/stat.dat\" may not be written (%2).");
const QString WordsRefused = QStringLiteral("add:CAT failed: The word list cannot be changed: its "
                                            "file \"%1/words.txt\" may not be written (%2).");

} // namespace

// A game only reads the list, so a list the player may not change still plays, and a game
// start makes no file.
TEST(ReadOnlyList, AGameStillPlaysAndMakesNothing)
{
    const QStringList game { QStringLiteral("game") };
    const QStringList plays { QStringLiteral("game ok: EMU") };
    runRows({
        { "words.txt of mode 0444, as the player", Runs::AsThePlayer,
            modes({ { "words.txt", 0444 } }), game, plays },
        { "stat.dat of mode 0444, as the player", Runs::AsThePlayer,
            modes({ { "stat.dat", 0444 } }), game, plays },
        { "both files 0444 in a folder of mode 0555, as the player", Runs::AsThePlayer,
            modes({ { "stat.dat", 0444 }, { "words.txt", 0444 }, { "", 0555 } }), game, plays },
        { "words.txt immutable (chattr +i)", Runs::AsRoot, flag("words.txt", "+i"), game, plays },
        { "words.txt append-only (chattr +a)", Runs::AsRoot, flag("words.txt", "+a"), game, plays },
        { "stat.dat immutable (chattr +i)", Runs::AsRoot, flag("stat.dat", "+i"), game, plays },
        { "the list on a read-only mount", Runs::AsRootOnReadOnlyMount,
            [](ListFolder&) { return QString(); }, game, plays },
        { "no words.txt: the game says so and makes none", Runs::AsItIs,
            [](ListFolder& list) {
                QFile::remove(list.path(QStringLiteral("words.txt")));
                return QString();
            },
            game,
            { QStringLiteral("game failed: The word list file \"%1/words.txt\" does not exist.") },
            "3\r\n", {}, std::nullopt, { QStringLiteral("stat.dat") } },
    });
}

// Before the record is written the store knows how the count will follow: a new file renamed
// over the old where the folder takes one and the rename is allowed, the old file rewritten in
// place where not; a file the player may not write refuses the addition, with nothing written.
TEST(ReadOnlyList, AnAdditionFinishesOrIsRefusedBeforeAnythingIsWritten)
{
    const QStringList addThenGame { QStringLiteral("add:CAT"), QStringLiteral("game") };
    const QStringList added { QStringLiteral("add:CAT ok"), QStringLiteral("game ok: CAT") };
    auto refused = [](const QString& line, const char* reason) {
        return QStringList { QString(line).replace(QStringLiteral("%2"), QLatin1String(reason)),
            QStringLiteral("game ok: EMU") };
    };
    runRows({
        { "the player's folder of mode 0755: the count is replaced", Runs::AsThePlayer,
            modes({ { "", 0755 } }), addThenGame, added, "4\r\n", Three + Cat, true },
        { "a folder of mode 0555 with the player's files: rewritten in place", Runs::AsThePlayer,
            modes({ { "", 0555 } }), addThenGame, added, "4\r\n", Three + Cat, false },
        { "a sticky shared folder, stat.dat someone else's: rewritten in place", Runs::AsThePlayer,
            stickyFolder(false), addThenGame, added, "4\r\n", Three + Cat, false },
        { "a sticky shared folder, stat.dat the player's: replaced", Runs::AsThePlayer,
            stickyFolder(true), addThenGame, added, "4\r\n", Three + Cat, true },
        { "an immutable folder (chattr +i): rewritten in place", Runs::AsRoot, flag("", "+i"),
            addThenGame, added, "4\r\n", Three + Cat, false },
        { "stat.dat of mode 0444, as the player", Runs::AsThePlayer,
            modes({ { "stat.dat", 0444 } }), addThenGame,
            refused(CountRefused, "Permission denied") },
        { "words.txt of mode 0444, as the player", Runs::AsThePlayer,
            modes({ { "words.txt", 0444 } }), addThenGame,
            refused(WordsRefused, "Permission denied") },
        { "stat.dat immutable (chattr +i)", Runs::AsRoot, flag("stat.dat", "+i"), addThenGame,
            refused(CountRefused, "Operation not permitted") },
        { "stat.dat append-only (chattr +a)", Runs::AsRoot, flag("stat.dat", "+a"), addThenGame,
            refused(CountRefused, "Operation not permitted") },
        { "words.txt immutable (chattr +i)", Runs::AsRoot, flag("words.txt", "+i"), addThenGame,
            refused(WordsRefused, "Operation not permitted") },
        { "words.txt append-only (chattr +a)", Runs::AsRoot, flag("words.txt", "+a"), addThenGame,
            refused(WordsRefused, "Operation not permitted") },
        { "the list on a read-only mount", Runs::AsRootOnReadOnlyMount,
            [](ListFolder&) { return QString(); }, addThenGame,
            refused(CountRefused, "Read-only file system") },
    });
}

// A folder that may be entered but not listed: the files open by name, so the game plays; an
// addition cannot sync the folder after a rename, so it rewrites the count in place, and it
// cannot list the folder, so what an earlier addition left stays.
TEST(UnlistableFolder, AGamePlaysAndAnAdditionRewritesTheCountInPlace)
{
    const QString leftover = QStringLiteral(".stat.dat.wordrop-Ab12Cd");
    auto withLeftover = [leftover](mode_t folderMode) {
        return [=](ListFolder& list) {
            list.write(leftover, "9\r\n");
            if (isRoot())
                list.own(leftover, Player);
            list.mode({}, folderMode);
            return QString();
        };
    };
    const QStringList all { leftover, QStringLiteral("stat.dat"), QStringLiteral("words.txt") };
    const QStringList gameAddGame { QStringLiteral("game"), QStringLiteral("add:CAT"),
        QStringLiteral("game") };
    const QStringList playsAndAdds { QStringLiteral("game ok: EMU"), QStringLiteral("add:CAT ok"),
        QStringLiteral("game ok: CAT") };
    runRows({
        { "mode 0311", Runs::AsThePlayer, withLeftover(0311), gameAddGame, playsAndAdds, "4\r\n",
            Three + Cat, false, all },
        { "mode 0111", Runs::AsThePlayer, withLeftover(0111), gameAddGame, playsAndAdds, "4\r\n",
            Three + Cat, false, all },
        // The same folder when it may be listed: the leftover is swept, the count replaced.
        { "mode 0711", Runs::AsThePlayer, withLeftover(0711), gameAddGame, playsAndAdds, "4\r\n",
            Three + Cat, true },
    });
}

// The owner's removal follows an addition's protocol: the count's form is settled and its new
// file made before the first record moves, so a folder that takes no new file gets the count
// rewritten in place, and a count the owner may not write refuses the removal with nothing moved.
TEST(ReadOnlyList, ARemovalFinishesOrIsRefusedBeforeAnythingIsWritten)
{
    const QStringList removeDog { QStringLiteral("remove:DOG"), QStringLiteral("game") };
    const QStringList removed { QStringLiteral("remove:DOG ok"), QStringLiteral("game ok: APPLE") };
    // EMU, the last record, takes DOG's place; the file is cut to the two records.
    const QByteArray left = WorkDir::records({ "EMU", "APPLE" });
    auto refused = [](const char* reason) {
        return QStringList { QString(CountRefused)
                                 .replace(QStringLiteral("add:CAT"), QStringLiteral("remove:DOG"))
                                 .replace(QStringLiteral("%2"), QLatin1String(reason)),
            QStringLiteral("game ok: EMU") };
    };
    runRows({
        { "the player's folder of mode 0755: the count is replaced", Runs::AsThePlayer,
            modes({ { "", 0755 } }), removeDog, removed, "2\r\n", left, true },
        { "a folder of mode 0555 with the player's files: rewritten in place", Runs::AsThePlayer,
            modes({ { "", 0555 } }), removeDog, removed, "2\r\n", left, false },
        { "a folder of mode 0311 (not listed): rewritten in place", Runs::AsThePlayer,
            modes({ { "", 0311 } }), removeDog, removed, "2\r\n", left, false },
        { "a sticky shared folder, stat.dat someone else's: rewritten in place", Runs::AsThePlayer,
            stickyFolder(false), removeDog, removed, "2\r\n", left, false },
        { "a sticky shared folder, stat.dat the player's: replaced", Runs::AsThePlayer,
            stickyFolder(true), removeDog, removed, "2\r\n", left, true },
        { "an immutable folder (chattr +i): rewritten in place", Runs::AsRoot, flag("", "+i"),
            removeDog, removed, "2\r\n", left, false },
        { "stat.dat of mode 0444, as the player", Runs::AsThePlayer,
            modes({ { "stat.dat", 0444 } }), removeDog, refused("Permission denied") },
        { "stat.dat immutable (chattr +i)", Runs::AsRoot, flag("stat.dat", "+i"), removeDog,
            refused("Operation not permitted") },
    });
}

// Replacing puts a new "words.txt" in the old one's place, which only a folder that takes new
// files, and lets this user rename over both names, allows: elsewhere the owner is told so,
// and that the changes made in place still work, with nothing written.
TEST(ReadOnlyList, AReplacementWhereTheFolderTakesNoNewFileIsRefusedBeforeAnythingIsWritten)
{
    const QStringList replaceTwo { QStringLiteral("replace:CAT,EMU"), QStringLiteral("game") };
    const QString cannot = QStringLiteral(
        "replace:CAT,EMU failed: The word list in \"%1\" cannot be replaced there: %3, and a "
        "list is replaced by putting a new \"words.txt\" in the old one's place%4. Nothing was "
        "changed; import, add and remove still change the list where it is.");
    auto refused = [&](const char* why, const char* reason) {
        return QStringList { QString(cannot)
                                 .replace(QStringLiteral("%3"), QLatin1String(why))
                                 .replace(QStringLiteral("%4"), QLatin1String(reason)),
            QStringLiteral("game ok: EMU") };
    };
    const char* noNewFile = "its folder takes no new file";
    runRows({
        { "the player's folder of mode 0755: replaced", Runs::AsThePlayer, modes({ { "", 0755 } }),
            replaceTwo, { QStringLiteral("replace:CAT,EMU ok"), QStringLiteral("game ok: EMU") },
            "2\r\n", WorkDir::records({ "CAT", "EMU" }) },
        { "a folder of mode 0555 with the player's files", Runs::AsThePlayer,
            modes({ { "", 0555 } }), replaceTwo, refused(noNewFile, " (Permission denied)") },
        { "a sticky shared folder, stat.dat someone else's", Runs::AsThePlayer, stickyFolder(false),
            replaceTwo,
            refused("its folder is shared (it has the sticky bit) and \"stat.dat\" belongs to "
                    "another user, so no new file may take its name",
                "") },
        { "an immutable folder (chattr +i)", Runs::AsRoot, flag("", "+i"), replaceTwo,
            refused(noNewFile, " (Operation not permitted)") },
        { "a folder of mode 0311 (entered, not read)", Runs::AsThePlayer, modes({ { "", 0311 } }),
            replaceTwo,
            refused("its folder may not be read, so a new file put in it could not be made "
                    "safe on the disk",
                " (Permission denied)") },
    });
}
