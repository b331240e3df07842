// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/access/accessiblelabel.h"

namespace platform {

// A status bar panel. Where its text is wider than the panel, the beginning
// gives way so that the end stays readable; text() is always the whole text.
// Its accessible name is what it shows.
class StatusPanel : public AccessibleLabel {
    Q_OBJECT
public:
    using AccessibleLabel::AccessibleLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
