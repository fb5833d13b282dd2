// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A plain text list of words as a parent or a teacher writes one: UTF-8, with or without a
// byte-order mark at its very start, LF or CRLF line ends, one word a line. Blank lines and
// lines whose first non-blank character is '#' are skipped, and the blanks around a word are
// trimmed here, by the reader: the new-word rule itself takes a word as typed.
//
// The list is read block by block, and only the line being read and the words found are kept,
// so a file of any size, a pipe or a device costs memory for what it holds, not for what it is.
// A line longer than any word can be is refused as soon as it passes MaxLineBytes.
struct TextList {
    // Far more than nine characters with all their marks: no word of the list comes near it.
    static constexpr qsizetype MaxLineBytes = 4096;
    // The most bytes of a refused line that its reason quotes.
    static constexpr qsizetype QuotedBytes = 16;

    // Fills up to room bytes at into; returns how many (0 at the end of the input), or -1 when
    // the input cannot be read.
    using Source = std::function<qsizetype(char* into, qsizetype room)>;

    struct Line {
        int number; // from 1
        QString text;
    };

    // Why the whole file is refused: what it means cannot be known.
    struct Refusal {
        enum class Reason {
            Unreadable, // the file or the input could not be read
            NotUtf8,
            LineTooLong,
            CarriageReturnAlone, // lines that end in CR alone: the file is not one word a line
            ByteOrderMarkInside, // a byte-order mark after the very start: files joined together
        };
        Reason reason;
        int line = 0; // from 1; 0 when Unreadable
        // What is wrong with the line, as a message says it after "FILE:LINE: "; when
        // Unreadable, the system's reason.
        QString text;
    };

    QList<Line> words; // empty when refused
    std::optional<Refusal> refusal;

    static TextList read(QByteArrayView bytes);
    // An empty source is an input that cannot be read.
    static TextList read(const Source& source);
    static TextList readFile(const QString& path);

    // Takes each word's line as it is read: its number, and its text trimmed, in UTF-8 (never
    // empty, never starting with '#'); the text of a Line is its string.
    using Take = std::function<void(int number, QByteArrayView word)>;
    // The same readings, handing each word to take instead of keeping it. What refuses the
    // file, if anything; take may have been given words of the lines before.
    static std::optional<Refusal> read(const Source& source, const Take& take);
    static std::optional<Refusal> readFile(const QString& path, const Take& take);

    // A source over bytes that outlive it: for the in-process command and its tests.
    static Source sourceOf(QByteArrayView bytes);
};
