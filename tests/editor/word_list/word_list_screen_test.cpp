// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/word_list/word_list_screen.h"
#include "scripted_dialogs.h"
#include "shell/layout.h"
#include "store/word_store.h"
#include "support/blank_screen.h"
#include "support/print_qstring.h"
#include "work_dir.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using doubles::BlankScreen;

// Five letters each and in alphabetical order, so a word's record is its place counted from 1:
// DANCE is 4, EAGLE 5 and LEMON 12. Many expected texts below rest on these numbers.
const QList<QByteArray> TwelveWords = { "APPLE", "BREAD", "CHAIR", "DANCE", "EAGLE", "FLAME",
    "GRAPE", "HOUSE", "IGLOO", "JELLY", "KNIFE", "LEMON" };

// Types into a box one character per key event, each event carrying its character as text,
// so that characters outside ASCII arrive whole.
void type(QWidget* box, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// The whole content of stat.dat for n words: 12 gives "12" and a CR LF.
QByteArray count(qsizetype n) { return QByteArray::number(n) + "\r\n"; }

// Puts a WordListScreen over a real list in a folder of its own, with the message boxes and file
// dialogs answered from a script in t.dialogs. A test prepares the files first, then calls open(),
// then works the widgets by select(), click() or keys, and at the end compares t.dialogs.texts and
// both files of the list. Files changed after open() stand for another writer.
class WordListScreenTest : public testing::Test {
protected:
    void SetUp() override { dir.writeList(TwelveWords); }

    // The screen shown, its whole read made (the count label then speaks of the whole list).
    void open()
    {
        // Back leads to the editor, so the registry needs something to show for it; a blank screen
        // will do.
        t.registry.setFactory(ScreenId::Editor, [](ScreenRegistry& screens) {
            return std::make_unique<BlankScreen>(
                screens, ScreenId::Editor, Screen::Kind::FullScreen);
        });
        // The lambda holds this, so lists is read when the screen is made, not when the factory is
        // set; a test has to fill lists before it calls open().
        t.registry.setFactory(ScreenId::WordList, [this](ScreenRegistry& screens) {
            return std::make_unique<WordListScreen>(screens, store, ListChanges(dir.path()), lists);
        });
        t.registry.show(ScreenId::WordList);
        screen = t.registry.screen(ScreenId::WordList);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        words = screen->findChild<QTableView*>(QStringLiteral("words"));
        find = screen->findChild<QLineEdit*>(QStringLiteral("find"));
        countLabel = screen->findChild<QLabel*>(QStringLiteral("count"));
        ASSERT_NE(words, nullptr);
        ASSERT_NE(find, nullptr);
        ASSERT_NE(countLabel, nullptr);
        waitForWholeRead();
    }

    // The whole read follows the first frame; typing a space and taking it out again narrows
    // nothing, and the box shows it only once the whole list is in.
    void waitForWholeRead()
    {
        // None of the twelve words holds a Q, so a finished read gives a label such as "0 of 12
        // words hold" and the Q; a damaged list's label starts with "The word list" instead. The
        // search text from before is put back at the end.
        const QString typed = find->text();
        QTest::keyClicks(find, "Q");
        QTRY_VERIFY_WITH_TIMEOUT(countLabel->text().contains(QLatin1String("hold"))
                || countLabel->text().startsWith(QLatin1String("The word list")),
            20000);
        find->setText(typed);
    }

    QStringList rows() const
    {
        QStringList shown;
        for (int row = 0; row < words->model()->rowCount(); ++row)
            shown << words->model()->index(row, 0).data().toString();
        return shown;
    }

    // section() drops the record number, so "4 DANCE" is matched as "DANCE", and a word held twice
    // gets both its rows selected. It sees the rows the model has now: a word the search box has
    // filtered out is passed over without a failure.
    void select(const QStringList& wanted)
    {
        words->clearSelection();
        for (int row = 0; row < words->model()->rowCount(); ++row) {
            const QString text = words->model()->index(row, 0).data().toString();
            if (wanted.contains(text.section(QLatin1Char(' '), 1)))
                words->selectionModel()->select(
                    words->model()->index(row, 0), QItemSelectionModel::Select);
        }
    }

    void click(const char* name)
    {
        auto* button = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Compares bytes, and both files together: a removal that shortened words.txt but left the old
    // count in stat.dat would fail on the first line.
    void expectList(const QList<QByteArray>& expected) const
    {
        EXPECT_EQ(dir.read("stat.dat"), count(expected.size()));
        EXPECT_EQ(dir.read("words.txt"), WorkDir::records(expected));
    }

    WorkDir dir;
    TestRegistry t;
    WordStore store = WordStore::inWorkingDirectory();
    QList<InstalledList> lists;
    Screen* screen = nullptr;
    QTableView* words = nullptr;
    QLineEdit* find = nullptr;
    QLabel* countLabel = nullptr;
};

TEST_F(WordListScreenTest, ControlsStandInTheEditorsColoursAndAreNamedForAScreenReader)
{
    open();
    EXPECT_TRUE(screen->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(screen->palette().color(QPalette::Window), QColor(0x000080));
    auto* frame = screen->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(0x008000));

    const struct {
        const char* name;
        const char* spoken;
        QAccessible::Role role;
    } controls[] = {
        { "find", "Find a word", QAccessible::EditableText },
        { "words", "Words", QAccessible::Table },
        { "remove", "Remove", QAccessible::Button },
        { "addFromFile", "Add From File…", QAccessible::Button },
        { "replace", "Replace…", QAccessible::Button },
        { "saveAs", "Save As…", QAccessible::Button },
        { "check", "Check", QAccessible::Button },
        { "back", "Back", QAccessible::Button },
    };
    // The keyboard reaches them in this order, starting in the search box.
    EXPECT_EQ(screen->focusWidget(), find);
    // Each turn compares the table's next widget with the one that has the focus, then presses Tab
    // to move on. The rows therefore have to stand in tab order, and one control out of place
    // fails its own row and may shift those after it.
    QWidget* focused = find;
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = screen->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.spoken));
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(focused, widget);
        EXPECT_EQ(
            widget->font().family(), layout::installedFamily(QStringLiteral("MS Sans Serif")));
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = screen->focusWidget();
    }
    // "Repair" is offered only where it can mend the list.
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("repair"))->isVisible());
}

