// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// What the program's own accessible text interfaces share.
#pragma once

#include <QString>

namespace platform {

// The characters from start to end of text, as an accessible text interface gives them: an end of -1
// (AT-SPI's "to the end") is the text's end, and a range outside the text gives nothing.
inline QString AccessibleTextSlice(const QString& text, int start, int end)
{
    if (end < 0)
        end = static_cast<int>(text.size());
    if (start < 0 || end < start || start > text.size())
        return {};
    return text.mid(start, end - start);
}

} // namespace platform
