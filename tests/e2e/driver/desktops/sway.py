# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Wayland: sway on its headless backend, on a runtime folder and socket of its own; keys through
wtype, pictures through grim. The headless sway has no pointer."""

import glob
import json
import os

from ..screen import Screen
from ..waiting import DesktopError, wait_until
from .desktop import Desktop, placed_in_window, require

_WTYPE_MODIFIERS = {"control": "ctrl", "super": "logo", "meta": "logo"}


class SwayDesktop(Desktop):
    server = "wayland"
    qt_platform = "wayland"

    # As desktops do, Alt+F4 closes the focused window; a window asking to be
    # activated is given the focus. No Xwayland: nothing can fall back to X11.
    CONFIG = f"""\
xwayland disable
output * mode {Desktop.WIDTH}x{Desktop.HEIGHT}
default_border none
default_floating_border none
focus_on_window_activation focus
bindsym Mod1+F4 kill
"""

    def __init__(self, buses=True):
        super().__init__()
        self.buses = buses

    def _start(self):
        self._start_compositor()
        if self.buses:
            self._start_buses()

    def _start_compositor(self):
        sway = require("sway", "sway")
        for tool, package in (("swaymsg", "sway"), ("wtype", "wtype"), ("grim", "grim"),
                              ("unshare", "util-linux"), ("setpriv", "util-linux")):
            require(tool, package)
        env = self._session_env()
        config = os.path.join(self.scratch, "sway.conf")
        with open(config, "w") as out:
            out.write(self.CONFIG)
        env.update(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                   HOME=self.scratch)
        argv = [sway, "--config", config]
        if os.geteuid() == 0:
            # sway refuses to run as root; in a user namespace it runs as a plain
            # user that is still root outside, so that the program can reach it.
            argv = ["unshare", "--user", "--map-user=1000", "--map-group=1000"] + argv
        proc = self.spawn("sway", argv, env=env)
        runtime = env["XDG_RUNTIME_DIR"]

        def sockets():
            if proc.poll() is not None:
                raise DesktopError(f"sway exited with {proc.returncode}")
            display = [path for path in glob.glob(os.path.join(runtime, "wayland-*")) if not path.endswith(".lock")]
            ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
            return (display[0], ipc[0]) if display and ipc else None

        try:
            display, ipc = wait_until(sockets, 15, "sway's Wayland and IPC sockets")
            self.display = os.path.basename(display)
            self.env = self._session_env(WAYLAND_DISPLAY=self.display, SWAYSOCK=ipc)
            wait_until(lambda: self._output_ready(proc), 15, f"sway's {self.WIDTH}x{self.HEIGHT} output")
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))
        self._start_keyboard()

    def _start_keyboard(self):
        # A desktop has a keyboard all the time. Without one Qt takes the activation
        # from the compositor's "activated" state, and the keyboard that wtype brings
        # for each key would switch it to and fro. This one only waits.
        proc = self.spawn("keyboard", ["wtype", "-s", "2000000000"])

        def attached():
            if proc.poll() is not None:
                raise DesktopError(f"wtype exited with {proc.returncode}")
            inputs = json.loads(self.run("swaymsg", "--raw", "--type", "get_inputs").stdout)
            return any(device.get("type") == "keyboard" for device in inputs)

        try:
            wait_until(attached, 15, "a virtual keyboard on sway's seat")
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))

    def _output_ready(self, proc):
        if proc.poll() is not None:
            raise DesktopError(f"sway exited with {proc.returncode}")
        outputs = json.loads(self.run("swaymsg", "--raw", "--type", "get_outputs").stdout)
        return any(output.get("active") and output["rect"]["width"] == self.WIDTH
                   and output["rect"]["height"] == self.HEIGHT for output in outputs)

    def windows(self):
        """sway's windows, each with its title, pid, app_id, shell, focused, and rect: where its
        contents lie on the screen."""
        tree = json.loads(self.run("swaymsg", "--raw", "--type", "get_tree").stdout)
        found, pending = [], [tree]
        while pending:
            node = pending.pop()
            pending.extend(node.get("nodes", []) + node.get("floating_nodes", []))
            if node.get("pid"):
                outer, inner = node["rect"], node["window_rect"]
                found.append({"title": node.get("name"), "pid": node["pid"], "app_id": node.get("app_id"),
                              "shell": node.get("shell"), "focused": node.get("focused"),
                              "rect": (outer["x"] + inner["x"], outer["y"] + inner["y"],
                                       inner["width"], inner["height"])})
        return found

    def window(self, pid, title):
        """sway's one window of the program of that pid with that title."""
        def one():
            found = [window for window in self.windows() if window["pid"] == pid and window["title"] == title]
            return found[0] if len(found) == 1 else None
        return wait_until(one, 10, f"the compositor to show the window titled {title!r}")

    def finds_windows(self, env):
        return False

    def extents(self, acc, pid):
        return placed_in_window(acc, lambda window: self.window(pid, window.name)["rect"][:2])

    def frame_place(self, window, pid):
        return self.window(pid, window.name)["rect"][:2]

    def key(self, keys):
        *modifiers, key = keys.split("+")
        modifiers = [_WTYPE_MODIFIERS.get(name.lower(), name.lower()) for name in modifiers]
        argv = ["wtype"]
        for name in modifiers:
            argv += ["-M", name]
        argv += ["-k", key]
        for name in reversed(modifiers):
            argv += ["-m", name]
        self.run(*argv)

    def click_at(self, x, y):
        raise DesktopError("the headless sway has no pointer: use accessible actions")

    def click(self, acc, pid):
        """The Press action sent, without waiting for it to return: an action does not return before
        the modal box it opens has closed."""
        from ..accessible import action_index
        _, index = action_index(acc, "Press")
        address = self.run("dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                           "/org/a11y/bus", "org.a11y.Bus.GetAddress", timeout=10).stdout.decode().strip()
        self.run("dbus-send", "--type=method_call", f"--bus={address}", f"--dest={acc.app.bus_name}",
                 acc.path, "org.a11y.atspi.Action.DoAction", f"int32:{index}")

    def park_pointer(self):
        pass  # no pointer to park

    def screenshot(self):
        return Screen.from_ppm(self.run("grim", "-t", "ppm", "-", timeout=30).stdout)
