#include "text/characters.h"

#include <QChar>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace characters {

QStringList split(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        // Qt's tables put a boundary inside the surrogate pairs of a few characters (U+111E1 to
        // U+111F4, U+11FC0 to U+11FF1, U+11FFF); half a pair is never a character of its own.
        if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate()
            && text.at(end).isLowSurrogate())
            continue;
        result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

qsizetype count(const QString& text) { return split(text).size(); }

QString toUpperSimple(const QString& text)
{
    // Mapping code point by code point keeps a surrogate pair whole, and the simple mapping
    // never turns one character into two as QString::toUpper turns "ß" into "SS". A lone
    // surrogate has no case and is kept as it is. So is a combining mark: the one mark with an
    // upper case, U+0345 (the Greek ypogegrammeni), would become a capital iota that stands as
    // a character of its own.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1));
            const char32_t upper = QChar::isMark(codePoint) ? codePoint : QChar::toUpper(codePoint);
            result.append(QStringView(QChar::fromUcs4(upper)));
            ++i;
        } else {
            result.append(unit.isMark() ? unit : unit.toUpper());
        }
    }
    return result;
}

} // namespace characters
