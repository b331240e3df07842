/*
 * Centres a window on the virtual desktop in two passes, through an event filter the window owns.
 * Show places it by its size hint; once an activation finds the outer size differing from the
 * client size, it is placed again by the outer size and the filter ends. The user's own move of
 * the active window ends the filter too.
 */
#include "platform/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

void Centre(QWidget* window, const QSize& outerSize)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->virtualGeometry().center() - QPoint(outerSize.width() / 2, outerSize.height() / 2));
}

class FirstShowing : public QObject {
public:
    explicit FirstShowing(QWidget* window)
        : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            Centre(m_window, m_window->sizeHint());
        } else if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Expose) {
            // Equal sizes mean no frame is known yet, so the filter stays for a later event.
            if (m_window->frameGeometry().size() != m_window->size()) {
                Centre(m_window, m_window->frameGeometry().size());
                deleteLater();
            }
        } else if (event->type() == QEvent::Move && event->spontaneous() && m_window->isActiveWindow()) {
            deleteLater(); // the user placed it
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void CentreOnDesktopAtFirstShowing(QWidget* window)
{
    new FirstShowing(window);
}

} // namespace platform
