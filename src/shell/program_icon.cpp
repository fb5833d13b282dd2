// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program_icon.h"

#include "wordrop_build.h"

#include <QApplication>

// The sizes window systems ask a window for; each one is decoded for every window at its
// first showing (about 2 ms in all under X), and menus and switchers that want a larger one
// take the installed theme icon through the desktop file name.
QIcon programIcon()
{
    QIcon icon;
    for (int size : build::ProgramIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png")
                         .arg(size)
                         .arg(QLatin1StringView(build::ApplicationId)),
            QSize(size, size));
    return icon;
}

void applyProgramIcon() { QApplication::setWindowIcon(programIcon()); }
