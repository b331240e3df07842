// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// What the program's own accessible text interfaces share.
#pragma once

#include <QAccessibleTextInterface>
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

// A text that is read, never edited: no selection, no caret, no attributes, its characters those of shown().
class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        return AccessibleTextSlice(shown(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    virtual QString shown() const = 0;
};

} // namespace platform
