// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/new_word.h"

#include "text/characters.h"

NewWordVerdict judgeNewWord(const QString& text)
{
    NewWordVerdict verdict;
    verdict.length = characters::count(text);
    // The length comes first: a text far too long is refused for that, whatever it holds.
    if (verdict.length > characters::MaxPerWord) {
        verdict.refusal = NewWordVerdict::Refusal::TooLong;
        return verdict;
    }
    if (verdict.length == 0) {
        verdict.refusal = NewWordVerdict::Refusal::Empty;
        return verdict;
    }
    if (const std::optional<characters::UnfitCharacter> unfit
        = characters::firstUnfitCharacter(text)) {
        verdict.refusal = unfit->reason == characters::UnfitCharacter::Reason::Invisible
            ? NewWordVerdict::Refusal::Invisible
            : NewWordVerdict::Refusal::Unstorable;
        verdict.character = unfit->shown;
        return verdict;
    }
    // The same nine texts the game refuses as a guess; the digit 0 is a guess like any other.
    for (const QString& character : characters::split(text)) {
        if (character.size() == 1 && character.at(0) >= QLatin1Char('1')
            && character.at(0) <= QLatin1Char('9')) {
            verdict.refusal = NewWordVerdict::Refusal::UnguessableDigit;
            verdict.character = character;
            return verdict;
        }
    }
    verdict.word = characters::toUpperSimple(text);
    return verdict;
}
