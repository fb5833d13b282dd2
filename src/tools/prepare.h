// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/installed/installed_lists.h"

#include <QString>

// What the first run does with a player's folder: makes it when makeFolder says so and it is
// not there, then, through the store, seeds it with the shipped list when neither file is there
// (the words first, the count last, nothing replaced), or mends a seed cut short between the
// two. A list that is there is never touched.
struct Prepared {
    QString failure; // empty when the folder is ready
    bool seeded = false;

    static Prepared folder(const QString& path, bool makeFolder, const QString& shippedList);
};
