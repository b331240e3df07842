# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""X windows read through X11's own tools: on Xvfb, and on the Xwayland of GNOME Shell."""

import re


class XWindows:
    """For a Desktop with an X display in its environment."""

    def frames_windows(self):
        """Whether a window manager frames the X windows."""
        raise NotImplementedError

    def xdotool(self, *args):
        self.run("xdotool", *args)

    def geometry(self, window):
        """Where a window's own area lies on the screen, as (x, y, width, height)."""
        said = self.run("xwininfo", "-id", window).stdout.decode()
        return tuple(int(re.search(rf"^\s*{name}:\s*(-?\d+)$", said, re.M).group(1)) for name in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame(self, window):
        """Where a window lies on the screen with its frame, as (x, y, width, height)."""
        x, y, width, height = self.geometry(window)
        left = right = top = bottom = 0
        if self.frames_windows():
            # "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 1": what the frame adds on each side.
            said = self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS").stdout.decode()
            if "=" in said:
                left, right, top, bottom = (int(n) for n in said.split("=", 1)[1].split(","))
        return (x - left, y - top, width + left + right, height + top + bottom)
