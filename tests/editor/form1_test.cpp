// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bad_inputs.h"
#include "editor/create.h"
#include "editor/form1.h"
#include "editor_test_support.h"
#include "game/rules/clock.h"
#include "game/rules/random_source.h"
#include "scripted_dialogs.h"
#include "shell/accessible_event_gate.h"
#include "shell/layout.h"
#include "store/word_store.h"
#include "support/blank_screen.h"
#include "wiring.h"
#include "work_dir.h"

#include <QAccessible>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include <functional>
#include <optional>
#include <ostream>
#include <sys/stat.h>

namespace {

using doubles::BlankScreen;

// Types passwords into the password window and checks which screens end up shown, which messages
// appear, how many hash checks ran and whether the typed text leaks. Form1Test puts a usable hash
// in the user's settings file and opens the real Form1 over blank title and editor screens.
// UnusableSettingTest builds its own registry, because each row needs a different user's file in
// place before the window is used. The EditorRoad tests go through registerScreens, so there the
// real title, password and editor screens hand over to one another.
class Form1Test : public testing::Test {
protected:
    void SetUp() override
    {
        locations = locationsUnder(dir.path());
        // Of the places in locations, only the user's file is ever written here, so a test that
        // removes it leaves no setting at all.
        writeSetting(locations.user, knownHash());

        t.registry.setFactory(ScreenId::Title, [](ScreenRegistry& registry) {
            return std::make_unique<BlankScreen>(
                registry, ScreenId::Title, Screen::Kind::FullScreen);
        });
        t.registry.setFactory(ScreenId::Editor, [](ScreenRegistry& registry) {
            return std::make_unique<BlankScreen>(
                registry, ScreenId::Editor, Screen::Kind::FullScreen);
        });
        t.registry.setFactory(ScreenId::Password, [this](ScreenRegistry& registry) {
            return std::make_unique<Form1>(registry,
                EditorPassword(locations, [this](const QByteArray& hash, QByteArrayView password) {
                    // Counted before the real check runs, so a test can tell a password refused by
                    // a check from one refused without any.
                    ++verifyCalls;
                    return EditorPassword::verify(hash, password);
                }));
        });
        // The title has to be up before the password window opens: the tests expect it still shown
        // when that window closes, and hidden only when the editor opens.
        t.registry.show(ScreenId::Title);
        openPassword();
    }

    // Shows the window and looks up form and text1 afresh, both for SetUp and for tests that
    // reopen it. A failed ASSERT here returns only from this helper, and the calling test runs on.
    void openPassword()
    {
        t.registry.show(ScreenId::Password);
        form = t.registry.screen(ScreenId::Password);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        ASSERT_NE(text1, nullptr);
    }

    // Sends the keys straight to the box and has been handled in full when it returns, so results
    // can be read at once. A refused password closes the window, so call openPassword before
    // typing again.
    void typeAndEnter(const QString& text)
    {
        QTest::keyClicks(text1, text);
        QTest::keyClick(text1, Qt::Key_Return);
    }

    // Members are destroyed in reverse order, so the registry with its screens goes before the
    // locations and the folder they point into.
    WorkDir dir;
    SettingsFiles locations;
    TestRegistry t;
    int verifyCalls = 0;
    Screen* form = nullptr;
    QLineEdit* text1 = nullptr;
};

TEST_F(Form1Test, AScreenReaderHearsWhatTheBoxAsksButNotWhatIsTyped)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text1);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Enter the password");
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    // Text has to be in the box before the value is read, or the last check would pass on an empty
    // box.
    QTest::keyClicks(text1, "3-14");
    EXPECT_TRUE(accessible->state().passwordEdit);
    EXPECT_FALSE(accessible->text(QAccessible::Value).contains("3-14"));
}

