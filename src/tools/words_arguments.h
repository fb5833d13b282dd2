// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/words_command.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wordsCommand {

// The command line of wordrop-words, read against the table of operations.
struct Arguments {
    enum class Ask { Run, Help, Version, WrongUsage };
    Ask ask = Ask::Run;
    QString wrongUsage; // for WrongUsage: what is wrong
    const Operation* operation = nullptr; // for Run
    QStringList operands;
    std::optional<QString> folder; // --folder
    bool numbered = false;

    static Arguments read(const QStringList& arguments);
};

} // namespace wordsCommand
