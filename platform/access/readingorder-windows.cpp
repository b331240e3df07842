// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/readingorder.h"

#include <QAccessibleWidget>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// NVDA's and Narrator's object navigation go from child to child in the order UI Automation gives them.
class InOrderSeenInterface : public QAccessibleWidget {
public:
    explicit InOrderSeenInterface(QWidget* area)
        : QAccessibleWidget(area, QAccessible::Client)
    {
    }

    int childCount() const override { return static_cast<int>(Seen().size()); }
    // An index out of range gives null. The list is built and sorted anew on each call, so the
    // order follows children that have moved.
    QAccessibleInterface* child(int index) const override { return Seen().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches the same sorted list as child(), so that the two agree; -1 for an interface not
        // in it.
        return static_cast<int>(Seen().indexOf(child));
    }

private:
    QList<QAccessibleInterface*> Seen() const
    {
        QList<QAccessibleInterface*> children;
        // The base class is named because the overrides call Seen() themselves and would recurse
        // without end.
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index)
            children.append(QAccessibleWidget::child(index));
        // Tops are compared exactly, and lefts only when the tops are equal: corners (200, 10),
        // (5, 10) and (0, 40) come out as (5, 10), (200, 10), (0, 40). Children with the same
        // corner keep the order they were made in.
        std::stable_sort(children.begin(), children.end(), [](QAccessibleInterface* a, QAccessibleInterface* b) {
            const QRect left = a->rect();
            const QRect right = b->rect();
            return left.top() != right.top() ? left.top() < right.top() : left.left() < right.left();
        });
        return children;
    }
};

QList<QPointer<QWidget>>& Areas()
{
    static QList<QPointer<QWidget>> areas;
    return areas;
}

QAccessibleInterface* InOrderSeenFactory(const QString&, QObject* object)
{
    for (const QPointer<QWidget>& area : Areas()) {
        // Matched by object, not class name, so other widgets of the same class keep their usual
        // interface.
        if (area && area == object)
            return new InOrderSeenInterface(area);
    }
    return nullptr;
}

} // namespace

void ReadInOrderSeen(QWidget* area)
{
    static const bool installed = (QAccessible::installFactory(InOrderSeenFactory), true);
    Q_UNUSED(installed);
    Areas().removeIf([](const QPointer<QWidget>& gone) { return gone.isNull(); }); // forms made again, as tests do
    Areas().append(area);
}

} // namespace platform
