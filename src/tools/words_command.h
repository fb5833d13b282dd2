// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/player_folder.h"
#include "tools/text_list.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct SystemCalls;

// wordrop-words: the word list in its owner's hands. Everything but reading the process's own
// arguments and streams happens here, so a test runs the command in-process.
namespace wordsCommand {

inline constexpr int Done = 0;
inline constexpr int Refused = 1; // refused, or the list is damaged: nothing was written
inline constexpr int WrongUsage = 2;

struct Call {
    QStringList arguments; // without the program's name
    // The player's folder, used unless --folder names another.
    PlayerFolder playerFolder;
    // The folder of the list that ships with Wordrop, which prepare puts in place.
    QString shippedList;
    // Standard input, read block by block only when a list is to be taken from it ("-").
    TextList::Source readInput;
    // The system calls the list's changes go through; the real ones when empty.
    std::shared_ptr<const SystemCalls> calls;
};

struct Outcome {
    int status = Done;
    QByteArray out; // results, one item a line, UTF-8
    QByteArray err; // messages, each line "wordrop-words: ..."
};

Outcome run(const Call& call);

} // namespace wordsCommand
