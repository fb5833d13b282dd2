// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screen_registry.h"

#include <QGuiApplication>
#include <QScreen>

ScreenRegistry::ScreenRegistry(Dialogs& dialogs, Terminator terminator)
    : m_dialogs(dialogs)
    , m_terminator(std::move(terminator))
{
}

ScreenRegistry::~ScreenRegistry()
{
    for (QPointer<Screen>& screen : m_screens)
        delete screen.data();
}

bool ScreenRegistry::setFactory(ScreenId id, Factory factory)
{
    if (!factory)
        return false;
    m_factories[slot(id)] = std::move(factory);
    return true;
}

void ScreenRegistry::show(ScreenId id)
{
    if (m_ended)
        return;
    QPointer<Screen>& screen = m_screens[slot(id)];
    if (!screen) {
        const Factory& factory = m_factories[slot(id)];
        if (factory)
            screen = factory(*this).release();
        // Factories are called only here, so that no screen is made before its first showing;
        // one that makes nothing is found out now.
        if (!screen) {
            fail(QStringLiteral("Wordrop cannot make its %1 screen.")
                     .arg(QLatin1StringView(screenRow(id).name)));
            return;
        }
        screen->load();
        // A load action that failed has reported it and ended the program.
        if (m_ended)
            return;
    }

    if (screen->kind() == Screen::Kind::FullScreen) {
        // Some window systems (Xvfb with no window manager) ignore a bare full-screen
        // request, so the window is given the display's whole area itself.
        const QRect area
            = (screen->screen() ? screen->screen() : QGuiApplication::primaryScreen())->geometry();
        screen->setGeometry(area);
        screen->setFixedSize(area.size());
        screen->showFullScreen();
    } else {
        // A window the player minimised comes back as it was before; show() alone would leave
        // it minimised. (Going full-screen above clears that state by itself.)
        screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
        screen->show();
    }
    screen->raise();
    screen->activateWindow();
    m_shownAt[slot(id)] = ++m_showCount;
    screen->shown();
}

void ScreenRegistry::hide(ScreenId id)
{
    if (m_ended)
        return;
    if (Screen* screen = m_screens[slot(id)])
        screen->hide();
}

void ScreenRegistry::unload(ScreenId id)
{
    if (m_ended)
        return;
    QPointer<Screen>& screen = m_screens[slot(id)];
    if (!screen)
        return;
    screen->hide();
    // The screen may be the one whose handler asked for this: it goes once that handler returns.
    screen->deleteLater();
    screen = nullptr;
}

void ScreenRegistry::endProgram(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    for (Screen* screen : m_screens) {
        if (screen)
            screen->hide();
    }
    m_terminator(status);
}

void ScreenRegistry::message(const QString& text)
{
    if (!m_ended)
        m_dialogs.message(front(), text);
}

Answer ScreenRegistry::confirm(const QString& text)
{
    if (m_ended)
        return Answer::Cancel;
    return m_dialogs.confirm(front(), text);
}

std::optional<int> ScreenRegistry::choose(const QString& text, const QStringList& choices)
{
    if (m_ended)
        return std::nullopt;
    return m_dialogs.choose(front(), text, choices);
}

QString ScreenRegistry::openFile(const QString& caption, const QString& filter)
{
    if (m_ended)
        return {};
    return m_dialogs.openFile(front(), caption, filter);
}

QString ScreenRegistry::saveFile(const QString& caption, const QString& filter)
{
    if (m_ended)
        return {};
    return m_dialogs.saveFile(front(), caption, filter);
}

void ScreenRegistry::fail(const QString& text)
{
    message(text);
    endProgram(1);
}

Screen* ScreenRegistry::screen(ScreenId id) const { return m_screens[slot(id)]; }

bool ScreenRegistry::isShown(ScreenId id) const
{
    const Screen* screen = m_screens[slot(id)];
    return screen && screen->isVisible();
}

QWidget* ScreenRegistry::front() const
{
    QWidget* front = nullptr;
    unsigned newest = 0;
    for (std::size_t i = 0; i < ScreenCount; ++i) {
        Screen* screen = m_screens[i];
        if (screen && screen->isVisible() && m_shownAt[i] >= newest) {
            front = screen;
            newest = m_shownAt[i];
        }
    }
    return front;
}
