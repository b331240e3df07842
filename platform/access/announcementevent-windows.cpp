// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/announcementevent.h"

#include <QAccessible>
#include <QString>

namespace platform {

// Qt's UI Automation bridge passes an object shown on to no screen reader. A value change that carries a string
// it raises as a notification (UiaRaiseNotificationEvent, most recent first), which NVDA and Narrator speak
// wherever the focus is.
void RaiseAnnouncement(QObject* announcement, const QString& sentence)
{
    QAccessibleValueChangeEvent changed(announcement, sentence);
    QAccessible::updateAccessibility(&changed);
}

} // namespace platform
