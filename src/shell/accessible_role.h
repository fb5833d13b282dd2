// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QLatin1StringView>

// Makes every widget of the class, and of the classes derived from it, report the role to
// screen readers; Qt would report a top-level screen as a Client and a drawn shape as a plain
// widget. Safe to call more than once.
void reportAccessibleRole(QLatin1StringView className, QAccessible::Role role);

class QWidget;

// Takes a control of a screen out of the screen's accessible tree, or puts it back. A control
// that shows nothing yet (a letter box of no letter, an empty miss box) would only be read out
// as an empty label.
void setInAccessibleTree(QWidget* control, bool inTree);
