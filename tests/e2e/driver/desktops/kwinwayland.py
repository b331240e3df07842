# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""KWin: KWin's Wayland session, its output a window of Xvfb, from where its pictures are read;
input through its fake-input protocol (the helper kwin_fake_input of the build tree, named by
VORLENTA_KWIN_FAKE_INPUT), its windows listed by a script run in KWin."""

import contextlib
import itertools
import json
import os
import select
import shutil
import subprocess
import time

from Xlib import display as xdisplay

from ..screen import Screen
from ..waiting import DesktopError, wait_until
from .desktop import BUTTON_LEFT, Desktop, dying_with_parent, extents_of, placed_in_window, require

# Key codes of linux/input-event-codes.h, by xdotool's names.
_EVDEV_KEYS = {"escape": 1, "tab": 15, "return": 28, "ctrl": 29, "control": 29, "shift": 42, "alt": 56,
               "space": 57, "f4": 62, "f10": 68, "super": 125,
               **{letter: code for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44))
                  for code, letter in enumerate(row, first)}}

# Where KWin's window list is handed back: an object of the test's own connection, which KWin's scripts
# can call (callDBus) though they can be asked nothing.
_LISTENER_PATH, _LISTENER_INTERFACE = "/it/vorlenta/WindowList", "it.vorlenta.WindowList"
_LISTENER_XML = (f"<node><interface name='{_LISTENER_INTERFACE}'><method name='Windows'>"
                 "<arg type='s' direction='in'/></method></interface></node>")
# The ids of KWin's managed normal windows, as its scripting API lists them: windowList() in KWin 6,
# clientList() in 5 (KWin 5's task runner, which listed them over D-Bus, is gone from KWin 6's core).
_LIST_SCRIPT = """\
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
callDBus({service}, "{path}", "{interface}", "Windows",
         JSON.stringify(windows.filter(w => w.managed && w.normalWindow).map(w => String(w.internalId))));
