// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/addition.h"

#include "store/list_errors.h"
#include "store/list_folder.h"
#include "store/word_store.h"

#include <climits>

#include <fcntl.h>

using namespace list_errors;

Addition::Addition(std::shared_ptr<const ListFolder> folder, CountFile count,
    struct stat countStatus, WordsFile words)
    : m_folder(std::move(folder))
    , m_count(std::move(count))
    , m_countStatus(countStatus)
    , m_words(std::move(words))
{
}

Result<int> Addition::count()
{
    // The count file stays open: it is the one rewritten in place where the folder allows no
    // other way.
    Result<int> n = m_count.readNumber();
    if (!n)
        return n;

    // The words file must hold records 1 to n as a game reads them; a record written after a
    // count that points past the end would be written far beyond the list, and never counted.
    if (n.value() > 0 && !m_words.readWord(n.value())) {
        return damage(
            StoreError { QStringLiteral("The word list is damaged: \"%1\" counts %2 words, but "
                                        "\"%3\" does not hold them all.")
                             .arg(m_count.shownPath())
                             .arg(n.value())
                             .arg(m_words.shownPath()) });
    }
    m_n = n.value();
    return n;
}

Status Addition::append(int n, const QString& word) { return appendAll(n, { word }); }

Status Addition::appendAll(int first, const QStringList& words)
{
    if (!m_words.isOpen())
        return wordsError(m_words.shownPath(), QStringLiteral("is not open"));
    if (!m_n || words.isEmpty() || first != qint64(*m_n) + 1
        || qint64(*m_n) + words.size() > INT_MAX)
        return recordError(first, m_words.shownPath(),
            QStringLiteral("is not the record after the last of the list"));

    // A word the list cannot store is refused before anything is made.
    const Result<QByteArray> records = WordsFile::encodeRecords(words);
    if (!records)
        return records.error();
    const int before = *m_n;
    const int last = int(qint64(before) + words.size());
    // The records go to the disk before the count names them. Whatever stands after the count's
    // last record (what a change killed on its way left) goes first; should the change fail
    // while the count is still the old one, its own records go too, so that none of them can
    // come back as words of the list.
    return change(
        last,
        [&] {
            if (Status cut = m_words.cutAfter(before); !cut)
                return cut;
            return m_words.writeEncoded(first, records.value());
        },
        [&] { (void)m_words.cutAfter(before); });
}

Status Addition::change(int newCount, const std::function<Status()>& writeRecords,
    const std::function<void()>& undoRecords)
{
    if (!m_count.isOpen())
        return countError(m_count.shownPath(), QStringLiteral("is not open"));
    const Result<bool> changed = m_folder->changeCount(
        m_count.handle(), m_countStatus, newCount, writeRecords, undoRecords);
    if (!changed)
        return changed.error();
    m_n = newCount;
    if (changed.value()) {
        // The handle held the old file, which is gone: a later change of this addition must
        // rewrite the new one. The lock is still held, so it is this addition's own. Should it
        // not open, this change stands and a later one finds the count file not open.
        m_count.close();
        Result<FileHandle> again
            = m_folder->openRegular(WordStore::CountFileName, O_RDWR, &m_countStatus);
        if (again)
            m_count.reopen(std::move(again).value());
    }
    return {};
}

void Addition::close()
{
    m_count.close();
    m_words.close();
}
