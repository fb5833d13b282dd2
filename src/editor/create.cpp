// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/create.h"

#include "shell/layout.h"
#include "shell/screen_registry.h"
#include "store/word_store.h"
#include "text/characters.h"
#include "text/new_word.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <climits>

namespace {

QString refusalText(const NewWordVerdict& verdict)
{
    switch (*verdict.refusal) {
    case NewWordVerdict::Refusal::TooLong:
        // The screen's own words, which name the limit.
        static_assert(characters::MaxPerWord == 9);
        return QStringLiteral("Please enter a word with less than 10 letters");
    case NewWordVerdict::Refusal::Empty:
        return QStringLiteral("Please enter a word");
    case NewWordVerdict::Refusal::Invisible:
        return QStringLiteral("Please enter a word without the invisible character %1")
            .arg(verdict.character);
    case NewWordVerdict::Refusal::Unstorable:
        return QStringLiteral("Please enter a word without \"%1\": the word list cannot store it")
            .arg(verdict.character);
    case NewWordVerdict::Refusal::UnguessableDigit:
        return QStringLiteral("Please enter a word without the digit %1: a guess cannot be a digit "
                              "from 1 to 9, so no game could be won on it")
            .arg(verdict.character);
    }
    return {};
}

} // namespace

Create::Create(ScreenRegistry& screens, const WordStore& store)
    : Screen(screens, ScreenId::Editor, Kind::FullScreen)
    , m_store(store)
{
    setObjectName(QStringLiteral("create"));
    // Never seen: the window has no caption bar.
    setWindowTitle(QStringLiteral("Form1"));
    layout::setBackground(this, QColor(0x00, 0x00, 0x80));
    setFont(layout::sansSerif(8.25));

    QGroupBox* frame
        = layout::addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Add a Word"),
            layout::rect(960, 240, 7092, 2292), layout::sansSerif(8.25), QColor(0x00, 0x80, 0x00));

    layout::addLabel(frame, QStringLiteral("Label2"),
        QStringLiteral("What word do you wish to add (nine letters or less):"),
        layout::rect(480, 360, 6012, 372), layout::sansSerif(12), layout::paletteText());
    m_addword
        = layout::addEntry(frame, QStringLiteral("addword"), layout::rect(3120, 840, 972, 372),
            layout::sansSerif(8.25), QColor(0x00, 0xFF, 0x00), layout::paletteText());
    m_addword->setAccessibleName(QStringLiteral("What word do you wish to add"));
    auto* add = layout::addButton(frame, QStringLiteral("Command3"), QStringLiteral("Add Word"),
        layout::rect(2760, 1440, 1692, 492), layout::sansSerif(8.25), layout::paletteBase());
    auto* exit = layout::addButton(this, QStringLiteral("command2"), QStringLiteral("Exit"),
        layout::rect(3840, 2880, 1452, 492), layout::sansSerif(8.25), layout::paletteBase());
    // Beside "Exit", with its face and font, and after it in the Tab order.
    auto* wordList
        = layout::addButton(this, QStringLiteral("wordList"), QStringLiteral("Word List"),
            layout::rect(5640, 2880, 1452, 492), layout::sansSerif(8.25), layout::paletteBase());

    connect(add, &QPushButton::clicked, this, &Create::Command3_Click);
    connect(exit, &QPushButton::clicked, this, &Create::command2_Click);
    connect(wordList, &QPushButton::clicked, this, &Create::wordList_Click);
    m_addword->setFocus();
}

void Create::Command3_Click()
{
    const QString text = m_addword->text();
    // On every way out but one the box is emptied, and both files close as the addition goes.
    auto emptyBox = qScopeGuard([this] { m_addword->clear(); });

    // Both files are opened before the text is looked at, so a missing count file fails
    // whatever was typed.
    Result<Addition> addition = m_store.beginAddition();
    if (!addition) {
        // Another copy of the program is adding to the same list: the word stays in the box,
        // for the player to try again.
        if (addition.error().busy) {
            emptyBox.dismiss();
            registry().message(addition.error().text);
            return;
        }
        registry().fail(addition.error().shown());
        return;
    }

    // Judged only now, after the files are open, and refused before anything is asked or
    // written: a word with a line break or another invisible character cannot be typed as a
    // guess, the records hold Windows-1252 only, and a word is never stored with a character
    // replaced.
    const NewWordVerdict verdict = judgeNewWord(text);
    if (verdict.refusal) {
        registry().message(refusalText(verdict));
        return;
    }

    if (registry().confirm(
            QStringLiteral("Are you sure you want to add ") + characters::forDisplay(text))
        != Answer::Yes)
        return;

    const Result<int> n = addition.value().count();
    if (!n) {
        registry().fail(n.error().shown());
        return;
    }
    registry().message(QString::number(n.value()));

    if (n.value() == INT_MAX) {
        registry().fail(
            QStringLiteral("The word list already holds %1 words and cannot take another.")
                .arg(n.value()));
        return;
    }
    const int next = n.value() + 1;
    const QString& word = verdict.word;
    if (const Status added = addition.value().append(next, word); !added) {
        registry().fail(added.error().shown());
        return;
    }

    registry().message(QStringLiteral("You just added ") + word);
    addition.value().close();
}

void Create::command2_Click()
{
    registry().hide(ScreenId::Editor);
    registry().show(ScreenId::Title);
}

void Create::wordList_Click()
{
    registry().hide(ScreenId::Editor);
    registry().show(ScreenId::WordList);
}
