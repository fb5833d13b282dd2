/*
 * Runs the built password tool as a separate process, over a pipe or over a pseudo-terminal, and
 * checks its exit status, its output and the settings file it leaves. Each test gets a fixture
 * with a folder of its own; environment() points the tool at it, so both ways of running write to
 * the same userFile(). A run's result comes back as a Run, and opens() then reads the file with
 * the editor's own password class, so a password counts as set when that class accepts it.
 */
#include "editor/editor_password.h"
#include "editor_test_support.h"
#include "work_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

#include <cerrno>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString Tool = QStringLiteral(WORDROP_SET_PASSWORD_PATH);

// The tool runs with its own home and settings folder under the test's folder.
class SetPasswordTest : public testing::Test {
protected:
    QString configHome() const { return dir.filePath(QStringLiteral("config")); }
    QString userFile() const { return configHome() + QStringLiteral("/wordrop/wordrop.conf"); }

    // insert() replaces a value already there, so the tester's own HOME and XDG_CONFIG_HOME don't
    // reach the tool, while the rest of the environment does.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        return env;
    }

    struct Run {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };

    Run runPiped(const QByteArray& input, const QStringList& arguments = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(Tool, arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        // Tells the tool that input has ended; without it, a tool still reading would wait until
        // the 20 seconds below ran out.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return { process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError() };
    }

    // Runs the tool on a terminal of its own, answering each prompt once it has appeared, as
    // someone typing would. Everything the terminal shows is returned.
    Run runOnTerminal(const std::vector<QByteArray>& answers) const
    {
        // Owns the bytes that envp points into. It is filled before any pointer is taken, because
        // a later push_back could move the strings and leave envp dangling.
        std::vector<std::string> envStrings;
        const QProcessEnvironment env = environment();
        for (const QString& key : env.keys())
            envStrings.push_back((key + QLatin1Char('=') + env.value(key)).toStdString());
        std::vector<char*> envp;
        for (std::string& entry : envStrings)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const QByteArray path = QFile::encodeName(Tool);
        char* argv[] = { const_cast<char*>(path.constData()), nullptr };

        int terminal = -1;
        // The new terminal is the child's input, output and error stream alike, so run.err stays
        // empty and error messages arrive in run.out.
        const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        if (pid == 0) {
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
        EXPECT_GT(pid, 0) << "forkpty failed";
        if (pid < 0)
            return {};

        Run run;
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
        while (readSome()) {
            // Output piles up in run.out, so a prompt split over two reads still counts. The first
            // answer needs one ": " and the second needs two.
            if (answered < answers.size() && run.out.count(": ") > qsizetype(answered)) {
                const QByteArray line = answers[answered++] + '\n';
                EXPECT_EQ(::write(terminal, line.constData(), size_t(line.size())), line.size());
            }
        }
        ::close(terminal);
        int status = 0;
        // Reaps the child after its terminal is closed; the hang-up ends a tool still waiting for
        // an answer, unless it handles that signal otherwise.
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    bool opens(const QString& typed) const
    {
        // The other two fields stay empty, so userFile() is the one source given to the check.
        const EditorPassword password({ userFile(), {}, {} }, &EditorPassword::verify);
        return password.check(typed).verdict == EditorPassword::Verdict::Right;
    }

    WorkDir dir;
};

TEST_F(SetPasswordTest, ReadsOneLineFromAPipeAndWritesItsHashForTheOwnerOnly)
{
    const Run run = runPiped(" two words \nsecond line\n");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QFile::encodeName(userFile()))) << run.out.toStdString();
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
        // QSettings writes its changes when destroyed, so the inner scope gets them to the file
        // before the tool starts.
        QSettings settings(userFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("SomethingElse"), QStringLiteral("kept"));
    }
    const Run run = runPiped("Łódź-2\n");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(opens(QStringLiteral("Łódź-2")));
    EXPECT_FALSE(opens(QStringLiteral("3-141")));
    const QSettings settings(userFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("SomethingElse")).toString(), QStringLiteral("kept"));
}

TEST_F(SetPasswordTest, RefusesWhatCannotBeAPasswordAndChangesNothing)
{
    // The argument case sends a line that would do as a password, so its refusal comes from the
    // argument.
    const struct {
        const char* name;
        QByteArray input;
        QStringList arguments;
    } cases[] = {
        { "no input", "", {} },
        { "an empty line", "\n", {} },
        { "bytes that are not UTF-8", "caf\xE9\n", {} },
        { "an argument", "secret\n", { QStringLiteral("secret") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = runPiped(c.input, c.arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFile::exists(userFile()));
    }
}

TEST_F(SetPasswordTest, AsksTwiceOnATerminalWithoutShowingThePassword)
{
    const Run run = runOnTerminal({ "pa55-word", "pa55-word" });
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_EQ(run.out.count(": "), 2) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("pa55")) << run.out.toStdString();
    EXPECT_TRUE(opens(QStringLiteral("pa55-word")));
    EXPECT_EQ(modeOf(userFile()), 0600);
}

TEST_F(SetPasswordTest, TwoDifferentAnswersOnATerminalChangeNothing)
{
    writeSetting(userFile(), knownHash());
    const Run run = runOnTerminal({ "pa55-word", "pa55-w0rd" });
    EXPECT_NE(run.status, 0);
    // A tool that could not be started gives 127, which is nonzero as well; this text shows that
    // it ran and compared the answers.
    EXPECT_TRUE(run.out.contains("differ")) << run.out.toStdString();
    EXPECT_TRUE(opens(QStringLiteral("3-141")));
}

} // namespace
