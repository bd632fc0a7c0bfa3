#!/usr/bin/env python3
"""Opens class test files the way a desktop does, in a real X server: `zensomat FILE`
shows the test in its own window after the splash; a second start with another file
hands it to the running program and ends at once without a splash; a third start with the
first file raises the window that has it instead of opening it twice. After kill -9 the
file opens again, and closing the main window ends the program with every window.

Usage: class_test_start_test.py <zensomat program> <class test file to copy>
Exit code 77 tells CTest that the test could not run here (no Xvfb)."""

import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "scripts"))
from x11_windows import X, program_environment, run_window_test  # noqa: E402

SPLASH_TITLE = "Zensomat - Kreidora"


def wait_until(condition, limit, what, describe=lambda: ""):
    """`describe` adds what the screen and the program show when the wait fails."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.05)
    raise AssertionError(f"{what} within {limit} s{describe()}")


def state_of(x, app):
    titles = sorted(x.title(window) or "" for window in x.children(x.root) if x.viewable(window))
    running = "still runs" if app.poll() is None else f"ended with {app.poll()}"
    return f" (the program {running}; windows on screen: {titles})"


def count_viewable(x, title):
    return sum(1 for window in x.children(x.root) if x.title(window) == title
               and x.viewable(window))


def write_test(template, path, subject, class_name):
    test = dict(template)
    test["head"] = dict(template["head"], subject=subject)
    test["head"]["class"] = class_name
    with open(path, "w", encoding="utf-8") as file:
        json.dump(test, file, ensure_ascii=False, indent=2)


def check(display, home, apps, program, template):
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    first, second = os.path.join(home, "Brüche 6b.zkl"), os.path.join(home, "Herbst 3a.zkl")
    write_test(template, first, "Brüche", "6b")
    write_test(template, second, "Herbst", "3a")
    first_title, second_title = "Brüche 6b – Klassenarbeit", "Herbst 3a – Klassenarbeit"
    environment = program_environment(display, home, XDG_RUNTIME_DIR=runtime)

    def start(*files):
        app = subprocess.Popen([program, *files], env=environment, cwd=home,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        apps.append(app)
        return app

    x = X(display)
    running = start(first)
    wait_until(lambda: count_viewable(x, first_title) == 1, 30,
               f"no window titled {first_title!r}", lambda: state_of(x, running))

    # Another file: the running program takes it, the new one shows nothing and ends.
    handing = start(second)
    splash_seen = False
    deadline = time.monotonic() + 10
    while handing.poll() is None and time.monotonic() < deadline:
        splash_seen = splash_seen or x.find_viewable(SPLASH_TITLE) is not None
        time.sleep(0.01)
    if handing.poll() != 0:
        raise AssertionError(f"the second start did not end at once with 0: {handing.poll()}")
    if splash_seen:
        raise AssertionError("the second start showed a splash window")
    wait_until(lambda: count_viewable(x, second_title) == 1, 10,
               "the running program did not open the handed file")

    # The same file again, by a relative path: raised, never opened twice.
    if start(os.path.relpath(first, home)).wait(timeout=10) != 0:
        raise AssertionError("the third start did not end with 0")
    time.sleep(0.5)
    if count_viewable(x, first_title) != 1:
        raise AssertionError(f"{first_title!r} is open {count_viewable(x, first_title)} times")

    # Killed at any moment, the file is whole and opens again.
    running.send_signal(signal.SIGKILL)
    running.wait()
    with open(first, encoding="utf-8") as file:
        json.load(file)
    reopened = start(first)
    wait_until(lambda: count_viewable(x, first_title) == 1, 30,
               "the file did not open again after kill -9", lambda: state_of(x, reopened))
    main_window = wait_until(
        lambda: next((window for window in x.children(x.root) if x.viewable(window) and
                      (x.title(window) or "").startswith(SPLASH_TITLE + "  –  v")), None),
        10, "no main window")
    x.request_close(main_window)
    if reopened.wait(timeout=15) != 0:
        raise AssertionError("the program did not end cleanly with its main window")
    if count_viewable(x, first_title) != 0:
        raise AssertionError("the class test window outlived the program")
    print("opened, handed over, raised, reopened after kill -9, closed")


def main():
    program = os.path.abspath(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as seed:
        template = json.load(seed)
    return run_window_test(check, program, template, home_prefix="zensomat-class-test-")


if __name__ == "__main__":
    sys.exit(main())
