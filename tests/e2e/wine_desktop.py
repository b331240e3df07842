# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Holds the Wine desktop of driver/desktops/wine.py for a whole test run, as a CTest fixture.

One process, started apart by "start" ("hold"), holds it until "stop": what the desktop starts ends
with the process that started it. Each test runs its Windows program there through "run".

    wine_desktop.py start FOLDER [--uia-standin DLL]
                                                 makes the desktop, leaves it running (DLL: the logging
                                                 stand-in for uiautomationcore.dll, put in its prefix)
    wine_desktop.py run FOLDER [--path DIR]... [--log FILE] -- PROGRAM [ARG]...
                                                 runs a Windows program there (DIR: on its DLL search path;
                                                 FILE: its log, printed once it has ended)
    wine_desktop.py stop FOLDER                  ends it and removes the folder

FOLDER holds the desktop's scratch folder, the holder's log and the environment a program runs with.
"""

import argparse
import json
import os
import select
import shutil
import signal
import subprocess
import sys

from driver.desktops.desktop import remove_stale_display_files
from driver.desktops.wine import WineDesktop
from driver.waiting import wait_until

STARTUP_TIMEOUT = 170  # seconds: Xvfb, openbox and a prefix made anew, on a loaded machine
STOP_TIMEOUT = 45


def state_path(folder):
    return os.path.join(folder, "desktop.json")


def log_path(folder):
    return os.path.join(folder, "desktop.log")


def hold(folder, uia_standin=None):
    """Starts the desktop, tells its environment, and holds it until SIGTERM."""
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    # The Qt Test suites check the frames Qt is told of against the screen: Wine draws them, as Windows does.
    desktop = WineDesktop(wine_frames=True, uia_standin=uia_standin)
    try:
        desktop.start()
        desktop.keep_server()
        # What the desktop changes of the environment it started in, so that each test's own settings stay
        # (CTest's ENVIRONMENT: LANG, for one).
        ours = dict(os.environ)
        state = {"pid": os.getpid(),
                 "set": {key: value for key, value in desktop.env.items() if ours.get(key) != value},
                 "unset": [key for key in ours if key not in desktop.env]}
        with open(state_path(folder) + ".new", "w", encoding="utf-8") as out:
            json.dump(state, out)
        os.rename(state_path(folder) + ".new", state_path(folder))
        while True:
            signal.pause()
    except KeyboardInterrupt:
        pass
    finally:
        desktop.stop()


def holding(pid, folder):
    """Whether the process runs and holds the desktop of folder: it is not ours to reap (one ended but not yet
    reaped does not run), and its number may be another's since."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as stat:
            if stat.read().rpartition(")")[2].split()[0] == "Z":
                return False
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            argv = cmdline.read().split(b"\0")[:-1]
        return b"hold" in argv and argv[-1] == os.fsencode(folder)
    except FileNotFoundError:
        return False


def start(folder, uia_standin=None):
    stop(folder)  # what an interrupted run left holding its desktop
    os.makedirs(folder)
    # Its own session, and no output of CTest's held: CTest waits for the end of a test's output. Its temporary
    # files in the folder, so that stop removes whatever it leaves.
    with open(log_path(folder), "wb") as log:
        standin = ["--uia-standin", os.path.abspath(uia_standin)] if uia_standin else []
        holder = subprocess.Popen([sys.executable, "-B", os.path.abspath(__file__), "hold", *standin, folder],
                                  env=dict(os.environ, TMPDIR=folder), stdin=subprocess.DEVNULL, stdout=log,
                                  stderr=subprocess.STDOUT, start_new_session=True)

    def started():
        if holder.poll() is not None:
            with open(log_path(folder), encoding="utf-8", errors="replace") as log:
                sys.exit(f"wine_desktop: the desktop did not start:\n{log.read()[-4000:]}")
        return os.path.exists(state_path(folder))
    try:
        wait_until(started, STARTUP_TIMEOUT, "the Wine desktop to start", interval=0.2)
    except AssertionError:
        stop(folder, holder.pid)
        raise


def stop(folder, pid=None):
    if pid is None and os.path.exists(state_path(folder)):
        with open(state_path(folder), encoding="utf-8") as f:
            pid = json.load(f)["pid"]
    if pid is not None and holding(pid, folder):
        os.kill(pid, signal.SIGTERM)
        try:
            wait_until(lambda: not holding(pid, folder), STOP_TIMEOUT, "the Wine desktop to end", interval=0.2)
        except AssertionError:
            # What it started ends with it.
            os.kill(pid, signal.SIGKILL)
            wait_until(lambda: not holding(pid, folder), 10, "the Wine desktop's holder to end, killed")
            remove_stale_display_files()
    shutil.rmtree(folder, ignore_errors=True)


def environment(folder, path=()):
    """This process's environment on the desktop: the holder's changes to its own made to this one."""
    with open(state_path(folder), encoding="utf-8") as f:
        state = json.load(f)
    env = {key: value for key, value in os.environ.items() if key not in state["unset"]}
    env.update(state["set"])
    if path:
        env["WINEPATH"] = ";".join(windows_path(p) for p in path)
    return env


def windows_path(path):
    # Wine's drive Z: is the root of the file system.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(folder, arguments, path=()):
    """Runs a Windows program to its end, its output passed on; returns its exit status.

    The program's output goes through a pipe of this process's own: Wine's services, started by the first
    program, inherit its output and hold it open for as long as the desktop lives, and a caller waiting for
    the end of the output (CTest) would wait for them too."""
    program = subprocess.Popen(["wine", *arguments], env=environment(folder, path), stdin=subprocess.DEVNULL,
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


def main():
    # The program's own arguments, after "--", are not ours to read.
    ours, program = sys.argv[1:], []
    if "--" in ours:
        at = ours.index("--")
        ours, program = ours[:at], ours[at + 1:]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="action", required=True)
    for action in ("start", "stop", "hold"):
        command = commands.add_parser(action)
        command.add_argument("folder")
        if action != "stop":
            command.add_argument("--uia-standin", help="the logging stand-in for uiautomationcore.dll, put in the prefix")
    run_parser = commands.add_parser("run")
    run_parser.add_argument("folder")
    run_parser.add_argument("--path", action="append", default=[])
    run_parser.add_argument("--log", help="a file the program writes its log to, passed on once it has ended")
    arguments = parser.parse_args(ours)
    folder = os.path.abspath(arguments.folder)

    if arguments.action == "start":
        start(folder, arguments.uia_standin)
    elif arguments.action == "stop":
        stop(folder)
    elif arguments.action == "hold":
        hold(folder, arguments.uia_standin)
    else:
        if not program:
            parser.error("run: no program given after --")
        if not os.path.exists(state_path(folder)):
            sys.exit(f"wine_desktop: no desktop in {folder}: start one first")
        if arguments.log and os.path.exists(arguments.log):
            os.remove(arguments.log)
        status = run(folder, program, arguments.path)
        if arguments.log and os.path.exists(arguments.log):
            with open(arguments.log, "rb") as f:
                shutil.copyfileobj(f, sys.stdout.buffer)
        sys.exit(status)


if __name__ == "__main__":
    main()
