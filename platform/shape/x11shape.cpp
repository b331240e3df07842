// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/x11shape.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

void SetShape(xcb_connection_t* connection, xcb_window_t window, const QRegion& region)
{
    if (region.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
        return;
    }
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& r : region)
        rectangles.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                              static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                         static_cast<uint32_t>(rectangles.size()), rectangles.data());
}

// The window manager's frame: the window's ancestor that is a child of the root, or none.
xcb_window_t Frame(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_window_t frame = XCB_NONE;
    for (xcb_window_t current = window;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr);
        if (!tree)
            return XCB_NONE;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_NONE)
            return frame;
        frame = current = parent;
    }
}

// The X server's connection, or none off X11 (where the interface is present too, with no connection).
xcb_connection_t* Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

ShapeChange::ShapeChange()
{
    if (xcb_connection_t* connection = Connection())
        xcb_grab_server(connection);
}

ShapeChange::~ShapeChange()
{
    if (xcb_connection_t* connection = Connection()) {
        xcb_ungrab_server(connection);
        xcb_flush(connection);
    }
}

void SetInputShape(QWidget* window, const QRegion& region)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window->windowHandle())
        return;
    const auto client = static_cast<xcb_window_t>(window->winId());
    SetShape(connection, client, region);
    const xcb_window_t frame = Frame(connection, client);
    if (frame != XCB_NONE) {
        xcb_get_geometry_reply_t* outer
            = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr);
        xcb_translate_coordinates_reply_t* inner = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, client, frame, 0, 0), nullptr);
        if (outer && inner) {
            // The frame's own parts, title bar and borders, and of the window only what the region keeps.
            const QRect clientRect(QPoint(inner->dst_x, inner->dst_y), window->size());
            const QRegion frameShape = region.isEmpty()
                                           ? QRegion()
                                           : QRegion(0, 0, outer->width, outer->height) - clientRect
                                                 + region.translated(clientRect.topLeft()).intersected(clientRect);
            SetShape(connection, frame, frameShape);
        }
        std::free(outer);
        std::free(inner);
    }
    xcb_flush(connection);
}

} // namespace platform
