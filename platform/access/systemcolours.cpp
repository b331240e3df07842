// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/access/systemcolours.h"

#include "platform/access/highcontrast.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <utility>

namespace platform {

namespace {

// Runs a callback once at registration and again after changes of the application's palette, seen
// through an event filter on the application object. Recolour starts from a fresh palette at every
// call, so such a callback can run it repeatedly on the same widget.
class PaletteWatch : public QObject {
public:
    PaletteWatch(std::function<void()> apply, QObject* owner)
        : QObject(owner)
        , m_apply(std::move(apply))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_pending) {
            // Further palette events before the queued call runs are folded into it: three in a
            // row give one apply.
            m_pending = true;
            // Once the event is through: Qt gives the widget classes their palettes of the new scheme after it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared first, so that a palette change during m_apply queues another run.
                    m_pending = false;
                    m_apply();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_apply;
    bool m_pending = false;
};

} // namespace

void FollowSystemColours(QObject* owner, std::function<void()> apply)
{
    // Owned by owner and deleted with it, which also drops a call still queued.
    new PaletteWatch(apply, owner);
    apply();
}

void Recolour(QWidget* widget, const QColor& own)
{
    QPalette palette;
    if (own.isValid())
        palette.setColor(QPalette::Window,
                         HighContrastOn() ? QApplication::palette(widget).color(QPalette::Base) : own);
    widget->setPalette(palette);
}

} // namespace platform
