// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_support.h"
#include "game/random_source.h"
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

namespace {

WordLists lists;

// Notes the first paint of the window with the given object name.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QString window)
        : m_window(std::move(window))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow() && watched->objectName() == m_window)
            m_painted = true;
        return false;
    }

private:
    QString m_window;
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
void firstPaint(benchmark::State& state, ScreenId id, const char* window)
{
    const QString dir = lists.directory(10);
    if (dir.isEmpty() || !QDir::setCurrent(dir)) {
        state.SkipWithError("could not write the word list");
        return;
    }
    for (auto _ : state) {
        auto program = std::make_unique<Program>(dir);
        PaintWatch watch { QString::fromLatin1(window) };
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

BENCHMARK_CAPTURE(firstPaint, title, ScreenId::Title, "Wordrop1");
BENCHMARK_CAPTURE(firstPaint, game, ScreenId::Game, "Wordrop2");
BENCHMARK_CAPTURE(firstPaint, password, ScreenId::Password, "Form1");
BENCHMARK_CAPTURE(firstPaint, addWord, ScreenId::Editor, "create");

} // namespace
