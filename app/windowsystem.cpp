// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "app/windowsystem.h"

#include <QByteArray>
#include <QtGlobal>

#include <wayland-client.h>

#include <cstring>

namespace app {

namespace {

// The protocol through which Qt asks the compositor to draw the frames.
constexpr char DecorationManager[] = "zxdg_decoration_manager_v1";

void Announced(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, DecorationManager) == 0)
        *static_cast<bool*>(data) = true;
}

void Withdrawn(void*, wl_registry*, uint32_t)
{
}

// False too where the compositor cannot be asked.
bool CompositorDrawsNoFrames()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool offered = false;
    bool asked = false;
    if (wl_registry* registry = wl_display_get_registry(display)) {
        static const wl_registry_listener listener{Announced, Withdrawn};
        wl_registry_add_listener(registry, &listener, &offered);
        asked = wl_display_roundtrip(display) >= 0;
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return asked && !offered;
}

} // namespace

void PreferFramedWindowSystem()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    // Qt tries each in turn: where Xwayland cannot be reached after all (a stale DISPLAY, no authority), the
    // compositor itself, in Qt's own frame, rather than no window at all.
    if (CompositorDrawsNoFrames())
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}

} // namespace app
