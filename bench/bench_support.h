// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/dialogs.h"

// Message boxes that nobody sees: every message is passed over and every question answered Yes,
// so an action runs its whole way as if the player agreed to everything.
class AgreeingDialogs final : public Dialogs {
public:
    void message(QWidget*, const QString&) override { }
    Answer confirm(QWidget*, const QString&) override { return Answer::Yes; }
};
