// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring.h"

#include "editor/create.h"
#include "editor/form1.h"
#include "editor/word_list/word_list_screen.h"
#include "game/rules/random_source.h"
#include "game/wordrop2.h"
#include "shell/screen_registry.h"
#include "shell/wordrop1.h"
#include "store/word_store.h"

#include <memory>

void registerScreens(ScreenRegistry& registry, WordStore& store, const Clock& clock,
    RandomSource& random, const SettingsFiles& passwordFiles)
{
    registry.setFactory(ScreenId::Title,
        [](ScreenRegistry& screens) { return std::make_unique<Wordrop1>(screens); });
    registry.setFactory(ScreenId::Game, [&store, &clock, &random](ScreenRegistry& screens) {
        return std::make_unique<Wordrop2>(screens, store, clock, random);
    });
    registry.setFactory(ScreenId::Password, [passwordFiles](ScreenRegistry& screens) {
        return std::make_unique<Form1>(
            screens, EditorPassword(passwordFiles, &EditorPassword::verify));
    });
    registry.setFactory(ScreenId::Editor,
        [&store](ScreenRegistry& screens) { return std::make_unique<Create>(screens, store); });
    // The list's folder is the working directory, where the store stands; the lists that come
    // with Wordrop are found from the program's own folder.
    registry.setFactory(ScreenId::WordList, [&store](ScreenRegistry& screens) {
        return std::make_unique<WordListScreen>(
            screens, store, ListChanges::inWorkingDirectory(), installedTextListsOfThisProgram());
    });
}
