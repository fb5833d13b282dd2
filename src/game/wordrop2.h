// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/rules/game_state.h"
#include "shell/screen.h"

#include <array>

class Clock;
class LineShape;
class OvalShape;
class QLabel;
class QLineEdit;
class QPushButton;
class RandomSource;
class SpokenNote;
class WordStore;

// The game screen: the gallows, the figure, the letters and the misses of one game. It holds
// the game's state from its load to its discarding and performs what the rules decide.
class Wordrop2 final : public Screen {
    Q_OBJECT
public:
    Wordrop2(
        ScreenRegistry& screens, const WordStore& store, const Clock& clock, RandomSource& random);

    // Starts a game and frames one letter box per letter of its word.
    void load() override;

    const GameState& state() const { return m_state; }

private:
    void quess_KeyPress();
    void Command1_Click();
    void Command2_Click();

    void perform(const Effect& effect);
    void announce(QWidget* control, const QString& text);
    void showLoss();
    void showWin();
    void endGame();
    QWidget* part(FigurePart part) const;

    const WordStore& m_store;
    const Clock& m_clock;
    RandomSource& m_random;
    GameState m_state;

    LineShape* m_plat1;
    LineShape* m_plat2;
    OvalShape* m_head;
    LineShape* m_neck;
    LineShape* m_larm;
    LineShape* m_rarm;
    LineShape* m_body;
    LineShape* m_lleg;
    LineShape* m_rleg;
    OvalShape* m_leye;
    OvalShape* m_reye;
    LineShape* m_mouth;
    LineShape* m_lmouth;
    LineShape* m_rmouth;
    LineShape* m_up;
    LineShape* m_down;
    OvalShape* m_shape1;
    LineShape* m_rod1;
    LineShape* m_rod2;
    QLabel* m_good;
    QLabel* m_end1;
    QLabel* m_end2;
    QPushButton* m_command1;
    QPushButton* m_command2;
    std::array<QLabel*, LetterBoxes> m_label;
    QLabel* m_label10;
    QLineEdit* m_quess;
    QLabel* m_label11;
    std::array<QLabel*, MissBoxes> m_box;
    SpokenNote* m_note;
};
