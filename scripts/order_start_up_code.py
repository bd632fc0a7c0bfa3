#!/usr/bin/env python3
"""Writes ui/start_up_code.ld: the linker script that lays the code the program runs
until its main window stands idle together at the front of the program's code.

Why: the kernel maps a whole 64 KiB stretch around every page of code that a program
runs. Spread over the binary, the few dozen kilobytes that a start runs kept some
450 KiB of it resident for the whole run; laid together they keep a fraction of that.

How: the program runs under callgrind (valgrind) twice in a fresh home folder, as on the
first day and as on every later day, in an Xvfb of its own. One second after the main
window is on screen callgrind writes down every instruction run so far. Each address is
looked up in the link map of the same build, which names the input section (one per
function, thanks to -ffunction-sections) that holds it. The sections found are listed
in the script; a section the code no longer has matches nothing and costs nothing, so a
stale list only lets the memory drift back up, which `make bench` shows. Run this again
after larger changes to the start-up path:

    scripts/order_start_up_code.py [build folder]

Needs valgrind and Xvfb, and a build of the program (`make build`)."""

import bisect
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
sys.path.insert(0, os.path.join(ROOT, "bench"))
from startup_memory import main_title  # noqa: E402
from x11_windows import X, own_xvfb  # noqa: E402

SCRIPT = os.path.join(ROOT, "ui", "start_up_code.ld")
IDLE_SECONDS = 1.0
# Whole sections that run only at start by their nature: static constructors and main.
ALWAYS = ".text.startup .text.startup.*"
# Sections of code built without -ffunction-sections, which hold more than one function.
GENERIC = {".text", ".text.hot", ".text.unlikely", ".text.exit"}

HEADER = """\
/* The code that the program runs until its main window stands idle, laid out together
   in front of the rest: the kernel keeps a 64 KiB stretch resident around every page
   that runs, so this keeps a few stretches resident instead of most of the program.
   Written by scripts/order_start_up_code.py; sections that no longer exist match
   nothing. INSERT keeps the linker's own script for everything else. */
"""


