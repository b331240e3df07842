// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "platform/shape/x11shape.h"

#include "platform/shape/whole.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Adds, with op, the region to the window's input shape.
void CombineInputShape(xcb_connection_t* connection, xcb_shape_op_t op, xcb_window_t window, const QRegion& region)
{
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& r : region)
        rectangles.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                              static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    xcb_shape_rectangles(connection, op, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                         static_cast<uint32_t>(rectangles.size()), rectangles.data());
}

// Sets the window's input shape to the bounding shape of source, placed at offset: the server copies it.
void InputShapeFromBounding(xcb_connection_t* connection, xcb_window_t window, QPoint offset, xcb_window_t source)
{
    xcb_shape_combine(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SK_BOUNDING, window,
                      static_cast<int16_t>(offset.x()), static_cast<int16_t>(offset.y()), source);
}

void ClearInputShape(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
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

// While one lives, other X clients wait: the window's shape and its frame's input shape, set one request after
// another with round trips between, change at once for them.
class ServerGrab {
public:
    explicit ServerGrab(xcb_connection_t* connection)
        : m_connection(connection)
    {
        if (m_connection)
            xcb_grab_server(m_connection);
    }
    ~ServerGrab()
    {
        if (m_connection) {
            xcb_ungrab_server(m_connection);
            xcb_flush(m_connection);
        }
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    xcb_connection_t* m_connection;
};

// The window and its frame take the mouse only where the window is drawn and on the frame's own parts, or, made
// whole, all over. What is drawn is the window's bounding shape, which Qt has just set from the mask scaled to the
// device's pixels as it rounds them: copied by the server, the input shape matches it at any scale.
void SetInputShape(xcb_connection_t* connection, QWidget* window, bool whole)
{
    const auto client = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t frame = Frame(connection, client);
    if (whole) {
        ClearInputShape(connection, client);
        if (frame != XCB_NONE)
            ClearInputShape(connection, frame);
        return;
    }
    InputShapeFromBounding(connection, client, QPoint(0, 0), client);
    if (frame == XCB_NONE)
        return;
    xcb_get_geometry_reply_t* outer = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr);
    xcb_get_geometry_reply_t* inner = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr);
    xcb_translate_coordinates_reply_t* offset = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, frame, 0, 0), nullptr);
    if (outer && inner && offset) {
        const QRect clientRect(offset->dst_x, offset->dst_y, inner->width, inner->height);
        InputShapeFromBounding(connection, frame, clientRect.topLeft(), client);
        CombineInputShape(connection, XCB_SHAPE_SO_UNION, frame,
                          QRegion(0, 0, outer->width, outer->height) - clientRect);
    }
    std::free(outer);
    std::free(inner);
    std::free(offset);
}

} // namespace

bool SetCutRegion(QWidget* window, const QRegion& region)
{
    const bool whole = MakesWhole(window, region);
    xcb_connection_t* connection = window->windowHandle() ? Connection() : nullptr;
    const ServerGrab grab(connection);
    if (whole)
        window->clearMask();
    else
        window->setMask(region);
    if (connection)
        SetInputShape(connection, window, whole);
    return whole;
}

} // namespace platform
