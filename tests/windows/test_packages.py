# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The Windows packages as a user gets them, under Wine on Xvfb with openbox,
each test on a Windows 10 of its own (a fresh Wine prefix): the installer run
silently, its program started from the Start menu's link and ended, installed
again, over an older installation and over a running program, and removed;
over an older installation whose uninstaller cannot start, nothing installed;
run through its pages, its licence wrapped to the page, its progress page
telling of an older installation's removal without the command that removes
it, its finish page starting the program and its Annulla asking first, its
art sharp at 150 %; its version record; the uninstaller with its own version
record and its own texts; the zip unpacked into a new folder and its program
started and ended.

    test_packages.py BUILD PROGRAM

BUILD is the CMake build of the Windows program, PROGRAM its program folder.
The packages are made anew from them into the test's own folder, by
scripts/windows-packages, as scripts/windows makes them.
"""

import collections
import datetime
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

import pefile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))

from driver.screen import Screen  # noqa: E402
from driver.texts import CAPTION, CONFIRM  # noqa: E402
from driver.desktops import X11Desktop  # noqa: E402
from driver.desktops.wine import make_prefix, prefix_env  # noqa: E402
from driver.waiting import wait_until  # noqa: E402
from test_executable import enlarged, icon_directory, indexed_image  # noqa: E402

BUILD = PROGRAM = SETUP = ZIP = None
DESKTOP = SCRATCH = None

INSTALL_DIR = r"C:\Program Files\Vorlenta"
LINK = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Vorlenta.lnk"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlenta"
# Removing files that a running program holds, the uninstaller stops with this code.
HELD = 2
# NSIS's exit code when the user gives up.
CANCELLED = 1
# The installer's, when an older installation's uninstaller fails.
CANNOT_REMOVE = 2
# Any version before the project's.
OLDER_VERSION = "1.0.0.0"
ICON_FILE = os.path.join(TOP, "resources", "vorlenta.ico")


# An uninstaller's stand-in, an NSIS script for makensis to write to out.
UNINSTALLER_TAKING_ITS_TIME = r"""
Target amd64-unicode
Name "uninstall"
OutFile "{out}"
SilentInstall silent
RequestExecutionLevel user
Section
    FileOpen $0 "$EXEDIR\started" w
    FileClose $0
    wait:
        Sleep 100
        IfFileExists "$EXEDIR\go-on" 0 wait
SectionEnd
"""


def project_version():
    with open(os.path.join(TOP, "CMakeLists.txt"), encoding="utf-8") as lists:
        return re.search(r"project\(Vorlenta VERSION ([0-9.]+)", lists.read()).group(1)


VERSION = project_version()


def make_packages(program, out, build=None, version=VERSION):
    """The installer and the zip of the program folder, of the build's version."""
    os.makedirs(out)
    subprocess.run([os.path.join(TOP, "scripts", "windows-packages"), build or BUILD, program, out], check=True,
                   capture_output=True, timeout=300)
    return (os.path.join(out, f"vorlenta-{version}-setup.exe"),
            os.path.join(out, f"vorlenta-{version}-windows-x86_64.zip"))


def tree(folder):
    """Each file under folder, by its path relative to it, with its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as content:
                files[os.path.relpath(path, folder)] = content.read()
    return files


def program_files():
    """What both packages hold: the program folder and the licence, with Windows line ends."""
    files = tree(PROGRAM)
    with open(os.path.join(TOP, "LICENSE"), "rb") as licence:
        files["LICENSE.txt"] = licence.read().replace(b"\n", b"\r\n")
    return files


def shell_link(path):
    """Target, arguments, working folder, icon and icon index of a .lnk file (MS-SHLLINK)."""
    with open(path, "rb") as link:
        data = link.read()
    assert data[:4] == b"L\0\0\0", f"{path} is no shell link"
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    offset = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = None
    if flags & 0x2:  # HasLinkInfo
        size, header, info_flags, _, base, _, _ = struct.unpack_from("<7I", data, offset)
        if info_flags & 0x1:  # VolumeIDAndLocalBasePath
            if header >= 0x24:  # with the path in UTF-16 too
                start = offset + struct.unpack_from("<I", data, offset + 0x1C)[0]
                target = data[start:].decode("utf-16-le").split("\0", 1)[0]
            else:
                start = offset + base
                target = data[start:data.index(b"\0", start)].decode("cp1252")
        offset += size
    strings = {}
    unicode = bool(flags & 0x80)
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, offset)
            offset += 2
            width = 2 if unicode else 1
            # Wine counts the terminating NUL in.
            text = data[offset:offset + count * width].decode("utf-16-le" if unicode else "cp1252")
            strings[name] = text.rstrip("\0")
            offset += count * width
    return {"target": target, "arguments": strings.get("arguments", ""), "folder": strings.get("folder"),
            "icon": strings.get("icon"), "icon_index": icon_index}


def icon_image(size):
    """The icon's image of that size, as test_executable.py reads it."""
    with open(ICON_FILE, "rb") as icon:
        data = icon.read()
    entry, = [e for e in icon_directory(data, 16) if e["width"] == size]
    return indexed_image(data[entry["where"]:entry["where"] + entry["size"]])


