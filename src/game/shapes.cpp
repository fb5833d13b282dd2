// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/shapes.h"

#include "shell/accessible_role.h"
#include "shell/layout.h"

#include <QPainter>

#include <algorithm>

namespace {

void makeShape(QWidget* shape, const QString& name, const QString& spoken)
{
    // Screen readers see the figure's parts as pictures with names, shown or hidden like the
    // rest.
    static const bool rolesReported
        = (reportAccessibleRole(QLatin1StringView("LineShape"), QAccessible::Graphic),
            reportAccessibleRole(QLatin1StringView("OvalShape"), QAccessible::Graphic), true);
    Q_UNUSED(rolesReported);
    shape->setObjectName(name);
    shape->setAccessibleName(spoken);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->setFocusPolicy(Qt::NoFocus);
}

} // namespace

LineShape::LineShape(QWidget* parent, const QString& name, const QString& spoken, QPoint fromTwips,
    QPoint toTwips, const QColor& colour)
    : QWidget(parent)
    , m_from(layout::point(fromTwips.x(), fromTwips.y()))
    , m_to(layout::point(toTwips.x(), toTwips.y()))
    , m_colour(colour)
{
    makeShape(this, name, spoken);
    setGeometry(QRect(QPoint(std::min(m_from.x(), m_to.x()), std::min(m_from.y(), m_to.y())),
        QPoint(std::max(m_from.x(), m_to.x()), std::max(m_from.y(), m_to.y()))));
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // One logical pixel wide, so the desktop's scale widens the lines with everything else (a
    // cosmetic pen stays one device pixel). Drawn through the middle of the end pixels, so the
    // whole width lies inside the widget at any scale.
    painter.setPen(QPen(m_colour, 1));
    const QPointF middle(0.5, 0.5);
    painter.drawLine(QPointF(m_from - pos()) + middle, QPointF(m_to - pos()) + middle);
}

OvalShape::OvalShape(QWidget* parent, const QString& name, const QString& spoken,
    const QRect& twips, const QColor& fill, std::optional<QColor> outline)
    : QWidget(parent)
    , m_fill(fill)
    , m_outline(outline)
{
    makeShape(this, name, spoken);
    setGeometry(layout::rect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void OvalShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(m_fill);
    if (m_outline)
        painter.setPen(QPen(*m_outline, 1));
    else
        painter.setPen(Qt::NoPen);
    // Inside the box, the outline included.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
