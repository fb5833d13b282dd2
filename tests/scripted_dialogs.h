// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/dialogs.h"
#include "shell/screen_registry.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// Stands in for the message boxes: records every text in order, answers confirmations from a
// script (Yes when the script has run out), and can look at the screens while a box is "up".
class ScriptedDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override
    {
        texts << text;
        parents << parent;
        if (onMessage)
            onMessage(text);
    }

    Answer confirm(QWidget* parent, const QString& text) override
    {
        texts << text;
        parents << parent;
        if (answers.empty())
            return Answer::Yes;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList texts;
    QList<QPointer<QWidget>> parents;
    std::deque<Answer> answers;
    std::function<void(const QString&)> onMessage;
};

// A registry whose end of the program is only recorded, so that a test can go on to look.
struct TestRegistry {
    ScriptedDialogs dialogs;
    std::optional<int> exitStatus;
    ScreenRegistry registry { dialogs, [this](int status) { exitStatus = status; } };
};
