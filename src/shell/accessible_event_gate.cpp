// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/accessible_event_gate.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStyle>

namespace {

QAccessible::UpdateHandler previous = nullptr;
bool installed = false;

// The box, if the event is about a box whose text is a secret.
const QLineEdit* secretBox(const QAccessibleEvent* event)
{
    const auto* box = qobject_cast<const QLineEdit*>(event->object());
    return box && box->echoMode() != QLineEdit::Normal ? box : nullptr;
}

// As the box shows the text: one mask character for each character, nothing at all when the
// box shows nothing.
QString masking(const QLineEdit& box, const QString& text)
{
    if (box.echoMode() == QLineEdit::NoEcho)
        return {};
    const int hint = box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box);
    return QString(text.size(), hint > 0 ? QChar(char16_t(hint)) : QChar(u'*'));
}

} // namespace

AccessibleEventGate::AccessibleEventGate()
{
    Q_ASSERT(!installed);
    previous = QAccessible::installUpdateHandler(&AccessibleEventGate::pass);
    installed = true;
}

AccessibleEventGate::~AccessibleEventGate()
{
    QAccessible::installUpdateHandler(previous);
    previous = nullptr;
    installed = false;
}

std::unique_ptr<QAccessibleEvent> AccessibleEventGate::masked(QAccessibleEvent* event)
{
    const QLineEdit* box = secretBox(event);
    if (!box)
        return nullptr;
    QObject* object = event->object();
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* insert = static_cast<const QAccessibleTextInsertEvent*>(event);
        return std::make_unique<QAccessibleTextInsertEvent>(
            object, insert->changePosition(), masking(*box, insert->textInserted()));
    }
    case QAccessible::TextRemoved: {
        const auto* remove = static_cast<const QAccessibleTextRemoveEvent*>(event);
        return std::make_unique<QAccessibleTextRemoveEvent>(
            object, remove->changePosition(), masking(*box, remove->textRemoved()));
    }
    case QAccessible::TextUpdated: {
        // Also what emptying the box raises, with the whole typed text as the text removed.
        const auto* update = static_cast<const QAccessibleTextUpdateEvent*>(event);
        return std::make_unique<QAccessibleTextUpdateEvent>(object, update->changePosition(),
            masking(*box, update->textRemoved()), masking(*box, update->textInserted()));
    }
    default:
        return nullptr;
    }
}

bool AccessibleEventGate::fromUnshownWindow(const QAccessibleEvent* event)
{
    QObject* object = event->object();
    if (!object || !object->isWidgetType())
        return false;
    // A window has its window-system window from its first showing on, and only then is it
    // among the program's windows that a screen reader can reach.
    return !static_cast<QWidget*>(object)->window()->testAttribute(Qt::WA_WState_Created);
}

void AccessibleEventGate::pass(QAccessibleEvent* event)
{
    if (fromUnshownWindow(event))
        return;
    const std::unique_ptr<QAccessibleEvent> replacement = masked(event);
    QAccessibleEvent* passed = replacement ? replacement.get() : event;
    if (previous) {
        previous(passed);
        return;
    }
    // An installed handler takes every event from the bridge. The public way to give one back
    // is to stand aside while the bridge is told. (Qt applies a table's model change to the
    // table's accessible cache each time an event goes through updateAccessibility: a table
    // view's model changes would be applied twice. The program shows no table.)
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(passed);
    QAccessible::installUpdateHandler(&AccessibleEventGate::pass);
}
