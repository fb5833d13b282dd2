// wordrop-set-password: sets the password of the word editor in the user's settings file.
// On a terminal it asks twice without echo; otherwise it reads one line from standard input.

#include "editor/editor_password.h"
#include "wordrop_version.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <sodium.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// The typed password's bytes, wiped when done with.
class Secret {
public:
    // Room for 4096 bytes up front lets readLine() append that many without the array being
    // reallocated, which would leave an earlier copy in freed memory that wipe() cannot reach.
    Secret() { m_bytes.reserve(4096); }
    ~Secret() { wipe(); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    QByteArray& bytes() { return m_bytes; }
    void wipe()
    {
        // The bytes are overwritten while the array still knows its size; after clear() there
        // would be no length left to wipe by.
        if (!m_bytes.isEmpty())
            sodium_memzero(m_bytes.data(), size_t(m_bytes.size()));
        m_bytes.clear();
    }

private:
    QByteArray m_bytes;
};

enum class LineRead { Line, EndOfInput, Failed };

// Reads up to a newline, which is dropped; nothing else is stripped.
LineRead readLine(Secret& secret)
{
    QByteArray& line = secret.bytes();
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        // A signal that arrives before a byte was read is no error, so the read is simply tried
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return LineRead::Failed;
        // A last line without a newline still counts: "abc" and then the end of input gives Line,
        // while an end with nothing before it gives EndOfInput.
        if (got == 0)
            return line.isEmpty() ? LineRead::EndOfInput : LineRead::Line;
        // An empty line is also a Line, with no bytes in it; main() turns it down later by its own
        // check.
        if (c == '\n')
            return LineRead::Line;
        line.append(c);
    }
}

// The terminal's settings while echo is off, so that a signal cannot leave it silent.
termios savedTerminal;

void restoreTerminalAndDie(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    // The default action must be back before the signal is raised again, or this handler would run
    // once more instead of the process ending by that signal, as its parent expects to see.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class EchoOff {
public:
    EchoOff()
    {
        // The settings are saved before the handlers are installed, because the handler writes
        // savedTerminal back.
        if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            return;
        for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
            std::signal(signal, restoreTerminalAndDie);
        termios silent = savedTerminal;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // With ECHONL the newline still shows while the rest does not, so the next prompt starts
        // on a line of its own.
        silent.c_lflag |= ECHONL;
        // TCSAFLUSH throws away what was typed before echo went off, so only keys pressed in
        // silence count as the answer.
        m_off = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) == 0;
    }
    ~EchoOff()
    {
        // Settings are put back only if they were changed; main() relies on this for each early
        // return between the prompts.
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

// Bytes that are not UTF-8 decode to the replacement character, which encodes as EF BF BD, so a
// lone FF comes back as three bytes and the comparison fails.
bool isUtf8(const QByteArray& bytes) { return QString::fromUtf8(bytes).toUtf8() == bytes; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--version") {
        std::printf("wordrop-set-password %s\n", WORDROP_VERSION);
        return 0;
    }
    if (argc > 1) {
        const QByteArray argument = argv[1];
        // Help counts only as the sole argument: "--help" alone prints to standard output and ends
        // with 0, while "--help x" prints the same text to standard error and ends with 2.
        const bool help = argc == 2 && (argument == "--help" || argument == "-h");
        std::fprintf(help ? stdout : stderr,
            "Usage: wordrop-set-password\n"
            "Asks for a new password of the Wordrop word editor and stores its hash in\n"
            "%s\n",
            qPrintable(EditorPassword::Locations::userFile()));
        return help ? 0 : 2;
    }

    const QString file = EditorPassword::Locations::userFile();
    if (file.isEmpty())
        return failWith("there is no folder for the user's settings (is HOME set?)");

    Secret password;
    if (::isatty(STDIN_FILENO)) {
        Secret again;
        const EchoOff echo;
        if (!echo.off())
            return failWith("cannot turn off the echo of the terminal");
        // Prompts go to standard error, which leaves standard output to the closing message.
        std::fputs("New editor password: ", stderr);
        std::fflush(stderr);
        if (readLine(password) != LineRead::Line)
            return failWith("no password was given; nothing was changed");
        std::fputs("Type it again: ", stderr);
        std::fflush(stderr);
        if (readLine(again) != LineRead::Line)
            return failWith("no password was given; nothing was changed");
        if (password.bytes() != again.bytes())
            return failWith("the two passwords differ; nothing was changed");
    } else {
        const LineRead read = readLine(password);
        if (read == LineRead::Failed)
            return failWith("standard input could not be read; nothing was changed");
        if (read == LineRead::EndOfInput)
            return failWith("no password was given; nothing was changed");
    }

    // Two empty lines on a terminal match each other, so they pass the comparison above and are
    // stopped here.
    if (password.bytes().isEmpty())
        return failWith("the password must not be empty; nothing was changed");
    // The editor hashes the UTF-8 bytes of what is typed into its box.
    if (!isUtf8(password.bytes()))
        return failWith("the password is not UTF-8 text; nothing was changed");

    const std::optional<QByteArray> hash = EditorPassword::hash(password.bytes());
    // Once the hash is made the plain bytes have no further use, so they go before any of the
    // returns below.
    password.wipe();
    if (!hash)
        return failWith("the password could not be hashed; nothing was changed");

    if (const std::optional<QString> error = EditorPassword::write(file, *hash))
        return failWith(qPrintable(*error));
    std::printf("The new editor password is set in %s\n", qPrintable(file));
    return 0;
}
