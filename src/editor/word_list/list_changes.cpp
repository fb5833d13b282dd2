// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/word_list/list_changes.h"

#include "tools/words_command.h"

#include <QSaveFile>

namespace {

QStringList linesOf(const QByteArray& text, const QByteArray& prefix = {})
{
    QStringList lines;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        lines << QString::fromUtf8(line.startsWith(prefix) ? line.mid(prefix.size()) : line);
    }
    return lines;
}

} // namespace

ListChanges::ListChanges(QString folder)
    : m_folder(std::move(folder))
{
}

Result<ListContents> ListChanges::read() const
{
    Result<WordList> list = WordList::open(m_folder);
    if (!list)
        return list.error();
    return list.value().read();
}

ListOutcome ListChanges::run(const QString& operation, const QStringList& operands) const
{
    wordsCommand::Call call;
    // After "--" nothing is an option, so a word or a file that begins with "-" stays one.
    call.arguments
        = QStringList { QStringLiteral("--folder"), m_folder, QStringLiteral("--"), operation }
        + operands;
    call.calls = m_calls;
    const wordsCommand::Outcome outcome = wordsCommand::run(call);
    return { outcome.status == wordsCommand::Done, linesOf(outcome.out),
        linesOf(outcome.err, "wordrop-words: ") };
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
    ListOutcome listed = run(QStringLiteral("list"), {});
    if (!listed.done)
        return { false, {}, listed.messages };
    // The words as the command lists them, one a line; the file is put in place only whole.
    QSaveFile out(file);
    QByteArray text = listed.results.join(QLatin1Char('\n')).toUtf8();
    text += '\n';
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return { false, {},
            { QStringLiteral("%1: %2; nothing was written").arg(file, out.errorString()) } };
    return { true, {}, {} };
}
