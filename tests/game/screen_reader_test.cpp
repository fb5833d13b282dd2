// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What a screen reader is told during a game of the real program: this program listens on the
// accessibility bus as a screen reader does, plays through the X server with xdotool as the
// player does, and records every event it hears. Run by screen_reader_test.sh, which starts the
// X server, the session bus, the accessibility bus and its registry.
//
//   test_screen_reader WORDROP    (DISPLAY set, the buses running)

#include <atspi/atspi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* wordropProgram = nullptr;

// One event as a screen reader gets it, with what it reads of the event's source right then.
struct Heard {
    std::string type;
    std::string role;
    std::string name;
    std::string description;
    std::string text; // of a message box: what it says
};

std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    out << heard.type << " | " << heard.role << " \"" << heard.name << "\" | \""
        << heard.description << '"';
    if (!heard.text.empty())
        out << " | saying \"" << heard.text << '"';
    return out;
}

std::string owned(gchar* text)
{
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

std::vector<Heard> heard;

// Qt sends the source's path as the value of a description change, not the text: the text is
// read from the source, while the event is handled, as a screen reader does. Nothing cached
// stands in for it.
void onEvent(AtspiEvent* event, void*)
{
    AtspiAccessible* source = event->source;
    atspi_accessible_clear_cache(source);
    Heard h;
    h.type = event->type ? event->type : "";
    if (h.type == "object:state-changed:focused" && event->detail1 == 0) {
        g_boxed_free(ATSPI_TYPE_EVENT, event);
        return; // a control losing the focus says nothing
    }
    h.role = owned(atspi_accessible_get_role_name(source, nullptr));
    h.name = owned(atspi_accessible_get_name(source, nullptr));
    h.description = owned(atspi_accessible_get_description(source, nullptr));
    // A message box is read out as it becomes the active window: its text is in its labels.
    if (h.role == "alert") {
        const int count = atspi_accessible_get_child_count(source, nullptr);
        for (int i = 0; i < count; ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(source, i, nullptr);
            if (!child)
                continue;
            if (owned(atspi_accessible_get_role_name(child, nullptr)) == "label")
                h.text += owned(atspi_accessible_get_name(child, nullptr));
            g_object_unref(child);
        }
    }
    heard.push_back(h);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

// Runs the events' loop until the predicate holds for an event heard from the index on, or the
// time runs out. Returns the index of that event, or -1.
template <typename Predicate>
int waitFor(
    std::size_t from, Predicate wanted, std::chrono::seconds limit = std::chrono::seconds(15))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        for (std::size_t i = from; i < heard.size(); ++i) {
            if (wanted(heard[i]))
                return int(i);
        }
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(2000);
    }
    return -1;
}

bool isFocusOn(const Heard& h, const std::string& name)
{
    return h.type == "object:state-changed:focused" && h.name == name;
}

bool isDescriptionChange(const Heard& h)
{
    return h.type == "object:property-change:accessible-description";
}

// The accessible named NAME under ROOT, depth first, or null; the caller unrefs it.
AtspiAccessible* findNamed(AtspiAccessible* root, const std::string& name, int depth = 12)
{
    if (owned(atspi_accessible_get_name(root, nullptr)) == name)
        return static_cast<AtspiAccessible*>(g_object_ref(root));
    if (depth == 0)
        return nullptr;
    const int count = atspi_accessible_get_child_count(root, nullptr);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(root, i, nullptr);
        if (!child)
            continue;
        AtspiAccessible* found = findNamed(child, name, depth - 1);
        g_object_unref(child);
        if (found)
            return found;
    }
    return nullptr;
}

// Whether the program PID is on the accessibility bus with the control NAME focused, read from
// the program itself rather than from what it sent.
bool hasFocusNow(pid_t pid, const std::string& name)
{
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return false;
    bool focused = false;
    const int count = atspi_accessible_get_child_count(desktop, nullptr);
    for (int i = 0; i < count && !focused; ++i) {
        AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!application)
            continue;
        if (pid_t(atspi_accessible_get_process_id(application, nullptr)) == pid) {
            // Nothing cached: the program may have said nothing yet of what it shows.
            atspi_accessible_set_cache_mask(application, ATSPI_CACHE_NONE);
            if (AtspiAccessible* control = findNamed(application, name)) {
                AtspiStateSet* states = atspi_accessible_get_state_set(control);
                focused = states && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
                if (states)
                    g_object_unref(states);
                g_object_unref(control);
            }
        }
        g_object_unref(application);
    }
    g_object_unref(desktop);
    return focused;
}

void run(const std::vector<std::string>& arguments)
{
    std::string command;
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    ASSERT_EQ(std::system(("xdotool" + command).c_str()), 0) << command;
}

// The player types one character and presses Enter.
void guess(const std::string& character)
{
    run({ "type", "--delay", "0", character });
    run({ "key", "Return" });
}

class ScreenReaderTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(atspi_init(), 0);
        listener = atspi_event_listener_new(onEvent, nullptr, nullptr);
        for (const char* type : { "object:property-change:accessible-description",
                 "object:state-changed:focused", "window:activate" })
            ASSERT_TRUE(atspi_event_listener_register(listener, type, nullptr)) << type;
    }

    void TearDown() override
    {
        if (m_game > 0) {
            kill(m_game, SIGKILL);
            waitpid(m_game, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        for (const Heard& h : heard)
            std::cout << "  heard: " << h << '\n';
        heard.clear();
    }

    // Starts the program on a list of the one word, and a game of it from the title screen,
    // with the keyboard.
    void startGame(const std::string& word)
    {
        char pattern[] = "/tmp/wordrop-reader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        std::ofstream(m_folder / "stat.dat", std::ios::binary) << "1\r\n";
        std::string record(20, '\0');
        record[0] = char(word.size());
        record.replace(2, word.size(), word);
        std::ofstream(m_folder / "words.txt", std::ios::binary) << record;

        m_game = fork();
        ASSERT_GE(m_game, 0);
        if (m_game == 0) {
            fs::current_path(m_folder);
            setenv("HOME", m_folder.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
            execl(wordropProgram, wordropProgram, static_cast<char*>(nullptr));
            _exit(127);
        }
        // The first start, under the sanitizers, takes several seconds. The program joins the
        // accessibility bus while it starts, and on a busy machine its window may take the
        // focus before it has joined: that focus is then never sent, so the button is also
        // asked, every second, whether it holds the focus.
        ASSERT_TRUE(waitForFocus("START WORDROP", std::chrono::seconds(60)))
            << "the title screen's button never took the focus";
        const std::size_t from = heard.size();
        run({ "key", "Return" });
        ASSERT_GE(
            waitFor(from, [](const Heard& h) { return isFocusOn(h, "What letter do you want"); }),
            0)
            << "the entry box never took the focus";
    }

    // Whether the control NAME takes the focus within the time: heard as an event, or found
    // focused when asked.
    bool waitForFocus(const std::string& name, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const std::size_t from = heard.size();
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitFor(
                    from, [&](const Heard& h) { return isFocusOn(h, name); },
                    std::chrono::seconds(1))
                >= 0)
                return true;
            if (hasFocusNow(m_game, name))
                return true;
        }
        return false;
    }

    // Guesses the character and returns what the entry box then says, after waiting for it.
    std::string told(const std::string& character)
    {
        const std::size_t from = heard.size();
        guess(character);
        const int at = waitFor(from, isDescriptionChange);
        if (at < 0)
            return "(nothing heard)";
        EXPECT_EQ(heard[at].name, "What letter do you want");
        return heard[at].description;
    }

    // Guesses the character that ends the game and returns what the control that then takes
    // the focus says.
    Heard focusAfter(const std::string& character)
    {
        const std::size_t from = heard.size();
        guess(character);
        const int at = waitFor(
            from, [](const Heard& h) { return h.type == "object:state-changed:focused"; });
        return at < 0 ? Heard { "(nothing heard)", {}, {}, {}, {} } : heard[at];
    }

    static inline AtspiEventListener* listener = nullptr;
    fs::path m_folder;
    pid_t m_game = -1;
};

TEST_F(ScreenReaderTest, AHitAMissAndTheirRepeatsAreEachTold)
{
    ASSERT_NO_FATAL_FAILURE(startGame("TREE"));
    EXPECT_EQ(told("e"), "E: in 2 places, 2 letters left");
    // The same outcome again: the text does not change, and is told all the same.
    EXPECT_EQ(told("e"), "E: in 2 places, 2 letters left");
    EXPECT_EQ(told("q"), "Q: a miss, 9 tries left");
    EXPECT_EQ(told("q"), "Q: a miss, 8 tries left");
    EXPECT_EQ(told("0"), "0: a miss, 7 tries left");
    EXPECT_EQ(told("t"), "T: in 1 place, 1 letter left");
}

TEST_F(ScreenReaderTest, AWinIsToldByPlayAgainAsItTakesTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(startGame("GO"));
    EXPECT_EQ(told("g"), "G: in 1 place, 1 letter left");
    const Heard won = focusAfter("o");
    EXPECT_EQ(won.name, "Play Agian");
    EXPECT_EQ(won.role, "push button");
    EXPECT_EQ(won.description, "O: in 1 place, you win. The word is GO.");
}

TEST_F(ScreenReaderTest, ALossIsToldByPlayAgainAndTheBoxThatTellsTheWord)
{
    ASSERT_NO_FATAL_FAILURE(startGame("GO"));
    for (int miss = 1; miss < 10; ++miss) {
        SCOPED_TRACE(miss);
        EXPECT_EQ(told("x"),
            "X: a miss, " + std::to_string(10 - miss) + (miss == 9 ? " try left" : " tries left"));
    }
    const std::size_t from = heard.size();
    guess("x");
    // "Play Agian" takes the focus as the buttons come up, then the box telling the word.
    const int lost = waitFor(from, [](const Heard& h) { return isFocusOn(h, "Play Agian"); });
    ASSERT_GE(lost, 0);
    EXPECT_EQ(heard[lost].description, "X: a miss, you lose. The word was GO.");
    const int box = waitFor(from, [](const Heard& h) { return h.role == "alert"; });
    ASSERT_GE(box, 0) << "the box telling the word never came up";
    EXPECT_EQ(heard[box].type, "window:activate");
    EXPECT_EQ(heard[box].text, "The word was GO");
    EXPECT_GE(waitFor(box, [](const Heard& h) { return isFocusOn(h, "OK"); }), 0);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WORDROP\n", argv[0]);
        return 2;
    }
    wordropProgram = argv[1];
    return RUN_ALL_TESTS();
}
