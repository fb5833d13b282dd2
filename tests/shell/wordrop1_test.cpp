// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"
#include "shell/layout.h"
#include "shell/wordrop1.h"
#include "support/blank_screen.h"
#include "support/button_look.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using doubles::BlankScreen;

// Checks the title screen as a player meets it: the look of its controls, what its buttons do, the
// keyboard and what a screen reader is told. The fixture registers the real title with blank game
// and password screens, shows the title through the registry and waits for its window. Tests then
// find controls by object name, click them or send keys, and read the outcome from the registry's
// shown screens and the recorded exit status.
class Wordrop1Test : public testing::Test {
protected:
    void SetUp() override
    {
        t.registry.setFactory(ScreenId::Title,
            [](ScreenRegistry& registry) { return std::make_unique<Wordrop1>(registry); });
        t.registry.setFactory(ScreenId::Game, [](ScreenRegistry& registry) {
            return std::make_unique<BlankScreen>(
                registry, ScreenId::Game, Screen::Kind::FullScreen);
        });
        t.registry.setFactory(ScreenId::Password, [](ScreenRegistry& registry) {
            return std::make_unique<BlankScreen>(
                registry, ScreenId::Password, Screen::Kind::Bordered);
        });
        t.registry.show(ScreenId::Title);
        title = t.registry.screen(ScreenId::Title);
        // Grabs and clicks need a window that is really up. A fatal failure here makes the test
        // framework skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(title));
    }

    // Finds a control by object name and type, so a control of another type counts as missing. A
    // missing one is reported with its name and null is returned, which the caller must still
    // expect: a fatal assertion cannot be used in a function that returns a value.
    template <typename T> T* control(const char* name)
    {
        T* widget = title->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    TestRegistry t;
    // Owned by the registry and valid as long as the title is not unloaded; hiding it does no
    // harm.
    Screen* title = nullptr;
};

TEST_F(Wordrop1Test, EveryControlStandsAtItsPlaceWithItsTextFontAndColour)
{
    // Colours are written as 0xRRGGBB, so 0x0000C0 is blue 192 with no red or green. A null text
    // means that the exact words are not compared; such a label only has to be non-empty, which is
    // checked after the loop.
    const struct {
        const char* name;
        // Used as four plain numbers, left, top, width and height, in twips and not in pixels;
        // layout::rect turns them into the widget's geometry.
        QRect twips;
        const char* text;
        const char* face;
        qreal points;
        bool bold;
        bool italic;
        QColor colour; // text of a label, face of a button
    } controls[] = {
        { "Label1", { 2760, 240, 4332, 1332 }, "Welcome", "Times New Roman", 54.75, true, false,
            QColor(0x0000C0) },
        { "Label2", { 4680, 1680, 972, 732 }, "To", "Times New Roman", 33.75, true, false,
            QColor(0x008000) },
        { "Label3", { 1800, 2160, 6375, 1695 }, "Wordrop", "Times New Roman", 75, true, false,
            QColor(0xFF0000) },
        { "Label5", { 4560, 4080, 855, 255 }, "Ver. 2.0", "MS Sans Serif", 9.75, true, false,
            QColor(0x0000C0) },
        { "Label4", { 3600, 4560, 1455, 375 }, "Created by: ", "MS Sans Serif", 12, true, false,
            QColor(0x008080) },
        { "Label6", { 5040, 4560, 1935, 375 }, nullptr, "Script", 18, true, true,
            layout::paletteText() },
        { "Command1", { 3960, 5160, 2052, 492 }, "START WORDROP", "MS Sans Serif", 9.75, false,
            false, QColor(0xC0C0C0) },
        { "edt", { 3120, 6000, 1692, 492 }, "Edit Words", "MS Sans Serif", 8.25, true, false,
            layout::paletteBase() },
        { "ed", { 5160, 6000, 1692, 492 }, "END", "MS Sans Serif", 8.25, true, false,
            layout::paletteBase() },
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = control<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(),
            layout::rect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
        EXPECT_TRUE(widget->isVisible());
        // This is the family the font asks for. Whether the system really supplies it is tested
        // separately through QFontInfo.
        EXPECT_EQ(widget->font().family(), layout::installedFamily(c.face));
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), c.points);
        EXPECT_EQ(widget->font().bold(), c.bold);
        EXPECT_EQ(widget->font().italic(), c.italic);
        // Labels and buttons keep their colour in different palette roles, so the colour column is
        // read according to the type of the widget.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (c.text) {
                EXPECT_EQ(label->text(), c.text);
            }
            // A label that filled its background would cover the yellow of the screen with a box
            // of its own.
            EXPECT_FALSE(label->autoFillBackground());
            EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour);
        } else {
            auto* button = qobject_cast<QPushButton*>(widget);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), c.text);
            EXPECT_EQ(button->palette().color(QPalette::Button), c.colour);
        }
    }
    EXPECT_FALSE(control<QLabel>("Label6")->text().isEmpty());
}

