# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""What every desktop has: its scratch folder and environment, its pieces each in a process
group of its own (so that stopping one stops whatever it spawned), the session D-Bus and the
accessibility bus. Every wait has a deadline; a piece that does not come up raises DesktopError
with what went wrong and the tail of its log."""

import glob
import os
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from ..waiting import DesktopError, wait_until

BUTTON_LEFT = 0x110  # BTN_LEFT of linux/input-event-codes.h


def dying_with_parent(argv):
    # Killed along with the test, should the test itself be killed.
    return ["setpriv", "--pdeathsig", "KILL", "--"] + list(argv)


def require(tool, package):
    path = shutil.which(tool)
    if not path:
        raise DesktopError(f"{tool} not found: install the Debian package {package} (scripts/deps)")
    return path


def first_existing(paths, package):
    for path in paths:
        if os.access(path, os.X_OK):
            return path
    raise DesktopError(f"{paths[0]} not found: install the Debian package {package} (scripts/deps)")


def remove_display_files(display):
    """What an X server that did not end by itself leaves behind: its socket and lock file."""
    number = display.lstrip(":")
    for left in (f"/tmp/.X11-unix/X{number}", f"/tmp/.X{number}-lock"):
        try:
            os.remove(left)
        except FileNotFoundError:
            pass  # never made, or removed meanwhile by the server of another suite, ending


def lock_is_stale(number):
    """Whether the display's lock names a process that has ended. No lock, or one that is not an X
    server's of ours to judge, is not stale."""
    try:
        with open(f"/tmp/.X{number}-lock", encoding="ascii") as text:
            os.kill(int(text.read().strip()), 0)
    except ProcessLookupError:
        return True
    except (OSError, ValueError):
        return False
    return False


def remove_stale_display_files():
    """The display files of every X server that has ended without removing them: killed after its grace, or
    an Xwayland its compositor took along. A lock whose process is gone, or a socket without a lock that
    no server listens on, is stale, as X servers themselves take it. Other suites' servers start and stop
    meanwhile: a server writes its lock before it makes its socket, so a display whose lock names a
    running process is left alone, though its socket may not listen yet."""
    for lock in glob.glob("/tmp/.X*-lock"):
        number = lock[len("/tmp/.X"):-len("-lock")]
        if lock_is_stale(number):
            remove_display_files(number)
    for path in glob.glob("/tmp/.X11-unix/X*"):
        number = path[len("/tmp/.X11-unix/X"):]
        if os.path.lexists(f"/tmp/.X{number}-lock"):
            continue  # a running server's: stale locks are gone by now
        # Not waited on: a socket that accepts nothing for now (one of GNOME Shell 43's, seen) keeps each probe
        # queued, and once its queue is full a connect waits for good.
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            probe.setblocking(False)
            try:
                probe.connect(path)
                continue
            except (ConnectionRefusedError, FileNotFoundError):
                pass
            except OSError:
                continue  # not ours to judge; a timeout among them
        # Asked after the refusal: a server starting since has its lock by now.
        if not os.path.lexists(f"/tmp/.X{number}-lock"):
            remove_display_files(number)


def extents_of(acc):
    """Where acc lies as the program tells it: (x, y, width, height)."""
    from ..accessible import pyatspi
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def placed_in_window(acc, window_origin):
    """Where acc lies on the screen, for a Wayland client: it does not know where the compositor put
    its windows, only where acc lies within its own. window_origin(window) tells where the window's own
    area lies on the screen."""
    from ..accessible import top_level
    window = top_level(acc)
    x, y, width, height = extents_of(acc)
    origin_x, origin_y, _, _ = extents_of(window)
    left, top = window_origin(window)
    return left + x - origin_x, top + y - origin_y, width, height


