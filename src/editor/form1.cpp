// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/form1.h"

#include "shell/layout.h"
#include "shell/screen_registry.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

Form1::Form1(ScreenRegistry& screens, EditorPassword password)
    : Screen(screens, ScreenId::Password, Kind::Bordered)
    , m_password(std::move(password))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Password"));
    layout::setBackground(this, QColor(0x00, 0x00, 0x80));
    setFont(layout::sansSerif(8.25));

    // The client area, placed from the top-left corner of the display.
    QRect area = layout::rect(3150, 1080, 4170, 3390);
    if (const QScreen* display = QGuiApplication::primaryScreen())
        area.translate(display->geometry().topLeft());
    setGeometry(area);

    layout::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Enter the password:"),
        layout::rect(720, 720, 2892, 372), layout::sansSerif(13.5), QColor(0xFF, 0xFF, 0xFF));
    const QColor entryBackground(0x00, 0x00, 0xFF);
    const QColor entryText(0xFF, 0xFF, 0x00);
    m_text1 = layout::addEntry(this, QStringLiteral("Text1"), layout::rect(1320, 1440, 1572, 420),
        layout::sansSerif(12), entryBackground, entryText);
    // QLineEdit has no setter for the mask character; the style sheet sets it, and since a
    // sheet overrides the palette, the box's colours go into the same sheet.
    m_text1->setEchoMode(QLineEdit::Password);
    m_text1->setAccessibleName(QStringLiteral("Enter the password"));
    m_text1->setStyleSheet(QStringLiteral("background-color: %1; color: %2; "
                                          "lineedit-password-character: 42; "
                                          "lineedit-password-mask-delay: 0;")
                               .arg(entryBackground.name(), entryText.name()));
    m_text1->installEventFilter(this);
    m_text1->setFocus();
}

void Form1::activate() { m_text1->clear(); }

void Form1::shown()
{
    m_text1->clear();
    m_text1->setFocus();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Text1_KeyPress();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void Form1::Text1_KeyPress()
{
    // Compared exactly as typed: nothing is trimmed, and an empty box is checked like any text.
    const EditorPassword::Check check = m_password.check(m_text1->text());
    // The typed password does not stay in the hidden window.
    m_text1->clear();

    switch (check.verdict) {
    case EditorPassword::Verdict::Right:
        registry().show(ScreenId::Editor);
        registry().hide(ScreenId::Password);
        registry().hide(ScreenId::Title);
        return;
    case EditorPassword::Verdict::Wrong:
        registry().hide(ScreenId::Password);
        return;
    case EditorPassword::Verdict::Unavailable:
        registry().message(check.problem);
        registry().hide(ScreenId::Password);
        return;
    }
}
