// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A note that a screen reader speaks and nobody sees: a control of no size that paints nothing
// and never takes the focus, reported to screen readers as a notification whose name is the
// text. A screen reader speaks a notification each time it is shown, so say() hides it, names it
// and shows it again, and the same text twice in a row is spoken twice.
class SpokenNote final : public QWidget {
    Q_OBJECT
public:
    SpokenNote(QWidget* parent, const QString& name);

    // Speaks the text. A screen reader cuts short what it is saying for what comes after, so a
    // screen says its note last, after every other change of the same action.
    void say(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};
