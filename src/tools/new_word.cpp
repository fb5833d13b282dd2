// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/new_word.h"

#include "text/characters.h"

// Judges one word for the list and gives back either its stored form or the refusal, worded for a
// shell. The checks run from length to emptiness to unfit characters to digits, and the first that
// fails returns at once. Just one of the two strings is filled, so accepted() need only look at
// the refusal.
JudgedWord judgeWordForList(const QString& text)
{
    const QString shown = characters::forDisplay(text);
    const qsizetype length = characters::count(text);
    if (length > characters::MaxPerWord)
        return { {},
            QStringLiteral("\"%1\" has %2 characters; a word has at most %3")
                .arg(shown)
                .arg(length)
                .arg(characters::MaxPerWord) };
    if (text.isEmpty())
        return { {}, QStringLiteral("the word is empty") };
    if (const std::optional<characters::UnfitCharacter> unfit
        = characters::firstUnfitCharacter(text)) {
        const QString why = unfit->reason == characters::UnfitCharacter::Reason::Invisible
            ? QStringLiteral("holds the invisible character %1, which a player cannot type")
            : QStringLiteral("holds \"%1\", which the word list cannot store");
        return { {}, QStringLiteral("\"%1\" %2").arg(shown, why.arg(unfit->shown)) };
    }
    // The game refuses the digits 1 to 9 as guesses, so a word holding one could never be won.
    for (const QString& character : characters::split(text)) {
        if (character.size() == 1 && character.at(0) >= QLatin1Char('1')
            && character.at(0) <= QLatin1Char('9'))
            return { {},
                QStringLiteral("\"%1\" holds the digit %2, which the game never takes as a guess, "
                               "so no game could be won on it")
                    .arg(shown, character) };
    }
    // Only a text that is not empty and can be stored gets this far, so the stored form is never
    // empty: "straße" comes out as "STRAßE".
    return { characters::toUpperSimple(text), {} };
}
