// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settings_files.h"

class Clock;
class RandomSource;
class ScreenRegistry;
class WordStore;

// Gives the registry a factory for each of the program's screens. The game draws its word from the
// store, seeded by the clock through the random source; the add-word screen writes to the same
// store; the password window reads the password from the given files. The registry must not outlive
// any of them.
void registerScreens(ScreenRegistry& registry, WordStore& store, const Clock& clock,
    RandomSource& random, const SettingsFiles& passwordFiles);
