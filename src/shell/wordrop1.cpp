// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/wordrop1.h"

#include "shell/layout.h"
#include "shell/screen_registry.h"

#include <QPushButton>

Wordrop1::Wordrop1(ScreenRegistry& screens)
    : Screen(screens, ScreenId::Title, Kind::FullScreen)
{
    setObjectName(QStringLiteral("Wordrop1"));
    setWindowTitle(QStringLiteral("Wordrop"));
    layout::setBackground(this, QColor(0xFF, 0xFF, 0x00));
    // The title's words are fixed, and every character of them is in the face that shows it, so
    // no glyph ever comes from a stand-in face. Not looking for stand-ins takes part of the cost
    // of loading each font out of the time before the first frame; the controls' fonts inherit
    // the strategy, since they do not set one.
    QFont own = layout::sansSerif(8.25);
    own.setStyleStrategy(QFont::NoFontMerging);
    setFont(own);

    layout::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Welcome"),
        layout::rect(2760, 240, 4332, 1332), layout::serif(54.75), QColor(0x00, 0x00, 0xC0));
    layout::addLabel(this, QStringLiteral("Label2"), QStringLiteral("To"),
        layout::rect(4680, 1680, 972, 732), layout::serif(33.75), QColor(0x00, 0x80, 0x00));
    layout::addLabel(this, QStringLiteral("Label3"), QStringLiteral("Wordrop"),
        layout::rect(1800, 2160, 6375, 1695), layout::serif(75), QColor(0xFF, 0x00, 0x00));
    layout::addLabel(this, QStringLiteral("Label5"), QStringLiteral("Ver. 2.0"),
        layout::rect(4560, 4080, 855, 255), layout::sansSerif(9.75), QColor(0x00, 0x00, 0xC0));
    layout::addLabel(this, QStringLiteral("Label4"), QStringLiteral("Created by: "),
        layout::rect(3600, 4560, 1455, 375), layout::sansSerif(12), QColor(0x00, 0x80, 0x80));
    layout::addLabel(this, QStringLiteral("Label6"), QStringLiteral("Ada Lovell"),
        layout::rect(5040, 4560, 1935, 375), layout::font(QStringLiteral("Script"), 18, true, true),
        layout::paletteText());

    m_start = layout::addButton(this, QStringLiteral("Command1"), QStringLiteral("START WORDROP"),
        layout::rect(3960, 5160, 2052, 492), layout::sansSerif(9.75, false),
        QColor(0xC0, 0xC0, 0xC0));
    m_edit = layout::addButton(this, QStringLiteral("edt"), QStringLiteral("Edit Words"),
        layout::rect(3120, 6000, 1692, 492), layout::sansSerif(8.25), layout::paletteBase());
    m_end = layout::addButton(this, QStringLiteral("ed"), QStringLiteral("END"),
        layout::rect(5160, 6000, 1692, 492), layout::sansSerif(8.25), layout::paletteBase());
    m_edit->hide();
    m_end->hide();

    connect(m_start, &QPushButton::clicked, this, &Wordrop1::Command1_Click);
    connect(m_edit, &QPushButton::clicked, this, &Wordrop1::edt_Click);
    connect(m_end, &QPushButton::clicked, this, &Wordrop1::ed_Click);
    m_start->setFocus();
}

void Wordrop1::load()
{
    m_edit->show();
    m_end->show();
}

void Wordrop1::Command1_Click()
{
    registry().show(ScreenId::Game);
    registry().hide(ScreenId::Title);
}

void Wordrop1::edt_Click() { registry().show(ScreenId::Password); }

void Wordrop1::ed_Click() { registry().endProgram(0); }
