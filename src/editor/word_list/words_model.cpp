// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/word_list/words_model.h"

#include "store/list_check.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <QByteArrayView>

#include <algorithm>
#include <climits>

namespace {

// Records read at a time for the rows in view, and how many such blocks are kept.
constexpr qint64 BlockRecords = 256;
constexpr qsizetype KeptBlocks = 64;

} // namespace

WordsModel::WordsModel(const WordStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
}

bool WordsModel::readCount()
{
    beginResetModel();
    m_contents.reset();
    m_shown.reset();
    m_narrowedTo.clear();
    m_blocks.clear();
    m_file.reset();
    m_records = 0;
    const Result<int> count = m_store.readCount();
    Result<WordsFile> file = m_store.openWordsToRead();
    if (count && file) {
        m_records = count.value();
        m_file.emplace(std::move(file).value());
    }
    endResetModel();
    return m_file.has_value();
}

void WordsModel::setContents(ListContents contents)
{
    // A damaged list shows the records that can be read: those counted, as far as they go, or
    // every whole record where the count names none.
    const qint64 whole = wholeRecords(contents.words);
    const qint64 records = std::min<qint64>(
        contents.count.hasNumber() ? std::min<qint64>(contents.count.value, whole) : whole,
        INT_MAX);
    // The same rows as the first step's: the rows keep their selection and place in view.
    const bool sameRows = !m_shown && records == m_records && records > 0;
    if (!sameRows)
        beginResetModel();
    m_blocks.clear();
    m_file.reset();
    m_shown.reset();
    m_narrowedTo.clear();
    m_records = records;
    m_contents = std::move(contents);
    if (sameRows)
        emit dataChanged(index(0), index(int(m_records) - 1));
    else
        endResetModel();
}

void WordsModel::narrow(const QString& text)
{
    if (!m_contents || (text.isEmpty() && !m_shown))
        return;
    beginResetModel();
    m_narrowedTo = text;
    if (text.isEmpty()) {
        m_shown.reset();
    } else {
        // Matched on the records' own bytes: the text once in the list's code page, no string
        // made for any record. A text the code page cannot hold is in no record.
        const std::optional<QByteArray> wanted
            = windows1252::encode(characters::toUpperSimple(text));
        std::vector<qint64> shown;
        if (wanted) {
            const QByteArrayView words(m_contents->words);
            const QByteArrayView needle(*wanted);
            for (qint64 n = 1; n <= m_records; ++n) {
                const QByteArrayView bytes = bytesOfRecord(words, n);
                if (bytes.size() >= needle.size() && bytes.contains(needle))
                    shown.push_back(n);
            }
        }
        m_shown = std::move(shown);
    }
    endResetModel();
}

qint64 WordsModel::recordAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return m_shown ? (*m_shown)[std::size_t(row)] : row + 1;
}

QString WordsModel::wordAt(int row) const
{
    const qint64 record = recordAt(row);
    return record > 0 ? wordOf(record) : QString();
}

QString WordsModel::wordOf(qint64 record) const
{
    if (m_contents)
        return wordOfRecord(m_contents->words, record);
    if (!m_file)
        return {};
    const qint64 block = (record - 1) / BlockRecords;
    auto found = m_blocks.constFind(block);
    if (found == m_blocks.constEnd()) {
        if (m_blocks.size() >= KeptBlocks)
            m_blocks.clear();
        const qint64 first = block * BlockRecords + 1;
        const qint64 last = std::min(first + BlockRecords - 1, m_records);
        Result<QStringList> words = m_file->readRecords(int(first), int(last));
        // A record that cannot be read shows empty until the whole read names it.
        found = m_blocks.insert(block, words ? words.value() : QStringList());
    }
    const qint64 at = (record - 1) % BlockRecords;
    return at < found->size() ? found->at(at) : QString();
}

int WordsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_shown ? int(m_shown->size()) : int(m_records);
}

QVariant WordsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const qint64 record = recordAt(index.row());
    return QStringLiteral("%1 %2").arg(record).arg(characters::forDisplay(wordOf(record)));
}
