// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/random_source.h"
#include "game/shapes.h"
#include "game/wordrop2.h"
#include "game_screen_fixture.h"
#include "scripted_dialogs.h"
#include "shell/layout.h"
#include "shell/wordrop1.h"
#include "store/word_store.h"
#include "support/button_look.h"
#include "work_dir.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Plays whole games on the real game screen and checks what a player or a screen reader gets from
// it: visibility, texts, focus, message boxes, accessible names and painted pixels. A test writes
// the word list, starts a game from the title screen, types guesses into the entry box and then
// reads the controls by their object names. The fixture's registry, scripted dialogs and exit
// status show what happened outside the screen itself. The word list has to be in place before a
// game starts, and control pointers must not be used once their game screen has been unloaded.
const char* const Parts[]
    = { "head", "neck", "larm", "rarm", "body", "lleg", "rleg", "leye", "reye" };
// The nine parts that misses bring up, followed by the pieces of the two faces: a win adds
// "mouth", "up" and "down", a loss "mouth", "lmouth" and "rmouth". A new game must show none of
// them.
const char* const Figure[] = { "head", "neck", "larm", "rarm", "body", "lleg", "rleg", "leye",
    "reye", "mouth", "lmouth", "rmouth", "up", "down" };

class Wordrop2Test : public testing::Test, public GameScreen {
protected:
    // Starts a game of the word through the title screen's button.
    void start(const QByteArray& word)
    {
        // With a single word in the list there is nothing to choose between, so the test knows the
        // word whatever is drawn.
        dir.writeList({ word });
        GameScreen::start();
    }

    // Starts a game on whatever list the folder holds. The start above hides the base class's
    // start of the same name, so tests that write their own list, or none, come through here.
    void startAgain() { GameScreen::start(); }

    // Qt counts a widget as visible only when its parents are shown too, so on a screen that is
    // itself hidden this is false for every control.
    bool visible(const QString& name) const { return control(name)->isVisible(); }

    // Goes through key events, so the entry box's own handling of typing and Return is tested as
    // well. An empty text sends Return alone.
    void guess(const QString& text)
    {
        // Text left in the box would otherwise run together with the new guess.
        quess()->clear();
        QTest::keyClicks(quess(), text);
        QTest::keyClick(quess(), Qt::Key_Return);
    }
};

TEST_F(Wordrop2Test, LoadingFramesOneBoxPerLetterAndShowsNoFigure)
{
    start("APPLE");
    ASSERT_TRUE(t.registry.isShown(ScreenId::Game));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
    for (int i = 0; i < LetterBoxes; ++i) {
        SCOPED_TRACE(i);
        auto* box = control<QLabel>(QStringLiteral("Label%1").arg(i));
        // Compared both ways: for "APPLE" Label0 to Label4 must have a frame and the boxes after
        // them must not.
        EXPECT_EQ(box->frameShape() == QFrame::Box, i < 5);
        EXPECT_TRUE(box->text().isEmpty());
    }
    for (const char* name : Figure)
        EXPECT_FALSE(visible(name)) << name;
    for (const char* name :
        { "Shape1", "rod1", "rod2", "good", "end1", "end2", "Command1", "Command2", "plat2" })
        EXPECT_FALSE(visible(name)) << name;
    for (const char* name :
        { "Line1", "Line2", "Line3", "Line4", "plat1", "quess", "Label10", "Label11" })
        EXPECT_TRUE(visible(name)) << name;
    EXPECT_EQ(game->focusWidget(), control("quess"));
}

