// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"
#include "shell/dialogs.h"
#include "shell/screen_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives a ScreenRegistry through making, showing, hiding, unloading and ending, then checks the
// real message boxes. The fixture gives the registry a factory per screen id, each making a probe
// that counts its loads in an array of the fixture, which tells a screen kept from a screen made
// again. What reaches the player is read back from TestRegistry: message texts, their parents and
// the exit status. The tests of missing or refused factories start from a bare TestRegistry,
// because the fixture has already filled every place.
class ProbeScreen final : public Screen {
public:
    ProbeScreen(ScreenRegistry& registry, ScreenId id, Kind kind, int& loads)
        : Screen(registry, id, kind)
        , m_loads(loads)
    {
    }
    void load() override { ++m_loads; }
    QString note; // stands for any state a screen keeps while hidden

private:
    // The counter belongs to the test, so the count goes on when one probe is destroyed and the
    // next is made.
    int& m_loads;
};

class ScreenRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (ScreenId id : AllScreenIds) {
            // Password alone is bordered. The tests of window flags and of closing rely on this
            // difference.
            const auto kind
                = id == ScreenId::Password ? Screen::Kind::Bordered : Screen::Kind::FullScreen;
            // The id and kind are copied because the loop has moved on by the time the factory
            // runs; the counters are reached through the fixture.
            t.registry.setFactory(id, [this, id, kind](ScreenRegistry& registry) {
                return std::make_unique<ProbeScreen>(registry, id, kind, loads[std::size_t(id)]);
            });
        }
    }

    // Returns null while the registry holds no such screen. The unchecked cast holds because SetUp
    // registers nothing but ProbeScreen factories.
    ProbeScreen* probe(ScreenId id) { return static_cast<ProbeScreen*>(t.registry.screen(id)); }

    TestRegistry t;
    // Indexed by the value of the id. Each test gets a new fixture, so the counts start at zero.
    std::array<int, ScreenCount> loads {};
};

TEST_F(ScreenRegistryTest, ShowLoadsOnceAndKeepsStateWhileHidden)
{
    // Registering a factory makes nothing; the screen comes into being at its first show.
    EXPECT_EQ(t.registry.screen(ScreenId::Title), nullptr);
    t.registry.show(ScreenId::Title);
    ASSERT_NE(probe(ScreenId::Title), nullptr);
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
    probe(ScreenId::Title)->note = "kept";
    Screen* first = t.registry.screen(ScreenId::Title);

    t.registry.hide(ScreenId::Title);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
    t.registry.show(ScreenId::Title);
    // The second call meets a screen already on display, which must not load again either.
    t.registry.show(ScreenId::Title);

    EXPECT_EQ(loads[int(ScreenId::Title)], 1);
    // The same pointer and the surviving note together show that hiding kept the object instead of
    // making an equal one.
    EXPECT_EQ(t.registry.screen(ScreenId::Title), first);
    EXPECT_EQ(probe(ScreenId::Title)->note, "kept");
}

TEST_F(ScreenRegistryTest, UnloadDiscardsAndTheNextShowLoadsAfresh)
{
    t.registry.show(ScreenId::Game);
    // A QPointer turns null when its object is destroyed, so it can tell a screen that is only
    // hidden from one that is gone.
    QPointer<Screen> old = t.registry.screen(ScreenId::Game);
    probe(ScreenId::Game)->note = "old game";

    t.registry.unload(ScreenId::Game);
    EXPECT_EQ(t.registry.screen(ScreenId::Game), nullptr);
    // The registry has let go of the screen, but the object still lives here and can be asked.
    EXPECT_FALSE(old->isVisible());
    // No event loop runs in this test, so the pending deletion has to be delivered by hand before
    // the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    t.registry.show(ScreenId::Game);
    EXPECT_EQ(loads[int(ScreenId::Game)], 2);
    EXPECT_TRUE(probe(ScreenId::Game)->note.isEmpty());
}

