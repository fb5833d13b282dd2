#include "game/characters.h"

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
            const char32_t codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1));
            result.append(QStringView(QChar::fromUcs4(QChar::toUpper(codePoint))));
            ++i;
        } else {
            result.append(unit.toUpper());
        }
    }
    return result;
}

} // namespace characters
