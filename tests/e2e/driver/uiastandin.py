# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The logging stand-in for uiautomationcore.dll (tests/windows/uiastandin/) put into a Wine prefix in
place of Wine's own, which goes beside it as wineuiacore.dll, where the stand-in forwards what it does
not answer itself. A program started there afterwards finds screen readers listening, and logs what it
tells them to the file that its environment's VORLENTA_UIA_LOG names."""

import os
import shutil
import subprocess

# Where the stand-in forwards to, as its exports name it.
WINE_OWN = "wineuiacore.dll"


def install_uia_standin(standin, environment):
    """Installs the stand-in DLL into the prefix that environment's WINEPREFIX names; the prefix made,
    and its server free to be asked."""
    system32 = os.path.join(environment["WINEPREFIX"], "drive_c", "windows", "system32")
    shutil.copyfile(os.path.join(system32, "uiautomationcore.dll"), os.path.join(system32, WINE_OWN))
    shutil.copyfile(standin, os.path.join(system32, "uiautomationcore.dll"))
    # Wine loads its builtin DLL of a name it has one for unless told to take the file itself.
    subprocess.run(["wine", "reg", "add", "HKCU\\Software\\Wine\\DllOverrides", "/v", "uiautomationcore", "/d",
                    "native", "/f"], env=environment, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
