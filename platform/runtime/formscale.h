// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Forms are laid out for a given text height of their font; where the font
// measures otherwise here, every position and size, fixed client sizes
// included, is scaled in proportion (rounded), as the form is loaded.
void ScaleForm(QWidget* form, int designTextHeight);

// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator);

} // namespace platform
