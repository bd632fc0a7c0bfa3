"""Finds top-level windows of an X server by title and asks them to close, with Xlib
through ctypes, so that tests and benchmarks need no extra X tools; and starts an Xvfb of
their own for them.

Windows come and go while they are searched: one listed by XQueryTree may be gone when
its title is read. Xlib's default error handler ends the whole process on the BadWindow
that follows, so every X error is ignored here instead; the request that failed
reports its failure through its return value, and a window that is gone is skipped."""

import contextlib
import ctypes
import os
import select
import shutil
import subprocess
import tempfile
import time


class XClientMessageData(ctypes.Union):
    _fields_ = [("b", ctypes.c_char * 20), ("s", ctypes.c_short * 10), ("l", ctypes.c_long * 5)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", XClientMessageData),
    ]


class XMapEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("override_redirect", ctypes.c_int),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("xmap", XMapEvent),
                ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    # Only map_state is read; the rest keeps the layout of Xlib's structure.
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
        ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


IS_VIEWABLE = 2
MAP_NOTIFY = 19
CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
CARDINAL = 6

X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


@X_ERROR_HANDLER
def _ignore_x_error(_display, _event):
    return 0


class X:
    def __init__(self, display_name):
        self.lib = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XQueryTree.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
            ctypes.POINTER(ctypes.c_uint)]
        self.lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.lib.XGetWindowAttributes.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        self.lib.XSendEvent.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
        self.lib.XFree.argtypes = [ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.lib.XPending.argtypes = [ctypes.c_void_p]
        self.lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.lib.XSetErrorHandler.restype = ctypes.c_void_p
        self.lib.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        self.lib.XSetErrorHandler(_ignore_x_error)
        self.display = self.lib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display_name)
        self.root = self.lib.XDefaultRootWindow(self.display)
        self.net_wm_name = self.atom("_NET_WM_NAME")
        self.utf8_string = self.atom("UTF8_STRING")

    def close(self):
        if self.display:
            self.lib.XCloseDisplay(self.display)
            self.display = None

    def atom(self, name):
        return self.lib.XInternAtom(self.display, name.encode(), 0)

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(kids), ctypes.byref(count)):
            return []
        result = [kids[i] for i in range(count.value)]
        if kids:
            self.lib.XFree(kids)
        return result

    def title(self, window):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = self.lib.XGetWindowProperty(
            self.display, window, self.net_wm_name, 0, 1024, 0, self.utf8_string,
            ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
            ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        text = ctypes.string_at(data.value, items.value).decode("utf-8", "replace")
        self.lib.XFree(data)
        return text

    def cardinal(self, window, name):
        """The first value of a 32-bit CARDINAL property, or None when it is not set."""
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = self.lib.XGetWindowProperty(
            self.display, window, self.atom(name), 0, 1, 0, CARDINAL,
            ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
            ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        # Xlib hands 32-bit items over as C longs.
        value = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] & 0xFFFFFFFF if items.value else None
        self.lib.XFree(data)
        return value

    def viewable(self, window):
        attributes = XWindowAttributes()
        if not self.lib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return False
        return attributes.map_state == IS_VIEWABLE

    def size(self, window):
        """(width, height) of the window, or None when it is gone."""
        attributes = XWindowAttributes()
        if not self.lib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes.width, attributes.height

    def find_viewable(self, title):
        pending = [self.root]
        while pending:
            window = pending.pop()
            if self.title(window) == title and self.viewable(window):
                return window
            pending.extend(self.children(window))
        return None

    @contextlib.contextmanager
    def watching_maps(self):
        """Within the with block, wait_for_map hears of every top-level window as the
        server maps it: no polling that would take the processor from the program
        being watched."""
        self.lib.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        self.lib.XFlush(self.display)
        try:
            yield
        finally:
            self.lib.XSelectInput(self.display, self.root, 0)
            self.lib.XFlush(self.display)
            event = XEvent()
            while self.lib.XPending(self.display):
                self.lib.XNextEvent(self.display, ctypes.byref(event))

    def wait_for_map(self, title, limit, alive):
        """The first window titled `title` that is mapped within `limit` seconds, and the
        time.monotonic() at which its map was heard; None when the limit passes first or
        alive() turns false."""
        deadline = time.monotonic() + limit
        connection = self.lib.XConnectionNumber(self.display)
        event = XEvent()
        while time.monotonic() < deadline and alive():
            while self.lib.XPending(self.display):
                self.lib.XNextEvent(self.display, ctypes.byref(event))
                heard = time.monotonic()
                if event.type == MAP_NOTIFY and self.title(event.xmap.window) == title:
                    return event.xmap.window, heard
            select.select([connection], [], [], 0.05)
        return None

    def request_close(self, window):
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data.l[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.data.l[1] = 0
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XFlush(self.display)


@contextlib.contextmanager
def own_xvfb(*options):
    """An Xvfb on a free display for the time of the with block; yields its name (":75"),
    or None when Xvfb is not installed. Raises RuntimeError when it does not start.

    The server picks the display itself and names it through -displayfd once it accepts
    connections: two tests that looked for a free number at the same moment would both
    take the same one, and the second would quietly use the first one's server."""
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        yield None
        return
    reading, writing = os.pipe()
    try:
        server = subprocess.Popen([xvfb, "-displayfd", str(writing), "-screen", "0",
                                   "1280x1024x24", "-nolisten", "tcp", *options],
                                  pass_fds=(writing,), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
    finally:
        os.close(writing)
    try:
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([reading], [], [], left)[0]:
                raise RuntimeError("Xvfb did not start")
            chunk = os.read(reading, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        yield f":{int(number)}"
    finally:
        os.close(reading)
        server.terminate()
        server.wait()


def program_environment(display, home, **variables):
    """The environment in which a test runs the program on `display` with `home` as its
    home folder, plus `variables`: the real platform instead of the offscreen one, and a
    session bus address that leads nowhere.

    Without any address, libdbus forks to start a bus for the display when the first
    window asks for the accessibility bridge. Under AddressSanitizer the forked child can
    wait for ever on an allocator lock that another thread held at the fork, and the
    program waits for the child: about one start in twenty never showed a window."""
    environment = dict(os.environ, HOME=home, DISPLAY=display,
                       DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(home, "no-bus"),
                       **variables)
    environment.pop("QT_QPA_PLATFORM", None)
    return environment


def end_programs(programs):
    """Kills the programs that still run and prints what each of them wrote, so that a
    failed test shows the program's own words."""
    for program in programs:
        if program.poll() is None:
            program.kill()
            program.wait()
        output = program.stdout.read().decode("utf-8", "replace") if program.stdout else ""
        if output.strip():
            print("program output:\n" + output)


SKIP = 77


def run_window_test(check, *arguments, home_prefix="zensomat-window-"):
    """Runs check(display, home, programs, *arguments) in an Xvfb of its own, with a fresh
    home folder; `programs` collects what check starts, to be ended and heard afterwards.
    Returns CTest's exit code: 0, 1 when a check failed, 77 when Xvfb is missing."""
    try:
        with own_xvfb() as display:
            if display is None:
                print("Xvfb is not installed; skipping")
                return SKIP
            home = tempfile.mkdtemp(prefix=home_prefix)
            programs = []
            try:
                check(display, home, programs, *arguments)
                return 0
            finally:
                end_programs(programs)
                shutil.rmtree(home, ignore_errors=True)
    except (AssertionError, RuntimeError, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        return 1
