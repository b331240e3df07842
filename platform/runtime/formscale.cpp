// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/runtime/formscale.h"

#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

namespace platform {

int MulDiv(int value, int numerator, int denominator)
{
    // The product of two ints can exceed an int, so it is formed in 64 bits. Half the denominator,
    // added away from zero, does the rounding: 7 * 3 / 2 gives (21 + 1) / 2 = 11, and -7 gives
    // -11. The denominator must be positive.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

namespace {

void ScaleWidget(QWidget* widget, int m, int d, bool managed)
{
    const QSize min = widget->minimumSize();
    const QSize max = widget->maximumSize();
    // Equal limits mark a fixed size. They are scaled before the geometry, which Qt would
    // otherwise clamp to the old limits.
    if (min.width() == max.width() && min.width() > 0)
        widget->setFixedWidth(MulDiv(min.width(), m, d));
    if (min.height() == max.height() && min.height() > 0)
        widget->setFixedHeight(MulDiv(min.height(), m, d));
    // A layout places its own widgets, so only their fixed sizes are scaled.
    if (!managed) {
        const QRect g = widget->geometry();
        widget->setGeometry(MulDiv(g.x(), m, d), MulDiv(g.y(), m, d), MulDiv(g.width(), m, d),
                            MulDiv(g.height(), m, d));
    }
}

bool IsLaidOut(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout();
}

} // namespace

void ScaleForm(QWidget* form, int designTextHeight)
{
    const int measured = QFontMetrics(form->font()).height();
    if (measured == designTextHeight || designTextHeight <= 0)
        return;
    // Passed as managed, so the form keeps its position and any size that is not fixed.
    ScaleWidget(form, measured, designTextHeight, true);
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (!child->isWindow())
            ScaleWidget(child, measured, designTextHeight, IsLaidOut(child));
    }
}

} // namespace platform
