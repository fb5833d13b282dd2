// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-words at scale: an import of many words makes one commit (the same syncs for 1,000 as
// for 100,000 words, and about the same time per word); taking one word out of a long list
// moves one record and never rewrites the file; a check reads in blocks, its time growing with
// the records alone. The syncs and bytes written are counted through the store's call table.

#include "files/system_calls.h"
#include "tools/words_command.h"
#include "word_list.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Counted {
    std::shared_ptr<const SystemCalls> calls;
    std::shared_ptr<qint64> syncs = std::make_shared<qint64>(0);
    std::shared_ptr<qint64> written = std::make_shared<qint64>(0);
};

// The system's calls, counting the syncs and the bytes written.
Counted counted()
{
    Counted c;
    const std::shared_ptr<const SystemCalls> real = SystemCalls::real();
    SystemCalls calls = *real;
    calls.fsync = [real, syncs = c.syncs](int fd) {
        ++*syncs;
        return real->fsync(fd);
    };
    calls.pwrite = [real, written = c.written](int fd, const void* bytes, size_t size, off_t at) {
        const ssize_t done = real->pwrite(fd, bytes, size, at);
        if (done > 0)
            *written += done;
        return done;
    };
    c.calls = std::make_shared<const SystemCalls>(std::move(calls));
    return c;
}

wordsCommand::Outcome run(const QString& folder, const QStringList& operation, const Counted& c)
{
    wordsCommand::Call call;
    call.arguments = QStringList { QStringLiteral("--folder"), folder } + operation;
    call.calls = c.calls;
    return wordsCommand::run(call);
}

WordLists lists;

// An import of n new words into a list of 10.
void Import(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = lists.directory(10);
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += WordLists::wordOf(1000 + i).toLatin1() + '\n';
    const QString file = QDir(folder).filePath(QStringLiteral("import.txt"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
            state.SkipWithError("the text list could not be written");
            return;
        }
    }
    const Counted c = counted();
    for (auto _ : state) {
        state.PauseTiming();
        WordLists::restore(folder, 10);
        *c.syncs = 0;
        state.ResumeTiming();
        const wordsCommand::Outcome outcome = run(folder, { QStringLiteral("import"), file }, c);
        if (outcome.status != wordsCommand::Done) {
            state.SkipWithError(outcome.err.constData());
            return;
        }
    }
    state.counters["syncs"] = double(*c.syncs);
    state.counters["per_word"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    WordLists::restore(folder, 10);
}

// The words file as it was before a removal of its first record: that record back, and the
// last one after it.
bool putBack(const QString& words, int n, const QByteArray& first, const QByteArray& last)
{
    QFile file(words);
    return file.open(QIODevice::ReadWrite) && file.resize(qint64(n) * 20) && file.seek(0)
        && file.write(first) == 20 && file.seek(qint64(n - 1) * 20) && file.write(last) == 20
        && file.flush();
}

// One word taken out of a list of n: the last record moves into its place.
void Remove(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = lists.directory(n);
    const QString words = QDir(folder).filePath(QStringLiteral("words.txt"));
    QByteArray first;
    QByteArray last;
    {
        QFile file(words);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the list could not be read");
            return;
        }
        const QByteArray all = file.readAll();
        first = all.left(20);
        last = all.mid(qsizetype(n - 1) * 20, 20);
    }
    const QString removed = WordLists::wordOf(0);
    const Counted c = counted();
    for (auto _ : state) {
        state.PauseTiming();
        if (!putBack(words, n, first, last)) {
            state.SkipWithError("the list could not be put back");
            return;
        }
        WordLists::restore(folder, n);
        *c.syncs = 0;
        *c.written = 0;
        state.ResumeTiming();
        const wordsCommand::Outcome outcome = run(folder, { QStringLiteral("remove"), removed }, c);
        if (outcome.status != wordsCommand::Done) {
            state.SkipWithError(outcome.err.constData());
            return;
        }
    }
    state.counters["syncs"] = double(*c.syncs);
    state.counters["bytes_written"] = double(*c.written);
    // The next run of this benchmark reads the list as it was.
    putBack(words, n, first, last);
    WordLists::restore(folder, n);
}

// A check of a list of n records.
void Check(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString folder = lists.directory(n);
    const Counted c = counted();
    for (auto _ : state) {
        const wordsCommand::Outcome outcome = run(folder, { QStringLiteral("check") }, c);
        if (outcome.status != wordsCommand::Done) {
            state.SkipWithError(outcome.out.constData());
            return;
        }
        benchmark::DoNotOptimize(outcome.out.data());
    }
    state.counters["per_record"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(Import)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Remove)->Arg(10)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Check)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
