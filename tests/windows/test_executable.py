#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The Windows executable as a PE reader sees it: a GUI program, no console,
with its version record and its application icon.

    test_executable.py VORLENTA_EXE VORLENTA_ICO
"""

import struct
import sys
import unittest

import pefile

EXECUTABLE = ICON_FILE = None

# The record as the program's description gives it.
FILE_VERSION = (1, 0, 1, 9)
PRODUCT_VERSION = (1, 0, 1, 9)
ITALIAN, WESTERN_EUROPEAN = 0x0410, 1252
STRINGS = {"FileVersion": "1.0.1.9", "ProductVersion": "1.0.0.5"}


def split_version(most, least):
    return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)


def resources(pe, kind):
    """(name or id, language, data) of each resource of that kind."""
    found = []
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
                found.append((named.id if named.id is not None else str(named.name), language.id, data))
    return found


def icon_directory(data, entry_size):
    """The entries of an icon directory: .ico files give 16 bytes each, group icons 14."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), "not an icon directory"
    entries = []
    for i in range(count):
        offset = 6 + i * entry_size
        width, height, colours, _, planes, bits, size = struct.unpack_from("<BBBBHHI", data, offset)
        # The image itself: an offset into the file, or the id of its RT_ICON resource.
        where = struct.unpack_from("<I" if entry_size == 16 else "<H", data, offset + 12)[0]
        entries.append({"width": width or 256, "height": height or 256, "colours": colours, "planes": planes,
                        "bits": bits, "size": size, "where": where})
    return entries


class Executable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXECUTABLE)

    def test_a_gui_program_with_no_console(self):
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])

    def test_numeric_versions(self):
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual(split_version(fixed.FileVersionMS, fixed.FileVersionLS), FILE_VERSION)
        self.assertEqual(split_version(fixed.ProductVersionMS, fixed.ProductVersionLS), PRODUCT_VERSION)
        self.assertEqual(fixed.FileType, 1)  # VFT_APP

    def test_one_italian_string_table(self):
        tables = [table for info in self.pe.FileInfo[0] if info.Key == b"StringFileInfo" for table in info.StringTable]
        self.assertEqual(len(tables), 1)
        self.assertEqual(int(tables[0].LangID, 16), (ITALIAN << 16) | WESTERN_EUROPEAN)
        strings = {key.decode(): value.decode() for key, value in tables[0].entries.items()}
        self.assertEqual(strings, STRINGS)
        translations = [var.entry for info in self.pe.FileInfo[0] if info.Key == b"VarFileInfo" for var in info.Var]
        self.assertEqual(translations, [{b"Translation": f"0x{ITALIAN:04x} 0x{WESTERN_EUROPEAN:04x}"}])

    def test_application_icon_is_the_32_by_32_16_colour_drawing(self):
        groups = resources(self.pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
        # The shell shows the first group as the program's icon; there is only the one.
        self.assertEqual(len(groups), 1)
        entries = icon_directory(groups[0][2], 14)
        images = {id: data for id, _, data in resources(self.pe, pefile.RESOURCE_TYPE["RT_ICON"])}
        with open(ICON_FILE, "rb") as f:
            drawing = f.read()
        drawn = [e for e in icon_directory(drawing, 16) if (e["width"], e["height"]) == (32, 32)]
        self.assertEqual(len(drawn), 1)
        drawn = drawn[0]
        large = [e for e in entries if (e["width"], e["height"]) == (32, 32)]
        self.assertEqual(len(large), 1)
        large = large[0]
        self.assertEqual((large["colours"], large["bits"]), (16, 4))
        image = images[large["where"]]
        self.assertEqual(image, drawing[drawn["where"]:drawn["where"] + drawn["size"]])
        # The image itself: a 32 x 32 bitmap of 4 bits a pixel (its height counts the mask too).
        _, width, height, _, bits = struct.unpack_from("<IiiHH", image, 0)
        self.assertEqual((width, height, bits), (32, 64, 4))


if __name__ == "__main__":
    EXECUTABLE, ICON_FILE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
