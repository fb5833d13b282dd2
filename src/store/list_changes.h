// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/list_check.h"
#include "text/new_word.h"

#include <QList>
#include <QString>
#include <QStringList>

// What WordStore's operations for the list's owner give back: what was read or done, or why
// nothing was written. Callers only word them.

// Both files as a reader finds them, without the records.
struct ListReading {
    CountReading count;
    bool wordsPresent = false;
    qint64 wordsSize = 0; // bytes of "words.txt"

    // A folder with neither file: no list has been made there yet.
    bool noListYet() const { return !wordsPresent && count.state == CountReading::State::Missing; }
};

// Everything a game could trip on (see checkList), with what it was found in.
struct CheckedList {
    ListReading reading;
    QList<ListFinding> findings;
    qint64 wholeRecords = 0; // readable records, from the first, one after the other

    bool everyGameWinnable() const { return ::everyGameWinnable(findings); }
    // The count names no record, or more than there are, or a counted record cannot be read.
    bool unreadable() const { return listUnreadable(findings); }
    // Whether repair is the way back: the count is lost, holds no number or names more records
    // than "words.txt" holds.
    bool countCanBeRepaired() const;
};

// Why an owner's change wrote nothing.
enum class Refusal {
    None, // the change was made (or there was nothing to do: see the operation)
    NoListYet, // neither file is there
    Damaged, // the list cannot be read as a game reads it; the result's damage says why
    WordRefused, // the new-word rule refuses a word (its OfferedWord says why)
    NotInList, // remove: a word that no record holds (notInList names them)
    WouldLeaveNone, // remove: every word would go, and a game needs one
    TooMany, // add: the list cannot count that many words
    NoWord, // replace: no word given
};

// A word of the list: its record number and its text.
struct StoredWord {
    qint64 record = 0;
    QString word;
};

// One word given to add or replace, and what became of it.
struct OfferedWord {
    enum class Fate {
        Added, // record: where it went
        Refused, // verdict says why
        InList, // already in the list; record: the first record holding it
        GivenTwice, // given before in the same change; goes in once
    };
    QString text; // as given
    NewWordVerdict verdict; // its word (upper case) or its refusal
    Fate fate = Fate::Refused;
    qint64 record = 0;
};

struct ListCount {
    Refusal refused = Refusal::None; // None, NoListYet or Damaged
    int count = 0;
    CheckedList damage; // for Damaged
};

struct WrittenOut {
    Refusal refused = Refusal::None; // None, NoListYet or Damaged
    qint64 words = 0; // lines handed out
    bool stopped = false; // out asked to stop
    CheckedList damage;
};

struct AddResult {
    Refusal refused = Refusal::None; // None, NoListYet, Damaged, WordRefused or TooMany
    QList<OfferedWord> words; // each given word, in order
    qint64 added = 0; // how many went in
    CheckedList damage;
};

struct RemoveResult {
    Refusal refused = Refusal::None; // None, NoListYet, Damaged, NotInList or WouldLeaveNone
    QList<StoredWord> removed; // in record order, as they stood
    QStringList notInList; // the words given that no record holds
    CheckedList damage;
};

struct ReplaceResult {
    Refusal refused = Refusal::None; // None, WordRefused or NoWord
    QList<OfferedWord> words;
};

struct RepairResult {
    enum class Outcome {
        Repaired, // count: the new count; last: the last three words counted
        NothingToRepair, // count: the count, which "words.txt" backs
        NoListYet,
        NoWordsFile, // repair never makes one
        CountUnreadable, // problem says why
        CountZero, // a count of 0 is never repaired
        NoWholeRecord, // nothing to count
        // count: the whole records that hold no word; firstEmpty: the first of them;
        // wholeRecords: all the whole records. No count is written over them.
        EmptyRecords,
        TooManyRecords, // more than a count can name
    };
    Outcome outcome = Outcome::Repaired;
    qint64 count = 0;
    qint64 firstEmpty = 0;
    qint64 wholeRecords = 0;
    QString problem;
    QList<StoredWord> last;
};

struct SeedResult {
    enum class Outcome {
        Seeded,
        ListThere, // a list is there already: nothing was changed
        ShippedUnreadable, // the shipped list could not be read: problem says why
        ShippedUnusable, // the shipped list is damaged or empty
    };
    Outcome outcome = Outcome::Seeded;
    QString problem;
};
