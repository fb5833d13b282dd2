// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for the program's start-up: Qt alone, showing one empty full-screen window
// the size of the title screen, or (with --label) the same window holding one label in the
// title's largest font, or (with --texts) the same window holding every text of the title
// screen in its font and place: six plain labels and three plain buttons.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cstring>

namespace {

QFont titleFont(const char* family, qreal points, bool bold, bool italic = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The title screen's texts, with the families that show its "Times New Roman", "MS Sans Serif"
// and "Script", its sizes, and its places in twips (15 to the pixel).
void addTitleTexts(QWidget* window)
{
    // As the title screen's own font: every character is in its face, no stand-in is sought.
    QFont own = titleFont("Liberation Sans", 8.25, true);
    own.setStyleStrategy(QFont::NoFontMerging);
    window->setFont(own);
    struct Text {
        const char* text;
        int left, top, width, height;
        QFont font;
        bool button;
    };
    const Text texts[] = {
        { "Welcome", 2760, 240, 4332, 1332, titleFont("Liberation Serif", 54.75, true), false },
        { "To", 4680, 1680, 972, 732, titleFont("Liberation Serif", 33.75, true), false },
        { "Wordrop", 1800, 2160, 6375, 1695, titleFont("Liberation Serif", 75, true), false },
        { "Ver. 2.0", 4560, 4080, 855, 255, titleFont("Liberation Sans", 9.75, true), false },
        { "Created by: ", 3600, 4560, 1455, 375, titleFont("Liberation Sans", 12, true), false },
        { "Ada Lovell", 5040, 4560, 1935, 375, titleFont("Dancing Script", 18, true, true), false },
        { "START WORDROP", 3960, 5160, 2052, 492, titleFont("Liberation Sans", 9.75, false), true },
        { "Edit Words", 3120, 6000, 1692, 492, titleFont("Liberation Sans", 8.25, true), true },
        { "END", 5160, 6000, 1692, 492, titleFont("Liberation Sans", 8.25, true), true },
    };
    for (const Text& t : texts) {
        QWidget* control = t.button
            ? static_cast<QWidget*>(new QPushButton(QString::fromLatin1(t.text), window))
            : static_cast<QWidget*>(new QLabel(QString::fromLatin1(t.text), window));
        control->setFont(t.font);
        control->setGeometry(t.left / 15, t.top / 15, t.width / 15, t.height / 15);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    const bool withTexts = argc > 1 && std::strcmp(argv[1], "--texts") == 0;

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setObjectName(withLabel ? QStringLiteral("label")
            : withTexts            ? QStringLiteral("texts")
                                   : QStringLiteral("bare"));
    if (withTexts)
        addTitleTexts(&window);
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
