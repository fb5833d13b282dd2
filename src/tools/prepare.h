// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/spelling/spelling.h"

#include <QString>

// Where an installed command finds the game program and the list that ships with it: both from
// the command's own folder (bin/ or games/ under the prefix), so an installed tree works under
// any root.
struct InstalledPaths {
    QString program;
    QString shippedList;

    static InstalledPaths ofThisProgram();

    // The shipped list of the spelling, in its folder beside the default list ("en-GB/"); the
    // default list itself where an installation has no such folder.
    QString listOf(Spelling spelling) const;
};

// The spelling of the list a first run starts with, from the player's locale.
Spelling spellingOfThisUser();

// What the first run does with a player's folder: makes it when makeFolder says so and it is
// not there, then, through the store, seeds it with the shipped list when neither file is there
// (the words first, the count last, nothing replaced), or mends a seed cut short between the
// two. A list that is there is never touched.
struct Prepared {
    QString failure; // empty when the folder is ready
    bool seeded = false;

    static Prepared folder(const QString& path, bool makeFolder, const QString& shippedList);
};
