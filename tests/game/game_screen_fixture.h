// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/rules/random_source.h"
#include "game/wordrop2.h"
#include "scripted_dialogs.h"
#include "shell/wordrop1.h"
#include "store/word_store.h"
#include "support/draw_doubles.h"
#include "wiring.h"
#include "work_dir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The program's screens, wired as the program wires them, in a working directory of their
// own, with recorded message boxes and end of the program, and a draw that takes the records it
// is told to (the last one unless told otherwise). The tests here drive the title and game
// screens.
class GameScreen {
public:
    static constexpr std::uint64_t Last = doubles::LastDraw;

    GameScreen()
    {
        registerScreens(t.registry, store, clock, random, passwordLocations);
        t.registry.show(ScreenId::Title);
    }

    // "START WORDROP" on the title screen.
    void start()
    {
        Screen* title = t.registry.screen(ScreenId::Title);
        QTest::mouseClick(title->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        game = t.registry.screen(ScreenId::Game);
    }

    template <typename T = QWidget> T* control(const QString& name) const
    {
        T* widget = game ? game->findChild<T*>(name) : nullptr;
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QLineEdit* quess() const { return control<QLineEdit>(QStringLiteral("quess")); }
    QString letter(int i) const
    {
        return control<QLabel>(QStringLiteral("Label%1").arg(i))->text();
    }
    QString missed(int k) const { return control<QLabel>(QStringLiteral("box%1").arg(k))->text(); }

    WorkDir dir;
    WordStore store = WordStore::inWorkingDirectory();
    doubles::FixedClock clock { 43200.25 };
    // Draws the records it is told to, one per game; the last record once the script runs out.
    doubles::ScriptedRandom random;
    TestRegistry t;
    QPointer<Screen> game;
    // The whole program is wired, but the game's tests never open the editor: no password file
    // is there.
    SettingsFiles passwordLocations { dir.path() + QStringLiteral("/user.conf"),
        dir.path() + QStringLiteral("/system.conf"), {} };
};
