/*
 * Puts awkward input into the editor's two entry boxes, the password window's and the add-word
 * one, and checks what is shown, what is stored and what leaks. The fixtures register screen
 * factories over a work folder of their own, show a screen and find its widgets by object name.
 * Both feed one shared table of inputs through a helper that fills the box, then press Return or
 * click the button. The password tests count verifier calls through a wrapper, while the word test
 * compares dialog texts and the bytes of the list files. Further tests search output, messages and
 * files for the typed password.
 */
#include "editor/create.h"
#include "editor/form1.h"
#include "editor_test_support.h"
#include "scripted_dialogs.h"
#include "store/word_store.h"
#include "work_dir.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Adds nothing to Screen. Registered for Title and Editor, it lets the password tests ask which
// screen is shown without building the real ones.
class BlankScreen final : public Screen {
public:
    using Screen::Screen;
};

// Sends the text as one key press carrying it, the way an input method or a paste of a single
// character arrives; QTest::keyClicks would squeeze it through Latin-1.
void press(QWidget* box, const QString& text)
{
    // The key code says nothing, so the text carried by the event alone decides what the box
    // inserts.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
}

// One code point beyond U+FFFF, so it takes two QChars and four bytes in UTF-8. It is defined
// above BadInputs because that table copies it during static initialisation, which runs in order
// of definition.
const QString Emoji = QStringLiteral("\U0001F600");

// What a player may put into an entry box, typed or pasted.
struct Input {
    const char* name;
    QString text;
    bool paste; // set as the box's text rather than sent as a key press
};

// The word test picks rows by position, so a row added anywhere but at the end shifts its
// expectations. No row may be the right password, because the password test expects each of them
// to be turned away.
const Input BadInputs[] = {
    { "nothing", QString(), false },
    { "blanks", QStringLiteral("   "), false },
    { "a tab", QStringLiteral("\t"), false },
    { "a control character", QStringLiteral("\x01"), false },
    { "a lone zero", QStringLiteral("0"), false },
    { "a digit", QStringLiteral("7"), false },
    { "two characters", QStringLiteral("ab"), false },
    { "an accented letter", QStringLiteral("é"), false },
    { "a letter outside the code page", QStringLiteral("Ł"), false },
    { "an emoji", Emoji, false },
    { "a letter with a combining accent", QStringLiteral("e\u0301"), false },
    { "a very long paste", QString(100000, QChar(u'q')), true },
};

void enter(QLineEdit* box, const Input& input)
{
    // Text left from an earlier input would otherwise survive, above all for the empty input,
    // which sends no key at all.
    box->clear();
    if (input.paste)
        box->setText(input.text);
    else if (!input.text.isEmpty())
        press(box, input.text);
}

// Runs the real password window, Form1, against a settings file in the work folder, with blank
// screens before and behind it.
class PasswordInput : public testing::Test {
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
        // The verifier handed to Form1 counts the call and then does the real check, so the
        // verdict is genuine and the number of checks can still be tested.
        t.registry.setFactory(ScreenId::Password, [this](ScreenRegistry& registry) {
            return std::make_unique<Form1>(registry,
                EditorPassword(locations, [this](const QByteArray& hash, const QByteArray& typed) {
                    ++verifyCalls;
                    return EditorPassword::verify(hash, typed);
                }));
        });
        // Title is up before the password window opens, so a test can tell that a failed try
        // leaves the player there.
        t.registry.show(ScreenId::Title);
    }

    // Shows the password window and returns its entry box. Return closes the window, so a test
    // calls this again for each new try.
    QLineEdit* open()
    {
        t.registry.show(ScreenId::Password);
        return t.registry.screen(ScreenId::Password)->findChild<QLineEdit*>("Text1");
    }

    // Declared first and so destroyed last, after the registry and the screens that work on the
    // folder.
    WorkDir dir;
    EditorPassword::Locations locations;
    TestRegistry t;
    int verifyCalls = 0;
};

TEST_F(PasswordInput, AnythingButThePasswordOnlyClosesTheWindowAfterOneCheck)
{
    for (const Input& input : BadInputs) {
        SCOPED_TRACE(input.name);
        QLineEdit* text1 = open();
        enter(text1, input);
        // Read after the text is entered, so the difference covers the Return key alone.
        const int before = verifyCalls;
        QTest::keyClick(text1, Qt::Key_Return);
        EXPECT_EQ(verifyCalls, before + 1);
        EXPECT_FALSE(t.registry.isShown(ScreenId::Password));
        EXPECT_TRUE(t.registry.isShown(ScreenId::Title));
        EXPECT_EQ(t.registry.screen(ScreenId::Editor), nullptr);
    }
    // Checked once after the loop: the recorder is not cleared in between, so a dialog raised by
    // any of the inputs would still be listed.
    EXPECT_TRUE(t.dialogs.texts.isEmpty());

    // And the right one still opens the editor afterwards.
    QLineEdit* text1 = open();
    QTest::keyClicks(text1, "3-141");
    QTest::keyClick(text1, Qt::Key_Return);
    EXPECT_TRUE(t.registry.isShown(ScreenId::Editor));
    EXPECT_FALSE(t.exitStatus);
}

// Every file under the folder whose bytes hold the text, in UTF-8 or UTF-16.
QStringList filesHolding(const QString& folder, const QString& text)
{
    QStringList found;
    // Hidden files are left out by QDirIterator unless asked for, and a leaked password could sit
    // in one.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // The string's own 16-bit units taken as raw bytes, two for each unit, in the byte order
        // of the machine.
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        if (bytes.contains(text.toUtf8()) || bytes.contains(utf16))
            found << file.fileName();
    }
    return found;
}

