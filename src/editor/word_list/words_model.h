// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/word_list.h"
#include "store/word_store.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

// The words of the list, one row a record in record order, shown as "NUMBER WORD". It is read in
// two steps: first the count and, as the view asks for them, the blocks of records in view,
// through the store's block reads, so that the first frame costs the same for any size of list;
// then the bytes of the whole "words.txt", which the search narrows the list on.
class WordsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit WordsModel(const WordStore& store, QObject* parent = nullptr);

    // The first step: the count, and the records to be read as they come into view. False
    // when the count cannot be read; the rows are then those of the whole read.
    bool readCount();
    // The second step: the list as a whole, which from then on the rows come from.
    void setContents(ListContents contents);
    bool hasContents() const { return m_contents.has_value(); }
    const std::optional<ListContents>& contents() const { return m_contents; }

    // The records shown: those whose stored bytes hold the text's, upper-cased and in the
    // list's code page (every record for an empty text). Needs the whole read.
    void narrow(const QString& text);
    const QString& narrowedTo() const { return m_narrowedTo; }

    // How many records the list holds that can be read, narrowed or not.
    qint64 records() const { return m_records; }
    // The record number (from 1) of a row, and its word.
    qint64 recordAt(int row) const;
    QString wordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString wordOf(qint64 record) const;

    const WordStore& m_store;
    qint64 m_records = 0;
    std::optional<ListContents> m_contents;
    // Before the whole read: the blocks of words read so far, by block number.
    mutable std::optional<WordsFile> m_file;
    mutable QHash<qint64, QStringList> m_blocks;
    // The record numbers shown while narrowed.
    std::optional<std::vector<qint64>> m_shown;
    QString m_narrowedTo;
};
