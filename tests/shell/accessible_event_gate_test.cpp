// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/accessible_event_gate.h"

#include <QAccessible>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands where the program's accessibility bridge stands: the handler the guard finds
// installed before it, which it passes each event on to.
struct Passed {
    QAccessibleEvent* event;
    QAccessible::Event type;
    QString text; // of a text change: what it says was inserted
};
std::vector<Passed> passed;

void bridge(QAccessibleEvent* event)
{
    QString text;
    if (event->type() == QAccessible::TextInserted)
        text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    else if (event->type() == QAccessible::TextUpdated)
        text = static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved() + u'|'
            + static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    passed.push_back({ event, event->type(), text });
}

class AccessibleEventGateTest : public testing::Test {
protected:
    AccessibleEventGateTest()
    {
        passed.clear();
        QAccessible::installUpdateHandler(&bridge);
        guard = std::make_unique<AccessibleEventGate>();
        secret.setEchoMode(QLineEdit::Password);
        secret.setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        plain.show();
        secret.show();
    }
    ~AccessibleEventGateTest() override
    {
        guard.reset();
        QAccessible::installUpdateHandler(nullptr);
    }

    std::unique_ptr<AccessibleEventGate> guard;
    QLineEdit plain;
    QLineEdit secret;
};

// Every event of a box that shows its text, and every event of a password box that carries no
// text, reaches the bridge as it came: the very same event.
TEST_F(AccessibleEventGateTest, EveryOtherEventGoesOnAsItCame)
{
    QAccessibleTextInsertEvent typed(&plain, 0, QStringLiteral("mango"));
    QAccessibleTextUpdateEvent emptied(&plain, 0, QStringLiteral("mango"), QString());
    QAccessibleEvent focus(&secret, QAccessible::Focus);
    QAccessibleEvent named(&secret, QAccessible::NameChanged);
    QAccessibleTextCursorEvent caret(&secret, 3);
    QAccessibleEvent shown(&plain, QAccessible::ObjectShow);
    for (QAccessibleEvent* event : std::initializer_list<QAccessibleEvent*> {
             &typed, &emptied, &focus, &named, &caret, &shown })
        AccessibleEventGate::pass(event);
    ASSERT_EQ(passed.size(), 6u);
    EXPECT_EQ(passed[0].event, &typed);
    EXPECT_EQ(passed[0].text, "mango");
    EXPECT_EQ(passed[1].event, &emptied);
    EXPECT_EQ(passed[1].text, "mango|");
    EXPECT_EQ(passed[2].event, &focus);
    EXPECT_EQ(passed[3].event, &named);
    EXPECT_EQ(passed[4].event, &caret);
    EXPECT_EQ(passed[5].event, &shown);
}

// A password box's text changes reach the bridge with the mask in place of each character, in
// every echo mode that hides the text; a box that shows nothing tells nothing.
TEST_F(AccessibleEventGateTest, APasswordBoxsTextChangesGoOnMasked)
{
    const struct {
        QLineEdit::EchoMode mode;
        const char* typed;
        const char* emptied;
    } cases[] = {
        { QLineEdit::Password, "***", "***|" },
        { QLineEdit::PasswordEchoOnEdit, "***", "***|" },
        { QLineEdit::NoEcho, "", "|" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        passed.clear();
        secret.setEchoMode(c.mode);
        QAccessibleTextInsertEvent typed(&secret, 0, QStringLiteral("3-1"));
        QAccessibleTextUpdateEvent emptied(&secret, 0, QStringLiteral("3-1"), QString());
        AccessibleEventGate::pass(&typed);
        AccessibleEventGate::pass(&emptied);
        ASSERT_EQ(passed.size(), 2u);
        EXPECT_EQ(passed[0].type, QAccessible::TextInserted);
        EXPECT_NE(passed[0].event, &typed);
        EXPECT_EQ(passed[0].text, QString::fromLatin1(c.typed));
        EXPECT_EQ(passed[1].type, QAccessible::TextUpdated);
        EXPECT_EQ(passed[1].text, QString::fromLatin1(c.emptied));
    }
}

// What a screen does to its controls before its window is first shown is not told: a screen
// reader cannot reach them yet, and reads the window whole as it appears. From the first
// showing on, everything is told, also while the window is hidden again.
TEST_F(AccessibleEventGateTest, AWindowNeverShownIsNotToldOf)
{
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QAccessibleEvent named(box, QAccessible::NameChanged);
    QAccessibleEvent described(&window, QAccessible::DescriptionChanged);
    QAccessibleEvent hidden(box, QAccessible::ObjectHide);
    EXPECT_TRUE(AccessibleEventGate::fromUnshownWindow(&named));
    for (QAccessibleEvent* event : { &named, &described, &hidden })
        AccessibleEventGate::pass(event);
    EXPECT_TRUE(passed.empty());

    window.show();
    window.hide();
    EXPECT_FALSE(AccessibleEventGate::fromUnshownWindow(&named));
    passed.clear();
    for (QAccessibleEvent* event : { &named, &described, &hidden })
        AccessibleEventGate::pass(event);
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_EQ(passed[0].event, &named);
    EXPECT_EQ(passed[1].event, &described);
    EXPECT_EQ(passed[2].event, &hidden);
}

// Once the guard is gone, the handler it found is back.
TEST_F(AccessibleEventGateTest, EndingTheGuardPutsBackTheHandlerItFound)
{
    guard.reset();
    EXPECT_EQ(QAccessible::installUpdateHandler(&bridge), &bridge);
}

} // namespace
