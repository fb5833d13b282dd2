// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The peak memory of the program with one screen shown over the list in FOLDER, each case a
// process of its own: "title FOLDER" shows the title screen; "wordlist FOLDER" shows the word
// list screen, waits for its whole read and narrows the list by a letter. Prints the peak
// resident size (VmHWM) in kilobytes. "write N FOLDER" writes a list of N records there first,
// in a process of its own, so that making it weighs on neither case.
#include "bench_support.h"
#include "game/rules/clock.h"
#include "game/rules/random_source.h"
#include "shell/layout.h"
#include "shell/screen_registry.h"
#include "store/word_store.h"
#include "support/quiet_qt_messages.h"
#include "wiring.h"
#include "word_list.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        WordLists lists;
        const QString made = lists.directory(std::atoi(argv[2]));
        const QString to = QString::fromLocal8Bit(argv[3]);
        for (const char* name : { "stat.dat", "words.txt" }) {
            const QString target = to + QLatin1Char('/') + QLatin1String(name);
            QFile::remove(target);
            if (made.isEmpty()
                || !QFile::copy(made + QLatin1Char('/') + QLatin1String(name), target))
                return 1;
        }
        return 0;
    }
    if (argc != 3
        || (std::strcmp(argv[1], "title") != 0 && std::strcmp(argv[1], "wordlist") != 0)) {
        std::fprintf(
            stderr, "Usage: wordrop-word-list-peak title|wordlist FOLDER | write N FOLDER\n");
        return 2;
    }
    const bool wordList = std::strcmp(argv[1], "wordlist") == 0;
    support::quietOffscreenNotices();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    layout::prepareApplication();

    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (!QDir::setCurrent(dir))
        return 1;
    AgreeingDialogs dialogs;
    std::optional<int> exitStatus;
    ScreenRegistry registry(dialogs, [&](int status) { exitStatus = status; });
    WordStore store = WordStore::inWorkingDirectory();
    SystemClock clock;
    MersenneRandom random;
    registerScreens(registry, store, clock, random,
        { dir + QStringLiteral("/user.conf"), dir + QStringLiteral("/system.conf"), {} });

    const ScreenId id = wordList ? ScreenId::WordList : ScreenId::Title;
    registry.show(id);
    Screen* screen = registry.screen(id);
    if (!screen)
        return 1;
    if (wordList) {
        auto* find = screen->findChild<QLineEdit*>(QStringLiteral("find"));
        auto* count = screen->findChild<QLabel*>(QStringLiteral("count"));
        if (!waitFor([&] {
                find->setText(QString());
                find->setText(QStringLiteral("B"));
                return count->text().contains(QLatin1String("hold"));
            }))
            return 1;
    } else {
        QElapsedTimer shown;
        shown.start();
        waitFor([&] { return shown.elapsed() > 500; });
    }
    std::printf("%ld\n", peakKilobytes());
    return exitStatus.value_or(0);
}
