// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/dialogs.h"
#include "shell/screen_id.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a screen may ask of the screens around it: to show, hide or discard one of them by its
// ScreenId, to end the program, and to speak to the player through a box. ScreenRegistry is the
// program's; a screen knows no more of it than this.
class Screens {
public:
    Screens() = default;
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    virtual void show(ScreenId id) = 0;
    virtual void hide(ScreenId id) = 0;
    virtual void unload(ScreenId id) = 0;
    // Ends the program at once; from here on every operation does nothing.
    virtual void endProgram(int status) = 0;
    virtual bool ended() const = 0;

    // Modal boxes, parented to the screen in front.
    virtual void message(const QString& text) = 0;
    virtual Answer confirm(const QString& text) = 0;
    // A choice among the texts given, by its index; none when the player cancels.
    virtual std::optional<int> choose(const QString& text, const QStringList& choices) = 0;
    // Qt's own file dialogs; an empty path when none was chosen.
    virtual QString openFile(const QString& caption, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& filter) = 0;
    // Reports a failure the program cannot go on from, then ends it with a non-zero status.
    virtual void fail(const QString& text) = 0;

protected:
    ~Screens() = default;
    Screens(Screens&&) = default;
    Screens& operator=(Screens&&) = default;
};
