// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/list_changes.h"
#include "store/result.h"
#include "store/words_file.h"
#include "text/new_word.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

// The words offered for a change of the list, judged one at a time as they come by the new-word
// rule, each kept once, as its record. What a list of any size costs is its records (20 bytes
// a word), a table of their hashes (11 to 22 bytes a word), a note of a few bytes for each word
// given again, and the text and verdict of each refused one; no string is kept for a word that
// goes in or is given again. Two words are the same word when their records are the same, as
// they are when their upper-case forms are.
class NewWords {
public:
    // A word given that does not go in as it was: refused by the rule, or given before.
    struct Aside {
        qsizetype offer = 0; // which offered word, from 0
        OfferedWord::Fate fate = OfferedWord::Fate::Refused; // Refused or GivenTwice
        // GivenTwice: the kept word it repeats (see word()); Refused: its place in refusals().
        qsizetype index = 0;
    };
    // A word the rule refuses: the text as given and why.
    struct Refused {
        QString text;
        NewWordVerdict verdict;
    };

    // The most words kept: as many as a count can name.
    static constexpr qsizetype MostKept = INT32_MAX;

    NewWords();

    // Judges the text as given and keeps its record when it is accepted and not given before.
    // verdict, when given, receives the rule's verdict.
    OfferedWord::Fate offer(const QString& text, NewWordVerdict* verdict = nullptr);
    // The same for a text given as its UTF-8 bytes: a plain word of one to nine letters A to Z
    // goes from them to its record with no string made; any other is judged as offer(QString)
    // judges it.
    OfferedWord::Fate offer(QByteArrayView utf8);

    qsizetype offered() const { return m_offered; }
    // The words kept; the first is record 1 of a list made of them.
    qsizetype kept() const { return m_records.size() / WordsFile::RecordSize; }
    // Their records, one after another, in the order the words were first given.
    const QByteArray& records() const { return m_records; }
    // The kept word i (from 0) as the list stores it, in upper case.
    QString word(qsizetype i) const;
    // The words that did not go in as given, in the order given.
    const QList<Aside>& asides() const { return m_asides; }
    const QList<Refused>& refusals() const { return m_refusals; }
    bool anyRefused() const { return m_anyRefused; }
    // Why the kept words cannot be a list although the rule accepts each: more than MostKept,
    // or a word no record can hold. Nothing when they can.
    const std::optional<StoreError>& unstorable() const { return m_unstorable; }

private:
    using Record = char[WordsFile::RecordSize];
    // Keeps the record unless the same one is kept already; -1 when it is kept, else the index
    // of the same one.
    qsizetype keep(const Record& record);
    void givenTwice(qsizetype offer, qsizetype kept);
    // Makes the table twice as large, placing every kept record again.
    void grow();

    struct Free {
        void operator()(std::uint64_t* table) const { std::free(table); }
    };

    QByteArray m_records;
    // Open addressing: 0 a free slot, else the upper half of the record's hash and its index in
    // m_records, from 1. A record's place is the top bits of its hash (64 - m_shift of them), and
    // at most three quarters of the slots are taken.
    std::unique_ptr<std::uint64_t[], Free> m_table;
    std::uint64_t m_mask = 0;
    int m_shift = 64;
    qsizetype m_offered = 0;
    QList<Aside> m_asides;
    QList<Refused> m_refusals;
    bool m_anyRefused = false;
    std::optional<StoreError> m_unstorable;
};