"""


class KWinDesktop(Desktop):
    server = "kwin"
    qt_platform = "wayland"

    # No animations, as on GNOME; no screen edge that opens anything under a parked pointer.
    CONFIG = {
        "kdeglobals": "[KDE]\nAnimationDurationFactor=0\n",
        "kwinrc": "[Effect-overview]\nBorderActivate=9\n[ElectricBorders]\n"
                  + "".join(f"{edge}=None\n" for edge in ("Top", "TopRight", "Right", "BottomRight", "Bottom",
                                                             "BottomLeft", "Left", "TopLeft")),
    }

    def __init__(self, scale=1):
        """scale: the output's."""
        super().__init__()
        self.scale = scale
        # KWin's output window, as large as the output in the monitor's pixels, fills the X screen.
        self._output_size = (round(self.WIDTH * scale), round(self.HEIGHT * scale))
        self._x_display = None
        self._fake_input = None  # the helper that takes pointer and key commands
        self._list_script = None  # the path of the script that lists the windows
        self._listed = None  # the window ids it last handed back
        self._script_names = itertools.count()  # KWin loads a script only under a name not loaded yet

    def _start(self):
        installed = require("kwin_wayland", "kwin-wayland")
        helper = os.environ.get("VORLENTA_KWIN_FAKE_INPUT")
        if not helper or not os.access(helper, os.X_OK):
            raise DesktopError("VORLENTA_KWIN_FAKE_INPUT names no kwin_fake_input (the one of the build tree)")
        self.env = self._session_env(XDG_CURRENT_DESKTOP="KDE", XDG_SESSION_TYPE="wayland", HOME=self.scratch)
        for name, text in dict(self.CONFIG, **{"kwinoutputconfig.json": self._output_settings()}).items():
            os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
            with open(os.path.join(self.env["XDG_CONFIG_HOME"], name), "w") as out:
                out.write(text)
        self._start_buses()
        # KWin 6's virtual output composites with OpenGL only on a DRM render node, and its screenshot
        # API (ScreenShot2) needs OpenGL; a headless machine has no such node. In a window of Xvfb KWin
        # paints with QPainter on every machine, KWin 5 and 6 alike, and the X server hands out the
        # picture. The program is not told of that X display.
        self._x_display = self._start_xvfb(*self._output_size)
        # The package gives kwin_wayland a file capability that a container's bounding set
        # may not hold, and then it cannot be run at all; a plain copy runs without it.
        # KWin takes its platform plugin only in a program named kwin_wayland.
        compositor = os.path.join(self.scratch, "kwin_wayland")
        shutil.copyfile(installed, compositor)
        os.chmod(compositor, 0o755)
        socket_name = "wayland-vorlenta"
        env = dict(self.env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1")  # the fake input's own check
        proc = self.spawn("kwin", [compositor, "--x11-display", self._x_display, "--width", str(self.WIDTH),
                                   "--height", str(self.HEIGHT), "--scale", str(self.scale), "--socket", socket_name,
                                   "--no-lockscreen", "--no-kactivities"], env=env)
        try:
            wait_until(lambda: proc.poll() is None and os.path.exists(
                os.path.join(self.env["XDG_RUNTIME_DIR"], socket_name)) or self._exited(proc), 30,
                "KWin's Wayland socket")
            self.display = socket_name
            self.env["WAYLAND_DISPLAY"] = socket_name
            self._connect_to_session_bus()
            wait_until(lambda: self._bus_has("org.kde.KWin") or self._exited(proc), 30,
                       "KWin on the session bus")
            self._start_fake_input(helper)
            self._listen_for_window_lists()
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))

    def _output_settings(self):
        """KWin 6's store of the outputs' settings, which outweighs --scale: the one output, in a window of
        X named X11-0, at the scale asked for. KWin 5 reads no such file, and takes --scale."""
        width, height = self._output_size
        return json.dumps([
            {"name": "outputs", "data": [{"connectorName": "X11-0", "scale": self.scale,
                                          "mode": {"width": width, "height": height, "refreshRate": 60000}}]},
            {"name": "setups", "data": [{"lidClosed": False, "outputs": [
                {"enabled": True, "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}]},
        ])

    def stop(self):
        self._fake_input = None
        super().stop()

    @staticmethod
    def _exited(proc):
        if proc.poll() is not None:
            raise DesktopError(f"kwin_wayland exited with {proc.returncode}")
        return False

    def _start_fake_input(self, helper):
        log_path = os.path.join(self.scratch, "fake-input.log")
        with open(log_path, "wb") as log:
            proc = subprocess.Popen(dying_with_parent([helper]), env=self.env, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=log, start_new_session=True)
        self._procs.append(("fake-input", proc, log_path))
        self._fake_input = proc
        self._fake_input_says("ready")

    def _fake_input_says(self, expected):
        ready, _, _ = select.select([self._fake_input.stdout], [], [], 15)
        said = self._fake_input.stdout.readline().decode().strip() if ready else ""
        if said != expected:
            self._fail(self._fake_input, f"kwin_fake_input said {said!r}, not {expected!r}")

    def _fake(self, *command):
        self._fake_input.stdin.write((" ".join(str(part) for part in command) + "\n").encode())
        self._fake_input.stdin.flush()
        self._fake_input_says("ok")

    # ---- the windows, which KWin frames itself -------------------------------------------

    def _listen_for_window_lists(self):
        from gi.repository import Gio
        def called(connection, sender, path, interface, method, parameters, invocation):
            self._listed = json.loads(parameters.unpack()[0])
            invocation.return_value(None)
        self._bus.register_object(_LISTENER_PATH, Gio.DBusNodeInfo.new_for_xml(_LISTENER_XML).interfaces[0],
                                  called, None, None)
        self._list_script = os.path.join(self.scratch, "list-windows.js")
        with open(self._list_script, "w") as out:
            out.write(_LIST_SCRIPT.format(service=json.dumps(self._bus.get_unique_name()), path=_LISTENER_PATH,
                                          interface=_LISTENER_INTERFACE))

    def _window_ids(self):
        """The ids of KWin's windows, from a script run once in KWin: loaded, started (Scripting.start
        runs every script loaded and not yet running, the same call in KWin 5 and 6) and unloaded."""
        from gi.repository import GLib
        name = f"vorlenta-list-windows-{next(self._script_names)}"
        self._listed = None
        self._scripting("loadScript", GLib.Variant("(ss)", (self._list_script, name)))
        try:
            self._scripting("start")
            context = GLib.MainContext.default()  # where the connection hands over the call

            def listed():
                while context.iteration(False):
                    pass
                return self._listed is not None
            wait_until(listed, 10, "KWin's script to list the windows", interval=0.01)
        finally:
            self._scripting("unloadScript", GLib.Variant("(s)", (name,)))
        return self._listed

    def _scripting(self, method, args=None):
        return self._call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", method, args)

    def windows(self):
        """KWin's windows, each with its title, app_id (the desktop entry) and frame: where
        the window with its frame lies on the screen, in logical pixels."""
        from gi.repository import GLib
        found = []
        for uuid in self._window_ids():
            info, = self._call("org.kde.KWin", "/KWin", "org.kde.KWin", "getWindowInfo", GLib.Variant("(s)", (uuid,)))
            if info:  # else closed meanwhile
                found.append({"title": info["caption"], "app_id": info["desktopFile"],
                              "frame": tuple(round(info[key]) for key in ("x", "y", "width", "height"))})
        return found

    def window(self, title):
        """KWin's one window of that title. KWin shows a title with the spaces around it trimmed."""
        def one():
            found = [window for window in self.windows() if window["title"] == title.strip()]
            return found[0] if len(found) == 1 else None
        return wait_until(one, 10, f"KWin to show one window titled {title!r}")

    def client_origin(self, title, width, height):
        """Where the window's own area, width × height, lies on the screen. KWin tells where
        the window lies with its frame: the frame's sides and bottom are alike, the title bar the rest."""
        x, y, frame_width, frame_height = self.window(title)["frame"]
        side = (frame_width - width) // 2
        return x + side, y + frame_height - height - side

    def finds_windows(self, env):
        return True  # KWin tells where it put them

    def extents(self, acc, pid):
        def origin(window):
            _, _, width, height = extents_of(window)
            return self.client_origin(window.name, width, height)
        # KWin and the program count logical pixels; the screen, the monitor's.
        return tuple(round(value * self.scale) for value in placed_in_window(acc, origin))

    def frame_place(self, window, pid):
        return self.window(window.name)["frame"][:2]

    # ---- input and pictures -------------------------------------------------------------

    def key(self, keys):
        codes = [_EVDEV_KEYS.get(name.lower()) for name in keys.split("+")]
        if not all(codes):
            raise DesktopError(f"no key code for {keys!r}")
        for code in codes:
            self._fake("key", code, 1)
        for code in reversed(codes):
            self._fake("key", code, 0)

    def click_at(self, x, y):
        self._fake("move", x / self.scale, y / self.scale)
        self._fake("button", BUTTON_LEFT, 1)
        time.sleep(0.1)  # held as a hand holds it
        self._fake("button", BUTTON_LEFT, 0)

    def park_pointer(self):
        self._fake("move", self.WIDTH - 1, self.HEIGHT - 1)

    def screenshot(self):
        with contextlib.closing(xdisplay.Display(self._x_display)) as server:
            return Screen.from_x_server(server, *self._output_size)
