// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop: starts the game in the folder that holds the player's word list. Where the list is
// there the game starts at once; where it is not, wordrop-words prepare sets the folder up with
// the shipped list first. A failure is written to standard error and shown in a box, since a
// player who started from the menu sees no terminal.

#include "tools/launcher/launcher_steps.h"
#include "wordrop_version.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

const char Usage[] = "Usage: wordrop [--help | --version]\n";
const char Help[]
    = "Starts the Wordrop word-guessing game in the folder that holds your word list,\n"
      "${XDG_DATA_HOME:-~/.local/share}/wordrop, and puts the default list there on the\n"
      "first run. wordrop-set-password sets the word editor's password, and wordrop-words\n"
      "shows, checks and changes your word list. See wordrop(6).\n";

// The box is a program of its own: whatever becomes of it (with no display the toolkit aborts
// it), the launcher's status stays 1.
int fail(const launcher::Programs& programs, const std::string& text)
{
    std::fprintf(stderr, "wordrop: %s\n", text.c_str());
    std::fflush(stderr);
    // A platform that shows nothing to anyone would leave the box waiting for ever.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform
        && (std::string_view(platform) == "offscreen" || std::string_view(platform) == "minimal"))
        return 1;
    if (!programs.box.empty())
        launcher::runWithInput(programs.box, text);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const std::string_view argument = argv[1];
        if (argc == 2 && argument == "--version") {
            std::printf("wordrop %s\n", WORDROP_VERSION);
            return 0;
        }
        if (argc == 2 && (argument == "--help" || argument == "-h")) {
            std::printf("%s%s", Usage, Help);
            return 0;
        }
        std::fputs(Usage, stderr);
        return 2;
    }

    const launcher::Programs programs = launcher::programsBeside(launcher::thisProgram());
    const launcher::Folder folder
        = launcher::playerFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.path.empty())
        return fail(programs, folder.problem + '.');
    if (!launcher::holdsList(folder.path)) {
        // The first run, or one after a first run that was cut short.
        const launcher::Ran prepared
            = launcher::runQuietly(programs.words, { "prepare" }, "wordrop-words");
        if (prepared.status != 0)
            return fail(programs,
                prepared.said.empty() ? "The program \"" + programs.words
                        + "\" that sets up your word list ended before it was done."
                                      : prepared.said);
    }

    if (::chdir(folder.path.c_str()) != 0)
        return fail(programs,
            "The folder for your word list, \"" + folder.path + "\", could not be entered ("
                + std::strerror(errno) + ").");
    // The game itself takes no command line, and no shell stands between.
    char* const gameArguments[] = { const_cast<char*>(programs.game.c_str()), nullptr };
    ::execv(programs.game.c_str(), gameArguments);
    return fail(programs,
        "The game program \"" + programs.game + "\" could not be started (" + std::strerror(errno)
            + ").");
}
