// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class QAccessibleEvent;

// Stands between the program's widgets and its accessibility bridge: while a gate lives, every
// accessibility event of the program passes through it, and goes on to a screen reader as it
// came, but for two kinds.
// - A box in password mode: Qt tells a screen reader the characters inserted into and removed
//   from an entry, in password mode too, and a screen reader speaks them. Its text changes go
//   on with the mask alone, one mask character for each character, so that nothing typed into
//   it ever reaches an assistive technology.
// - A window that was never shown: what a screen does to its controls while it is built and
//   loaded (names, descriptions, controls taken out of the tree) is held back. No screen reader
//   can know of a window before it is first shown, and reads it whole then; told of each change
//   before, it has a hundred events to take in first, and the screen's name comes late.
// One gate at a time, for the life of the program.
class AccessibleEventGate {
public:
    AccessibleEventGate();
    ~AccessibleEventGate();
    AccessibleEventGate(const AccessibleEventGate&) = delete;
    AccessibleEventGate& operator=(const AccessibleEventGate&) = delete;

    // The event to pass on in place of this one: a text change of a box in password mode with
    // its texts masked; null for any other event, which goes on unchanged.
    static std::unique_ptr<QAccessibleEvent> masked(QAccessibleEvent* event);

    // Whether the event is about a control of a window that has never been shown.
    static bool fromUnshownWindow(const QAccessibleEvent* event);

    // What the gate does with each event: holds it back, or passes it on, masked where it must
    // be, to the handler that was installed before the gate, or to the accessibility bridge.
    static void pass(QAccessibleEvent* event);
};
