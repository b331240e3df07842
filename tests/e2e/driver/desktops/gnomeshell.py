# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""GNOME: GNOME Shell on a headless virtual monitor, with its Xwayland, input through mutter's
remote-desktop API and pictures through the Shell's screenshot API, on a system bus of its own."""

import glob
import os
import re
import time

from ..screen import Screen
from ..waiting import DesktopError, wait_until
from .desktop import BUTTON_LEFT, Desktop, extents_of, first_existing, require
from .xwindows import XWindows

# X keysyms, by xdotool's names.
_KEYSYMS = {"alt": 0xFFE9, "ctrl": 0xFFE3, "control": 0xFFE3, "shift": 0xFFE1, "super": 0xFFEB, "f4": 0xFFC1,
            "f10": 0xFFC7, "escape": 0xFF1B, "return": 0xFF0D, "tab": 0xFF09, "space": 0x20}


def _variant(signature, *args):
    from gi.repository import GLib
    return GLib.Variant(signature, args)


class GnomeShellDesktop(XWindows, Desktop):
    server = "gnome"

    def __init__(self, scale=1):
        """scale: the virtual monitor's."""
        super().__init__()
        self.scale = scale
        self._input = None  # the remote-desktop session's object path

    @property
    def x_scale(self):
        """How many of the screen's pixels one of Xwayland's covers. At a fractional scale
        mutter gives X11 programs a screen of logical pixels and enlarges what they draw."""
        return 1 if self.scale == int(self.scale) else self.scale

    def _start(self):
        shell = require("gnome-shell", "gnome-shell")
        require("Xwayland", "xwayland")
        daemon = require("dbus-daemon", "dbus")
        self.env = self._session_env(XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="wayland", HOME=self.scratch)
        # No animations: a window that the Shell is still zooming in takes a click elsewhere. One colour
        # behind the windows, as on X11, rather than the release's wallpaper: a cut-away corner shows it.
        settings = os.path.join(self.env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "keyfile"), "w") as out:
            out.write("[org/gnome/desktop/interface]\nenable-animations=false\n")
            out.write("[org/gnome/desktop/background]\npicture-uri=''\npicture-uri-dark=''\n"
                      "color-shading-type='solid'\nprimary-color='#204a87'\n")
            if self.scale != int(self.scale):  # mutter 43 scales only by whole numbers unless asked
                out.write("[org/gnome/mutter]\nexperimental-features=['scale-monitor-framebuffer']\n")
        self.env["GSETTINGS_BACKEND"] = "keyfile"
        # The Shell asks logind about the session; on a bus of its own nobody answers.
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self._spawn_telling(
            "system-bus", lambda fd: [daemon, "--session", "--nofork", f"--print-address={fd}"], self.env,
            "a private system bus")
        self._start_buses()
        # As the system makes it at start-up: mutter 48 starts no Xwayland where it is missing.
        try:
            os.mkdir("/tmp/.X11-unix")
            os.chmod("/tmp/.X11-unix", 0o1777)
        except FileExistsError:
            pass
        # Mutter offers a scale only where the monitor stays this large in logical pixels.
        size = f"{round(self.WIDTH * self.scale)}x{round(self.HEIGHT * self.scale)}"
        proc = self.spawn("gnome-shell", [shell, "--headless", "--wayland", "--virtual-monitor", size])
        said = {}

        def started():
            if proc.poll() is not None:
                raise DesktopError(f"gnome-shell exited with {proc.returncode}")
            log = self.log_tail(proc, 400)
            for key, pattern in (("x11", r"Using public X11 display (:\d+)"),
                                 ("wayland", r"Using Wayland display name '([^']+)'")):
                found = re.search(pattern, log)
                if found:
                    said[key] = found.group(1)
            return len(said) == 2 and "GNOME Shell started" in log

        try:
            wait_until(started, 60, "GNOME Shell to start with its Wayland and X11 displays")
            runtime = self.env["XDG_RUNTIME_DIR"]
            authority = wait_until(lambda: glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*")), 15,
                                   "mutter's Xwayland authority file")[0]
            self.display = said["wayland"]
            self.env.update(WAYLAND_DISPLAY=said["wayland"], DISPLAY=said["x11"], XAUTHORITY=authority)
            self._connect_to_shell()
            # The Shell has started in its overview; a session then goes on to the desktop.
            wait_until(self._leave_overview, 15, "the Shell to leave its overview")
            if self.scale != 1:
                self._scale_monitor()
            self._start_remote_input()
            self._start_x_settings()
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))

    def stop(self):
        # mutter makes its Xwayland's display files itself and leaves them when it is stopped: the stop removes
        # them as it does every stale display's.
        self._input = None
        super().stop()

    def _start_x_settings(self):
        # As the session does once Xwayland runs: X11 programs read the scale
        # from the X resources that GNOME's settings daemon keeps.
        daemon = first_existing(["/usr/libexec/gsd-xsettings"], "gnome-settings-daemon")
        proc = self.spawn("gsd-xsettings", [daemon])

        def published():
            if proc.poll() is not None:
                raise DesktopError(f"gsd-xsettings exited with {proc.returncode}")
            said = self.run("xprop", "-root", "RESOURCE_MANAGER").stdout.decode()
            return "Xft.dpi" in said

        try:
            wait_until(published, 30, "gsd-xsettings to publish Xft.dpi")
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))

    def _connect_to_shell(self):
        self._connect_to_session_bus()
        # The Shell lets only its own tools take pictures and list windows; the test takes their names.
        for name in ("org.gnome.Screenshot", "org.freedesktop.impl.portal.desktop.gnome"):
            self._call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                       _variant("(su)", name, 4))
        wait_until(lambda: self._bus_has("org.gnome.Mutter.RemoteDesktop") and self._bus_has("org.gnome.Shell"),
                   30, "mutter's remote desktop and the Shell on the session bus")

    def _start_remote_input(self):
        path, = self._call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                           "org.gnome.Mutter.RemoteDesktop", "CreateSession")
        self._input = path
        self._remote("Start")
        # Mutter loses the first key of a remote session: a Shift press goes first.
        self.key("shift")

    def _remote(self, method, signature=None, *args):
        self._call("org.gnome.Mutter.RemoteDesktop", self._input, "org.gnome.Mutter.RemoteDesktop.Session", method,
                   _variant(signature, *args) if signature else None)

    def _shell_property(self, name):
        value, = self._call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
                            _variant("(ss)", "org.gnome.Shell", name))
        return value

    def _leave_overview(self):
        from gi.repository import GLib
        self._call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Set",
                   _variant("(ssv)", "org.gnome.Shell", "OverviewActive", GLib.Variant("b", False)))
        return not self._shell_property("OverviewActive")

    def _scale_monitor(self):
        config = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                  "org.gnome.Mutter.DisplayConfig")
        serial, monitors, _, _ = self._call(*config, "GetCurrentState")
        (connector, _, _, _), modes, _ = monitors[0]
        mode = next(mode for mode in modes if mode[6].get("is-current"))
        if self.scale not in mode[5]:
            raise DesktopError(f"mutter offers the scales {mode[5]} on its virtual monitor, not {self.scale}")
        self._call(*config, "ApplyMonitorsConfig", _variant(
            "(uua(iiduba(ssa{sv}))a{sv})",
            serial, 1, [(0, 0, float(self.scale), 0, True, [(connector, mode[0], {})])], {}))

    # ---- the program's windows, on Xwayland unless it asks for Wayland -------------------

    def frames_windows(self):
        return True

    def extents(self, acc, pid):
        # Qt gives them in its own scaled pixels; the Shell's X11 screen counts the monitor's.
        return tuple(round(value * self.scale) for value in extents_of(acc))

    def frame_place(self, window, pid):
        return self.frame(self.settled(pid, window))[:2]

    def settled(self, pid, window):
        """The X id of the program's window, once the Shell has put it where the program takes it to be."""
        def agree():
            found = self.run("xdotool", "search", "--all", "--pid", str(pid), "--name",
                             f"^{re.escape(window.name)}$").stdout.decode().split()
            return found[0] if len(found) == 1 and tuple(
                round(value * self.x_scale) for value in self.geometry(found[0])
            ) == self.extents(window, pid) else None
        return wait_until(agree, 10, f"the window {window.name!r} where the program takes it to be")

    # ---- input and pictures -------------------------------------------------------------

    def key(self, keys):
        *modifiers, key = keys.split("+")
        syms = [_KEYSYMS.get(name.lower(), 0) for name in modifiers]  # xdotool's names
        syms.append(_KEYSYMS.get(key.lower()) or _KEYSYMS.get(key) or ord(key))
        if not all(syms):
            raise DesktopError(f"no keysym for {keys!r}")
        for sym in syms:
            self._remote("NotifyKeyboardKeysym", "(ub)", sym, True)
        for sym in reversed(syms):
            self._remote("NotifyKeyboardKeysym", "(ub)", sym, False)

    def move_pointer(self, x, y):
        """The pointer to x, y on the screen, with no click. Without a screen-cast stream the remote
        pointer moves only relative to where it is: from the left edge, and from the top one in the
        middle of the screen, where it stops at 0. Not from the right or the bottom edge, where mutter
        48 stops it a screen pixel short at scale 2; and never into the top-left corner, or near it
        along the top edge: there the pointer opens the Shell's overview."""
        far, middle = 10.0 * self.WIDTH * self.scale, self.WIDTH / 2
        # Mutter multiplies a relative motion by the monitor's scale. Along the bottom edge to the left one, to
        # the middle, up to the top edge, and on to x, y.
        for motion in ((far, far), (-far, 0.0), (middle, 0.0), (0.0, -far),
                       (x / self.scale - middle, y / self.scale)):
            self._remote("NotifyPointerMotionRelative", "(dd)", *motion)

    def click_at(self, x, y, x_window=None):
        """On the X window x_window (an id as xdotool gives it), the click waits until Xwayland
        has the pointer there, over that window."""
        self.move_pointer(x, y)
        if x_window:
            said = {}

            def there():
                # "x:10 y:20 screen:0 window:4194310"
                said.update(field.split(":", 1) for field in
                            self.run("xdotool", "getmouselocation").stdout.decode().split())
                # At a fractional scale Xwayland may put the pointer one of its pixels off.
                off = 0 if self.x_scale == 1 else 1
                return (said.get("window") == str(x_window)
                        and all(abs(int(said.get(axis, -9)) - at / self.x_scale) <= off
                                for axis, at in (("x", x), ("y", y))))
            try:
                wait_until(there, 5, f"Xwayland to have the pointer at {x}, {y} over window {x_window}")
            except AssertionError as error:
                raise AssertionError(f"{error}; it has it at {said}") from None
        self._remote("NotifyPointerButton", "(ib)", BUTTON_LEFT, True)
        time.sleep(0.1)  # held as a hand holds it: a press and release at once are now and then lost
        self._remote("NotifyPointerButton", "(ib)", BUTTON_LEFT, False)

    def click(self, acc, pid):
        """The click waits for the Shell to have put the window where the program takes it to be, and
        for Xwayland to have the pointer over it."""
        from ..accessible import top_level
        window = self.settled(pid, top_level(acc))
        x, y, width, height = self.extents(acc, pid)
        self.click_at(x + width // 2, y + height // 2, x_window=window)
        self.park_pointer()

    def park_pointer(self):
        # Where it opens no overview.
        self.move_pointer(round(self.WIDTH * self.scale) - 1, round(self.HEIGHT * self.scale) - 1)

    def screenshot(self):
        path = os.path.join(self.scratch, "screen.png")
        done, _ = self._call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                             "org.gnome.Shell.Screenshot", "Screenshot", _variant("(bbs)", False, False, path),
                             timeout=30)
        if not done:
            raise DesktopError("GNOME Shell took no screenshot")
        return Screen.from_png_file(path)