TEST_F(ScreenRegistryTest, FullScreenWindowsCoverTheDisplayWithoutBorder)
{
    t.registry.show(ScreenId::Title);
    Screen* title = t.registry.screen(ScreenId::Title);
    EXPECT_EQ(title->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(title->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Equal limits fix the size, so the window cannot be resized away from the display.
    EXPECT_EQ(title->minimumSize(), title->maximumSize());

    t.registry.show(ScreenId::Password);
    EXPECT_FALSE(
        t.registry.screen(ScreenId::Password)->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(ScreenRegistryTest, EndProgramHidesEverythingAndStopsAllFurtherActions)
{
    t.registry.show(ScreenId::Title);
    t.registry.show(ScreenId::Password);
    // The status is recorded in TestRegistry and the process goes on, which lets the test look at
    // what is left.
    t.registry.endProgram(0);

    EXPECT_EQ(t.exitStatus, 0);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));

    // What a handler might still try after the end has no effect.
    t.registry.show(ScreenId::Game);
    t.registry.message("after the end");
    // The first end wins: the status stays 0 and does not become 3.
    t.registry.endProgram(3);
    EXPECT_EQ(t.registry.screen(ScreenId::Game), nullptr);
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
    EXPECT_EQ(t.exitStatus, 0);
}

TEST_F(ScreenRegistryTest, FailReportsThenEndsWithNonZeroStatus)
{
    t.registry.show(ScreenId::Title);
    // The report has to come before the end, since a message sent after the end is dropped.
    t.registry.fail("The disk is full.");
    EXPECT_EQ(t.dialogs.texts, QStringList { "The disk is full." });
    EXPECT_EQ(t.exitStatus, 1);
}

TEST_F(ScreenRegistryTest, MessagesAreParentedToTheScreenInFront)
{
    t.registry.show(ScreenId::Title);
    t.registry.message("one");
    t.registry.show(ScreenId::Password);
    t.registry.message("two");
    // Password stays loaded but is no longer shown, so the third message falls back to the title.
    // The parents are thus title, password, title.
    t.registry.hide(ScreenId::Password);
    t.registry.message("three");

    ASSERT_EQ(t.dialogs.parents.size(), 3);
    EXPECT_EQ(t.dialogs.parents[0], t.registry.screen(ScreenId::Title));
    EXPECT_EQ(t.dialogs.parents[1], t.registry.screen(ScreenId::Password));
    EXPECT_EQ(t.dialogs.parents[2], t.registry.screen(ScreenId::Title));
}

TEST_F(ScreenRegistryTest, ClosingAFullScreenWindowEndsTheProgramAndClosingTheSmallOneHidesIt)
{
    t.registry.show(ScreenId::Title);
    t.registry.show(ScreenId::Password);

    // Closing a bordered screen only hides it: the registry still holds it and no exit status is
    // set.
    t.registry.screen(ScreenId::Password)->close();
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
    EXPECT_NE(t.registry.screen(ScreenId::Password), nullptr);
    EXPECT_FALSE(t.exitStatus.has_value());

    // A full-screen window has no such way back, so closing it ends the program with status 0.
    t.registry.screen(ScreenId::Title)->close();
    EXPECT_EQ(t.exitStatus, 0);
}

// Every screen can be shown, and each is its own window, under its id.
TEST_F(ScreenRegistryTest, EveryScreenOfTheTableIsMadeByItsFactory)
{
    for (ScreenId id : AllScreenIds) {
        SCOPED_TRACE(screenRow(id).name);
        t.registry.show(id);
        ASSERT_NE(probe(id), nullptr);
        EXPECT_EQ(probe(id)->id(), id);
        EXPECT_TRUE(t.registry.isShown(id));
        // A count of exactly 1 also shows that showing the earlier screens did not load this one.
        EXPECT_EQ(loads[std::size_t(id)], 1);
    }
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
    EXPECT_FALSE(t.exitStatus.has_value());
}

// A screen the program cannot make is a failure that names it, not a click that does nothing.
TEST(ScreenRegistryFactories, AScreenThatCannotBeMadeFailsNamingIt)
{
    const auto nothing = [](ScreenRegistry&) { return std::unique_ptr<Screen>(); };
    for (ScreenId id : AllScreenIds) {
        const struct {
            const char* what;
            ScreenRegistry::Factory factory; // empty: none is given
        } cases[] = {
            { "no factory", {} },
            { "a factory that makes nothing", nothing },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(screenRow(id).name) + ", " + c.what);
            // Each case needs its own registry, because a failure ends the program and an ended
            // registry shows nothing more.
            TestRegistry t;
            // The case without a factory skips this call, since setFactory refuses an empty one
            // and the assertion would fail.
            if (c.factory) {
                ASSERT_TRUE(t.registry.setFactory(id, c.factory));
            }
            t.registry.show(id);
            EXPECT_EQ(t.registry.screen(id), nullptr);
            EXPECT_EQ(t.dialogs.texts,
                QStringList { QStringLiteral("Wordrop cannot make its %1 screen.")
                                  .arg(QLatin1StringView(screenRow(id).name)) });
            EXPECT_EQ(t.exitStatus, 1);
        }
    }
}

TEST(ScreenRegistryFactories, AnEmptyFactoryIsRefusedAndTheOneBeforeItKept)
{
    TestRegistry t;
    int loads = 0;
    ASSERT_TRUE(t.registry.setFactory(ScreenId::Title, [&loads](ScreenRegistry& registry) {
        return std::make_unique<ProbeScreen>(
            registry, ScreenId::Title, Screen::Kind::FullScreen, loads);
    }));
    // A refusal must leave the place as it was: the title keeps its earlier factory, and the show
    // below loads through it once.
    EXPECT_FALSE(t.registry.setFactory(ScreenId::Title, {}));
    EXPECT_FALSE(t.registry.setFactory(ScreenId::Game, nullptr));

    t.registry.show(ScreenId::Title);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
}

// The real box: answered by a timer that finds it once it is up.
template <typename Look> void answerNextBox(QMessageBox::StandardButton button, Look look)
{
    // The box blocks its caller, so the answer is queued first and runs in the box's own event
    // loop. Button and look are copied because this function has returned by then.
    QTimer::singleShot(0, [button, look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The look comes before the click, since the click closes the box.
        look(box);
        box->button(button)->click();
    });
}

TEST(MessageBoxDialogs, MessageIsTitledWordropWithoutIconAndShowsPlainText)
{
    QWidget parent;
    parent.show();
    MessageBoxDialogs dialogs;
    // Without this flag the test would pass even if the checks in the callback never ran.
    bool looked = false;
    answerNextBox(QMessageBox::Ok, [&](QMessageBox* box) {
        looked = true;
        EXPECT_EQ(box->windowTitle(), "Wordrop");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // The text looks like markup; as plain text it stays three visible characters.
        EXPECT_EQ(box->text(), "<b>");
        EXPECT_EQ(box->parentWidget(), &parent);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_TRUE(box->button(QMessageBox::Ok)->icon().isNull());
    });
    dialogs.message(&parent, "<b>");
    EXPECT_TRUE(looked);
}

TEST(MessageBoxDialogs, ConfirmReturnsTheButtonChosen)
{
    const struct {
        QMessageBox::StandardButton button;
        Answer answer;
    } cases[] = {
        { QMessageBox::Yes, Answer::Yes },
        { QMessageBox::No, Answer::No },
        { QMessageBox::Cancel, Answer::Cancel },
    };
    MessageBoxDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // The three buttons are the same in every case, and only the one clicked differs, so the
        // answer can come from nothing but the click.
        answerNextBox(c.button, [](QMessageBox* box) {
            EXPECT_EQ(
                box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        });
        EXPECT_EQ(dialogs.confirm(nullptr, "Sure?"), c.answer);
    }
}

} // namespace
