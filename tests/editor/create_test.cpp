// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bad_inputs.h"
#include "editor/create.h"
#include "game/rules/game_state.h"
#include "scripted_dialogs.h"
#include "shell/layout.h"
#include "store/word_store.h"
#include "support/blank_screen.h"
#include "support/draw_doubles.h"
#include "support/write_faults.h"
#include "work_dir.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using doubles::BlankScreen;

// Twelve words, as in the worked example of an addition.
const QList<QByteArray> TwelveWords = { "APPLE", "BREAD", "CHAIR", "DANCE", "EAGLE", "FLAME",
    "GRAPE", "HOUSE", "IGLOO", "JELLY", "KNIFE", "LEMON" };

// One record takes 20 bytes whatever the length of its word, which is why the tests find the
// thirteenth word at offset 12 x 20 = 240.
QByteArray recordOf(const QByteArray& word) { return WorkDir::records({ word }); }

// After one "Add Word": the old list with the word appended, or, for a null word, the old list
// unchanged, byte for byte.
void expectListAfterAdding(
    const WorkDir& dir, const QList<QByteArray>& old, const QByteArray& stored)
{
    // Null and empty differ here: a default-made QByteArray, written {} in the tables, means that
    // nothing was added, while any text given, even blanks, is expected as a new record.
    const bool added = !stored.isNull();
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")),
        QByteArray::number(old.size() + (added ? 1 : 0)) + "\r\n");
    EXPECT_EQ(dir.read(QStringLiteral("words.txt")),
        WorkDir::records(old) + (added ? recordOf(stored) : QByteArray()));
}

// The editor is handed the caller's store by reference. Tests rely on this when they assign a new
// store to the fixture after the screen exists and expect the next addition to go to the new
// folder. The blank title screen is there for the editor's way out.
void registerScreens(ScreenRegistry& registry, const WordStore& store)
{
    registry.setFactory(ScreenId::Title, [](ScreenRegistry& screens) {
        return std::make_unique<BlankScreen>(screens, ScreenId::Title, Screen::Kind::FullScreen);
    });
    registry.setFactory(ScreenId::Editor,
        [&store](ScreenRegistry& screens) { return std::make_unique<Create>(screens, store); });
}

// Types into a box one character per key event, each event carrying its character as text,
// so that characters outside Latin-1 arrive whole.
void type(QWidget* box, const QString& text)
{
    // Splits by what a reader sees as one character, not by code unit: "e" with U+0301 goes out as
    // one event, and so does an emoji of two code units. Sent in halves, neither would reach the
    // box as one input.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder gives -1 once the end is passed, so an empty text sends no event and leaves the
    // box as it is.
    while (finder.toNextBoundary() != -1) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown,
            text.mid(start, finder.position() - start), Qt::NoModifier);
        start = finder.position();
    }
}

// Shows the editor over a folder of its own and hands the tests its box and its button. Dialogs
// are scripted, so a click on "Add Word" returns only when the whole addition is over, and its
// boxes can then be read from t.dialogs.texts. A test that needs several folders makes a WorkDir
// for each round and then replaces the store.
class CreateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The factories must be known before show(), which has the editor made.
        registerScreens(t.registry, store);
        t.registry.show(ScreenId::Editor);
        screen = t.registry.screen(ScreenId::Editor);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        addword = screen->findChild<QLineEdit*>(QStringLiteral("addword"));
        addButton = screen->findChild<QPushButton*>(QStringLiteral("Command3"));
        ASSERT_NE(addword, nullptr);
        ASSERT_NE(addButton, nullptr);
    }

    // The box must hold exactly what was typed before the click, or the test would judge another
    // word. For that reason characters the box refuses, such as a tab, cannot go through here. A
    // failed assertion leaves only this helper, not the test that called it.
    void add(const QString& text)
    {
        type(addword, text);
        ASSERT_EQ(addword->text(), text);
        QTest::mouseClick(addButton, Qt::LeftButton);
    }

    // Members are built in the order they are declared, so the folder has to stand before the
    // store, which takes the working directory of that moment.
    WorkDir dir;
    // Holds the registry, the texts of the boxes shown and the answers to give. exitStatus stays
    // empty until the program is told to end, so EXPECT_FALSE on it means the program would still
    // be running.
    TestRegistry t;
    WordStore store = WordStore::inWorkingDirectory();
    Screen* screen = nullptr;
    QLineEdit* addword = nullptr;
    QPushButton* addButton = nullptr;
};

