// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
    QByteArray record; // accepted: the word's bytes in its record
    qsizetype length = 0; // the characters counted in the text
    // Invisible: its code point ("U+000D"); Unstorable: as a message shows it; UnguessableDigit:
    // the digit.
    QString character;

    bool accepted() const { return !refusal; }
};

// Judges the text as given, in its composed form: a letter typed as a base and a combining
// accent is the one character the list stores for it. Nothing is trimmed, so blanks are counted
// and stored like any other character. Readers of text lists trim their lines before asking.
//
// A plain word of one to nine letters A to Z, most of any list, is judged from its bytes alone;
// every other text by the whole rule. The two give the same verdict on every text.
NewWordVerdict judgeNewWord(const QString& text);

// The whole rule, which judgeNewWord takes for any text that is not plain: for holding the two
// alike.
NewWordVerdict judgeNewWordByWholeRule(const QString& text);

// The most bytes a plain word has: one a letter.
inline constexpr qsizetype MostPlainWordBytes = 9;

// The same plain path for a text given as its UTF-8 bytes, with no string made: where they are
// one to nine letters A to Z in either case, each is one character and one byte of its record,
// and they are put into into (room for MostPlainWordBytes) upper-cased, as the record holds them;
// returns how many. Returns 0 for every other text, which takes judgeNewWord.
qsizetype plainWordBytes(QByteArrayView utf8, char* into);