TEST_F(WordListScreenTest, EveryWordWithItsRecordNumberInRecordOrderAndTheCountAbove)
{
    open();
    find->clear();
    EXPECT_EQ(countLabel->text(), QStringLiteral("12 words"));
    const QStringList shown = rows();
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown.first(), QStringLiteral("1 APPLE"));
    EXPECT_EQ(shown.at(3), QStringLiteral("4 DANCE"));
    EXPECT_EQ(shown.last(), QStringLiteral("12 LEMON"));
}

TEST_F(WordListScreenTest, TheCountIsWrittenWithThousandsSeparators)
{
    QList<QByteArray> many;
    // Gives 2,647 different words, since 0 and 1 become letters not otherwise there: 0 gives "WA",
    // 10 gives "WBA" and 2646 stays "W2646".
    for (int i = 0; i < 2647; ++i)
        many << "W" + QByteArray::number(i).replace('0', 'A').replace('1', 'B');
    dir.writeList(many);
    open();
    find->clear();
    EXPECT_EQ(countLabel->text(), QStringLiteral("2,647 words"));
    EXPECT_EQ(words->model()->rowCount(), 2647);
}

TEST_F(WordListScreenTest, FindingNarrowsToTheWordsHoldingTheTextAsItIsTyped)
{
    // The records hold the list's code page, Windows-1252: "\xC9" is "É".
    dir.writeList({ "DOG", "BULLDOG", "CAT", "DOGE", "CAF\xC9", "HOTDOGS" });
    open();
    // The text is sought anywhere in a word and without regard to case, "é" against "É" included,
    // while the label repeats it as typed. Rows keep their record numbers when others drop out, so
    // "DOGS" shows 6 HOTDOGS as its single row. The empty search has a label of its own, without
    // "hold".
    const struct {
        const char* typed;
        QStringList shown;
        const char* label;
    } cases[] = {
        { "", { "1 DOG", "2 BULLDOG", "3 CAT", "4 DOGE", "5 CAFÉ", "6 HOTDOGS" }, "6 words" },
        { "d", { "1 DOG", "2 BULLDOG", "4 DOGE", "6 HOTDOGS" }, "4 of 6 words hold \"d\"" },
        { "dog", { "1 DOG", "2 BULLDOG", "4 DOGE", "6 HOTDOGS" }, "4 of 6 words hold \"dog\"" },
        { "DOGS", { "6 HOTDOGS" }, "1 of 6 words hold \"DOGS\"" },
        { "é", { "5 CAFÉ" }, "1 of 6 words hold \"é\"" },
        // No record can hold a character the list's code page has no byte for.
        { "ğ", {}, "0 of 6 words hold \"ğ\"" },
        { "x", {}, "0 of 6 words hold \"x\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        find->clear();
        type(find, QString::fromUtf8(c.typed));
        EXPECT_EQ(rows(), c.shown);
        EXPECT_EQ(countLabel->text(), QString::fromUtf8(c.label));
    }
}

// Each control's outcome: what the boxes said (a file dialog's caption as "open: ..." or
// "save: ..."), both files of the list afterwards, and any file written.
struct ControlCase {
    // Also the end of the test's name through the generator below, so it has to be unique and made
    // of letters, digits and underscores.
    const char* name;
    std::function<void(WorkDir&)> before; // besides the twelve words
    QStringList selected;
    const char* control;
    // Left empty where the question is to be accepted: rows with no answer go through with the
    // change, and those that decline give No or Cancel.
    std::deque<Answer> answers;
    // Index into what Replace offers: 0 and 1 are the two installed lists, and 2, after them, is a
    // text file.
    std::deque<std::optional<int>> choices;
    QStringList paths; // relative to the work folder
    QStringList texts;
    QList<QByteArray> list; // the list's words afterwards
    // {} leaves this null, and the file is then not looked at; an empty file would have to be
    // given as "".
    QByteArray savedFile; // "saved.txt" afterwards, where the case writes one
};

// A row is named by its name in a test's output.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class WordListControlTest : public WordListScreenTest,
                            public testing::WithParamInterface<ControlCase> { };

TEST_P(WordListControlTest, EachControlsOutcome)
{
    const ControlCase& c = GetParam();
    // Two installed lists, as the finder gives them.
    dir.write("easy-en-GB.txt", "# easy words\nowl\nbee\n\nant\n");
    // Of the easy file's five lines three are words, as the note and the blank line don't count,
    // and this one has a single word; the rows expect "3 words" and "1 word".
    dir.write("hard-en-GB.txt", "zephyr\n");
    lists = { { QStringLiteral("Easy words, British spelling"), dir.filePath("easy-en-GB.txt") },
        { QStringLiteral("Hard words, British spelling"), dir.filePath("hard-en-GB.txt") } };
    // An empty function is skipped. It runs after the twelve words are written and before open(),
    // so the screen's first read sees what it changed.
    if (c.before)
        c.before(dir);
    open();
    find->clear();
    select(c.selected);
    t.dialogs.answers = c.answers;
    t.dialogs.choices = c.choices;
    for (const QString& path : c.paths)
        t.dialogs.paths.push_back(path.isEmpty() ? path : dir.filePath(path));
    click(c.control);

    // texts has not been cleared since open(), so a box shown while opening would fail the row
    // too. With the work folder's path cut out, a row can say just "new.txt:2".
    QStringList texts = t.dialogs.texts;
    texts.replaceInStrings(dir.path() + QLatin1Char('/'), QString());
    EXPECT_EQ(texts, c.texts);
    expectList(c.list);
    if (!c.savedFile.isNull()) {
        EXPECT_EQ(dir.read("saved.txt"), c.savedFile);
    }
    // The rows shown are the list as it is now.
    find->clear();
    // The screen may still be reading the list after the change, so this polls for up to 20
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(words->model()->rowCount(), int(c.list.size()), 20000);
    if (!c.list.isEmpty()) {
        EXPECT_EQ(rows().last(),
            QStringLiteral("%1 %2").arg(c.list.size()).arg(QString::fromLatin1(c.list.last())));
    }
}

// Removing record 4 of 12 moves the last word, LEMON, into its place; the other ten keep their
// numbers and the list ends at 11 KNIFE.
const QList<QByteArray> WithoutDance = { "APPLE", "BREAD", "CHAIR", "LEMON", "EAGLE", "FLAME",
    "GRAPE", "HOUSE", "IGLOO", "JELLY", "KNIFE" };

// With DANCE at records 4 and 13, both go and LEMON moves from 12 to 4, the same eleven words as
// after a single removal. A file of new words is read without regard to case: "apple" matches
// record 1, so OWL and BEE become 13 and 14. One bad line refuses the whole file, which is why owl
// and bee stay out beside "elephantine" and "b4". In mine.txt the second "cat" is dropped, leaving
// 2 words. A file dialog given no path counts as cancelled.
const ControlCase ControlCases[] = {
    { "RemoveTakesTheWordOutAndTheLastWordTakesItsPlace", nullptr, { "DANCE" }, "remove", {}, {},
        {},
        { "Are you sure you want to remove DANCE?",
            "Removed from the list, by record:\n\n4 DANCE" },
        WithoutDance, {} },
    { "RemoveDeclinedChangesNothing", nullptr, { "DANCE" }, "remove", { Answer::No }, {}, {},
        { "Are you sure you want to remove DANCE?" }, TwelveWords, {} },
    { "RemoveWithNothingChosenAsksForAChoice", nullptr, {}, "remove", {}, {}, {},
        { "Choose the words to remove in the list first." }, TwelveWords, {} },
    { "RemoveOfAWordThereTwiceSaysHowManyRecords",
        [](WorkDir& d) { d.writeList(TwelveWords + QList<QByteArray> { "DANCE" }); }, { "DANCE" },
        "remove", {}, {}, {},
        { "Are you sure you want to remove DANCE?\n\nThat takes out 2 records: DANCE is there "
          "2 times.",
            "Removed from the list, by record:\n\n4 DANCE\n13 DANCE" },
        WithoutDance, {} },
    { "RemoveRefusesToEmptyTheList", nullptr,
        { "APPLE", "BREAD", "CHAIR", "DANCE", "EAGLE", "FLAME", "GRAPE", "HOUSE", "IGLOO", "JELLY",
            "KNIFE", "LEMON" },
        "remove", {}, {}, {},
        { "Are you sure you want to remove APPLE, BREAD, CHAIR, DANCE, EAGLE, FLAME, GRAPE, "
          "HOUSE, IGLOO, JELLY, KNIFE and LEMON?",
            "Nothing was removed:\n\nthat would leave no word in the list, and a game needs one; "
            "nothing was removed (wordrop-words replace FILE puts in a new list)" },
        TwelveWords, {} },
    { "AddFromFileBringsInTheNewWordsAndNotesThoseThere",
        [](WorkDir& d) { d.write("new.txt", "owl\n# a note\n\napple\nbee\n"); }, {}, "addFromFile",
        {}, {}, { "new.txt" },
        { "open: Add From File",
            "Added 2 words, by record:\n\n13 OWL\n14 BEE\n\n1 word of the file is in the list "
            "already, or given twice." },
        TwelveWords + QList<QByteArray> { "OWL", "BEE" }, {} },
    { "AddFromFileRefusesAFileWithMistakesNamingEachLine",
        [](WorkDir& d) { d.write("new.txt", "owl\nelephantine\nbee\nb4\n"); }, {}, "addFromFile",
        {}, {}, { "new.txt" },
        { "open: Add From File",
            "The file was refused, and nothing was added:\n\nnew.txt:2: \"elephantine\" has 11 "
            "characters; a word has at most 9\nnew.txt:4: \"b4\" holds the digit 4, which the "
            "game never takes as a guess, so no game could be won on it\nnothing was added" },
        TwelveWords, {} },
    { "AddFromFileCancelledChangesNothing", nullptr, {}, "addFromFile", {}, {}, {},
        { "open: Add From File" }, TwelveWords, {} },
    { "ReplaceWithAnInstalledListNamesTheCountsBeforeAndAfter", nullptr, {}, "replace", {}, { 0 },
        {},
        { "Replace the word list with:",
            "Are you sure you want to replace the list of 12 words with the 3 words of Easy "
            "words, British spelling?",
            "The list is now the 3 words of Easy words, British spelling." },
        { "OWL", "BEE", "ANT" }, {} },
    { "ReplaceDeclinedChangesNothing", nullptr, {}, "replace", { Answer::Cancel }, { 1 }, {},
        { "Replace the word list with:",
            "Are you sure you want to replace the list of 12 words with the 1 word of Hard words, "
            "British spelling?" },
        TwelveWords, {} },
    { "ReplaceWithATextFile", [](WorkDir& d) { d.write("mine.txt", "cat\ndog\ncat\n"); }, {},
        "replace", {}, { 2 }, { "mine.txt" },
        { "Replace the word list with:", "open: Replace",
            "Are you sure you want to replace the list of 12 words with the 2 words of "
            "mine.txt?",
            "The list is now the 2 words of mine.txt." },
        { "CAT", "DOG" }, {} },
    { "SaveAsWritesTheWordsOneALine", nullptr, {}, "saveAs", {}, {}, { "saved.txt" },
        { "save: Save As", "The 12 words of the list are saved in saved.txt, one a line." },
        TwelveWords,
        "APPLE\nBREAD\nCHAIR\nDANCE\nEAGLE\nFLAME\nGRAPE\nHOUSE\nIGLOO\nJELLY\nKNIFE\nLEMON\n" },
    { "CheckOfASoundList", nullptr, {}, "check", {}, {}, {},
        { "The check found nothing wrong:\n\n12 words: every game can be played and won" },
        TwelveWords, {} },
    { "CheckNamesTheRecords",
        [](WorkDir& d) {
            // "Bread" is reported for its "r", the first lower-case letter, and counts as the 1
            // problem; the second APPLE is just a note. Check leaves all three records as they
            // were.
            d.writeList({ "APPLE", "Bread", "APPLE" });
        },
        {}, "check", {}, {}, {},
        { "The check found these problems, by record:\n\nrecord 2: \"Bread\" holds the lower-case "
          "letter \"r\", which a guess never reveals\nnote: record 3: \"APPLE\" is also record "
          "1\n1 problem\nwordrop-words remove WORD takes a word out of the list" },
        { "APPLE", "Bread", "APPLE" }, {} },
};

INSTANTIATE_TEST_SUITE_P(, WordListControlTest, testing::ValuesIn(ControlCases),
    [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

TEST_F(WordListScreenTest, WhileAnotherWriterHoldsTheListTheScreenSaysSoAndChangesNothing)
{
    dir.write("new.txt", "owl\n");
    open();
    find->clear();
    select({ "DANCE" });
    // Another copy's addition holds the list's lock.
    Result<Addition> other = WordStore::inWorkingDirectory().beginAddition();
    // Held in a local until the test ends, so it covers both clicks. Without it they would change
    // the list, hence the stop here.
    ASSERT_TRUE(other.ok());
    t.dialogs.paths = { dir.filePath("new.txt") };
    click("addFromFile");
    select({ "DANCE" });
    click("remove");
    // Two texts for each click: the dialog's caption and the refusal, then the question and the
    // refusal. The question comes up even though the list is held.
    ASSERT_EQ(t.dialogs.texts.size(), 4) << t.dialogs.texts.join('|').toStdString();
    EXPECT_TRUE(t.dialogs.texts[1].startsWith(
        QLatin1String("The file was refused, and nothing was added:\n\nAnother Wordrop")))
        << t.dialogs.texts[1].toStdString();
    EXPECT_TRUE(t.dialogs.texts[3].startsWith(QLatin1String("Nothing was removed:\n\nAnother")))
        << t.dialogs.texts[3].toStdString();
    expectList(TwelveWords);
}

// The screen was shown, then another writer changed the list: the selection still names the
// word chosen, whatever its record now, and the other writer's change stays.
TEST_F(WordListScreenTest, ASelectionNamesWordsNotTheRecordsTheyStoodAt)
{
    open();
    find->clear();
    select({ "EAGLE" });
    ASSERT_EQ(words->selectionModel()->selectedRows().size(), 1);
    ASSERT_EQ(words->selectionModel()->selectedRows().first().row(), 4);
    // Another writer takes out APPLE: LEMON moves to record 1, EAGLE stays at 5.
    dir.writeList({ "LEMON", "BREAD", "CHAIR", "DANCE", "EAGLE", "FLAME", "GRAPE", "HOUSE", "IGLOO",
        "JELLY", "KNIFE" });
    // And another adds OWL at the end.
    dir.writeList({ "LEMON", "BREAD", "CHAIR", "DANCE", "EAGLE", "FLAME", "GRAPE", "HOUSE", "IGLOO",
        "JELLY", "KNIFE", "OWL" });
    click("remove");
    EXPECT_EQ(t.dialogs.texts,
        QStringList({ "Are you sure you want to remove EAGLE?",
            "Removed from the list, by record:\n\n5 EAGLE" }));
    // EAGLE leaves record 5 and OWL, the last of twelve, fills it. OWL was written after the
    // screen first read the list, so the removal has to work from the files as they stand, not
    // from the rows read then.
    expectList({ "LEMON", "BREAD", "CHAIR", "DANCE", "OWL", "FLAME", "GRAPE", "HOUSE", "IGLOO",
        "JELLY", "KNIFE" });
}

TEST_F(WordListScreenTest, ADamagedListOpensWithTheChecksFindingsAndRepairMendsIt)
{
    // The count names more words than the file holds.
    dir.write("stat.dat", "14\r\n");
    open();
    ASSERT_FALSE(t.dialogs.texts.isEmpty());
    EXPECT_EQ(t.dialogs.texts.first(),
        QStringLiteral("The word list is damaged, and no change can be made to it until it is "
                       "mended:\n\nstat.dat counts 14 words, but words.txt holds only 12 whole "
                       "records\n1 problem\nwordrop-words repair writes the count again from the "
                       "records of words.txt"));
    EXPECT_EQ(countLabel->text(), QStringLiteral("The word list is damaged: 12 words can be read"));
    EXPECT_EQ(words->model()->rowCount(), 12);
    EXPECT_FALSE(t.exitStatus);

    t.dialogs.texts.clear();
    click("repair");
    EXPECT_EQ(t.dialogs.texts,
        QStringList({ "The count was written again from the records; the last ones counted "
                      "are:\n\n10 JELLY\n11 KNIFE\n12 LEMON" }));
    expectList(TwelveWords);
    find->clear();
    QTRY_COMPARE_WITH_TIMEOUT(countLabel->text(), QStringLiteral("12 words"), 20000);
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("repair"))->isVisible());
}

TEST_F(WordListScreenTest, AListThatCannotBeReadAtAllOpensWithItsReasonAndTheProgramGoesOn)
{
    QFile::remove(dir.filePath("stat.dat"));
    QFile::remove(dir.filePath("words.txt"));
    // A folder in the file's place cannot be read as a file, so the read fails even for a user
    // whom permissions would not stop.
    ASSERT_TRUE(QDir(dir.path()).mkdir("words.txt"));
    open();
    ASSERT_FALSE(t.dialogs.texts.isEmpty());
    EXPECT_FALSE(t.exitStatus);
    EXPECT_EQ(words->model()->rowCount(), 0);
}

TEST_F(WordListScreenTest, TheListIsReadAgainEachTimeTheScreenIsShown)
{
    open();
    t.registry.hide(ScreenId::WordList);
    dir.writeList({ "OWL", "BEE" });
    // find and words are used again after this second show(), so the registry has to bring back
    // the same screen object and not a new one.
    t.registry.show(ScreenId::WordList);
    find->clear();
    QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringList({ "1 OWL", "2 BEE" }), 20000);
    EXPECT_EQ(countLabel->text(), QStringLiteral("2 words"));
}

