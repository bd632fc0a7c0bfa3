#!/usr/bin/env python3
"""What a teacher feels of a start, beside its floor: a bare Qt Widgets program that shows
one window of the splash window's size (zensomat_bare_qt_window, built by `make bench`).

- The splash: the time from process start until the X server maps the splash window,
  heard as an event so that no polling takes the processor from the program, as a ratio
  to the time the bare window takes in the same rounds.
- The memory the running program keeps: its resident set 10 s after the main window
  appeared, when the update check has run, as a ceiling against leaks and runaway caches.

Each round starts the program twice in a fresh home folder, as on the very first day
(config.ini is created and synced to disk) and as on every later day, and the bare window
once; all in turns in the same Xvfb, so that whatever else the machine does weighs on all
alike. The medians are printed with their targets.

Usage: start_up.py <zensomat program> <bare window program> [rounds]"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from x11_windows import X, own_xvfb  # noqa: E402

SPLASH_TITLE = "Zensomat - Kreidora"
BARE_WINDOW_TITLE = "Zensomat bare window"
SETTLED_SECONDS = 10.0
SPLASH_RATIO_TARGET = 1.5
MEMORY_TARGET_MIB = 64.0


def main_title(program):
    """The main window's title names the version, which only the build tree knows: the
    program lies in <build>/bin, beside that build's CMakeCache.txt."""
    cache = os.path.join(os.path.dirname(os.path.dirname(program)), "CMakeCache.txt")
    with open(cache, encoding="utf-8") as entries:
        for entry in entries:
            if entry.startswith("CMAKE_PROJECT_VERSION:STATIC="):
                return f"{SPLASH_TITLE}  –  v{entry.split('=', 1)[1].strip()}"
    raise RuntimeError(f"no project version in {cache}")


def wait_for(x, title, app, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline and app.poll() is None:
        window = x.find_viewable(title)
        if window is not None:
            return window
        time.sleep(0.01)
    raise RuntimeError(f"no window titled {title!r}")


def resident_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS in /proc")


def one_run(x, program, display, home, main_title_or_none):
    """Milliseconds until the first window is on screen; with a main window title, also
    the resident memory in KiB 10 s after that window appeared."""
    environment = dict(os.environ, HOME=home, DISPLAY=display)
    environment.pop("QT_QPA_PLATFORM", None)
    first_title = SPLASH_TITLE if main_title_or_none else BARE_WINDOW_TITLE
    with x.watching_maps():
        started = time.monotonic()
        app = subprocess.Popen([program], env=environment, cwd=home,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            mapped = x.wait_for_map(first_title, 20, lambda: app.poll() is None)
        except BaseException:
            app.kill()
            app.wait()
            raise
    try:
        if mapped is None:
            raise RuntimeError(f"no window titled {first_title!r}")
        window, shown = mapped
        shown_ms = (shown - started) * 1000
        resident = None
        if main_title_or_none:
            window = wait_for(x, main_title_or_none, app, 20)
            time.sleep(SETTLED_SECONDS)
            resident = resident_kib(app.pid)
        x.request_close(window)
        app.wait(timeout=15)
        return shown_ms, resident
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def main():
    program = os.path.abspath(sys.argv[1])
    bare_window = os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    title = main_title(program)
    first, later, bare = [], [], []
    with own_xvfb("-noreset") as display:
        if display is None:
            raise RuntimeError("Xvfb is not installed")
        x = X(display)
        for _ in range(rounds):
            home = tempfile.mkdtemp(prefix="zensomat-bench-")
            try:
                first.append(one_run(x, program, display, home, title))
                later.append(one_run(x, program, display, home, title))
                bare.append(one_run(x, bare_window, display, home, None)[0])
            finally:
                shutil.rmtree(home, ignore_errors=True)
        x.close()

    bare_ms = statistics.median(bare)
    print(f"start-up, medians of {rounds} rounds; the bare Qt window is on screen after "
          f"{bare_ms:.0f} ms")
    for name, runs in (("first start", first), ("later start", later)):
        shown_ms = statistics.median(ms for ms, _ in runs)
        resident_mib = statistics.median(kib for _, kib in runs) / 1024
        print(f"{name}: splash on screen after {shown_ms:.0f} ms, "
              f"{shown_ms / bare_ms:.2f} x the bare window (target at most "
              f"{SPLASH_RATIO_TARGET}); memory {SETTLED_SECONDS:.0f} s after the main window "
              f"{resident_mib:.1f} MiB (target at most {MEMORY_TARGET_MIB:.0f} MiB)")


if __name__ == "__main__":
    main()