def where_shown(shot, image):
    """The top left corner of a place where the screenshot holds the image pixel for pixel, or None."""
    width, height, colours, _ = image
    rows = [bytes(channel for pixel in row for channel in pixel) for row in colours]
    # Sought by a row that is not all one colour, then compared whole.
    anchor = next(i for i, row in enumerate(colours) if len(set(row)) > 1)
    stride = shot.width * 3
    for y in range(anchor, shot.height - height + anchor + 1):
        line = shot.data[y * stride:(y + 1) * stride]
        x = line.find(rows[anchor])
        while x >= 0:
            top = y - anchor
            if x % 3 == 0 and all(shot.data[(top + i) * stride + x:(top + i) * stride + x + width * 3] == rows[i]
                                  for i in range(height)):
                return x // 3, top
            x = line.find(rows[anchor], x + 1)
    return None


def version_strings(path):
    """The texts of an executable's version record, which must all be Italian."""
    executable = pefile.PE(path)
    try:
        strings = {}
        for info in executable.FileInfo[0]:
            for table in getattr(info, "StringTable", []):
                assert table.LangID[:4].lower() == b"0410", f"{path}: not Italian"
                strings.update({key.decode(): value.decode() for key, value in table.entries.items()})
        return strings
    finally:
        executable.close()


class Windows:
    """A fresh Wine prefix, reporting itself as Windows 10, on the test's desktop; at 96 pixels per
    inch, or at the dpi given."""

    def __init__(self, folder, dpi=96):
        self.folder = folder
        self.env = prefix_env(DESKTOP.env, folder)
        self.prefix = self.env["WINEPREFIX"]
        make_prefix(self.env)
        # Qt 6 needs Windows 10; Debian's Wine 8 makes a prefix report Windows 7.
        self.wine("winecfg", "/v", "win10", check=True)
        if dpi != 96:
            settings = os.path.join(folder, "dpi.reg")
            with open(settings, "w") as out:
                out.write(f"REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"LogPixels\"=dword:{dpi:08x}\n")
            self.wine("reg", "import", settings, check=True)

    def wine(self, *argv, timeout=120, check=False):
        """Runs a Windows program (a path, or a tool of Wine's) to its end."""
        result = subprocess.run(["wine", *argv], env=self.env, capture_output=True, text=True, timeout=timeout,
                                errors="replace")
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(argv)} exited with {result.returncode}:\n{result.stderr[-2000:]}")
        return result

    def start(self, *argv, log=None):
        """Starts a Windows program; with log, a file, what it loads is written there."""
        env = dict(self.env, WINEDEBUG="-all,+loaddll") if log else self.env
        return subprocess.Popen(["wine", *argv], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=log or subprocess.DEVNULL)

    def path(self, windows_path):
        """The file that a path on drive C: names."""
        drive, rest = windows_path.split(":\\", 1)
        assert drive.upper() == "C", windows_path
        return os.path.join(self.prefix, "drive_c", *rest.split("\\"))

    def start_menus(self):
        return [os.path.join(self.prefix, "drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu")] + \
            glob.glob(os.path.join(self.prefix, "drive_c", "users", "*", "AppData", "Roaming", "Microsoft",
                                   "Windows", "Start Menu"))

    def registry(self, key):
        """The values of a registry key, {name: (type, data)}; None if there is no such key."""
        result = self.wine("reg", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            found = re.match(r"^    (.+?)    (REG_\w+)    (.*)$", line)
            if found:
                values[found.group(1)] = (found.group(2), found.group(3))
        return values

    def subkeys(self, key):
        full = key.replace("HKLM\\", "HKEY_LOCAL_MACHINE\\", 1) + "\\"
        return [line.strip()[len(full):] for line in self.wine("reg", "query", key, check=True).stdout.splitlines()
                if line.startswith(full)]

    def registry_files(self):
        """Wine's registry as written to its files, once every program has ended."""
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=60, check=True)
        text = ""
        for path in sorted(glob.glob(os.path.join(self.prefix, "*.reg"))):
            with open(path, encoding="utf-8", errors="replace") as registry:
                text += registry.read()
        return text

    def close(self):
        # Wine's own wineserver keeps its socket in a folder named after the prefix's device and inode.
        status = os.stat(self.prefix)
        server = f"/tmp/.wine-{os.getuid()}/server-{status.st_dev:x}-{status.st_ino:x}"
        subprocess.run(["wineserver", "--kill"], env=self.env, timeout=60)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=60)
        shutil.rmtree(server, ignore_errors=True)
        try:
            os.rmdir(os.path.dirname(server))
        except OSError:
            pass  # another prefix's server is still there
        shutil.rmtree(self.folder, ignore_errors=True)


