// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

namespace platform {

// A line edit that selects its whole text whenever the focus arrives other
// than by a mouse click (or back from a menu). Screen readers read its whole
// line (see accessibleedit.h).
class AutoSelectEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AutoSelectEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace platform