TEST_F(WordListScreenTest, AWordIsFoundAndRemovedWithTheKeyboardAloneAndBackLeaves)
{
    open();
    find->clear();
    // DANCE is the one word of the twelve that holds "dan", so a single row is left to move to.
    QTest::keyClicks(find, "dan");
    QTest::keyClick(find, Qt::Key_Tab);
    ASSERT_EQ(screen->focusWidget(), words);
    QTest::keyClick(words, Qt::Key_Down);
    QTest::keyClick(words, Qt::Key_Space);
    // Where Down has already selected the row, Space may have taken the selection off again; a
    // second Space puts it back.
    if (words->selectionModel()->selectedRows().isEmpty())
        QTest::keyClick(words, Qt::Key_Space);
    ASSERT_EQ(words->selectionModel()->selectedRows().size(), 1);
    // Delete in the table does what the Remove button does, and the text names record 4 although
    // the row is the first one shown.
    QTest::keyClick(words, Qt::Key_Delete);
    EXPECT_EQ(t.dialogs.texts,
        QStringList({ "Are you sure you want to remove DANCE?",
            "Removed from the list, by record:\n\n4 DANCE" }));
    expectList(WithoutDance);

    auto* back = screen->findChild<QPushButton*>(QStringLiteral("back"));
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Return);
    EXPECT_FALSE(t.registry.isShown(ScreenId::WordList));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Editor));
}

