// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/password/editor_password.h"
#include "editor_test_support.h"
#include "work_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <functional>
#include <grp.h>
#include <iostream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the real wordrop-set-password program and judges it by its exit status, its messages and
// what it leaves on disk. The fixture points HOME and XDG_CONFIG_HOME into a folder of the test's
// own, then starts the tool with piped input through runPiped or on a pseudo-terminal through
// runOnTerminal, where it prompts. Whether a password was set is decided by opens, which reads the
// written file back through EditorPassword as the editor does. Tests about links and ownership
// need root, since they make files for a second user, and are skipped without it.
const QString Tool = QStringLiteral(WORDROP_SET_PASSWORD_PATH);

// The tool runs with its own home and settings folder under the test's folder.
class SetPasswordTest : public testing::Test {
protected:
    // The fixture does not create this folder. Tests of refusals rely on that: if it exists
    // afterwards, the tool made it.
    QString configHome() const { return dir.filePath(QStringLiteral("config")); }
    QString userFile() const { return configHome() + QStringLiteral("/wordrop/wordrop.conf"); }

    QProcessEnvironment environment() const
    {
        // Starts from the caller's environment so that what the tool needs to run is kept, then
        // overrides the two variables that decide where settings go.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        return env;
    }

    struct Run {
        // Stays -1 when the tool did not exit by itself, which no real exit code can be.
        int status = -1;
        QByteArray out;
        QByteArray err;
        // The raw status from waitpid, which tells the signal and whether a core was dumped.
        // runOnTerminal fills it in; runPiped leaves it at 0.
        int waitStatus = 0;
    };

