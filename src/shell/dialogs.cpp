// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/dialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>

#include <memory>

namespace {

// While a box is open the program takes no other event: the box is modal to the whole program,
// and parented to the screen in front so that it never opens behind a full-screen window.
std::unique_ptr<QMessageBox> makeBox(QWidget* parent, const QString& text)
{
    // The caller owns the box through the pointer, so it is gone when the calling method returns;
    // the parent alone would keep each box alive until the screen itself was destroyed.
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QStringLiteral("Wordrop"));
    box->setIcon(QMessageBox::NoIcon);
    // Left to itself, Qt guesses the format and would render a text that looks like HTML as
    // markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

// Some desktop themes put pictures on the standard buttons; these boxes show words only.
void plainButtons(QMessageBox& box)
{
    // Only buttons already added are listed, so this has to run after setStandardButtons.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
}

} // namespace

std::optional<int> Dialogs::choose(QWidget*, const QString&, const QStringList&)
{
    return std::nullopt;
}

QString Dialogs::openFile(QWidget*, const QString&, const QString&) { return {}; }

QString Dialogs::saveFile(QWidget*, const QString&, const QString&) { return {}; }

void MessageBoxDialogs::message(QWidget* parent, const QString& text)
{
    auto box = makeBox(parent, text);
    box->setStandardButtons(QMessageBox::Ok);
    plainButtons(*box);
    box->exec();
}

Answer MessageBoxDialogs::confirm(QWidget* parent, const QString& text)
{
    auto box = makeBox(parent, text);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Yes);
    // Escape, or closing the box by its window frame, counts as Cancel and never as No.
    box->setEscapeButton(QMessageBox::Cancel);
    plainButtons(*box);
    // With standard buttons, exec returns the value of the button pressed; whatever is neither Yes
    // nor No ends as Cancel.
    switch (box->exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<int> MessageBoxDialogs::choose(
    QWidget* parent, const QString& text, const QStringList& choices)
{
    QInputDialog box(parent);
    box.setWindowTitle(QStringLiteral("Wordrop"));
    box.setLabelText(text);
    box.setComboBoxItems(choices);
    box.setComboBoxEditable(false);
    box.setOption(QInputDialog::UseListViewForComboBoxItems);
    box.setWindowModality(Qt::ApplicationModal);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog gives back the chosen text, not its row, so the choices must all differ: of "A",
    // "B", "A", the third row would come back as 0.
    const qsizetype chosen = choices.indexOf(box.textValue());
    // A text that is not among the choices, as when the list is empty, counts as nothing chosen.
    if (chosen < 0)
        return std::nullopt;
    return int(chosen);
}

namespace {

QString runFileDialog(
    QWidget* parent, const QString& caption, const QString& filter, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, caption, QDir::homePath(), filter);
    // Set ahead of the other properties, since Qt wants this option in place before the dialog is
    // configured or shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving must also accept the name of a new one.
    dialog.setFileMode(
        mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString MessageBoxDialogs::openFile(QWidget* parent, const QString& caption, const QString& filter)
{
    return runFileDialog(parent, caption, filter, QFileDialog::AcceptOpen);
}

QString MessageBoxDialogs::saveFile(QWidget* parent, const QString& caption, const QString& filter)
{
    return runFileDialog(parent, caption, filter, QFileDialog::AcceptSave);
}
