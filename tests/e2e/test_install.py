"""The program as a desktop installs it: the tree that `cmake --install` lays
out, and the Debian package that CPack builds from it.

    test_install.py tree BUILD_DIR       cmake --install into a scratch prefix
    test_install.py package BUILD_DIR    cpack, dpkg -x, start the installed program
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

APP_ID = "it.vorlenta.Vorlenta"
BUILD = None

# Where each file goes, relative to the prefix.
LAYOUT = {
    "program": "bin/vorlenta",
    "desktop": f"share/applications/{APP_ID}.desktop",
    "metainfo": f"share/metainfo/{APP_ID}.metainfo.xml",
    "icon16": f"share/icons/hicolor/16x16/apps/{APP_ID}.png",
    "icon32": f"share/icons/hicolor/32x32/apps/{APP_ID}.png",
    "svg": f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
}


def run(*argv, timeout=300, **kwargs):
    result = subprocess.run(list(argv), capture_output=True, text=True, timeout=timeout, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(argv)} failed with {result.returncode}:\n{result.stdout}{result.stderr}")
    return result.stdout


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


def library_search_path(binary):
    """The RPATH or RUNPATH entries of an ELF binary, or None."""
    for line in run("readelf", "--dynamic", binary).splitlines():
        if "(RPATH)" in line or "(RUNPATH)" in line:
            return line.split("[", 1)[1].rstrip("]")
    return None


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as desktop:
        for line in desktop:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    return entry


class InstalledTree:
    """Checks shared by the installed tree and the unpacked package."""

    def check_layout(self, prefix):
        for relative in LAYOUT.values():
            with self.subTest(file=relative):
                self.assertTrue(os.path.isfile(os.path.join(prefix, relative)), f"{relative} not installed")
        self.assertTrue(os.access(os.path.join(prefix, LAYOUT["program"]), os.X_OK))
        # Its libraries are the system's; a search path could take them from elsewhere.
        self.assertIsNone(library_search_path(os.path.join(prefix, LAYOUT["program"])))
        self.assertEqual(png_size(os.path.join(prefix, LAYOUT["icon16"])), (16, 16))
        self.assertEqual(png_size(os.path.join(prefix, LAYOUT["icon32"])), (32, 32))
        svg = ElementTree.parse(os.path.join(prefix, LAYOUT["svg"])).getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")

        entry = desktop_entry(os.path.join(prefix, LAYOUT["desktop"]))
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["Exec"].split()[0], os.path.basename(LAYOUT["program"]))
        self.assertEqual(entry["Categories"].rstrip(";").split(";"), ["Utility"])
        self.assertIn("età", entry["Comment"])  # in Italian, as the program is

        metainfo = ElementTree.parse(os.path.join(prefix, LAYOUT["metainfo"])).getroot()
        self.assertEqual(metainfo.findtext("id"), APP_ID)
        self.assertEqual(metainfo.findtext("launchable"), os.path.basename(LAYOUT["desktop"]))
        self.assertIsNotNone(metainfo.find("content_rating"))

    def validate(self, prefix):
        run("desktop-file-validate", os.path.join(prefix, LAYOUT["desktop"]))
        run("appstreamcli", "validate", "--no-net", os.path.join(prefix, LAYOUT["metainfo"]))


class TreeTest(InstalledTree, unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="vorlenta-install-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def test_cmake_install_lays_out_a_valid_desktop_program(self):
        prefix = os.path.join(self.scratch, "usr")
        run("cmake", "--install", BUILD, "--prefix", prefix)
        self.check_layout(prefix)
        self.validate(prefix)

    def test_built_program_looks_for_libraries_only_where_the_system_does(self):
        # An empty entry in a search path means the working directory.
        self.assertIsNone(library_search_path(os.path.join(BUILD, "vorlenta")))


class PackageTest(InstalledTree, unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="vorlenta-package-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def test_debian_package_installs_and_starts(self):
        out = os.path.join(self.scratch, "out")
        run("cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", out)
        debs = [name for name in os.listdir(out) if name.endswith(".deb")]
        self.assertEqual(len(debs), 1, f"expected one package in {os.listdir(out)}")
        deb = os.path.join(out, debs[0])

        fields = {name: run("dpkg-deb", "-f", deb, name).strip() for name in ("Package", "Version", "Depends",
                                                                                 "Recommends", "Maintainer",
                                                                                 "Description")}
        self.assertEqual(fields["Package"], "vorlenta")
        depends = [item.split()[0] for group in fields["Depends"].split(",") for item in group.split("|")]
        for needed in ("libqt6core6", "libqt6gui6", "libqt6widgets6", "fonts-comic-neue"):
            self.assertIn(needed, depends, fields["Depends"])
        self.assertIn("qt6-translations-l10n", fields["Recommends"].split(", "))
        self.assertTrue(fields["Maintainer"] and fields["Description"])

        root = os.path.join(self.scratch, "root")
        run("dpkg", "-x", deb, root)
        prefix = os.path.join(root, "usr")
        self.check_layout(prefix)
        self.validate(prefix)
        self.start_installed(os.path.join(prefix, LAYOUT["program"]))

    def start_installed(self, program):
        env = {key: value for key, value in os.environ.items() if not key.startswith(("QT_", "DISPLAY", "WAYLAND"))}
        env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=os.path.join(self.scratch, "runtime"))
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
        log_path = os.path.join(self.scratch, "program.log")
        with open(log_path, "wb") as log:
            proc = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=subprocess.STDOUT, start_new_session=True)
        try:
            # Up with its window and its event loop running: it stays until asked to go.
            time.sleep(2)
            running = proc.poll() is None
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        with open(log_path, encoding="utf-8", errors="replace") as log:
            output = log.read()
        self.assertTrue(running, f"the installed program ended by itself with {proc.returncode}:\n{output}")
        self.assertEqual(proc.returncode, -signal.SIGTERM, f"not ended by our SIGTERM:\n{output}")


def main():
    global BUILD
    modes = {"tree": TreeTest, "package": PackageTest}
    if len(sys.argv) < 3 or sys.argv[1] not in modes or not os.path.isdir(sys.argv[2]):
        sys.exit("usage: test_install.py tree|package BUILD_DIR")
    BUILD = os.path.abspath(sys.argv[2])
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(modes[sys.argv[1]])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
