// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct SystemCalls;

// What a change or a look at the list came to, worded for the list's owner.
struct ListOutcome {
    bool done = false; // the change was made, or the check passed
    QStringList results; // one item a line: the records changed, the words, the findings
    QStringList messages; // why it was refused, notes, what to do next
};

// The word list screen's changes to the list: each is the store's own operation, which holds
// the lock, reads again under it and writes all or nothing, asked for and worded as the owner's
// command wordrop-words asks for and words it, run here in-process on the list's folder. So
// the screen's refusals read exactly as the command's ("FILE:LINE: reason"), and the screen
// holds no rule of its own about a change.
class ListChanges {
public:
    explicit ListChanges(QString folder);
    // The list in the process's working directory, where the program's store stands.
    static ListChanges inWorkingDirectory();

    const QString& folder() const { return m_folder; }

    // Takes every record of each word out (upper-cased on both sides); refuses to empty the list.
    ListOutcome remove(const QStringList& words) const;
    // Adds the words of a text file that are not in the list yet; all or nothing.
    ListOutcome import(const QString& file) const;
    // Makes the list the words of a text file, in their order.
    ListOutcome replace(const QString& file) const;
    // Everything a game could trip on, by record.
    ListOutcome check() const;
    // Writes a lost or wrong count again from the records.
    ListOutcome repair() const;
    // Writes the words to the file as UTF-8 text, one a line, a block at a time; the file is
    // put in place only whole.
    ListOutcome saveAs(const QString& file) const;

    // The system calls the changes go through: the real ones unless a test gives others.
    void setSystemCalls(std::shared_ptr<const SystemCalls> calls) { m_calls = std::move(calls); }

private:
    ListOutcome run(const QString& operation, const QStringList& operands) const;

    QString m_folder;
    std::shared_ptr<const SystemCalls> m_calls;
};
