# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Windows as Wine gives it, on Xvfb under openbox: a 64-bit prefix of its own, made anew in
the desktop's scratch folder, at 96 pixels per inch or at another scale (1.5: Wine's LogPixels
144, as most Windows laptops run). Wine puts nothing on the accessibility bus: what a program
shows is read from the X server and from the screen's pixels. Other prefixes may be made on the
same display (prefix_env, make_prefix): a Windows machine of their own each."""

import os
import shutil
import subprocess

from ..waiting import DesktopError
from ..uiastandin import install_uia_standin
from .desktop import require
from .x11 import X11Desktop

# "Comic Sans MS" is the window's font, which every Windows machine has. Wine's own fallback for
# it is read badly; Comic Neue is drawn to its measures, and listed as Wine's replacement under the
# missing family's name Qt's font database finds the family itself. Decorated "N": the window
# manager places and focuses the windows and Wine draws their frames, as Windows does, so that the
# frame Qt is told of is the one on the screen. ClientSideGraphics "N" where a window's region is read
# as its X window's shape: Wine then draws into the X windows and gives the region to the shape at once;
# Wine 10's own surfaces shape the X window only as they draw, and one made whole again kept its last
# shape (Wine 8 then shows no installer's page to a screenshot, so it stays on elsewhere). Qt's font database of GDI, which the replacements reach:
# from 6.8 Qt takes DirectWrite's by default, which they do not (Comic Neue would never stand in). Set as a
# Windows user's variable: Wine passes no QT_ variable of Linux's to Windows programs.
_SETTINGS = """\
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Comic Sans MS"="Comic Neue"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:{dpi:08x}

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Decorated"="{decorated}"
"ClientSideGraphics"="{client_side}"

[HKEY_CURRENT_USER\\Environment]
"QT_QPA_PLATFORM"="windows:fontengine=gdi"
"""


def prefix_env(env, folder):
    """env with a prefix in folder/prefix: Wine keeps all it makes there, its server's socket apart (see
    end_server), so that nothing is left in the home folder once that is gone. No TMPDIR: Debian's Wine
    10 frees the environment's own string when it is set, and every Wine program aborts ("free():
    invalid pointer")."""
    env = {key: value for key, value in env.items() if key != "TMPDIR"}
    return dict(env, WINEPREFIX=os.path.join(folder, "prefix"), WINEARCH="win64", WINEDEBUG="-all", HOME=folder,
                # No installers for Mono and Gecko, no menu entries for the desktop.
                WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")


def make_prefix(env, scale=1, wine_frames=False, uia_standin=None, region_shapes=False):
    """The prefix of env (prefix_env) made anew, with the window's font and the scale's pixels per inch, and
    uia_standin, when given, in place of Wine's uiautomationcore.dll; region_shapes: each window's region
    its X window's shape at once (see _SETTINGS)."""
    for tool in ("wine", "wineserver", "wineboot"):
        require(tool, "wine")
    run_wine(env, "wineboot", "--init", timeout=180)
    settings = os.path.join(env["HOME"], "settings.reg")
    with open(settings, "w") as out:
        out.write(_SETTINGS.format(dpi=round(96 * scale), decorated="N" if wine_frames else "Y",
                                   client_side="N" if region_shapes else "Y"))
    run_wine(env, "wine", "reg", "import", settings)
    if uia_standin:
        install_uia_standin(uia_standin, env)


def end_server(env):
    """Ends every Windows process of the prefix of env and its server, and removes the server's folder:
    Debian's Wine makes it in /tmp and names it in the prefix's "wineserver" file."""
    for argv in (["wineserver", "-k"], ["wineserver", "-w"]):
        subprocess.run(argv, env=env, capture_output=True, timeout=60)
    named = os.path.join(env["WINEPREFIX"], "wineserver")
    if os.path.exists(named):
        with open(named, encoding="utf-8") as f:
            shutil.rmtree(os.path.join("/tmp", f.read().strip()), ignore_errors=True)


def run_wine(env, *argv, timeout=60):
    """A Wine tool run to its end in the prefix of env."""
    try:
        return subprocess.run(list(argv), env=env, check=True, capture_output=True, timeout=timeout)
    except subprocess.CalledProcessError as error:
        raise DesktopError(f"{' '.join(argv)} exited with {error.returncode}: "
                           f"{error.stderr.decode(errors='replace')[-2000:]}") from None


class WineDesktop(X11Desktop):
    server = "wine"

    def __init__(self, scale=1, wine_frames=False, uia_standin=None, region_shapes=False):
        """wine_frames: Wine draws the windows' frames, not openbox (see _SETTINGS); uia_standin: the
        logging stand-in for uiautomationcore.dll, put in the prefix; region_shapes: see make_prefix."""
        super().__init__("openbox", buses=False, scale=scale)
        self.wine_frames = wine_frames
        self.uia_standin = uia_standin
        self.region_shapes = region_shapes
        self.prefix = None

    def _start(self):
        super()._start()
        self.env = prefix_env(self.env, self.scratch)
        self.prefix = self.env["WINEPREFIX"]
        make_prefix(self.env, self.scale, self.wine_frames, self.uia_standin, self.region_shapes)

    def wine(self, *argv, timeout=60):
        """A Wine tool run to its end in the prefix."""
        return run_wine(self.env, *argv, timeout=timeout)

    def keep_server(self):
        """One Wine server for every program run from now on, as a Windows session has it already
        running: started apart from them, it holds no program's output open after that ends."""
        self.wine("wineserver", "-w")  # the one that made the prefix, ended with its registry written
        self.spawn("wineserver", ["wineserver", "--foreground", "--persistent"])

    def stop(self):
        if self.prefix and os.path.isdir(self.prefix):
            end_server(self.env)  # before their folder goes
        super().stop()

    def program_env(self, extra=None):
        """A Windows program is started as wine PROGRAM.exe, in this environment."""
        return dict(self.env, **(extra or {}))

    def type(self, text):
        """Text typed key by key into the focused window."""
        self.run("xdotool", "type", "--delay", "30", "--", text, timeout=60)
