# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What an X server tells of a program's windows, read as a window manager or a dock reads it."""

import contextlib

from Xlib import X, Xatom, display as xdisplay
from Xlib.ext import shape, xtest

from .waiting import wait_until


class XServer:
    """The X server's view of the program's top-level windows."""

    def __init__(self, display):
        self.display = xdisplay.Display(display)
        self.root = self.display.screen().root
        self._held = 0

    def close(self):
        self.display.close()

    def atom(self, name):
        return self.display.intern_atom(name)

    def _property(self, window, name):
        reply = window.get_full_property(self.atom(name), X.AnyPropertyType)
        return list(reply.value) if reply is not None else None

    def _window(self, wid):
        return self.display.create_resource_object("window", wid)

    def managed(self):
        return self._property(self.root, "_NET_CLIENT_LIST") or []

    def stacking(self):
        """Managed windows, bottom first."""
        return self._property(self.root, "_NET_CLIENT_LIST_STACKING") or []

    def active(self):
        ids = self._property(self.root, "_NET_ACTIVE_WINDOW")
        return ids[0] if ids else None

    def pid(self, wid):
        return (self._property(self._window(wid), "_NET_WM_PID") or [None])[0]

    def title(self, wid):
        reply = self._window(wid).get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
        return reply.value.decode() if reply is not None else None

    def window(self, pid, title):
        """The managed window of that process with that title."""
        def found():
            matches = [wid for wid in self.managed() if self.pid(wid) == pid and self.title(wid) == title]
            return matches[0] if len(matches) == 1 else None
        return wait_until(found, 20, f"the window manager to manage the window {title!r}")

    def frame(self, wid):
        """The window's outer rectangle, frame included: x, y, width, height."""
        window = self._window(wid)
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        left, right, top, bottom = self._property(window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
        return (-origin.x - left, -origin.y - top, geometry.width + left + right, geometry.height + top + bottom)

    def frame_extents(self, wid):
        return self._property(self._window(wid), "_NET_FRAME_EXTENTS")

    def transient_for(self, wid):
        ids = self._property(self._window(wid), "WM_TRANSIENT_FOR")
        return ids[0] if ids else None

    def allowed_actions(self, wid):
        return {self.display.get_atom_name(atom) for atom in self._property(self._window(wid),
                                                                            "_NET_WM_ALLOWED_ACTIONS") or []}

    def states(self, wid):
        return {self.display.get_atom_name(atom) for atom in self._property(self._window(wid),
                                                                            "_NET_WM_STATE") or []}

    def motif_hints(self, wid):
        return self._property(self._window(wid), "_MOTIF_WM_HINTS") or []

    def viewable(self, wid):
        return self._window(wid).get_attributes().map_state == X.IsViewable

    def icon_sizes(self, wid):
        data = self._property(self._window(wid), "_NET_WM_ICON") or []
        sizes = []
        while len(data) >= 2:
            width, height = data[0], data[1]
            sizes.append((width, height))
            data = data[2 + width * height:]
        return sizes

    def text(self, wid, name):
        """A UTF-8 text property (such as _GTK_APPLICATION_ID), or None where the window has none."""
        reply = self._window(wid).get_full_property(self.atom(name), X.AnyPropertyType)
        if reply is None:
            return None
        value = reply.value if isinstance(reply.value, bytes) else bytes(reply.value)
        return value.decode()

    def wm_class(self, wid):
        """WM_CLASS as (instance, class)."""
        return self._window(wid).get_wm_class()

    def shape(self, wid, kind="bounding"):
        """The window's bounding or input shape as (x, y, width, height) rectangles relative to it; None for
        the bounding shape of a window that carries none."""
        window = self._window(wid)
        extents = window.shape_query_extents()
        if kind == "bounding" and not extents.bounding_shaped:
            return None
        kinds = {"bounding": shape.SK.Bounding, "input": shape.SK.Input}
        return [(r.x, r.y, r.width, r.height) for r in window.shape_get_rectangles(kinds[kind]).rectangles]

    def shapes_at_once(self, wid):
        """The window's shapes and its frame's, read with every other client held so that none changes
        meanwhile: a WindowShapes."""
        window = self._window(wid)
        with self.held():
            geometry = window.get_geometry()
            shaped = bool(window.shape_query_extents().bounding_shaped)
            frame = self._window(self.frame_window(wid))
            frame_geometry = frame.get_geometry()
            offset = window.translate_coords(frame, 0, 0)
            rects = [[(r.x, r.y, r.width, r.height) for r in of.shape_get_rectangles(kind).rectangles]
                     for of, kind in ((window, shape.SK.Bounding), (window, shape.SK.Input), (frame, shape.SK.Input),
                                      (frame, shape.SK.Bounding))]
        return WindowShapes((geometry.width, geometry.height), shaped, rects[0], rects[1],
                            (frame_geometry.width, frame_geometry.height), (-offset.x, -offset.y), rects[2], rects[3])

    def frame_window(self, wid):
        """The window manager's frame around the window: its ancestor that is a child of the root, or the
        window itself where it has none."""
        window = self._window(wid)
        while True:
            parent = window.query_tree().parent
            if not parent or parent.id == self.root.id:
                return window.id
            window = parent

    def frame_window_origin(self, wid):
        """Where the window manager's frame around the window stands on the screen: the window's own place
        where nothing frames it."""
        origin = self._window(self.frame_window(wid)).translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y

    def popups(self, pid):
        """The process's menus and other windows that no window manager frames, on the screen: (x, y, width,
        height) each."""
        found = []
        for child in self.root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if (attributes.override_redirect and attributes.map_state == X.IsViewable
                        and self.pid(child.id) == pid):
                    geometry = child.get_geometry()
                    found.append((geometry.x, geometry.y, geometry.width, geometry.height))
            except Exception:  # gone meanwhile
                continue
        return found

    def top_left(self, wid):
        """Where the window's own area starts on the screen."""
        origin = self._window(wid).translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y

    @contextlib.contextmanager
    def held(self):
        """Every other client held while the block runs: nothing that it reads changes meanwhile. A block
        within one holds on to the grab of the outer, which the X server does not count."""
        self._held += 1
        if self._held == 1:
            self.display.grab_server()
        try:
            yield
        finally:
            self._held -= 1
            if not self._held:
                self.display.ungrab_server()
                self.display.sync()

    def windows_under(self, x, y):
        """The windows that hold the screen point x, y for the pointer, shapes counted: the root's child
        first, the deepest last. A click there goes to the last."""
        # From a point beside it: a warp to where the pointer already is may leave the server answering
        # with the window it found there before.
        self.move_pointer(x + 1, y)
        self.move_pointer(x, y)
        found, window = [], self.root
        while True:
            child = window.query_pointer().child
            if not child:
                return found
            found.append(child.id)
            window = child


    def move_pointer(self, x, y):
        self.root.warp_pointer(x, y)
        self.display.sync()

    def click(self):
        """Presses and releases the first button where the pointer is."""
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.sync()


def set_resources(display, text):
    """The X resources that programs read from the root window, such as Xft.dpi."""
    with contextlib.closing(xdisplay.Display(display)) as server:
        server.screen().root.change_property(server.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8, text.encode())
        server.sync()


class WindowShapes:
    """A window's shapes as the X server holds them, as (x, y, width, height) rectangles: its bounding shape
    (what is drawn; the whole window where it is not shaped) and input shape (what takes the mouse) relative to
    it, and the input and bounding shapes of its frame, relative to the frame, in which the window lies at
    offset. A point takes the mouse where it is in both shapes of the frame and of the window."""

    def __init__(self, size, shaped, bounding, input_shape, frame_size, offset, frame_input, frame_bounding):
        self.size, self.shaped, self.bounding, self.input = size, shaped, bounding, input_shape
        self.frame_size, self.offset = frame_size, offset
        self.frame_input, self.frame_bounding = frame_input, frame_bounding


class Backdrop:
    """A desktop window of one colour under every other window, as a desktop's file manager puts up; it
    counts the mouse buttons pressed on it."""

    COLOUR = (64, 64, 64)

    def __init__(self, display, width, height):
        self.display = xdisplay.Display(display)
        screen = self.display.screen()
        red, green, blue = (value * 257 for value in self.COLOUR)
        self.window = screen.root.create_window(
            0, 0, width, height, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
            background_pixel=screen.default_colormap.alloc_color(red, green, blue).pixel,
            event_mask=X.ButtonPressMask)
        self.window.set_wm_name("Desktop")
        atom = self.display.intern_atom
        self.window.change_property(atom("_NET_WM_WINDOW_TYPE"), atom("ATOM"), 32,
                                    [atom("_NET_WM_WINDOW_TYPE_DESKTOP")])
        self.window.map()
        self.display.sync()
        self.pressed = 0

    def presses(self):
        """How many buttons were pressed on it so far."""
        self.display.sync()
        while self.display.pending_events():
            if self.display.next_event().type == X.ButtonPress:
                self.pressed += 1
        return self.pressed

    def close(self):
        self.display.close()
