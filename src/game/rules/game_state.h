// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/rules/clock.h"
#include "game/rules/random_source.h"
#include "store/result.h"
#include "text/characters.h"

#include <QString>
#include <QStringList>

#include <array>
#include <set>
#include <variant>
#include <vector>

class WordStore;

// The parts of the figure, in the order in which misses show them: miss k (counted from 1)
// shows the part of value k - 1. The tenth miss is the loss.
enum class FigurePart { Head, Neck, LeftArm, RightArm, Body, LeftLeg, RightLeg, LeftEye, RightEye };

// One box for each character of the longest word.
inline constexpr int LetterBoxes = characters::MaxPerWord;
inline constexpr int MissBoxes = 10;
inline constexpr int FigureParts = static_cast<int>(FigurePart::RightEye) + 1;

namespace effect {
struct Message {
    QString text;
    bool operator==(const Message&) const = default;
};
struct ClearEntry {
    bool operator==(const ClearEntry&) const = default;
};
struct SetEntry {
    QString text;
    bool operator==(const SetEntry&) const = default;
};
struct SetEndWord {
    QString text;
    bool operator==(const SetEndWord&) const = default;
};
struct RevealLetter {
    int index;
    QString character;
    bool operator==(const RevealLetter&) const = default;
};
struct RecordMiss {
    int index;
    QString character;
    bool operator==(const RecordMiss&) const = default;
};
struct ShowPart {
    FigurePart part;
    bool operator==(const ShowPart&) const = default;
};
struct ShowLoss {
    bool operator==(const ShowLoss&) const = default;
};
struct ShowWin {
    bool operator==(const ShowWin&) const = default;
};
} // namespace effect

using Effect = std::variant<effect::Message, effect::ClearEntry, effect::SetEntry,
    effect::SetEndWord, effect::RevealLetter, effect::RecordMiss, effect::ShowPart,
    effect::ShowLoss, effect::ShowWin>;

// What judging one guess does, in the order the game screen must perform it.
using GuessOutcome = std::vector<Effect>;

// One game: the secret word and what the game screen shows of it.
struct GameState {
    QString word;
    QStringList wordCharacters; // the word split into characters, at most LetterBoxes of them
    std::array<QString, LetterBoxes> letters;
    int misses = 0;
    std::array<QString, MissBoxes> missed;
    bool finished = false;

    // The figure parts shown so far: one for each miss, in their order, at most all of them.
    // Worked out from the misses, so the two can never disagree.
    std::set<FigurePart> shown() const;

    // A game of this word with nothing guessed yet. The word must have at most nine characters.
    static GameState forWord(const QString& word);
};

// Seeds the draw from the clock, reads the count, draws a record and reads it as the word.
// Fails on any failure of the word list, on an empty list, and on a word of more than nine
// characters, which the nine letter boxes cannot show.
Result<GameState> startGame(const WordStore& store, const Clock& clock, RandomSource& random);

// Judges the text of the entry box. Changes the state as the guess requires; a refused guess
// changes nothing, and a finished game ignores every guess.
GuessOutcome judgeGuess(GameState& state, const QString& text);
