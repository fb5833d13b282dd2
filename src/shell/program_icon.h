// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

class QWidget;

// The program's icon, from the PNG renderings built into the program (reading the SVG would
// need Qt's SVG module, which the program does not depend on).
QIcon programIcon();

// Gives every window of the program its icon, for task bars and window switchers.
void applyProgramIcon();

// Gives every window its icon once the window's first frame is out: decoding the renderings
// is no part of the time before the player sees the window.
void applyProgramIconAfterFirstFrame(QWidget* window);
