// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_screen_fixture.h"

#include <gtest/gtest.h>

namespace {

class WiringTest : public testing::Test, public GameScreen { };

// Each id gets the program's own screen, of its own kind, made on its first show (the title
// screen is shown already).
TEST_F(WiringTest, EachScreenIdShowsItsOwnScreen)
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
        { ScreenId::WordList, "wordList", Screen::Kind::FullScreen },
    };
    dir.writeList({ "CAT" });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        if (c.id != ScreenId::Title) {
            EXPECT_EQ(t.registry.screen(c.id), nullptr);
        }
        t.registry.show(c.id);
        const Screen* screen = t.registry.screen(c.id);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(screen->id(), c.id);
        EXPECT_EQ(screen->kind(), c.kind);
        EXPECT_TRUE(t.registry.isShown(c.id));
    }

    // Every screen the program has is wired, each to a window of its own.
    QStringList names;
    for (ScreenId id : AllScreenIds) {
        SCOPED_TRACE(screenRow(id).name);
        t.registry.show(id);
        const Screen* screen = t.registry.screen(id);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->id(), id);
        EXPECT_FALSE(names.contains(screen->objectName()));
        names << screen->objectName();
    }
    EXPECT_FALSE(t.exitStatus);
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
}

} // namespace