TEST_F(CreateTest, ScreenAndControlsStandAtTheirPlacesWithTheirLook)
{
    EXPECT_EQ(screen->objectName(), QStringLiteral("create"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Form1"));
    EXPECT_TRUE(screen->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(screen->palette().color(QPalette::Window), QColor(0x000080));

    auto* frame = screen->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), layout::rect(960, 240, 7092, 2292));
    EXPECT_EQ(frame->title(), QStringLiteral("Add a Word"));
    EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(0x008000));
    EXPECT_EQ(frame->palette().color(QPalette::WindowText), layout::paletteText());

    // Places are relative to the parent widget, so a control moved between the frame and the
    // screen needs new numbers even if it looks unmoved. layout::rect turns them into the units of
    // geometry().
    const struct {
        const char* name;
        QWidget* parent;
        QRect twips;
        const char* text;
        qreal points;
    } controls[] = {
        { "Label2", frame, { 480, 360, 6012, 372 },
            "What word do you wish to add (nine letters or less):", 12 },
        { "addword", frame, { 3120, 840, 972, 372 }, "", 8.25 },
        { "Command3", frame, { 2760, 1440, 1692, 492 }, "Add Word", 8.25 },
        { "command2", screen, { 3840, 2880, 1452, 492 }, "Exit", 8.25 },
        { "wordList", screen, { 5640, 2880, 1452, 492 }, "Word List", 8.25 },
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = screen->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), c.parent);
        EXPECT_EQ(widget->geometry(),
            layout::rect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()));
        EXPECT_TRUE(widget->isVisible());
        // The expected family goes through the same lookup as the layout, so the test does not
        // depend on that font being installed.
        EXPECT_EQ(
            widget->font().family(), layout::installedFamily(QStringLiteral("MS Sans Serif")));
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), c.points);
        EXPECT_TRUE(widget->font().bold());
        // QWidget has no text of its own, so each kind of control is asked in its own way. A
        // control of another kind would be compared as empty.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            text = button->text();
        else if (auto* box = qobject_cast<QLineEdit*>(widget))
            text = box->text();
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
    EXPECT_EQ(addword->palette().color(QPalette::Base), QColor(0x00FF00));
    EXPECT_EQ(
        screen->findChild<QLabel*>(QStringLiteral("Label2"))->palette().color(QPalette::WindowText),
        layout::paletteText());
}

TEST_F(CreateTest, AddingDogToTwelveWords)
{
    dir.writeList(TwelveWords);
    const QByteArray before = dir.read(QStringLiteral("words.txt"));

    add(QStringLiteral("dog"));

    // The confirmation quotes the word as typed, the second box gives the count before the
    // addition, and only the last shows the upper case that is stored.
    EXPECT_EQ(t.dialogs.texts,
        QStringList({ QStringLiteral("Are you sure you want to add dog"), QStringLiteral("12"),
            QStringLiteral("You just added DOG") }));
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("13\r\n"));
    const QByteArray words = dir.read(QStringLiteral("words.txt"));
    EXPECT_EQ(words.left(240), before);
    // A record starts with its length as two bytes, low byte first, here 03 00, followed by the
    // letters 44 4F 47 for DOG. fromHex skips the blank in the text.
    EXPECT_EQ(words.mid(240, 5), QByteArray::fromHex("030044 4F47"));
    EXPECT_TRUE(addword->text().isEmpty());
    EXPECT_FALSE(t.exitStatus);
}

TEST_F(CreateTest, DecliningWritesNothingAndTheNextAdditionWorks)
{
    for (Answer answer : { Answer::No, Answer::Cancel }) {
        SCOPED_TRACE(int(answer));
        WorkDir fresh;
        // Must follow the new WorkDir, since the store takes the directory that is current now.
        // The one from SetUp still points to the fixture's folder.
        store = WordStore::inWorkingDirectory();
        fresh.writeList(TwelveWords);
        const QByteArray words = fresh.read(QStringLiteral("words.txt"));
        t.dialogs.texts.clear();
        // One answer serves one confirmation. The addition of "owl" further down finds none left
        // and is accepted by default.
        t.dialogs.answers = { answer };

        add(QStringLiteral("dog"));
        EXPECT_EQ(
            t.dialogs.texts, QStringList { QStringLiteral("Are you sure you want to add dog") });
        EXPECT_EQ(fresh.read(QStringLiteral("stat.dat")), QByteArray("12\r\n"));
        EXPECT_EQ(fresh.read(QStringLiteral("words.txt")), words);
        // Declining empties the box too, so "owl" is not typed behind a leftover "dog".
        EXPECT_TRUE(addword->text().isEmpty());

        add(QStringLiteral("owl"));
        EXPECT_EQ(fresh.read(QStringLiteral("stat.dat")), QByteArray("13\r\n"));
        EXPECT_EQ(fresh.read(QStringLiteral("words.txt")), words + recordOf("OWL"));
    }
    EXPECT_FALSE(t.exitStatus);
}

