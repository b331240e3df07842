# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Drives the real program on a real desktop from outside, as assistive technology and a
person do; the test scripts beside this package hold the tests."""
