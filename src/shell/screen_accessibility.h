// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/screen.h"

#include <QString>

// What a screen reader says of each screen's window: a name that tells the four apart.
QString screenAccessibleName(ScreenId id);

// Makes every screen's window report the Window role; Qt reports a top-level widget as a
// Client, which screen readers do not announce as a window. Safe to call more than once.
void installScreenAccessibility();
