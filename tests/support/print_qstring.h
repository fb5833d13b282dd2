#pragma once

#include <QString>

#include <ostream>

// GoogleTest prints a QString in its failure messages as the text, not as a byte dump.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
