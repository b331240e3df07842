// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// A value after its heading, as assistive technology is told a result.
inline QString HeadedValue(const QString& heading, const QString& value)
{
    return heading + QLatin1Char(' ') + value;
}

// The accessible name of a label that shows a value under a heading (empty when the label has none), given what
// it shows: what the platform's screen readers speak of the label as they reach it.
QString ValueLabelName(const QString& heading, const QString& shown);

} // namespace platform
