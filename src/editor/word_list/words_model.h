// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/word_store.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

// The words of the list, one row a record in record order, shown as "NUMBER WORD". The rows in
// view are read as the view asks for them, a block of records at a time, through the store's
// block reads, so the first frame costs the same for any size of list. The search needs the
// whole list: once it is read (the store's words written out, one a line), the rows can be
// narrowed on those bytes.
class WordsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit WordsModel(const WordStore& store, QObject* parent = nullptr);

    // The rows are records 1 to records, at first only as many as a frame can show; the blocks
    // read before are forgotten, and so is the search.
    void showRecords(qint64 records);
    // Every row of the records, after the first frame.
    void showAllRows();
    // The words of records 1 to records, one a line in UTF-8, for the search; the rows are not
    // reset when they stay the same, so a selection made meanwhile stays.
    void setSearchText(qint64 records, QByteArray lines);
    bool canSearch() const { return !m_lines.isEmpty() || m_records == 0; }

    // The records shown: those whose words hold the text, upper-cased (every record for an
    // empty text). Needs the search text.
    void narrow(const QString& text);
    const QString& narrowedTo() const { return m_narrowedTo; }

    // How many records the rows stand for, narrowed or not.
    qint64 records() const { return m_records; }
    // How many records hold exactly the word, upper-cased on both sides.
    qint64 recordsOf(const QString& word) const;
    // The record number (from 1) of a row, and its word.
    qint64 recordAt(int row) const;
    QString wordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString wordOf(qint64 record) const;
    QByteArrayView lineOf(qint64 record) const;

    const WordStore& m_store;
    qint64 m_records = 0;
    bool m_firstFrame = false; // only the first rows are given to the view yet
    // The blocks of words read so far for the rows in view, by block number.
    mutable QHash<qint64, QStringList> m_blocks;
    // The search text: every word, one a line, and where each record's line starts.
    QByteArray m_lines;
    std::vector<qint64> m_starts;
    // The record numbers shown while narrowed.
    std::optional<std::vector<qint64>> m_shown;
    QString m_narrowedTo;
};
