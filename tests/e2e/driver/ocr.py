# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Text read off the screen's pixels by Debian's tesseract, where no accessibility bus tells it.
Small screen text is read well only enlarged, and smoothly: blocks of pixels read as other letters
("Terming"). Even so one enlargement may misread a letter that the others read right ("e€" at four
times, "e" at three and five): a text is read at three, taken where two readings agree or else as read
at four times. OCR tells no blanks reliably (one or two, or one before "!"), so texts are compared
without them."""

import os
import shutil
import subprocess
import tempfile

import png

from .waiting import DesktopError

ENLARGEMENTS = (3, 4, 5)
PADDING = 10
INK = 128  # no text without a pixel this dark
DIGITS = "-0123456789"  # the results: days and hours, negative before birth


def read(screen, rect, allowed=None, block=False, solid=None):
    """The text tesseract reads in the part rect (x, y, width, height) of the screen: one line, or
    with block a block of several; allowed, where given, the only characters it may read. solid, where
    given, makes each enlargement black and white: black up to that brightness, so that the smoothed
    edges of thin strokes count as ink."""
    if not shutil.which("tesseract"):
        raise DesktopError("tesseract not found: install the Debian package tesseract-ocr (scripts/deps)")
    grey = _grey(screen.cropped(*rect))
    if min(min(row) for row in grey) > INK:
        return ""  # tesseract makes up letters in a blank picture
    readings = [_read(grey, factor, allowed, block, solid) for factor in ENLARGEMENTS]
    return max(readings, key=lambda reading: (readings.count(reading), reading == readings[1]))


def _read(grey, factor, allowed, block, solid):
    with tempfile.TemporaryDirectory(prefix="vorlenta-ocr-") as folder:
        path = os.path.join(folder, "part.png")
        with open(path, "wb") as out:
            rows = _enlarged(grey, factor)
            if solid is not None:
                rows = [[0 if value <= solid else 255 for value in row] for row in rows]
            rows = _padded(rows, PADDING)
            png.Writer(len(rows[0]), len(rows), greyscale=True).write(out, rows)
        # Page segmentation 7: one line of text; 6: one block of lines.
        argv = ["tesseract", path, "stdout", "--psm", "6" if block else "7", "-l", "eng"]
        if allowed:
            argv += ["-c", f"tessedit_char_whitelist={allowed}"]
        # One thread: on a picture this small tesseract's others only spin, on processors the program needs.
        said = subprocess.run(argv, capture_output=True, timeout=60, env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    if said.returncode:
        raise DesktopError(f"tesseract exited with {said.returncode}: {said.stderr.decode(errors='replace')}")
    return "\n".join(line.strip() for line in said.stdout.decode().splitlines() if line.strip())


def _grey(part):
    """Each pixel's brightest channel: the program's text is dark on light colours, the form's among them,
    which a plain grey makes hardly lighter than the text's edges (the dots in 17.12.2026 were lost)."""
    data, width = part.data, part.width
    return [[max(data[at:at + 3]) for at in range(row * width * 3, (row + 1) * width * 3, 3)]
            for row in range(part.height)]


def _enlarged(rows, factor):
    """Bilinear: each new pixel weighs the four old ones around its centre."""
    height, width = len(rows), len(rows[0])

    def taps(size, count):
        found = []
        for new in range(count * factor):
            at = min(max((new + 0.5) / factor - 0.5, 0), size - 1)
            low = int(at)
            found.append((low, min(low + 1, size - 1), at - low))
        return found
    across, down = taps(width, width), taps(height, height)
    out = []
    for top, bottom, weight in down:
        upper, lower = rows[top], rows[bottom]
        column = [upper[x] * (1 - weight) + lower[x] * weight for x in range(width)]
        out.append([int(column[left] * (1 - share) + column[right] * share) for left, right, share in across])
    return out


def _padded(rows, margin):
    """A white margin: tesseract misses letters that touch the picture's edge."""
    width = len(rows[0]) + 2 * margin
    blank = [255] * width
    return [blank] * margin + [[255] * margin + row + [255] * margin for row in rows] + [blank] * margin


def unspaced(text):
    """A text's lines as they are compared with what OCR reads: without blanks, empty lines left out."""
    return ["".join(line.split()) for line in text.splitlines() if line.strip()]