// Whatever a screen reader asks the box's text, it gets no character of the password: nothing,
// or the mask.
TEST_F(Form1Test, TheBoxsTextAnswersNoCharacterOfThePassword)
{
    const QString password = QStringLiteral("3-141");
    QTest::keyClicks(text1, password);
    // Makes sure the box really holds the password; the mask checks below would prove nothing on
    // an empty one.
    ASSERT_EQ(text1->text(), password);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text1);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    QStringList answers { accessible->text(QAccessible::Value), text->text(0, password.size()) };
    for (const auto boundary :
        { QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
            QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary }) {
        // The end offset is included because the cursor stands there after typing. For the five
        // characters of "3-141" that is offsets 0 to 5, and with six boundaries and three
        // questions each the list grows to 2 + 6 * 6 * 3 = 110 answers.
        for (int offset = 0; offset <= password.size(); ++offset) {
            int start = 0;
            int end = 0;
            answers << text->textAtOffset(offset, boundary, &start, &end)
                    << text->textBeforeOffset(offset, boundary, &start, &end)
                    << text->textAfterOffset(offset, boundary, &start, &end);
        }
    }
    for (const QString& answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        // Compares with a run of stars of the answer's own length, so "***" passes while "**1"
        // fails; a partial answer is fine as long as it is all mask.
        EXPECT_TRUE(answer.isEmpty() || answer == QString(answer.size(), u'*'));
    }
}

// What the program tells a screen reader of each change of the box, through the guard: the
// mask alone, as the box shows it, for each character typed, for one taken away and for the
// whole text when the box is emptied (as each showing of the window does); the places stay.
TEST_F(Form1Test, TheBoxsChangesReachAScreenReaderAsTheMaskAlone)
{
    struct Change {
        const char* what;
        std::function<QAccessibleEvent*()> event;
        // Where the change happened, which masking must leave alone; the two strings after it are
        // the masks expected for the text taken out and the text put in.
        int position;
        const char* removed;
        const char* inserted;
    };
    // Owns the unmasked events until the test ends, since they are passed around as bare pointers
    // and each is still read after its masked counterpart has been made.
    std::vector<std::unique_ptr<QAccessibleEvent>> events;
    auto made = [&](QAccessibleEvent* event) {
        events.emplace_back(event);
        return event;
    };
    // The rows follow "3-141" as it is built up and taken down: "3" at 0, "-" at 1, "141" pasted
    // at 2, the last "1" removed at 4. The mask keeps the length, so emptying five characters
    // reports five stars removed and nothing inserted.
    const Change changes[] = {
        { "a digit typed", [&] { return made(new QAccessibleTextInsertEvent(text1, 0, "3")); }, 0,
            "", "*" },
        { "a dash typed", [&] { return made(new QAccessibleTextInsertEvent(text1, 1, "-")); }, 1,
            "", "*" },
        { "text pasted", [&] { return made(new QAccessibleTextInsertEvent(text1, 2, "141")); }, 2,
            "", "***" },
        { "one taken away", [&] { return made(new QAccessibleTextRemoveEvent(text1, 4, "1")); }, 4,
            "*", "" },
        { "the box emptied",
            [&] { return made(new QAccessibleTextUpdateEvent(text1, 0, "3-141", "")); }, 0, "*****",
            "" },
        { "the text replaced",
            [&] { return made(new QAccessibleTextUpdateEvent(text1, 0, "3-1", "42")); }, 0, "***",
            "**" },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        QAccessibleEvent* event = change.event();
        const std::unique_ptr<QAccessibleEvent> masked = AccessibleEventGate::masked(event);
        ASSERT_NE(masked, nullptr);
        EXPECT_EQ(masked->type(), event->type());
        EXPECT_EQ(masked->object(), text1);
        QString removed;
        QString inserted;
        // No row expects -1, so an event whose position was never read fails the comparison below.
        int position = -1;
        // The reported type decides which class the event is cast to. An insertion leaves removed
        // empty and a removal leaves inserted empty, which matches the empty strings in those
        // rows.
        switch (masked->type()) {
        case QAccessible::TextInserted: {
            const auto* e = static_cast<QAccessibleTextInsertEvent*>(masked.get());
            inserted = e->textInserted();
            position = e->changePosition();
            break;
        }
        case QAccessible::TextRemoved: {
            const auto* e = static_cast<QAccessibleTextRemoveEvent*>(masked.get());
            removed = e->textRemoved();
            position = e->changePosition();
            break;
        }
        case QAccessible::TextUpdated: {
            const auto* e = static_cast<QAccessibleTextUpdateEvent*>(masked.get());
            removed = e->textRemoved();
            inserted = e->textInserted();
            position = e->changePosition();
            break;
        }
        default:
            ADD_FAILURE() << "an event of another kind";
        }
        EXPECT_EQ(position, change.position);
        EXPECT_EQ(removed, QString::fromLatin1(change.removed));
        EXPECT_EQ(inserted, QString::fromLatin1(change.inserted));
    }
}

