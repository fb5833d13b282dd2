// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/word_list/words_model.h"

#include "text/characters.h"

#include <QByteArrayView>

#include <algorithm>
#include <climits>

namespace {

// Records read at a time for the rows in view, and how many such blocks are kept.
constexpr qint64 BlockRecords = 256;
constexpr qsizetype KeptBlocks = 64;
// The rows a first frame can show: the view lays out its rows by their number, a million of them
// in milliseconds, so the rest come after the first frame.
constexpr qint64 FirstFrameRows = 256;

} // namespace

WordsModel::WordsModel(const WordStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
}

void WordsModel::showRecords(qint64 records)
{
    beginResetModel();
    m_records = std::clamp<qint64>(records, 0, INT_MAX);
    m_firstFrame = true;
    m_blocks.clear();
    m_lines.clear();
    m_starts.clear();
    m_shown.reset();
    m_narrowedTo.clear();
    endResetModel();
}

void WordsModel::setSearchText(qint64 records, QByteArray lines)
{
    records = std::clamp<qint64>(records, 0, INT_MAX);
    // The same records as the first step's: the rest of the rows are added, and the rows keep
    // their selection and place in view.
    const bool sameRows = !m_shown && records == m_records;
    if (sameRows)
        showAllRows();
    else
        beginResetModel();
    m_records = records;
    m_firstFrame = false;
    m_blocks.clear();
    m_shown.reset();
    m_narrowedTo.clear();
    m_lines = std::move(lines);
    m_starts.clear();
    m_starts.reserve(std::size_t(m_records) + 1);
    m_starts.push_back(0);
    for (qsizetype at = m_lines.indexOf('\n'); at >= 0; at = m_lines.indexOf('\n', at + 1))
        m_starts.push_back(at + 1);
    if (sameRows) {
        if (m_records > 0)
            emit dataChanged(index(0), index(int(m_records) - 1));
    } else {
        endResetModel();
    }
}

QByteArrayView WordsModel::lineOf(qint64 record) const
{
    if (record < 1 || std::size_t(record) >= m_starts.size())
        return {};
    const qint64 start = m_starts[std::size_t(record - 1)];
    return QByteArrayView(m_lines).sliced(start, m_starts[std::size_t(record)] - start - 1);
}

void WordsModel::narrow(const QString& text)
{
    if (!canSearch() || (text.isEmpty() && !m_shown))
        return;
    beginResetModel();
    m_narrowedTo = text;
    if (text.isEmpty()) {
        m_shown.reset();
    } else {
        // Matched on the lines' bytes: the text made UTF-8 once, no string made for a record.
        const QByteArray wanted = characters::toUpperSimple(text).toUtf8();
        std::vector<qint64> shown;
        for (qint64 n = 1; n <= m_records; ++n) {
            const QByteArrayView line = lineOf(n);
            if (line.size() >= wanted.size() && line.contains(wanted))
                shown.push_back(n);
        }
        m_shown = std::move(shown);
    }
    endResetModel();
}

qint64 WordsModel::recordsOf(const QString& word) const
{
    const QString upper = characters::toUpperSimple(word);
    const QByteArray bytes = characters::forDisplay(upper).toUtf8();
    qint64 found = 0;
    for (qint64 n = 1; n <= m_records; ++n) {
        const QByteArrayView line = lineOf(n);
        // Most records differ in length; only one of the same bytes is looked at as text.
        if (line == bytes
            || (line.size() == bytes.size()
                && characters::toUpperSimple(QString::fromUtf8(line)) == upper))
            ++found;
    }
    return found;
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
    const qint64 block = (record - 1) / BlockRecords;
    auto found = m_blocks.constFind(block);
    if (found == m_blocks.constEnd()) {
        if (m_blocks.size() >= KeptBlocks)
            m_blocks.clear();
        const qint64 first = block * BlockRecords + 1;
        const qint64 last = std::min(first + BlockRecords - 1, m_records);
        const Result<QStringList> words = m_store.readWords(int(first), int(last));
        // A block that cannot be read shows empty; the check names its records.
        found = m_blocks.insert(block, words ? words.value() : QStringList());
    }
    const qint64 at = (record - 1) % BlockRecords;
    return at < found->size() ? found->at(at) : QString();
}

void WordsModel::showAllRows()
{
    if (!m_firstFrame)
        return;
    if (m_records <= FirstFrameRows) {
        m_firstFrame = false;
        return;
    }
    beginInsertRows({}, int(FirstFrameRows), int(m_records) - 1);
    m_firstFrame = false;
    endInsertRows();
}

int WordsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (m_shown)
        return int(m_shown->size());
    return int(m_firstFrame ? std::min(m_records, FirstFrameRows) : m_records);
}

QVariant WordsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const qint64 record = recordAt(index.row());
    return QStringLiteral("%1 %2").arg(record).arg(characters::forDisplay(wordOf(record)));
}
