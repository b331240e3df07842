// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Text that stays readable on the program's fixed colours, whatever the
// user's colour scheme gives as text colour.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace platform {

// The WCAG 2 contrast ratio of two opaque colours, from 1 (none) to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// WCAG AA for body text.
constexpr double ReadableContrast = 4.5;

// text where it reads at ReadableContrast on background; otherwise black, or
// white where white reads better than black there.
QColor ReadableTextColour(const QColor& text, const QColor& background);

// Makes the widget's text role readable on its background role, in the active
// and inactive groups. Disabled text keeps the scheme's grey, as WCAG allows,
// and a role already readable is left to follow the scheme.
void KeepTextReadable(QWidget* widget, QPalette::ColorRole text, QPalette::ColorRole background);

} // namespace platform
