// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace platform {

// A push button that assistive technology meets as Qt's own but for its
// description, which also tells the values of the labels describing the
// button (DescribeWithValues).
class AccessibleButton : public QPushButton {
    Q_OBJECT
public:
    explicit AccessibleButton(QWidget* parent = nullptr);
};

} // namespace platform
