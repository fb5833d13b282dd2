// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/words_arguments.h"

#include "text/characters.h"

#include <algorithm>

namespace wordsCommand {

namespace {

    // Turns the argument strings into one Arguments value. A single loop sorts options from
    // operands; then the first operand is looked up as the operation, and the number of the rest
    // is held against that operation's least and most. Help and version return from inside the
    // loop, before an operation is asked for. A mistake gives a fresh value made by wrong(), so
    // nothing read before it is carried along, and operation is set only on the last path, where
    // ask is still Run.
    Arguments wrong(const QString& why)
    {
        Arguments arguments;
        arguments.ask = Arguments::Ask::WrongUsage;
        arguments.wrongUsage = why;
        return arguments;
    }

} // namespace

Arguments Arguments::read(const QStringList& arguments)
{
    Arguments read;
    bool options = true;
    QStringList operands;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" is an operand, which import and replace take for standard input. After "--"
        // everything is one, so "-- -x" gives the operand "-x".
        if (!options || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-'))) {
            operands.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            options = false;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            read.ask = Ask::Help;
            return read;
        } else if (argument == QLatin1String("--version")) {
            read.ask = Ask::Version;
            return read;
        } else if (argument == QLatin1String("--numbered")) {
            read.numbered = true;
        } else if (argument == QLatin1String("--folder")
            || argument.startsWith(QLatin1String("--folder="))) {
            if (read.folder)
                return wrong(QStringLiteral("--folder is given twice"));
            if (argument == QLatin1String("--folder")) {
                if (i + 1 == arguments.size())
                    return wrong(QStringLiteral("--folder needs a folder"));
                // Takes the next argument whatever it looks like: "--folder --help" names a folder
                // called "--help".
                read.folder = arguments[++i];
            } else {
                // "--folder=" leaves an empty string here, which the test below refuses.
                read.folder = argument.mid(int(qstrlen("--folder=")));
            }
            if (read.folder->isEmpty())
                return wrong(QStringLiteral("--folder needs a folder"));
        } else {
            return wrong(
                QStringLiteral("unknown option \"%1\"").arg(characters::forDisplay(argument)));
        }
    }

    if (operands.isEmpty())
        return wrong(QStringLiteral("no operation given"));
    const QString name = operands.takeFirst();
    const std::span<const Operation> table = operations();
    const auto known = std::find_if(table.begin(), table.end(),
        [&](const Operation& operation) { return name == QLatin1String(operation.name); });
    if (known == table.end())
        return wrong(QStringLiteral("unknown operation \"%1\"").arg(characters::forDisplay(name)));
    if (operands.size() < known->least)
        return wrong(
            QStringLiteral("%1 needs %2")
                .arg(name, known->most == 1 ? QStringLiteral("a file") : QStringLiteral("a word")));
    // A negative most, as add and remove have, sets no upper limit.
    if (known->most >= 0 && operands.size() > known->most)
        return wrong(
            QStringLiteral("%1 takes %2")
                .arg(name,
                    known->most == 0 ? QStringLiteral("no argument") : QStringLiteral("one file")));
    // Compares with the operand text in the table, so a new wording there must be made here too.
    if (read.numbered && qstrcmp(known->operands, "[--numbered]") != 0)
        return wrong(QStringLiteral("--numbered goes with list only"));
    read.operation = &*known;
    read.operands = operands;
    return read;
}

} // namespace wordsCommand
