// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/dialogs.h"
#include "shell/screen.h"
#include "shell/screens.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

// Owns the screens: creates each on its first show, keeps it while hidden, and discards only
// when told to. Screens name each other by ScreenId, never hold each other.
class ScreenRegistry final : public Screens {
public:
    using Factory = std::function<std::unique_ptr<Screen>(ScreenRegistry&)>;
    // Ends the process's event loop with the status; tests plug in one that only records it.
    using Terminator = std::function<void(int status)>;

    ScreenRegistry(Dialogs& dialogs, Terminator terminator);
    ~ScreenRegistry();
    ScreenRegistry(const ScreenRegistry&) = delete;
    ScreenRegistry& operator=(const ScreenRegistry&) = delete;

    // Refuses an empty function, keeping the factory the id had: false then.
    bool setFactory(ScreenId id, Factory factory);

    // Loads the screen if needed (running its load action), shows it (bringing a minimised
    // window back) and brings it to the front as the active window. A screen that cannot be
    // made (no factory, or one that returns nothing) is a failure naming the screen.
    void show(ScreenId id) override;
    void hide(ScreenId id) override;
    // Discards the screen and all its state; the next show loads it afresh.
    void unload(ScreenId id) override;

    // Ends the program at once: every window vanishes and, from here on, every operation of the
    // registry does nothing, so a caller's remaining steps have no effect.
    void endProgram(int status) override;
    bool ended() const override { return m_ended; }

    // Modal boxes, parented to the screen in front.
    void message(const QString& text) override;
    Answer confirm(const QString& text) override;
    std::optional<int> choose(const QString& text, const QStringList& choices) override;
    QString openFile(const QString& caption, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& filter) override;
    // Reports a failure the program cannot go on from, then ends it with a non-zero status.
    void fail(const QString& text) override;

    // The screen if it is loaded, else null.
    Screen* screen(ScreenId id) const;
    bool isShown(ScreenId id) const;

private:
    static std::size_t slot(ScreenId id) { return static_cast<std::size_t>(id); }
    QWidget* front() const;

    Dialogs& m_dialogs;
    Terminator m_terminator;
    std::array<Factory, ScreenCount> m_factories;
    std::array<QPointer<Screen>, ScreenCount> m_screens;
    std::array<unsigned, ScreenCount> m_shownAt {};
    unsigned m_showCount = 0;
    bool m_ended = false;
};
