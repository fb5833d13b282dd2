// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A word offered to the list, judged as the add-word screen judges it: the form it is stored
// in, or why it is refused, worded for the owner at a shell.
struct JudgedWord {
    QString stored; // upper case, as the editor stores it; empty when refused
    QString refusal; // empty when accepted

    bool accepted() const { return refusal.isEmpty(); }
};

JudgedWord judgeWordForList(const QString& text);
