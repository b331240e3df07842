# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""The accessibility events a screen reader registers for, as they reach it."""

import collections

from gi.repository import GLib

from .accessible import Atspi

Heard = collections.namedtuple("Heard", "kind name role text pid source")


class EventLog:
    """Made before the program starts, so that the program knows of the listener."""

    CHANGES = ("object:text-changed", "object:property-change:accessible-name",
               "object:property-change:accessible-description", "object:property-change:accessible-value",
               "object:value-changed")

    def __init__(self, kinds=CHANGES):
        self._context = GLib.MainContext.default()
        self._kinds = kinds
        self._events = []
        self._listener = Atspi.EventListener.new(self._record)
        for kind in kinds:
            self._listener.register(kind)

    def close(self):
        for kind in self._kinds:
            self._listener.deregister(kind)

    def _record(self, event):
        try:
            source = event.source
            text = event.any_data if isinstance(event.any_data, str) else None
            self._events.append(Heard(event.type, source.get_name(), source.get_role(), text,
                                      source.get_process_id(), source))
        except Exception:  # gone while being read
            pass

    def events(self, pid):
        while self._context.iteration(False):
            pass
        return [event for event in self._events if event.pid == pid]

    def clear(self):
        self.events(None)
        self._events.clear()
