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
// character stays one character: "ß" stays "ß", "é" becomes "É".
QString toUpperSimple(const QString& text);

} // namespace characters
