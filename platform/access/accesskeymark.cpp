// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/accesskeymark.h"

namespace platform {

// Copies the text character by character in one pass, leaving out what only marks the access key.
QString WithoutAccessKeyMark(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    bool marked = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'&' && at + 1 < text.size()) {
            if (text[at + 1] == u'&') {
                // Steps onto the second "&" of the pair, which the append below then copies once.
                ++at;
            } else if (!marked) {
                marked = true;
                continue;
            }
        }
        plain.append(text[at]);
    }
    return plain;
}

} // namespace platform
