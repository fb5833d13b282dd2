// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/screen.h"

namespace doubles {

// Stands for a screen that the screen under test only shows and hides.
class BlankScreen final : public Screen {
public:
    using Screen::Screen;
};

} // namespace doubles
