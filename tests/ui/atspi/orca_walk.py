#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says while a blind user types into the main window, read from its speech log.

    orca_walk.py PROGRAM

On the X server and buses that run-under-xvfb.sh provides, starts Orca with a debug log and a
settings folder of its own, then PROGRAM once per locale of the table below, types through the
accessibility registry as a user would, pausing after each word, and checks what Orca spoke:
what each word came to, once and after its last key (never between the keys), the switch of
typing, and every line of the About window. Exit status 77 (a skip for ctest) where Orca is
missing or does not start.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

LOCALES = [
    {"lang": "C", "miss": "not in the dictionary", "latin": "Latin typing",
     "russian": "Russian typing"},
    {"lang": "ru_RU.UTF-8", "miss": "нет в словаре", "latin": "Латинский ввод",
     "russian": "Русский ввод"},
]

# Keys of the US layout that the program's own Russian layer turns into the words, and what
# Orca must say once typing pauses after each ("{miss}" is the locale's miss).
WORDS = [
    ("djlf", "вода", "вода"),
    ("rfhjdf", "карова", "{miss}, корова"),
    ("vyt", "мне", "мне → я, мест., дат. ед.; мест., пр. ед."),
]

# What Orca says for the keys the walk presses that are no letters.
KEY_NAMES = {"return", "left control"}

# How long the walk waits after a word: the program's pause (600 ms) and time to speak.
PAUSE = 1.5
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)' ?(\{.*\})?$")

failures = []

# Orca as /usr/bin/orca starts it, with its debug log and a settings folder of its own, but with
# speech off (the log has every utterance all the same, and starting a speech server can take
# long or fail on a machine without sound) and without the refusal to start beside another Orca of the
# same user, which on a shared machine may be another test's; under its own process name, it
# does not keep another from starting either.
LAUNCHER = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)  # each line as it is said
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {"enableSpeech": False})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def skip(why):
    print(f"SKIP: {why}", file=sys.stderr)
    sys.exit(77)


def spoken(log):
    """The utterances of the log as (seconds since midnight, text), key echoes included."""
    out = []
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = SPEECH.match(line)
            if m:
                h, mi, s, text = m.groups()[:4]
                out.append((int(h) * 3600 + int(mi) * 60 + float(s), text.rstrip()))
    return out


def now():
    t = time.localtime()
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + (time.time() % 1)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    time.sleep(0.12)


# X key codes of the evdev keyboard that Xvfb has: Ctrl and the L key.
CONTROL_L_KEYCODE = 37
L_KEYCODE = 46


def ctrl_l():
    pyatspi.Registry.generateKeyboardEvent(CONTROL_L_KEYCODE, None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(L_KEYCODE, None, pyatspi.KEY_PRESSRELEASE)
    pyatspi.Registry.generateKeyboardEvent(CONTROL_L_KEYCODE, None, pyatspi.KEY_RELEASE)
    time.sleep(0.12)


def said(utterances, start, end=None):
    """What Orca said between `start` and `end`, without the stop it ends a sentence with."""
    return [text.rstrip(".") for at, text in utterances
            if at >= start and (end is None or at < end)]


def wait_for_log(log, pattern, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as f:
                if pattern in f.read():
                    return True
        time.sleep(0.2)
    return False


def walk(program, locale, log):
    lang = locale["lang"]
    env = dict(os.environ, LANG=lang, LC_ALL=lang, LANGUAGE="")
    process = subprocess.Popen([program], env=env)
    try:
        # Orca greets the window with its name once it has the focus.
        if not wait_for_log(log, "Тарвель 1.00"):
            check(False, f"[{lang}] Orca presents the main window")
            return
        time.sleep(1.0)
        for keys, word, expected in WORDS:
            expected = expected.format(miss=locale["miss"]).rstrip(".")
            start = now()
            for k in keys:
                key(ord(k))
            last_key = now()
            time.sleep(PAUSE)
            heard = said(spoken(log), start)
            ours = [t for t in heard if t == expected]
            check(len(ours) == 1, f"[{lang}] typing {word!r}, Orca says {expected!r} once: "
                  f"{heard!r}")
            # Orca's echo of a key is no word of ours: a letter, or the name of the Return that
            # emptied the box before, which a loaded machine may speak late.
            while_typing = [t for at, t in spoken(log)
                            if start <= at < last_key and len(t.strip()) > 1
                            and t.strip() not in KEY_NAMES]
            check(not while_typing, f"[{lang}] nothing but the keys while {word!r} is typed: "
                  f"{while_typing!r}")
            key(0xFF0D)  # Return: the box empties for the next word
            time.sleep(0.6)

        for expected in (locale["latin"], locale["russian"]):
            start = now()
            ctrl_l()
            time.sleep(0.8)
            heard = said(spoken(log), start)
            check(heard.count(expected) == 1, f"[{lang}] Ctrl+L: Orca says {expected!r}: "
                  f"{heard!r}")

        start = now()
        key(0xFFBE)  # F1: the About window
        time.sleep(2.0)
        about = " ".join(said(spoken(log), start))
        for line in ("ver. 1.00", "Freeware", "https://example.org/", "tarvel@example.org"):
            check(line in about, f"[{lang}] the About window: Orca reads {line!r}: {about!r}")
    finally:
        process.terminate()
        process.wait(timeout=10)


def main():
    program = sys.argv[1]
    if not shutil.which("orca"):
        skip("orca is missing (Debian package orca)")
    try:
        import orca.orca  # noqa: F401 (whether Orca's modules load at all)
    except Exception as e:  # a broken or partial installation
        skip(f"Orca's modules do not load: {e}")
    work = tempfile.mkdtemp()
    log = os.path.join(work, "orca.log")
    prefs = os.path.join(work, "prefs")
    os.makedirs(prefs)
    env = dict(os.environ, LANG="C", LC_ALL="C", LANGUAGE="")
    orca = subprocess.Popen([sys.executable, "-c", LAUNCHER, log, prefs], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_for_log(log, "ORCA: Startup complete"):
            skip("Orca did not start")
        for locale in LOCALES:
            walk(program, locale, log)
    finally:
        orca.terminate()
        try:
            orca.wait(timeout=10)
        except subprocess.TimeoutExpired:
            orca.kill()
        if failures:
            shutil.copy(log, os.path.join(os.getcwd(), "orca-walk.log"))
            print(f"Orca's log: {os.path.join(os.getcwd(), 'orca-walk.log')}")
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed")
        sys.exit(1)


if __name__ == "__main__":
    main()
