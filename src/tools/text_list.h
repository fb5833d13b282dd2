// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// A plain text list of words as a parent or a teacher writes one: UTF-8, with or without a
// byte-order mark, LF or CRLF line ends, one word a line. Blank lines and lines whose first
// non-blank character is '#' are skipped, and the blanks around a word are trimmed here, by
// the reader: the new-word rule itself takes a word as typed.
struct TextList {
    struct Line {
        int number; // from 1
        QString text;
    };
    QList<Line> words;
    // The first line that is not UTF-8: a file that is not UTF-8 text is refused whole, since
    // what it means cannot be known.
    std::optional<int> firstBadLine;

    static TextList read(QByteArrayView bytes);
};