// Save As, then Replace with the file saved: the same words in the same order, byte for byte.
TEST_F(WordListScreenTest, ASavedListPutBackWithReplaceIsTheSameList)
{
    // Not in alphabetical order, so sorting on the way would show, and with the Windows-1252 bytes
    // for É, Ï and Æ, which have to come back unchanged. In a new word, the letter after a \x
    // escape must not be a hex digit, or the escape swallows it.
    const QList<QByteArray> list = { "ZEBRA", "CAF\xC9", "APPLE", "NA\xCFVE", "\xC6ON", "MANGO" };
    dir.writeList(list);
    open();
    const QByteArray countBefore = dir.read("stat.dat");
    const QByteArray wordsBefore = dir.read("words.txt");
    t.dialogs.paths = { dir.filePath("saved.txt") };
    click("saveAs");
    // Puts a different list in between, so a Replace that did nothing would fail the comparison.
    dir.writeList({ "OWL" });
    // No installed lists are given in this test, so the text file is the first choice, 0, where
    // the table above has it at 2.
    t.dialogs.choices = { 0 };
    t.dialogs.paths = { dir.filePath("saved.txt") };
    click("replace");
    EXPECT_EQ(dir.read("words.txt"), wordsBefore);
    EXPECT_EQ(dir.read("stat.dat"), countBefore);
}