    // inChild, when given, runs in the tool's process before it starts (to become another user).
    Run runPiped(const QByteArray& input, const QStringList& arguments = {},
        std::optional<QProcessEnvironment> env = std::nullopt,
        const std::function<void()>& inChild = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(env ? *env : environment());
        if (inChild)
            process.setChildProcessModifier(inChild);
        process.start(Tool, arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        // Closing the pipe is what ends the input. Without it a tool given a line with no newline,
        // or nothing at all, would go on waiting for more.
        process.closeWriteChannel();
        // A tool that hangs, for example on opening a pipe file, fails the test after 20 seconds
        // instead of blocking the suite.
        EXPECT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return { process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError() };
    }

    // Runs the tool on a terminal of its own, answering each prompt once it has appeared, as
    // someone typing would. Everything the terminal shows is returned.
    // atPrompt, when given, is called with the tool's process id at its first prompt instead of
    // answering it; the tool may then dump core as far as its limits go.
    Run runOnTerminal(const std::vector<QByteArray>& answers,
        const std::function<void(pid_t)>& atPrompt = {}) const
    {
        // execve takes bare pointers, so the strings need an owner that outlives the call. The
        // list is completed before a pointer is taken from it, because growing the vector moves
        // its strings and would leave earlier pointers dangling.
        std::vector<std::string> envStrings;
        const QProcessEnvironment env = environment();
        for (const QString& key : env.keys())
            envStrings.push_back((key + QLatin1Char('=') + env.value(key)).toStdString());
        std::vector<char*> envp;
        for (std::string& entry : envStrings)
            envp.push_back(entry.data());
        // execve finds the end of the list by this null entry.
        envp.push_back(nullptr);
        const QByteArray path = QFile::encodeName(Tool);
        char* argv[] = { const_cast<char*>(path.constData()), nullptr };

        int terminal = -1;
        // forkpty makes a new terminal and gives it to the child as its input, output and error.
        // The path, arguments and environment are prepared before this point, which leaves the
        // child little to do before execve.
        const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        if (pid == 0) {
            if (atPrompt) {
                rlimit core {};
                ::getrlimit(RLIMIT_CORE, &core);
                // The soft limit is raised to the hard one and survives execve, so a missing core
                // later on is the tool's own doing and not that of a low limit it was started
                // with.
                core.rlim_cur = core.rlim_max;
                ::setrlimit(RLIMIT_CORE, &core);
            }
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
        // The child has left through execve or _exit by now, so from here on just the parent runs.
        EXPECT_GT(pid, 0) << "forkpty failed";
        if (pid < 0)
            return {};

        Run run;
        // Adds what the terminal has to run.out. It returns false when nothing comes for 20
        // seconds, at the end of the output or on an error, and each of these ends the loop below.
        auto readSome = [&]() -> bool {
            pollfd ready { terminal, POLLIN, 0 };
            if (::poll(&ready, 1, 20000) <= 0)
                return false;
            char buffer[256];
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got <= 0)
                return false; // EIO once the tool has gone
            run.out.append(buffer, got);
            return true;
        };
        std::size_t answered = 0;
        bool prompted = false;
        while (readSome()) {
            // The callback runs once, at the first prompt. Reading then goes on, so that the
            // output is drained until the tool has gone.
            if (atPrompt && !prompted && run.out.contains(": ")) {
                prompted = true;
                atPrompt(pid);
                continue;
            }
            // A prompt is recognised by ": ", and an answer is sent only when more prompts have
            // been seen than answers given: the second waits until the count is 2. Sent earlier,
            // it could arrive while the terminal still echoes, and the text would show up in the
            // output.
            if (!atPrompt && answered < answers.size()
                && run.out.count(": ") > qsizetype(answered)) {
                const QByteArray line = answers[answered++] + '\n';
                EXPECT_EQ(::write(terminal, line.constData(), size_t(line.size())), line.size());
            }
        }
        ::close(terminal);
        // The terminal is closed before waiting. That hangs it up, so a tool still sitting at a
        // prompt after a timeout gets SIGHUP and the wait can end.
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.waitStatus = status;
        return run;
    }

    bool opens(const QString& typed) const
    {
        // The system and shipped places are left empty, so the user's file alone can make this
        // true. False covers both a wrong password and a file that cannot be used.
        const EditorPassword password({ userFile(), {}, {} }, &EditorPassword::verify);
        return password.check(typed).verdict == EditorPassword::Verdict::Right;
    }

    WorkDir dir;
};

// Whether the user may run the tool where the build put it: a build in a folder only its owner
// may enter leaves the program out of another user's reach.
bool runnableBy(uid_t user)
{
    const QByteArray path = QFile::encodeName(Tool);
    // The test is done in a child because giving up root cannot be undone: the suite itself has to
    // stay root.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Groups go first and the user last, since after setuid the process may no longer change
        // its groups. Leaving root's groups in place could make the program look reachable when it
        // is not.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        ::_exit(::access(path.constData(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    // Exit status 0 alone counts as yes. A failed fork, a failed change of user and a refused
    // access all give false.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

TEST_F(SetPasswordTest, ReadsOneLineFromAPipeAndWritesItsHashForTheOwnerOnly)
{
    // The line has blanks at both ends and another line follows, so trimming it or reading on
    // would each store a different password.
    const Run run = runPiped(" two words \nsecond line\n");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QFile::encodeName(userFile()))) << run.out.toStdString();
    // Owner may read and write, nobody else anything: the hash is not for other users to read.
    EXPECT_EQ(modeOf(userFile()), 0600);
    EXPECT_FALSE(dir.read(QStringLiteral("config/wordrop/wordrop.conf")).contains("two words"));
    // Only the newline is taken off.
    EXPECT_TRUE(opens(QStringLiteral(" two words ")));
    EXPECT_FALSE(opens(QStringLiteral("two words")));
    EXPECT_FALSE(opens(QStringLiteral("second line")));
}

TEST_F(SetPasswordTest, ReplacesTheUsersPasswordAndKeepsTheirOtherSettings)
{
    writeSetting(userFile(), knownHash());
    {
        // The block matters: QSettings writes its changes when it is destroyed, and the file has
        // to be complete before the tool reads it.
        QSettings settings(userFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("SomethingElse"), QStringLiteral("kept"));
    }
    const Run run = runPiped("Łódź-2\n");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(opens(QStringLiteral("Łódź-2")));
    EXPECT_FALSE(opens(QStringLiteral("3-141")));
    // A new QSettings is opened after the run, so the value comes from the file the tool left.
    const QSettings settings(userFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("SomethingElse")).toString(), QStringLiteral("kept"));
}

