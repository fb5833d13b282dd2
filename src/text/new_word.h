// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What every writer of the word list asks of a word before storing it: the add-word screen, the
// seed tool and any later one. Each writer words the refusal itself, in its own setting.
struct NewWordVerdict {
    // In the order the checks are made: the first that fails is the one reported.
    enum class Refusal {
        TooLong, // more characters than a word may have (characters::MaxPerWord)
        Empty,
        Invisible, // holds a control or format character, which no guess can type
        Unstorable, // holds a character the words file has no byte for, once upper-cased
        // Holds a digit from 1 to 9: the game refuses those as guesses, so no game on the word
        // could ever be won.
        UnguessableDigit,
    };

    std::optional<Refusal> refusal; // nothing when the word is accepted
    QString word; // accepted: the word as the list stores it, in upper case
    qsizetype length = 0; // the characters counted in the text
    // Invisible: its code point ("U+000D"); Unstorable: as a message shows it; UnguessableDigit:
    // the digit.
    QString character;

    bool accepted() const { return !refusal; }
};

// Judges the text exactly as given: nothing is trimmed, so blanks are counted and stored like
// any other character. Readers of text lists trim their lines before asking.
NewWordVerdict judgeNewWord(const QString& text);
