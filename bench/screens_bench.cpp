// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_support.h"
#include "game/rules/clock.h"
#include "game/rules/random_source.h"
#include "shell/screen_registry.h"
#include "store/word_store.h"
#include "wiring.h"
#include "word_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

WordLists lists;

// Notes the first paint of a screen's window, made by the registry's show.
class PaintWatch final : public QObject {
public:
    PaintWatch(const ScreenRegistry& registry, ScreenId id)
        : m_registry(registry)
        , m_id(id)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_registry.screen(m_id))
            m_painted = true;
        return false;
    }

private:
    const ScreenRegistry& m_registry;
    ScreenId m_id;
    bool m_painted = false;
};

// The screens as the program registers them, over a word list of ten records.
struct Program {
    explicit Program(const QString& dir)
        : registry(dialogs, [this](int status) { exitStatus = status; })
    {
        registerScreens(registry, store, clock, random,
            { dir + QStringLiteral("/user.conf"), dir + QStringLiteral("/system.conf"), {} });
    }

    AgreeingDialogs dialogs;
    std::optional<int> exitStatus;
    ScreenRegistry registry;
    WordStore store = WordStore::inWorkingDirectory();
    SystemClock clock;
    MersenneRandom random;
};

// From the registry's show, which makes and loads the screen, to the end of its first paint.
// Each screen is made afresh by a registry of its own and destroyed outside the timing.
void firstPaint(benchmark::State& state, ScreenId id)
{
    const QString dir = lists.directory(10);
    if (dir.isEmpty() || !QDir::setCurrent(dir)) {
        state.SkipWithError("could not write the word list");
        return;
    }
    for (auto _ : state) {
        auto program = std::make_unique<Program>(dir);
        PaintWatch watch { program->registry, id };
        program->registry.show(id);
        QElapsedTimer waited;
        waited.start();
        while (!watch.painted() && !program->exitStatus && waited.elapsed() < 5000)
            QCoreApplication::processEvents();

        state.PauseTiming();
        const bool failed = !watch.painted() || program->exitStatus.has_value();
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        if (failed) {
            state.SkipWithError("the screen was not painted");
            break;
        }
    }
}

// One benchmark for every screen of the program, named after its row of the screen table.
const bool registered = [] {
    for (ScreenId id : AllScreenIds)
        benchmark::RegisterBenchmark(
            (std::string("firstPaint/") + screenRow(id).name).c_str(), firstPaint, id);
    return true;
}();

} // namespace
