// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-set-password: sets the password of the word editor in the user's settings file.
// On a terminal it asks twice without echo; otherwise it reads one line from standard input.

#include "editor/password/editor_password.h"
#include "editor/password/secret_buffer.h"
#include "settings/settings.h"
#include "wordrop_version.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

enum class LineRead { Line, EndOfInput, TooLong, Failed };

// Reads up to a newline, which is dropped; nothing else is stripped. Byte by byte, straight into
// the buffer, so the password is never anywhere else in the program's memory.
LineRead readLine(SecretBuffer& line)
{
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return LineRead::Failed;
        if (got == 0)
            return line.isEmpty() ? LineRead::EndOfInput : LineRead::Line;
        if (c == '\n')
            return LineRead::Line;
        const bool fits = line.append(c);
        c = 0;
        if (!fits)
            return LineRead::TooLong;
    }
}

// The terminal's settings while echo is off, so that a signal cannot leave it silent.
termios savedTerminal;

void restoreTerminalAndDie(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class EchoOff {
public:
    EchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            return;
        for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
            std::signal(signal, restoreTerminalAndDie);
        termios silent = savedTerminal;
        silent.c_lflag &= ~tcflag_t(ECHO);
        silent.c_lflag |= ECHONL;
        m_off = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) == 0;
    }
    ~EchoOff()
    {
        if (m_off)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool off() const { return m_off; }

private:
    bool m_off = false;
};

int failWith(const char* text)
{
    std::fprintf(stderr, "wordrop-set-password: %s\n", text);
    return 1;
}

// A crash while the password is in memory must not leave it in a core file.
bool noCoreDumps()
{
    const rlimit none { 0, 0 };
    return ::setrlimit(RLIMIT_CORE, &none) == 0 && ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

// Why the bytes cannot be a password, or nothing. The bytes are looked at where they are.
const char* refusalOf(QByteArrayView password)
{
    if (password.isEmpty())
        return "the password must not be empty; nothing was changed";
    // The editor hashes the UTF-8 bytes of what is typed into its box.
    if (!password.isValidUtf8())
        return "the password is not UTF-8 text; nothing was changed";
    // The password box takes no control character (C0, DEL or, in UTF-8, C2 80 to C2 9F), so a
    // password holding one could never be typed there.
    for (qsizetype i = 0; i < password.size(); ++i) {
        const auto byte = static_cast<unsigned char>(password[i]);
        const bool c1 = byte == 0xC2 && i + 1 < password.size()
            && static_cast<unsigned char>(password[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1)
            return "the password holds a control character (a tab, a carriage return or the "
                   "like), which the password box cannot take; nothing was changed";
    }
    return nullptr;
}

void printUsage(FILE* to, const QString& file)
{
    std::fprintf(to,
        "Usage: wordrop-set-password\n"
        "Asks for a new password of the Wordrop word editor and stores its hash in\n"
        "%s\n",
        file.isEmpty() ? "$XDG_CONFIG_HOME/wordrop/wordrop.conf (or ~/.config/wordrop/wordrop.conf)"
                       : qPrintable(file));
}

const char* const NoFolder
    = "there is no settings folder: neither HOME nor an absolute XDG_CONFIG_HOME is set; "
      "nothing was changed";
const char* const NothingGiven = "no password was given; nothing was changed";
const char* const TooLong = "the password is longer than 1024 bytes; nothing was changed";

} // namespace

int main(int argc, char** argv)
{
    if (!noCoreDumps())
        return failWith("core dumps could not be turned off; nothing was changed");

    QCoreApplication app(argc, argv);
    const QString file = SettingsFiles::userFile();
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument = argv[i];
        if (argument == "--version") {
            std::printf("wordrop-set-password %s\n", WORDROP_VERSION);
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            printUsage(stdout, file);
            return 0;
        }
        std::fprintf(stderr, "wordrop-set-password: unknown argument \"%s\"\n", argv[i]);
        printUsage(stderr, file);
        return 2;
    }

    if (file.isEmpty())
        return failWith(NoFolder);

    static_assert(EditorPassword::MaxPasswordBytes == 1024, "TooLong names the limit");
    SecretBuffer password(EditorPassword::MaxPasswordBytes);
    if (!password.isValid())
        return failWith("there is no memory to hold the password; nothing was changed");

    if (::isatty(STDIN_FILENO)) {
        SecretBuffer again(EditorPassword::MaxPasswordBytes);
        if (!again.isValid())
            return failWith("there is no memory to hold the password; nothing was changed");
        const EchoOff echo;
        if (!echo.off())
            return failWith("cannot turn off the echo of the terminal");
        for (SecretBuffer* answer : { &password, &again }) {
            std::fputs(answer == &password ? "New editor password: " : "Type it again: ", stderr);
            std::fflush(stderr);
            const LineRead read = readLine(*answer);
            if (read == LineRead::TooLong)
                return failWith(TooLong);
            if (read != LineRead::Line)
                return failWith(NothingGiven);
        }
        if (!password.sameBytes(again))
            return failWith("the two passwords differ; nothing was changed");
    } else {
        const LineRead read = readLine(password);
        if (read == LineRead::Failed)
            return failWith("standard input could not be read; nothing was changed");
        if (read == LineRead::EndOfInput)
            return failWith(NothingGiven);
        if (read == LineRead::TooLong)
            return failWith(TooLong);
    }

    if (const char* refusal = refusalOf(password.view()))
        return failWith(refusal);

    const std::optional<QByteArray> hash = EditorPassword::hash(password.view());
    password.clear();
    if (!hash)
        return failWith("the password could not be hashed; nothing was changed");

    // Run by root with a user's HOME, the password is that user's, written as their own.
    if (const std::optional<QString> error
        = writeSetting(file, settingKeys::EditorPassword, *hash, SettingsFiles::userFolder()))
        return failWith(qPrintable(*error));
    std::printf("The new editor password is set in %s\n", qPrintable(file));
    return 0;
}
