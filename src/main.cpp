#include "editor/editor_screens.h"
#include "game/random_source.h"
#include "game/wordrop2.h"
#include "shell/dialogs.h"
#include "shell/layout.h"
#include "shell/screen_registry.h"
#include "shell/wordrop1.h"
#include "store/word_store.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wordrop"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.wordrop.Wordrop"));
    // The program ends only through its own buttons (or a full-screen window being closed).
    QApplication::setQuitOnLastWindowClosed(false);
    layout::prepareApplication();

    MessageBoxDialogs dialogs;
    ScreenRegistry registry(dialogs, [](int status) { QCoreApplication::exit(status); });
    WordStore store;
    SystemClock clock;
    MersenneRandom random;

    registry.setFactory(ScreenId::Title,
        [](ScreenRegistry& screens) { return std::make_unique<Wordrop1>(screens); });
    registry.setFactory(ScreenId::Game, [&](ScreenRegistry& screens) {
        return std::make_unique<Wordrop2>(screens, store, clock, random);
    });
    addEditorScreens(registry, store);

    registry.show(ScreenId::Title);
    return QApplication::exec();
}
