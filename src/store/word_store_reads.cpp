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
#include <cstring>
#include <vector>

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
    // Lines go out in blocks of about 64 KiB. The room beyond holds a whole line of a number
    // and a plain word; a word shown with the names of its invisible characters is longer, and
    // what is waiting goes out first where it would not fit.
    constexpr qsizetype BlockSize = 1 << 16;
    constexpr qsizetype Room = BlockSize + 4096;
    std::vector<char> block(static_cast<size_t>(Room));
    char* const start = block.data();
    char* end = start;
    const qint64 stopped = eachRecordOf(
        list.value().words, list.value().reading.count.value, [&](qint64 n, QByteArrayView word) {
            if (written.stopped)
                return;
            if (numbered) {
                char number[24];
                const int digits = std::snprintf(number, sizeof number, "%lld ", qlonglong(n));
                std::memcpy(end, number, size_t(digits));
                end += digits;
            }
            // Printable ASCII shows as it is; anything else is decoded and shown as a message
            // would show it.
            bool plain = true;
            for (const char c : word)
                plain &= c >= 0x20 && c < 0x7F;
            if (plain) {
                std::memcpy(end, word.data(), size_t(word.size()));
                end += word.size();
            } else {
                QByteArray shown
                    = characters::forDisplay(windows1252::decode(word.toByteArray())).toUtf8();
                if (end - start + shown.size() + 1 > Room) {
                    written.stopped = !out(QByteArrayView(start, end - start));
                    end = start;
                    if (shown.size() + 1 > Room) {
                        written.stopped = written.stopped || !out(shown);
                        shown.clear();
                    }
                }
                std::memcpy(end, shown.constData(), size_t(shown.size()));
                end += shown.size();
            }
            *end++ = '\n';
            ++written.words;
            if (end - start >= BlockSize) {
                written.stopped = !out(QByteArrayView(start, end - start));
                end = start;
            }
        });
    if (stopped < 0)
        return unreadableWords(*m_folder, errno);
    if (stopped > 0) {
        // A counted record that cannot be read ends the listing there.
        if (Status checked = refuseAsDamaged(*m_folder, &written.refused, &written.damage);
            !checked)
            return checked.error();
        return written;
    }
    if (!written.stopped && end != start)
        written.stopped = !out(QByteArrayView(start, end - start));
    return written;
}
