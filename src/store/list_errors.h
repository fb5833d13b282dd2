// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/result.h"

#include <QString>

// How the store words its failures, shared by its classes. Each appends the system's reason,
// where there is one, and ends the sentence.
namespace list_errors {

// Marks a failure as damage of the list itself, which wordrop-words can show and mend.
StoreError damage(StoreError error);
QString withReason(QString text, const QString& reason);
// "The word list count file "PATH" WHAT (REASON)."
StoreError countError(const QString& path, const QString& what, const QString& reason = {});
// "The word list file "PATH" WHAT (REASON)."
StoreError wordsError(const QString& path, const QString& what, const QString& reason = {});
// "Record N of the word list file "PATH" WHAT (REASON)."
StoreError recordError(
    qint64 n, const QString& path, const QString& what, const QString& reason = {});
// The count file's or the words file's form, by the file's name.
StoreError fileError(
    const char* name, const QString& path, const QString& what, const QString& reason = {});
// ""PATH" WHAT (the system's text for error, where error is not 0)." The owner's changes.
StoreError pathError(const QString& path, const QString& what, int error = 0);
// A file or folder the process may not write: its mode, an immutable or append-only flag, a
// read-only mount.
bool isWriteRefusal(int error);

} // namespace list_errors
