// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/spoken_note.h"

#include "shell/accessible_role.h"

#include <QAccessible>

// Announces text by renaming a zero-size widget and showing it again.
SpokenNote::SpokenNote(QWidget* parent, const QString& name)
    : QWidget(parent)
{
    // A static is initialised once, so the role is reported by the first note constructed and not
    // by later ones.
    static const bool reported
        = (reportAccessibleRole(QLatin1StringView("SpokenNote"), QAccessible::Notification), true);
    Q_UNUSED(reported);
    setObjectName(name);
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing to say until the first note.
    hide();
}

void SpokenNote::say(const QString& text)
{
    // show() does nothing to a visible widget, so a second note needs this first.
    hide();
    setAccessibleName(text);
    show();
}

void SpokenNote::paintEvent(QPaintEvent*) { }
