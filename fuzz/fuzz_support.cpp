// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

void fail(const char* file, int line, const char* condition, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n  %s\n", file, line, condition,
        qUtf8Printable(detail));
    std::fflush(stderr);
    std::abort();
}

void enterWorkDir()
{
    // Made once per process: a new directory for every input would cost more than the input.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/wordrop-fuzz-XXXXXX");
        if (!made->isValid())
            fail(__FILE__, __LINE__, "dir.isValid()", made->errorString());
        return made;
    }();
    if (QDir::currentPath() != dir->path() && !QDir::setCurrent(dir->path()))
        fail(__FILE__, __LINE__, "QDir::setCurrent(dir)", dir->path());
}

void writeFile(const char* name, const QByteArray& bytes)
{
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        fail(
            __FILE__, __LINE__, "writeFile", QString::fromLatin1(name) + ": " + file.errorString());
}

QByteArray readFile(const char* name)
{
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // An empty file reads as an empty, not a null, array: the two must stay apart.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')) + QStringLiteral(" (%1 bytes)").arg(bytes.size());
}

QString units(const QString& text)
{
    QStringList list;
    for (QChar unit : text)
        list << QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    return QLatin1Char('[') + list.join(QLatin1Char(' ')) + QLatin1Char(']');
}

} // namespace fuzz
