// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/screen.h"

#include <QString>

class QWidget;

// What a screen reader says of each screen's window: a name that tells the four apart.
QString screenAccessibleName(ScreenId id);

// Makes every screen's window report the Window role; Qt reports a top-level widget as a
// Client, which screen readers do not announce as a window. Safe to call more than once.
void installScreenAccessibility();

// Takes a control of a screen out of the screen's accessible tree, or puts it back. A control
// that shows nothing yet (a letter box of no letter, an empty miss box) would only be read out
// as an empty label.
void setInAccessibleTree(QWidget* control, bool inTree);
