// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/spelling/spelling.h"

#include <algorithm>
#include <cctype>

namespace {

// Compares without regard to case; texts of different lengths are never equal. The casts are
// needed because tolower is undefined for negative char values.
bool sameLetters(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x))
            == std::tolower(static_cast<unsigned char>(y));
    });
}

// A locale name is language[_territory][.codeset][@modifier].
bool isBritishEnglish(std::string_view locale)
{
    // "en_AU@euro" is cut to "en_AU"; without either mark, end is npos and substr keeps the whole
    // name.
    const std::size_t end = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, end);
    const std::size_t underscore = name.find('_');
    // A bare "en" names no territory, so it is not taken as British.
    if (underscore == std::string_view::npos || !sameLetters(name.substr(0, underscore), "en"))
        return false;
    const std::string_view territory = name.substr(underscore + 1);
    constexpr std::array<std::string_view, 5> british { "GB", "IE", "AU", "NZ", "ZA" };
    return std::ranges::any_of(
        british, [territory](std::string_view t) { return sameLetters(territory, t); });
}

} // namespace

std::string_view spellingTag(Spelling spelling)
{
    return spelling == Spelling::British ? "en-GB" : "en-US";
}

Spelling spellingForLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : { lcAll, lcMessages, lang }) {
        // The first value that is set decides alone: "de_DE" in lcAll gives American even where
        // lang is "en_GB".
        if (value != nullptr && *value != '\0')
            return isBritishEnglish(value) ? Spelling::British : Spelling::American;
    }
    return Spelling::American;
}
