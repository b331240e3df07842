// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace platform {

// A label that shows a value under a heading. Assistive technology names it
// by its accessibleName (the heading) and reads what it shows through the
// text interface, where a plain QLabel would give its text as its name.
class AccessibleLabel : public QLabel {
    Q_OBJECT
public:
    explicit AccessibleLabel(QWidget* parent = nullptr);

    // Write through these, not through QLabel: they also tell assistive
    // technology what changed, as screen readers follow it. QLabel itself only
    // announces a new name, and only while the label has no name of its own.
    void setText(const QString& text);
    void clear();
};

} // namespace platform
