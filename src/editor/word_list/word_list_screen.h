// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/word_list/list_changes.h"
#include "lists/installed/installed_lists.h"
#include "shell/screen.h"

#include <QList>

class QLabel;
class QLineEdit;
class QTableView;
class QPushButton;
class WordStore;
class WordsModel;
struct ListOutcome;

// The word list screen, behind the password beside the add-word screen: every word with its
// record number, a search that narrows them, and the owner's changes to the list as a whole
// (remove, add from a file, replace, save, check, repair), each made through ListChanges.
class WordListScreen final : public Screen {
    Q_OBJECT
public:
    // store: the list the rows are read from; changes: the same list's folder, which every
    // change goes through; lists: the lists "Replace…" offers besides a text file.
    WordListScreen(ScreenRegistry& screens, const WordStore& store, ListChanges changes,
        QList<InstalledList> lists);
    ~WordListScreen() override;

    void shown() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the list again: the count and the rows in view now, the rest after the next frame.
    void readAgain();
    // The whole read and the check, once; says whether the list could be read at all.
    bool readWhole();
    void showCount();

    void remove_Click();
    void addFromFile_Click();
    void replace_Click();
    void saveAs_Click();
    void check_Click();
    void repair_Click();
    void back_Click();

    // A box with what the change came to: its heading, then the lines, the first ones only,
    // then what comes after them.
    void report(const QString& heading, const QStringList& lines, const QString& after = {});

    const WordStore& m_store;
    ListChanges m_changes;
    QList<InstalledList> m_lists;
    WordsModel* m_model;
    QLabel* m_count;
    QLineEdit* m_find;
    QTableView* m_words;
    QPushButton* m_repair;
    bool m_wholeReadPending = false;
    bool m_damaged = false;
};
