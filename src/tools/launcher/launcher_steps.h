// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The launcher's steps, in the C++ standard library and POSIX alone, so that starting the game
// costs no more than the game's own start.
namespace launcher {

// The folder of the player's list: ${XDG_DATA_HOME:-$HOME/.local/share}/wordrop, by the rule
// wordrop-words keeps (PlayerFolder), with the same reasons where there is none. A null
// variable is one that is not set.
struct Folder {
    std::string path; // empty when there is none
    std::string problem; // why there is none
};
Folder playerFolder(const char* xdgDataHome, const char* home);

// The path without repeated or trailing slashes and without "." and ".." parts, read as text.
std::string cleanPath(std::string_view path);

// Whether both files of a list are in the folder: then there is nothing to set up.
bool holdsList(const std::string& folder);

// The programs the launcher starts, from its own place under the prefix: the game, the words
// command beside the launcher, and the program that shows a failure in a box.
struct Programs {
    std::string game;
    std::string words;
    std::string box;
};
Programs programsBeside(const std::string& self);
// The launcher's own file, not the link it may have been started through.
std::string thisProgram();

// Runs a program with its standard output thrown away, and gives back its status (-1 when it
// could not be run to its end) and what it wrote on standard error, each line without the
// program's own "NAME: " at its start.
struct Ran {
    int status;
    std::string said;
};
Ran runQuietly(
    const std::string& program, const std::vector<std::string>& arguments, std::string_view name);

// Runs a program with the text on its standard input, and waits for it to end.
void runWithInput(const std::string& program, std::string_view text);

} // namespace launcher
