// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QList>
#include <QString>

namespace platform {

// A label that shows a value under a heading. Assistive technology names it
// by its accessibleName (the heading; on Windows the heading and the value,
// valuename.h) and reads what it shows through the text interface, where a
// plain QLabel would give its text as its name.
class AccessibleLabel : public QLabel {
    Q_OBJECT
public:
    explicit AccessibleLabel(QWidget* parent = nullptr);

    // Write through these, not through QLabel: they also tell assistive
    // technology what changed, as screen readers follow it: the text, the name
    // where it carries the value, and the descriptions the value is part of.
    // QLabel itself only announces a new name, and only while the label has no
    // name of its own.
    void setText(const QString& text);
    void clear();
};

// The values the labels show, each after its heading (the label's accessible
// name), join widget's accessible description for as long as they are shown:
// a screen reader that tells only the focused widget ("where am I") reaches
// them there. Read from the labels whenever asked; a description changed by
// the values is told as changed (TellChangedDescriptions) once the handler
// that wrote them returns, for a screen reader that keeps what it read (Orca
// 48 does, through AT-SPI's cache).
void DescribeWithValues(QWidget* widget, const QList<AccessibleLabel*>& labels);

// Tells at once each description the values have changed since it was last
// told, rather than once the handler returns; gives the new description of
// the widget with the focus, or nothing where it has none.
QString TellChangedDescriptions();

// description, then the values of the labels describing widget: the
// description an accessible interface of widget gives.
QString DescriptionWithValues(QWidget* widget, const QString& description);

} // namespace platform
