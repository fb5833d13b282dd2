#include "bad_inputs.h"
#include "editor/create.h"
#include "editor/editor_screens.h"
#include "editor/form1.h"
#include "editor_test_support.h"
#include "scripted_dialogs.h"
#include "shell/layout.h"
#include "shell/wordrop1.h"
#include "store/word_store.h"
#include "work_dir.h"

#include <QAccessible>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands for the title screen and the editor, which the password window only shows and hides.
class BlankScreen final : public Screen {
public:
    using Screen::Screen;
};

class Form1Test : public testing::Test {
protected:
    void SetUp() override
    {
        locations = locationsUnder(dir.path());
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
                EditorPassword(
                    locations, [this](const QByteArray& hash, const QByteArray& password) {
                        ++verifyCalls;
                        return EditorPassword::verify(hash, password);
                    }));
        });
        t.registry.show(ScreenId::Title);
        openPassword();
    }

    void openPassword()
    {
        t.registry.show(ScreenId::Password);
        form = t.registry.screen(ScreenId::Password);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        ASSERT_NE(text1, nullptr);
    }

    void typeAndEnter(const QString& text)
    {
        QTest::keyClicks(text1, text);
        QTest::keyClick(text1, Qt::Key_Return);
    }

    WorkDir dir;
    EditorPassword::Locations locations;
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
    QTest::keyClicks(text1, "3-14");
    EXPECT_TRUE(accessible->state().passwordEdit);
    EXPECT_FALSE(accessible->text(QAccessible::Value).contains("3-14"));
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
    EXPECT_EQ(verifyCalls, 1);
    EXPECT_FALSE(t.exitStatus);
}

TEST_F(Form1Test, AnyOtherTextOnlyHidesThePasswordWindow)
{
    for (const QString& typed : { QStringLiteral("3-14"), QString(), QStringLiteral("3-141 "),
             QStringLiteral(" 3-141"), QStringLiteral("3-1411"), QStringLiteral("3_141") }) {
        SCOPED_TRACE(typed.toStdString());
        openPassword();
        verifyCalls = 0;
        typeAndEnter(typed);
        EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
        EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
        EXPECT_EQ(t.registry.screen(ScreenId::Editor), nullptr);
        EXPECT_TRUE(t.dialogs.texts.isEmpty());
        EXPECT_EQ(verifyCalls, 1);
    }
    EXPECT_FALSE(t.exitStatus);
}

TEST_F(Form1Test, ReopeningShowsAnEmptyBox)
{
    QTest::keyClicks(text1, QStringLiteral("3-1"));
    form->close(); // the window's own close button
    EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Title));

    openPassword();
    EXPECT_TRUE(text1->text().isEmpty());
    typeAndEnter(QStringLiteral("41"));
    EXPECT_EQ(t.registry.screen(ScreenId::Editor), nullptr);

    openPassword();
    QTest::keyClicks(text1, QStringLiteral("3-1"));
    t.registry.show(ScreenId::Password); // "Edit Words" again while the window is still up
    EXPECT_TRUE(text1->text().isEmpty());
    typeAndEnter(QStringLiteral("3-141"));
    EXPECT_TRUE(t.registry.isShown(ScreenId::Editor));
}

TEST_F(Form1Test, BecomingTheActiveWindowEmptiesTheBox)
{
    QTest::keyClicks(text1, QStringLiteral("3-1"));
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form, &activation);
    EXPECT_TRUE(text1->text().isEmpty());
}

TEST_F(Form1Test, MissingSettingKeepsTheEditorShutAndSaysWhereItLooked)
{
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

// The program's own screens as the program wires them, from "Edit Words" to "Exit".
TEST(EditorRoad, EditWordsPasswordEditorAndBack)
{
    WorkDir dir;
    const EditorPassword::Locations locations = locationsUnder(dir.path());
    writeSetting(locations.shipped.back(), knownHash());
    TestRegistry t;
    WordStore store;
    t.registry.setFactory(ScreenId::Title,
        [](ScreenRegistry& registry) { return std::make_unique<Wordrop1>(registry); });
    addEditorScreens(t.registry, store, locations);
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
    EXPECT_EQ(t.registry.screen(ScreenId::Title), title);
    EXPECT_FALSE(t.exitStatus);
}

TEST(EditorRoad, EndEndsTheProgramWhileThePasswordWindowIsOpen)
{
    WorkDir dir;
    TestRegistry t;
    WordStore store;
    t.registry.setFactory(ScreenId::Title,
        [](ScreenRegistry& registry) { return std::make_unique<Wordrop1>(registry); });
    addEditorScreens(t.registry, store, locationsUnder(dir.path()));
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
    for (const Input& input : BadInputs) {
        SCOPED_TRACE(input.name);
        openPassword();
        enter(text1, input);
        const int before = verifyCalls;
        QTest::keyClick(text1, Qt::Key_Return);
        EXPECT_EQ(verifyCalls, before + 1);
        EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
        EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
        EXPECT_EQ(t.registry.screen(ScreenId::Editor), nullptr);
    }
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
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        if (bytes.contains(text.toUtf8()) || bytes.contains(utf16))
            found << file.fileName();
    }
    return found;
}

QStringList messagesSeen;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messagesSeen << text;
}

TEST_F(Form1Test, TheTypedPasswordIsNeverWrittenOrPrinted)
{
    messagesSeen.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();

    for (const char* typed : { "Wrong-Zebra-77", "3-141" }) {
        openPassword();
        QTest::keyClicks(text1, typed);
        EXPECT_EQ(text1->displayText(), QString(int(strlen(typed)), QChar(u'*')));
        QTest::keyClick(text1, Qt::Key_Return);
        EXPECT_TRUE(text1->text().isEmpty()) << "nothing typed stays in the hidden window";
    }

    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    qInstallMessageHandler(previous);
    for (const char* typed : { "Wrong-Zebra-77", "3-141" }) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(out.find(typed), std::string::npos);
        EXPECT_EQ(err.find(typed), std::string::npos);
        for (const QString& message : messagesSeen)
            EXPECT_FALSE(message.contains(QLatin1String(typed))) << message.toStdString();
        EXPECT_TRUE(filesHolding(dir.path(), QString::fromLatin1(typed)).isEmpty());
        EXPECT_TRUE(t.dialogs.texts.filter(QLatin1String(typed)).isEmpty());
    }
}

} // namespace
