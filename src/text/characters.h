#pragma once

#include <QString>
#include <QStringList>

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

} // namespace characters
