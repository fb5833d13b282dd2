// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/clock.h"
#include "game/rules/game_state.h"
#include "game/rules/random_source.h"
#include "store/word_store.h"
#include "word_list.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

WordLists lists;

// Drawing a word reads the count and one record, however long the list is.
void startGame(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString dir = lists.directory(n);
    if (dir.isEmpty() || !QDir::setCurrent(dir)) {
        state.SkipWithError("could not write the word list");
        return;
    }
    const WordStore store = WordStore::inWorkingDirectory();
    const SystemClock clock;
    MersenneRandom random;
    for (auto _ : state) {
        Result<GameState> game = ::startGame(store, clock, random);
        if (!game) {
            state.SkipWithError(qPrintable(game.error().text));
            break;
        }
        benchmark::DoNotOptimize(game.value().word);
    }
}
BENCHMARK(startGame)->Arg(10)->Arg(10'000)->Arg(1'000'000);

// A game of "BALLOON" one guess before the end it is named after.
struct Guess {
    const char* name;
    const char* earlier; // the guesses made before this one
    const char* text;
    bool ends; // whether this guess ends the game
};

const Guess Guesses[] = {
    { "hit", "", "L", false }, // two letters revealed
    { "miss", "", "z", false }, // lower case, upper-cased, a figure part shown
    { "refused", "", "ab", false }, // more than one character
    { "win", "BLAO", "N", true }, // the last letter
    { "loss", "CDEFGHIJK", "M", true }, // the tenth miss
};

void judgeGuess(benchmark::State& state, const Guess& guess)
{
    GameState before = GameState::forWord(QStringLiteral("BALLOON"));
    for (const char c : std::string_view(guess.earlier))
        (void)::judgeGuess(before, QString(QChar(c)));
    const QString text = QString::fromLatin1(guess.text);
    GameState tried = before;
    (void)::judgeGuess(tried, text);
    if (tried.finished != guess.ends) {
        state.SkipWithError("the guess does not do what its name says");
        return;
    }
    for (auto _ : state) {
        GameState game = before;
        GuessOutcome outcome = ::judgeGuess(game, text);
        benchmark::DoNotOptimize(outcome.data());
    }
}

const bool registered = [] {
    for (const Guess& guess : Guesses) {
        benchmark::RegisterBenchmark(
            (std::string("judgeGuess/") + guess.name).c_str(), judgeGuess, guess);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
