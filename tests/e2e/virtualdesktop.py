"""A private X desktop for driving the real program from outside.

Xvfb on a free display, openbox, a session D-Bus and the accessibility bus,
each in its own process group so that stopping one stops whatever it
spawned. Every wait has a deadline; a piece that does not come up raises
DesktopError with what went wrong and the tail of its log.
"""

import os
import random
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import time


class DesktopError(RuntimeError):
    pass


def wait_until(probe, timeout, what, interval=0.05):
    """Polls probe() until it returns something truthy; returns that value.
    A failed assertion or a DesktopError in probe() ends the wait at once."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except (AssertionError, DesktopError):
            raise
        except Exception as error:  # the thing waited for may not exist yet
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(interval)


def _dying_with_parent(argv):
    # Killed along with the test, should the test itself be killed.
    return ["setpriv", "--pdeathsig", "KILL", "--"] + list(argv)


def _require(tool, package):
    path = shutil.which(tool)
    if not path:
        raise DesktopError(f"{tool} not found: install the Debian package {package} (scripts/deps)")
    return path


def _first_existing(paths, package):
    for path in paths:
        if os.access(path, os.X_OK):
            return path
    raise DesktopError(f"{paths[0]} not found: install the Debian package {package} (scripts/deps)")


class VirtualDesktop:
    WIDTH, HEIGHT = 1024, 768

    def __init__(self):
        self.display = None
        self.env = None
        self.scratch = tempfile.mkdtemp(prefix="vorlenta-desktop-")
        self._procs = []  # (name, Popen, log path), in start order

    # ---- start and stop ----------------------------------------------------

    def start(self):
        try:
            self._start_xvfb()
            self._start_session_bus()
            self._start_accessibility_bus()
            self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        for name, proc, _ in reversed(self._procs):
            self._stop_group(proc)
        self._procs.clear()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def spawn(self, name, argv, env=None):
        """Starts argv in its own process group, output to a log file."""
        log_path = os.path.join(self.scratch, f"{name}.log")
        log = open(log_path, "wb")
        try:
            # Own session and process group, so that a kill reaches what it spawns.
            proc = subprocess.Popen(_dying_with_parent(argv), env=env or self.env, stdin=subprocess.DEVNULL,
                                    stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        finally:
            log.close()
        self._procs.append((name, proc, log_path))
        return proc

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
        for tool, package in (("openbox", "openbox"), ("xdotool", "xdotool"), ("import", "imagemagick"),
                              ("xprop", "x11-utils"), ("dbus-send", "dbus"), ("setpriv", "util-linux")):
            _require(tool, package)
        # Well away from the low numbers that people start by hand.
        candidates = list(range(100, 900))
        random.shuffle(candidates)
        tried = []
        for number in candidates[:8]:
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            proc = self.spawn(f"xvfb-{number}", [xvfb, f":{number}", "-screen", "0",
                                                  f"{self.WIDTH}x{self.HEIGHT}x24", "-nolisten", "tcp",
                                                  "-br", "-noreset"], env=os.environ.copy())
            state = self._x_server_state(proc, number, timeout=15)
            if state == "ready":
                self.display = f":{number}"
                break
            tried.append(f":{number} ({self.log_tail(proc, 5).strip() or 'no output'})")
            self.stop_process(proc)
            if state == "silent":  # another number would not help
                raise DesktopError(f"Xvfb :{number} neither came up nor exited within 15 s: {tried[-1]}")
        else:
            raise DesktopError("could not start Xvfb on a free display; tried " + "; ".join(tried))

        runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("DBUS_", "AT_SPI_", "XDG_", "WAYLAND_", "QT_"))
               and key not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DESKTOP_SESSION")}
        env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(self.scratch, "config"),
                   XDG_CACHE_HOME=os.path.join(self.scratch, "cache"),
                   XDG_DATA_HOME=os.path.join(self.scratch, "data"),
                   GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        self.env = env

    @staticmethod
    def _x_server_state(proc, number, timeout):
        path = f"/tmp/.X11-unix/X{number}"
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if proc.poll() is not None:
                return "exited"
            if os.path.exists(path):
                with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
                    try:
                        probe.connect(path)
                        return "ready"
                    except OSError:
                        pass
            time.sleep(0.05)
        return "silent"

    def _start_session_bus(self):
        daemon = _require("dbus-daemon", "dbus")
        read_end, write_end = os.pipe()
        log_path = os.path.join(self.scratch, "session-bus.log")
        with open(log_path, "wb") as log:
            proc = subprocess.Popen(_dying_with_parent([daemon, "--session", "--nofork",
                                                        f"--print-address={write_end}"]),
                                    env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                    pass_fds=(write_end,), start_new_session=True)
        os.close(write_end)
        self._procs.append(("session-bus", proc, log_path))
        try:
            ready, _, _ = select.select([read_end], [], [], 15)
            address = os.read(read_end, 4096).decode().strip() if ready else ""
        finally:
            os.close(read_end)
        if not address:
            self._fail(proc, "the session D-Bus did not start within 15 s")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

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
        proc = self.spawn("openbox", ["openbox", "--sm-disable"])

        def managed():
            if proc.poll() is not None:
                raise DesktopError("openbox exited")
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 capture_output=True, text=True, timeout=10).stdout
            return "window id" in out

        try:
            wait_until(managed, 15, "openbox to manage the display")
        except (AssertionError, DesktopError) as error:
            self._fail(proc, str(error))

    def stop_window_manager(self):
        """Leaves the display with no window manager, as if none had ever run, until start_window_manager."""
        for name, proc, _ in list(self._procs):
            if name == "openbox":
                self.stop_process(proc)
        # What a window manager announces on the root window, lest a program take it as still running.
        for prop in ("_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"):
            self.run("xprop", "-root", "-remove", prop)

    def start_window_manager(self):
        self._start_window_manager()

    # ---- working on the display ----------------------------------------------

    def run(self, *argv, timeout=15):
        return subprocess.run(list(argv), env=self.env, check=True, capture_output=True, timeout=timeout)

    def xdotool(self, *args):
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

    def screenshot(self):
        """The whole screen as a Screen of RGB pixels."""
        data = self.run("import", "-window", "root", "-depth", "8", "rgb:-", timeout=30).stdout
        return Screen(data, self.WIDTH, self.HEIGHT)


def resident_kb(pid, field="VmRSS"):
    """A process's resident memory, or with field="VmHWM" its peak, in kB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise DesktopError(f"no {field} for process {pid}")


class Screen:
    def __init__(self, data, width, height):
        if len(data) != width * height * 3:
            raise DesktopError(f"screenshot of {len(data)} bytes, expected {width}x{height} RGB")
        self.data, self.width, self.height = data, width, height

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])