TEST_F(Wordrop1Test, TheNamedFacesResolveToInstalledStandIns)
{
    // QFontInfo reports the font actually used, while the font itself would only repeat the family
    // it was given.
    EXPECT_EQ(QFontInfo(control<QLabel>("Label1")->font()).family(), "Liberation Serif");
    EXPECT_EQ(QFontInfo(control<QLabel>("Label4")->font()).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(control<QLabel>("Label6")->font()).family(), "Dancing Script");
}

TEST_F(Wordrop1Test, TheScreenIsYellowAndItsButtonsShowTheirFaces)
{
    // The grab draws the screen together with its child controls, so one picture serves both the
    // background and the label text.
    const QImage image = title->grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0xFFFF00));
    // The last pixel is at width - 1, so width - 3 lies two pixels in from the edge, just as 2
    // does at the other corner.
    EXPECT_EQ(image.pixelColor(title->width() - 3, title->height() - 3), QColor(0xFFFF00));
    // Each face is flat in its own colour, focused or not, and the focus shows.
    const struct {
        const char* name;
        QColor face;
    } buttons[] = {
        { "Command1", QColor(0xC0C0C0) },
        { "edt", layout::paletteBase() },
        { "ed", layout::paletteBase() },
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        // The face is compared both with and without the focus, so a style that tints the focused
        // button would fail here.
        const ButtonLook look = lookOf(control<QPushButton>(b.name));
        EXPECT_EQ(look.face, b.face);
        EXPECT_EQ(look.focusedFace, b.face);
        EXPECT_TRUE(look.focusShows);
    }
    // "Welcome" in dark blue lies inside its label.
    const QRect welcome = control<QLabel>("Label1")->geometry();
    bool blue = false;
    // The bottom and right of a QRect are the last row and column inside it, hence <=. The flag in
    // both conditions stops the search at the first match. One exact match is enough, since
    // smoothed edges of letters have mixed colours but thick strokes have solid ones inside.
    for (int y = welcome.top(); y <= welcome.bottom() && !blue; ++y)
        for (int x = welcome.left(); x <= welcome.right() && !blue; ++x)
            blue = image.pixelColor(x, y) == QColor(0x0000C0);
    EXPECT_TRUE(blue);
}

TEST_F(Wordrop1Test, StartShowsTheGameAndHidesTheTitle)
{
    // The click is handled before this call returns, so the registry can be asked at once.
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_TRUE(t.registry.isShown(ScreenId::Game));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
}

TEST_F(Wordrop1Test, EditWordsOpensThePasswordWindowInFrontOfTheTitle)
{
    QTest::mouseClick(control<QPushButton>("edt"), Qt::LeftButton);
    EXPECT_TRUE(t.registry.isShown(ScreenId::Password));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
}