// A file the editor stops at, since a line of it names the password in a form that is not
// read, is mended: the new password opens the editor and no such line is left.
TEST_F(SetPasswordTest, MendsAFileWhoseLinesNameThePasswordInAnotherForm)
{
    const struct {
        const char* name;
        QByteArray before;
        // Must be found unchanged afterwards, line end included. In the second case that end is a
        // CR, so rewriting the whole file with newlines would fail.
        QByteArray kept; // a line that stays
    } cases[] = {
        { "the key in other cases",
            "[General]\neditorpassword=\"" + knownHash() + "\"\nOther=1\nEDITORPASSWORD=x\n",
            "Other=1\n" },
        { "old Mac line ends and a key without \"=\"",
            "; mine\r[General] ; mine\rEditorPassword \"" + knownHash() + "\"\r", "; mine\r" },
        { "a byte-order mark, then a key under a section line without its ]",
            "\xEF\xBB\xBF[Other]\nA=1\n[General\nEditorPassword=\"" + knownHash() + "\"\n",
            "[Other]\nA=1\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(userFile(), c.before);
        // Makes sure that the case starts from a file the editor will not use, although the hash
        // in it is the right one for 3-141.
        ASSERT_FALSE(opens(QStringLiteral("3-141")));

        const Run run = runPiped("pa55-word\n");
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(opens(QStringLiteral("pa55-word")));
        const QByteArray after = dir.read(QStringLiteral("config/wordrop/wordrop.conf"));
        EXPECT_TRUE(after.contains(c.kept)) << after.toStdString();
        EXPECT_EQ(after.count("ditor"), 1) << after.toStdString();
    }
}

TEST_F(SetPasswordTest, RefusesWhatCannotBeAPasswordAndChangesNothing)
{
    // The NUL entry gives its length, 4 + 1 + 4 + 1 = 10, because a QByteArray made from the bare
    // literal would end at the NUL. The surrogate entry is U+D800 written out in three bytes,
    // which UTF-8 does not allow, and C2 85 is the two-byte form of U+0085.
    const struct {
        const char* name;
        QByteArray input;
        // The argument case also sends a usable password on standard input, so it is refused for
        // the argument and not for what is read.
        QStringList arguments;
    } cases[] = {
        { "no input", "", {} },
        { "an empty line", "\n", {} },
        { "bytes that are not UTF-8", "caf\xE9\n", {} },
        { "a UTF-8 surrogate", "a\xED\xA0\x80\n", {} },
        { "a carriage return (a line ended CR LF)", "pass-word\r\n", {} },
        { "a NUL", QByteArray("pass\0word\n", 10), {} },
        { "a tab", "pass\tword\n", {} },
        { "an escape", "pass\x1Bword\n", {} },
        { "DEL", "pass\x7Fword\n", {} },
        { "a C1 control (NEL)", "pass\xC2\x85word\n", {} },
        { "1025 bytes", QByteArray(1025, 'p') + "\n", {} },
        { "1025 bytes and no newline", QByteArray(1025, 'p'), {} },
        { "an argument", "secret\n", { QStringLiteral("secret") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = runPiped(c.input, c.arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFile::exists(userFile()));
        // Not even the folder may have been made, so the input has to be judged before anything is
        // created. This also catches a temporary file left under it.
        EXPECT_FALSE(QFileInfo::exists(configHome()));
    }
}

TEST_F(SetPasswordTest, TakesAPasswordOfTheMostBytesAndCharactersBeyondLatin)
{
    // 1024 bytes, the last four one character; and a letter beside the C1 controls' range.
    const QByteArray longest = QByteArray(1020, 'p') + "\xF0\x9F\x98\x80";
    // C2 A0 is U+00A0, the code point right after the C1 controls, which end at U+009F. A range
    // check that is one too wide would refuse it.
    for (const QByteArray& password : { longest, QByteArray("\xC2\xA0\xC3\x9F-x") }) {
        const Run run = runPiped(password + "\n");
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(opens(QString::fromUtf8(password)));
    }
}

// Without a settings folder of the user's own there is nowhere to put the password: in
// particular not "/.config".
TEST_F(SetPasswordTest, NoSettingsFolderIsAFailureWithAMessage)
{
    // The machine may have such a folder already, so the test compares with the state before the
    // run instead of demanding that it is absent.
    const bool rootConfigBefore = QFileInfo::exists(QStringLiteral("/.config/wordrop"));
    const struct {
        const char* name;
        const char* xdgConfigHome; // null: unset
    } cases[] = {
        { "no HOME and no XDG_CONFIG_HOME", nullptr },
        { "no HOME and a relative XDG_CONFIG_HOME", "config" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("HOME"));
        // HOME has to go as well, since it is the fallback when XDG_CONFIG_HOME is unset. With a
        // relative value, which the XDG rules say to ignore, there must be no usable place either.
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        if (c.xdgConfigHome)
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromLatin1(c.xdgConfigHome));
        const Run run = runPiped("pa55-word\n", {}, env);
        // The password itself is fine, so the status of 1 is for the missing folder.
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains("no settings folder")) << run.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(QStringLiteral("/.config/wordrop")), rootConfigBefore);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("config"))));
    }
}