TEST_F(Wordrop2Test, AWinRevealsEveryLetterAndShowsTheSmilingFigure)
{
    start("CAT");
    guess("c");
    // One miss before the win: it puts up only the head, so the complete figure checked below must
    // come from the win itself.
    guess("x");
    guess("a");
    EXPECT_EQ(control<QLabel>("box0")->text(), "X");
    EXPECT_FALSE(visible("end1"));
    guess("t");

    EXPECT_EQ(control<QLabel>("Label0")->text(), "C");
    EXPECT_EQ(control<QLabel>("Label1")->text(), "A");
    EXPECT_EQ(control<QLabel>("Label2")->text(), "T");
    EXPECT_TRUE(visible("end1"));
    EXPECT_TRUE(visible("end2"));
    EXPECT_EQ(control<QLabel>("end2")->text(), "WIN");
    EXPECT_TRUE(visible("Command1"));
    EXPECT_TRUE(visible("Command2"));
    EXPECT_FALSE(visible("quess"));
    EXPECT_FALSE(visible("Label10"));
    for (const char* name : { "head", "neck", "larm", "rarm", "lleg", "rleg", "leye", "reye",
             "body", "mouth", "up", "down", "rod1", "rod2", "Shape1", "good" })
        EXPECT_TRUE(visible(name)) << name;
    for (const char* name : { "lmouth", "rmouth", "plat2" })
        EXPECT_FALSE(visible(name)) << name;
    EXPECT_TRUE(visible("plat1"));
    EXPECT_EQ(game->focusWidget(), control("Command2"));
    // Unlike a loss, a win opens no message box.
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
}

TEST_F(Wordrop2Test, ALossShowsOnePartPerMissInOrderThenTheTrapdoorAndTheWord)
{
    start("CAT");
    // Ten letters that are not in "CAT". The loop uses the first nine, and the tenth, "L", ends
    // the game further down.
    const QString misses = "BDEFGHIJKL";
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // Typed in lower case and expected in upper case in the miss box.
        guess(misses.mid(k, 1).toLower());
        EXPECT_EQ(control<QLabel>(QStringLiteral("box%1").arg(k))->text(), misses.mid(k, 1));
        // Parts lists the pieces in the order the misses must show them. After the fourth miss, k
        // = 3, the entries 0 to 3 are up and the entries 4 to 8 are still hidden.
        for (int p = 0; p < 9; ++p)
            EXPECT_EQ(visible(Parts[p]), p <= k) << Parts[p];
        EXPECT_TRUE(control<QLineEdit>("quess")->text().isEmpty());
    }

    // While the box with the word is up, the buttons are shown and "You LOSE" is not yet.
    bool looked = false;
    // Called from inside the last guess, while the message is up, so it has to be set before that
    // guess. The checks in it would pass unnoticed if no message came, which is why the flag is
    // tested afterwards.
    t.dialogs.onMessage = [&](const QString& text) {
        looked = true;
        EXPECT_EQ(text, "The word was CAT");
        EXPECT_TRUE(visible("Command1"));
        EXPECT_TRUE(visible("Command2"));
        EXPECT_FALSE(visible("end1"));
        EXPECT_FALSE(visible("end2"));
        EXPECT_TRUE(visible("mouth") && visible("lmouth") && visible("rmouth"));
        EXPECT_FALSE(visible("plat1"));
        EXPECT_TRUE(visible("plat2"));
        EXPECT_FALSE(visible("quess"));
    };
    guess("l");
    EXPECT_TRUE(looked);
    EXPECT_EQ(control<QLabel>("box9")->text(), "L");
    EXPECT_TRUE(visible("end1"));
    EXPECT_TRUE(visible("end2"));
    EXPECT_EQ(control<QLabel>("end2")->text(), "LOSE");
    // These belong to the winning picture and stay hidden after a loss.
    for (const char* name : { "up", "down", "Shape1", "rod1", "rod2", "good" })
        EXPECT_FALSE(visible(name)) << name;
    EXPECT_EQ(t.dialogs.texts, QStringList { "The word was CAT" });
    EXPECT_EQ(game->focusWidget(), control("Command2"));
}

