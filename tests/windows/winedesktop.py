#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""A Windows desktop under Wine: Xvfb with openbox over it, and a fresh Wine
prefix on that display, with Comic Neue standing in for "Comic Sans MS".

The desktop lives in one folder, which it is made in anew and leaves behind
only as its removal: the prefix, the X server's log, and the environment a
program is run with there. The Windows suites start it as a CTest fixture and
run each test through "run"; other tests may hold one as a context manager:

    with WineDesktop(folder) as desktop:
        subprocess.run(desktop.command(["vorlenta.exe"]), env=desktop.environment())

    winedesktop.py start FOLDER [--uia-standin DLL]
                                                 makes the desktop, leaves it running (DLL: the logging
                                                 stand-in for uiautomationcore.dll, put in its prefix)
    winedesktop.py run FOLDER [--path DIR]... [--log FILE] -- PROGRAM [ARG]...
                                                 runs a Windows program there (DIR: on its DLL search path;
                                                 FILE: its log, printed once it has ended)
    winedesktop.py stop FOLDER                   ends it and removes the folder
"""

import argparse
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from driver.uiastandin import install_uia_standin  # noqa: E402 (found through the path above)

# Wine's own stand-in for a font it lacks: the replacement is listed under the
# missing family's name, so that Qt's font database finds the family itself.
# (Windows' FontSubstitutes are not listed: there Qt falls back to another font.)
FONT_REPLACEMENTS = {"Comic Sans MS": "Comic Neue"}

# The window manager places and focuses the windows, and Wine draws their
# frames, as Windows does: the frame Qt is told of is the one on the screen.
X11_DRIVER = {"Decorated": "N"}

# No Mono or Gecko installer asked for while the prefix is made, no menu entries for the
# desktop; no debugging channels.
WINE_ENVIRONMENT = {"WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d", "WINEDEBUG": "-all",
                    "WINEARCH": "win64"}

STARTUP_TIMEOUT = 60  # seconds, for each of the X server, the window manager and the prefix


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"winedesktop: {what} did not happen within {timeout} s")
        time.sleep(0.1)


class WineDesktop:
    def __init__(self, folder, uia_standin=None):
        self.folder = os.path.abspath(folder)
        self.uia_standin = uia_standin
        self.state_file = os.path.join(self.folder, "desktop.json")
        self.state = None

    # The environment a Windows program runs with on this desktop.
    def environment(self, path=()):
        if self.state is None:
            with open(self.state_file, encoding="utf-8") as f:
                self.state = json.load(f)
        environment = dict(os.environ)
        environment.update(WINE_ENVIRONMENT)
        environment["DISPLAY"] = self.state["display"]
        environment["WINEPREFIX"] = self.state["prefix"]
        environment.pop("WAYLAND_DISPLAY", None)
        # What Wine, Mesa and openbox keep of their own goes with the desktop, not into the home folder.
        home = os.path.join(self.folder, "home")
        environment.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        if path:
            environment["WINEPATH"] = ";".join(windows_path(p) for p in path)
        return environment

    @staticmethod
    def command(arguments):
        return ["wine", *arguments]

    def run(self, arguments, path=()):
        """Runs a Windows program to its end, its output passed on; returns its exit status.

        The program's output goes through a pipe of this process's own: Wine's services, started by the first
        program, inherit its output and hold it open for as long as the desktop lives, and a caller waiting for
        the end of the output (CTest) would wait for them too."""
        program = subprocess.Popen(self.command(arguments), env=self.environment(path), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = program.stdout.fileno()
        while True:
            ended = program.poll() is not None
            readable, _, _ = select.select([output], [], [], 0 if ended else 0.1)
            if readable:
                chunk = os.read(output, 65536)
                if chunk:
                    sys.stdout.buffer.write(chunk)
                    sys.stdout.buffer.flush()
                    continue
            if ended or readable:
                break
        program.stdout.close()
        return program.wait()

    def start(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "home"))
        prefix = os.path.join(self.folder, "prefix")
        pids = []
        try:
            display, xvfb = start_xvfb(self.folder)
            pids.append(xvfb)
            self.state = {"display": display, "prefix": prefix, "pids": pids}
            self.save()
            environment = self.environment()
            openbox = subprocess.Popen(
                ["openbox", "--sm-disable"],
                env=environment,
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(self.folder, "openbox.log"), "wb"),
                start_new_session=True,
            )
            pids.append(openbox.pid)
            self.save()
            wait_for(lambda: window_manager_running(environment), STARTUP_TIMEOUT, "openbox's start")
            self.make_prefix(environment)
            # One server for every program run there, started now and apart from them: none holds a program's output
            # open after it ends.
            server = subprocess.Popen(["wineserver", "-f", "-p"], env=environment, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            pids.append(server.pid)
            self.save()
        except BaseException:
            self.stop()
            raise
        return self

    def make_prefix(self, environment):
        log = open(os.path.join(self.folder, "wineboot.log"), "wb")
        subprocess.run(["wineboot", "-i"], env=environment, check=True, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                       timeout=STARTUP_TIMEOUT)
        registry = os.path.join(self.folder, "settings.reg")
        with open(registry, "w", encoding="utf-8") as f:
            f.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n")
            for family, replacement in FONT_REPLACEMENTS.items():
                f.write(f'"{family}"="{replacement}"\n')
            f.write("\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n")
            for name, value in X11_DRIVER.items():
                f.write(f'"{name}"="{value}"\n')
        subprocess.run(["wine", "regedit", "/S", windows_path(registry)], env=environment, check=True,
                       stdin=subprocess.DEVNULL, stdout=log, stderr=log, timeout=STARTUP_TIMEOUT)
        if self.uia_standin:
            install_uia_standin(self.uia_standin, environment)
        # The registry is written out, and the prefix settled, once the server is gone.
        subprocess.run(["wineserver", "-w"], env=environment, check=True, timeout=STARTUP_TIMEOUT)

    def save(self):
        with open(self.state_file, "w", encoding="utf-8") as f:
            json.dump(self.state, f)

    def stop(self):
        if self.state is None and os.path.exists(self.state_file):
            self.environment()
        if self.state is not None:
            subprocess.run(["wineserver", "-k"], env=self.environment(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            for pid in reversed(self.state["pids"]):
                end_process(pid)
            remove_display_files(self.state["display"], self.state["pids"][0])
        shutil.rmtree(self.folder, ignore_errors=True)
        self.state = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exception):
        self.stop()


def windows_path(path):
    # Wine's drive Z: is the root of the file system.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def start_xvfb(folder):
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write,),
        stdin=subprocess.DEVNULL,
        stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(folder, "xvfb.log"), "wb"),
        start_new_session=True,
    )
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        raise RuntimeError("winedesktop: Xvfb did not start (see xvfb.log)")
    return ":" + number, xvfb.pid


def window_manager_running(environment):
    # openbox names itself on the root window once it manages the screen.
    result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=environment, capture_output=True,
                            text=True)
    return result.returncode == 0 and "window id" in result.stdout


def end_process(pid):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        wait_for(lambda: not process_alive(pid), 10, f"the end of process {pid}")
    except RuntimeError:
        os.kill(pid, signal.SIGKILL)
        wait_for(lambda: not process_alive(pid), 10, f"the end of process {pid}, killed")


def remove_display_files(display, server):
    """What the X server leaves behind when it had to be killed: its socket, and its lock file if it wrote one."""
    if process_alive(server):
        return
    number = display.lstrip(":")
    lock = f"/tmp/.X{number}-lock"
    try:
        with open(lock, encoding="ascii") as text:
            if int(text.read().strip()) != server:
                return  # another server's, started on that display since
    except FileNotFoundError:
        pass
    except (OSError, ValueError):
        return
    for left in (f"/tmp/.X11-unix/X{number}", lock):
        try:
            os.remove(left)
        except FileNotFoundError:
            pass


def process_alive(pid):
    try:
        # Reaped if it is our child; otherwise only asked after.
        if os.waitpid(pid, os.WNOHANG) != (0, 0):
            return False
    except ChildProcessError:
        pass
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as stat:
            # Ended, and only not yet reaped by a parent that is not us.
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except FileNotFoundError:
        return False


def main():
    # The program's own arguments, after "--", are not ours to read.
    ours, program = sys.argv[1:], []
    if "--" in ours:
        at = ours.index("--")
        ours, program = ours[:at], ours[at + 1:]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="action", required=True)
    start = commands.add_parser("start")
    start.add_argument("folder")
    start.add_argument("--uia-standin", help="the logging stand-in for uiautomationcore.dll, put in the prefix")
    commands.add_parser("stop").add_argument("folder")
    run = commands.add_parser("run")
    run.add_argument("folder")
    run.add_argument("--path", action="append", default=[])
    run.add_argument("--log", help="a file the program writes its log to, passed on once it has ended")
    arguments = parser.parse_args(ours)

    desktop = WineDesktop(arguments.folder, getattr(arguments, "uia_standin", None))
    if arguments.action == "start":
        desktop.start()
    elif arguments.action == "stop":
        desktop.stop()
    else:
        if not program:
            parser.error("run: no program given after --")
        if not os.path.exists(desktop.state_file):
            sys.exit(f"winedesktop: no desktop in {desktop.folder}: start one first")
        if arguments.log and os.path.exists(arguments.log):
            os.remove(arguments.log)
        status = desktop.run(program, arguments.path)
        if arguments.log and os.path.exists(arguments.log):
            with open(arguments.log, "rb") as f:
                shutil.copyfileobj(f, sys.stdout.buffer)
        sys.exit(status)


if __name__ == "__main__":
    main()
