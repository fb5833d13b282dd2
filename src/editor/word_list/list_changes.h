// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/result.h"
#include "store/word_list.h"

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

// The word list screen's way to the list: every change goes through the same operations, with
// the same lock, reading again under the lock and all-or-nothing, as the owner's command
// wordrop-words makes them, run here in-process on the list's folder. The screen only words
// what comes back.
class ListChanges {
public:
    explicit ListChanges(QString folder);

    const QString& folder() const { return m_folder; }

    // Both files as they are now (no lock): the count and the bytes of "words.txt".
    Result<ListContents> read() const;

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
    // Writes the words to the file as UTF-8 text, one a line, replacing it whole.
    ListOutcome saveAs(const QString& file) const;

    // The system calls the changes go through: the real ones unless a test gives others.
    void setSystemCalls(std::shared_ptr<const SystemCalls> calls) { m_calls = std::move(calls); }

private:
    ListOutcome run(const QString& operation, const QStringList& operands) const;

    QString m_folder;
    std::shared_ptr<const SystemCalls> m_calls;
};
