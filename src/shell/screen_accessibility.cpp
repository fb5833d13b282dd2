// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screen_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Qt asks the factories for each class of the widget in turn, from its own class up, so the
// screens' own classes pass and "Screen" answers for all four.
QAccessibleInterface* accessibleScreen(const QString& className, QObject* object)
{
    if (className == QLatin1String("Screen") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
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
