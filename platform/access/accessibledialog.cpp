// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/accessibledialog.h"

#include "platform/access/accessibletext.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QSet>
#include <QStringList>

namespace platform {

namespace {

QSet<QString>& MessageBoxClasses()
{
    static QSet<QString> classes;
    return classes;
}

// Read-only text of its own where DialogText gives one.
class MessageBoxInterface : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit MessageBoxInterface(QDialog* dialog)
        : QAccessibleWidget(dialog, QAccessible::AlertMessage)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && !shown().isEmpty())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    using QAccessibleWidget::text;
    // Drawn by the labels, which a review of the screen finds: the text itself is nowhere on screen.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }

private:
    QString shown() const override
    {
        QStringList texts;
        const auto labels = widget()->findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
        return DialogText(texts);
    }
};

QAccessibleInterface* MessageBoxFactory(const QString& className, QObject* object)
{
    if (!MessageBoxClasses().contains(className))
        return nullptr;
    auto* dialog = qobject_cast<QDialog*>(object);
    return dialog ? new MessageBoxInterface(dialog) : nullptr;
}

} // namespace

void ReadAsMessageBox(const QMetaObject& dialogClass)
{
    static const bool installed = (QAccessible::installFactory(MessageBoxFactory), true);
    Q_UNUSED(installed);
    MessageBoxClasses().insert(QLatin1String(dialogClass.className()));
}

} // namespace platform
