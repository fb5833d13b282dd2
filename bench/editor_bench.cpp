// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_support.h"
#include "game/rules/clock.h"
#include "game/rules/random_source.h"
#include "shell/screen_registry.h"
#include "store/word_store.h"
#include "wiring.h"
#include "word_list.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

WordLists lists;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "Add Word" pressed on the add-word screen with a word in its box: both files opened, the
// count read, the record after the last written and pushed to the disk, the count replaced.
// The list is put back after each addition, outside the timing, so every addition finds the
// same n records.
void addWord(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString dir = lists.directory(n);
    if (dir.isEmpty() || !QDir::setCurrent(dir)) {
        state.SkipWithError("could not write the word list");
        return;
    }

    AgreeingDialogs dialogs;
    std::optional<int> exitStatus;
    ScreenRegistry registry(dialogs, [&](int status) { exitStatus = status; });
    WordStore store = WordStore::inWorkingDirectory();
    SystemClock clock;
    MersenneRandom random;
    registerScreens(registry, store, clock, random,
        { dir + QStringLiteral("/user.conf"), dir + QStringLiteral("/system.conf"), {} });
    registry.show(ScreenId::Editor);
    Screen* screen = registry.screen(ScreenId::Editor);
    auto* box = screen ? screen->findChild<QLineEdit*>(QStringLiteral("addword")) : nullptr;
    auto* add = screen ? screen->findChild<QPushButton*>(QStringLiteral("Command3")) : nullptr;
    if (!box || !add) {
        state.SkipWithError("the add-word screen has no box or no button");
        return;
    }

    const QString word = QStringLiteral("ballast");
    const QByteArray count = QByteArray::number(n + 1) + "\r\n";
    for (auto _ : state) {
        box->setText(word);
        add->click();

        state.PauseTiming();
        const bool added = !exitStatus && fileBytes(QStringLiteral("stat.dat")) == count
            && QFile(QStringLiteral("words.txt")).size() == qint64(n + 1) * 20;
        if (!added || !WordLists::restore(dir, n)) {
            state.SkipWithError(
                added ? "could not restore the word list" : "the word was not added");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(addWord)->Arg(10)->Arg(1'000'000);

} // namespace