// Global because a Qt message handler is a plain function pointer and cannot capture a list.
QStringList messagesSeen;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messagesSeen << text;
}

TEST_F(PasswordInput, TheTypedPasswordIsNeverWrittenOrPrinted)
{
    // The list outlives a single test, so it starts empty here.
    messagesSeen.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();

    // A wrong password and the right one take different paths after Return, and neither may leave
    // a trace.
    for (const char* typed : { "Wrong-Zebra-77", "3-141" }) {
        QLineEdit* text1 = open();
        QTest::keyClicks(text1, typed);
        // One star for each character typed: the first entry must show 14, the second 5.
        EXPECT_EQ(text1->displayText(), QString(int(strlen(typed)), QChar(u'*')));
        QTest::keyClick(text1, Qt::Key_Return);
        EXPECT_TRUE(text1->text().isEmpty()) << "nothing typed stays in the hidden window";
    }

    // The captures end and the old handler returns before the checks below, so that their own
    // failure reports are printed normally.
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

TEST(ShippedSettings, HoldTheHashAndNeverThePassword)
{
    QFile shipped(QStringLiteral(WORDROP_SHIPPED_SETTINGS));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    EXPECT_FALSE(bytes.contains("3-141"));
    const QString clear = QStringLiteral("3-141");
    EXPECT_FALSE(bytes.contains(
        QByteArray(reinterpret_cast<const char*>(clear.utf16()), clear.size() * 2)));
    // Shows that the file really carries a hash. Without this, an empty file would pass the two
    // checks above.
    EXPECT_TRUE(bytes.contains("$argon2id$"));
}

class AddWordInput : public testing::Test {
protected:
    void SetUp() override
    {
        dir.writeList({ "CAT", "DOG" });
        // The lambda uses the fixture's store, which is declared before the registry and therefore
        // outlives it.
        t.registry.setFactory(ScreenId::Editor,
            [this](ScreenRegistry& registry) { return std::make_unique<Create>(registry, store); });
        t.registry.show(ScreenId::Editor);
        Screen* screen = t.registry.screen(ScreenId::Editor);
        addword = screen->findChild<QLineEdit*>("addword");
        addButton = screen->findChild<QPushButton*>("Command3");
        // A fatal failure in SetUp keeps the test body from running, so the test never uses a null
        // widget.
        ASSERT_TRUE(addword && addButton);
    }

    WorkDir dir;
    WordStore store;
    TestRegistry t;
    QLineEdit* addword = nullptr;
    QPushButton* addButton = nullptr;
};

TEST_F(AddWordInput, EveryInputGetsItsAnswerAndTheListStaysWhole)
{
    const QString refused
        = QStringLiteral("Please enter a word without \"%1\": the word list cannot store it");
    const struct {
        // Refers to the row in BadInputs, which has static storage, so the long paste is not
        // copied.
        const Input& input;
        QStringList boxes; // after "Are you sure ...", the count and "You just added ..."
        // Null and empty differ here: the loop asks isNull() to choose between an unchanged list
        // and an appended record. For example "ab" is confirmed as typed but stored as "AB", and
        // "é" becomes the single byte C9.
        QByteArray stored; // null: nothing written
    } cases[] = {
        { BadInputs[0], { "Please enter a word" }, {} },
        { BadInputs[1], { "Are you sure you want to add    ", "2", "You just added    " }, "   " },
        // Control characters never reach the box: it stays empty.
        { BadInputs[2], { "Please enter a word" }, {} },
        { BadInputs[3], { "Please enter a word" }, {} },
        { BadInputs[4], { "Are you sure you want to add 0", "2", "You just added 0" }, "0" },
        { BadInputs[5], { "Are you sure you want to add 7", "2", "You just added 7" }, "7" },
        { BadInputs[6], { "Are you sure you want to add ab", "2", "You just added AB" }, "AB" },
        { BadInputs[7], { "Are you sure you want to add é", "2", "You just added É" }, "\xC9" },
        { BadInputs[8], { refused.arg("Ł") }, {} },
        { BadInputs[9], { refused.arg(Emoji) }, {} },
        { BadInputs[10], { refused.arg("e\u0301") }, {} },
        { BadInputs[11], { "Please enter a word with less than 10 letters" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.name);
        // An earlier case may have added a word. Writing the list again makes the count start at 2
        // each time.
        dir.writeList({ "CAT", "DOG" });
        const QByteArray words = dir.read("words.txt");
        t.dialogs.texts.clear();

        enter(addword, c.input);
        QTest::mouseClick(addButton, Qt::LeftButton);

        EXPECT_EQ(t.dialogs.texts, c.boxes);
        // The box is emptied after a refusal as well as after a word is added.
        EXPECT_TRUE(addword->text().isEmpty());
        if (c.stored.isNull()) {
            EXPECT_EQ(dir.read("stat.dat"), QByteArray("2\r\n"));
            EXPECT_EQ(dir.read("words.txt"), words);
        } else {
            EXPECT_EQ(dir.read("stat.dat"), QByteArray("3\r\n"));
            // The old bytes must still stand unchanged in front, with one new record at the end.
            EXPECT_EQ(dir.read("words.txt"), words + WorkDir::records({ c.stored }));
        }
    }
    EXPECT_FALSE(t.exitStatus);
}

} // namespace