TEST_F(Wordrop2Test, RefusedGuessesAnswerWithAMessageAndCostNothing)
{
    start("CAT");
    // The three ways to be refused: nothing typed, the digit 5, and more than one character. Each
    // must add one message, in this order.
    guess("");
    guess("5");
    EXPECT_TRUE(control<QLineEdit>("quess")->text().isEmpty());
    guess("ab");
    EXPECT_TRUE(control<QLineEdit>("quess")->text().isEmpty());
    EXPECT_EQ(t.dialogs.texts,
        QStringList({ "Please enter a letter", "Please enter a letter",
            "Please enter only a single letter" }));
    // The first miss would show the head and fill box0, so both being untouched means that no try
    // was spent.
    EXPECT_FALSE(visible("head"));
    EXPECT_TRUE(control<QLabel>("box0")->text().isEmpty());
}

// What the player sees of the game screen: each control's visibility and text.
QStringList looks(const QWidget* screen)
{
    QStringList looks;
    for (const QWidget* widget : screen->findChildren<QWidget*>()) {
        // Stays empty for widgets that are neither labels nor entry boxes; of those, such as the
        // buttons, only the visibility is compared.
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* entry = qobject_cast<const QLineEdit*>(widget))
            text = entry->text();
        // The object name comes first, followed by a space, so an entry can be picked out by its
        // beginning, as the test of the note does.
        looks << QStringLiteral("%1 %2 %3")
                     .arg(widget->objectName(), widget->isVisible() ? "shown" : "hidden", text);
    }
    return looks;
}

