#include "game/random_source.h"
#include "scripted_dialogs.h"
#include "shell/screen_registry.h"
#include "store/word_store.h"
#include "wiring.h"
#include "work_dir.h"

#include <gtest/gtest.h>

namespace {

// Each id gets the program's own screen, of its own kind, made on its first show.
TEST(Wiring, EachScreenIdShowsItsOwnScreen)
{
    struct Case {
        ScreenId id;
        const char* objectName;
        Screen::Kind kind;
    };
    const Case cases[] = {
        { ScreenId::Title, "Wordrop1", Screen::Kind::FullScreen },
        { ScreenId::Game, "Wordrop2", Screen::Kind::FullScreen },
        { ScreenId::Password, "Form1", Screen::Kind::Bordered },
        { ScreenId::Editor, "create", Screen::Kind::FullScreen },
    };
    WorkDir dir;
    dir.writeList({ "CAT" });
    TestRegistry t;
    WordStore store;
    SystemClock clock;
    MersenneRandom random;
    registerScreens(t.registry, store, clock, random,
        { dir.filePath(QStringLiteral("user.conf")), dir.filePath(QStringLiteral("system.conf")),
            {} });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        EXPECT_EQ(t.registry.screen(c.id), nullptr);
        t.registry.show(c.id);
        const Screen* screen = t.registry.screen(c.id);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(screen->id(), c.id);
        EXPECT_EQ(screen->kind(), c.kind);
        EXPECT_TRUE(t.registry.isShown(c.id));
    }
    EXPECT_FALSE(t.exitStatus);
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
}

} // namespace
