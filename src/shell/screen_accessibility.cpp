// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screen_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

const char* const OutOfTree = "wordropOutOfAccessibleTree";

// A screen's window, whose children are its controls, less those taken out of the tree.
class AccessibleScreen final : public QAccessibleWidget {
public:
    explicit AccessibleScreen(QWidget* screen)
        : QAccessibleWidget(screen, QAccessible::Window)
    {
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> all = children();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                                : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(children().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> children() const
    {
        QList<QWidget*> controls;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            if (control && !control->isWindow() && !control->property(OutOfTree).toBool())
                controls.append(control);
        }
        return controls;
    }
};

// Qt asks the factories for each class of the widget in turn, from its own class up, so the
// screens' own classes pass and "Screen" answers for all four.
QAccessibleInterface* accessibleScreen(const QString& className, QObject* object)
{
    if (className == QLatin1String("Screen") && object && object->isWidgetType())
        return new AccessibleScreen(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

QString screenAccessibleName(ScreenId id)
{
    switch (id) {
    case ScreenId::Title:
        return QStringLiteral("Wordrop title");
    case ScreenId::Game:
        return QStringLiteral("Wordrop game");
    case ScreenId::Password:
        return QStringLiteral("Wordrop password");
    case ScreenId::Editor:
        return QStringLiteral("Wordrop add a word");
    }
    return {};
}

void installScreenAccessibility()
{
    static const bool installed = (QAccessible::installFactory(accessibleScreen), true);
    Q_UNUSED(installed);
}

void setInAccessibleTree(QWidget* control, bool inTree)
{
    if (control->property(OutOfTree).toBool() == !inTree)
        return;
    control->setProperty(OutOfTree, !inTree);
    // Tells a screen reader that its copy of the screen's children has changed.
    QAccessibleEvent event(
        control, inTree ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
}