TEST_F(CreateTest, LengthIsJudgedInCharactersAndRefusedWordsWriteNothing)
{
    const QString refusedLength = QStringLiteral("Please enter a word with less than 10 letters");
    // The order of the checks shows in the rows with "Ł": ten of them are refused for their
    // length, nine for the code page, so the length is judged first. Each row has either a refusal
    // or stored bytes, never both, because the list is compared with the stored bytes alone.
    const struct {
        const char* name;
        QString typed;
        QString refusal; // empty: the word is added
        QByteArray stored;
    } cases[] = {
        { "nine letters", QStringLiteral("abcdefghi"), {}, "ABCDEFGHI" },
        { "ten letters", QStringLiteral("abcdefghij"), refusedLength, {} },
        { "empty", QString(), QStringLiteral("Please enter a word"), {} },
        { "blanks, the digit 0 and marks count as characters", QStringLiteral(" 0-0 "), {},
            " 0-0 " },
        // No guess can be a digit from 1 to 9, so no game could be won on such a word.
        { "a digit from 1 to 9", QStringLiteral(" 1-2 "),
            QStringLiteral("Please enter a word without the digit 1: a guess cannot be a digit "
                           "from 1 to 9, so no game could be won on it"),
            {} },
        { "nine two-byte letters", QStringLiteral("ŁŁŁŁŁŁŁŁŁ"),
            QStringLiteral("Please enter a word without \"Ł\": the word list cannot store it"),
            {} },
        { "ten two-byte letters", QStringLiteral("ŁŁŁŁŁŁŁŁŁŁ"), refusedLength, {} },
        { "nine characters of two code units",
            QString(9, QChar(u'x')).replace(0, 1, QStringLiteral("\U0001F600")),
            QStringLiteral(
                "Please enter a word without \"\U0001F600\": the word list cannot store it"),
            {} },
        // Nine characters of ten code points; the last one is stored as the one letter it is.
        { "a letter and its accent are one character", QStringLiteral("abcdefghe\u0301"), {},
            "ABCDEFGH\xC9" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir fresh;
        store = WordStore::inWorkingDirectory();
        fresh.writeList(TwelveWords);
        t.dialogs.texts.clear();

        add(c.typed);
        // Three boxes are the mark of an addition that went through: confirmation, count and "You
        // just added". The exact texts are left to other tests.
        if (c.refusal.isEmpty())
            EXPECT_EQ(t.dialogs.texts.size(), 3);
        else
            EXPECT_EQ(t.dialogs.texts, QStringList { c.refusal });
        expectListAfterAdding(fresh, TwelveWords, c.stored);
        EXPECT_TRUE(addword->text().isEmpty());
    }
    EXPECT_FALSE(t.exitStatus);
}

TEST_F(CreateTest, UpperCasesCharacterByCharacterIntoTheCodePage)
{
    // Upper case must not change the number of characters: "straße" keeps its ß instead of growing
    // to STRASSE, and stays six bytes. Its stored form is written as two literals because a \x
    // escape takes in every hex digit that follows, and the E would become part of it.
    const struct {
        QString typed;
        QString shown;
        QByteArray stored; // Windows-1252; empty: refused
    } cases[] = {
        { QStringLiteral("straße"), QStringLiteral("STRAßE"),
            "STRA\xDF"
            "E" },
        { QStringLiteral("élan"), QStringLiteral("ÉLAN"), "\xC9LAN" },
        { QStringLiteral("œuvre"), QStringLiteral("ŒUVRE"), "\x8CUVRE" },
        { QStringLiteral("ÿ"), QStringLiteral("Ÿ"), "\x9F" },
        // The code page holds the micro sign but not the Greek capital mu: it is kept.
        { QStringLiteral("µm"), QStringLiteral("µM"), "\xB5M" },
        { QStringLiteral("łza"), {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        WorkDir fresh;
        store = WordStore::inWorkingDirectory();
        fresh.writeList(TwelveWords);
        const QByteArray words = fresh.read(QStringLiteral("words.txt"));
        t.dialogs.texts.clear();

        add(c.typed);
        if (c.stored.isEmpty()) {
            // Asserted before indexing: a missing box should fail the test, not read past the end
            // of the list.
            ASSERT_EQ(t.dialogs.texts.size(), 1);
            EXPECT_TRUE(
                t.dialogs.texts[0].startsWith(QStringLiteral("Please enter a word without")));
            EXPECT_EQ(fresh.read(QStringLiteral("words.txt")), words);
        } else {
            ASSERT_EQ(t.dialogs.texts.size(), 3);
            EXPECT_EQ(t.dialogs.texts[2], QStringLiteral("You just added ") + c.shown);
            EXPECT_EQ(fresh.read(QStringLiteral("words.txt")), words + recordOf(c.stored));
        }
    }
}

TEST_F(CreateTest, TheSameWordTwiceIsStoredTwice)
{
    dir.writeList(TwelveWords);
    const QByteArray words = dir.read(QStringLiteral("words.txt"));
    add(QStringLiteral("dog"));
    add(QStringLiteral("Dog"));
    // Each addition shows three boxes, so the counts stand at 1 and 4. The second count of 13
    // shows that the first word was already in when "Dog" was added; a repeated word is not turned
    // away.
    EXPECT_EQ(t.dialogs.texts[1], QStringLiteral("12"));
    EXPECT_EQ(t.dialogs.texts[4], QStringLiteral("13"));
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("14\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("words.txt")), words + recordOf("DOG") + recordOf("DOG"));
}

TEST_F(CreateTest, WordsFileIsMadeWhenThereIsNone)
{
    // A count of 0 asks for no records, so an absent words file agrees with it. The count file, by
    // contrast, has to exist.
    dir.write(QStringLiteral("stat.dat"), "0\r\n");
    add(QStringLiteral("dog"));
    EXPECT_EQ(t.dialogs.texts[1], QStringLiteral("0"));
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("1\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("words.txt")), recordOf("DOG"));
}

TEST_F(CreateTest, MissingCountFileFailsWhateverWasTyped)
{
    for (const QString& typed :
        { QStringLiteral("dog"), QString(), QStringLiteral("abcdefghij") }) {
        SCOPED_TRACE(typed.toStdString());
        // Each word gets its own registry, because the failure sets the exit status and a shared
        // one would carry it into the next round.
        TestRegistry fresh;
        registerScreens(fresh.registry, store);
        fresh.registry.show(ScreenId::Editor);
        Screen* editor = fresh.registry.screen(ScreenId::Editor);
        auto* box = editor->findChild<QLineEdit*>(QStringLiteral("addword"));
        type(box, typed);

        QTest::mouseClick(
            editor->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        // The missing file is the only complaint even for an empty word and one of ten letters, so
        // the count file is opened before the word is judged.
        ASSERT_EQ(fresh.dialogs.texts.size(), 1);
        EXPECT_TRUE(fresh.dialogs.texts[0].contains(QLatin1String("stat.dat")))
            << fresh.dialogs.texts[0].toStdString();
        EXPECT_EQ(fresh.exitStatus, 1);
        EXPECT_TRUE(box->text().isEmpty());
        // The failed attempt must not leave a new count file behind; with one, the next attempt
        // would meet a different error.
        EXPECT_FALSE(dir.exists(QStringLiteral("stat.dat")));
    }
}

TEST_F(CreateTest, CountFileWithoutANumberFailsAndWritesNothing)
{
    dir.write(QStringLiteral("stat.dat"), "twelve\r\n");
    dir.write(QStringLiteral("words.txt"), WorkDir::records(TwelveWords));
    add(QStringLiteral("dog"));
    // The confirmation comes first, so the count is opened before the question but its number is
    // read only after the answer. No count box appears, as there is no number to show.
    ASSERT_EQ(t.dialogs.texts.size(), 2);
    EXPECT_EQ(t.dialogs.texts[0], QStringLiteral("Are you sure you want to add dog"));
    EXPECT_TRUE(t.dialogs.texts[1].contains(QLatin1String("stat.dat")));
    EXPECT_EQ(t.exitStatus, 1);
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("twelve\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("words.txt")), WorkDir::records(TwelveWords));
}

TEST_F(CreateTest, ACountTheWordsFileCannotBackIsDamageAndWritesNothing)
{
    // One below the largest int, so adding 1 would still fit: the refusal must come from comparing
    // the count with the file. That many records need 2147483646 x 20 bytes, about 43 GB, and
    // twelve records are 240 bytes.
    dir.write(QStringLiteral("stat.dat"), "2147483646\r\n");
    dir.write(QStringLiteral("words.txt"), WorkDir::records(TwelveWords));
    add(QStringLiteral("dog"));
    EXPECT_EQ(t.dialogs.texts,
        QStringList({ QStringLiteral("Are you sure you want to add dog"),
            QStringLiteral("The word list is damaged: \"%1\" counts 2147483646 words, but \"%2\" "
                           "does not hold them all.\n\nTo see what is wrong with the word list, "
                           "type wordrop-words check in a terminal; wordrop-words repair mends a "
                           "lost or wrong count.")
                .arg(dir.filePath("stat.dat"), dir.filePath("words.txt")) }));
    EXPECT_EQ(t.exitStatus, 1);
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("2147483646\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("words.txt")), WorkDir::records(TwelveWords));
}

TEST_F(CreateTest, FullCountCannotTakeAnotherWord)
{
    // A sparse words file whose last record is the 2147483647th.
    const qint64 size = qint64(INT_MAX) * 20;
    // The product is worked out in qint64 because 2147483647 x 20 = 42949672940 is far beyond an
    // int. The count is the largest an int can hold, so one more word could not be counted.
    dir.write(QStringLiteral("stat.dat"), "2147483647\r\n");
    {
        // The inner block closes the file before the editor opens it, so the last record has been
        // handed over by then.
        QFile words(dir.filePath(QStringLiteral("words.txt")));
        ASSERT_TRUE(words.open(QIODevice::WriteOnly));
        // Stretches the file to just short of the last record, which is then written for real. The
        // gap takes hardly any disk space where sparse files are supported; elsewhere the test is
        // skipped.
        if (!words.resize(size - 20))
            GTEST_SKIP() << "this file system holds no sparse file of 43 GB";
        ASSERT_TRUE(words.seek(size - 20));
        ASSERT_EQ(words.write(recordOf("LAST")), 20);
    }
    add(QStringLiteral("dog"));
    ASSERT_EQ(t.dialogs.texts.size(), 3);
    // The count box still appears, because the list is whole. Only the step that would raise the
    // count is refused.
    EXPECT_EQ(t.dialogs.texts[1], QString::number(INT_MAX));
    EXPECT_EQ(t.dialogs.texts[2],
        QStringLiteral("The word list already holds 2147483647 words and cannot take another."));
    EXPECT_EQ(t.exitStatus, 1);
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("2147483647\r\n"));
    // Only the size is compared: reading the file back would bring 43 GB into memory.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("words.txt"))).size(), size);
}

// Another copy of the program is adding a word to the same list: nothing is written, the word
// stays in the box, and the same click works once the other has finished.
TEST_F(CreateTest, AnotherAdditionInProgressRefusesAndKeepsTheWord)
{
    dir.writeList(TwelveWords);
    const QByteArray words = dir.read(QStringLiteral("words.txt"));
    const WordStore other = WordStore::inWorkingDirectory();
    {
        // The list is held for as long as this object lives; the end of the block lets it go, and
        // the second click depends on that.
        Result<Addition> holding = other.beginAddition();
        ASSERT_TRUE(holding) << holding.error().text.toStdString();

        add(QStringLiteral("dog"));
        EXPECT_EQ(t.dialogs.texts,
            QStringList { QStringLiteral("Another Wordrop is adding a word to this list. Please "
                                         "try again when it has finished.") });
        // Other refusals empty the box. This one keeps the word, since nothing is wrong with it,
        // and it comes before the confirmation, so the player is not asked in vain.
        EXPECT_EQ(addword->text(), QStringLiteral("dog"));
        EXPECT_FALSE(t.exitStatus);
        EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("12\r\n"));
        EXPECT_EQ(dir.read(QStringLiteral("words.txt")), words);
    }

    t.dialogs.texts.clear();
    // Nothing is typed again: the word added now is the one left in the box.
    QTest::mouseClick(addButton, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.texts,
        QStringList({ QStringLiteral("Are you sure you want to add dog"), QStringLiteral("12"),
            QStringLiteral("You just added DOG") }));
    expectListAfterAdding(dir, TwelveWords, "DOG");
    EXPECT_TRUE(addword->text().isEmpty());
}

// While one copy's confirmation box is up, another copy's addition is refused; after the
// first adds its word, the second adds after it instead of over it.
TEST_F(CreateTest, AnAdditionHeldAtItsConfirmationKeepsTheListForItself)
{
    dir.writeList(TwelveWords);
    // The other copy of the program: its own registry, boxes and store, but the same folder. Only
    // the files connect the two.
    TestRegistry second;
    const WordStore secondStore = WordStore::inWorkingDirectory();
    registerScreens(second.registry, secondStore);
    second.registry.show(ScreenId::Editor);
    Screen* other = second.registry.screen(ScreenId::Editor);
    auto* otherBox = other->findChild<QLineEdit*>(QStringLiteral("addword"));
    auto* otherAdd = other->findChild<QPushButton*>(QStringLiteral("Command3"));
    type(otherBox, QStringLiteral("owl"));

    // This copy's boxes: the other copy clicks "Add Word" while the confirmation is up.
    struct ClickingDialogs final : Dialogs {
        std::function<void()> atConfirm;
        QStringList texts;
        void message(QWidget*, const QString& text) override { texts << text; }
        // Clicks the other copy's button from inside the question, so the first addition is
        // certainly under way at that moment and the test needs no waiting or second process.
        Answer confirm(QWidget*, const QString& text) override
        {
            texts << text;
            atConfirm();
            return Answer::Yes;
        }
    } dialogs;
    // Captures by reference, so it must be set while the other copy's button still exists and
    // before the first copy's click.
    dialogs.atConfirm = [&] { QTest::mouseClick(otherAdd, Qt::LeftButton); };
    std::optional<int> exitStatus;
    ScreenRegistry registry(dialogs, [&](int status) { exitStatus = status; });
    registerScreens(registry, store);
    registry.show(ScreenId::Editor);
    Screen* first = registry.screen(ScreenId::Editor);
    type(first->findChild<QLineEdit*>(QStringLiteral("addword")), QStringLiteral("dog"));
    // Returns only after both clicks are done: the other copy's refusal is nested within this
    // addition.
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);

    EXPECT_EQ(second.dialogs.texts,
        QStringList { QStringLiteral("Another Wordrop is adding a word to this list. Please try "
                                     "again when it has finished.") });
    EXPECT_EQ(otherBox->text(), QStringLiteral("owl"));
    EXPECT_EQ(dialogs.texts,
        QStringList({ QStringLiteral("Are you sure you want to add dog"), QStringLiteral("12"),
            QStringLiteral("You just added DOG") }));

    second.dialogs.texts.clear();
    QTest::mouseClick(otherAdd, Qt::LeftButton);
    // The count of 13 proves that the second copy reads the list anew after the first has written.
    // With an older count of 12 it would put OWL over DOG.
    EXPECT_EQ(second.dialogs.texts,
        QStringList({ QStringLiteral("Are you sure you want to add owl"), QStringLiteral("13"),
            QStringLiteral("You just added OWL") }));
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("14\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("words.txt")),
        WorkDir::records(TwelveWords) + recordOf("DOG") + recordOf("OWL"));
    EXPECT_FALSE(exitStatus);
    EXPECT_FALSE(second.exitStatus);
}

// The record is written before the count, so a failure at any step leaves the old list:
// its count, and every record it counts.
TEST_F(CreateTest, FailingWriteEndsTheProgramAndKeepsTheOldList)
{
    // Up to and including the commit the old count stands. After it the new count is already
    // visible, so a failure of the folder step is reported although the word is counted.
    const struct {
        WriteStep step;
        QByteArray countAfter;
    } cases[] = {
        { WriteStep::RecordWrite, "12\r\n" },
        { WriteStep::RecordSync, "12\r\n" },
        { WriteStep::CountCreate, "12\r\n" },
        { WriteStep::CountOwner, "12\r\n" },
        { WriteStep::CountWrite, "12\r\n" },
        { WriteStep::CountSync, "12\r\n" },
        { WriteStep::CountCommit, "12\r\n" },
        // The new count is in place, but whether it stays after a power cut is not sure.
        { WriteStep::FolderSync, "13\r\n" },
    };
    for (const auto& c : cases) {
        const WriteStep step = c.step;
        SCOPED_TRACE(int(step));
        WorkDir fresh;
        fresh.writeList(TwelveWords);
        WordStore failing = WordStore::inWorkingDirectory();
        // Fails one step and lets the others through. The step is captured by value, so the check
        // keeps its own copy whatever becomes of this round's variable.
        failing.setSystemCalls(doubles::writeFaults([step](WriteStep at) { return at == step; }));
        TestRegistry run;
        registerScreens(run.registry, failing);
        run.registry.show(ScreenId::Editor);
        Screen* editor = run.registry.screen(ScreenId::Editor);
        auto* box = editor->findChild<QLineEdit*>(QStringLiteral("addword"));
        type(box, QStringLiteral("dog"));

        QTest::mouseClick(
            editor->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        ASSERT_EQ(run.dialogs.texts.size(), 3);
        EXPECT_EQ(run.dialogs.texts[1], QStringLiteral("12"));
        // After the confirmation and the count, the third box must be an error. Saying the word
        // was added would be untrue for a write that failed.
        EXPECT_FALSE(run.dialogs.texts[2].startsWith(QStringLiteral("You just added")));
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(fresh.read(QStringLiteral("stat.dat")), c.countAfter);
        // Only the 240 bytes the old count covers are compared. The new record may already stand
        // behind them, uncounted, because it is written first.
        EXPECT_EQ(fresh.read(QStringLiteral("words.txt")).left(240), WorkDir::records(TwelveWords));
        EXPECT_TRUE(box->text().isEmpty());

        // The next run of the program finds the list whole, and adds to it as usual.
        const bool counted = c.countAfter == "13\r\n";
        TestRegistry next;
        // A store without faults, as the next start of the program would have.
        const WordStore nextStore = WordStore::inWorkingDirectory();
        registerScreens(next.registry, nextStore);
        next.registry.show(ScreenId::Editor);
        Screen* again = next.registry.screen(ScreenId::Editor);
        type(again->findChild<QLineEdit*>(QStringLiteral("addword")), QStringLiteral("dog"));
        QTest::mouseClick(
            again->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        // value() gives an empty text when there is no such box, so a missing one fails the
        // comparison instead of stopping the run.
        EXPECT_EQ(next.dialogs.texts.value(1), counted ? "13" : "12");
        EXPECT_EQ(next.dialogs.texts.value(2), QStringLiteral("You just added DOG"));
        EXPECT_EQ(fresh.read(QStringLiteral("stat.dat")), counted ? "14\r\n" : "13\r\n");
        // With 12 counted, the new record takes the place of whatever the failed attempt left
        // behind, and DOG is there once. With 13 counted, the earlier DOG belongs to the list and
        // a second one follows it.
        EXPECT_EQ(fresh.read(QStringLiteral("words.txt")),
            WorkDir::records(TwelveWords) + recordOf("DOG") + (counted ? recordOf("DOG") : ""));
    }
}

TEST_F(CreateTest, ExitReturnsToTheTitleScreenAndKeepsTheBox)
{
    t.registry.show(ScreenId::Title);
    t.registry.show(ScreenId::Editor);
    type(addword, QStringLiteral("cat"));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("command2")), Qt::LeftButton);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Editor));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));

    t.registry.show(ScreenId::Editor);
    // The very same object must come back, not a new one from the factory. That keeps the typed
    // text and the pointers taken in SetUp.
    EXPECT_EQ(t.registry.screen(ScreenId::Editor), screen);
    EXPECT_EQ(addword->text(), QStringLiteral("cat"));
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
}

TEST_F(CreateTest, NextGameCanDrawTheNewWord)
{
    dir.writeList(TwelveWords);
    add(QStringLiteral("dog"));

    // The draw takes the last record the count covers, so it gives DOG only if both files were
    // updated. With the count still at 12 it would give LEMON.
    doubles::ScriptedRandom random; // the last record
    const Result<GameState> game = startGame(store, doubles::FixedClock(), random);
    ASSERT_TRUE(game.ok()) << game.error().text.toStdString();
    EXPECT_EQ(game.value().word, QStringLiteral("DOG"));
}

// The real boxes, answered as a player would.
TEST_F(CreateTest, AScreenReaderHearsEveryControlByNameAndRole)
{
    // The box's spoken name leaves out the length hint that its label shows. The box has no text
    // of its own to be named by, so its name has to be set apart from its contents.
    const struct {
        const char* name;
        const char* spoken;
        QAccessible::Role role;
    } controls[] = {
        { "Frame1", "Add a Word", QAccessible::Grouping },
        { "Label2",
            "What word do you wish to add (nine letters or less):", QAccessible::StaticText },
        { "addword", "What word do you wish to add", QAccessible::EditableText },
        { "Command3", "Add Word", QAccessible::Button },
        { "command2", "Exit", QAccessible::Button },
        { "wordList", "Word List", QAccessible::Button },
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = screen->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        // Qt keeps and frees these interfaces itself, so the test must not delete them.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.spoken);
        EXPECT_EQ(accessible->role(), c.role);
    }
}

TEST_F(CreateTest, AWordIsAddedAndTheScreenLeftWithTheKeyboardAlone)
{
    dir.writeList(TwelveWords);
    // The player can type at once only if the box has the focus when the screen opens.
    ASSERT_EQ(screen->focusWidget(), addword);
    QTest::keyClicks(addword, "owl");
    QTest::keyClick(addword, Qt::Key_Tab);
    ASSERT_EQ(screen->focusWidget(), addButton);
    QTest::keyClick(addButton, Qt::Key_Space);
    EXPECT_EQ(t.dialogs.texts,
        QStringList({ "Are you sure you want to add owl", "12", "You just added OWL" }));
    EXPECT_EQ(dir.read("stat.dat"), QByteArray("13\r\n"));

    // The focus has stayed on "Add Word" through the three boxes, so one Tab leads on from there.
    QTest::keyClick(addButton, Qt::Key_Tab);
    QWidget* exit = screen->focusWidget();
    ASSERT_EQ(exit->objectName(), "command2");
    // "Word List" comes after "Exit", and Tab goes round to the box again.
    QTest::keyClick(exit, Qt::Key_Tab);
    EXPECT_EQ(screen->focusWidget()->objectName(), "wordList");
    QTest::keyClick(screen->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(screen->focusWidget(), addword);
    // The round of Tabs ended in the box, so the focus is put back on "Exit". Return is used here
    // and Space above, because Qt treats the two keys separately on a button.
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Editor));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
}