TEST_F(Form1Test, WindowAndControlsStandAtTheirPlacesWithTheirLook)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Password"));
    EXPECT_FALSE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->geometry(), layout::rect(3150, 1080, 4170, 3390));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0x000080));
    EXPECT_EQ(form->font().family(), layout::installedFamily(QStringLiteral("MS Sans Serif")));
    EXPECT_DOUBLE_EQ(form->font().pointSizeF(), 8.25);
    EXPECT_TRUE(form->font().bold());

    auto* label1 = form->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label1, nullptr);
    EXPECT_EQ(label1->geometry(), layout::rect(720, 720, 2892, 372));
    EXPECT_EQ(label1->text(), QStringLiteral("Enter the password:"));
    EXPECT_DOUBLE_EQ(label1->font().pointSizeF(), 13.5);
    EXPECT_TRUE(label1->font().bold());
    EXPECT_EQ(label1->palette().color(QPalette::WindowText), QColor(0xFFFFFF));

    EXPECT_EQ(text1->geometry(), layout::rect(1320, 1440, 1572, 420));
    EXPECT_TRUE(text1->text().isEmpty());
    EXPECT_EQ(text1->font().family(), layout::installedFamily(QStringLiteral("MS Sans Serif")));
    EXPECT_DOUBLE_EQ(text1->font().pointSizeF(), 12);
    EXPECT_TRUE(text1->font().bold());

    // The box's colours come from its style sheet, so they are checked where they are drawn.
    const QImage box = text1->grab().toImage();
    // Sampled halfway across and just above the bottom edge; the box is still empty, so the pixel
    // shows background and not a star.
    EXPECT_EQ(QColor(box.pixel(box.width() / 2, box.height() - 4)), QColor(0x0000FF));
    const QImage window = form->grab().toImage();
    EXPECT_EQ(QColor(window.pixel(5, 5)), QColor(0x000080));
}

TEST_F(Form1Test, EveryTypedCharacterShowsAsAStar)
{
    QTest::keyClicks(text1, QStringLiteral("3-1"));
    EXPECT_EQ(text1->displayText(), QStringLiteral("***"));
    QTest::keyClicks(text1, QStringLiteral("4"));
    EXPECT_EQ(text1->displayText(), QStringLiteral("****"));
    // keyClicks narrows each character to Latin-1, which has no such letter, so it is sent as the
    // text of a key event instead. It takes two bytes in UTF-8 but must add a single star.
    QTest::sendKeyEvent(QTest::Click, text1, Qt::Key_unknown, QStringLiteral("Ł"), Qt::NoModifier);
    EXPECT_EQ(text1->displayText(), QStringLiteral("*****"));
    EXPECT_EQ(text1->text(), QStringLiteral("3-14Ł"));
}

TEST_F(Form1Test, RightPasswordOpensTheEditorAndHidesBothOtherScreens)
{
    typeAndEnter(QStringLiteral("3-141"));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Editor));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));
    EXPECT_TRUE(t.dialogs.texts.isEmpty());
    // One entry costs exactly one hash check, which matters because each takes a noticeable part
    // of a second.
    EXPECT_EQ(verifyCalls, 1);
    EXPECT_FALSE(t.exitStatus);
}

// Goes through three ways back to the box: after the window was closed, after a wrong password,
// and by showing the window while it is already up. Each must drop what was typed before.
TEST_F(Form1Test, ReopeningShowsAnEmptyBox)
{
    QTest::keyClicks(text1, QStringLiteral("3-1"));
    form->close(); // the window's own close button
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));

    openPassword();
    EXPECT_TRUE(text1->text().isEmpty());
    typeAndEnter(QStringLiteral("41"));
    // Null means that no editor screen exists at all, which says more than that it is not shown.
    EXPECT_EQ(t.registry.screen(ScreenId::Editor), nullptr);

    openPassword();
    QTest::keyClicks(text1, QStringLiteral("3-1"));
    t.registry.show(ScreenId::Password); // "Edit Words" again while the window is still up
    // Were "3-1" still there, the next entry would read "3-13-141" and be refused, so the editor
    // opening below confirms the empty box as well.
    EXPECT_TRUE(text1->text().isEmpty());
    typeAndEnter(QStringLiteral("3-141"));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Editor));
}

