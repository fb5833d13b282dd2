// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/game_state.h"

#include "store/word_store.h"
#include "text/characters.h"

#include <algorithm>

namespace {

bool isRefusedDigit(const QString& text)
{
    return text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'9';
}

// The boxes the word fills; a word never has more characters than there are boxes, but the
// rules must not write past the last box even if one did.
int wordLength(const GameState& state)
{
    return int(std::min<qsizetype>(state.wordCharacters.size(), LetterBoxes));
}

bool allLettersShown(const GameState& state)
{
    const int length = wordLength(state);
    for (int i = 0; i < length; ++i) {
        if (state.letters[i].isEmpty())
            return false;
    }
    return true;
}

} // namespace

GameState GameState::forWord(const QString& word)
{
    GameState state;
    state.word = word;
    state.wordCharacters = characters::split(word);
    return state;
}

std::set<FigurePart> GameState::shown() const
{
    std::set<FigurePart> parts;
    for (int k = 0; k < std::min(misses, FigureParts); ++k)
        parts.insert(static_cast<FigurePart>(k));
    return parts;
}

Result<GameState> startGame(const WordStore& store, const Clock& clock, RandomSource& random)
{
    random.seed(clock.secondsSinceMidnight());

    Result<GameWord> drawn
        = store.readGameWord([&random](int count) { return drawIndex(count, random.next53()); });
    if (!drawn)
        return drawn.error();

    const qsizetype length = characters::count(drawn.value().word);
    if (length > LetterBoxes) {
        // The message spells out the number of letter boxes.
        static_assert(LetterBoxes == 9);
        StoreError tooLong { QStringLiteral("Record %1 of the word list \"%2\" holds a word of %3 "
                                            "characters; the game can show at most nine.")
                                 .arg(drawn.value().index)
                                 .arg(store.shownPath(WordStore::WordsFileName))
                                 .arg(length) };
        tooLong.damaged = true;
        return tooLong;
    }
    return GameState::forWord(drawn.value().word);
}

GuessOutcome judgeGuess(GameState& state, const QString& text)
{
    // Both end displays hide the entry box, so no guess should arrive; should one, the
    // outcome of the game stands.
    if (state.finished)
        return {};

    // An empty box keeps its (empty) text; a refused digit is cleared away.
    const effect::Message enterALetter { QStringLiteral("Please enter a letter") };
    if (text.isEmpty())
        return { enterALetter };
    // "0" is not refused: it is judged like any other single character.
    if (isRefusedDigit(text))
        return { enterALetter, effect::ClearEntry {} };
    if (characters::count(text) > 1) {
        return { effect::ClearEntry {},
            effect::Message { QStringLiteral("Please enter only a single letter") } };
    }

    GuessOutcome outcome;
    outcome.push_back(effect::SetEndWord { QStringLiteral("LOSE") });
    // The upper case the editor stores words in, so every letter of a stored word can be
    // guessed. A character the word list cannot hold is upper-cased all the same and judged.
    const QString guess = characters::toUpperSimple(text);
    outcome.push_back(effect::SetEntry { guess });

    // The word itself is not upper-cased: a lower-case letter stored in it can never be guessed.
    bool found = false;
    const int length = wordLength(state);
    for (int i = 0; i < length; ++i) {
        if (state.wordCharacters.at(i) == guess) {
            state.letters[i] = guess;
            outcome.push_back(effect::RevealLetter { i, guess });
            found = true;
        }
    }
    if (!found) {
        outcome.push_back(effect::RecordMiss { state.misses, guess });
        state.missed[state.misses] = guess;
        ++state.misses;
    }
    outcome.push_back(effect::ClearEntry {});

    if (found) {
        if (allLettersShown(state)) {
            outcome.push_back(effect::ShowWin {});
            state.finished = true;
        }
        return outcome;
    }

    // This miss is counted already: the first nine show their parts in turn.
    if (state.misses <= FigureParts) {
        outcome.push_back(effect::ShowPart { static_cast<FigurePart>(state.misses - 1) });
    } else {
        // The tenth miss. The win test does not follow the loss: an empty word, whose row of
        // boxes is always complete, would otherwise show the win on top of the loss.
        outcome.push_back(effect::ShowLoss {});
        state.finished = true;
    }
    return outcome;
}
