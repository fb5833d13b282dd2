// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program_icon.h"

#include <QApplication>

QIcon programIcon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64, 128 })
        icon.addFile(QStringLiteral(":/icons/%1x%1/io.github.wordrop.Wordrop.png").arg(size),
            QSize(size, size));
    return icon;
}

void applyProgramIcon() { QApplication::setWindowIcon(programIcon()); }
