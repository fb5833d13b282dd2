// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/list_errors.h"

#include "files/system_error.h"
#include "store/word_store.h"

#include <cerrno>

namespace list_errors {

// Builds the store's failure sentences as StoreError values: a subject with its path, then the
// caller's predicate, closed by withReason; damage only flags an error already built.
StoreError damage(StoreError error)
{
    error.damaged = true;
    return error;
}

QString withReason(QString text, const QString& reason)
{
    // The reason goes in after the path is filled in, so a "%1" in a path stays as it is.
    if (!reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(reason);
    return text + QLatin1Char('.');
}

StoreError countError(const QString& path, const QString& what, const QString& reason)
{
    return { withReason(
        QStringLiteral("The word list count file \"%1\" %2").arg(path, what), reason) };
}

StoreError wordsError(const QString& path, const QString& what, const QString& reason)
{
    return { withReason(QStringLiteral("The word list file \"%1\" %2").arg(path, what), reason) };
}

StoreError recordError(qint64 n, const QString& path, const QString& what, const QString& reason)
{
    // One arg call fills all three places, so a path holding "%3" is not substituted into, as it
    // would be in chained calls.
    return { withReason(QStringLiteral("Record %1 of the word list file \"%2\" %3")
                            .arg(QString::number(n), path, what),
        reason) };
}

StoreError fileError(
    const char* name, const QString& path, const QString& what, const QString& reason)
{
    // Any name but the count file's gets the words file's form.
    return qstrcmp(name, WordStore::CountFileName) == 0 ? countError(path, what, reason)
                                                        : wordsError(path, what, reason);
}

StoreError pathError(const QString& path, const QString& what, int error)
{
    return { withReason(
        QStringLiteral("\"%1\" %2").arg(path, what), error ? systemErrorText(error) : QString()) };
}

// When making the temporary count file fails with one of these, CountChange::prepare falls back to
// rewriting in place; ENOSPC, say, is reported.
bool isWriteRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

} // namespace list_errors