// Enter, pressed once more by habit after the last guess, must not take the end of the game
// away; Space presses the button that holds the focus.
TEST_F(Wordrop2Test, EnterDoesNothingOnAFinishedGameAndSpacePressesTheFocusedButton)
{
    // The word is "A": one right guess wins it, while the ten letters from b to k are all misses
    // and lose it.
    const struct {
        const char* ending;
        const char* guesses;
        const char* end2;
    } cases[] = {
        { "win", "a", "WIN" },
        { "loss", "bcdefghijk", "LOSE" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        // Needs the title screen to be shown; the round before has gone back to it with Space.
        start("A");
        for (const char letter : QByteArray(c.guesses))
            guess(QString(QChar::fromLatin1(letter)));
        ASSERT_EQ(control<QLabel>("end2")->text(), c.end2);
        ASSERT_TRUE(visible("end2"));
        // Taken before the extra key presses, so that afterwards the entire screen and the list of
        // messages can be compared with how the game ended.
        const QStringList finished = looks(game);
        const QStringList messages = t.dialogs.texts;

        // The main Enter key and the one on the keypad are different keys to Qt, and both must be
        // ignored.
        for (const auto& [key, modifiers] : { std::pair { Qt::Key_Return, Qt::NoModifier },
                 std::pair { Qt::Key_Enter, Qt::KeypadModifier } }) {
            QTest::keyClick(game->focusWidget(), key, modifiers);
            // An assertion and not an expectation, since the lines that follow still use the game
            // screen.
            ASSERT_TRUE(t.registry.isShown(ScreenId::Game));
        }
        EXPECT_EQ(looks(game), finished);
        EXPECT_EQ(t.dialogs.texts, messages);
        EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
        EXPECT_FALSE(t.exitStatus.has_value());

        ASSERT_EQ(game->focusWidget(), control("Command2"));
        QTest::keyClick(game->focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
        EXPECT_EQ(t.registry.screen(ScreenId::Game), nullptr);
        // No event loop runs here to carry out deferred deletions, so they are delivered by hand
        // before the next round starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.dialogs.texts.clear();
    }
}

TEST_F(Wordrop2Test, PlayAgainReturnsToTheSameTitleAndTheNextGameStartsClean)
{
    dir.writeList({ "CAT", "DOG" });
    // One draw for each game: the first gives "CAT", whose letters are guessed below, and the
    // second gives "DOG".
    random.draws = { 0, Last };
    Screen* title = t.registry.screen(ScreenId::Title);
    startAgain();
    // Three misses, enough for head, neck and left arm, so there is something for the next game to
    // have cleared.
    for (const char* letter : { "b", "d", "e" })
        guess(letter);
    ASSERT_TRUE(visible("larm"));
    guess("c");
    guess("a");
    guess("t");
    ASSERT_TRUE(visible("Command2"));

    // A QPointer becomes null when its object is deleted, so it can show below that the old screen
    // is really gone and not just out of the registry.
    QPointer<Screen> oldGame = game;
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
    // The same object as before the game: the title screen was hidden and shown again, not built
    // anew.
    EXPECT_EQ(t.registry.screen(ScreenId::Title), title);
    EXPECT_EQ(t.registry.screen(ScreenId::Game), nullptr);
    EXPECT_FALSE(t.exitStatus.has_value());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldGame.isNull());

    startAgain();
    // oldGame is null by now, so this makes sure there is a game screen before it is cast and
    // read.
    ASSERT_NE(game, oldGame);
    EXPECT_EQ(static_cast<Wordrop2*>(game.data())->state().word, "DOG");
    for (const char* name : Figure)
        EXPECT_FALSE(visible(name)) << name;
    EXPECT_TRUE(visible("plat1"));
    EXPECT_FALSE(visible("plat2"));
    for (int k = 0; k < MissBoxes; ++k)
        EXPECT_TRUE(control<QLabel>(QStringLiteral("box%1").arg(k))->text().isEmpty());
}

TEST_F(Wordrop2Test, EndEndsTheProgramWithStatusZero)
{
    start("A");
    guess("a");
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    // The exit status is optional, and an empty one does not equal 0: the program must have been
    // told to end, and with success.
    EXPECT_EQ(t.exitStatus, 0);
}

TEST_F(Wordrop2Test, AFailingWordListIsReportedWithItsPathAndEndsTheProgram)
{
    // No "stat.dat" at all.
    startAgain();
    EXPECT_EQ(t.exitStatus, 1);
    ASSERT_EQ(t.dialogs.texts.size(), 1);
    EXPECT_TRUE(t.dialogs.texts[0].contains(dir.filePath("stat.dat")))
        << t.dialogs.texts[0].toStdString();
    // The game must not come up half loaded, and the title must not stay behind either.
    EXPECT_FALSE(t.registry.isShown(ScreenId::Game));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
}

QString spoken(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

QAccessible::Role role(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

TEST_F(Wordrop2Test, AScreenReaderCanFollowAGame)
{
    start("CAT");
    EXPECT_EQ(spoken(control("quess")), "What letter do you want");
    EXPECT_EQ(role(control("quess")), QAccessible::EditableText);
    // An unguessed letter is read as "blank", which tells the listener that a letter is there
    // without giving it away.
    EXPECT_EQ(spoken(control("Label0")), "blank");
    EXPECT_EQ(role(control("Label0")), QAccessible::StaticText);
    // The control names count from 0 and the spoken positions from 1: Label2 is the third letter
    // of "CAT".
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(control("Label2"))->text(QAccessible::Description),
        "letter 3 of 3");
    // The figure has its names from the start, though its parts are still hidden at this point.
    EXPECT_EQ(spoken(control("head")), "head");
    EXPECT_EQ(role(control("head")), QAccessible::Graphic);
    EXPECT_EQ(spoken(control("larm")), "left arm");

    guess("a");
    guess("q");
    EXPECT_EQ(spoken(control("Label1")), "A");
    EXPECT_EQ(spoken(control("Label0")), "blank");
    EXPECT_EQ(spoken(control("box0")), "Q");
    // The miss "q" has put the head up, and the accessible state has to follow the widget's
    // visibility.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(control("head"))->state().invisible);

    guess("c");
    guess("t");
    EXPECT_EQ(spoken(control("end2")), "WIN");
    EXPECT_EQ(spoken(control("Command2")), "Play Agian");
    EXPECT_EQ(role(control("Command2")), QAccessible::Button);
    EXPECT_EQ(spoken(control("Command1")), "End");
}

QString description(QWidget* widget)
{
    // The widget must have an accessible interface, as the controls passed here do.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// What the entry box says after each guess; a refused guess leaves it as it was, since its
// message box speaks for itself.
TEST_F(Wordrop2Test, EachAcceptedGuessIsToldInWordsOnTheEntryBox)
{
    // Played on "TREE" in one go, so each row builds on the ones before. A repeated hit changes no
    // count, but a repeated miss costs another try: "q" is told with 9 tries left and later with
    // 6. "5" and "xy" are refused and leave the last text standing. The nine misses stop one short
    // of losing.
    const struct {
        const char* guess;
        const char* told;
    } cases[] = {
        { "e", "E: in 2 places, 2 letters left" },
        { "e", "E: in 2 places, 2 letters left" },
        { "5", "E: in 2 places, 2 letters left" },
        { "xy", "E: in 2 places, 2 letters left" },
        { "q", "Q: a miss, 9 tries left" },
        { "0", "0: a miss, 8 tries left" },
        { "?", "?: a miss, 7 tries left" },
        { "t", "T: in 1 place, 1 letter left" },
        { "q", "Q: a miss, 6 tries left" },
        { "b", "B: a miss, 5 tries left" },
        { "c", "C: a miss, 4 tries left" },
        { "d", "D: a miss, 3 tries left" },
        { "f", "F: a miss, 2 tries left" },
        { "g", "G: a miss, 1 try left" },
    };
    start("TREE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guess);
        guess(QString::fromUtf8(c.guess));
        EXPECT_EQ(description(quess()), QString::fromUtf8(c.told));
    }
    // "Play Agian" has nothing to say while the game is still running; its text comes with the
    // end.
    EXPECT_TRUE(description(control("Command2")).isEmpty());
}

// What happens to the note while it is watched: each time it is hidden or shown, its name and
// how the screen looks at that moment.
class NoteWatch : public QObject {
public:
    // One hiding or showing of the note, with the screen as looks() gives it at that moment, not
    // as it is when the guess has returned.
    struct Seen {
        QEvent::Type type;
        QString name;
        QStringList screen;
    };

    // Watches from construction to destruction. Neither widget is owned, and the note must outlive
    // the watch, because the destructor still reaches into it.
    NoteWatch(QWidget* note, QWidget* screen)
        : m_note(note)
        , m_screen(screen)
    {
        note->installEventFilter(this);
    }
    ~NoteWatch() override { m_note->removeEventFilter(this); }

    QList<Seen> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            seen.append({ event->type(), spoken(m_note), looks(m_screen) });
        // Only listens: returning false lets the event go on to the note as usual.
        return false;
    }

private:
    QWidget* m_note;
    QWidget* m_screen;
};

// A screen reader speaks a notification each time it is shown: after each accepted guess the
// note is hidden, named with the outcome and shown again once everything else of the guess is
// done, so that nothing cuts it short. The same outcome twice is spoken twice. A refused guess
// has its message box, and the last guess the button that takes the focus.
TEST_F(Wordrop2Test, EachAcceptedGuessIsSpokenByTheNoteAfterEverythingElse)
{
    // On "TREE", with "5" and the empty guess refused. The final "r" completes the word, so the
    // button that takes the focus speaks and the note stays as it was.
    const struct {
        const char* guess;
        const char* spoken; // empty: the note is left alone
    } cases[] = {
        { "e", "E: in 2 places, 2 letters left" }, { "e", "E: in 2 places, 2 letters left" },
        { "q", "Q: a miss, 9 tries left" }, { "q", "Q: a miss, 8 tries left" },
        { "0", "0: a miss, 7 tries left" }, { "5", "" }, { "", "" },
        { "t", "T: in 1 place, 1 letter left" }, { "r", "" }, // the win
    };
    start("TREE");
    QWidget* note = control("outcome");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(role(note), QAccessible::Notification);
    // The note is there for the screen reader alone: it takes up no room, cannot take the focus,
    // and is hidden until there is something to say.
    EXPECT_TRUE(note->size().isEmpty());
    EXPECT_EQ(note->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(note->isVisible());
    bool shown = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guess);
        // A new watch for each guess, so that seen holds the events of this one alone.
        NoteWatch watch(note, game);
        guess(QString::fromUtf8(c.guess));
        const QString text = QString::fromUtf8(c.spoken);
        if (text.isEmpty()) {
            EXPECT_TRUE(watch.seen.isEmpty());
            continue;
        }
        // The note starts out hidden, so the first accepted guess only shows it. Every later one
        // must hide it and show it again, two events, even if its text is the same.
        ASSERT_EQ(watch.seen.size(), shown ? 2 : 1);
        if (shown) {
            EXPECT_EQ(watch.seen.front().type, QEvent::Hide);
        }
        const NoteWatch::Seen& show = watch.seen.back();
        EXPECT_EQ(show.type, QEvent::Show);
        EXPECT_EQ(show.name, text);
        // Shown last: the screen already looked as it does after the guess, the note aside.
        auto withoutNote = [](QStringList looks) {
            // The note's own entry is left out, since this is about the rest of the screen. The
            // space after the name keeps other names that merely begin with "outcome" in the list.
            looks.removeIf([](const QString& look) { return look.startsWith("outcome "); });
            return looks;
        };
        EXPECT_EQ(withoutNote(show.screen), withoutNote(looks(game)));
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->size().isEmpty());
        shown = true;
    }
    ASSERT_EQ(control<QLabel>("end2")->text(), "WIN");
}

