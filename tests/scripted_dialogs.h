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

    // Records the text and its choices; answers from the script of choices (the first choice
    // when it has run out; nothing, as Cancel, for a script entry of nullopt).
    std::optional<int> choose(
        QWidget* parent, const QString& text, const QStringList& items) override
    {
        texts << text;
        parents << parent;
        choiceLists << items;
        if (choices.empty())
            return 0;
        const std::optional<int> choice = choices.front();
        choices.pop_front();
        return choice;
    }

    // Records the caption as "open: CAPTION" or "save: CAPTION" and answers with the next path
    // of the script: an empty one (the dialog cancelled) when it has run out.
    QString openFile(QWidget* parent, const QString& caption, const QString&) override
    {
        return file(parent, QStringLiteral("open: ") + caption);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString&) override
    {
        return file(parent, QStringLiteral("save: ") + caption);
    }

    QStringList texts;
    QList<QStringList> choiceLists;
    std::deque<std::optional<int>> choices;
    std::deque<QString> paths;
    QList<QPointer<QWidget>> parents;
    std::deque<Answer> answers;
    std::function<void(const QString&)> onMessage;

private:
    QString file(QWidget* parent, const QString& caption)
    {
        texts << caption;
        parents << parent;
        if (paths.empty())
            return {};
        const QString path = paths.front();
        paths.pop_front();
        return path;
    }
};

// A registry whose end of the program is only recorded, so that a test can go on to look.
struct TestRegistry {
    ScriptedDialogs dialogs;
    std::optional<int> exitStatus;
    ScreenRegistry registry { dialogs, [this](int status) { exitStatus = status; } };
};
