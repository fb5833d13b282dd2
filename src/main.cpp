// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/clock.h"
#include "game/rules/random_source.h"
#include "settings/settings_files.h"
#include "shell/accessible_event_gate.h"
#include "shell/dialogs.h"
#include "shell/layout.h"
#include "shell/program_icon.h"
#include "shell/screen_registry.h"
#include "store/word_store.h"
#include "wiring.h"
#include "wordrop_build.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wordrop"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(build::ApplicationId));
    // The program ends only through its own buttons (or a full-screen window being closed).
    QApplication::setQuitOnLastWindowClosed(false);
    layout::prepareApplication();
    // Before any window: nothing typed into a password box ever reaches a screen reader, and a
    // screen's building is not told to one.
    AccessibleEventGate accessibleEvents;

    MessageBoxDialogs dialogs;
    ScreenRegistry registry(dialogs, [](int status) { QCoreApplication::exit(status); });
    WordStore store = WordStore::inWorkingDirectory();
    SystemClock clock;
    MersenneRandom random;

    registerScreens(registry, store, clock, random, SettingsFiles::standard());

    registry.show(ScreenId::Title);
    applyProgramIconAfterFirstFrame(registry.screen(ScreenId::Title));
    return QApplication::exec();
}