TEST_F(CreateTest, WordListOpensTheWordListScreenInItsPlace)
{
    // Set after the editor is already showing, which is early enough: the screen is not made until
    // it is first asked for.
    t.registry.setFactory(ScreenId::WordList, [](ScreenRegistry& screens) {
        return std::make_unique<BlankScreen>(screens, ScreenId::WordList, Screen::Kind::FullScreen);
    });
    auto* wordList = screen->findChild<QPushButton*>(QStringLiteral("wordList"));
    ASSERT_NE(wordList, nullptr);
    wordList->setFocus();
    QTest::keyClick(wordList, Qt::Key_Space);
    EXPECT_TRUE(t.registry.isShown(ScreenId::WordList));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Editor));
    // The new screen replaces the editor directly, without passing through the title screen.
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
}

TEST(CreateWithMessageBoxes, WorkedExampleThroughTheRealBoxes)
{
    WorkDir dir;
    dir.writeList(TwelveWords);
    MessageBoxDialogs dialogs;
    std::optional<int> exitStatus;
    ScreenRegistry registry(dialogs, [&](int status) { exitStatus = status; });
    WordStore store = WordStore::inWorkingDirectory();
    registerScreens(registry, store);
    registry.show(ScreenId::Editor);
    Screen* screen = registry.screen(ScreenId::Editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    type(screen->findChild<QLineEdit*>(QStringLiteral("addword")), QStringLiteral("dog"));

    QStringList seen;
    // A message box runs its own event loop inside the click below, so the test cannot act after
    // it in the usual way. The timer fires within that loop and answers from there.
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box is up between two questions, and a box may exist before it is visible. Either way
        // the next tick, 20 ms later, tries again.
        if (!box || !box->isVisible())
            return;
        // Noted before the click, which closes the box; each box is therefore recorded once.
        seen << box->windowTitle() + QStringLiteral(": ") + box->text();
        // Only the confirmation has a Yes button. For the count and the closing message button()
        // gives null, and Ok is pressed instead.
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes ? yes : box->button(QMessageBox::Ok))->click();
    });
    // Has to run before the click: mouseClick does not return until the last box is closed, and
    // without the timer nobody would close them.
    answerer.start();
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    answerer.stop();

    EXPECT_EQ(seen,
        QStringList({ QStringLiteral("Wordrop: Are you sure you want to add dog"),
            QStringLiteral("Wordrop: 12"), QStringLiteral("Wordrop: You just added DOG") }));
    EXPECT_EQ(dir.read(QStringLiteral("stat.dat")), QByteArray("13\r\n"));
    EXPECT_FALSE(exitStatus);
}