def find_window(name):
    """The visible X window of that exact title, or None."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"], env=DESKTOP.env,
                            capture_output=True, text=True, timeout=15)
    return result.stdout.split()[0] if result.returncode == 0 and result.stdout.split() else None


def focus(window):
    """The window activated, and keys go to it: a window just shown may not have the focus yet."""
    DESKTOP.run("xdotool", "windowactivate", "--sync", window)
    wait_until(lambda: DESKTOP.run("xdotool", "getactivewindow").stdout.decode().split() == [window], 15,
               f"window {window} to have the focus")


def window_shot(window):
    """The window's part of the screen."""
    return DESKTOP.screenshot().cropped(*DESKTOP.geometry(window))


def read_window(window, part=None):
    """The texts of a window, or of part, a screenshot of it, read by OCR at twice its size:
    tesseract misreads the dialogs' small type."""
    part = part or window_shot(window)
    rows = []
    for y in range(part.height):
        row = part.data[y * part.width * 3:(y + 1) * part.width * 3]
        rows.append(b"".join(row[x:x + 3] * 2 for x in range(0, len(row), 3)) * 2)
    path = os.path.join(SCRATCH, "window.png")
    Screen(b"".join(rows), part.width * 2, part.height * 2).write_png(path)
    # One thread: tesseract's others only spin, on processors that the suites beside it need.
    text = subprocess.run(["tesseract", path, "stdout"], capture_output=True, text=True, timeout=60, check=True,
                          env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
    return " ".join(text.split())


WHITE = (255, 255, 255)


def white_runs(shot, y):
    """The runs of white pixels of row y, as (first x, x after the last)."""
    runs, x = [], 0
    while x < shot.width:
        if shot.pixel(x, y) == WHITE:
            start = x
            while x < shot.width and shot.pixel(x, y) == WHITE:
                x += 1
            runs.append((start, x))
        else:
            x += 1
    return runs


def text_field(shot):
    """left, top, right, bottom of the white field inside a page, narrower than the window: the
    licence's box without its scroll bar. Its rows between the lines are white from side to side."""
    spans = collections.Counter(run for y in range(shot.height) for run in white_runs(shot, y)
                                if run[0] > 0 and run[1] < shot.width and run[1] - run[0] > shot.width // 2)
    (left, right), _ = spans.most_common(1)[0]
    # Its last column holds no text.
    column = [shot.pixel(right - 1, y) == WHITE for y in range(shot.height)]
    middle = next(y for y in range(shot.height) if (left, right) in white_runs(shot, y))
    top = bottom = middle
    while top > 0 and column[top - 1]:
        top -= 1
    while bottom < shot.height and column[bottom]:
        bottom += 1
    return left, top, right, bottom


def text_lines(shot, field):
    """The lines of text wholly inside the field, top down: (top row, [(first x, x after the last)
    of each word]). A word ends where the gap between inked columns is as wide as a space, at
    least four pixels where the letters' are one to three; a caret alone is no line."""
    left, top, right, bottom = field

    def inked(x, y):
        return sum(shot.pixel(x, y)) < 3 * 160
    rows = [y for y in range(top, bottom) if any(inked(x, y) for x in range(left, right))]
    bands = []
    for y in rows:
        if bands and bands[-1][1] == y:
            bands[-1][1] = y + 1
        else:
            bands.append([y, y + 1])
    lines = []
    for start, end in bands:
        if start == top or end == bottom:
            continue  # cut by the field's edge
        columns = [x for x in range(left, right) if any(inked(x, y) for y in range(start, end))]
        if columns[-1] - columns[0] < 2:
            continue
        words = [[columns[0], columns[0] + 1]]
        for x in columns[1:]:
            if x - words[-1][1] >= 4:
                words.append([x, x + 1])
            else:
                words[-1][1] = x + 1
        lines.append((start, words))
    return lines


def lines_broken_early(views):
    """Of the licence's lines shown in the views (text_lines of each), those on which the next line's
    first word would have fitted: a paragraph wrapped to the box breaks a line only where its next word
    does not fit. The room is the widest line's, at most the box's; the space the words' usual gap."""
    lines = [line for view in views for line in view]
    gaps = sorted(b[0] - a[1] for _, words in lines for a, b in zip(words, words[1:]))
    space = gaps[len(gaps) // 2]
    room = max(words[-1][1] for _, words in lines)
    early = []
    for page, view in enumerate(views):
        pitch = min(b[0] - a[0] for a, b in zip(view, view[1:]))
        for (top, words), (next_top, next_words) in zip(view, view[1:]):
            first = next_words[0]
            # A blank line between them ends a paragraph; two pixels for the gaps' own spread.
            if next_top - top < 1.5 * pitch and words[-1][1] + space + first[1] - first[0] < room - 2:
                early.append((page, top))
    return early


def split_command(line):
    """A command line as Windows keeps one: a quoted program, then its arguments."""
    found = re.fullmatch(r'"([^"]+)"\s*(.*)', line)
    assert found, f"not a quoted program: {line}"
    return [found.group(1)] + found.group(2).split()


class PackageTest(unittest.TestCase):
    dpi = 96

    def setUp(self):
        self.windows = Windows(tempfile.mkdtemp(prefix="windows-", dir=SCRATCH), self.dpi)
        self.addCleanup(self.windows.close)

    # ---- the program -------------------------------------------------------

    def start_program(self, program, log=None):
        proc = self.windows.start(program, log=log)
        self.addCleanup(lambda: proc.poll() is None and (proc.kill(), proc.wait()))
        window = wait_until(lambda: find_window(CAPTION), 60, f"the window of {program}")
        return proc, window

    def end_program(self, proc, window):
        """Chiudi, then Yes; the program's exit code must be 0. A program that another one started
        (proc None) must have closed its window."""
        focus(window)
        # F10 enters the menu bar at Info; Chiudi is next.
        for key in ("F10", "Right", "Return"):
            DESKTOP.key(key)
        focus(wait_until(lambda: find_window(CONFIRM), 30, "the confirmation box"))
        DESKTOP.key("y")
        if proc:
            self.assertEqual(proc.wait(timeout=30), 0, "the exit code after Chiudi and Yes")
        else:
            wait_until(lambda: not find_window(CAPTION), 30, "the program's window to close")

    def start_and_end(self, program, shipped):
        """The program started and ended; it must have loaded every DLL of the folder shipped."""
        log_path = os.path.join(self.windows.folder, "loaded.log")
        with open(log_path, "w") as log:
            self.end_program(*self.start_program(program, log=log))
        with open(log_path, encoding="utf-8", errors="replace") as log:
            loaded = {name.lower() for name in re.findall(r'Loaded L"([^"]+)"', log.read())}
        loaded = {name.replace("\\\\", "\\").rsplit("\\", 1)[-1] for name in loaded}
        dlls = {os.path.basename(name).lower() for name in tree(shipped) if name.lower().endswith(".dll")}
        self.assertEqual(dlls - loaded, set(), "DLLs shipped that the program never loads")

    # ---- the installation --------------------------------------------------

    def wait_for_texts(self, window, *texts, times=1):
        """Until the window shows every one of the texts, at least times over, as OCR reads it; what it
        read then."""
        read = [""]

        def shown():
            read[0] = read_window(window)
            return all(read[0].count(text) >= times for text in texts)
        try:
            wait_until(shown, 30, f"the window to show {texts}", interval=0.5)
        except AssertionError as error:
            raise AssertionError(f"{error}; it reads: {read[0]}") from None
        return read[0]

    def start_setup(self):
        """The installer started with its pages, its window focused at the licence."""
        setup = self.windows.start(SETUP)
        self.addCleanup(lambda: setup.poll() is None and (setup.kill(), setup.wait()))
        window = wait_until(lambda: find_window("Installazione di Vorlenta "), 60, "the installer's window")
        focus(window)
        return setup, window

    def start_uninstaller(self):
        """The uninstaller run in place with its pages, its window focused at its first."""
        exe = INSTALL_DIR + r"\uninstall.exe"
        uninstaller = self.windows.start(exe, *f"_?={INSTALL_DIR}".split(" "))
        self.addCleanup(lambda: uninstaller.poll() is None and (uninstaller.kill(), uninstaller.wait()))
        # The window's title ends in a space; its question's box has the same title without it.
        window = wait_until(lambda: find_window("Disinstallazione di Vorlenta "), 60, "the uninstaller's window")
        focus(window)
        return uninstaller, window

    def install(self, setup, expected=0):
        self.assertEqual(self.windows.wine(setup, "/S").returncode, expected, f"{setup} /S")

    def uninstall(self):
        """As Windows' settings do: the quiet command of the Uninstall key, then waiting until it is done."""
        _, quiet = self.windows.registry(UNINSTALL_KEY)["QuietUninstallString"]
        self.assertEqual(self.windows.wine(*split_command(quiet)).returncode, 0, quiet)
        # The uninstaller goes on as a copy of itself outside the folder that it removes.
        wait_until(lambda: not os.path.exists(self.windows.path(INSTALL_DIR)), 60,
                   f"{INSTALL_DIR} to be removed")

    def uninstall_in_place(self, *options):
        """The uninstaller run in its folder (_?=), so that its exit code is its own. The folder
        is taken to the end of the line: given in pieces, Wine puts no quotes around it."""
        exe = INSTALL_DIR + r"\uninstall.exe"
        return self.windows.wine(exe, *options, *f"_?={INSTALL_DIR}".split(" ")).returncode

    def assert_installed(self, files=None):
        """The program folder installed, one Start-menu link to it and one Uninstall key."""
        installed = tree(self.windows.path(INSTALL_DIR))
        self.assertTrue(installed.pop("uninstall.exe", b"").startswith(b"MZ"), "no uninstall.exe")
        expected = files or program_files()
        self.assertEqual(sorted(installed), sorted(expected))
        self.assertEqual([name for name in expected if installed[name] != expected[name]], [], "files changed")

        links = [path for menu in self.windows.start_menus() for path in glob.glob(f"{menu}/**", recursive=True)
                 if "vorlenta" in os.path.basename(path).lower()]
        self.assertEqual(links, [self.windows.path(LINK)])
        exe = INSTALL_DIR + r"\vorlenta.exe"
        self.assertEqual(shell_link(links[0]), {"target": exe, "arguments": "", "folder": INSTALL_DIR,
                                                "icon": exe, "icon_index": 0})

        uninstall = UNINSTALL_KEY.rsplit("\\", 1)[0]
        self.assertEqual([key for key in self.windows.subkeys(uninstall) if "vorlenta" in key.lower()],
                         ["Vorlenta"])
        values = self.windows.registry(UNINSTALL_KEY)
        size_kb = int(values.pop("EstimatedSize")[1], 16)
        # The day of the installation, by the clock of the Windows that the uninstaller was written on.
        kind, date = values.pop("InstallDate", (None, None))
        written = os.path.getmtime(self.windows.path(INSTALL_DIR + r"\uninstall.exe"))
        self.assertEqual((kind, date), ("REG_SZ", datetime.date.fromtimestamp(written).strftime("%Y%m%d")),
                         "InstallDate")
        total = sum(len(content) for content in installed.values()) + \
            os.path.getsize(self.windows.path(INSTALL_DIR + r"\uninstall.exe"))
        self.assertLessEqual(abs(size_kb - total / 1024), len(installed) + 1, "EstimatedSize, in kB")
        self.assertEqual(values, {
            "DisplayName": ("REG_SZ", "Vorlenta"),
            "DisplayVersion": ("REG_SZ", VERSION),
            "Publisher": ("REG_SZ", "The Vorlenta developers"),
            "DisplayIcon": ("REG_SZ", exe + ",0"),
            "InstallLocation": ("REG_SZ", INSTALL_DIR),
            "UninstallString": ("REG_SZ", f'"{INSTALL_DIR}\\uninstall.exe"'),
            "QuietUninstallString": ("REG_SZ", f'"{INSTALL_DIR}\\uninstall.exe" /S'),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        })
        return links[0]

    def start_installed(self):
        """As installed, the program started from its Start-menu link's target and ended."""
        self.start_and_end(shell_link(self.assert_installed())["target"], shipped=PROGRAM)

    def assert_nothing_left(self):
        self.assertFalse(os.path.exists(self.windows.path(INSTALL_DIR)), f"{INSTALL_DIR} is left")
        left = [path for menu in self.windows.start_menus() for path in glob.glob(f"{menu}/**", recursive=True)
                if "vorlenta" in os.path.relpath(path, menu).lower()]
        self.assertEqual(left, [], "left in the Start menu")
        self.assertIsNone(self.windows.registry(UNINSTALL_KEY))
        registry = self.windows.registry_files()
        self.assertEqual([line for line in registry.splitlines() if "vorlenta" in line.lower()], [],
                         "left in the registry")


class Installer(PackageTest):
    def test_installed_started_installed_again_and_removed(self):
        self.install(SETUP)
        self.start_installed()
        # Over the first installation: the same one again, not a second.
        self.install(SETUP)
        self.start_installed()
        self.uninstall()
        self.assert_nothing_left()

    def test_installed_through_its_pages_in_italian(self):
        setup, window = self.start_setup()
        # The licence comes first, and nothing is installed before it is accepted.
        self.wait_for_texts(window, "Accordo di licenza", "MIT License", "Copyright (c) 2026 The Vorlenta developers",
                            "Permission is hereby granted", "Accetto")
        self.assertFalse(os.path.exists(self.windows.path(INSTALL_DIR)))
        DESKTOP.key("Return")  # Accetto
        self.wait_for_texts(window, "Installazione di Vorlenta completata", "Chiudi")
        # Avvia Vorlenta is on as the page comes: Chiudi starts the program.
        DESKTOP.key("Return")  # Chiudi
        self.assertEqual(setup.wait(timeout=60), 0)
        self.end_program(None, wait_until(lambda: find_window(CAPTION), 60, "the program started by the installer"))
        self.start_installed()

    def test_licence_page_wraps_each_paragraph_to_its_box(self):
        _, window = self.start_setup()
        self.wait_for_texts(window, "MIT License", "Permission is hereby granted")
        shot = window_shot(window)
        views = [text_lines(shot, text_field(shot))]
        # Page by page, with PagGiù as the page says, to the licence's end.
        while "DEALINGS IN THE SOFTWARE" not in read_window(window, shot):
            self.assertLess(len(views), 4, "the licence's end never showed")
            DESKTOP.key("Next")

            def scrolled():
                # By the lines' tops and words' ends: the caret, blinking at the left, moves neither.
                now = window_shot(window)
                lines = text_lines(now, text_field(now))
                ends = [[(top, [word[1] for word in words]) for top, words in view] for view in (lines, views[-1])]
                return ends[0] != ends[1] and (now, lines)
            shot, lines = wait_until(scrolled, 15, "the licence to scroll", interval=0.2)
            views.append(lines)
        self.assertEqual(lines_broken_early(views), [], "lines (page, row) broken where the next word fits")

    def test_annulla_asks_before_giving_up(self):
        setup, window = self.start_setup()
        DESKTOP.key("Escape")  # Annulla
        # Its title is the installer's without the window's last space.
        box = wait_until(lambda: find_window("Installazione di Vorlenta"), 30, "the question before giving up")
        self.wait_for_texts(box, "Sei sicuro di voler interrompere", "installazione di", "Vorlenta")
        focus(box)
        DESKTOP.key("n")  # No: the licence again
        wait_until(lambda: not find_window("Installazione di Vorlenta"), 30, "the question to close")
        self.assertIsNone(setup.poll(), "the installer gave up on No")
        self.assertEqual(find_window("Installazione di Vorlenta "), window)
        focus(window)
        DESKTOP.key("Escape")
        focus(wait_until(lambda: find_window("Installazione di Vorlenta"), 30, "the question before giving up"))
        DESKTOP.key("y")
        self.assertEqual(setup.wait(timeout=60), CANCELLED)
        self.assertFalse(os.path.exists(self.windows.path(INSTALL_DIR)))
        self.assertIsNone(self.windows.registry(UNINSTALL_KEY))

    def install_older(self):
        """An older version installed, of a folder with a file that the new one no longer has."""
        older = os.path.join(self.windows.folder, "older")
        shutil.copytree(PROGRAM, os.path.join(older, "vorlenta"))
        with open(os.path.join(older, "vorlenta", "obsolete.dll"), "wb") as obsolete:
            obsolete.write(b"MZ")
        # scripts/windows-packages reads the version alone from the build's cache.
        os.makedirs(os.path.join(older, "build"))
        with open(os.path.join(older, "build", "CMakeCache.txt"), "w") as cache:
            cache.write(f"CMAKE_PROJECT_VERSION:STATIC={OLDER_VERSION}\n")
        older_setup, _ = make_packages(os.path.join(older, "vorlenta"), os.path.join(older, "packages"),
                                       os.path.join(older, "build"), OLDER_VERSION)
        self.install(older_setup)
        self.assertTrue(os.path.exists(self.windows.path(INSTALL_DIR + r"\obsolete.dll")))
        self.assertEqual(self.windows.registry(UNINSTALL_KEY)["DisplayVersion"], ("REG_SZ", OLDER_VERSION))

    def test_installed_over_an_older_installation(self):
        self.install_older()
        self.install(SETUP)
        self.start_installed()
        self.uninstall()
        self.assert_nothing_left()

    def test_nothing_installed_over_an_older_copy_whose_uninstaller_cannot_start(self):
        self.install_older()
        # A damaged uninstaller: no program that Windows can start.
        with open(self.windows.path(INSTALL_DIR + r"\uninstall.exe"), "wb") as damaged:
            damaged.write(b"not a program\r\n")
        files, key = tree(self.windows.path(INSTALL_DIR)), self.windows.registry(UNINSTALL_KEY)
        self.install(SETUP, expected=CANNOT_REMOVE)
        left = tree(self.windows.path(INSTALL_DIR))
        self.assertEqual(sorted(left), sorted(files))
        self.assertEqual([name for name in files if left[name] != files[name]], [], "the older copy's files changed")
        self.assertEqual(self.windows.registry(UNINSTALL_KEY), key)

    def test_progress_page_tells_of_the_older_copys_removal_without_its_command(self):
        self.install(SETUP)
        # In the older copy's uninstaller's place, one that takes its time: it tells when it has started
        # and ends, as one that removed everything does, with code 0, when the test lets it.
        started, go_on = (self.windows.path(INSTALL_DIR + "\\" + name) for name in ("started", "go-on"))
        subprocess.run(["makensis", "-V2", "-"], input=UNINSTALLER_TAKING_ITS_TIME.format(
            out=self.windows.path(INSTALL_DIR + r"\uninstall.exe")), text=True, check=True, capture_output=True,
            timeout=60)
        setup, window = self.start_setup()
        DESKTOP.key("Return")  # Accetto
        wait_until(lambda: os.path.exists(started), 60, "the older copy's uninstaller to start")
        DESKTOP.key("alt+d")  # Visualizza dettagli
        # Twice: above the bar, and in the details' list.
        read = self.wait_for_texts(window, "Rimozione della versione installata", times=2)
        for command in ("Esecuzione", "uninstall.exe", "/S", "_?="):
            self.assertNotIn(command, read)
        with open(go_on, "w"):
            pass
        self.wait_for_texts(window, "Installazione di Vorlenta completata")
        DESKTOP.key("Return")  # Chiudi
        self.assertEqual(setup.wait(timeout=60), 0)
        self.end_program(None, wait_until(lambda: find_window(CAPTION), 60, "the program started by the installer"))

    def test_nothing_removed_or_replaced_while_the_program_runs(self):
        self.install(SETUP)
        proc, window = self.start_program(self.windows.path(INSTALL_DIR + r"\vorlenta.exe"))
        self.assertEqual(self.uninstall_in_place("/S"), HELD, "uninstalling while the program runs")
        self.assert_installed()
        self.install(SETUP, expected=HELD)
        self.assert_installed()
        self.end_program(proc, window)
        self.uninstall()
        self.assert_nothing_left()

    def test_removed_through_its_pages_saying_disinstallazione(self):
        self.install(SETUP)
        uninstaller, window = self.start_uninstaller()
        # Capital I: the pages say Disinstallazione, and never Installazione.
        read = self.wait_for_texts(window, "Disinstalla il programma Vorlenta", "disinstallato", "Disinstalla")
        self.assertNotIn("Installazione", read)
        DESKTOP.key("Return")  # Disinstalla
        read = self.wait_for_texts(window, "Disinstallazione completata")
        self.assertNotIn("Installazione", read)
        DESKTOP.key("Return")  # Chiudi
        self.assertEqual(uninstaller.wait(timeout=60), 0)
        self.assertEqual(os.listdir(self.windows.path(INSTALL_DIR)), ["uninstall.exe"])

    def test_uninstaller_has_a_version_record_of_its_own(self):
        self.install(SETUP)
        strings = version_strings(self.windows.path(INSTALL_DIR + r"\uninstall.exe"))
        # What UAC shows when it asks to remove the program.
        self.assertEqual(strings["FileDescription"], f"Disinstallazione di Vorlenta {VERSION}")
        self.assertEqual(strings["OriginalFilename"], "uninstall.exe")
        self.assertEqual((strings["ProductName"], strings["ProductVersion"]), ("Vorlenta", VERSION))

    def test_removal_asks_to_close_the_running_program(self):
        self.install(SETUP)
        proc, window = self.start_program(self.windows.path(INSTALL_DIR + r"\vorlenta.exe"))
        uninstaller, main = self.start_uninstaller()
        DESKTOP.key("Return")  # Disinstalla
        box = wait_until(lambda: find_window("Disinstallazione di Vorlenta"), 30, "the uninstaller's question")
        # Its buttons are Windows' own, in the system's language: here Wine's English.
        self.wait_for_texts(box, "aperto", "chiudilo, poi riprova", r"Vorlenta\vorlenta.exe", "Cancel")
        self.assert_installed()
        self.end_program(proc, window)
        focus(box)
        DESKTOP.key("Return")  # Retry
        self.wait_for_texts(main, "Disinstallazione completata")
        DESKTOP.key("Return")  # Chiudi
        self.assertEqual(uninstaller.wait(timeout=60), 0)
        # Run in place, the uninstaller cannot remove itself; all else is gone.
        self.assertEqual(os.listdir(self.windows.path(INSTALL_DIR)), ["uninstall.exe"])
        self.assertIsNone(self.windows.registry(UNINSTALL_KEY))


class InstallerAt150Percent(PackageTest):
    dpi = 144

    def test_pages_show_the_programs_art_by_whole_pixels(self):
        setup, window = self.start_setup()

        def shown(image):
            return lambda: where_shown(DESKTOP.screenshot().cropped(*DESKTOP.geometry(window)), image)
        # The header's icon at 48 x 48: the 16 x 16 drawing three times its size.
        wait_until(shown(enlarged(icon_image(16), 3)), 30, "the header to show the 16 x 16 icon enlarged three times",
                   interval=0.5)
        DESKTOP.key("Return")  # Accetto
        # The finish page's art: the 32 x 32 drawing three times its size.
        wait_until(shown(enlarged(icon_image(32), 3)), 60,
                   "the finish page to show the 32 x 32 icon enlarged three times", interval=0.5)
        # Its check box read with the focus on Chiudi: OCR misses the label inside the focus's frame.
        DESKTOP.key("Tab")
        self.wait_for_texts(window, "Avvia Vorlenta")
        DESKTOP.key("Return")  # Chiudi
        self.assertEqual(setup.wait(timeout=60), 0)
        self.end_program(None, wait_until(lambda: find_window(CAPTION), 60, "the program started by the installer"))


class Zip(PackageTest):
    def test_unpacked_into_a_new_folder_and_started(self):
        unpacked = os.path.join(self.windows.folder, "Scaricati")
        with zipfile.ZipFile(ZIP) as archive:
            names = archive.namelist()
            self.assertEqual({name.split("/", 1)[0] for name in names}, {f"vorlenta-{VERSION}"})
            archive.extractall(unpacked)
        folder = os.path.join(unpacked, f"vorlenta-{VERSION}")
        self.assertEqual(sorted(tree(folder)), sorted(program_files()))
        self.assertTrue(tree(folder) == program_files(), "files changed")
        self.start_and_end(os.path.join(folder, "vorlenta.exe"), shipped=folder)
        self.assertEqual([line for line in self.windows.registry_files().splitlines()
                          if "vorlenta" in line.lower()], [], "the zip's program wrote to the registry")


class VersionRecord(unittest.TestCase):
    def test_names_the_program_and_its_version(self):
        setup = pefile.PE(SETUP)
        try:
            fixed = setup.VS_FIXEDFILEINFO[0]
            numbers = (fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
                       fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF)
            self.assertEqual(".".join(map(str, numbers)), VERSION)
        finally:
            setup.close()
        strings = version_strings(SETUP)
        self.assertEqual(strings["ProductName"], "Vorlenta")
        self.assertEqual(strings["ProductVersion"], VERSION)
        self.assertEqual(strings["FileDescription"], f"Installazione di Vorlenta {VERSION}")
        self.assertEqual(strings["OriginalFilename"], f"vorlenta-{VERSION}-setup.exe")


def main():
    global BUILD, PROGRAM, DESKTOP, SCRATCH, SETUP, ZIP
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    BUILD, PROGRAM = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool, package in (("makensis", "nsis"), ("zip", "zip"), ("wine", "wine"), ("wineserver", "wine"),
                          ("tesseract", "tesseract-ocr"), ("xdotool", "xdotool")):
        if not shutil.which(tool):
            print(f"{tool} not found: install the Debian package {package} (scripts/deps)", file=sys.stderr)
            return 1
    SCRATCH = tempfile.mkdtemp(prefix="vorlenta-windows-packages-")
    try:
        SETUP, ZIP = make_packages(PROGRAM, os.path.join(SCRATCH, "packages"))
        with X11Desktop("openbox", buses=False) as DESKTOP:
            program = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2)
        return 0 if program.result.wasSuccessful() else 1
    finally:
        shutil.rmtree(SCRATCH, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
