// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/screen_id.h"
#include "shell/screens.h"

#include <QWidget>

// The program's Screens, which each screen's constructor is handed.
class ScreenRegistry;

// One of the program's windows, named by its ScreenId. It owns its controls and their handlers and
// reaches the other screens only through Screens (the program's ScreenRegistry).
class Screen : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        FullScreen, // covers the whole display, no border or caption, cannot be moved or resized
        Bordered, // an ordinary window with a caption
    };

    Screen(Screens& screens, ScreenId id, Kind kind);

    ScreenId id() const { return m_id; }
    Kind kind() const { return m_kind; }

    // Run once, right after the screen is made, before it is first shown.
    virtual void load() { }
    // Run by every show, after the screen is in front, whether or not it was already shown.
    virtual void shown() { }

protected:
    Screens& registry() const { return m_screens; }

    // Run each time the window becomes the active window.
    virtual void activate() { }

    bool event(QEvent* event) override;
    // A full-screen window closed through the window system ends the program; a bordered one
    // is only hidden.
    void closeEvent(QCloseEvent* event) override;

private:
    Screens& m_screens;
    ScreenId m_id;
    Kind m_kind;
};
