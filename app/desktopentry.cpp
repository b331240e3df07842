// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/desktopentry.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <initializer_list>

namespace app {

namespace {

// Writes the application's desktop file name, as UTF-8, into two X11 properties of each native
// window as it is created. NameDesktopEntryOnEveryWindow installs a filter on the application; the
// filter looks the atoms up once, then acts on surface-created events. The name must be set before
// that call: the filter keeps its own copy, and an empty name installs nothing.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    // Waits for the server's answer. A failed request gives a null reply and so XCB_ATOM_NONE; the
    // reply is the caller's to free, and free accepts null.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Sets the properties as each native window is made, before the window manager first sees it mapped.
class DesktopEntryNamer : public QObject {
public:
    DesktopEntryNamer(xcb_connection_t* connection, const QByteArray& desktopId)
        : QObject(qApp)
        , m_connection(connection)
        , m_desktopId(desktopId)
        , m_utf8String(Atom(connection, "UTF8_STRING"))
        , m_gtkApplicationId(Atom(connection, "_GTK_APPLICATION_ID"))
        , m_kdeDesktopFile(Atom(connection, "_KDE_NET_WM_DESKTOP_FILE"))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window-type test comes first because it makes the later cast to QWindow valid. The
        // same event type also announces a surface about to be destroyed, which is passed over.
        if (event->type() == QEvent::PlatformSurface && watched->isWindowType()
            && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                   == QPlatformSurfaceEvent::SurfaceCreated) {
            const auto window = static_cast<xcb_window_t>(static_cast<QWindow*>(watched)->winId());
            // Format 8 makes the length a count of bytes, without the closing null:
            // "it.vorlenta.Vorlenta" is sent as 20.
            for (const xcb_atom_t property : {m_gtkApplicationId, m_kdeDesktopFile})
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, m_utf8String, 8,
                                    static_cast<uint32_t>(m_desktopId.size()), m_desktopId.constData());
        }
        return false;
    }

private:
    xcb_connection_t* m_connection;
    QByteArray m_desktopId;
    xcb_atom_t m_utf8String;
    xcb_atom_t m_gtkApplicationId;
    xcb_atom_t m_kdeDesktopFile;
};

} // namespace

void NameDesktopEntryOnEveryWindow()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Present off X11 too, with no connection.
    if (!x11 || !x11->connection() || QGuiApplication::desktopFileName().isEmpty())
        return;
    // Not leaked: the constructor makes the application its parent.
    new DesktopEntryNamer(x11->connection(), QGuiApplication::desktopFileName().toUtf8());
}

} // namespace app
