// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/password/editor_password.h"
#include "shell/screen.h"

class QLineEdit;

// The small window that asks for the password before the word editor opens. Whatever is
// typed shows as "*"; Enter either opens the editor or only closes this window.
class Form1 final : public Screen {
    Q_OBJECT
public:
    Form1(ScreenRegistry& screens, EditorPassword password);

    // The box starts empty each time the registry shows the window, and each time the window
    // becomes the active window, since some window managers deliver the activation late or never.
    void shown() override;

protected:
    void activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Text1_KeyPress();

    EditorPassword m_password;
    QLineEdit* m_text1;
};
