// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-failure-box: shows the launcher's failure, read from standard input, in a box titled
// "Wordrop", and ends when the player answers it. The text comes on standard input, not as an
// argument, so that no text can be taken for one of the toolkit's own options.

#include "shell/layout.h"

#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QString>

#include <cerrno>

#include <unistd.h>

namespace {

// The most of the text shown: far more than any of the launcher's messages.
constexpr qsizetype MostShown = 65536;

QByteArray standardInput()
{
    QByteArray text;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || text.size() >= MostShown)
            return text.left(MostShown);
        text.append(block, got);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QString text = QString::fromUtf8(standardInput());
    QApplication app(argc, argv);
    // The box's text in the game's own proportional face, whatever the system's default is.
    layout::prepareApplication();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Wordrop"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 0;
}
