# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
"""Orca, the screen reader, on a desktop of desktops/: a scratch home of its own and
Speech Dispatcher, whose one output module writes each utterance to a file
instead of a sound card. What that file holds is what a person would hear."""

import os
import shutil
import time

from .texts import HEADINGS
from .waiting import DesktopError, wait_until

SEPARATOR = "\x1e"  # ends each utterance in the file


def all_said(heard):
    return " ".join(heard)


def spoken_results(results):
    """Each heading with its value, as the window shows them; independent of how Orca joins them."""
    return [f"{heading} {results[heading]}" for heading in HEADINGS]


def _module_config(path):
    # One utterance a line, whole: no splitting at punctuation, UTF-8 text.
    return (f'GenericExecuteSynth "printf \'%s\\\\036\\\\n\' \\\'$DATA\\\' >> {path}"\n'
            'GenericMaxChunkLength 100000\n'
            'GenericDelimiters "\x1d"\n'  # a character no text holds
            # Orca asks for the voice of its own language, English where no locale is set. Under the C locale
            # Orca 48's Python (3.12 and later) names it "C" ("c" to Speech Dispatcher), Orca 43's "en"; the
            # text of a language not listed here is recoded to ISO 8859-1. "utf8", not "utf-8": Speech
            # Dispatcher 0.12 hands a key's name not recoded on as garbage.
            'AddVoice "it" "MALE1" "it"\nAddVoice "en" "MALE1" "en"\n'
            + "".join(f'GenericLanguage "{code}" "{name}" "utf8"\n' for code, name in (("it", "it"), ("en", "en"),
                                                                                      ("c", "en"))))


class Orca:
    def __init__(self, desktop):
        self.desktop = desktop
        self.folder = os.path.join(desktop.scratch, "screen-reader")
        self.spoken = os.path.join(self.folder, "spoken.txt")
        self.env = None  # Orca's, once its Speech Dispatcher is up
        self.proc = None

    def start(self):
        """Orca started, and the first time the Speech Dispatcher it speaks through."""
        if not self.env:
            self.env = self._start_speech()
        mark = self.mark()
        try:
            self.proc = self.desktop.spawn("orca", self._alone(["orca"]), env=self.env)
            wait_until(lambda: self._alive(self.proc, "orca") and "Screen reader on." in self.heard()[mark:], 30,
                       "Orca to say that it is on")
        except AssertionError as error:
            raise DesktopError(f"{error}\n{self.desktop.said()}")
        return self

    def stop(self):
        """Orca ended; its Speech Dispatcher stays for the next start."""
        if self.proc:
            self.desktop.stop_process(self.proc)
            self.proc = None

    def _start_speech(self):
        for tool, package in (("orca", "orca"), ("speech-dispatcher", "speech-dispatcher")):
            if not shutil.which(tool):
                raise DesktopError(f"{tool} not found: install the Debian package {package} (scripts/deps)")
        home = os.path.join(self.folder, "home")
        config = os.path.join(self.folder, "speech-dispatcher")
        os.makedirs(home)
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write('AddModule "file" "sd_generic" "file.conf"\nDefaultModule "file"\nDefaultLanguage "it"\n'
                       'AudioOutputMethod "libao"\n')
        with open(os.path.join(config, "modules", "file.conf"), "w") as conf:
            conf.write(_module_config(self.spoken))
        with open(os.path.join(home, ".libao"), "w") as conf:
            conf.write("default_driver=null\n")  # nothing to play, and no sound server to look for
        env = dict(self.desktop.env, HOME=home)
        speechd = self.desktop.spawn("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                                            "--config-dir", config, "--log-dir", self.folder],
                                     env=env)
        socket = os.path.join(env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        try:
            wait_until(lambda: self._alive(speechd, "speech-dispatcher") and os.path.exists(socket), 20,
                       "speech-dispatcher's socket")
        except AssertionError as error:
            raise DesktopError(f"{error}\n{self.desktop.said()}")
        return env

    @staticmethod
    def _alone(argv):
        """Orca will not start while another Orca of the same user runs (it asks pgrep), as one
        may in another suite or on the machine itself: in a process namespace of its own it sees none."""
        namespace = ["unshare", "--pid", "--fork", "--mount-proc"]
        if os.geteuid() != 0:
            namespace[1:1] = ["--user", "--map-current-user"]
        return namespace + argv

    def _alive(self, proc, name):
        if proc.poll() is not None:
            raise DesktopError(f"{name} exited with {proc.returncode}:\n{self.desktop.log_tail(proc)}")
        return True

    def heard(self):
        """Every utterance so far, in order."""
        try:
            with open(self.spoken, encoding="utf-8", errors="replace") as spoken:
                text = spoken.read()
        except FileNotFoundError:
            return []
        return [line.strip("\n") for line in text.split(SEPARATOR + "\n")[:-1]]

    def mark(self):
        """Where what is heard from now on begins."""
        return len(self.heard())

    def since(self, mark):
        self._alive(self.proc, "orca")
        return self.heard()[mark:]

    def wait_for(self, mark, predicate, what, timeout=10):
        """What has been heard since mark, once predicate(that list) holds."""
        try:
            return wait_until(lambda: predicate(self.since(mark)) and self.since(mark), timeout, what)
        except AssertionError as error:
            raise AssertionError(f"{error}; heard since: {self.since(mark)!r}") from None

    def wait_for_quiet(self, quiet=0.6, timeout=10):
        """Until Orca has said nothing new for quiet seconds: what it still had to say of the last
        step would otherwise cut into what the next one makes it say."""
        deadline = time.monotonic() + timeout
        heard, since = self.mark(), time.monotonic()
        while time.monotonic() - since < quiet:
            if time.monotonic() > deadline:
                raise AssertionError(f"Orca did not fall quiet within {timeout:g} s: {self.since(heard)!r}")
            time.sleep(0.05)
            if self.mark() != heard:
                heard, since = self.mark(), time.monotonic()
