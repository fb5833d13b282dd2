// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/launcher/launcher_steps.h"

#include "store/list_files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace launcher {

namespace {

    // Builds the launcher's paths as plain text and runs other programs as child processes.
    // playerFolder and programsBeside put their paths together with cleanPath, the latter starting
    // from the path that thisProgram reads. runQuietly and runWithInput share one shape: a
    // close-on-exec pipe, a fork, an exec in the child, then waitFor in the parent. The parent
    // finishes with the pipe before it waits, since waiting first could leave both sides blocked,
    // the child on its pipe and the parent on the child.
    constexpr std::string_view ListFolder = "/wordrop";
    // The most of a program's messages kept: far more than any it writes.
    constexpr std::size_t MostSaid = 65536;

    int waitFor(pid_t child)
    {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR)
                return -1;
        }
        // A child ended by a signal has no exit status, so it gives -1, which a caller's test
        // against 0 counts as a failure.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Each line without the program's "NAME: ", and no line end after the last.
    std::string withoutName(std::string_view said, std::string_view name)
    {
        std::string lines;
        while (!said.empty()) {
            const std::size_t end = said.find('\n');
            std::string_view line = said.substr(0, end);
            said = end == std::string_view::npos ? std::string_view() : said.substr(end + 1);
            // The first test also guards the second: substr throws when its start lies beyond the
            // line's end. With the name "wordrop-words", "wordrop-words: no list" becomes "no
            // list".
            if (line.substr(0, name.size()) == name && line.substr(name.size(), 2) == ": ")
                line.remove_prefix(name.size() + 2);
            if (!lines.empty())
                lines += '\n';
            lines += line;
        }
        return lines;
    }

} // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the rule's order, as PlayerFolder's
Folder playerFolder(const char* xdgDataHome, const char* home)
{
    // An empty value has its terminating null first, so it falls through to HOME just as a
    // relative one does.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return { cleanPath(std::string(xdgDataHome) + std::string(ListFolder)), {} };
    if (!home)
        return { {}, "HOME is not set, so there is no folder for your word list" };
    if (home[0] == '\0')
        return { {}, "HOME is empty, so there is no folder for your word list" };
    if (home[0] != '/')
        return { {},
            "HOME (\"" + std::string(home)
                + "\") is not an absolute path, so there is no folder for your word list" };
    return { cleanPath(std::string(home) + "/.local/share" + std::string(ListFolder)), {} };
}

std::string cleanPath(std::string_view path)
{
    // Noted now, because the loop below uses the path up. "/a//b/./../c/" leaves the parts a and c
    // and gives "/a/c"; links are not followed, so ".." drops the name before it, even a link's.
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t end = path.find('/');
        const std::string_view part = path.substr(0, end);
        path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Above the root or the start, the part is kept, as Qt keeps it.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string cleaned = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            cleaned += '/';
        cleaned += parts[i];
    }
    // With no part left, as from "" or "a/..", a relative path becomes "."; the root stays "/".
    return cleaned.empty() ? "." : cleaned;
}

bool holdsList(const std::string& folder)
{
    struct stat info { };
    // lstat does not follow links, so a link counts as there even when its target is missing. One
    // file without the other gives false, and the launcher then runs prepare.
    return ::lstat((folder + '/' + listFiles::Count).c_str(), &info) == 0
        && ::lstat((folder + '/' + listFiles::Words).c_str(), &info) == 0;
}

Programs programsBeside(const std::string& self)
{
    // "/usr/bin/wordrop" gives the commands folder "/usr/bin" and the prefix "/usr".
    const std::string commands = self.substr(0, self.rfind('/'));
    const std::string prefix = cleanPath(commands + "/..");
    return { cleanPath(prefix + "/" WORDROP_PREFIX_TO_PROGRAM), commands + "/wordrop-words",
        cleanPath(prefix + "/" WORDROP_PREFIX_TO_BOX) };
}

std::string thisProgram()
{
    std::array<char, PATH_MAX> self {};
    // readlink writes no terminating null, so the string is made from the size it returns.
    const ssize_t size = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    return size > 0 ? std::string(self.data(), std::size_t(size)) : std::string();
}

Ran runQuietly(
    const std::string& program, const std::vector<std::string>& arguments, std::string_view name)
{
    std::array<int, 2> said {};
    if (::pipe2(said.data(), O_CLOEXEC) != 0)
        return { -1, {} };
    // Holds pointers into shownName and arguments, so both must stay unchanged until the exec.
    std::vector<char*> argv;
    const std::string shownName(name);
    argv.push_back(const_cast<char*>(shownName.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(said[0]);
        ::close(said[1]);
        return { -1, {} };
    }
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nothing < 0 || ::dup2(nothing, STDOUT_FILENO) < 0 || ::dup2(said[1], STDERR_FILENO) < 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        // Reached only when execv fails. The message goes through the same pipe and starts with
        // the name, so withoutName strips it like the program's own.
        const std::string why = shownName + ": The program \"" + program
            + "\" that sets up your word list could not be started (" + std::strerror(errno)
            + ").\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, why.data(), why.size());
        ::_exit(127);
    }
    ::close(said[1]);
    std::string text;
    std::array<char, 4096> block {};
    for (;;) {
        const ssize_t got = ::read(said[0], block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // Beyond the bound the bytes are read and dropped; if reading stopped, the child could
        // block on a full pipe and never end.
        if (text.size() < MostSaid)
            text.append(block.data(), std::size_t(got));
    }
    ::close(said[0]);
    return { waitFor(child), withoutName(text, name) };
}

void runWithInput(const std::string& program, std::string_view text)
{
    std::array<int, 2> input {};
    if (::pipe2(input.data(), O_CLOEXEC) != 0)
        return;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    if (child == 0) {
        // Where the box cannot be shown (no display), the toolkit ends it by abort: no core.
        const rlimit none { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &none);
        if (::dup2(input[0], STDIN_FILENO) < 0)
            ::_exit(127);
        char name[] = "wordrop";
        char* const argv[] = { name, nullptr };
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    ::close(input[0]);
    // A box that ends before it has read everything must not end the launcher.
    struct sigaction ignore { };
    // Set after the fork, since an ignored signal stays ignored across an exec and the box would
    // inherit it.
    ignore.sa_handler = SIG_IGN;
    struct sigaction before { };
    ::sigaction(SIGPIPE, &ignore, &before);
    std::string_view left = text;
    while (!left.empty()) {
        const ssize_t written = ::write(input[1], left.data(), left.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        left.remove_prefix(std::size_t(written));
    }
    ::close(input[1]);
    ::sigaction(SIGPIPE, &before, nullptr);
    // The input is closed by now: the box reads to its end before it shows anything. How the box
    // ended is not passed on.
    waitFor(child);
}

} // namespace launcher
