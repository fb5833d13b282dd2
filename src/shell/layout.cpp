// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>

namespace layout {

void prepareApplication()
{
    // One style everywhere, so that the fixed layout looks the same on every desktop.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // What sets no font of its own, the message boxes above all, is drawn in the face of the
    // screens' text at the desktop's size: the desktop's default family is whatever the font
    // configuration finds first, a fixed-width face where only the program's own fonts are
    // installed.
    QFont standard = QApplication::font();
    standard.setFamilies({ installedFamily(QStringLiteral("MS Sans Serif")) });
    QApplication::setFont(standard);
}

QString installedFamily(const QString& face)
{
    for (const Face& known : Faces) {
        if (face == QLatin1String(known.name))
            return QString::fromLatin1(known.installed);
    }
    return face;
}

QFont font(const QString& face, qreal points, bool bold, bool italic)
{
    QFont f(installedFamily(face));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont sansSerif(qreal points, bool bold)
{
    return font(QStringLiteral("MS Sans Serif"), points, bold);
}

QFont serif(qreal points) { return font(QStringLiteral("Times New Roman"), points, true); }

QColor paletteText() { return QApplication::palette().color(QPalette::Text); }

QColor paletteBase() { return QApplication::palette().color(QPalette::Base); }

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void setButtonFace(QAbstractButton* button, const QColor& colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::ButtonText, paletteText());
    button->setPalette(palette);
    // The widget style would shade the face in a gradient and tint it while the button holds
    // the focus; the sheet draws it flat in its own colour. The focus shows as a double
    // border instead, and a press as a sunken one.
    const QString face = colour.name();
    const QString text = paletteText().name();
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; "
                                         "border: 1px solid %2; padding: 0; outline: none; }"
                                         "QPushButton:focus { border: 3px double %2; }"
                                         "QPushButton:pressed { border: 2px inset %2; }")
                              .arg(face, text));
}

void setEntryColours(QLineEdit* entry, const QColor& background, const QColor& text)
{
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    entry->setPalette(palette);
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
    const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColour(label, colour);
    return label;
}

QPushButton* addButton(QWidget* parent, const QString& name, const QString& text,
    const QRect& geometry, const QFont& font, const QColor& face)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(font);
    // A button that holds the focus is pressed by Enter as well as by Space.
    button->setAutoDefault(true);
    setButtonFace(button, face);
    return button;
}

QLineEdit* addEntry(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
    const QColor& background, const QColor& text)
{
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(name);
    entry->setGeometry(geometry);
    entry->setFont(font);
    entry->setFrame(true);
    setEntryColours(entry, background, text);
    return entry;
}

QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption,
    const QRect& geometry, const QFont& font, const QColor& colour)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setFont(font);
    setBackground(frame, colour);
    setTextColour(frame, paletteText());
    // The widget style lays a shade over a frame's inside and draws its border faintly; the
    // sheet keeps the frame's own colour throughout, with a thin border and the caption set in
    // from the left on the same colour.
    frame->setStyleSheet(
        QStringLiteral("QGroupBox#%3 { background-color: %2; background-clip: margin; "
                       "border: 1px solid %1; margin-top: 7px; }"
                       "QGroupBox#%3::title { subcontrol-origin: margin; "
                       "subcontrol-position: top left; left: 8px; "
                       "padding: 0 3px; color: %1; background-color: %2; }")
            .arg(paletteText().name(), colour.name(), name));
    return frame;
}

} // namespace layout
