// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check's notes of repeated words: each repeat named by its record and by the first record
// holding its word, in record order, in lists small and large.

#include "store/list_check.h"

#include "support/print_qstring.h"
#include "work_dir.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The repeats the check notes: (record, first record of its word), in the order found.
QList<std::pair<int, qint64>> repeatsIn(const QList<QByteArray>& words)
{
    CountReading count;
    count.state = CountReading::State::Number;
    count.value = int(words.size());
    QList<std::pair<int, qint64>> repeats;
    for (const ListFinding& finding : checkList(count, WorkDir::records(words))) {
        if (finding.kind == ListFinding::Kind::Duplicate)
            repeats.append({ finding.record, finding.other });
    }
    return repeats;
}

// A word of three capitals for each number below 26³.
QByteArray wordFor(int i)
{
    const char word[] = { char('A' + i / 676), char('A' + i / 26 % 26), char('A' + i % 26) };
    return QByteArray(word, sizeof word);
}

} // namespace

TEST(ListCheckRepeats, NamesEachRepeatByTheFirstRecordOfItsWord)
{
    const struct {
        const char* what;
        QList<QByteArray> words;
        QList<std::pair<int, qint64>> repeats;
    } cases[] = {
        { "no repeat", { "CAT", "DOG", "EMU" }, {} },
        { "one word three times", { "CAT", "DOG", "CAT", "EMU", "CAT" }, { { 3, 1 }, { 5, 1 } } },
        { "two words repeated, crossed", { "CAT", "DOG", "DOG", "CAT" }, { { 3, 2 }, { 4, 1 } } },
        { "empty records repeat each other", { "", "CAT", "" }, { { 3, 1 } } },
        { "case tells words apart", { "CAT", "cat", "Cat" }, {} },
        { "a word and its start are two words", { "CAT", "CA", "CATS" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(repeatsIn(c.words), c.repeats);
    }
}

// Large enough to be spread over many parts before the repeats are sought.
TEST(ListCheckRepeats, FindsEveryRepeatOfALargeListInRecordOrder)
{
    constexpr int Distinct = 5000;
    constexpr int Records = 60000;
    QList<QByteArray> words;
    QList<std::pair<int, qint64>> expected;
    for (int i = 0; i < Records; ++i) {
        words.append(wordFor(i % Distinct));
        if (i >= Distinct)
            expected.append({ i + 1, qint64(i % Distinct + 1) });
    }
    EXPECT_EQ(repeatsIn(words), expected);
}
