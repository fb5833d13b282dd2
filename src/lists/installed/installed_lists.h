// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/spelling/spelling.h"

#include <QList>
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

// One of the plain text lists that come with Wordrop: a spelling's words at one level, or all
// of them.
struct InstalledList {
    QString name; // "Easy words, British spelling"
    QString path;
};

// The text lists that come with Wordrop, British first, each from easy to hard and then all the
// words: those of share/games/wordrop/lists/ in the installation the program in programFolder
// stands in, or else the build tree's. Only the files that are there.
QList<InstalledList> installedTextLists(const QString& programFolder);

// The same from the folder of the running program.
QList<InstalledList> installedTextListsOfThisProgram();
