# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The screen as RGB pixels: taken from an X server, from grim's PPM, from the PNG
GNOME Shell writes or the raw image KWin hands over; written and read as PNG."""

import collections

import png
from Xlib import X

from .waiting import DesktopError


class Screen:
    def __init__(self, data, width, height):
        if len(data) != width * height * 3:
            raise DesktopError(f"screenshot of {len(data)} bytes, expected {width}x{height} RGB")
        self.data, self.width, self.height = data, width, height

    @classmethod
    def from_ppm(cls, data):
        """A binary PPM (P6) of 8-bit samples, as grim writes it."""
        fields, offset = [], 0
        while len(fields) < 4:
            while data[offset:offset + 1].isspace():
                offset += 1
            if data[offset:offset + 1] == b"#":
                offset = data.index(b"\n", offset)
                continue
            end = offset
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[offset:end])
            offset = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise DesktopError(f"screenshot is no 8-bit PPM: {fields}")
        width, height = int(fields[1]), int(fields[2])
        return cls(data[offset + 1:], width, height)

    @classmethod
    def from_png_file(cls, path):
        """A PNG file of 8-bit samples, as GNOME Shell writes it, read by GdkPixbuf: the whole screen
        with the row filters the Shell uses takes pypng some 200 ms, GdkPixbuf some 10."""
        import gi
        gi.require_version("GdkPixbuf", "2.0")
        from gi.repository import GdkPixbuf
        picture = GdkPixbuf.Pixbuf.new_from_file(path)
        width, height, channels = picture.get_width(), picture.get_height(), picture.get_n_channels()
        stride, pixels = picture.get_rowstride(), picture.get_pixels()
        if picture.get_bits_per_sample() != 8 or channels not in (3, 4):
            raise DesktopError(f"screenshot of {channels} channels of {picture.get_bits_per_sample()} bits")
        return cls.from_rows(pixels, width, height, stride, channels, (0, 1, 2))

    @classmethod
    def from_rows(cls, data, width, height, stride, channels, rgb):
        """Rows of stride bytes, each pixel channels bytes, of which those at rgb are red, green, blue."""
        rows = b"".join(data[row * stride:row * stride + width * channels] for row in range(height))
        if channels == 3 and rgb == (0, 1, 2):
            return cls(rows, width, height)
        out = bytearray(width * height * 3)
        for channel, at in enumerate(rgb):
            out[channel::3] = rows[at::channels]
        return cls(bytes(out), width, height)

    @classmethod
    def from_x_server(cls, server, width, height):
        """The root window of an X server (an Xlib display), read with one GetImage request: the
        server answers it whole, so no picture is caught half drawn."""
        screen = server.screen()
        image = screen.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        formats = {pixmap.depth: pixmap.bits_per_pixel for pixmap in server.display.info.pixmap_formats}
        visual = next(visual for depth in screen.allowed_depths for visual in depth.visuals
                      if visual.visual_id == image.visual)
        masks = (visual.red_mask, visual.green_mask, visual.blue_mask)
        if (formats.get(image.depth) != 32 or server.display.info.image_byte_order != 0
                or masks != (0xFF0000, 0xFF00, 0xFF)):
            raise DesktopError(f"X server: depth {image.depth}, no 32-bit little-endian RGB pixels")
        return cls.from_rows(image.data, width, height, width * 4, 4, (2, 1, 0))

    @classmethod
    def read_png(cls, path):
        """A PNG file as a Screen of its RGB pixels."""
        width, height, rows, _ = png.Reader(filename=path).asRGB8()
        return cls(b"".join(bytes(row) for row in rows), width, height)

    def write_png(self, path):
        stride = self.width * 3
        with open(path, "wb") as out:
            png.Writer(self.width, self.height, greyscale=False, bitdepth=8).write(
                out, (self.data[row * stride:(row + 1) * stride] for row in range(self.height)))

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])

    def cropped(self, x, y, width, height):
        """The part of the screen at x, y, width × height, inside the screen."""
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise DesktopError(f"{width}x{height}+{x}+{y} is not all on the {self.width}x{self.height} screen")
        starts = (((y + row) * self.width + x) * 3 for row in range(height))
        return Screen(b"".join(self.data[start:start + width * 3] for start in starts), width, height)

    def first_of(self, colour):
        """The top-left corner of the pixels of that colour, looked for on every other row, or None."""
        for y in range(0, self.height, 2):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            at = row.find(bytes(colour))
            while at >= 0 and at % 3:
                at = row.find(bytes(colour), at + 1)
            if at >= 0:
                return at // 3, y
        return None

    def commonest(self, count):
        """The colours most pixels have, the commonest first, each with its share of the pixels."""
        pixels = collections.Counter(self.data[at:at + 3] for at in range(0, len(self.data), 3))
        total = self.width * self.height
        return [(tuple(colour), f"{n / total:.0%}") for colour, n in pixels.most_common(count)]
