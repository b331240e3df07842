# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The program as a desktop installs it: the tree that `cmake --install` lays
out, and the Debian package that debian/ builds.

    test_install.py tree BUILD_DIR       cmake --install into a scratch prefix
    test_install.py package BUILD_DIR    dpkg-buildpackage on a copy of the sources
                                         (in BUILD_DIR/deb), lintian, dpkg -x, start
                                         the installed program on a virtual display
"""

import gzip
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

import png

from driver.texts import CAPTION, DESKTOP_ID as APP_ID
from driver.desktops.x11 import X11Desktop
from driver.waiting import wait_until

XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
BUILD = None
SOURCE = None
VERSION = None

# Where each file goes, relative to the prefix.
LAYOUT = {
    "program": "bin/vorlenta",
    "desktop": f"share/applications/{APP_ID}.desktop",
    "metainfo": f"share/metainfo/{APP_ID}.metainfo.xml",
    "icon16": f"share/icons/hicolor/16x16/apps/{APP_ID}.png",
    "icon32": f"share/icons/hicolor/32x32/apps/{APP_ID}.png",
    "svg": f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "man": "share/man/man1/vorlenta.1",
    "man_it": "share/man/it/man1/vorlenta.1",
}

# What Debian 12's and 13's appstreamcli say of the metainfo at their most pedantic,
# and why they may: upper case is allowed in an ID, only not recommended; <developer>
# is AppStream 1.0's, newer than Debian 12's validator, and <developer_name>, which
# Debian 13's calls deprecated, is what Debian 12's AppStream 0.16 reads.
ACCEPTED_APPSTREAM_HINTS = {"cid-contains-uppercase-letter", "unknown-tag developer", "developer-name-tag-deprecated"}


def run(*argv, timeout=300, **kwargs):
    result = subprocess.run(list(argv), capture_output=True, text=True, timeout=timeout, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(argv)} failed with {result.returncode}:\n{result.stdout}{result.stderr}")
    return result.stdout


def png_size(path):
    width, height, _, _ = png.Reader(filename=path).read()
    return width, height


def library_search_path(binary):
    """The RPATH or RUNPATH entries of an ELF binary, or None."""
    for line in run("readelf", "--dynamic", binary).splitlines():
        if "(RPATH)" in line or "(RUNPATH)" in line:
            return line.split("[", 1)[1].rstrip("]")
    return None


def package_of_library(binary, soname):
    """The installed package that holds the library a binary loads by that name."""
    for line in run("ldd", binary).splitlines():
        name, sep, where = line.strip().partition(" => ")
        if sep and name == soname:
            owner = run("dpkg-query", "--search", os.path.realpath(where.split(" (")[0]))
            return owner.split(":", 1)[0]
    raise AssertionError(f"{binary} loads no {soname}")


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as desktop:
        for line in desktop:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    return entry


def listed(value):
    return value.rstrip(";").split(";")


def by_language(elements):
    """Texts of sibling elements by their xml:lang, "" for the untranslated one."""
    return {element.get(XML_LANG, ""): " ".join("".join(element.itertext()).split()) for element in elements}


def read_cache(build):
    cache = {}
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as entries:
        for line in entries:
            name, sep, value = line.rstrip("\n").partition("=")
            if sep and not name.startswith(("//", "#")):
                cache[name.split(":", 1)[0]] = value
    return cache


class InstalledTree:
    """Checks shared by the installed tree and the unpacked package."""

    man_suffix = ""

    def path(self, prefix, name):
        relative = LAYOUT[name]
        return os.path.join(prefix, relative + (self.man_suffix if name.startswith("man") else ""))

    def check_layout(self, prefix):
        for name in LAYOUT:
            with self.subTest(file=name):
                self.assertTrue(os.path.isfile(self.path(prefix, name)), f"{self.path(prefix, name)} not installed")
        program = self.path(prefix, "program")
        self.assertTrue(os.access(program, os.X_OK))
        # Its libraries are the system's; a search path could take them from elsewhere.
        self.assertIsNone(library_search_path(program))
        self.assertEqual(png_size(self.path(prefix, "icon16")), (16, 16))
        self.assertEqual(png_size(self.path(prefix, "icon32")), (32, 32))
        svg = ElementTree.parse(self.path(prefix, "svg")).getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
        self.check_desktop_entry(self.path(prefix, "desktop"))
        self.check_metainfo(self.path(prefix, "metainfo"))
        self.check_manual(self.path(prefix, "man"), "NAME", "GG/MM/AAAA")
        self.check_manual(self.path(prefix, "man_it"), "NOME", "GG/MM/AAAA")

    def check_desktop_entry(self, path):
        entry = desktop_entry(path)
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["Exec"].split()[0], os.path.basename(LAYOUT["program"]))
        self.assertEqual(listed(entry["Categories"]), ["Utility", "Calculator"])
        # English by default, Italian where the desktop speaks it.
        self.assertIn("age", entry["Comment"])
        self.assertIn("età", entry["Comment[it]"])
        self.assertIn("età", entry["GenericName[it]"])
        self.assertTrue({"age", "birthday", "days"} <= set(listed(entry["Keywords"])), entry["Keywords"])
        self.assertTrue({"età", "compleanno", "giorni"} <= set(listed(entry["Keywords[it]"])), entry["Keywords[it]"])

    def check_metainfo(self, path):
        metainfo = ElementTree.parse(path).getroot()
        self.assertEqual(metainfo.findtext("id"), APP_ID)
        self.assertEqual(metainfo.findtext("launchable"), os.path.basename(LAYOUT["desktop"]))
        self.assertIsNotNone(metainfo.find("content_rating"))
        self.assertEqual(metainfo.findtext("project_license"), "MIT")
        self.assertTrue(metainfo.findtext("developer/name"))
        summaries = by_language(metainfo.findall("summary"))
        self.assertEqual(set(summaries), {"", "it"})
        self.assertIn("età", summaries["it"])
        paragraphs = metainfo.findall("description/p")
        self.assertEqual(len([p for p in paragraphs if p.get(XML_LANG) == "it"]),
                         len([p for p in paragraphs if p.get(XML_LANG) is None]), "each paragraph in Italian too")
        self.assertEqual([c.text for c in metainfo.findall("categories/category")], ["Utility", "Calculator"])
        # The newest release is the one being built, with its notes.
        release = metainfo.find("releases/release")
        self.assertEqual(release.get("version"), VERSION)
        self.assertTrue(release.findall("description/p"))

    def check_manual(self, path, name_section, date_format):
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rt", encoding="utf-8") as page:
            text = page.read()
        # The title comes first, after any comment lines (the licence's).
        text = "\n".join(line for line in text.split("\n") if not line.startswith('.\\"'))
        self.assertTrue(text.startswith(".TH VORLENTA 1 "), text[:80])
        self.assertIn(f'"Vorlenta {VERSION}"', text.splitlines()[0])
        self.assertIn(f".SH {name_section}\nvorlenta \\- ", text)
        self.assertIn(date_format, text)

    def validate(self, prefix):
        self.assertEqual(run("desktop-file-validate", self.path(prefix, "desktop")), "")
        report = run("appstreamcli", "validate", "--pedantic", "--no-net", self.path(prefix, "metainfo"))
        hints = {re.sub(r"^[A-Z]: [^:]+:\d*:? ?", "", line) for line in report.splitlines()
                 if re.match(r"^[A-Z]: ", line)}
        hints = {hint.replace(f" {APP_ID}", "") if hint.startswith("cid-") else hint for hint in hints}
        self.assertLessEqual(hints, ACCEPTED_APPSTREAM_HINTS, report)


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


def copy_sources(source, target):
    """The source tree without its build trees, as a fresh clone would have it."""
    def ignored(directory, names):
        if os.path.samefile(directory, source):
            return [name for name in names if name.startswith("build") or name in (".git", "obj-x86_64-linux-gnu")]
        return []
    shutil.copytree(source, target, ignore=ignored, symlinks=True)


class PackageTest(InstalledTree, unittest.TestCase):
    """One package build, source and binary, in BUILD/deb (kept for a look afterwards), checked piece by piece."""

    man_suffix = ".gz"

    @classmethod
    def setUpClass(cls):
        cls.out = os.path.join(BUILD, "deb")
        shutil.rmtree(cls.out, ignore_errors=True)
        sources = os.path.join(cls.out, "vorlenta")
        copy_sources(SOURCE, sources)
        # The suite is what runs this; the package build need not run it again. It compiles on the
        # processors this process may use, at a low priority: the desktops' suites run beside it.
        env = dict(os.environ, DEB_BUILD_OPTIONS=" ".join(
            os.environ.get("DEB_BUILD_OPTIONS", "").split() + ["nocheck", f"parallel={len(os.sched_getaffinity(0))}"]))
        result = subprocess.run(["nice", "-n", "10", "dpkg-buildpackage", "-us", "-uc", "-Pnocheck"],
                                cwd=sources, env=env, capture_output=True, text=True, timeout=1500)
        cls.build_log = result.stdout + result.stderr
        with open(os.path.join(cls.out, "build.log"), "w", encoding="utf-8") as log:
            log.write(cls.build_log)
        if result.returncode != 0:
            raise AssertionError(f"dpkg-buildpackage failed with {result.returncode}:\n{cls.build_log[-6000:]}")
        arch = run("dpkg", "--print-architecture").strip()
        cls.deb = os.path.join(cls.out, f"vorlenta_{VERSION}_{arch}.deb")
        cls.changes = os.path.join(cls.out, f"vorlenta_{VERSION}_{arch}.changes")
        cls.root = os.path.join(cls.out, "root")
        run("dpkg", "-x", cls.deb, cls.root)
        cls.prefix = os.path.join(cls.root, "usr")

    def test_fields(self):
        fields = {name: run("dpkg-deb", "-f", self.deb, name).strip()
                  for name in ("Package", "Version", "Depends", "Recommends", "Maintainer", "Description")}
        self.assertEqual(fields["Package"], "vorlenta")
        self.assertEqual(fields["Version"], VERSION, "debian/changelog and the project's version differ")

        def names(relations):
            return {item.split()[0] for group in relations.split(",") for item in group.split("|")}

        # Qt's libraries by the packages that hold them here: their names change between releases.
        qt = {package_of_library(self.path(self.prefix, "program"), f"libQt6{module}.so.6")
              for module in ("Core", "Gui", "Widgets")}
        self.assertLessEqual(qt | {"fonts-comic-neue"}, names(fields["Depends"]), fields["Depends"])
        self.assertEqual(names(fields["Recommends"]), {"qt6-wayland", "qt6-translations-l10n"})
        self.assertTrue(fields["Maintainer"] and fields["Description"])

    def test_lintian_finds_no_error_or_warning(self):
        # The changes name the source package too: its control file is checked as well.
        # lintian leaves its caches in the temporary folder; this one goes with the package build.
        scratch = os.path.join(self.out, "lintian-tmp")
        os.makedirs(scratch, exist_ok=True)
        self.addCleanup(shutil.rmtree, scratch, ignore_errors=True)
        result = subprocess.run(["lintian", "--pedantic", "--display-info", "--fail-on", "error,warning",
                                 "--tag-display-limit", "0", self.changes],
                                capture_output=True, text=True, timeout=600, env=dict(os.environ, TMPDIR=scratch))
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[EW]: ", line)]
        self.assertEqual(tags, [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        print(f"lintian --pedantic: {result.stdout.strip() or 'nothing to report'}", file=sys.stderr)

    def test_apt_would_install_it_here(self):
        # What it depends on is this release's: apt finds all of it, and removes nothing for it.
        plan = run("apt-get", "install", "--simulate", "--reinstall", "--no-install-recommends", self.deb)
        self.assertRegex(plan, r"(?m)^Inst vorlenta ", plan)
        self.assertNotRegex(plan, r"(?m)^Remv ", plan)

    def test_installs_a_valid_desktop_program(self):
        self.check_layout(self.prefix)
        self.validate(self.prefix)

    def test_copyright_file_carries_the_licence(self):
        doc = os.path.join(self.prefix, "share/doc/vorlenta")
        with open(os.path.join(doc, "copyright"), encoding="utf-8") as copyright_file:
            copyright_text = copyright_file.read()
        self.assertTrue(copyright_text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("\nLicense: MIT\n", copyright_text)
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as licence:
            notice = licence.read().split("\n\n", 2)
        # The holder, then the permission and the disclaimer, word for word.
        self.assertIn(notice[1].replace("Copyright (c) ", "Copyright: "), copyright_text)
        self.assertIn(" ".join(notice[2].split()), " ".join(copyright_text.replace("\n .\n", "\n").split()))
        self.assertTrue(os.path.isfile(os.path.join(doc, "changelog.gz")))
        # The metadata is under the licence it declares itself.
        stanzas = [dict(re.findall(r"^([\w-]+): (.*)$", stanza, re.MULTILINE)) for stanza in copyright_text.split("\n\n")]
        metainfo_license = ElementTree.parse(self.path(self.prefix, "metainfo")).getroot().findtext("metadata_license")
        self.assertIn({"Files": f"resources/{APP_ID}.metainfo.xml", "License": metainfo_license},
                      [{key: stanza.get(key) for key in ("Files", "License")} for stanza in stanzas])

    def test_program_is_hardened(self):
        program = self.path(self.prefix, "program")
        self.assertIn("DYN (Position-Independent Executable file)", run("readelf", "--file-header", program))
        dynamic = run("readelf", "--dynamic", program)
        self.assertRegex(dynamic, r"\(FLAGS\)\s+BIND_NOW|\(FLAGS_1\)\s+Flags:.*\bNOW\b")
        self.assertIn("GNU_RELRO", run("readelf", "--program-headers", program))
        self.assertIn("__stack_chk_fail", run("readelf", "--dyn-syms", "--wide", program))
        # Fortification shows in the binary only where a call's size is known when
        # compiling; what can be seen always is that every compiler call asked for it.
        compiles = [line for line in self.build_log.splitlines() if re.search(r"\s-c\s\S+\.cpp$", line)]
        self.assertTrue(compiles, "no compiler calls in the build log")
        for line in compiles:
            self.assertIn("-D_FORTIFY_SOURCE=", line)
            self.assertIn("-fstack-protector-strong", line)

    def test_installed_program_shows_its_window(self):
        with X11Desktop() as desktop:
            proc = desktop.spawn("vorlenta", [self.path(self.prefix, "program")])

            def window():
                self.assertIsNone(proc.poll(), f"the installed program ended:\n{desktop.log_tail(proc)}")
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{CAPTION}$"],
                                       env=desktop.env, capture_output=True, text=True, timeout=15)
                return found.stdout.split()

            wait_until(window, 30, "the installed program's window")
            # Its event loop keeps it up until it is asked to go.
            time.sleep(1)
            self.assertIsNone(proc.poll(), desktop.log_tail(proc))
            os.killpg(proc.pid, signal.SIGTERM)
            self.assertEqual(proc.wait(timeout=10), -signal.SIGTERM, desktop.log_tail(proc))


def main():
    global BUILD, SOURCE, VERSION
    modes = {"tree": TreeTest, "package": PackageTest}
    if len(sys.argv) < 3 or sys.argv[1] not in modes or not os.path.isdir(sys.argv[2]):
        sys.exit("usage: test_install.py tree|package BUILD_DIR")
    BUILD = os.path.abspath(sys.argv[2])
    cache = read_cache(BUILD)
    SOURCE, VERSION = cache["CMAKE_HOME_DIRECTORY"], cache["CMAKE_PROJECT_VERSION"]
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(modes[sys.argv[1]])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
