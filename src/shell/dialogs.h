// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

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
    // The choosers below answer as cancelled unless a kind of dialogs shows them.
    // A box with the text, a list of the choices (the first chosen at first), OK and Cancel;
    // returns the index chosen, or nothing on Cancel.
    virtual std::optional<int> choose(
        QWidget* parent, const QString& text, const QStringList& choices);
    // A file dialog for a file to read, under the caption, showing the files the filter names
    // ("Text files (*.txt)"); returns the file's path, or an empty string when none was chosen.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& filter);
    // The same for a file to write; the dialog asks before a file that is there is written over.
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& filter);
};

// Real message boxes and file dialogs: titled "Wordrop", no icon, plain text, modal to the screen
// in front.
class MessageBoxDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    Answer confirm(QWidget* parent, const QString& text) override;
    std::optional<int> choose(
        QWidget* parent, const QString& text, const QStringList& choices) override;
    // Qt's own file dialog, never the desktop's native one, so that it looks and reads the same
    // everywhere and a screen reader and the keyboard reach every part of it.
    QString openFile(QWidget* parent, const QString& caption, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& filter) override;
};
