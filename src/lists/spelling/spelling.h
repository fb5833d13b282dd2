// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// The two spellings (and vocabularies) Wordrop's word lists come in. A list holds one of them
// only, so that a player never has to guess which way a word is spelled.
enum class Spelling { American, British };

inline constexpr std::array<Spelling, 2> Spellings { Spelling::American, Spelling::British };

// "en-US" or "en-GB": the name the spelling's lists and folders carry.
std::string_view spellingTag(Spelling spelling);

// The list a player's first run starts with, chosen by the locale that names the player's
// language: LC_ALL, then LC_MESSAGES, then LANG, where a missing (null) or empty value counts as
// unset. English of Britain, Ireland, Australia, New Zealand or South Africa ("en_GB.UTF-8",
// "en_IE", "en_AU@euro" ...) gets the British list; every other locale, and none at all, the
// American one.
Spelling spellingForLocale(const char* lcAll, const char* lcMessages, const char* lang);
