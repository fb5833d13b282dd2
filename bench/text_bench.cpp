// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text side of a word list's changes, per record: judging a new word (a plain word by its
// bytes, any other by the whole rule), reading a text list a line at a time, and a new list's
// words judged as they are read and kept once as records.

#include "store/new_words.h"
#include "text/new_word.h"
#include "tools/text_list.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int Words = 1000;

// Distinct words of six letters, as wordrop-floor makes them.
QStringList wordsOf(const QString& suffix)
{
    QStringList words;
    for (int i = 0; i < Words; ++i) {
        QString word;
        for (int k = 0, n = i; k < 6; ++k, n /= 26)
            word += QChar(u'a' + n % 26);
        words.append(word + suffix);
    }
    return words;
}

void judge(
    benchmark::State& state, const QStringList& words, NewWordVerdict (*rule)(const QString&))
{
    for (auto _ : state) {
        for (const QString& word : words)
            benchmark::DoNotOptimize(rule(word));
    }
    state.SetItemsProcessed(state.iterations() * words.size());
}

// A plain word takes the byte path; the same word through the whole rule; and a word with an
// accent, which only the whole rule judges.
void JudgePlainWord(benchmark::State& state) { judge(state, wordsOf({}), judgeNewWord); }
void JudgePlainWordByWholeRule(benchmark::State& state)
{
    judge(state, wordsOf({}), judgeNewWordByWholeRule);
}
void JudgeAccentedWord(benchmark::State& state)
{
    judge(state, wordsOf(QStringLiteral("\u00E9")), judgeNewWord);
}

// The byte path from UTF-8, with no string made.
void JudgePlainWordFromBytes(benchmark::State& state)
{
    QList<QByteArray> words;
    for (const QString& word : wordsOf({}))
        words.append(word.toUtf8());
    char record[MostPlainWordBytes];
    for (auto _ : state) {
        for (const QByteArray& word : words) {
            benchmark::DoNotOptimize(plainWordBytes(word, record));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * words.size());
}

void ReadTextList(benchmark::State& state)
{
    const QByteArray text = wordsOf({}).join(QLatin1Char('\n')).toUtf8() + '\n';
    for (auto _ : state)
        benchmark::DoNotOptimize(TextList::read(TextList::sourceOf(text)));
    state.SetItemsProcessed(state.iterations() * Words);
}

// What replace does with each line: read, judged from its bytes, kept once as its record.
void ReadTextListIntoNewWords(benchmark::State& state)
{
    const QByteArray text = wordsOf({}).join(QLatin1Char('\n')).toUtf8() + '\n';
    for (auto _ : state) {
        NewWords words;
        const std::optional<TextList::Refusal> refusal = TextList::read(
            TextList::sourceOf(text), [&](int, QByteArrayView word) { words.offer(word); });
        benchmark::DoNotOptimize(refusal);
        benchmark::DoNotOptimize(words.records().constData());
    }
    state.SetItemsProcessed(state.iterations() * Words);
}

} // namespace

BENCHMARK(JudgePlainWord);
BENCHMARK(JudgePlainWordFromBytes);
BENCHMARK(JudgePlainWordByWholeRule);
BENCHMARK(JudgeAccentedWord);
BENCHMARK(ReadTextList);
BENCHMARK(ReadTextListIntoNewWords);
BENCHMARK_MAIN();