TEST_F(SetPasswordTest, AFileThatCannotBeReadSafelyIsLeftAsItIs)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile()).absolutePath()));
    // Opening a named pipe for reading waits until someone writes to it, so a tool that opened
    // this as a plain file would hang and run into the timeout in runPiped.
    ASSERT_EQ(::mkfifo(QFile::encodeName(userFile()).constData(), 0600), 0);
    const Run run = runPiped("pa55-word\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QFile::encodeName(userFile()))) << run.err.toStdString();
    struct stat info { };
    // lstat looks at the name itself without following a link, so the check sees what stands at
    // that path now: still the pipe, not a regular file renamed over it.
    ASSERT_EQ(::lstat(QFile::encodeName(userFile()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The pipe is the single entry, so no half-made new file is left beside it. QDir::System is
    // needed for the listing to include a pipe at all.
    EXPECT_EQ(QDir(QFileInfo(userFile()).absolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({ QStringLiteral("wordrop.conf") }));
}

// The old file, readable by others, is never written into: the new one is made private
// beside it and renamed over it. A second name of the old file keeps its old bytes.
TEST_F(SetPasswordTest, AFileReadableByOthersIsReplacedNotWrittenInPlace)
{
    writeFile(userFile(), "[General]\nSomethingElse=kept\n");
    ASSERT_EQ(::chmod(QFile::encodeName(userFile()).constData(), 0644), 0);
    const QString oldName = dir.filePath(QStringLiteral("old.conf"));
    // A hard link is a second name for the same inode. Writing in place would show through
    // old.conf; a rename moves only the first name to a new file.
    ASSERT_EQ(
        ::link(QFile::encodeName(userFile()).constData(), QFile::encodeName(oldName).constData()),
        0);

    const Run run = runPiped("pa55-word\n");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(modeOf(userFile()), 0600);
    EXPECT_TRUE(opens(QStringLiteral("pa55-word")));
    EXPECT_EQ(dir.read(QStringLiteral("old.conf")), "[General]\nSomethingElse=kept\n");
    // The mode belongs to the inode as well, so a chmod of the old file, before or after the
    // write, would show here.
    EXPECT_EQ(modeOf(oldName), 0644);
}

TEST_F(SetPasswordTest, ALinkedSettingsFileIsReplacedWhereItLeadsAndStaysALink)
{
    // The target lies outside the settings folder, so the new file has to be made and renamed
    // there. Renaming over the path of the link would turn the link into a regular file.
    const QString target = dir.filePath(QStringLiteral("dotfiles/wordrop.conf"));
    writeFile(target, "[General]\nSomethingElse=kept\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile()).absolutePath()));
    ASSERT_TRUE(QFile::link(target, userFile()));

    const Run run = runPiped("pa55-word\n");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QFileInfo(userFile()).symLinkTarget(), target);
    // The mode is checked on the target, because that is the file which now holds the hash.
    EXPECT_EQ(modeOf(target), 0600);
    EXPECT_TRUE(opens(QStringLiteral("pa55-word")));
    EXPECT_TRUE(dir.read(QStringLiteral("dotfiles/wordrop.conf")).contains("SomethingElse=kept"));
}

// What is under a folder: each name with its owner, mode, inode and bytes.
QStringList everythingUnder(const QString& folder)
{
    QStringList seen;
    // Hidden and System bring in dot files, pipes and dangling links. Subdirectories are entered
    // but links to folders are not followed, so a planted link cannot pull another tree into the
    // list.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info { };
        ::lstat(QFile::encodeName(path).constData(), &info);
        QFile file(path);
        // The type comes from lstat, so a link or a pipe counts with no bytes. Opening a pipe here
        // could block, and reading through a link would give the target's content.
        const QByteArray bytes = S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly)
            ? file.readAll()
            : QByteArray();
        // The inode is part of the record, so a file replaced by another with the same bytes,
        // owner and mode still shows. The bytes are in hex so that one entry stays one line of
        // text.
        seen << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(path)
                    .arg(info.st_uid)
                    .arg(info.st_mode, 0, 8)
                    .arg(info.st_ino)
                    .arg(QString::fromLatin1(bytes.toHex()));
    }
    // The iterator promises no order, and two snapshots are compared as lists.
    seen.sort();
    return seen;
}

uid_t ownerOf(const QString& path)
{
    struct stat info { };
    // A path that cannot be looked up gives the highest uid, which matches neither owner the tests
    // expect.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

// Run by root with a user's HOME (sudo -E, su -m), the tool sets that user's password as the
// user could: it follows no link the user made, writes into no folder and over no file of
// anyone else's, and what it makes is the user's. Root's own folder, as /etc/xdg is, still takes
// the system's password.
TEST_F(SetPasswordTest, RunByRootForAUserItWritesOnlyWhatIsTheUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's folder (CI runs the suite as root)";
    // The number is fixed because the expected messages spell it out, along with the name nobody.
    // These cases rely on the machine giving that name to uid 65534.
    constexpr uid_t User = 65534;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString rootFolder = dir.filePath(QStringLiteral("root"));
    const QString rootFile = rootFolder + QStringLiteral("/secret");
    // The user's own things under the home: folders, a file, a link to somewhere.
    auto usersFolder = [&](const QString& path) {
        ASSERT_TRUE(QDir().mkpath(home + path));
        // mkpath, run as root, leaves its new folders with root. This walks from the deepest
        // folder up to the home, which is left out here because each round sets its owner
        // beforehand.
        for (QString folder = home + path; folder != home; folder = QFileInfo(folder).path())
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), User, User), 0);
    };
    auto usersLink = [&](const QString& path, const QString& to) {
        ASSERT_TRUE(QFile::link(to, home + path));
        // lchown changes the link itself. chown would follow it and give root's file to the user,
        // which would spoil the very thing being tested.
        ASSERT_EQ(::lchown(QFile::encodeName(home + path).constData(), User, User), 0);
    };
    const struct {
        const char* name;
        // Runs after the folders have been reset and before the snapshots are taken, so what it
        // plants belongs to the state the tool must respect.
        std::function<void()> plant;
        const char* says; // null: the password is set
        const char* xdgConfigHome = nullptr; // under the test's folder; null: unset
        const char* file = "home/.config/wordrop/wordrop.conf"; // where it is set
        // The user's uid, except in the last case: there the folder given is root's own, and what
        // is made in it has to stay root's.
        uid_t owner = User; // of the file set and of each folder made
    } cases[] = {
        { "a link of the user's as the file, to root's file",
            [&] {
                usersFolder(QStringLiteral("/.config/wordrop"));
                usersLink(QStringLiteral("/.config/wordrop/wordrop.conf"), rootFile);
            },
            "is a link made by nobody (uid 65534), and only links made by root are followed" },
        { "a link of the user's as the wordrop folder, to root's folder",
            [&] {
                usersFolder(QStringLiteral("/.config"));
                usersLink(
                    QStringLiteral("/.config/wordrop"), rootFolder + QStringLiteral("/wordrop"));
            },
            "is a link made by nobody (uid 65534)" },
        { "XDG_CONFIG_HOME a link of the user's to root's folder",
            [&] { usersLink(QStringLiteral("/cfg"), rootFolder); },
            "is a link made by nobody (uid 65534)", "home/cfg" },
        { "a folder of root's as the wordrop folder",
            [&] {
                usersFolder(QStringLiteral("/.config"));
                ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.config/wordrop")));
            },
            "belongs to root (uid 0), not to nobody (uid 65534), whose settings these are" },
        { "a hard link to root's file as the file",
            [&] {
                usersFolder(QStringLiteral("/.config/wordrop"));
                ASSERT_EQ(
                    ::link(QFile::encodeName(rootFile).constData(),
                        QFile::encodeName(home + "/.config/wordrop/wordrop.conf").constData()),
                    0);
            },
            "belongs to root (uid 0), not to nobody (uid 65534), whose settings these are" },
        { "the user's own file",
            [&] {
                usersFolder(QStringLiteral("/.config/wordrop"));
                const QString file = home + QStringLiteral("/.config/wordrop/wordrop.conf");
                writeFile(file, "[General]\nSomethingElse=kept\n");
                ASSERT_EQ(::chown(QFile::encodeName(file).constData(), User, User), 0);
            },
            nullptr },
        { "nothing there yet", [] {}, nullptr },
        { "root's own folder, as in sudo env XDG_CONFIG_HOME=/etc/xdg",
            [&] { ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("etc-xdg")))); }, nullptr,
            "etc-xdg", "etc-xdg/wordrop/wordrop.conf", 0 },
    };
    // The rounds share the home, root and etc-xdg folders, so these are removed and built up again
    // to keep one case from leaking into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(home).removeRecursively());
        ASSERT_TRUE(QDir(rootFolder).removeRecursively());
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("etc-xdg"))).removeRecursively());
        writeFile(rootFile, "root's own\n");
        // A mode other than the 0600 the tool gives its own files, so that a change to this one
        // would stand out in the snapshot.
        ASSERT_EQ(::chmod(QFile::encodeName(rootFile).constData(), 0640), 0);
        writeFile(rootFolder + QStringLiteral("/wordrop/wordrop.conf"),
            "[General]\nSomethingElse=root's\n");
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_EQ(::chown(QFile::encodeName(home).constData(), User, User), 0);
        c.plant();
        // Taken after planting, since a hard link or a new folder in the home is part of the
        // starting state.
        const QStringList rootsBefore = everythingUnder(rootFolder);
        const QStringList homeBefore = everythingUnder(home);

        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        if (c.xdgConfigHome)
            env.insert(
                QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QLatin1String(c.xdgConfigHome)));
        const Run run = runPiped("pa55-word\n", {}, env);

        // Checked for the successful cases too: setting the password must not touch root's folder
        // in either outcome.
        EXPECT_EQ(everythingUnder(rootFolder), rootsBefore);
        const QString file = dir.filePath(QLatin1String(c.file));
        if (c.says) {
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("nothing was changed")) << run.err.toStdString();
            // A refusal leaves no trace in the home either: no new folder, no temporary file and
            // no changed owner.
            EXPECT_EQ(everythingUnder(home), homeBefore);
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const EditorPassword password({ file, {}, {} }, &EditorPassword::verify);
        EXPECT_EQ(
            password.check(QStringLiteral("pa55-word")).verdict, EditorPassword::Verdict::Right);
        EXPECT_EQ(modeOf(file), 0600);
        // Walks up from the file and stops below the home or the test's folder. With nothing there
        // before, it passes wordrop.conf, wordrop and .config, so folders made on the way must
        // have been given to the user as well.
        for (QString made = file; made != dir.path() && made != home; made = QFileInfo(made).path())
            EXPECT_EQ(ownerOf(made), c.owner) << made.toStdString();
        // The settings file is the only file there, so the temporary one was renamed away and not
        // left behind.
        EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({ QStringLiteral("wordrop.conf") }));
        // The user's other settings stay.
        if (std::string(c.name) == "the user's own file") {
            EXPECT_TRUE(dir.read(QLatin1String(c.file)).contains("SomethingElse=kept"));
        }
    }
}