// A password window the player minimised comes back, in front, when "Edit Words" is pressed.
TEST_F(Wordrop1Test, EditWordsBringsBackAMinimisedPasswordWindow)
{
    // The first press makes and shows the window, so that the second one meets a screen that
    // already exists.
    QTest::mouseClick(control<QPushButton>("edt"), Qt::LeftButton);
    Screen* password = t.registry.screen(ScreenId::Password);
    ASSERT_NE(password, nullptr);
    password->showMinimized();
    ASSERT_TRUE(password->isMinimized());

    // A minimised window still counts as visible in Qt, so showing it again is not enough: the
    // minimised state itself has to be cleared.
    QTest::mouseClick(control<QPushButton>("edt"), Qt::LeftButton);
    EXPECT_FALSE(password->isMinimized());
    EXPECT_TRUE(password->isVisible());
    // The window system grants activation in its own time, so this has to wait, unlike the state
    // checks above.
    EXPECT_TRUE(QTest::qWaitForWindowActive(password));
}

TEST_F(Wordrop1Test, EndEndsTheProgramWithStatusZeroEvenWithThePasswordWindowOpen)
{
    QTest::mouseClick(control<QPushButton>("edt"), Qt::LeftButton);
    // The title still takes clicks while the password window is open, and ending hides both
    // windows, not just the one clicked.
    QTest::mouseClick(control<QPushButton>("ed"), Qt::LeftButton);
    EXPECT_EQ(t.exitStatus, 0);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
}

TEST_F(Wordrop1Test, TheButtonWithTheFocusIsPressedBySpaceAndByEnter)
{
    const struct {
        // Return is the main key and Enter the one on the keypad; Qt reports them as different
        // keys.
        Qt::Key key;
    } keys[] = { { Qt::Key_Space }, { Qt::Key_Return }, { Qt::Key_Enter } };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // Ending is final for a registry, so each key gets a new one; otherwise the status left by
        // Space would let the later keys pass.
        TestRegistry fresh;
        fresh.registry.setFactory(ScreenId::Title,
            [](ScreenRegistry& registry) { return std::make_unique<Wordrop1>(registry); });
        fresh.registry.show(ScreenId::Title);
        Screen* screen = fresh.registry.screen(ScreenId::Title);
        // The fixture's control() searches the fixture's own title, so the button of this new
        // screen is looked up directly.
        auto* end = screen->findChild<QPushButton*>("ed");
        end->setFocus();
        QTest::keyClick(end, k.key);
        EXPECT_EQ(fresh.exitStatus, 0);
    }
}

TEST_F(Wordrop1Test, AScreenReaderHearsEveryControlByNameAndRole)
{
    const struct {
        const char* name;
        const char* spoken;
        QAccessible::Role role;
    } controls[] = {
        { "Label1", "Welcome", QAccessible::StaticText },
        { "Label2", "To", QAccessible::StaticText },
        { "Label3", "Wordrop", QAccessible::StaticText },
        { "Label4", "Created by:", QAccessible::StaticText },
        { "Command1", "START WORDROP", QAccessible::Button },
        { "edt", "Edit Words", QAccessible::Button },
        { "ed", "END", QAccessible::Button },
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        // Qt keeps and owns the interface, so the test must not delete it.
        QAccessibleInterface* accessible
            = QAccessible::queryAccessibleInterface(control<QWidget>(c.name));
        ASSERT_NE(accessible, nullptr);
        // Trimming drops the space at the end of the label's "Created by: ", which is there for
        // layout and not for speech.
        EXPECT_EQ(accessible->text(QAccessible::Name).trimmed(), c.spoken);
        EXPECT_EQ(accessible->role(), c.role);
    }
}

TEST_F(Wordrop1Test, TabMovesTheFocusAlongTheButtons)
{
    auto* start = control<QPushButton>("Command1");
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("edt"));
    // The key goes to whichever widget now has the focus, as it would from a real keyboard, so the
    // order is Command1, edt, ed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("ed"));
}

} // namespace
