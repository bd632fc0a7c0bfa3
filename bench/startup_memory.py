#!/usr/bin/env python3
"""Measures what a teacher waits for and what the idle program costs, side by side with
its floor: a bare Qt Widgets program that shows one window of the splash window's size
(zensomat_splash_yardstick, built by `make bench`).

For the program: the time from process start until the splash window is on screen, and
the peak memory (VmHWM) once the main window stands idle. For the yardstick: the time
until its window is on screen and its peak memory once it stands idle. Both run in turns
in the same Xvfb with a fresh home folder each time; the medians and the ratios are
printed.

Usage: startup_memory.py <zensomat program> [yardstick program] [runs]
Without a yardstick (or when it does not exist) only the program is measured."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from x11_windows import X, free_display  # noqa: E402

SPLASH_TITLE = "Zensomat - Kreidora"
MAIN_TITLE = "Zensomat - Kreidora  –  v1.6.1"
YARDSTICK_TITLE = "Zensomat yardstick"
IDLE_SECONDS = 1.0
# What the program may cost over the bare window.
SPLASH_RATIO_TARGET = 1.5
MEMORY_MARGIN_TARGET_MIB = 8.0


def wait_for(x, title, app, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline and app.poll() is None:
        window = x.find_viewable(title)
        if window is not None:
            return window
        time.sleep(0.002)
    raise RuntimeError(f"no window titled {title!r}")


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM in /proc")


def one_run(program, display, first_title, idle_title):
    """Milliseconds until the window titled first_title is on screen, and the peak
    memory in KiB after the window titled idle_title has stood idle for a while."""
    home = tempfile.mkdtemp(prefix="zensomat-bench-")
    environment = dict(os.environ, HOME=home, DISPLAY=display)
    environment.pop("QT_QPA_PLATFORM", None)
    x = X(display)
    started = time.monotonic()
    app = subprocess.Popen([program], env=environment, cwd=home,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for(x, first_title, app, 20)
        shown_ms = (time.monotonic() - started) * 1000
        if idle_title != first_title:
            window = wait_for(x, idle_title, app, 20)
        time.sleep(IDLE_SECONDS)
        peak = peak_memory_kib(app.pid)
        x.request_close(window)
        app.wait(timeout=15)
        return shown_ms, peak
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
        x.close()
        shutil.rmtree(home, ignore_errors=True)


def medians(results):
    return (statistics.median(ms for ms, _ in results),
            statistics.median(kib for _, kib in results) / 1024)


def main():
    program = os.path.abspath(sys.argv[1])
    yardstick = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    if yardstick and not os.path.exists(yardstick):
        print(f"no yardstick at {yardstick}; measuring the program alone")
        yardstick = None
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    number = free_display()
    server = subprocess.Popen([shutil.which("Xvfb"), f":{number}", "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    display = f":{number}"
    ours, bare = [], []
    try:
        while not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            time.sleep(0.05)
        # In turns, so that whatever else the machine does weighs on both alike.
        for _ in range(runs):
            ours.append(one_run(program, display, SPLASH_TITLE, MAIN_TITLE))
            if yardstick:
                bare.append(one_run(yardstick, display, YARDSTICK_TITLE, YARDSTICK_TITLE))
    finally:
        server.terminate()
        server.wait()

    splash_ms, peak_mib = medians(ours)
    print(f"runs: {runs} (medians)")
    print(f"process start to splash window shown: {splash_ms:.0f} ms")
    print(f"peak memory at the idle main window:   {peak_mib:.1f} MiB (VmHWM)")
    if not yardstick:
        return
    bare_ms, bare_mib = medians(bare)
    ratio = splash_ms / bare_ms
    margin = peak_mib - bare_mib
    print(f"bare Qt window shown:                  {bare_ms:.0f} ms")
    print(f"peak memory of the bare Qt window:     {bare_mib:.1f} MiB (VmHWM)")
    print(f"splash / bare window: {ratio:.2f} (target at most {SPLASH_RATIO_TARGET})")
    print(f"memory over the bare window: {margin:+.1f} MiB "
          f"(target at most {MEMORY_MARGIN_TARGET_MIB:.0f} MiB)")


if __name__ == "__main__":
    main()
