// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/screen.h"

class QLineEdit;
class WordStore;

// The add-word screen: a word typed into the box is appended to the word list, upper-cased,
// as the record after the last.
class Create final : public Screen {
    Q_OBJECT
public:
    Create(ScreenRegistry& screens, const WordStore& store);

private:
    void Command3_Click();
    void command2_Click();
    // Opens the word list screen, where the whole list is seen and changed.
    void wordList_Click();

    const WordStore& m_store;
    QLineEdit* m_addword;
};