TEST_F(Form1Test, BecomingTheActiveWindowEmptiesTheBox)
{
    QTest::keyClicks(text1, QStringLiteral("3-1"));
    // The event is delivered directly, so the test does not depend on the window system moving the
    // focus. sendEvent does not take ownership, which lets the event live on the stack.
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form, &activation);
    EXPECT_TRUE(text1->text().isEmpty());
}

TEST_F(Form1Test, MissingSettingKeepsTheEditorShutAndSaysWhereItLooked)
{
    // The window is already open when the file goes, so the message can only come if the setting
    // is looked up at the moment a password is entered.
    ASSERT_TRUE(QFile::remove(locations.user));
    typeAndEnter(QStringLiteral("3-141"));

    ASSERT_EQ(t.dialogs.texts.size(), 1);
    for (const QString& file : locations.all())
        EXPECT_TRUE(t.dialogs.texts[0].contains(file)) << t.dialogs.texts[0].toStdString();
    EXPECT_EQ(t.dialogs.parents[0], form);
    EXPECT_EQ(t.registry.screen(ScreenId::Editor), nullptr);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
    EXPECT_FALSE(t.exitStatus);
}

// A user's settings file that is there but cannot be used, or a user with no settings folder:
// the editor stays shut with a message naming the file (the shipped password, which would open
// it, is never reached), and nothing is verified, so nothing can freeze the window.
struct UnusableSetting {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Makes the user's file under the folder and returns the user's file the window looks in.
    std::function<QString(const WorkDir& dir, const QString& userFile)> make;
    // What the message has to contain. Rows where no user's file can be placed set it to NoFolder,
    // as there is no path to name.
    QString named {}; // empty: the user's file itself
    // Set when the row depends on folder permissions being enforced; the test then gives up root's
    // capabilities and skips if the folder can still be searched.
    bool needsPermissions = false;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnusableSetting; without it a failure would print the row's raw bytes.
void PrintTo(const UnusableSetting& row, std::ostream* out) { *out << row.name; }

// Builds the file's text by hand, so that rows can put altered hashes in it or add to it and have
// the bytes written as they stand.
QByteArray settingWith(const QByteArray& hash)
{
    return "[General]\nEditorPassword=\"" + hash + "\"\n";
}

// Must stay above the table: both are initialised at start-up in the order they are defined, and
// the rows copy this string.
const QString NoFolder = QStringLiteral("no settings folder");

const UnusableSetting UnusableSettings[] = {
    { "Fifo",
        [](const WorkDir&, const QString& file) {
            // Opening a FIFO for reading normally waits until someone writes to it, so a plain
            // open here would hang the window.
            EXPECT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            return file;
        } },
    { "FileOf65KiB",
        [](const WorkDir&, const QString& file) {
            // The setting comes first and is good, and the filler sits in a comment line after it,
            // so the size is the only thing wrong with the file.
            writeFile(file, settingWith(knownHash()) + ";" + QByteArray(65 * 1024, 'x') + "\n");
            return file;
        } },
    { "PassesOverTheCap",
        [](const WorkDir&, const QString& file) {
            // Memory stays at the known hash's 65536 and only the passes go from 2 to 11, so the
            // refusal can be put down to the passes alone.
            writeFile(file, settingWith(knownHashCosting("65536", "11")));
            return file;
        } },
    { "PassesOfFourBillion",
        [](const WorkDir&, const QString& file) {
            // 4294967295 is the largest unsigned 32-bit number; a check that ran this many passes
            // would not come back in any useful time.
            writeFile(file, settingWith(knownHashCosting("65536", "4294967295")));
            return file;
        } },
    { "MemoryOverTheCap",
        [](const WorkDir&, const QString& file) {
            // Argon2 counts memory in KiB, so this is 256 MiB plus one KiB, with the passes left
            // at 2.
            writeFile(file, settingWith(knownHashCosting("262145", "2")));
            return file;
        } },
    { "MemoryOfTwoGiB",
        [](const WorkDir&, const QString& file) {
            writeFile(file, settingWith(knownHashCosting("2097152", "2")));
            return file;
        } },
    { "KeyInAnotherCase",
        [](const WorkDir&, const QString& file) {
            // The hash is the right one and only the key's spelling differs, so reading keys
            // without regard to case would open the editor.
            writeFile(file, "[General]\neditorpassword=\"" + knownHash() + "\"\n");
            return file;
        } },
    { "DanglingLink",
        [](const WorkDir&, const QString& file) {
            // The link is there but its target is not. Testing only whether the target exists
            // would take the file for missing and move on to the shipped password.
            EXPECT_TRUE(QFile::link(QStringLiteral("nowhere.conf"), file));
            return file;
        } },
    { "LinkLoop",
        [](const WorkDir& dir, const QString& file) {
            const QString other = dir.filePath(QStringLiteral("user/other.conf"));
            // The first argument is the target and the second the link's name, so the user's file
            // leads to other.conf and that one leads straight back.
            EXPECT_TRUE(QFile::link(other, file));
            EXPECT_TRUE(QFile::link(file, other));
            return file;
        } },
    { "UnsearchableFolder",
        [](const WorkDir&, const QString& file) {
            // Written before the mode is taken away, since nothing can be created in a folder that
            // cannot be searched.
            writeFile(file, settingWith(knownHash()));
            EXPECT_EQ(::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0), 0);
            return file;
        },
        {}, true },
    { "RelativeXdgConfigHome",
        [](const WorkDir& dir, const QString&) {
            // A good file where the relative name leads, from the folder the program runs in.
            writeSetting(
                dir.filePath(QStringLiteral("relative/wordrop/wordrop.conf")), knownHash());
            return SettingsFiles::userFile("relative", QByteArray());
        },
        NoFolder },
    { "NoHome",
        [](const WorkDir&, const QString&) {
            // With both values empty there is nothing to build a path from, so the message has to
            // say so in words.
            return SettingsFiles::userFile(QByteArray(), QByteArray());
        },
        NoFolder },
};

