#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The folder that runs anywhere, installed from the build as scripts/windows
installs it: every DLL that the program and its plugins load is in it or is
one of Windows' own, nothing in it goes unloaded, and all of it is stripped;
beside them only Qt's translations, and the qt.conf that makes the folder
Qt's prefix, where Qt looks for them.

    test_folder.py BUILD_DIR FOLDER STYLE_PLUGIN     (STYLE_PLUGIN: the style's file, styles/NAME.dll)
"""

import configparser
import os
import shutil
import subprocess
import sys
import unittest

import pefile

BUILD = FOLDER = None

# Windows' own DLLs, as Wine provides them: never shipped with a program. API sets too, names that the loader
# maps to the system's DLLs, with no file of their own.
SYSTEM_DLLS = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
API_SETS = ("api-ms-win-", "ext-ms-win-")

# What Qt loads by itself, from the folders named after their kinds, with no import naming them; the style's
# plugin added from the command line (its name differs by Qt version).
PLUGINS = {"platforms/qwindows.dll"}

# Qt's translations of its own texts, Debian's: the very files, for every language Debian has.
TRANSLATIONS = "/usr/share/qt6/translations"


def imports(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
                                           pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]])
    names = set()
    for attribute in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        for entry in getattr(pe, attribute, []):
            names.add(entry.dll.decode().lower())
    return names


class Folder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(FOLDER, ignore_errors=True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", FOLDER, "--strip"], check=True,
                       stdout=subprocess.DEVNULL)
        found = set()
        for directory, _, names in os.walk(FOLDER):
            for name in names:
                found.add(os.path.relpath(os.path.join(directory, name), FOLDER).replace(os.sep, "/"))
        cls.data = {name for name in found if name == "qt.conf" or name.startswith("translations/")}
        cls.files = found - cls.data  # what Windows loads
        cls.system = {name.lower() for name in os.listdir(SYSTEM_DLLS)}

    def is_systems(self, dll):
        return dll in self.system or dll.startswith(API_SETS)

    def beside(self):
        """The DLLs beside the program, by the name Windows finds them by: case does not matter."""
        return {name.lower(): name for name in self.files if "/" not in name and name != "vorlenta.exe"}

    def test_every_dll_loaded_is_there_or_the_systems(self):
        beside = self.beside()
        for loader in sorted({"vorlenta.exe"} | PLUGINS | set(beside.values())):
            for dll in imports(os.path.join(FOLDER, loader)):
                with self.subTest(loader=loader, dll=dll):
                    self.assertTrue(dll in beside or self.is_systems(dll), f"{loader} needs {dll}")

    def test_nothing_goes_unloaded(self):
        self.assertTrue(PLUGINS <= self.files, f"{PLUGINS - self.files} missing")
        beside = self.beside()
        loaded = set()
        to_read = ["vorlenta.exe", *PLUGINS]
        while to_read:
            for dll in imports(os.path.join(FOLDER, to_read.pop())):
                if dll in beside and dll not in loaded:
                    loaded.add(dll)
                    to_read.append(beside[dll])
        self.assertEqual(set(beside) - loaded, set())
        self.assertEqual(self.files - {"vorlenta.exe"} - PLUGINS - set(beside.values()), set())

    def test_qt_translations_are_debians_and_qt_conf_points_qt_at_them(self):
        debians = {f"translations/{name}" for name in os.listdir(TRANSLATIONS)
                   if name.startswith("qtbase_") and name.endswith(".qm")}
        self.assertIn("translations/qtbase_it.qm", debians)
        self.assertEqual(self.data - {"qt.conf"}, debians)
        for name in sorted(debians):
            with open(os.path.join(FOLDER, name), "rb") as shipped, \
                    open(os.path.join(TRANSLATIONS, os.path.basename(name)), "rb") as debian:
                self.assertEqual(shipped.read(), debian.read(), name)
        # Relative to the folder qt.conf is in; the translations' own folder is then Qt's default, translations.
        config = configparser.ConfigParser()
        config.read(os.path.join(FOLDER, "qt.conf"))
        self.assertEqual(dict(config["Paths"]), {"prefix": "."})

    def test_all_stripped(self):
        for name in sorted(self.files):
            with self.subTest(name=name):
                path = os.path.join(FOLDER, name)
                self.assertEqual(pefile.PE(path, fast_load=True).FILE_HEADER.NumberOfSymbols, 0)
                # Long section names are the symbol table's: objdump reads them.
                sections = subprocess.run(["x86_64-w64-mingw32-objdump", "-h", path], check=True,
                                          capture_output=True, text=True).stdout
                self.assertNotIn(".debug", sections)


if __name__ == "__main__":
    BUILD, FOLDER, style = sys.argv[1:4]
    PLUGINS.add(style)
    unittest.main(argv=sys.argv[:1], verbosity=2)
