// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

enum class Answer { Yes, No, Cancel };

// The modal boxes through which every screen speaks to the player.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A box with the text and one OK button; returns when the player dismisses it.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A box with the text and the buttons Yes, No and Cancel; returns the one chosen.
    virtual Answer confirm(QWidget* parent, const QString& text) = 0;
};

// Real message boxes: titled "Wordrop", no icon, plain text, modal to the screen in front.
class MessageBoxDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    Answer confirm(QWidget* parent, const QString& text) override;
};
