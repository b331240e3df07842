# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Reading the accessibility tree and pressing what it offers, as a screen reader does."""

import sys

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    import pyatspi
except (ImportError, ValueError) as error:
    raise ImportError(f"AT-SPI for Python is missing in {sys.executable} ({error}): install python3-pyatspi "
                      "and gir1.2-atspi-2.0, and run these tests with Debian's /usr/bin/python3") from error


def set_timeouts():
    """No call may hang on a busy program."""
    Atspi.set_timeout(5000, 15000)


def children(acc):
    try:
        return [child for child in acc if child is not None]
    except Exception:  # gone while being read
        return []


def find_all(root, predicate):
    found, pending = [], [root]
    while pending:
        acc = pending.pop()
        try:
            if predicate(acc):
                found.append(acc)
        except Exception:
            continue
        pending.extend(reversed(children(acc)))
    return found


def find(root, role, name=None, text=False):
    """The one showing object of that role (and name); text: it offers the Text interface."""
    def matches(acc):
        return (acc.getRole() == role and (name is None or acc.name == name)
                and (not text or acc.queryText() is not None) and showing(acc))
    found = find_all(root, matches)
    if len(found) != 1:
        raise LookupError(f"{len(found)} showing objects of role {role} named {name!r}")
    return found[0]


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def has_state(acc, state):
    return acc.getState().contains(state)


def text_of(acc):
    return acc.queryText().getText(0, -1)


def selections(acc):
    text = acc.queryText()
    return [text.getSelection(i) for i in range(text.getNSelections())]


def relation_targets(acc, relation):
    return [relation_set.getTarget(i) for relation_set in acc.getRelationSet()
            if relation_set.getRelationType() == relation for i in range(relation_set.getNTargets())]


def application_of(pid):
    """The process's application on the accessibility bus, or None while it is not there."""
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


def top_level(acc):
    """The window that acc lies in: the application's child on the way up."""
    while True:
        parent = acc.parent
        if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
            return acc
        acc = parent


def action_index(acc, name):
    action = acc.queryAction()
    return action, [action.getName(i) for i in range(action.nActions)].index(name)


def press(acc):
    action, index = action_index(acc, "Press")
    action.doAction(index)