class Desktop:
    """One kind of desktop. A subclass names its server and starts its pieces in _start(); the tests
    use start and stop, key, click and click_at, park_pointer, screenshot, extents and the program's
    environment (program_env)."""

    WIDTH, HEIGHT = 1024, 768
    server = None  # as --server names it
    window_manager = False  # X11: a window manager of the test's own runs
    scale = 1  # how many of the screen's pixels one of the program's covers
    # The Qt platform plugin the program is asked to take, or None where it picks one itself.
    qt_platform = None

    def __init__(self):
        self.display = None  # the X display, or the Wayland socket's name
        self.env = None
        self.scratch = tempfile.mkdtemp(prefix="vorlenta-desktop-")
        self._procs = []  # (name, Popen, log path), in start order
        self._bus = None  # the test's own connection to the session bus, where it calls the desktop

    # ---- start and stop ----------------------------------------------------

    def start(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def _start(self):
        raise NotImplementedError

    def stop(self):
        if self._bus:
            self._bus.close_sync(None)
            self._bus = None
        for _, proc, _ in reversed(self._procs):
            self._stop_group(proc)
        self._procs.clear()
        remove_stale_display_files()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # ---- the processes -------------------------------------------------------

    def spawn(self, name, argv, env=None, pass_fds=()):
        """Starts argv in its own process group, output to a log file."""
        log_path = os.path.join(self.scratch, f"{name}.log")
        log = open(log_path, "wb")
        try:
            # Own session and process group, so that a kill reaches what it spawns.
            proc = subprocess.Popen(dying_with_parent(argv), env=env or self.env, stdin=subprocess.DEVNULL,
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

    def _start_xvfb(self, width, height):
        """Xvfb with a screen of width × height on a display it picks itself, which it names: no other
        desktop, started in parallel, can take the same one between a look and a start."""
        xvfb = require("Xvfb", "xvfb")
        number = self._spawn_telling("xvfb", lambda fd: [xvfb, "-displayfd", str(fd), "-screen", "0",
                                                          f"{width}x{height}x24", "-nolisten", "tcp", "-br",
                                                          "-noreset"],
                                     os.environ.copy(), "Xvfb")
        return f":{number}"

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

    def run(self, *argv, timeout=15):
        return subprocess.run(list(argv), env=self.env, check=True, capture_output=True, timeout=timeout)

    # ---- the environment and the buses -----------------------------------------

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

    def program_env(self, extra=None):
        """The environment the program under test is started with: on this desktop, its accessibility
        bridge on, on the platform plugin the desktop asks for; extra adds a user's own settings."""
        env = dict(self.env, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if self.qt_platform:
            env["QT_QPA_PLATFORM"] = self.qt_platform
        env.update(extra or {})
        return env

    def _start_buses(self):
        """The session D-Bus and, on it, the accessibility bus."""
        daemon = require("dbus-daemon", "dbus")
        require("dbus-send", "dbus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._spawn_telling(
            "session-bus", lambda fd: [daemon, "--session", "--nofork", f"--print-address={fd}"], self.env,
            "the session D-Bus")
        launcher = first_existing(["/usr/libexec/at-spi-bus-launcher",
                                   "/usr/lib/at-spi2-core/at-spi-bus-launcher"], "at-spi2-core")
        proc = self.spawn("accessibility-bus", [launcher, "--launch-immediately"])
        try:
            wait_until(lambda: proc.poll() is None and self._bus_has("org.a11y.Bus"), 15,
                       "the accessibility bus launcher to own org.a11y.Bus")
        except AssertionError as error:
            self._fail(proc, str(error))

    def _bus_has(self, name):
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                                env=self.env, capture_output=True, text=True, timeout=10)
        return result.returncode == 0 and "boolean true" in result.stdout

    def _bus_starts(self, name):
        """Whether the session bus starts the owner of name itself when it is first called."""
        said = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                               "/org/freedesktop/DBus", "org.freedesktop.DBus.ListActivatableNames"],
                              env=self.env, capture_output=True, text=True, timeout=10, check=True).stdout
        return f'"{name}"' in said

    def _connect_to_session_bus(self):
        try:
            import gi
            gi.require_version("Gio", "2.0")
            from gi.repository import Gio
        except (ImportError, ValueError) as error:
            raise DesktopError(f"GLib for Python is missing ({error}): install python3-gi")
        self._bus = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

    def _call(self, name, path, interface, method, args=None, timeout=15):
        return self._bus.call_sync(name, path, interface, method, args, None, 0, int(timeout * 1000),
                                   None).unpack()

    # ---- the program's windows ---------------------------------------------------

    def finds_windows(self, env):
        """Whether the program, started with env, tells where its windows lie on the screen: for a
        look at them (a compositing window manager shows a new window some frames later). A Wayland
        client's extents are not where it is on the screen."""
        return env.get("QT_QPA_PLATFORM") != "wayland"

    def extents(self, acc, pid):
        """Where acc, of the program of that pid, lies on the screen, in the screen's pixels."""
        raise NotImplementedError

    def frame_place(self, window, pid):
        """Where window, a top level of the program of that pid, stands with its frame, as the desktop
        tells it: (x, y)."""
        raise NotImplementedError

    # ---- input and pictures --------------------------------------------------------

    def key(self, keys):
        """Presses and releases one combination in xdotool's notation, such as alt+F4."""
        raise NotImplementedError

    def click_at(self, x, y):
        """A left click at x, y on the screen, through the desktop's own input."""
        raise NotImplementedError

    def click(self, acc, pid):
        """A left click in the middle of acc, the pointer parked after it."""
        x, y, width, height = self.extents(acc, pid)
        self.click_at(x + width // 2, y + height // 2)
        self.park_pointer()

    def park_pointer(self):
        """The pointer in a corner of the screen, where it leaves no hint standing."""
        raise NotImplementedError

    def screenshot(self):
        """The whole screen as a Screen of RGB pixels."""
        raise NotImplementedError
