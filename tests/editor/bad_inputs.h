// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

// Sends the text as one key press carrying it, the way an input method or a paste of a single
// character arrives; QTest::keyClicks would squeeze it through Latin-1.
inline void press(QWidget* box, const QString& text)
{
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
}

inline const QString Emoji = QStringLiteral("\U0001F600");

// What a player may put into an entry box, typed or pasted.
struct Input {
    const char* name;
    QString text;
    bool paste; // set as the box's text rather than sent as a key press
};

inline const Input BadInputs[] = {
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
    { "nine line breaks pasted", QStringLiteral("\r\n").repeated(9), true },
    { "a tab pasted in a word", QStringLiteral("do\tg"), true },
    { "a zero-width space in a word", QStringLiteral("a\u200Bb"), false },
    { "a direction override in a word", QStringLiteral("ab\u202Ecd"), false },
};

// The row of that name; there is always one.
inline const Input& badInput(const char* name)
{
    for (const Input& input : BadInputs) {
        if (QLatin1String(input.name) == QLatin1String(name))
            return input;
    }
    ADD_FAILURE() << "no bad input named " << name;
    return BadInputs[0];
}

inline void enter(QLineEdit* box, const Input& input)
{
    box->clear();
    if (input.paste)
        box->setText(input.text);
    else if (!input.text.isEmpty())
        press(box, input.text);
}
