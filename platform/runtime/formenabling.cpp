// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/formenabling.h"

#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// The control that had the focus when its form was disabled.
class FocusBeforeDisabling : public QObject {
public:
    FocusBeforeDisabling(QWidget* form, QWidget* focus)
        : QObject(form)
        , m_focus(focus)
    {
    }
    QWidget* Focus() const { return m_focus; }

private:
    QPointer<QWidget> m_focus;
};

} // namespace

void SetFormEnabled(QWidget* form, bool enabled)
{
    if (!enabled) {
        // The focus is read before setEnabled(false) takes it away. A form that is already
        // disabled records nothing, so a repeated call keeps the first memory.
        if (form->isEnabled() && form->focusWidget())
            new FocusBeforeDisabling(form, form->focusWidget());
        form->setEnabled(false);
        return;
    }
    form->setEnabled(true);
    // A copy of the list, since deleting a memory removes it from the form's own children during
    // the loop.
    const QObjectList children = form->children();
    for (QObject* child : children) {
        auto* memory = dynamic_cast<FocusBeforeDisabling*>(child);
        if (!memory)
            continue;
        // The pointer is null if the control was destroyed meanwhile; a control disabled on its
        // own gets no focus.
        if (QWidget* focus = memory->Focus(); focus && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        delete memory;
    }
}

} // namespace platform
