// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/dialogs.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

#include <memory>

namespace {

// While a box is open the program takes no other event: the box is modal to the whole program,
// and parented to the screen in front so that it never opens behind a full-screen window.
std::unique_ptr<QMessageBox> makeBox(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QStringLiteral("Wordrop"));
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

// Some desktop themes put pictures on the standard buttons; these boxes show words only.
void plainButtons(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
}

} // namespace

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
    box->setEscapeButton(QMessageBox::Cancel);
    plainButtons(*box);
    switch (box->exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}
