// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <optional>

// A solid line one pixel wide between two points of its parent, given in twips. The widget
// covers the line's bounding box, so it can be shown and hidden like any control.
class LineShape final : public QWidget {
    Q_OBJECT
public:
    // spoken: what a screen reader calls the shape ("left arm").
    LineShape(QWidget* parent, const QString& name, const QString& spoken, QPoint fromTwips,
        QPoint toTwips, const QColor& colour);

    QPoint from() const { return m_from; } // in the parent's pixels
    QPoint to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
    QColor m_colour;
};

// A filled oval (a circle when its box is square), with or without an outline.
class OvalShape final : public QWidget {
    Q_OBJECT
public:
    OvalShape(QWidget* parent, const QString& name, const QString& spoken, const QRect& twips,
        const QColor& fill, std::optional<QColor> outline);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    std::optional<QColor> m_outline;
};
