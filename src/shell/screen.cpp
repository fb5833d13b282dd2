// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screen.h"

#include "shell/accessible_role.h"

#include <QCloseEvent>
#include <QEvent>

Screen::Screen(Screens& screens, ScreenId id, Kind kind)
    : QWidget(nullptr, kind == Kind::FullScreen ? Qt::Window | Qt::FramelessWindowHint : Qt::Window)
    , m_screens(screens)
    , m_id(id)
    , m_kind(kind)
{
    // Screen readers announce a screen as a window, by a name that tells it from the others.
    reportAccessibleRole(QLatin1StringView("Screen"), QAccessible::Window);
    setAccessibleName(QString::fromUtf8(screenRow(id).accessibleName));
}

bool Screen::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        activate();
    return QWidget::event(event);
}

void Screen::closeEvent(QCloseEvent* event)
{
    // The full-screen windows have no caption bar, so a close from the window system
    // (Alt+F4 under a window manager) is the player leaving the program.
    event->ignore();
    if (m_kind == Kind::FullScreen)
        m_screens.endProgram(0);
    else
        m_screens.hide(m_id);
}
