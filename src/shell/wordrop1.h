// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/screen.h"

class QPushButton;

// The title screen: "Welcome To Wordrop" and its three buttons.
class Wordrop1 final : public Screen {
    Q_OBJECT
public:
    explicit Wordrop1(ScreenRegistry& screens);

    void load() override;

private:
    void Command1_Click();
    void edt_Click();
    void ed_Click();

    QPushButton* m_start;
    QPushButton* m_edit;
    QPushButton* m_end;
};
