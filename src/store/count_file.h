// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"
#include "store/result.h"

#include <QString>

// The read handle on the count file "stat.dat". Closes itself when it goes out of scope.
// Made by WordStore::openCount and by an addition.
class CountFile {
public:
    CountFile(FileHandle file, QString shownPath);

    // The first number of the file: leading blanks skipped, then decimal digits that end at a
    // comma, a blank, CR, LF or the end of the file. Anything else means the file holds no number.
    Result<int> readNumber();
    void close() { m_file.reset(); }
    bool isOpen() const { return m_file.isOpen(); }
    // The descriptor, for the store's write protocol; -1 once closed.
    int handle() const { return m_file.get(); }
    // Holds another descriptor of the same file (the old one closed).
    void reopen(FileHandle file) { m_file = std::move(file); }
    // How messages name the file.
    const QString& shownPath() const { return m_shownPath; }

private:
    FileHandle m_file;
    QString m_shownPath;
};