// The entry box is hidden by the last guess: the control that takes the focus then says how
// the game ended.
TEST_F(Wordrop2Test, TheEndOfAGameIsToldByPlayAgainAsItTakesTheFocus)
{
    start("GO");
    guess("g");
    guess("o");
    ASSERT_EQ(game->focusWidget(), control("Command2"));
    EXPECT_EQ(description(control("Command2")), "O: in 1 place, you win. The word is GO.");

    // Leaves the won game through the registry instead of the button. The list in the folder is
    // still the one with "GO", so the next game has the same word.
    t.registry.show(ScreenId::Title);
    t.registry.unload(ScreenId::Game);
    startAgain();
    // The same wrong letter each time is enough to lose, because every repeat costs a try.
    for (int miss = 0; miss < MissBoxes; ++miss)
        guess("x");
    ASSERT_EQ(t.dialogs.texts.back(), "The word was GO");
    ASSERT_EQ(game->focusWidget(), control("Command2"));
    EXPECT_EQ(description(control("Command2")), "X: a miss, you lose. The word was GO.");
}

// A screen reader reads the screen's controls one after the other: a letter box of no letter
// and an empty miss box would only be read as empty labels.
TEST_F(Wordrop2Test, OnlyTheWordsFramesAndTheMissesMadeAreInTheAccessibleTree)
{
    start("CAT");
    QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(game);
    ASSERT_NE(screen, nullptr);
    // Looks for the control among the screen's accessible children and checks that indexOfChild
    // agrees: the same position when it is there, -1 when it is not. Comparing pointers works
    // because Qt keeps one interface for each object.
    auto inTree = [&](const QString& name) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(name));
        for (int i = 0; i < screen->childCount(); ++i) {
            if (screen->child(i) == accessible) {
                EXPECT_EQ(screen->indexOfChild(accessible), i);
                return true;
            }
        }
        EXPECT_EQ(screen->indexOfChild(accessible), -1);
        return false;
    };
    for (int i = 0; i < LetterBoxes; ++i)
        EXPECT_EQ(inTree(QStringLiteral("Label%1").arg(i)), i < 3) << i;
    for (int k = 0; k < MissBoxes; ++k)
        EXPECT_FALSE(inTree(QStringLiteral("box%1").arg(k))) << k;
    // "head", "Command2" and "outcome" are hidden at this point and must be in the tree all the
    // same; only unused letter and miss boxes are left out.
    for (const char* name : { "quess", "Label10", "Label11", "head", "Command2", "outcome" })
        EXPECT_TRUE(inTree(QString::fromLatin1(name))) << name;

    // Two misses fill box0 and box1, which must now join the tree while the other miss boxes stay
    // out of it.
    guess("q");
    guess("z");
    for (int k = 0; k < MissBoxes; ++k)
        EXPECT_EQ(inTree(QStringLiteral("box%1").arg(k)), k < 2) << k;
}

