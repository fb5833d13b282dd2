// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

enum class ScreenId { Title, Game, Password, Editor, WordList };

// What is written about each screen once, whichever code needs it.
struct ScreenRow {
    ScreenId id;
    const char* name; // the id as a message names it
    const char* accessibleName; // what a screen reader says of the window
};

// One row per screen, in the order of the ids' values: a new screen adds its id above, its case
// to the switch below and its row here, and the registry, the tests and the accessible names
// follow.
inline constexpr std::array ScreenTable {
    ScreenRow { ScreenId::Title, "Title", "Wordrop title" },
    ScreenRow { ScreenId::Game, "Game", "Wordrop game" },
    ScreenRow { ScreenId::Password, "Password", "Wordrop password" },
    ScreenRow { ScreenId::Editor, "Editor", "Wordrop add a word" },
    ScreenRow { ScreenId::WordList, "WordList", "Wordrop word list" },
};

inline constexpr std::size_t ScreenCount = ScreenTable.size();

inline constexpr std::array<ScreenId, ScreenCount> AllScreenIds = [] {
    std::array<ScreenId, ScreenCount> ids {};
    for (std::size_t i = 0; i < ScreenCount; ++i)
        ids[i] = ScreenTable[i].id;
    return ids;
}();

namespace screenTable {

// Whether the value is one of ScreenId's. The switch has no default, so an id added to ScreenId
// and not here is a compiler warning (an error in CI); once it is here, the check below asks for
// its row.
constexpr bool isScreenId(ScreenId id)
{
    switch (id) {
    case ScreenId::Title:
    case ScreenId::Game:
    case ScreenId::Password:
    case ScreenId::Editor:
    case ScreenId::WordList:
        return true;
    }
    return false;
}

constexpr bool everyIdHasItsRow()
{
    for (std::size_t i = 0; i < ScreenCount; ++i) {
        if (static_cast<std::size_t>(ScreenTable[i].id) != i)
            return false;
    }
    return !isScreenId(static_cast<ScreenId>(ScreenCount));
}

} // namespace screenTable

static_assert(screenTable::everyIdHasItsRow(),
    "ScreenTable must have one row for every ScreenId, in the order of their values");

// The row of the screen.
constexpr const ScreenRow& screenRow(ScreenId id)
{
    return ScreenTable[static_cast<std::size_t>(id)];
}
