// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class QAccessibleEvent;

// Keeps what is typed into a box in password mode from every assistive technology. Qt tells a
// screen reader the characters inserted into and removed from an entry, in password mode too,
// and a screen reader speaks them; while a guard lives, every accessibility event of the
// program passes through it, and those of a password box carry only its mask, one mask
// character for each character typed. Every other event goes on as it came. One guard at a
// time, for the life of the program.
class SecretTextGuard {
public:
    SecretTextGuard();
    ~SecretTextGuard();
    SecretTextGuard(const SecretTextGuard&) = delete;
    SecretTextGuard& operator=(const SecretTextGuard&) = delete;

    // The event to pass on in place of this one: a text change of a box in password mode with
    // its texts masked; null for any other event, which goes on unchanged.
    static std::unique_ptr<QAccessibleEvent> masked(QAccessibleEvent* event);

    // What the guard does with each event: passes it on, masked where it must be, to the
    // handler that was installed before the guard, or to the program's accessibility bridge.
    static void pass(QAccessibleEvent* event);
};
