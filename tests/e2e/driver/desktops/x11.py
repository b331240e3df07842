# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""X11: Xvfb on a display it picks itself and a window manager, openbox unless another of
WINDOW_MANAGERS is named, or none; input through xdotool, pictures read from the X server."""

import contextlib
import glob
import subprocess

from Xlib import X
from Xlib import display as xdisplay

from ..screen import Screen
from ..xserver import XServer, set_resources
from ..waiting import DesktopError, wait_until
from .desktop import Desktop, extents_of, remove_display_files, require
from .xwindows import XWindows

# The X11 window managers of Debian's desktops: how each is started, and its package.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], "openbox"),
    "mutter": (["mutter", "--x11", "--replace", "--sm-disable"], "mutter"),  # GNOME's X11 session
    "kwin_x11": (["kwin_x11", "--replace"], "kwin-x11"),  # KDE's
    "xfwm4": (["xfwm4", "--replace", "--sm-client-disable"], "xfwm4"),  # Xfce's
}

# What a desktop's session starts beside its window manager, where the session bus would not start it on
# demand: kwin_x11's global shortcut daemon, which takes Alt+F4. KWin 5's, kglobalaccel5, the bus starts;
# Plasma 6's, kglobalacceld, its session. Each: the bus name, the program (a path pattern), its package.
SESSION_SERVICES = {
    "kwin_x11": ("org.kde.kglobalaccel", "/usr/lib/*/libexec/kglobalacceld", "kglobalacceld"),
}


class X11Desktop(XWindows, Desktop):
    server = "x11"
    qt_platform = "xcb"

    def __init__(self, window_manager="openbox", buses=True, scale=1):
        """window_manager: one of WINDOW_MANAGERS, or None for a display with none; buses=False leaves
        out the session D-Bus and the accessibility bus; scale: the one the X resources tell programs,
        as KDE and Xfce do (Xft.dpi 96 × scale)."""
        super().__init__()
        self.scale = scale
        if window_manager and window_manager not in WINDOW_MANAGERS:
            raise ValueError(f"window manager {window_manager!r}: one of {', '.join(WINDOW_MANAGERS)}")
        self.window_manager_name = window_manager
        self.window_manager = bool(window_manager)
        self.buses = buses

    def _start(self):
        self._start_x_server()
        if self.scale != 1:
            set_resources(self.display, f"Xft.dpi:\t{round(96 * self.scale)}\n")
        if self.buses:
            self._start_buses()
        if self.window_manager:
            self._start_window_manager()

    def _start_x_server(self):
        tools = [("xdotool", "xdotool"), ("xwininfo", "x11-utils"), ("setpriv", "util-linux")]
        if self.window_manager:
            argv, package = WINDOW_MANAGERS[self.window_manager_name]
            tools += [(argv[0], package), ("xprop", "x11-utils")]
        for tool, package in tools:
            require(tool, package)
        self.display = self._start_xvfb(self.WIDTH, self.HEIGHT)
        self.env = self._session_env(DISPLAY=self.display)

    def _start_window_manager(self):
        name = self.window_manager_name
        if self.buses and name in SESSION_SERVICES:
            self._start_session_service(*SESSION_SERVICES[name])
        proc = self.spawn(name, WINDOW_MANAGERS[name][0])

        def managed():
            if proc.poll() is not None:
                raise DesktopError(f"{name} exited")
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 capture_output=True, text=True, timeout=10).stdout
            return "window id" in out

        try:
            wait_until(managed, 30, f"{name} to manage the display")
            self._wait_until_windows_are_managed(proc, name)
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))
        # mutter missed the first key sent to a new display now and then (Alt+F4 to a slow program): one
        # harmless key first.
        self.run("xdotool", "key", "shift")

    def _start_session_service(self, bus_name, program, package):
        """The owner of bus_name, once on the bus: started by the bus where it can, else program (a path
        pattern) started here, as the session starts it."""
        if self._bus_has(bus_name) or self._bus_starts(bus_name):
            return
        found = sorted(glob.glob(program))
        if not found:
            raise DesktopError(f"{program} not found: install the Debian package {package} (scripts/deps)")
        proc = self.spawn(package, found[:1])

        def on_bus():
            if proc.poll() is not None:
                raise DesktopError(f"{found[0]} exited")
            return self._bus_has(bus_name)

        try:
            wait_until(on_bus, 15, f"{found[0]} to own {bus_name}")
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))

    def _wait_until_windows_are_managed(self, proc, name):
        """A window manager (openbox, for one) names itself on the root window before it has read its
        configuration and taken any request: a window mapped meanwhile is never managed, and stays unmapped.
        It is ready once it has managed a window of this desktop's own, mapped again until it is (the first
        request may be lost)."""
        with contextlib.closing(xdisplay.Display(self.display)) as server:
            wm_state = server.intern_atom("WM_STATE")
            probe = server.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)

            def managed():
                if proc.poll() is not None:
                    raise DesktopError(f"{name} exited")
                probe.map()  # nothing, once mapped
                return probe.get_full_property(wm_state, X.AnyPropertyType) is not None

            wait_until(managed, 15, f"{name} to manage a window", interval=0.2)
            probe.destroy()
            server.sync()  # the window is gone before the connection closes

    def stop_window_manager(self):
        """Leaves the display with no window manager, as if none had ever run, until start_window_manager."""
        for name, proc, _ in list(self._procs):
            if name == self.window_manager_name:
                self.stop_process(proc)
        self.window_manager = False
        # What a window manager announces on the root window, lest a program take it as still running.
        for prop in ("_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"):
            self.run("xprop", "-root", "-remove", prop)

    def start_window_manager(self):
        self._start_window_manager()
        self.window_manager = True

    def kill_x_server(self):
        """Kills Xvfb at once, as a crash does; nothing on this desktop works after it."""
        for name, proc, _ in self._procs:
            if name == "xvfb":
                proc.kill()
                proc.wait(timeout=10)
        remove_display_files(self.display)

    def own_clipboard(self, path):
        """xclip holding the file's text as the clipboard, until it is stopped (stop_process)."""
        # Whoever owned the clipboard before still answers for it until xclip takes it over: only a new
        # owner is xclip's.
        before = self.clipboard_owner()
        proc = self.spawn("xclip", [require("xclip", "xclip"), "-selection", "clipboard", "-quiet", "-i", path])
        try:
            wait_until(lambda: proc.poll() is None and self.clipboard_owner() not in (before, X.NONE),
                       15, "xclip to own the clipboard")
        except AssertionError as error:
            self.stop_process(proc)
            raise DesktopError(str(error))
        return proc

    def clipboard_owner(self):
        """The X window that owns the clipboard, or X.NONE."""
        with contextlib.closing(xdisplay.Display(self.display)) as server:
            owner = server.get_selection_owner(server.intern_atom("CLIPBOARD"))
            return getattr(owner, "id", owner)

    def frames_windows(self):
        return self.window_manager

    def frame_place(self, window, pid):
        x = XServer(self.display)
        try:
            return x.frame_window_origin(x.window(pid, window.name))
        finally:
            x.close()

    def extents(self, acc, pid):
        # Qt gives them in its own scaled pixels; the X screen counts the monitor's.
        return tuple(round(value * self.scale) for value in extents_of(acc))

    def key(self, keys):
        self.run("xdotool", "key", keys)

    def click_at(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def park_pointer(self):
        self.run("xdotool", "mousemove", "0", "0")

    def screenshot(self):
        with contextlib.closing(xdisplay.Display(self.display)) as server:
            return Screen.from_x_server(server, self.WIDTH, self.HEIGHT)
