// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/statuspanel.h"

#include <QPainter>
#include <QStyle>

namespace platform {

// Draws the text vertically centred in the contents rectangle, cutting its start when it is too
// wide so that the end stays in view; text() itself stays whole.
void StatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideLeft, area.width());
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace platform