def text_sections(map_path):
    """(start, end, name) of every .text input section in the link map, sorted."""
    sections = []
    pending = None
    with open(map_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if pending is not None:
                fields = line.split()
                if len(fields) >= 2 and fields[0].startswith("0x"):
                    start, size = int(fields[0], 16), int(fields[1], 16)
                    if size:
                        sections.append((start, start + size, pending))
                pending = None
                continue
            match = re.match(r"^ (\.text[^\s]*)(?:\s+(0x[0-9a-f]+)\s+(0x[0-9a-f]+))?", line)
            if not match:
                continue
            if match.group(2) is None:
                pending = match.group(1)
            else:
                start, size = int(match.group(2), 16), int(match.group(3), 16)
                if size:
                    sections.append((start, start + size, match.group(1)))
    sections.sort()
    return sections


def program_symbols(program):
    """Name to address of every function the program defines."""
    listing = subprocess.run(["nm", "--defined-only", program], capture_output=True,
                             text=True, check=True).stdout
    symbols = {}
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            symbols[fields[2]] = int(fields[0], 16)
    return symbols


def executed_in_program(dump_path, program, symbols):
    """Addresses in the program (as the linker laid it out) of the instructions run, from
    a callgrind dump written with --dump-instr=yes.

    Callgrind writes addresses relative to an object it has named, and absolute ones for
    code it knew no object for yet ("???"); other libraries may define functions of the
    same name (inline templates), so only those two count. Each one's offset is taken from its
    functions that the program defines: the usual difference between the first address
    run in such a function and the function's own address."""
    objects = (os.path.realpath(program), "???")
    runs = {}  # object -> function -> addresses
    object_names, function_names = {}, {}
    current_object = current_function = None
    last = 0
    with open(dump_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            first = line[:1]
            if first in "0123456789+-*":
                token = line.split()[0]
                if token == "*":
                    address = last
                elif token[0] in "+-":
                    address = last + int(token, 0)
                else:
                    address = int(token, 0)
                last = address
                if current_object in objects and current_function in symbols:
                    runs.setdefault(current_object, {}).setdefault(
                        current_function, set()).add(address)
                continue
            key, _, value = line.rstrip("\n").partition("=")
            if key not in ("ob", "cob", "fn", "cfn"):
                continue
            match = re.match(r"\((\d+)\)(?: (.*))?", value)
            names = object_names if key.endswith("ob") else function_names
            if match is None:
                name = value
            elif match.group(2) is not None:
                name = names[match.group(1)] = match.group(2)
            else:
                name = names[match.group(1)]
            if key == "ob":
                current_object = name
            elif key == "fn":
                current_function = name
    executed = set()
    for functions in runs.values():
        offsets = collections.Counter(min(addresses) - symbols[function]
                                      for function, addresses in functions.items())
        offset, _ = offsets.most_common(1)[0]
        for addresses in functions.values():
            executed.update(address - offset for address in addresses)
    return executed


def run_until_idle(program, display, home, title, dump_path):
    environment = dict(os.environ, HOME=home, DISPLAY=display)
    environment.pop("QT_QPA_PLATFORM", None)
    x = X(display)
    app = subprocess.Popen(["valgrind", "--tool=callgrind", "--dump-instr=yes",
                            "--demangle=no", f"--callgrind-out-file={dump_path}", program],
                           env=environment, cwd=home, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 120
        while x.find_viewable(title) is None:
            if time.monotonic() > deadline or app.poll() is not None:
                raise RuntimeError(f"no window titled {title!r} under valgrind")
            time.sleep(0.05)
        time.sleep(IDLE_SECONDS)
        # Answered through valgrind's gdb server once the dump is written.
        subprocess.run(["callgrind_control", "--dump", str(app.pid)], check=True,
                       stdout=subprocess.DEVNULL)
        dumped = f"{dump_path}.1"
        if not os.path.exists(dumped):
            raise RuntimeError("callgrind wrote no dump")
        return dumped
    finally:
        app.kill()
        app.wait()
        x.close()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    program = os.path.join(build, "bin", "zensomat")
    map_path = os.path.join(build, "ui", "zensomat.map")
    for tool in ("valgrind", "callgrind_control"):
        if not shutil.which(tool):
            raise RuntimeError(f"{tool} is not installed")
    sections = text_sections(map_path)
    starts = [start for start, _, _ in sections]
    symbols = program_symbols(program)
    title = main_title(program)

    found = set()
    work = tempfile.mkdtemp(prefix="zensomat-order-")
    try:
        home = os.path.join(work, "home")
        os.mkdir(home)
        with own_xvfb("-noreset") as display:
            if display is None:
                raise RuntimeError("Xvfb is not installed")
            for day in ("first", "later"):
                dump = run_until_idle(program, display, home, title,
                                      os.path.join(work, f"{day}.out"))
                for address in executed_in_program(dump, program, symbols):
                    at = bisect.bisect_right(starts, address) - 1
                    if at >= 0 and address < sections[at][1]:
                        found.add(sections[at][2])
    finally:
        shutil.rmtree(work, ignore_errors=True)

    listed = sorted(name for name in found - GENERIC if not name.startswith(".text.startup"))
    with open(SCRIPT + ".new", "w", encoding="utf-8") as script:
        script.write(HEADER)
        script.write("SECTIONS\n{\n  .text.start_up :\n  {\n")
        script.write(f"    *({ALWAYS})\n")
        for name in listed:
            script.write(f"    *({name})\n")
        script.write("  }\n}\nINSERT BEFORE .text;\n")
    os.replace(SCRIPT + ".new", SCRIPT)
    print(f"{len(listed)} sections ran at start; written to {SCRIPT}")


if __name__ == "__main__":
    main()