class UnusableSettingTest : public testing::TestWithParam<UnusableSetting> { };

TEST_P(UnusableSettingTest, KeepsTheEditorShutWithoutAVerify)
{
    const UnusableSetting& row = GetParam();
    WorkDir dir;
    SettingsFiles locations = locationsUnder(dir.path());
    // A good hash in a shipped location is what makes the test bite: if the lookup fell through to
    // it, "3-141" would open the editor.
    writeSetting(locations.shipped.front(), knownHash());
    // The folder has to exist before the row runs, because making a FIFO or a link does not create
    // the folders above it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(locations.user).absolutePath()));
    // Kept before the row replaces locations.user, because the permissions have to be restored on
    // this folder whatever path comes back.
    const QString folder = QFileInfo(locations.user).absolutePath();
    locations.user = row.make(dir, locations.user);
    // A failed EXPECT inside a row's function does not stop it, so a setup that went wrong is
    // caught here before the window is judged by it.
    ASSERT_FALSE(testing::Test::HasFailure());

    // Root searches any folder unless it gives up the capabilities that let it.
    std::optional<WithoutCapabilities> asAUser;
    if (row.needsPermissions) {
        // These two let root pass over read, write and search permissions. They are dropped only
        // after the row has made its files, and held in an optional so they can be given back
        // before the test ends.
        asAUser.emplace(std::initializer_list<int> { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH });
        struct stat info { };
        // Tries the path before relying on it: if stat still succeeds, the folder's mode does not
        // stop this process and the row would prove nothing.
        if (::stat(QFile::encodeName(locations.user).constData(), &info) == 0) {
            asAUser.reset();
            ::chmod(QFile::encodeName(folder).constData(), 0700);
            GTEST_SKIP() << "this process searches folders whatever their permissions "
                            "(root whose capabilities could not be dropped)";
        }
    }

    TestRegistry t;
    int verifyCalls = 0;
    t.registry.setFactory(ScreenId::Title, [](ScreenRegistry& registry) {
        return std::make_unique<BlankScreen>(registry, ScreenId::Title, Screen::Kind::FullScreen);
    });
    t.registry.setFactory(ScreenId::Editor, [](ScreenRegistry& registry) {
        return std::make_unique<BlankScreen>(registry, ScreenId::Editor, Screen::Kind::FullScreen);
    });
    t.registry.setFactory(ScreenId::Password, [&](ScreenRegistry& registry) {
        return std::make_unique<Form1>(registry,
            EditorPassword(locations, [&verifyCalls](const QByteArray& hash, QByteArrayView typed) {
                ++verifyCalls;
                return EditorPassword::verify(hash, typed);
            }));
    });
    t.registry.show(ScreenId::Title);
    t.registry.show(ScreenId::Password);
    auto* text1 = t.registry.screen(ScreenId::Password)->findChild<QLineEdit*>("Text1");
    ASSERT_NE(text1, nullptr);
    QTest::keyClicks(text1, QStringLiteral("3-141"));
    QTest::keyClick(text1, Qt::Key_Return);
    // Capabilities and folder mode are put back before the checks, because a failed ASSERT leaves
    // the test at once and would leave behind a folder that cannot be entered.
    asAUser.reset();
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    ASSERT_EQ(t.dialogs.texts.size(), 1);
    const QString named = row.named.isEmpty() ? locations.user : row.named;
    EXPECT_TRUE(t.dialogs.texts[0].contains(named)) << t.dialogs.texts[0].toStdString();
    EXPECT_TRUE(t.dialogs.texts[0].contains(QLatin1String("stays shut")))
        << t.dialogs.texts[0].toStdString();
    EXPECT_EQ(verifyCalls, 0);
    EXPECT_EQ(t.registry.screen(ScreenId::Editor), nullptr);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
    EXPECT_FALSE(t.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(Form1, UnusableSettingTest, testing::ValuesIn(UnusableSettings),
    [](const testing::TestParamInfo<UnusableSetting>& info) { return info.param.name; });

// The program's own screens as the program wires them, from "Edit Words" to "Exit".
TEST(EditorRoad, EditWordsPasswordEditorAndBack)
{
    WorkDir dir;
    const SettingsFiles locations = locationsUnder(dir.path());
    // The last shipped location is the only one with a file, so the password works only if the
    // lookup passes over all the missing ones before it.
    writeSetting(locations.shipped.back(), knownHash());
    TestRegistry t;
    WordStore store = WordStore::inWorkingDirectory();
    SystemClock clock;
    MersenneRandom random;
    registerScreens(t.registry, store, clock, random, locations);
    t.registry.show(ScreenId::Title);
    Screen* title = t.registry.screen(ScreenId::Title);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(title));

    QTest::mouseClick(title->findChild<QPushButton*>(QStringLiteral("edt")), Qt::LeftButton);
    Screen* form = t.registry.screen(ScreenId::Password);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Password));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));

    auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QTest::keyClicks(text1, QStringLiteral("3-141"));
    // This is the Enter key of the number pad, where the other tests press Return; both must
    // submit the password.
    QTest::keyClick(text1, Qt::Key_Enter);
    Screen* editor = t.registry.screen(ScreenId::Editor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("create"));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Editor));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
    EXPECT_FALSE(t.registry.isShown(ScreenId::Title));

    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("command2")), Qt::LeftButton);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Editor));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
    // The same object as at the start: the title was hidden while the editor was up and is shown
    // again, not built anew.
    EXPECT_EQ(t.registry.screen(ScreenId::Title), title);
    EXPECT_FALSE(t.exitStatus);
}

