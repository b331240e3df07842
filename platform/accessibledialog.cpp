// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/accessibledialog.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QMetaObject>
#include <QSet>

namespace platform {

namespace {

// Lets dialogs be registered by class name for an alert role: ReadAsMessageBox fills a shared set,
// which the factory consults when Qt asks it for an object's interface, answering null for classes
// not in it.
QSet<QString>& MessageBoxClasses()
{
    static QSet<QString> classes;
    return classes;
}

QAccessibleInterface* MessageBoxFactory(const QString& className, QObject* object)
{
    if (!MessageBoxClasses().contains(className))
        return nullptr;
    auto* dialog = qobject_cast<QDialog*>(object);
    return dialog ? new QAccessibleWidget(dialog, QAccessible::AlertMessage) : nullptr;
}

} // namespace

void ReadAsMessageBox(const QMetaObject& dialogClass)
{
    // Initialised on the first call alone, so the factory is installed once however many classes
    // are added.
    static const bool installed = (QAccessible::installFactory(MessageBoxFactory), true);
    Q_UNUSED(installed);
    MessageBoxClasses().insert(QLatin1String(dialogClass.className()));
}

} // namespace platform
