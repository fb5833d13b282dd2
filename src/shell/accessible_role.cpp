// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/accessible_role.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QString>
#include <QWidget>

namespace {

QHash<QString, QAccessible::Role>& roles()
{
    static QHash<QString, QAccessible::Role> table;
    return table;
}

// Qt asks the factories for each class of the widget in turn, from its own class up, so a
// class named here answers for the classes derived from it.
QAccessibleInterface* accessibleWithRole(const QString& className, QObject* object)
{
    const auto role = roles().constFind(className);
    if (role == roles().cend() || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), *role);
}

} // namespace

void reportAccessibleRole(QLatin1StringView className, QAccessible::Role role)
{
    static const bool installed = (QAccessible::installFactory(accessibleWithRole), true);
    Q_UNUSED(installed);
    roles().insert(QString(className), role);
}
