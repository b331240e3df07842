# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""A private desktop for driving the real program from outside.

On X11: Xvfb on a display it picks itself and a window manager, openbox unless
another of WINDOW_MANAGERS is named, or none (window_manager=False). On Wayland:
sway on its headless backend, on a runtime folder and socket of its own. GNOME:
GNOME Shell on a headless virtual monitor, with its Xwayland, input through
mutter's remote-desktop API and pictures through the Shell's screenshot API, on
a system bus of its own. KWin: KWin on its virtual backend, input through its
fake-input protocol and pictures through its ScreenShot2 API. Each with a session D-Bus and the accessibility bus,
unless left out (buses=False), each piece in its own process group so that
stopping one stops whatever it spawned.
Every wait has a deadline; a piece that does not come up raises DesktopError
with what went wrong and the tail of its log.
"""

import contextlib
import glob
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X
from Xlib import display as xdisplay

from .screen import Screen
from .waiting import DesktopError, wait_until


def _dying_with_parent(argv):
    # Killed along with the test, should the test itself be killed.
    return ["setpriv", "--pdeathsig", "KILL", "--"] + list(argv)


def _require(tool, package):
    path = shutil.which(tool)
    if not path:
        raise DesktopError(f"{tool} not found: install the Debian package {package} (scripts/deps)")
    return path


def _remove_display_files(display):
    """What an X server that did not end by itself leaves behind: its socket and lock file."""
    number = display.lstrip(":")
    for left in (f"/tmp/.X11-unix/X{number}", f"/tmp/.X{number}-lock"):
        if os.path.lexists(left):
            os.remove(left)


def _first_existing(paths, package):
    for path in paths:
        if os.access(path, os.X_OK):
            return path
    raise DesktopError(f"{paths[0]} not found: install the Debian package {package} (scripts/deps)")


SERVERS = ("x11", "wayland", "gnome", "kwin")

# The X11 window managers of Debian's desktops: how each is started, and its package.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], "openbox"),
    "mutter": (["mutter", "--x11", "--replace", "--sm-disable"], "mutter"),  # GNOME's X11 session
    "kwin_x11": (["kwin_x11", "--replace"], "kwin-x11"),  # KDE's
    "xfwm4": (["xfwm4", "--replace", "--sm-client-disable"], "xfwm4"),  # Xfce's
}


class VirtualDesktop:
    WIDTH, HEIGHT = 1024, 768

    def __init__(self, server="x11", buses=True, window_manager=True, scale=1):
        if server not in SERVERS:
            raise ValueError(f"server {server!r}: one of {', '.join(SERVERS)}")
        self.window_manager_name = "openbox" if window_manager is True else window_manager or None
        if self.window_manager_name and self.window_manager_name not in WINDOW_MANAGERS:
            raise ValueError(f"window manager {window_manager!r}: one of {', '.join(WINDOW_MANAGERS)}")
        self.server = server
        self.buses = buses or server in ("gnome", "kwin")  # the session D-Bus and the accessibility bus
        self.scale = scale  # GNOME: the virtual monitor's scale
        self._shell = None  # GNOME, KWin: the test's own connection to the session bus
        self._fake_input = None  # KWin: the helper that takes pointer and key commands
        self._input = None  # GNOME: the remote-desktop session's object path
        self.window_manager = bool(self.window_manager_name) and server == "x11"  # sway is its own
        self.display = None  # the X display, or the Wayland socket's name
        self.env = None
        self.scratch = tempfile.mkdtemp(prefix="vorlenta-desktop-")
        self._procs = []  # (name, Popen, log path), in start order

    @property
    def wayland(self):
        return self.server == "wayland"

    @property
    def gnome(self):
        return self.server == "gnome"

    @property
    def kwin(self):
        return self.server == "kwin"

    @property
    def x_scale(self):
        """GNOME: how many of the screen's pixels one of Xwayland's covers. At a fractional scale
        mutter gives X11 programs a screen of logical pixels and enlarges what they draw."""
        return 1 if self.scale == int(self.scale) else self.scale

    # ---- start and stop ----------------------------------------------------

    def start(self):
        try:
            if self.gnome:
                self._start_gnome_shell()
            elif self.kwin:
                self._start_kwin()
            elif self.wayland:
                self._start_compositor()
            else:
                self._start_xvfb()
            if self.buses and not (self.gnome or self.kwin):
                self._start_session_bus()
                self._start_accessibility_bus()
            if self.window_manager:
                self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        if self._shell:
            self._shell.close_sync(None)
            self._shell = self._input = None
        self._fake_input = None
        for name, proc, _ in reversed(self._procs):
            self._stop_group(proc)
        self._procs.clear()
        if self.gnome and self.env and "DISPLAY" in self.env:
            # mutter makes its Xwayland's display files itself, and leaves them when it is stopped.
            _remove_display_files(self.env["DISPLAY"])
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def spawn(self, name, argv, env=None, pass_fds=()):
        """Starts argv in its own process group, output to a log file."""
        log_path = os.path.join(self.scratch, f"{name}.log")
        log = open(log_path, "wb")
        try:
            # Own session and process group, so that a kill reaches what it spawns.
            proc = subprocess.Popen(_dying_with_parent(argv), env=env or self.env, stdin=subprocess.DEVNULL,
                                    stdout=log, stderr=subprocess.STDOUT, pass_fds=pass_fds,
                                    start_new_session=True)
        finally:
            log.close()
        self._procs.append((name, proc, log_path))
        return proc

    def _spawn_telling(self, name, argv, env, what, timeout=15):
        """Starts argv(fd) and returns the line it writes to fd once it is ready: how
        Xvfb tells the display it took and dbus-daemon its address, with nothing guessed."""
        read_end, write_end = os.pipe()
        try:
            proc = self.spawn(name, argv(write_end), env=env, pass_fds=(write_end,))
        finally:
            os.close(write_end)
        told = b""
        try:
            deadline = time.monotonic() + timeout
            while not told.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
                chunk = os.read(read_end, 4096) if ready else b""
                if not chunk:  # the time is up, or it exited without a word
                    break
                told += chunk
        finally:
            os.close(read_end)
        if not told.endswith(b"\n"):
            try:
                proc.wait(timeout=1)
                self._fail(proc, f"{what} exited with {proc.returncode}")
            except subprocess.TimeoutExpired:
                self._fail(proc, f"{what} did not start within {timeout:g} s")
        return told.decode().strip()

    def said(self, lines=5):
        """What each piece last wrote, for a message on what went wrong."""
        return "\n".join(f"{name} said: {self.log_tail(proc, lines).strip() or '(nothing)'}"
                         for name, proc, _ in self._procs)

    def stop_process(self, proc):
        self._stop_group(proc)
        self._procs = [entry for entry in self._procs if entry[1] is not proc]

    def log_tail(self, proc, lines=40):
        for _, known, path in self._procs:
            if known is proc:
                try:
                    with open(path, "rb") as log:
                        return b"\n".join(log.read().splitlines()[-lines:]).decode(errors="replace")
                except OSError:
                    return ""
        return ""

    @staticmethod
    def _stop_group(proc):
        for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                pass
            try:
                proc.wait(timeout=grace)
                # The leader is gone; what it spawned into its group goes too.
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                return
            except subprocess.TimeoutExpired:
                continue

    def _fail(self, proc, message):
        tail = self.log_tail(proc)
        raise DesktopError(message + (f"\n--- its output:\n{tail}" if tail else ""))

    # ---- the pieces --------------------------------------------------------

    def _start_xvfb(self):
        xvfb = _require("Xvfb", "xvfb")
        tools = [("xdotool", "xdotool"), ("xwininfo", "x11-utils"), ("setpriv", "util-linux")]
        if self.window_manager:
            argv, package = WINDOW_MANAGERS[self.window_manager_name]
            tools += [(argv[0], package), ("xprop", "x11-utils")]
        for tool, package in tools:
            _require(tool, package)
        # Xvfb takes the first free display itself: no other desktop, started in
        # parallel, can take the same one between a look and a start.
        number = self._spawn_telling("xvfb", lambda fd: [xvfb, "-displayfd", str(fd), "-screen", "0",
                                                          f"{self.WIDTH}x{self.HEIGHT}x24", "-nolisten", "tcp",
                                                          "-br", "-noreset"],
                                     os.environ.copy(), "Xvfb")
        self.display = f":{number}"
        self.env = self._session_env(DISPLAY=self.display)

    def _session_env(self, **display):
        """The caller's environment without its desktop, on this desktop's own folders."""
        runtime = os.path.join(self.scratch, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("DBUS_", "AT_SPI_", "XDG_", "WAYLAND_", "QT_", "SWAY"))
               and key not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DESKTOP_SESSION")}
        env.update(XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(self.scratch, "config"),
                   XDG_CACHE_HOME=os.path.join(self.scratch, "cache"),
                   XDG_DATA_HOME=os.path.join(self.scratch, "data"),
                   GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1", **display)
        return env

    def _start_session_bus(self):
        daemon = _require("dbus-daemon", "dbus")
        _require("dbus-send", "dbus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._spawn_telling(
            "session-bus", lambda fd: [daemon, "--session", "--nofork", f"--print-address={fd}"], self.env,
            "the session D-Bus")

    def _bus_has(self, name):
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                                env=self.env, capture_output=True, text=True, timeout=10)
        return result.returncode == 0 and "boolean true" in result.stdout

    def _start_accessibility_bus(self):
        launcher = _first_existing(["/usr/libexec/at-spi-bus-launcher",
                                    "/usr/lib/at-spi2-core/at-spi-bus-launcher"], "at-spi2-core")
        proc = self.spawn("accessibility-bus", [launcher, "--launch-immediately"])
        try:
            wait_until(lambda: proc.poll() is None and self._bus_has("org.a11y.Bus"), 15,
                       "the accessibility bus launcher to own org.a11y.Bus")
        except AssertionError as error:
            self._fail(proc, str(error))

    def _start_window_manager(self):
        name = self.window_manager_name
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

    def kill_x_server(self):
        """Kills Xvfb at once, as a crash does; nothing on this desktop works after it."""
        for name, proc, _ in self._procs:
            if name == "xvfb":
                proc.kill()
                proc.wait(timeout=10)
        _remove_display_files(self.display)

    def start_window_manager(self):
        self._start_window_manager()
        self.window_manager = True

    # As desktops do, Alt+F4 closes the focused window; a window asking to be
    # activated is given the focus. No Xwayland: nothing can fall back to X11.
    SWAY_CONFIG = f"""\
