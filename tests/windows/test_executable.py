#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The Windows executable as a PE reader sees it: a GUI program, no console,
with its version record, its manifest and its application icon.

    test_executable.py VORLENTA_EXE VORLENTA_ICO
"""

import struct
import sys
import unittest
import xml.etree.ElementTree as ElementTree

import pefile

EXECUTABLE = ICON_FILE = None

# The record as the program's description gives it.
FILE_VERSION = (1, 0, 1, 9)
PRODUCT_VERSION = (1, 0, 1, 9)
ITALIAN, WESTERN_EUROPEAN = 0x0410, 1252
STRINGS = {"FileVersion": "1.0.1.9", "ProductVersion": "1.0.0.5"}
# What Explorer's Details, Task Manager and UAC show of the program, in that same table.
SHOWN = {"FileDescription": "Vorlenta", "ProductName": "Vorlenta", "CompanyName": "The Vorlenta developers",
         "LegalCopyright": "Copyright (c) 2026 The Vorlenta developers", "InternalName": "vorlenta",
         "OriginalFilename": "vorlenta.exe"}

# The manifest's namespaces, and the one supportedOS Id of Windows 10 and 11 alike.
ASM_V1, ASM_V3 = "urn:schemas-microsoft-com:asm.v1", "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005, SETTINGS_2016 = ("http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                "http://schemas.microsoft.com/SMI/2016/WindowsSettings")
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
RT_MANIFEST = 24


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


def indexed_image(data):
    """(width, height, [row of RGB triples, top first], [row of mask bits]) of a 4-bit icon image."""
    _, width, height, _, bits = struct.unpack_from("<IiiHH", data, 0)
    assert bits == 4, f"{bits} bits a pixel"
    height //= 2  # the mask's rows are counted in
    palette = [tuple(data[40 + 4 * i:43 + 4 * i][::-1]) for i in range(16)]
    stride, mask_stride = (width * 4 + 31) // 32 * 4, (width + 31) // 32 * 4
    pixels_start = 40 + 64
    mask_start = pixels_start + stride * height
    colours, mask = [], []
    for y in reversed(range(height)):  # bottom row first
        row = data[pixels_start + y * stride:]
        colours.append([palette[row[x // 2] >> 4 if x % 2 == 0 else row[x // 2] & 15] for x in range(width)])
        bits_row = data[mask_start + y * mask_stride:]
        mask.append([bits_row[x // 8] >> (7 - x % 8) & 1 for x in range(width)])
    return width, height, colours, mask


def enlarged(image, factor):
    """The image with each pixel made a square of factor x factor."""
    width, height, colours, mask = image
    return (width * factor, height * factor,
            [[pixel for pixel in row for _ in range(factor)] for row in colours for _ in range(factor)],
            [[bit for bit in row for _ in range(factor)] for row in mask for _ in range(factor)])


def check_icon_sizes(test, entries, images):
    """entries of an icon directory and their images by where: 16 x 16 and 32 x 32 drawn in 16
    colours, and for 150 % and 200 % images at least 48 x 48 and one of 64 x 64 or 256 x 256,
    each one of the two drawings enlarged by whole pixels, so never blurred."""
    by_size = {}
    for entry in entries:
        test.assertEqual((entry["colours"], entry["bits"]), (16, 4), f"{entry['width']} x {entry['height']}")
        test.assertEqual(entry["width"], entry["height"])
        by_size[entry["width"]] = indexed_image(images[entry["where"]])
    test.assertLessEqual({16, 32, 48}, set(by_size))
    test.assertTrue({64, 256} & set(by_size), f"no image for 200 %: {sorted(by_size)}")
    for size, image in by_size.items():
        test.assertEqual(image[:2], (size, size))
        if size > 32:
            # The 16 x 16 drawing where it fits by whole pixels (48), else the 32 x 32 one.
            base = 32 if size % 32 == 0 else 16
            test.assertTrue(image == enlarged(by_size[base], size // base),
                            f"the {size} x {size} image is not the {base} x {base} one enlarged by {size // base}")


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
        self.assertEqual(strings, dict(STRINGS, **SHOWN))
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

    def test_application_icon_is_sharp_at_150_and_200_percent(self):
        groups = resources(self.pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
        images = {id: data for id, _, data in resources(self.pe, pefile.RESOURCE_TYPE["RT_ICON"])}
        check_icon_sizes(self, icon_directory(groups[0][2], 14), images)

    def test_icon_file_is_sharp_at_150_and_200_percent(self):
        # The installer's icon, and the one the shell shows for it.
        with open(ICON_FILE, "rb") as f:
            drawing = f.read()
        entries = icon_directory(drawing, 16)
        check_icon_sizes(self, entries, {e["where"]: drawing[e["where"]:e["where"] + e["size"]] for e in entries})

    def test_manifest(self):
        manifests = resources(self.pe, RT_MANIFEST)
        # One, with the id that Windows reads for a program's own process.
        self.assertEqual([id for id, _, _ in manifests], [1])
        root = ElementTree.fromstring(manifests[0][2])
        self.assertEqual(root.tag, f"{{{ASM_V1}}}assembly")
        self.assertEqual(root.get("manifestVersion"), "1.0")
        systems = [element.get("Id") for element in
                   root.findall(f"{{{COMPATIBILITY}}}compatibility/{{{COMPATIBILITY}}}application/"
                                f"{{{COMPATIBILITY}}}supportedOS")]
        self.assertEqual(systems, [WINDOWS_10])
        settings = f"{{{ASM_V3}}}application/{{{ASM_V3}}}windowsSettings/"
        # What Qt 6 asks for at start-up, SetProcessDpiAwarenessContext(PER_MONITOR_AWARE_V2); Windows 10
        # before 1607 reads the older setting only, per monitor there too.
        self.assertEqual(root.findtext(settings + f"{{{SETTINGS_2016}}}dpiAwareness"), "PerMonitorV2")
        self.assertEqual(root.findtext(settings + f"{{{SETTINGS_2005}}}dpiAware"), "true/pm")
        levels = root.findall(f"{{{ASM_V3}}}trustInfo/{{{ASM_V3}}}security/{{{ASM_V3}}}requestedPrivileges/"
                              f"{{{ASM_V3}}}requestedExecutionLevel")
        self.assertEqual([(level.get("level"), level.get("uiAccess")) for level in levels], [("asInvoker", "false")])


if __name__ == "__main__":
    EXECUTABLE, ICON_FILE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
