#!/usr/bin/python3
"""What a screen reader hears while each program is used: the events on the AT-SPI bus.

Each program runs in an X server of its own (Xvfb, through runtime/testing/xvfb.sh) with a
private session bus and AT-SPI bus, and is used with real pointer and key events (XTEST,
through xdotool) at the places its controls report over AT-SPI. A listener registered with
libatspi, as Orca registers, records every event; each case checks that its results arrive
as events carrying their text, that a brick hidden and a car moved are told, that focus on
a picture box is told on that box, and that each action of a drawn control does its work.

    atspi_events_test.py BINDIR [PROGRAM...]

Exits 77 (CTest's skip) where the buses or the X server cannot start here.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import warnings

# libatspi 2.46 calls its action names deprecated and gives no other way to read them.
warnings.filterwarnings("ignore", category=DeprecationWarning)

HERE = os.path.dirname(os.path.abspath(__file__))
XVFB_SH = os.path.join(HERE, "..", "..", "runtime", "testing", "xvfb.sh")
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TIMEOUT = 30.0  # for a loaded machine; each wait ends as soon as its condition holds
SKIP = 77


def skip(why):
    print("SKIP:", why)
    sys.exit(SKIP)


class Daemon:
    """A process in a process group of its own, ended with all it started."""

    def __init__(self, args, env, stdout=subprocess.DEVNULL):
        self.proc = subprocess.Popen(args, env=env, stdout=stdout, stderr=subprocess.DEVNULL,
                                     start_new_session=True)

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait(5)


daemons = []
runtime_dir = tempfile.mkdtemp(prefix="atspi-events-")
# A test's time limit ends it with SIGTERM: what it started still goes with it.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))


def start_buses():
    """A session bus of our own, and the AT-SPI bus it leads to; the environment to join them."""
    if not shutil.which("dbus-daemon") or not os.access(LAUNCHER, os.X_OK):
        skip("dbus-daemon or at-spi-bus-launcher is not installed")
    env = dict(os.environ)
    for k in ("AT_SPI_BUS_ADDRESS", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(k, None)
    env["XDG_RUNTIME_DIR"] = runtime_dir
    session = Daemon(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env,
                     stdout=subprocess.PIPE)
    daemons.append(session)
    address = session.proc.stdout.readline().decode().strip()
    if not address:
        skip("no private session bus")
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    daemons.append(Daemon([LAUNCHER], env))
    return env


def start_xvfb(env):
    server = Daemon(["bash", "-c", 'source "$0"; rt_xvfb_server', XVFB_SH], env,
                    stdout=subprocess.PIPE)
    daemons.append(server)
    display = server.proc.stdout.readline().decode().strip()
    if not display:
        skip("Xvfb did not start")
    return ":" + display


# libatspi finds the AT-SPI bus through the session bus named here, so it is set first.
ENV = start_buses()
os.environ.clear()
os.environ.update(ENV)
try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as e:
    skip("python3-gi and gir1.2-atspi-2.0 are needed: %s" % e)
Atspi.init()
ENV["DISPLAY"] = start_xvfb(ENV)

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)
    return ok


def pump(seconds=0.0):
    """Takes the events waiting on the buses, for at most seconds more."""
    ctx = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while ctx.pending():
            ctx.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while True:
        pump()
        if condition():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.02)


class Heard:
    """Every event of the registered types, with what its source said as it came."""

    TYPES = ["object:property-change:accessible-name", "object:state-changed:showing",
             "object:state-changed:focused", "object:bounds-changed", "focus:",
             "object:children-changed"]

    def __init__(self):
        self.events = []
        self.listener = Atspi.EventListener.new(self._on)
        for t in self.TYPES:
            self.listener.register(t)

    def _on(self, e):
        try:
            src = e.source
            self.events.append({"type": e.type, "detail1": e.detail1, "role": src.get_role_name(),
                                "name": src.get_name() or "", "source": src})
        except GLib.Error:
            pass  # the source went meanwhile

    def since(self, mark, type_prefix, role=None, name=None, detail1=None):
        found = []
        for e in self.events[mark:]:
            if not e["type"].startswith(type_prefix):
                continue
            if role is not None and e["role"] != role:
                continue
            if name is not None and not re.fullmatch(name, e["name"]):
                continue
            if detail1 is not None and e["detail1"] != detail1:
                continue
            found.append(e)
        return found

    def mark(self):
        pump()
        return len(self.events)


heard = Heard()


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], env=ENV, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Program:
    def __init__(self, name, bindir):
        self.name = name
        env = dict(ENV, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   QT_ACCESSIBILITY="1", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.proc = Daemon([os.path.join(bindir, name)], env)
        daemons.append(self.proc)
        self.frame = None
        wait_for(self._find)
        if not self.frame:
            raise RuntimeError("%s never appeared on the AT-SPI bus" % name)
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                              str(self.proc.proc.pid)], env=ENV, capture_output=True, text=True)
        self.window = out.stdout.split()[0]
        xdo("windowfocus", "--sync", self.window)

    def _find(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app and app.get_name() == self.name and app.get_child_count() > 0:
                self.frame = app.get_child_at_index(0)
                return self.frame.get_child_count() > 0
        return False

    def controls(self):
        return list(self._walk(self.frame))

    def _walk(self, of):
        for i in range(of.get_child_count()):
            c = of.get_child_at_index(i)
            if c is None:
                continue
            yield c
            yield from self._walk(c)

    def find(self, role, name):
        """The first control of this role and name (a text, or a compiled pattern), once the
        tree shows it."""
        found = []
        pattern = name if isinstance(name, re.Pattern) else re.compile(re.escape(name))

        def look():
            found[:] = [c for c in self.controls() if c.get_role_name() == role and
                        pattern.fullmatch(c.get_name() or "")]
            return found
        if not wait_for(look):
            raise AssertionError("%s: no %s %r among %s" % (
                self.name, role, name,
                [(c.get_role_name(), c.get_name()) for c in self.controls()]))
        return found[0]

    def click(self, control):
        """A real click at the control's centre, where the screen shows it."""
        r = control.get_extents(Atspi.CoordType.SCREEN)
        xdo("mousemove", "--sync", r.x + r.width // 2, r.y + r.height // 2)
        xdo("click", "1")

    def type(self, text):
        xdo("windowfocus", "--sync", self.window)
        xdo("type", "--delay", "20", text)

    def key(self, *keys):
        xdo("windowfocus", "--sync", self.window)
        xdo("key", *keys)

    def run_action(self, control, named):
        """Runs the action of this name or description (Qt gives no localized name)."""
        for i in range(Atspi.Action.get_n_actions(control)):
            if named in (Atspi.Action.get_action_name(control, i),
                         Atspi.Action.get_action_description(control, i)):
                return Atspi.Action.do_action(control, i)
        raise AssertionError("%s: %s has no action %r" % (self.name, control.get_name(), named))

    def announced(self, mark, text):
        """An announcement with this text (a pattern) told since mark: a notification shown,
        holding the text as a label, which is what Orca reads of a notification."""
        def told():
            for e in heard.since(mark, "object:state-changed:showing", role="notification",
                                 name=text, detail1=1):
                label = e["source"].get_child_at_index(0)
                if label and label.get_role_name() == "label" and \
                        re.fullmatch(text, label.get_name() or ""):
                    return True
            return False
        return wait_for(told)

    def stop(self):
        self.proc.stop()


def showing(control):
    return control.get_state_set().contains(Atspi.StateType.SHOWING)


# --- Each program's typical use, and what a screen reader must hear of it -----------------

def greeter(p):
    m = heard.mark()
    p.click(p.find("text", "Tvoje jmeno?"))
    p.type("Eva")
    p.click(p.find("push button", "Pozdrav"))
    check(p.announced(m, ".*Eva.*"), "greeter: the greeting is announced")


def tabulka(p):
    m = heard.mark()
    p.click(p.find("text", "Jméno:"))
    p.type("Eva")
    p.click(p.find("text", "Počet bodů:"))
    p.type("50")
    p.click(p.find("push button", "Vložit do tabulky"))
    check(p.announced(m, "Eva - 50 na 1\\. místě\\."), "Tabulka: the entry and its place")
    m = heard.mark()
    p.click(p.find("text", "Jméno:"))
    p.type("Jan")
    p.click(p.find("text", "Počet bodů:"))
    p.type("20")
    p.click(p.find("push button", "Vložit do tabulky"))
    check(p.announced(m, "Jan - 20 na 2\\. místě\\."), "Tabulka: the second entry's place")


def brickfall(p):
    m = heard.mark()
    p.click(p.find("text", "Zadej pocet urovni pyramidy:"))
    p.type("3")
    p.click(p.find("push button", "Zobraz"))
    check(p.announced(m, "Postaveno 6 cihel\\."), "brickfall: the bricks built are announced")
    # The bricks were made before anyone read them: they are told shown all the same.
    check(wait_for(lambda: len({e["name"] for e in heard.since(
        m, "object:state-changed:showing", role="push button", name="cihla \\d", detail1=1)})
        == 6), "brickfall: each brick built is told shown")
    # The bottom row's last brick goes (where the screen shows it now): nothing rests on it
    # alone, so nothing falls.
    gone = p.find("push button", "cihla 5")
    m = heard.mark()
    p.click(gone)
    check(p.announced(m, "Cihla 5 zmizela, žádná nespadla\\."),
          "brickfall: the brick removed is announced, and that none fell")
    check(wait_for(lambda: heard.since(m, "object:state-changed:showing", name="cihla 5",
                                       detail1=0)),
          "brickfall: the brick clicked away is told hidden")
    # What a reviewer's model holds (libatspi's cache, fed by the events) follows the screen.
    check(not showing(gone), "brickfall: the brick gone is not showing in the client's model")
    # The next one goes: the brick that rested on both falls, and is told moved and named.
    m = heard.mark()
    p.click(p.find("push button", "cihla 4"))
    check(p.announced(m, "Cihla 4 zmizela, spadl.*"), "brickfall: the bricks fallen are announced")
    said = heard.since(m, "object:state-changed:showing", role="notification")
    fell = {e["name"].split()[1] for e in heard.since(m, "object:bounds-changed",
                                                      role="push button")}
    named = set(re.findall(r"\d+", said[-1]["name"].split(",", 1)[1])) if said else set()
    check(fell and fell == named, "brickfall: the bricks told moved %s are those announced %s"
          % (sorted(fell), sorted(named)))
    # Pressed through its action, as a screen reader's user presses it.
    m = heard.mark()
    p.run_action(p.find("push button", "cihla 3"), "Press")
    check(p.announced(m, "Cihla \\d zmizela, .*"), "brickfall: a brick's Press action removes it")
    # A smaller pyramid in its place: the bricks unloaded are told gone, and the program
    # goes on.
    m = heard.mark()
    box = p.find("text", "Zadej pocet urovni pyramidy:")
    p.click(box)
    p.key("ctrl+a", "BackSpace")
    p.type("2")
    p.click(p.find("push button", "Zobraz"))
    check(p.announced(m, "Postaveny 3 cihly\\."), "brickfall: the new pyramid is announced")
    check(heard.since(m, "object:children-changed:remove"),
          "brickfall: the bricks unloaded are told removed")
    check(p.proc.proc.poll() is None, "brickfall: still running after the rebuild")


def carcrash(p):
    # Tab from Spustit reaches a car: the focus is told on the car, never on the frame.
    m = heard.mark()
    p.key("Tab")
    check(wait_for(lambda: heard.since(m, "object:state-changed:focused", role="image",
                                       name="červené auto", detail1=1)),
          "carcrash: Tab onto the red car is told as focus on that picture")
    p.key("Tab")
    check(wait_for(lambda: heard.since(m, "object:state-changed:focused", role="image",
                                       name="modré auto", detail1=1)),
          "carcrash: Tab onto the blue car is told as focus on that picture")
    check(not heard.since(m, "object:state-changed:focused", role="frame", detail1=1),
          "carcrash: no focus is told on the frame while a car has it")
    blue = p.find("image", "modré auto")
    check("myší" in (blue.get_description() or ""),
          "carcrash: the car says its aim needs the mouse")
    check("myší" in (p.frame.get_description() or ""),
          "carcrash: the window says its task needs the mouse")
    # The SetFocus action gives the focus to a car, as a press on it does.
    m = heard.mark()
    p.run_action(p.find("image", "červené auto"), "SetFocus")
    check(wait_for(lambda: heard.since(m, "object:state-changed:focused",
                                       name="červené auto", detail1=1)),
          "carcrash: a car's SetFocus action focuses it")
    # The blue car drives to a release in the middle, the red one comes in: both are told
    # moving, and the crash is announced.
    m = heard.mark()
    r = p.frame.get_extents(Atspi.CoordType.SCREEN)
    xdo("mousemove", "--sync", r.x + r.width // 2, r.y + r.height * 3 // 4)
    xdo("click", "1")
    p.click(p.find("push button", "Spustit"))
    check(wait_for(lambda: heard.since(m, "object:bounds-changed", name="modré auto")),
          "carcrash: the blue car is told moving")
    check(wait_for(lambda: heard.since(m, "object:bounds-changed", name="červené auto")),
          "carcrash: the red car is told moving")
    check(wait_for(lambda: heard.since(m, "object:state-changed:showing", name="červené auto",
                                       detail1=1)),
          "carcrash: the red car is told showing as it drives in")
    check(p.announced(m, "Auta se srazila\\."), "carcrash: the crash is announced")


def lapwatch(p):
    m = heard.mark()
    p.click(p.find("push button", "Start"))
    check(p.announced(m, "Stop"), "lapwatch: the focused button's new caption is announced")
    wait_for(lambda: heard.since(m, "object:property-change:accessible-name", role="label",
                                 name="00:00:0[2-9]"))
    check(not heard.since(m, "object:state-changed:showing", role="notification",
                          name="00:00:.*"),
          "lapwatch: the running count is not announced")
    clock = p.find("label", re.compile("\\d{1,2}:\\d\\d:\\d\\d.*"))
    m = heard.mark()
    p.run_action(clock, "Ukázat datum")
    check(wait_for(lambda: heard.since(m, "object:property-change:accessible-name", role="label",
                                       name="[^:]*\\b\\d{4}\\b[^:]*")),
          "lapwatch: the clock's action shows the date")
    m = heard.mark()
    p.run_action(clock, "Ukázat čas")
    check(wait_for(lambda: heard.since(m, "object:property-change:accessible-name", role="label",
                                       name="\\d{1,2}:\\d\\d:\\d\\d.*")),
          "lapwatch: the clock's second action shows the time again")


def ball(p):
    ball = p.find("image", "míček")
    check("myší" in (ball.get_description() or ""), "%s: the ball says its throw needs the mouse"
          % p.name)
    check("myší" in (p.frame.get_description() or ""), "%s: the window says so too" % p.name)
    # A throw: press beside the ball (a press on it is the picture's), drag the aim line out,
    # let go; the ball is told moving.
    m = heard.mark()
    r = ball.get_extents(Atspi.CoordType.SCREEN)
    x, y = r.x + r.width + 10, r.y + r.height + 10
    xdo("mousemove", "--sync", x, y)
    xdo("mousedown", "1")
    for i in range(1, 9):
        xdo("mousemove", "--sync", x + 20 * i, y + 10 * i)
    xdo("mouseup", "1")
    check(wait_for(lambda: heard.since(m, "object:state-changed:showing", role="separator",
                                       name="mířicí čára", detail1=1)),
          "%s: the aim line is told shown" % p.name)
    check(wait_for(lambda: len(heard.since(m, "object:bounds-changed", name="míček")) >= 2),
          "%s: the ball in flight is told moving" % p.name)


CASES = {"greeter": greeter, "Tabulka": tabulka, "brickfall": brickfall, "carcrash": carcrash,
         "lapwatch": lapwatch, "bounceball": ball, "Micek": ball}


def main():
    bindir = sys.argv[1]
    names = sys.argv[2:] or list(CASES)
    try:
        for name in names:
            print("==", name, flush=True)
            if not check(name in CASES, "%s has no case here: a new program brings what a "
                                        "screen reader should hear of it" % name):
                continue
            p = Program(name, bindir)
            try:
                CASES[name](p)
            except (AssertionError, GLib.Error) as e:
                check(False, "%s: %s" % (name, e))
            finally:
                p.stop()
    finally:
        for d in reversed(daemons):
            d.stop()
        shutil.rmtree(runtime_dir, ignore_errors=True)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
