# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""KWin: KWin on its virtual backend, input through its fake-input protocol (the helper
kwin_fake_input of the build tree, named by VORLENTA_KWIN_FAKE_INPUT) and pictures through its
ScreenShot2 API."""

import os
import select
import shutil
import subprocess
import sys
import time

from ..screen import Screen
from ..waiting import DesktopError, wait_until
from .desktop import BUTTON_LEFT, Desktop, dying_with_parent, extents_of, placed_in_window, require

# Key codes of linux/input-event-codes.h, by xdotool's names.
_EVDEV_KEYS = {"escape": 1, "tab": 15, "return": 28, "ctrl": 29, "control": 29, "shift": 42, "alt": 56,
               "space": 57, "f4": 62, "f10": 68, "super": 125,
               **{letter: code for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44))
                  for code, letter in enumerate(row, first)}}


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
        """scale: the virtual output's."""
        super().__init__()
        self.scale = scale
        self._fake_input = None  # the helper that takes pointer and key commands

    def _start(self):
        installed = require("kwin_wayland", "kwin-wayland")
        helper = os.environ.get("VORLENTA_KWIN_FAKE_INPUT")
        if not helper or not os.access(helper, os.X_OK):
            raise DesktopError("VORLENTA_KWIN_FAKE_INPUT names no kwin_fake_input (the one of the build tree)")
        self.env = self._session_env(XDG_CURRENT_DESKTOP="KDE", XDG_SESSION_TYPE="wayland", HOME=self.scratch)
        for name, text in self.CONFIG.items():
            os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
            with open(os.path.join(self.env["XDG_CONFIG_HOME"], name), "w") as out:
                out.write(text)
        # KWin hands its screenshots only to programs whose desktop entry asks for them,
        # found by the executable: this test's interpreter. KWin reads the first entry that
        # runs it, so this one takes the name of Debian's own entry for it, and hides that.
        interpreter = os.path.realpath(sys.executable)
        applications = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, os.path.basename(interpreter) + ".desktop"), "w") as out:
            out.write(f"[Desktop Entry]\nType=Application\nName=Screenshots\nNoDisplay=true\nExec={interpreter}\n"
                      "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n")
        self._start_buses()
        # The package gives kwin_wayland a file capability that a container's bounding set
        # may not hold, and then it cannot be run at all; a plain copy runs without it.
        # KWin takes its platform plugin only in a program named kwin_wayland.
        compositor = os.path.join(self.scratch, "kwin_wayland")
        shutil.copyfile(installed, compositor)
        os.chmod(compositor, 0o755)
        socket_name = "wayland-vorlenta"
        env = dict(self.env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1")  # the fake input's own check
        proc = self.spawn("kwin", [compositor, "--virtual", "--width", str(self.WIDTH), "--height",
                                   str(self.HEIGHT), "--scale", str(self.scale), "--socket", socket_name,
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
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))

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

    def windows(self):
        """KWin's windows, each with its title, app_id (the desktop entry) and frame: where
        the window with its frame lies on the screen, in logical pixels."""
        from gi.repository import GLib
        matches, = self._call("org.kde.KWin", "/WindowsRunner", "org.kde.krunner1", "Match",
                              GLib.Variant("(s)", ("",)))
        found = {}
        for match_id, *_ in matches:
            uuid = match_id.split("_", 1)[1]
            if uuid not in found:
                info, = self._call("org.kde.KWin", "/KWin", "org.kde.KWin", "getWindowInfo",
                                   GLib.Variant("(s)", (uuid,)))
                if info:
                    found[uuid] = {"title": info["caption"], "app_id": info["desktopFile"],
                                   "frame": tuple(round(info[key]) for key in ("x", "y", "width", "height"))}
        return list(found.values())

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
        from gi.repository import Gio, GLib
        read_end, write_end = os.pipe()
        fds = Gio.UnixFDList.new()
        try:
            fds.append(write_end)
        finally:
            os.close(write_end)
        try:
            (said,), _ = self._bus.call_with_unix_fd_list_sync(
                "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureWorkspace",
                GLib.Variant("(a{sv}h)", ({"native-resolution": GLib.Variant("b", True)}, 0)), None, 0, 30000,
                fds, None)
            for fd in fds.steal_fds():  # else the pipe stays open here and is never done
                os.close(fd)
            data = bytearray()
            while True:
                chunk = os.read(read_end, 1 << 20)
                if not chunk:
                    break
                data += chunk
        finally:
            os.close(read_end)
        width, height, stride = said["width"], said["height"], said["stride"]
        # QImage::Format_ARGB32_Premultiplied or RGB32: B, G, R, A bytes; the screen is opaque.
        if said.get("type") != "raw" or said.get("format") not in (4, 5, 6) or len(data) < stride * height:
            raise DesktopError(f"KWin's screenshot is no 32-bit image: {said}, {len(data)} bytes")
        return Screen.from_rows(bytes(data), width, height, stride, 4, (2, 1, 0))