TEST(InstalledTextLists, TheBuildTreesListsAreFoundByName)
{
    const QList<InstalledList> found = installedTextLists(QStringLiteral(WORDROP_PROGRAM_DIR));
    QStringList names;
    for (const InstalledList& list : found) {
        names << list.name;
        EXPECT_TRUE(QFile::exists(list.path)) << list.path.toStdString();
    }
    // The order is part of the check: British before American, and easy, medium, hard and all
    // within each. The path test below relies on it, taking first() as the easy British list.
    EXPECT_EQ(names,
        QStringList({ "Easy words, British spelling", "Medium words, British spelling",
            "Hard words, British spelling", "All words, British spelling",
            "Easy words, American spelling", "Medium words, American spelling",
            "Hard words, American spelling", "All words, American spelling" }));
    EXPECT_TRUE(found.first().path.endsWith(QLatin1String("/easy-en-GB.txt")));
}

// The real file dialog is Qt's own, not the desktop's, and gives the file chosen in it.
TEST(FileDialogs, TheOpenDialogIsQtsOwnAndGivesTheChosenFile)
{
    WorkDir dir;
    dir.write("list.txt", "owl\n");
    MessageBoxDialogs dialogs;
    // Starts as true so that the test fails if the chooser finds no dialog to ask.
    bool native = true;
    QTimer chooser;
    chooser.setInterval(20);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        // Typed into the dialog's own file name box, then Enter, as a user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(dir.filePath("list.txt"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // openFile() returns when the dialog closes, so the timer has to be running first; the
    // dialog's event loop fires it.
    chooser.start();
    const QString chosen
        = dialogs.openFile(nullptr, QStringLiteral("Add From File"), QStringLiteral("*.txt"));
    chooser.stop();
    EXPECT_FALSE(native);
    EXPECT_EQ(chosen, dir.filePath("list.txt"));
}

} // namespace