xwayland disable
output * mode {WIDTH}x{HEIGHT}
default_border none
default_floating_border none
focus_on_window_activation focus
bindsym Mod1+F4 kill
"""

    def _start_compositor(self):
        sway = _require("sway", "sway")
        for tool, package in (("swaymsg", "sway"), ("wtype", "wtype"), ("grim", "grim"),
                              ("unshare", "util-linux"), ("setpriv", "util-linux")):
            _require(tool, package)
        env = self._session_env()
        config = os.path.join(self.scratch, "sway.conf")
        with open(config, "w") as out:
            out.write(self.SWAY_CONFIG)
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

    # ---- GNOME Shell ---------------------------------------------------------

    def _start_gnome_shell(self):
        shell = _require("gnome-shell", "gnome-shell")
        _require("Xwayland", "xwayland")
        daemon = _require("dbus-daemon", "dbus")
        self.env = self._session_env(XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="wayland", HOME=self.scratch)
        # No animations: a window that the Shell is still zooming in takes a click elsewhere.
        settings = os.path.join(self.env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "keyfile"), "w") as out:
            out.write("[org/gnome/desktop/interface]\nenable-animations=false\n")
            if self.scale != int(self.scale):  # mutter 43 scales only by whole numbers unless asked
                out.write("[org/gnome/mutter]\nexperimental-features=['scale-monitor-framebuffer']\n")
        self.env["GSETTINGS_BACKEND"] = "keyfile"
        # The Shell asks logind about the session; on a bus of its own nobody answers.
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self._spawn_telling(
            "system-bus", lambda fd: [daemon, "--session", "--nofork", f"--print-address={fd}"], self.env,
            "a private system bus")
        self._start_session_bus()
        self._start_accessibility_bus()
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

    def _start_x_settings(self):
        # As the session does once Xwayland runs: X11 programs read the scale
        # from the X resources that GNOME's settings daemon keeps.
        daemon = _first_existing(["/usr/libexec/gsd-xsettings"], "gnome-settings-daemon")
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

    def _call(self, name, path, interface, method, args=None, timeout=15):
        return self._shell.call_sync(name, path, interface, method, args, None, 0, int(timeout * 1000),
                                     None).unpack()

    def _connect_to_session_bus(self):
        try:
            import gi
            gi.require_version("Gio", "2.0")
            from gi.repository import Gio
        except (ImportError, ValueError) as error:
            raise DesktopError(f"GLib for Python is missing ({error}): install python3-gi")
        self._shell = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

    def _connect_to_shell(self):
        self._connect_to_session_bus()
        from gi.repository import GLib
        # The Shell lets only its own tools take pictures and list windows; the test takes their names.
        for name in ("org.gnome.Screenshot", "org.freedesktop.impl.portal.desktop.gnome"):
            self._call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                       GLib.Variant("(su)", (name, 4)))
        wait_until(lambda: self._bus_has("org.gnome.Mutter.RemoteDesktop") and self._bus_has("org.gnome.Shell"),
                   30, "mutter's remote desktop and the Shell on the session bus")

    def _start_remote_input(self):
        path, = self._call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                           "org.gnome.Mutter.RemoteDesktop", "CreateSession")
        self._input = path
        self._remote("Start")
        # Mutter loses the first key of a remote session: a Shift press goes first.
        self._gnome_key("shift")

    def _remote(self, method, signature=None, *args):
        from gi.repository import GLib
        self._call("org.gnome.Mutter.RemoteDesktop", self._input, "org.gnome.Mutter.RemoteDesktop.Session", method,
                   GLib.Variant(signature, args) if signature else None)

    def _shell_property(self, name):
        value, = self._call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
                            self._variant("(ss)", "org.gnome.Shell", name))
        return value

    @staticmethod
    def _variant(signature, *args):
        from gi.repository import GLib
        return GLib.Variant(signature, args)

    def _leave_overview(self):
        from gi.repository import GLib
        self._call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Set",
                   GLib.Variant("(ssv)", ("org.gnome.Shell", "OverviewActive", GLib.Variant("b", False))))
        return not self._shell_property("OverviewActive")

    def _scale_monitor(self):
        from gi.repository import GLib
        config = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                  "org.gnome.Mutter.DisplayConfig")
        serial, monitors, _, _ = self._call(*config, "GetCurrentState")
        (connector, _, _, _), modes, _ = monitors[0]
        mode = next(mode for mode in modes if mode[6].get("is-current"))
        if self.scale not in mode[5]:
            raise DesktopError(f"mutter offers the scales {mode[5]} on its virtual monitor, not {self.scale}")
        self._call(*config, "ApplyMonitorsConfig", GLib.Variant(
            "(uua(iiduba(ssa{sv}))a{sv})",
            (serial, 1, [(0, 0, float(self.scale), 0, True, [(connector, mode[0], {})])], {})))

    def _gnome_key(self, keys):
        *modifiers, key = keys.split("+")
        syms = [_KEYSYMS.get(name.lower(), 0) for name in modifiers]  # xdotool's names
        syms.append(_KEYSYMS.get(key.lower()) or _KEYSYMS.get(key) or ord(key))
        if not all(syms):
            raise DesktopError(f"no keysym for {keys!r}")
        for sym in syms:
            self._remote("NotifyKeyboardKeysym", "(ub)", sym, True)
        for sym in reversed(syms):
            self._remote("NotifyKeyboardKeysym", "(ub)", sym, False)

    def _gnome_pointer_to(self, x, y):
        # Without a screen-cast stream the remote pointer moves only relative to
        # where it is; from a corner of the screen that is where it goes. Not the
        # top-left one: pushed there, the pointer opens the Shell's overview.
        right, bottom = round(self.WIDTH * self.scale) - 1, round(self.HEIGHT * self.scale) - 1
        self._remote("NotifyPointerMotionRelative", "(dd)", 10.0 * right, 10.0 * bottom)
        # Mutter multiplies a relative motion by the monitor's scale.
        self._remote("NotifyPointerMotionRelative", "(dd)", (x - right) / self.scale, (y - bottom) / self.scale)

    def _gnome_click(self):
        self._remote("NotifyPointerButton", "(ib)", _BUTTON_LEFT, True)
        time.sleep(0.1)  # held as a hand holds it: a press and release at once are now and then lost
        self._remote("NotifyPointerButton", "(ib)", _BUTTON_LEFT, False)

    def _gnome_screenshot(self):
        path = os.path.join(self.scratch, "screen.png")
        done, _ = self._call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                             "org.gnome.Shell.Screenshot", "Screenshot", self._variant("(bbs)", False, False, path),
                             timeout=30)
        if not done:
            raise DesktopError("GNOME Shell took no screenshot")
        return Screen.from_png_file(path)

    # ---- KWin ----------------------------------------------------------------

    # No animations, as on GNOME; no screen edge that opens anything under a parked pointer.
    KWIN_CONFIG = {
        "kdeglobals": "[KDE]\nAnimationDurationFactor=0\n",
        "kwinrc": "[Effect-overview]\nBorderActivate=9\n[ElectricBorders]\n"
                  + "".join(f"{edge}=None\n" for edge in ("Top", "TopRight", "Right", "BottomRight", "Bottom",
                                                             "BottomLeft", "Left", "TopLeft")),
    }

    def _start_kwin(self):
        installed = _require("kwin_wayland", "kwin-wayland")
        helper = os.environ.get("VORLENTA_KWIN_FAKE_INPUT")
        if not helper or not os.access(helper, os.X_OK):
            raise DesktopError("VORLENTA_KWIN_FAKE_INPUT names no kwin_fake_input (the one of the build tree)")
        self.env = self._session_env(XDG_CURRENT_DESKTOP="KDE", XDG_SESSION_TYPE="wayland", HOME=self.scratch)
        for name, text in self.KWIN_CONFIG.items():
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
        self._start_session_bus()
        self._start_accessibility_bus()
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
                os.path.join(self.env["XDG_RUNTIME_DIR"], socket_name)) or self._kwin_exited(proc), 30,
                "KWin's Wayland socket")
            self.display = socket_name
            self.env["WAYLAND_DISPLAY"] = socket_name
            self._connect_to_session_bus()
            wait_until(lambda: self._bus_has("org.kde.KWin") or self._kwin_exited(proc), 30,
                       "KWin on the session bus")
            self._start_fake_input(helper)
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))

    @staticmethod
    def _kwin_exited(proc):
        if proc.poll() is not None:
            raise DesktopError(f"kwin_wayland exited with {proc.returncode}")
        return False

    def _start_fake_input(self, helper):
        log_path = os.path.join(self.scratch, "fake-input.log")
        with open(log_path, "wb") as log:
            proc = subprocess.Popen(_dying_with_parent([helper]), env=self.env, stdin=subprocess.PIPE,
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

    def _kwin_key(self, keys):
        codes = [_EVDEV_KEYS.get(name.lower()) for name in keys.split("+")]
        if not all(codes):
            raise DesktopError(f"no key code for {keys!r}")
        for code in codes:
            self._fake("key", code, 1)
        for code in reversed(codes):
            self._fake("key", code, 0)

    def _kwin_click(self, x, y):
        self._fake("move", x / self.scale, y / self.scale)
        self._fake("button", _BUTTON_LEFT, 1)
        time.sleep(0.1)  # held as a hand holds it
        self._fake("button", _BUTTON_LEFT, 0)

    def _kwin_screenshot(self):
        from gi.repository import Gio, GLib
        read_end, write_end = os.pipe()
        fds = Gio.UnixFDList.new()
        try:
            fds.append(write_end)
        finally:
            os.close(write_end)
        try:
            (said,), _ = self._shell.call_with_unix_fd_list_sync(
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

    def kwin_windows(self):
        """KWin: its windows, each with its title, app_id (the desktop entry) and frame: where
        the window with its frame lies on the screen."""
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

    # ---- working on the display ----------------------------------------------

    def run(self, *argv, timeout=15):
        return subprocess.run(list(argv), env=self.env, check=True, capture_output=True, timeout=timeout)

    def xdotool(self, *args):
        if self.wayland:
            raise DesktopError("xdotool drives X11 only: on Wayland use key(), and accessible actions for clicks")
        self.run("xdotool", *args)

    def own_clipboard(self, path):
        """xclip holding the file's text as the clipboard, until it is stopped (stop_process)."""
        proc = self.spawn("xclip", [_require("xclip", "xclip"), "-selection", "clipboard", "-quiet", "-i", path])
        try:
            wait_until(lambda: proc.poll() is None
                       and self.run("xclip", "-selection", "clipboard", "-o", "-t", "TARGETS").stdout,
                       15, "xclip to own the clipboard")
        except AssertionError as error:
            self.stop_process(proc)
            raise DesktopError(str(error))
        return proc

    def key(self, keys):
        """Presses and releases one combination in xdotool's notation, such as alt+F4."""
        if self.gnome:
            self._gnome_key(keys)
            return
        if self.kwin:
            self._kwin_key(keys)
            return
        if not self.wayland:
            self.run("xdotool", "key", keys)
            return
        *modifiers, key = keys.split("+")
        modifiers = [_WTYPE_MODIFIERS.get(name.lower(), name.lower()) for name in modifiers]
        argv = ["wtype"]
        for name in modifiers:
            argv += ["-M", name]
        argv += ["-k", key]
        for name in reversed(modifiers):
            argv += ["-m", name]
        self.run(*argv)

    def screenshot(self):
        """The whole screen as a Screen of RGB pixels."""
        if self.gnome:
            return self._gnome_screenshot()
        if self.kwin:
            return self._kwin_screenshot()
        if self.wayland:
            return Screen.from_ppm(self.run("grim", "-t", "ppm", "-", timeout=30).stdout)
        with contextlib.closing(xdisplay.Display(self.display)) as server:
            return Screen.from_x_server(server, self.WIDTH, self.HEIGHT)

    def click_at(self, x, y, x_window=None):
        """A left click at x, y on the screen, through the desktop's own input: the
        headless sway has no pointer. GNOME: on the X window x_window (an id as xdotool
        gives it), the click waits until Xwayland has the pointer there, over that window."""
        if self.gnome:
            self._gnome_pointer_to(x, y)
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
            self._gnome_click()
        elif self.kwin:
            self._kwin_click(x, y)
        elif self.wayland:
            raise DesktopError("the headless sway has no pointer: use accessible actions")
        else:
            self.run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def move_pointer(self, x, y):
        """GNOME: the pointer to x, y on the screen, with no click."""
        if not self.gnome:
            raise DesktopError("the pointer is moved on its own on GNOME only")
        self._gnome_pointer_to(x, y)

    def park_pointer(self):
        """The pointer in a corner of the screen, where it leaves no hint standing."""
        if self.gnome:  # where it opens no overview
            self._gnome_pointer_to(round(self.WIDTH * self.scale) - 1, round(self.HEIGHT * self.scale) - 1)
        elif self.kwin:
            self._fake("move", self.WIDTH - 1, self.HEIGHT - 1)
        elif not self.wayland:
            self.run("xdotool", "mousemove", "0", "0")

    def geometry(self, window):
        """X11: where a window's own area lies on the screen, as (x, y, width, height)."""
        said = self.run("xwininfo", "-id", window).stdout.decode()
        return tuple(int(re.search(rf"^\s*{name}:\s*(-?\d+)$", said, re.M).group(1)) for name in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame(self, window):
        """X11: where a window lies on the screen with its frame, as (x, y, width, height)."""
        x, y, width, height = self.geometry(window)
        left = right = top = bottom = 0
        if self.window_manager or self.gnome:
            # "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 1": what the frame adds on each side.
            said = self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout.decode()
            if "=" in said:
                left, right, top, bottom = (int(n) for n in said.split("=", 1)[1].split(","))
        return (x - left, y - top, width + left + right, height + top + bottom)

    def windows(self):
        """Wayland: the compositor's windows, each with its title, pid, app_id, shell,
        focused, and rect: where its contents lie on the screen."""
        if not self.wayland:
            raise DesktopError("the window list is read from sway")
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


_WTYPE_MODIFIERS = {"control": "ctrl", "super": "logo", "meta": "logo"}
_KEYSYMS = {"alt": 0xFFE9, "ctrl": 0xFFE3, "control": 0xFFE3, "shift": 0xFFE1, "super": 0xFFEB, "f4": 0xFFC1,
            "f10": 0xFFC7, "escape": 0xFF1B, "return": 0xFF0D, "tab": 0xFF09, "space": 0x20}
_BUTTON_LEFT = 0x110  # BTN_LEFT of linux/input-event-codes.h
# Key codes of linux/input-event-codes.h, by xdotool's names.
_EVDEV_KEYS = {"escape": 1, "tab": 15, "return": 28, "ctrl": 29, "control": 29, "shift": 42, "alt": 56,
               "space": 57, "f4": 62, "f10": 68, "super": 125,
               **{letter: code for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44))
                  for code, letter in enumerate(row, first)}}


def resident_kb(pid, field="VmRSS"):
    """A process's resident memory, or with field="VmHWM" its peak, in kB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise DesktopError(f"no {field} for process {pid}")
