// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/player_folder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>

struct SystemCalls;

// wordrop-words: the word list in its owner's hands. Everything but reading the process's own
// arguments and streams happens here, so a test runs the command in-process.
namespace wordsCommand {

inline constexpr int Done = 0;
inline constexpr int Refused = 1; // refused, or the list is damaged: nothing was written
inline constexpr int WrongUsage = 2;
inline constexpr int ChangedUnreported = 3; // the change was made; its report could not be written

struct Call {
    QStringList arguments; // without the program's name
    // The player's folder, used unless --folder names another.
    PlayerFolder playerFolder;
    // The folder of the list that ships with Wordrop, which prepare puts in place.
    QString shippedList;
    // All of standard input, read only when a list is to be taken from it ("-").
    std::function<std::optional<QByteArray>()> readInput;
    // Where results go as they are made (false: they could not be written); Outcome::out when
    // empty.
    std::function<bool(QByteArrayView)> output;
    // The system calls the list's changes go through; the real ones when empty.
    std::shared_ptr<const SystemCalls> calls;
};

struct Outcome {
    int status = Done;
    QByteArray out; // results, one item a line, UTF-8 (when the call gives no output)
    QByteArray err; // messages, each line "wordrop-words: ..."
    bool changed = false; // the list was changed
    bool outputFailed = false; // some results could not be written
};

Outcome run(const Call& call);

class Command;

// One operation of the command: its name, its operands as the help and the manual page write
// them, its line of help, and the handler that runs it.
struct Operation {
    const char* name;
    const char* operands; // "", "WORD...", "FILE" or "[--numbered]"
    const char* help; // a line break continues it on the next line of the help
    int least; // operands at least
    int most; // operands at most, -1 for any number
    int (Command::*handler)(const QStringList& operands);
};

// Every operation, in the order the help lists them.
std::span<const Operation> operations();

// The help, made from the table.
QByteArray helpText();

} // namespace wordsCommand
