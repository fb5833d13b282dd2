// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of WordStore for the list's owner: each reads "words.txt" a block at a time.
#include "store/word_store.h"

#include "files/file_steps.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/list_errors.h"
#include "store/list_folder.h"
#include "store/list_reading.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <algorithm>
#include <cstdio>

using namespace list_reading;

Result<ListReading> WordStore::look() const
{
    Result<OpenList> list = openList(*m_folder);
    if (!list)
        return list.error();
    return list.value().reading;
}

Result<ListCount> WordStore::countWords() const
{
    ListCount count;
    Result<OpenList> list = openBacked(*m_folder, &count.refused, &count.damage);
    if (!list)
        return list.error();
    if (count.refused == Refusal::None)
        count.count = list.value().reading.count.value;
    return count;
}

Result<QStringList> WordStore::readWords(int first, int last) const
{
    Result<WordsFile> words = openWordsToRead();
    if (!words)
        return words.error();
    return words.value().readRecords(first, last);
}

Result<CheckedList> WordStore::check() const { return checkAgain(*m_folder); }

Result<WrittenOut> WordStore::writeOut(
    bool numbered, const std::function<bool(QByteArrayView lines)>& out) const
{
    WrittenOut written;
    Result<OpenList> list = openBacked(*m_folder, &written.refused, &written.damage);
    if (!list)
        return list.error();
    if (written.refused != Refusal::None)
        return written;
    QByteArray block;
    constexpr qsizetype BlockSize = 1 << 16;
    block.reserve(BlockSize + 64);
    char number[24];
    const qint64 stopped = eachRecord(
        list.value().words, list.value().reading.count.value, [&](qint64 n, QByteArrayView word) {
            if (written.stopped)
                return;
            if (numbered) {
                const int digits = std::snprintf(number, sizeof number, "%lld ", qlonglong(n));
                block.append(number, digits);
            }
            // Printable ASCII shows as it is; anything else is decoded and shown as a message
            // would show it.
            if (std::all_of(word.begin(), word.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
                block += word;
            else
                block += characters::forDisplay(windows1252::decode(word.toByteArray())).toUtf8();
            block += '\n';
            ++written.words;
            if (block.size() >= BlockSize) {
                written.stopped = !out(block);
                block.clear();
            }
        });
    if (stopped < 0)
        return unreadableWords(*m_folder, errno);
    if (stopped > 0) {
        // A counted record that cannot be read ends the listing there.
        Result<CheckedList> check = checkAgain(*m_folder);
        if (!check)
            return check.error();
        written.damage = std::move(check).value();
        written.refused = Refusal::Damaged;
        return written;
    }
    if (!written.stopped && !block.isEmpty())
        written.stopped = !out(block);
    return written;
}
