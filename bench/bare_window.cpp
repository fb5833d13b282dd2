// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for the program's start-up: Qt alone, showing one empty full-screen window
// the size of the title screen, or (with --label) the same window holding one label in the
// title's largest font.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setObjectName(withLabel ? QStringLiteral("label") : QStringLiteral("bare"));
    if (withLabel) {
        // The family that shows the title's "Times New Roman".
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSizeF(75);
        font.setBold(true);
        auto* label = new QLabel(QStringLiteral("Wordrop"), &window);
        label->setFont(font);
        // Where the title screen has its "Wordrop", in pixels.
        label->setGeometry(120, 144, 425, 113);
    }

    // As the program sizes its full-screen windows, for window systems that ignore the request.
    const QRect area = window.screen()->geometry();
    window.setGeometry(area);
    window.setFixedSize(area.size());
    window.showFullScreen();
    return QApplication::exec();
}
