// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/announcementevent.h"

#include "platform/access/accessiblelabel.h"

#include <QAccessible>
#include <QString>

namespace platform {

// From Qt 6.8 the AT-SPI bridge carries a changed description's new text, which Orca 48 speaks of the widget with
// the focus: where that widget's description has just taken the sentence in, its change tells it, and an
// announcement would say it a second time. Otherwise the bridge's own announcement, an object:announcement with
// the sentence, which Orca 48 speaks wherever the focus is.
void RaiseAnnouncement(QObject* announcement, const QString& sentence)
{
    if (TellChangedDescriptions().contains(sentence))
        return;
    QAccessibleAnnouncementEvent announced(announcement, sentence);
    announced.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announced);
}

} // namespace platform
