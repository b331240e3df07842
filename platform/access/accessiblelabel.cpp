// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/accessiblelabel.h"

#include "platform/access/accessibletext.h"
#include "platform/access/valuename.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QTimer>

namespace platform {

namespace {

class AccessibleLabelInterface : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit AccessibleLabelInterface(AccessibleLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return ValueLabelName(widget()->accessibleName(), shown());
        case QAccessible::Value:
            return shown();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // Where each character is drawn, on one line as the label lays it out: a screen reader's review of
    // the screen finds the text there, and reads the label's name only where it finds none.
    QRect characterRect(int offset) const override
    {
        const QString all = shown();
        if (offset < 0 || offset >= all.size())
            return {};
        const QRect line = LineRect(all);
        const QFontMetrics metrics(label()->font());
        // Measured as prefixes, so that kerning leaves no gap or overlap between neighbours.
        const int left = line.left() + metrics.horizontalAdvance(all.left(offset));
        const int right = line.left() + metrics.horizontalAdvance(all.left(offset + 1));
        const QRect local(left, line.top(), right - left, line.height());
        return QRect(label()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const int count = characterCount();
        for (int offset = 0; offset < count; ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }

private:
    const QLabel* label() const { return static_cast<const QLabel*>(widget()); }
    QString shown() const override { return label()->text(); }

    // The text's line within the label, placed by its alignment as QLabel paints it.
    QRect LineRect(const QString& all) const
    {
        const QFontMetrics metrics(label()->font());
        const int margin = label()->margin();
        const QRect inside = label()->contentsRect().adjusted(margin, margin, -margin, -margin);
        const Qt::Alignment alignment = QStyle::visualAlignment(label()->layoutDirection(), label()->alignment());
        return QStyle::alignedRect(label()->layoutDirection(), alignment,
                                   QSize(metrics.horizontalAdvance(all), metrics.height()), inside);
    }
};

QAccessibleInterface* AccessibleLabelFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(AccessibleLabel::staticMetaObject.className()))
        return nullptr;
    auto* label = qobject_cast<AccessibleLabel*>(object);
    return label ? new AccessibleLabelInterface(label) : nullptr;
}

// A described widget: the labels describing it, and the description assistive technology was last told.
struct Described {
    QList<QPointer<AccessibleLabel>> labels;
    QString told;
};

// Each described widget, for as long as it lives.
QHash<QObject*, Described>& Describing()
{
    static QHash<QObject*, Described> describing;
    return describing;
}

QString DescriptionOf(QObject* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QString();
}

void TellChangedDescriptionsSoon()
{
    static bool pending = false;
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, [] {
        pending = false;
        TellChangedDescriptions();
    });
}

} // namespace

void DescribeWithValues(QWidget* widget, const QList<AccessibleLabel*>& labels)
{
    if (!Describing().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { Describing().remove(gone); });
    Described& described = Describing()[widget];
    described.labels.clear();
    for (AccessibleLabel* label : labels)
        described.labels.append(label);
    described.told = DescriptionOf(widget);
}

QString TellChangedDescriptions()
{
    QString focused;
    for (auto it = Describing().begin(); it != Describing().end(); ++it) {
        const QString description = DescriptionOf(it.key());
        if (description == it->told)
            continue;
        it->told = description;
        if (it.key() == QApplication::focusWidget())
            focused = description;
        QAccessibleEvent changed(it.key(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    return focused;
}

QString DescriptionWithValues(QWidget* widget, const QString& description)
{
    QStringList parts;
    if (!description.isEmpty())
        parts.append(description);
    for (const QPointer<AccessibleLabel>& label : Describing().value(widget).labels) {
        if (label && !label->text().isEmpty())
            parts.append(HeadedValue(label->accessibleName(), label->text()));
    }
    return parts.join(QStringLiteral(". "));
}

AccessibleLabel::AccessibleLabel(QWidget* parent)
    : QLabel(parent)
{
    // Installed by the first label made, before anything can ask for its interface.
    static const bool installed = (QAccessible::installFactory(AccessibleLabelFactory), true);
    Q_UNUSED(installed);
}

void AccessibleLabel::setText(const QString& text)
{
    const QString before = QLabel::text();
    if (text == before)
        return;
    QLabel::setText(text);
    QAccessibleTextUpdateEvent event(this, 0, before, text);
    QAccessible::updateAccessibility(&event);
    // Where the name carries the value (valuename.h), a screen reader's copy of it is renewed too.
    if (ValueLabelName(accessibleName(), before) != ValueLabelName(accessibleName(), text)) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    TellChangedDescriptionsSoon();
}

void AccessibleLabel::clear()
{
    setText(QString());
}

} // namespace platform
