// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/accessiblebutton.h"

#include "platform/access/accessiblelabel.h"
#include "platform/access/accesskeymark.h"

#include <QAccessibleWidget>
#include <QKeySequence>

namespace platform {

namespace {

// As Qt's interface of a plain push button: no menu, not checkable.
class AccessibleButtonInterface : public QAccessibleWidget {
public:
    explicit AccessibleButtonInterface(AccessibleButton* button)
        : QAccessibleWidget(button, QAccessible::PushButton)
    {
        // Lets the base class report the objects connected to clicked() as controlled by this
        // button.
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            // An accessible name set on the widget wins over the caption, which is given without
            // its access key mark.
            return widget()->accessibleName().isEmpty() ? WithoutAccessKeyMark(button()->text())
                                                        : widget()->accessibleName();
        case QAccessible::Accelerator:
            // A default button reports Enter even if its caption has an access key; otherwise the
            // caption decides, so "&Info" yields Alt+I.
            return (button()->isDefault() ? QKeySequence(Qt::Key_Enter) : QKeySequence::mnemonic(button()->text()))
                .toString(QKeySequence::NativeText);
        case QAccessible::Description:
            // Built anew on each request, so the values of the labels registered through
            // DescribeWithValues are the current ones.
            return DescriptionWithValues(widget(), QAccessibleWidget::text(kind));
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled button offers no press, though the base class's actions are still listed.
        if (widget()->isEnabled())
            names.append(pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override
    {
        // A client may act on a list of names fetched earlier, so the enabled state is tested
        // again, here for the base class's actions too.
        if (!widget()->isEnabled())
            return;
        // animateClick shows the button held down and releases it after a short delay, so
        // clicked() arrives after this call has returned.
        if (actionName == pressAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(actionName);
    }
    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName == pressAction())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    // The cast holds because AccessibleButtonFactory, which makes these interfaces, passes in only
    // an AccessibleButton, itself a QPushButton.
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

// Qt offers a factory the object's class name and then those of its base classes. Null for any
// other name leaves the object to the remaining factories.
QAccessibleInterface* AccessibleButtonFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(AccessibleButton::staticMetaObject.className()))
        return nullptr;
    auto* button = qobject_cast<AccessibleButton*>(object);
    return button ? new AccessibleButtonInterface(button) : nullptr;
}

} // namespace

AccessibleButton::AccessibleButton(QWidget* parent)
    : QPushButton(parent)
{
    // Installed by the first button made, before anything can ask for its interface.
    static const bool installed = (QAccessible::installFactory(AccessibleButtonFactory), true);
    Q_UNUSED(installed);
}

} // namespace platform
