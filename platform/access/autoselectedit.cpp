// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/autoselectedit.h"

#include "platform/access/accessibleedit.h"

#include <QFocusEvent>

namespace platform {

AutoSelectEdit::AutoSelectEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Before anything can ask for its interface.
    ReadWholeLines(staticMetaObject);
}

void AutoSelectEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

} // namespace platform
