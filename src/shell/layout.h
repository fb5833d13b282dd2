// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The screens are laid out in twips, 1440 to the inch: 15 to a pixel at 96 dots per inch.
// Qt's device-independent pixels keep that ratio on high-density screens too.
namespace layout {

constexpr int TwipsPerPixel = 15;

constexpr int px(int twips)
{
    return (twips + (twips >= 0 ? TwipsPerPixel / 2 : -TwipsPerPixel / 2)) / TwipsPerPixel;
}
inline QPoint point(int x, int y) { return { px(x), px(y) }; }
inline QRect rect(int left, int top, int width, int height)
{
    return { px(left), px(top), px(width), px(height) };
}

// The one widget style whose look the layout was made for, and the installed face of
// "MS Sans Serif" for everything that names no font (the message boxes). Called once, before
// the first screen or box is made.
void prepareApplication();

// The screens name the faces they were drawn with ("MS Sans Serif", "Times New Roman",
// "Script"); these are not installed on Linux, and each stands for an installed family.
struct Face {
    const char* name;
    const char* installed;
};
inline constexpr Face Faces[] = {
    { "MS Sans Serif", "Liberation Sans" },
    { "Times New Roman", "Liberation Serif" },
    { "Script", "Dancing Script" },
};

// The installed family that shows the named face; a name not in the table is taken as a family.
QString installedFamily(const QString& face);

// A font of the installed family for the named face, so that no font lookup looks for a family
// that is not there (each miss costs a search of the whole font configuration for stand-ins).
QFont font(const QString& face, qreal points, bool bold = false, bool italic = false);
QFont sansSerif(qreal points, bool bold = true); // "MS Sans Serif"
QFont serif(qreal points); // "Times New Roman", bold

// The desktop's window-text and window colours: those of the text and the background inside
// its windows (white under most themes), which are the palette's Text and Base roles; Qt's own
// Window role is the grey of dialog faces.
QColor paletteText();
QColor paletteBase();

void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);
void setButtonFace(QAbstractButton* button, const QColor& colour);
void setEntryColours(QLineEdit* entry, const QColor& background, const QColor& text);

// A transparent label at a fixed place, left-aligned, with no border.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
    const QFont& font, const QColor& colour);
QPushButton* addButton(QWidget* parent, const QString& name, const QString& text,
    const QRect& geometry, const QFont& font, const QColor& face);
QLineEdit* addEntry(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
    const QColor& background, const QColor& text);
// A captioned frame in one colour throughout, with a thin border in the window-text colour.
QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption,
    const QRect& geometry, const QFont& font, const QColor& colour);

} // namespace layout