TEST_F(Wordrop2Test, AWholeGameIsPlayedWithTheKeyboardAlone)
{
    dir.writeList({ "GO" });
    Screen* title = t.registry.screen(ScreenId::Title);
    QTest::keyClick(title->focusWidget(), Qt::Key_Return); // "START WORDROP" holds the focus
    // The fixture's start is not used here, so the game pointer has to be set by hand after the
    // key press has opened the screen.
    game = t.registry.screen(ScreenId::Game);
    ASSERT_NE(game, nullptr);
    for (const char* letter : { "g", "x", "o" }) {
        // Asked again for every letter: the entry box must keep the focus after a hit and after a
        // miss, or the player would need the mouse.
        QWidget* focus = game->focusWidget();
        ASSERT_EQ(focus, control("quess"));
        QTest::keyClicks(focus, letter);
        QTest::keyClick(focus, Qt::Key_Return);
    }
    ASSERT_EQ(control<QLabel>("end2")->text(), "WIN");
    ASSERT_EQ(game->focusWidget(), control("Command2"));
    // Tab goes from "Command2" to "Command1" and Shift+Tab back again, so both buttons can be
    // reached from the keyboard.
    QTest::keyClick(game->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(game->focusWidget(), control("Command1"));
    QTest::keyClick(game->focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(game->focusWidget(), control("Command2"));
    QTest::keyClick(game->focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
    EXPECT_EQ(t.registry.screen(ScreenId::Game), nullptr);
}

// The screen after a loss, as the player sees it.
TEST_F(Wordrop2Test, ALostGameIsDrawnInTheFigureColours)
{
    start("CAT");
    for (const char* letter : { "b", "d", "e", "f", "g", "h", "i", "j", "k", "l" })
        guess(letter);
    ASSERT_TRUE(visible("end2"));
    const QImage image = game->grab().toImage();
    // Positions are given in twips, as in the layout, and turned into pixels by the same function
    // the layout provides.
    auto colourAt
        = [&](int xTwips, int yTwips) { return image.pixelColor(layout::point(xTwips, yTwips)); };

    const QColor cyan(0x00FFFF);
    EXPECT_EQ(colourAt(4680, 1000), QColor(0x0000FF)) << "head";
    EXPECT_EQ(colourAt(4627, 1267), QColor(0x00C000)) << "left eye";
    EXPECT_EQ(colourAt(4867, 1267), QColor(0x00C000)) << "right eye";
    EXPECT_EQ(colourAt(4740, 1560), QColor(0xFF0000)) << "mouth";
    EXPECT_EQ(colourAt(4680, 2460), QColor(0x0000FF)) << "body";
    EXPECT_EQ(colourAt(3720, 3000), layout::paletteText()) << "post";

    // The trapdoor hangs down to 5040, 4680; the platform is gone.
    auto* plat2 = static_cast<LineShape*>(control("plat2"));
    // The trapdoor slopes, so rounding can put its painted pixel one row above or below the
    // computed middle; a hit in any of the three rows will do.
    const QPoint middle = (plat2->from() + plat2->to()) / 2;
    bool drawn = false;
    for (int dy = -1; dy <= 1; ++dy)
        drawn = drawn || image.pixelColor(middle + QPoint(0, dy)) == layout::paletteText();
    EXPECT_TRUE(drawn) << "trapdoor";
    EXPECT_EQ(colourAt(5200, 3720), cyan) << "platform";

    // Where the balloon, its rods and "Good Job" would be.
    EXPECT_EQ(colourAt(6247, 487), cyan) << "balloon";
    EXPECT_EQ(colourAt(5580, 330), cyan) << "Good Job";
    EXPECT_EQ(colourAt(4980, 1020), cyan) << "rod";
}

} // namespace

// Smoothed text spills a trace of a stroke (under a tenth of full strength) into the next
// column; the eye does not see that, and it is not counted as ink.
bool isInk(const QColor& pixel, const QColor& background)
{
    // Compared for each colour channel, out of 255: a difference of 24 is still a trace, 25 in any
    // one channel is ink.
    constexpr int Trace = 24;
    return std::abs(pixel.red() - background.red()) > Trace
        || std::abs(pixel.green() - background.green()) > Trace
        || std::abs(pixel.blue() - background.blue()) > Trace;
}

// The columns of a picture that hold ink: first and last, or {-1, -1} when there is none.
std::pair<int, int> inkColumns(const QImage& image, const QColor& background, QRect area)
{
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (isInk(image.pixelColor(x, y), background)) {
                // The first column with ink is kept for good, while the last one moves along with
                // each further column that has any. One pixel settles a column, hence the break.
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return { first, last };
}

// Each letter is drawn from the inner edge of its frame and ends inside it: its ink in the box
// is where the same letter's ink lies when it is drawn on its own from the box's first inner
// column.
TEST_F(Wordrop2Test, EveryLetterIsWholeInsideItsFrameFromItsFirstInnerColumn)
{
    start("A");
    auto* box = control<QLabel>("Label0");
    ASSERT_EQ(box->frameWidth(), 1);
    const QColor cyan(0x00FFFF);
    // The frame takes one pixel on each side, so the inside runs from column 1 to width - 2. An
    // inside of 15 columns means a box 17 pixels wide.
    const QRect inside(1, 1, box->width() - 2, box->height() - 2);
    ASSERT_EQ(inside.width(), 15);

    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const QString text(QChar::fromLatin1(letter));
        SCOPED_TRACE(letter);
        box->setText(text);
        // Grabbed at the box's own rectangle, so that columns in this picture count from the box's
        // left edge, as they do in the picture of the letter alone.
        const QImage drawn = game->grab(box->geometry()).toImage();

        // The letter alone, in the box's font and colour, with its pen at the first inner column.
        QImage alone(box->width() + 20, box->height(), QImage::Format_RGB32);
        alone.fill(cyan);
        {
            // The block ends the painter before the picture is read. The picture is 20 pixels
            // wider than the box, so a letter too wide for the frame is measured in full and not
            // cut off.
            QPainter painter(&alone);
            painter.setFont(box->font());
            painter.setPen(layout::paletteText());
            painter.drawText(QRect(inside.left(), inside.top(), alone.width(), inside.height()),
                Qt::AlignLeft | Qt::AlignTop, text);
        }
        const auto [first, last] = inkColumns(alone, cyan, alone.rect());
        // Ink further left would fall on the frame, and a letter without any ink would give -1;
        // both stop the test here.
        ASSERT_GE(first, inside.left());
        EXPECT_LE(last, inside.right()) << "wider than the inside of the frame";
        // The last column is limited to the inside because the grabbed picture is searched no
        // further than that; a letter that is too wide is then reported once, by the check above.
        EXPECT_EQ(
            inkColumns(drawn, cyan, inside), std::pair(first, std::min(last, inside.right())));
    }
}

TEST_F(Wordrop2Test, TheButtonsAtTheEndAreFlatInTheWindowColourAndShowTheFocus)
{
    start("A");
    guess("a");
    // The focus look is compared below, and a style may draw it only in the active window, so the
    // test waits until the window is active.
    game->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(game));
    for (const char* name : { "Command1", "Command2" }) {
        SCOPED_TRACE(name);
        const ButtonLook look = lookOf(control<QPushButton>(name));
        // The face must be the window's colour with and without the focus, so the focus has to
        // show in some other way than by a change of the face.
        EXPECT_EQ(look.face, layout::paletteBase());
        EXPECT_EQ(look.focusedFace, layout::paletteBase());
        EXPECT_TRUE(look.focusShows);
    }
}
