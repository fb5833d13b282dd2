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

} // namespace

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
    // surrogate has no case and is kept as it is.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(QStringView(
                QChar::fromUcs4(upperCase(QChar::surrogateToUcs4(unit, text.at(i + 1))))));
            ++i;
        } else if (unit.isSurrogate()) {
            result.append(unit);
        } else {
            result.append(QStringView(QChar::fromUcs4(upperCase(unit.unicode()))));
        }
    }
    return result;
}

} // namespace characters
