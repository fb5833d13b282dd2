// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/create.h"
#include "scripted_dialogs.h"
#include "shell/layout.h"
#include "store/word_store.h"
#include "support/button_look.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EditorRenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        t.registry.setFactory(ScreenId::Editor,
            [this](ScreenRegistry& screens) { return std::make_unique<Create>(screens, store); });
        t.registry.show(ScreenId::Editor);
        screen = t.registry.screen(ScreenId::Editor);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    }

    TestRegistry t;
    WordStore store = WordStore::inWorkingDirectory();
    Screen* screen = nullptr;
};

TEST_F(EditorRenderTest, TheButtonsAreFlatInTheWindowColourAndShowTheFocus)
{
    for (const char* name : { "Command3", "command2", "wordList" }) {
        SCOPED_TRACE(name);
        auto* button = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        const ButtonLook look = lookOf(button);
        EXPECT_EQ(look.face, layout::paletteBase());
        EXPECT_EQ(look.focusedFace, layout::paletteBase());
        EXPECT_TRUE(look.focusShows);
    }
}

// The button was added inside the screen's free space: with it hidden, the screen is the same
// pixel for pixel everywhere but under the button.
TEST_F(EditorRenderTest, TheWordListButtonChangesOnlyThePixelsUnderIt)
{
    auto* wordList = screen->findChild<QPushButton*>(QStringLiteral("wordList"));
    ASSERT_NE(wordList, nullptr);
    const QImage with = screen->grab().toImage();
    wordList->hide();
    const QImage without = screen->grab().toImage();
    wordList->show();
    ASSERT_EQ(with.size(), without.size());
    const QRect under = wordList->geometry();
    int differing = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++differing;
            EXPECT_TRUE(under.contains(x, y)) << x << ", " << y;
            if (!under.contains(x, y))
                return;
        }
    }
    EXPECT_GT(differing, 100);
    // Beside "Exit", clear of it and of the frame.
    EXPECT_FALSE(
        under.intersects(screen->findChild<QPushButton*>(QStringLiteral("command2"))->geometry()));
    EXPECT_FALSE(
        under.intersects(screen->findChild<QGroupBox*>(QStringLiteral("Frame1"))->geometry()));
}

// The frame is its own green from edge to edge, the corners above its border included, and
// its caption is drawn in the window-text colour, set in from the left edge.
TEST_F(EditorRenderTest, TheFrameIsGreenThroughoutWithItsCaptionInWindowText)
{
    auto* frame = screen->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    const QImage image = screen->grab(frame->geometry()).toImage();
    const QColor green(0x008000);
    const int w = image.width();
    const int h = image.height();
    const QPoint inside[] = { { 0, 0 }, { w - 1, 0 }, { 1, h - 2 }, { w - 2, h - 2 }, { w - 4, 4 },
        { 4, h / 2 }, { w - 4, h / 2 }, { w / 2, h - 4 }, { 20, h - 20 }, { w - 20, h - 20 } };
    for (const QPoint& p : inside)
        EXPECT_EQ(image.pixelColor(p), green) << p.x() << ", " << p.y();

    // The caption: set in from the left edge, in window text on the frame's green.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect caption = frame->style()->subControlRect(
        QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    ASSERT_TRUE(image.rect().contains(caption));
    EXPECT_GE(caption.left(), 4);
    int ink = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == layout::paletteText())
                ++ink;
            else if (pixel == green)
                continue;
            else // smoothed edges of the letters lie between the two
                EXPECT_LE(pixel.green(), green.green()) << x << ", " << y;
        }
    }
    EXPECT_GT(ink, 20);
}

} // namespace
