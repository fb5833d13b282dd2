// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/characters.h"

#include "text/windows1252.h"

#include <QChar>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace characters {

namespace {

    char32_t upperCase(char32_t codePoint)
    {
        // The one mark with an upper case, U+0345 (the Greek ypogegrammeni), would become a
        // capital iota that stands as a character of its own.
        if (QChar::isMark(codePoint))
            return codePoint;
        const char32_t upper = QChar::toUpper(codePoint);
        if (!windows1252::holds(upper) && windows1252::holds(codePoint))
            return codePoint;
        return upper;
    }

    // These change the direction of the text that follows them. All are format characters in
    // today's Unicode; they are named here as well so that a message never depends on that.
    bool changesDirection(char32_t codePoint)
    {
        return codePoint == 0x061C || (codePoint >= 0x200E && codePoint <= 0x200F)
            || (codePoint >= 0x202A && codePoint <= 0x202E)
            || (codePoint >= 0x2066 && codePoint <= 0x2069);
    }

    // The line and paragraph separators end a line wherever text is shown, as a line feed does,
    // though they are neither controls nor format characters.
    bool breaksLine(char32_t codePoint) { return codePoint == 0x2028 || codePoint == 0x2029; }

    QString codePointName(char32_t codePoint)
    {
        return QString::asprintf("U+%04X", unsigned(codePoint));
    }

    // Calls visit(codePoint, start, length) for each code point of the text, in order; a lone
    // surrogate counts as a code point of its own.
    template <typename Visit> void forEachCodePoint(const QString& text, Visit visit)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar unit = text.at(i);
            if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                visit(QChar::surrogateToUcs4(unit, text.at(i + 1)), i, 2);
                ++i;
            } else {
                visit(char32_t(unit.unicode()), i, 1);
            }
        }
    }

    // Calls visit(start, end) for each character of the text, in order, without making a
    // string of any.
    template <typename Visit> void forEachCharacter(const QString& text, Visit visit)
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        while (finder.toNextBoundary() != -1) {
            const qsizetype end = finder.position();
            // Qt's tables put a boundary inside the surrogate pairs of a few characters (U+111E1
            // to U+111F4, U+11FC0 to U+11FF1, U+11FFF); half a pair is never a character of its
            // own.
            if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate()
                && text.at(end).isLowSurrogate())
                continue;
            visit(start, end);
            start = end;
        }
    }

} // namespace

QStringList split(const QString& text)
{
    QStringList result;
    forEachCharacter(
        text, [&](qsizetype start, qsizetype end) { result.append(text.mid(start, end - start)); });
    return result;
}

qsizetype count(const QString& text)
{
    qsizetype characters = 0;
    forEachCharacter(text, [&](qsizetype, qsizetype) { ++characters; });
    return characters;
}

QString toUpperSimple(const QString& text)
{
    // Mapping code point by code point keeps a surrogate pair whole, and the simple mapping
    // never turns one character into two as QString::toUpper turns "ß" into "SS". A lone
    // surrogate has no case and is kept as it is.
    QString result;
    result.reserve(text.size());
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the order forEachCodePoint gives
    forEachCodePoint(text, [&](char32_t codePoint, qsizetype start, qsizetype length) {
        if (length == 1 && QChar::isSurrogate(codePoint))
            result.append(text.at(start));
        else
            result.append(QStringView(QChar::fromUcs4(upperCase(codePoint))));
    });
    return result;
}

bool isInvisible(char32_t codePoint)
{
    // The no-break space looks like a blank, but the blank a player types never matches it.
    if (codePoint == 0x00A0)
        return true;
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString forDisplay(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the order forEachCodePoint gives
    forEachCodePoint(text, [&](char32_t codePoint, qsizetype start, qsizetype length) {
        if (isInvisible(codePoint) || changesDirection(codePoint) || breaksLine(codePoint))
            shown.append(codePointName(codePoint));
        else
            shown.append(QStringView(text).mid(start, length));
    });
    return shown;
}

std::optional<UnfitCharacter> firstUnfitCharacter(const QString& text)
{
    for (const QString& character : split(text)) {
        std::optional<char32_t> invisible;
        forEachCodePoint(character, [&](char32_t codePoint, qsizetype, qsizetype) {
            if (!invisible && isInvisible(codePoint))
                invisible = codePoint;
        });
        if (invisible)
            return UnfitCharacter { UnfitCharacter::Reason::Invisible, codePointName(*invisible) };
        if (!windows1252::encode(toUpperSimple(character)))
            return UnfitCharacter { UnfitCharacter::Reason::Unstorable, forDisplay(character) };
    }
    return std::nullopt;
}

} // namespace characters
