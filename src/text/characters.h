// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A character is what the player sees as one: a whole grapheme cluster, never half of a
// UTF-16 surrogate pair.
namespace characters {

// The most characters a word may have: the game has a letter box for each, and the editor and
// the seed tool refuse a longer word.
inline constexpr int MaxPerWord = 9;

QStringList split(const QString& text);
qsizetype count(const QString& text);

// Upper case by the simple (one to one) case mapping of each code point, so that one
// character stays one character: "ß" stays "ß", "é" becomes "É", "ı" becomes "I". Where the
// upper case has no byte in the words file but the code point itself has, the code point is
// kept: "µ" and "ƒ" stay as they are, since their capitals (Greek mu, F with hook) could not be
// stored. Where neither has a byte ("ł", an emoji), the upper case is taken.
QString toUpperSimple(const QString& text);

// A control or format character (Unicode categories Cc and Cf: a line break, a tab, a
// zero-width space, a direction mark), or the no-break space, which looks like a blank but is
// not the blank a player types. None can be typed as a guess.
bool isInvisible(char32_t codePoint);

// The text as a message may quote it: each invisible character, each character that changes
// the direction of the text around it, and the line and paragraph separators are written as
// their code points ("U+000D"), so that none breaks, hides or reorders the message.
QString forDisplay(const QString& text);

// Why a character cannot be part of a word of the list, and the character as forDisplay
// shows it (for an invisible one, only its invisible code point).
struct UnfitCharacter {
    enum class Reason { Invisible, Unstorable };
    Reason reason;
    QString shown;
};

// The first character of the text that a word may not hold: one holding a control or format
// character, which a player cannot type as a guess, or one that the words file cannot store once
// upper-cased. Nothing when every character fits.
std::optional<UnfitCharacter> firstUnfitCharacter(const QString& text);

} // namespace characters
