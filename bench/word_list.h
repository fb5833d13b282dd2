// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

// Word lists of a given number of records, each written once per run into a directory of its
// own, byte by byte as the store reads them: 20-byte records and the count as "N\r\n".
class WordLists {
public:
    // The directory that holds "stat.dat" and "words.txt" with n records; empty if it could
    // not be written.
    QString directory(int n);

    // Puts the files of n records back as they were written: the words file cut back to n
    // records and the count rewritten. False if that failed.
    static bool restore(const QString& directory, int n);

    static QString wordOf(int index);

private:
    std::map<int, std::unique_ptr<QTemporaryDir>> m_dirs;
};
