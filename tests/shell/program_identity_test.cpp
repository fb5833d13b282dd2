// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"
#include "shell/program_icon.h"
#include "shell/screen.h"
#include "shell/wordrop1.h"
#include "wordrop_build.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PlainScreen final : public Screen {
public:
    using Screen::Screen;
};

// Every size a window system may ask for is drawn from its own rendering, and is mostly the
// icon's cyan background rather than an empty picture.
TEST(ProgramIconTest, EveryWindowCarriesTheRenderingsOfTheIcon)
{
    applyProgramIcon();
    TestRegistry t;
    Wordrop1 title(t.registry);
    PlainScreen bordered(t.registry, ScreenId::Password, Screen::Kind::Bordered);
    QMessageBox box;

    for (QWidget* window : { static_cast<QWidget*>(&title), static_cast<QWidget*>(&bordered),
             static_cast<QWidget*>(&box) }) {
        SCOPED_TRACE(window->metaObject()->className());
        const QIcon icon = window->windowIcon();
        for (int size : build::ProgramIconSizes) {
            SCOPED_TRACE(size);
            ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size)));
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            ASSERT_EQ(image.size(), QSize(size, size));
            int background = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    background += image.pixelColor(x, y) == QColor(0x00, 0xFF, 0xFF);
            EXPECT_GT(background, size * size / 4);
        }
    }
}

// Left to find the format itself, an image reader loads every image plugin to ask whether it
// reads the file.
TEST(ProgramIconTest, TheRenderingsAreReadByThePngReaderAlone)
{
    const QIcon icon = programIcon();
    ASSERT_EQ(icon.availableSizes().size(), 4);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    for (const char* plugin : { "libqjpeg", "libqgif", "libqico" })
        EXPECT_FALSE(loaded.contains(plugin)) << plugin;
}

// Records whether the program had its icon when a control was first painted.
class IconAtPaint final : public QObject {
public:
    bool painted = false;
    bool hadIcon = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            hadIcon = !QApplication::windowIcon().availableSizes().isEmpty();
        }
        return false;
    }
};

// The icon is no part of the time before the title's first frame: it comes with one call
// posted once the title has painted, which the event loop runs after the frame is out. The
// title's labels are painted in the same pass as the window, after it.
TEST(ProgramIconTest, TheIconComesAfterTheTitlesFirstPaint)
{
    QApplication::setWindowIcon(QIcon());
    TestRegistry t;
    Wordrop1 title(t.registry);
    IconAtPaint atPaint;
    title.findChild<QWidget*>(QStringLiteral("Label3"))->installEventFilter(&atPaint);
    applyProgramIconAfterFirstFrame(&title);
    title.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return atPaint.painted; }));
    EXPECT_FALSE(atPaint.hadIcon);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    EXPECT_EQ(title.windowIcon().availableSizes().size(), 4);
}

TEST(ScreenAccessibilityTest, EachScreenIsAWindowWithANameOfItsOwn)
{
    struct Case {
        ScreenId id;
        Screen::Kind kind;
        const char* name;
    };
    const Case cases[] = {
        { ScreenId::Title, Screen::Kind::FullScreen, "Wordrop title" },
        { ScreenId::Game, Screen::Kind::FullScreen, "Wordrop game" },
        { ScreenId::Password, Screen::Kind::Bordered, "Wordrop password" },
        { ScreenId::Editor, Screen::Kind::Bordered, "Wordrop add a word" },
    };
    TestRegistry t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainScreen screen(t.registry, c.id, c.kind);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&screen);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Window);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
    }

    // A screen added later is a window too, and named apart from every other.
    QStringList names;
    for (ScreenId id : AllScreenIds) {
        SCOPED_TRACE(screenRow(id).name);
        PlainScreen screen(t.registry, id, Screen::Kind::FullScreen);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&screen);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Window);
        const QString name = accessible->text(QAccessible::Name);
        EXPECT_TRUE(name.startsWith(QStringLiteral("Wordrop "))) << name.toStdString();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
    }
}

// The screens' own classes reach the same answer, and their controls keep theirs.
TEST(ScreenAccessibilityTest, TheTitleScreenIsAWindowAndItsButtonsAreButtons)
{
    TestRegistry t;
    Wordrop1 title(t.registry);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&title);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Window);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Wordrop title"));
    QWidget* button = title.findChild<QWidget*>(QStringLiteral("Command1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);
}

} // namespace