TEST_F(CreateTest, EveryInputGetsItsAnswerAndTheListStaysWhole)
{
    const QString refused
        = QStringLiteral("Please enter a word without \"%1\": the word list cannot store it");
    const struct {
        // Refers to a row of BadInputs, which lives as long as the program, so the reference stays
        // good throughout the loop.
        const Input& input;
        QStringList boxes; // after "Are you sure ...", the count and "You just added ..."
        QByteArray stored; // null: nothing written
    } cases[] = {
        { badInput("nothing"), { "Please enter a word" }, {} },
        { badInput("blanks"), { "Are you sure you want to add    ", "2", "You just added    " },
            "   " },
        // Control characters never reach the box: it stays empty.
        { badInput("a tab"), { "Please enter a word" }, {} },
        { badInput("a control character"), { "Please enter a word" }, {} },
        { badInput("a lone zero"), { "Are you sure you want to add 0", "2", "You just added 0" },
            "0" },
        { badInput("a digit"),
            { "Please enter a word without the digit 7: a guess cannot be a digit from 1 to 9, so "
              "no game could be won on it" },
            {} },
        { badInput("two characters"),
            { "Are you sure you want to add ab", "2", "You just added AB" }, "AB" },
        { badInput("an accented letter"),
            { "Are you sure you want to add é", "2", "You just added É" }, "\xC9" },
        { badInput("a letter outside the code page"), { refused.arg("Ł") }, {} },
        { badInput("an emoji"), { refused.arg(Emoji) }, {} },
        { badInput("a letter with a combining accent"),
            { "Are you sure you want to add e\u0301", "2", "You just added \u00C9" }, "\xC9" },
        { badInput("a very long paste"), { "Please enter a word with less than 10 letters" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.name);
        // Writing the list afresh undoes the round before, so each count box shows 2. The folder
        // stays the same, and so the store need not be replaced.
        dir.writeList({ "CAT", "DOG" });
        t.dialogs.texts.clear();

        // Goes through enter() and not add(), because some of these inputs never appear in the box
        // and add() would take that for a failure. It also sets pasted text directly.
        enter(addword, c.input);
        QTest::mouseClick(addButton, Qt::LeftButton);

        EXPECT_EQ(t.dialogs.texts, c.boxes);
        EXPECT_TRUE(addword->text().isEmpty());
        expectListAfterAdding(dir, { "CAT", "DOG" }, c.stored);
    }
    EXPECT_FALSE(t.exitStatus);
}

} // namespace
