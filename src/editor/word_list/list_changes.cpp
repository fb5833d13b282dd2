// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/word_list/list_changes.h"

#include "tools/words_command.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The command's lines, one a line of text; its messages lose the program's name before them.
QStringList linesOf(const QByteArray& text)
{
    static const QByteArray said = "wordrop-words: ";
    QStringList lines;
    for (const QByteArray& line : text.split('\n')) {
        // Splitting "a\nb\n" leaves an empty piece after the last newline, and empty text gives
        // one empty piece; dropping these makes no output an empty list.
        if (line.isEmpty())
            continue;
        lines << QString::fromUtf8(line.startsWith(said) ? line.mid(said.size()) : line);
    }
    return lines;
}

} // namespace

ListChanges::ListChanges(QString folder)
    : m_folder(std::move(folder))
{
}

ListChanges ListChanges::inWorkingDirectory() { return ListChanges(QDir::currentPath()); }

// Removing DOG, for example, runs the arguments --folder, the folder, --, remove, DOG. Both
// outputs are handed back whatever the status, so a successful change can carry notes as well.
ListOutcome ListChanges::run(const QString& operation, const QStringList& operands) const
{
    wordsCommand::Call call;
    // After "--" nothing is an option, so a word or a file that begins with "-" stays one.
    call.arguments
        = QStringList { QStringLiteral("--folder"), m_folder, QStringLiteral("--"), operation }
        + operands;
    call.calls = m_calls;
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    return { outcome.status == wordsCommand::Done, linesOf(outcome.out), linesOf(outcome.err) };
}

ListOutcome ListChanges::remove(const QStringList& words) const
{
    return run(QStringLiteral("remove"), words);
}

ListOutcome ListChanges::import(const QString& file) const
{
    return run(QStringLiteral("import"), { file });
}

ListOutcome ListChanges::replace(const QString& file) const
{
    return run(QStringLiteral("replace"), { file });
}

ListOutcome ListChanges::check() const { return run(QStringLiteral("check"), {}); }

ListOutcome ListChanges::repair() const { return run(QStringLiteral("repair"), {}); }

ListOutcome ListChanges::saveAs(const QString& file) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // on the way leaves an existing file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return { false, {},
            { QStringLiteral("%1: %2; nothing was written").arg(file, out.errorString()) } };
    wordsCommand::Call call;
    call.arguments
        = { QStringLiteral("--folder"), m_folder, QStringLiteral("--"), QStringLiteral("list") };
    call.calls = m_calls;
    call.output = [&out](QByteArrayView lines) {
        // A short write counts as a failure too, not only an error return.
        return out.write(lines.data(), lines.size()) == lines.size();
    };
    const wordsCommand::Outcome listed = wordsCommand::run(call);
    QStringList messages = linesOf(listed.err);
    // A listing can fail by its own status or because its output could not be taken; either way
    // the half-written text must not reach commit().
    if (listed.status != wordsCommand::Done || listed.outputFailed) {
        out.cancelWriting();
        if (listed.outputFailed)
            messages << QStringLiteral("%1: %2; nothing was written").arg(file, out.errorString());
        return { false, {}, messages };
    }
    // The target changes only here, so success cannot be told before this call returns true.
    if (!out.commit())
        return { false, {},
            { QStringLiteral("%1: %2; nothing was written").arg(file, out.errorString()) } };
    // The words went into the file, so the results stay empty even on success; a caller who wants
    // their number must take it from elsewhere.
    return { true, {}, messages };
}