// A user setting their own password still has their own links followed (a dotfiles folder).
TEST_F(SetPasswordTest, RunByTheUserItFollowsTheUsersOwnLinks)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run the tool as another user (CI runs the suite as root)";
    constexpr uid_t User = 65534;
    // Asked before anything is set up: without this check, a build folder closed to others would
    // look like a failure of the tool.
    if (!runnableBy(User))
        GTEST_SKIP() << "the tool's own folder is closed to other users here (as in a package "
                        "build's private scratch folder)";
    // Others may pass through the test's folder but not list it, which is enough for the other
    // user to reach the home inside it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString target = home + QStringLiteral("/dotfiles/wordrop.conf");
    const QString link = home + QStringLiteral("/.config/wordrop/wordrop.conf");
    writeFile(target, "[General]\nSomethingElse=kept\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    // The link is relative to its own folder: from home/.config/wordrop two steps up is the home,
    // and dotfiles lies there. A tool that resolved it from its working folder would miss the
    // target.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../dotfiles/wordrop.conf"), link));
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), User, User), 0);
    // The whole tree goes to the user, and lchown makes the link theirs too. That ownership is
    // what the test is about: the same kind of link is refused when root runs the tool.
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), User, User), 0);

    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // Runs in the child between fork and exec. The order is groups, group, user, since the first
    // two need root, and _exit(125) keeps the tool from being started as root if a step fails.
    const Run run = runPiped("pa55-word\n", {}, env, [] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(User) != 0 || ::setuid(User) != 0)
            ::_exit(125);
    });

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The path must still be a link to the same place. symLinkTarget gives the absolute path, so
    // the relative link compares equal to target.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(ownerOf(target), User);
    EXPECT_EQ(modeOf(target), 0600);
    EXPECT_TRUE(
        dir.read(QStringLiteral("home/dotfiles/wordrop.conf")).contains("SomethingElse=kept"));
    const EditorPassword password({ link, {}, {} }, &EditorPassword::verify);
    EXPECT_EQ(password.check(QStringLiteral("pa55-word")).verdict, EditorPassword::Verdict::Right);
}

