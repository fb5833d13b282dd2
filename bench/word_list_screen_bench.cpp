// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The word list screen at size: its first frame on a list of ten records and of a million, and
// from a letter typed into "Find a word" to the narrowed list painted, on a million records.
#include "bench_support.h"
#include "editor/word_list/word_list_screen.h"
#include "shell/screen_registry.h"
#include "store/word_store.h"
#include "word_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

WordLists lists;

// Notes each paint of the rows of the "Words" view.
class RowsPainted final : public QObject {
public:
    RowsPainted() { QCoreApplication::instance()->installEventFilter(this); }
    ~RowsPainted() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->parent()
            && watched->parent()->objectName() == QLatin1String("words"))
            ++count;
        return false;
    }
};

struct Program {
    explicit Program(const QString& dir)
        : registry(dialogs, [this](int status) { exitStatus = status; })
        , folder(dir)
    {
        registry.setFactory(ScreenId::WordList, [this](ScreenRegistry& screens) {
            return std::make_unique<WordListScreen>(
                screens, store, ListChanges(folder), QList<InstalledList> {});
        });
    }

    AgreeingDialogs dialogs;
    std::optional<int> exitStatus;
    ScreenRegistry registry;
    WordStore store = WordStore::inWorkingDirectory();
    QString folder;
};

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20000)
        QCoreApplication::processEvents();
    return done();
}

// From the registry's show, which makes and loads the screen and reads the count, to the end of
// the first paint of the rows in view. A fresh screen each time, destroyed outside the timing.
void firstFrame(benchmark::State& state)
{
    const QString dir = lists.directory(int(state.range(0)));
    if (dir.isEmpty() || !QDir::setCurrent(dir)) {
        state.SkipWithError("could not write the word list");
        return;
    }
    for (auto _ : state) {
        auto program = std::make_unique<Program>(dir);
        RowsPainted painted;
        program->registry.show(ScreenId::WordList);
        const bool shown = waitFor([&] { return painted.count > 0; });
        state.PauseTiming();
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the rows were not painted");
            break;
        }
    }
}
BENCHMARK(firstFrame)->Arg(10)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the key event of a letter typed into "Find a word" to the end of the next paint of the
// narrowed rows; the box is emptied again outside the timing.
void narrowByALetter(benchmark::State& state)
{
    const QString dir = lists.directory(int(state.range(0)));
    if (dir.isEmpty() || !QDir::setCurrent(dir)) {
        state.SkipWithError("could not write the word list");
        return;
    }
    Program program(dir);
    program.registry.show(ScreenId::WordList);
    Screen* screen = program.registry.screen(ScreenId::WordList);
    auto* find = screen->findChild<QLineEdit*>(QStringLiteral("find"));
    auto* count = screen->findChild<QLabel*>(QStringLiteral("count"));
    // The whole read is in once a letter narrows the rows.
    find->setText(QStringLiteral("Q"));
    if (!waitFor([&] {
            find->setText(QString());
            find->setText(QStringLiteral("Q"));
            return count->text().contains(QLatin1String("hold"));
        })) {
        state.SkipWithError("the list was not read whole");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        find->setText(QString());
        // "W" holds every word; "WB" the words whose second letter is B, about one in 26.
        find->setText(QStringLiteral("W"));
        QCoreApplication::processEvents();
        RowsPainted painted;
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("B"));
        QCoreApplication::sendEvent(find, &press);
        waitFor([&] { return painted.count > 0; });
    }
    state.counters["shown"]
        = double(screen->findChild<QTableView*>(QStringLiteral("words"))->model()->rowCount());
}
BENCHMARK(narrowByALetter)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