TEST(EditorRoad, EndEndsTheProgramWhileThePasswordWindowIsOpen)
{
    WorkDir dir;
    TestRegistry t;
    WordStore store = WordStore::inWorkingDirectory();
    SystemClock clock;
    MersenneRandom random;
    // No settings file exists under this folder, which does not keep the window from opening, as
    // no password is entered here.
    registerScreens(t.registry, store, clock, random, locationsUnder(dir.path()));
    t.registry.show(ScreenId::Title);
    Screen* title = t.registry.screen(ScreenId::Title);
    QTest::mouseClick(title->findChild<QPushButton*>(QStringLiteral("edt")), Qt::LeftButton);
    ASSERT_TRUE(t.registry.isShown(ScreenId::Password));

    QTest::mouseClick(title->findChild<QPushButton*>(QStringLiteral("ed")), Qt::LeftButton);
    EXPECT_EQ(t.exitStatus, 0);
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
}

TEST_F(Form1Test, AnythingButThePasswordOnlyClosesTheWindowAfterOneCheck)
{
    // Texts near the password, compared exactly: same characters, same length, nothing trimmed;
    // then everything else a player may type or paste.
    std::vector<Input> inputs = {
        { "the password cut short", QStringLiteral("3-14"), false },
        { "a trailing blank", QStringLiteral("3-141 "), false },
        { "a leading blank", QStringLiteral(" 3-141"), false },
        { "one digit more", QStringLiteral("3-1411"), false },
        { "another dash", QStringLiteral("3_141"), false },
    };
    inputs.insert(inputs.end(), std::begin(BadInputs), std::end(BadInputs));
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        // Every refused entry closes the window, so it has to be opened again for each input.
        openPassword();
        enter(text1, input);
        // Text longer than any password that can be set is wrong without a check.
        const bool couldBeAPassword
            = std::size_t(text1->text().toUtf8().size()) <= EditorPassword::MaxPasswordBytes;
        // The count runs on through the loop, so only the difference belongs to this input. The
        // length is measured on what the box holds and in UTF-8 bytes, so five characters such as
        // "3-14Ł" count as six.
        const int before = verifyCalls;
        QTest::keyClick(text1, Qt::Key_Return);
        EXPECT_EQ(verifyCalls, before + (couldBeAPassword ? 1 : 0));
        EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
        EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
        EXPECT_EQ(t.registry.screen(ScreenId::Editor), nullptr);
    }
    // A wrong password closes the window without a message, unlike a setting that cannot be used.
    EXPECT_TRUE(t.dialogs.texts.isEmpty());

    // And the right one still opens the editor afterwards.
    openPassword();
    QTest::keyClicks(text1, "3-141");
    QTest::keyClick(text1, Qt::Key_Return);
    EXPECT_TRUE(t.registry.isShown(ScreenId::Editor));
    EXPECT_FALSE(t.exitStatus);
}