TEST_F(SetPasswordTest, AsksTwiceOnATerminalWithoutShowingThePassword)
{
    const Run run = runOnTerminal({ "pa55-word", "pa55-word" });
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    // Two prompts and no third: the answers agreed, so the tool did not ask again.
    EXPECT_EQ(run.out.count(": "), 2) << run.out.toStdString();
    // A terminal shows what is typed unless echo is switched off, and that would end up in this
    // output.
    EXPECT_FALSE(run.out.contains("pa55")) << run.out.toStdString();
    EXPECT_TRUE(opens(QStringLiteral("pa55-word")));
    EXPECT_EQ(modeOf(userFile()), 0600);
}

TEST_F(SetPasswordTest, TwoDifferentAnswersOnATerminalChangeNothing)
{
    // A password is set beforehand so that the test can show it still opens the editor after the
    // refusal.
    writeSetting(userFile(), knownHash());
    // The answers are equally long and differ in one character, so comparing their lengths would
    // not be enough.
    const Run run = runOnTerminal({ "pa55-word", "pa55-w0rd" });
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.out.contains("differ")) << run.out.toStdString();
    EXPECT_TRUE(opens(QStringLiteral("3-141")));
}

// The password is in the tool's memory while it waits for the second answer or hashes: a crash
// then must not write it to a core file. Killed at its prompt by a signal that dumps core, with
// the core size limit raised as far as it goes, it leaves none.
TEST_F(SetPasswordTest, LeavesNoCoreDumpWhenKilledWhileAsking)
{
    // These are the test's own limits, read to tell at the end whether a core could have been
    // written here at all.
    rlimit core {};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
    QByteArray limits;
    const Run run = runOnTerminal({}, [&limits](pid_t pid) {
        // The limits are read while the tool waits at its prompt and before it is killed, because
        // its entry under /proc goes with the process.
        QFile file(QStringLiteral("/proc/%1/limits").arg(pid));
        if (file.open(QIODevice::ReadOnly))
            limits = file.readAll();
        ::kill(pid, SIGQUIT);
    });
    // The tool has to have died from the signal. If it had caught it and exited, the missing core
    // would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(run.waitStatus)) << run.out.toStdString();
    EXPECT_EQ(WTERMSIG(run.waitStatus), SIGQUIT);
    EXPECT_FALSE(WCOREDUMP(run.waitStatus));
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("core*") }, QDir::Files).isEmpty());
    const qsizetype line = limits.indexOf("Max core file size");
    ASSERT_GE(line, 0) << limits.toStdString();
    // simplified turns the padding between the columns into single blanks. The two zeros are the
    // soft and the hard limit; with the hard one at 0 too, an unprivileged process cannot raise
    // the limit again.
    EXPECT_TRUE(limits.mid(line, limits.indexOf('\n', line) - line).simplified()
        == "Max core file size 0 0 bytes")
        << limits.toStdString();
    if (core.rlim_max == 0)
        std::cout << "[ NOTE ] the hard core size limit is 0 here, so no core could be dumped "
                     "anyway; the limits line still shows the tool's own setting\n";
}

} // namespace
