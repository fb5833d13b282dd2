// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// What the count file "stat.dat" says, as a game would read it.
struct CountReading {
    enum class State {
        Number, // value holds the count
        Missing, // there is no "stat.dat"
        NoNumber, // the file does not begin with a number
        ByteOrderMark, // the file begins with a byte-order mark, then perhaps a number
        TooLarge, // the number is beyond any count a list can have
        Unreadable, // the file is there but could not be read (problem says why)
    };
    State state = State::Missing;
    int value = 0;
    QString problem;

    bool hasNumber() const { return state == State::Number; }
};

// The count file's read form: leading blanks skipped, then decimal digits that end at a comma,
// a blank, CR, LF or the end of the bytes; anything after them is ignored.
CountReading readCountText(QByteArrayView bytes);

// One finding of a check of the list, about one record or about the count.
struct ListFinding {
    enum class Kind {
        // The count: a game cannot draw a word.
        CountMissing,
        CountNoNumber,
        CountByteOrderMark,
        CountTooLarge,
        CountUnreadable,
        CountZero,
        CountBeyondRecords, // number: the count; other: the records "words.txt" holds whole
        // A record of the list: a game that draws it cannot be played or won.
        LengthBeyondRecord, // number: the length field
        UndefinedByte, // number: the byte
        Invisible, // shown: the character's code point
        TooLong, // number: its characters
        Empty,
        LowerCase, // shown: the first lower-case letter
        UnguessableDigit, // shown: the digit
        // Notes: nothing a game trips on.
        Duplicate, // other: the first record holding the same word
        RecordsAfterCount, // number: how many whole records follow the last counted one
    };
    Kind kind;
    int record = 0; // 0 for a finding about the count or the file as a whole
    QString word; // the record's word, decoded; empty for the count
    qint64 number = 0;
    qint64 other = 0;
    QString shown;

    bool isNote() const { return kind == Kind::Duplicate || kind == Kind::RecordsAfterCount; }
};

// A record of "words.txt" is readable when its two length bytes and its L bytes of word are in
// the file and L is at most 18; the last record may be shorter than 20 bytes. This is how many
// records, from the first, are readable one after the other.
qint64 wholeRecords(QByteArrayView words);

// The word of record n (from 1) of the bytes of "words.txt", decoded from Windows-1252. The
// record must be one of the whole records.
QString wordOfRecord(QByteArrayView words, qint64 n);

// The bytes of the word of record n (from 1), a view into words; the record must be whole.
QByteArrayView bytesOfRecord(QByteArrayView words, qint64 n);

// Whether a game can read the list: a count that the words file backs with whole records. The
// quick form of !listUnreadable(checkList(...)), for a writer that needs no more.
bool listReadable(const CountReading& count, QByteArrayView words);

// Everything a game could trip on in the list: the count, then records 1 to the count, in
// order. Duplicates, and whole records after the last counted one, are notes. Reads nothing
// itself: the bytes are the whole of "words.txt" (empty when there is none).
QList<ListFinding> checkList(const CountReading& count, QByteArrayView words);

// Where a check reads "words.txt" from, a block at a time.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual qint64 size() const = 0;
    // Up to size bytes at the offset; fewer only at the end. -1 (errno set) on failure.
    virtual qint64 read(qint64 offset, char* bytes, qint64 size) const = 0;
    // The first offset from offset on that may hold a byte other than zero (the rest of a file
    // with holes, past its data, reads as zeros); offset itself where that is not known.
    virtual qint64 nextData(qint64 offset) const { return offset; }
};

// What a check of the records found.
struct RecordCheck {
    QList<ListFinding> findings;
    qint64 wholeRecords = 0; // as wholeRecords() counts them
    qint64 emptyRecords = 0; // of those, the ones that hold no word
    qint64 firstEmpty = 0; // the first of them, 0 for none
    int error = 0; // errno of a failed read; the findings are then cut short
};

// checkList, reading the records from the source a block at a time: it keeps the check's
// findings and, for the repeats, 8 bytes a counted record, never the file. Holes after the
// count's last record (where the source knows them) are counted as whole empty records without
// being read.
RecordCheck checkRecords(const CountReading& count, const RecordSource& source);

// Whether the findings leave every game the list can draw playable and winnable.
bool everyGameWinnable(const QList<ListFinding>& findings);

// Whether the findings keep the list from being read as a game reads it: a count that names
// no record or more records than there are, or a counted record that cannot be read. A list
// with only unwinnable words is still readable.
bool listUnreadable(const QList<ListFinding>& findings);
