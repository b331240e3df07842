// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/accessibleedit.h"

#include "platform/accessiblelabel.h"
#include "platform/accessibletext.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMetaObject>
#include <QSet>
#include <QVariant>

namespace platform {

namespace {

// Gives assistive technology a text and editable-text view of line edits whose class has been
// registered. ReadWholeLines records the class name, and the factory, asked by Qt for an
// interface, builds one for a QLineEdit of a recorded class. The interface keeps no copy of the
// text: its methods ask the widget each time. Reading goes through shown(), so offsets count the
// characters on display, while insertion and deletion both end in replaceText, which changes the
// edit's real text.
QSet<QString>& EditClasses()
{
    static QSet<QString> classes;
    return classes;
}

class AccessibleEditInterface : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEditInterface(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*: with several base classes, each base
        // may lie at its own address within the object, and the caller takes the pointer for
        // exactly the type asked for.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Value:
            return shown();
        case QAccessible::Description:
            return DescriptionWithValues(widget(), QAccessibleWidget::text(kind));
        default:
            return QAccessibleWidget::text(kind);
        }
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        // On a read-only edit a new value goes to the base class and never reaches the widget.
        if (kind == QAccessible::Value && !edit()->isReadOnly())
            edit()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        // Any echo mode but Normal counts, so an edit that shows nothing at all is reported as a
        // password too.
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        state.hasPopup
            = edit()->contextMenuPolicy() != Qt::NoContextMenu && edit()->contextMenuPolicy() != Qt::PreventContextMenu;
        return state;
    }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, index 0; for any other index, or with nothing
        // selected, both offsets stay 0. The end is exclusive: three characters selected from 2
        // give 2 and 5.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // Replaces a selection already there, as the edit can hold just one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit takes a length, not an end: offsets 2 and 5 become start 2, length 3.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        return AccessibleTextSlice(shown(), startOffset, endOffset);
    }
    // Counted on the same string that text() slices, so the offsets of the two agree.
    int characterCount() const override { return static_cast<int>(shown().size()); }

    // From the cursor's place, which Qt gives with the edit's scrolling taken into account, as a rectangle
    // centred on it.
    QRect characterRect(int offset) const override
    {
        const QString all = shown();
        if (offset < 0 || offset >= all.size())
            return {};
        const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(edit()->font());
        const int cursorX = (cursor.left() + cursor.right() + 1) / 2;
        // Where the text begins, which lies left of the edit when it is scrolled. With the cursor
        // at x 50 after three characters 10 wide each, the origin is 20, and the character at
        // offset 1 spans 30 to 40.
        const int origin = cursorX - metrics.horizontalAdvance(all.left(edit()->cursorPosition()));
        const int left = origin + metrics.horizontalAdvance(all.left(offset));
        const int right = origin + metrics.horizontalAdvance(all.left(offset + 1));
        const QRect local(left, cursor.center().y() - metrics.height() / 2, right - left, metrics.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    // The edit finds the nearest cursor place; the character is on one side of it or the other.
    int offsetAtPoint(const QPoint& point) const override
    {
        const int nearest = edit()->cursorPositionAt(edit()->mapFromGlobal(point));
        // A place 4 lies between characters 3 and 4, so both are tried. At either end of the text
        // one of them is out of range, and its empty rectangle contains no point.
        for (int offset : {nearest, nearest - 1}) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }
    // The edit scrolls to keep its cursor in view, so the cursor is moved to the start index; this
    // also drops a selection.
    void scrollToSubstring(int startIndex, int) override { edit()->setCursorPosition(startIndex); }
    // No attributes, as one run over the whole text.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Editable text.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    // An empty range at offset: nothing is removed, and the text goes in before the character
    // there.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (edit()->isReadOnly())
            return;
        // The real text, not shown(): writing back a password's stars would replace the password
        // with them.
        QString all = edit()->text();
        if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
            return;
        // Offsets 1 and 3 in "abcd" with "X" give "aXd". An end beyond the text removes up to its
        // last character, and a start equal to the size appends.
        all.replace(startOffset, endOffset - startOffset, text);
        // Setting the whole text also clears the undo history and puts the cursor at the end.
        edit()->setText(all);
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    // What the edit shows: a password's stars, not the password.
    QString shown() const { return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText(); }
};

QAccessibleInterface* AccessibleEditFactory(const QString& className, QObject* object)
{
    if (!EditClasses().contains(className))
        return nullptr;
    // The cast guards the interface's edit(), which casts the widget to QLineEdit unchecked.
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit ? new AccessibleEditInterface(edit) : nullptr;
}

} // namespace

void ReadWholeLines(const QMetaObject& editClass)
{
    static const bool installed = (QAccessible::installFactory(AccessibleEditFactory), true);
    Q_UNUSED(installed);
    EditClasses().insert(QLatin1String(editClass.className()));
}

} // namespace platform