// Every file under the folder whose bytes hold the text, in UTF-8 or UTF-16.
QStringList filesHolding(const QString& folder, const QString& text)
{
    QStringList found;
    // Hidden is needed for names that start with a dot, which the listing would otherwise leave
    // out.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // utf16() gives two bytes for each unit in the machine's own byte order, so "3-141"
        // becomes a pattern of ten bytes.
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        if (bytes.contains(text.toUtf8()) || bytes.contains(utf16))
            found << file.fileName();
    }
    return found;
}

// Global because Qt's message handler is a plain function that cannot carry state of its own; the
// test clears it before use.
QStringList messagesSeen;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messagesSeen << text;
}

TEST_F(Form1Test, TheTypedPasswordIsNeverWrittenOrPrinted)
{
    messagesSeen.clear();
    // While this handler is installed, Qt's messages land in messagesSeen and not on standard
    // error, so both have to be searched.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();

    // The wrong text goes first, while the editor is still shut; the right one then takes the path
    // that succeeds, so both outcomes are searched for leaks.
    for (const char* typed : { "Wrong-Zebra-77", "3-141" }) {
        openPassword();
        QTest::keyClicks(text1, typed);
        EXPECT_EQ(text1->displayText(), QString(int(strlen(typed)), QChar(u'*')));
        QTest::keyClick(text1, Qt::Key_Return);
        EXPECT_TRUE(text1->text().isEmpty()) << "nothing typed stays in the hidden window";
    }

    // Fetching the text also ends the capture. It is done before the checks so that their failure
    // messages reach the real output.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    qInstallMessageHandler(previous);
    for (const char* typed : { "Wrong-Zebra-77", "3-141" }) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(out.find(typed), std::string::npos);
        EXPECT_EQ(err.find(typed), std::string::npos);
        for (const QString& message : messagesSeen)
            EXPECT_FALSE(message.contains(QLatin1String(typed))) << message.toStdString();
        // The settings file in this folder holds the hash of "3-141", but the password itself must
        // not be found in any file.
        EXPECT_TRUE(filesHolding(dir.path(), QString::fromLatin1(typed)).isEmpty());
        EXPECT_TRUE(t.dialogs.texts.filter(QLatin1String(typed)).isEmpty());
    }
}

} // namespace
