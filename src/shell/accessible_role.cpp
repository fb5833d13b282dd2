// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/accessible_role.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace {

const char* const OutOfTree = "wordropOutOfAccessibleTree";

QHash<QString, QAccessible::Role>& roles()
{
    static QHash<QString, QAccessible::Role> table;
    return table;
}

// A widget of a class named in the table: its role, and as its children its controls, less
// those taken out of the tree.
class AccessibleWithRole final : public QAccessibleWidget {
public:
    AccessibleWithRole(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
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

// Qt asks the factories for each class of the widget in turn, from its own class up, so a
// class named here answers for the classes derived from it.
QAccessibleInterface* accessibleWithRole(const QString& className, QObject* object)
{
    const auto role = roles().constFind(className);
    if (role == roles().cend() || !object || !object->isWidgetType())
        return nullptr;
    return new AccessibleWithRole(static_cast<QWidget*>(object), *role);
}

} // namespace

void reportAccessibleRole(QLatin1StringView className, QAccessible::Role role)
{
    static const bool installed = (QAccessible::installFactory(accessibleWithRole), true);
    Q_UNUSED(installed);
    roles().insert(QString(className), role);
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
