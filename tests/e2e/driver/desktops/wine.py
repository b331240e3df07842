# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Windows as Wine gives it, on Xvfb under openbox: a 64-bit prefix of its own, made anew in
the desktop's scratch folder, at 96 pixels per inch or at another scale (1.5: Wine's LogPixels
144, as most Windows laptops run). Wine puts nothing on the accessibility bus: what a program
shows is read from the X server and from the screen's pixels."""

import os
import subprocess

from ..waiting import DesktopError
from .desktop import require
from .x11 import X11Desktop

# "Comic Sans MS" is the window's font, which every Windows machine has. Wine's own fallback for
# it is read badly; Comic Neue is drawn to its measures.
_SETTINGS = """\
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Comic Sans MS"="Comic Neue"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:{dpi:08x}
"""


class WineDesktop(X11Desktop):
    server = "wine"

    def __init__(self, scale=1):
        super().__init__("openbox", buses=False, scale=scale)
        self.prefix = os.path.join(self.scratch, "prefix")

    def _start(self):
        for tool in ("wine", "wineserver", "wineboot"):
            require(tool, "wine")
        super()._start()
        # Wine keeps all it makes, its server's socket too, in the scratch folder: nothing is left in
        # /tmp or the home folder once that is gone.
        self.env.update(WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all", TMPDIR=self.scratch,
                        HOME=self.scratch,
                        # No installers for Mono and Gecko, no menu entries for the desktop.
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.wine("wineboot", "--init", timeout=120)
        settings = os.path.join(self.scratch, "settings.reg")
        with open(settings, "w") as out:
            out.write(_SETTINGS.format(dpi=round(96 * self.scale)))
        self.wine("wine", "reg", "import", settings)

    def wine(self, *argv, timeout=60):
        """A Wine tool run to its end in the prefix."""
        try:
            return subprocess.run(list(argv), env=self.env, check=True, capture_output=True, timeout=timeout)
        except subprocess.CalledProcessError as error:
            raise DesktopError(f"{' '.join(argv)} exited with {error.returncode}: "
                               f"{error.stderr.decode(errors='replace')[-2000:]}") from None

    def stop(self):
        if self.env and os.path.isdir(self.prefix):
            # Every Windows process of the prefix and its server, gone before their folder goes.
            for argv in (["wineserver", "-k"], ["wineserver", "-w"]):
                subprocess.run(argv, env=self.env, capture_output=True, timeout=30)
        super().stop()

    def program_env(self, extra=None):
        """A Windows program is started as wine PROGRAM.exe, in this environment."""
        return dict(self.env, **(extra or {}))

    def type(self, text):
        """Text typed key by key into the focused window."""
        self.run("xdotool", "type", "--delay", "30", "--", text, timeout=60)
