// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/new_word.h"

#include "text/characters.h"
#include "text/windows1252.h"

static_assert(MostPlainWordBytes == characters::MaxPerWord);

namespace {

// A word of one to nine ASCII letters: each is one character, one byte in its record, and
// upper-cased by ASCII alone.
std::optional<NewWordVerdict> plainWord(const QString& text)
{
    const qsizetype size = text.size();
    if (size < 1 || size > characters::MaxPerWord)
        return std::nullopt;
    NewWordVerdict verdict;
    verdict.length = size;
    verdict.record.resize(size);
    char* record = verdict.record.data();
    const QChar* units = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        const char16_t upper = unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
        if (upper < u'A' || upper > u'Z')
            return std::nullopt;
        record[i] = char(upper);
    }
    verdict.word = QString::fromLatin1(verdict.record);
    return verdict;
}

} // namespace

qsizetype plainWordBytes(QByteArrayView utf8, char* into)
{
    const qsizetype size = utf8.size();
    if (size < 1 || size > MostPlainWordBytes)
        return 0;
    for (qsizetype i = 0; i < size; ++i) {
        // Clearing the bit of 0x20 makes a lower-case letter upper case and keeps every byte
        // that is not a letter outside A to Z.
        const char upper = char(utf8[i] & ~0x20);
        if (upper < 'A' || upper > 'Z')
            return 0;
        into[i] = upper;
    }
    return size;
}

NewWordVerdict judgeNewWord(const QString& text)
{
    if (std::optional<NewWordVerdict> plain = plainWord(text))
        return *std::move(plain);
    return judgeNewWordByWholeRule(text);
}

NewWordVerdict judgeNewWordByWholeRule(const QString& text)
{
    NewWordVerdict verdict;
    // The length comes first, counted without a string for each character: a text far too long
    // is refused for that, whatever it holds.
    verdict.length = characters::count(text);
    if (verdict.length > characters::MaxPerWord) {
        verdict.refusal = NewWordVerdict::Refusal::TooLong;
        return verdict;
    }
    if (verdict.length == 0) {
        verdict.refusal = NewWordVerdict::Refusal::Empty;
        return verdict;
    }
    const QString composed = text.normalized(QString::NormalizationForm_C);
    verdict.length = characters::count(composed);
    if (const std::optional<characters::UnfitCharacter> unfit
        = characters::firstUnfitCharacter(composed)) {
        verdict.refusal = unfit->reason == characters::UnfitCharacter::Reason::Invisible
            ? NewWordVerdict::Refusal::Invisible
            : NewWordVerdict::Refusal::Unstorable;
        verdict.character = unfit->shown;
        return verdict;
    }
    // The same nine texts the game refuses as a guess; the digit 0 is a guess like any other.
    for (const QString& character : characters::split(composed)) {
        if (character.size() == 1 && character.at(0) >= QLatin1Char('1')
            && character.at(0) <= QLatin1Char('9')) {
            verdict.refusal = NewWordVerdict::Refusal::UnguessableDigit;
            verdict.character = character;
            return verdict;
        }
    }
    verdict.word = characters::toUpperSimple(composed);
    verdict.record = windows1252::encode(verdict.word).value_or(QByteArray());
    return verdict;
}
