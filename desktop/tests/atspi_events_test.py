#!/usr/bin/python3
"""What a screen reader hears while each program is used: the events on the AT-SPI bus.

Each program runs in an X server of its own (Xvfb, through runtime/testing/xvfb.sh) with a
private session bus and AT-SPI bus, and is used with real pointer and key events (XTEST,
through xdotool) at the places its controls report over AT-SPI. A listener registered with
libatspi, as Orca registers, records every event. What each program must be heard to do is
declared in its own directory: the "heard" moments of its use.json, each a few steps (its
typical use's next ones, or steps of its own) and what a screen reader is told of them
(README.md's "Write a program of your own" lists the kinds). The program list is programs.list.

    atspi_events_test.py [--orca] BINDIR [PROGRAM...]

With --orca (desktop/tests/orca_check.sh), Orca itself runs on the same buses, speaking to a
speech-dispatcher that says nothing but writes down each utterance it is given, and each
announcement must also be among what Orca speaks next, with no flat review.

Exits 77 (CTest's skip) where the buses, the X server or Orca cannot start here.
"""
import atexit
import json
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


@atexit.register
def clean_up():
    """Ends what this run started and removes its files, at every exit (a skip's too)."""
    for d in reversed(daemons):
        d.stop()
    shutil.rmtree(runtime_dir, ignore_errors=True)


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
ORCA = "--orca" in sys.argv
if ORCA:
    sys.argv.remove("--orca")


class Orca:
    """Orca on these buses, its settings this run's own; what it speaks read from what its
    speech-dispatcher is given to say."""

    def __init__(self):
        if not shutil.which("orca") or not shutil.which("speech-dispatcher"):
            skip("orca and speech-dispatcher are not installed (desktop/tests/orca_check.sh "
                 "installs them)")
        ENV["HOME"] = runtime_dir
        # No sound device here: a speech module that writes each utterance on a line of its
        # own as it is to be said, whole (no splitting at sentences) and in UTF-8. Orca's
        # debug log cannot tell this: Orca writes it through a buffer, so its last lines
        # reach the file only when more is logged (the next input's events).
        self.utterances = os.path.join(runtime_dir, "said.txt")
        modules = os.path.join(runtime_dir, ".config", "speech-dispatcher", "modules")
        os.makedirs(modules)
        with open(os.path.join(modules, "..", "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "libao"\nAddModule "silent" "sd_generic" "silent.conf"\n'
                    'DefaultModule silent\n')
        with open(os.path.join(modules, "silent.conf"), "w") as f:
            # A printf per utterance with its text quoted (the module escapes the text's own
            # quotes); the config's reader and then sh each halve the backslashes, leaving
            # printf its \n. A divider never spoken, and a language set for each Orca may
            # speak, keep each utterance whole and in UTF-8.
            f.write("\n".join([
                r'GenericExecuteSynth "printf %%s\\\\n \'$DATA\' >>%s"' % self.utterances,
                'GenericDelimiters "\x01"', "GenericMaxChunkLength 100000",
                'GenericLanguage "en" "english" "utf-8"', 'GenericLanguage "cs" "czech" "utf-8"',
                'AddVoice "en" "MALE1" "en"', 'AddVoice "cs" "MALE1" "cs"', ""]))
        # In the foreground, with what it starts in its process group, ended as the others;
        # Orca finds its socket in the run's own directory and starts none of its own.
        daemons.append(Daemon(["speech-dispatcher", "--run-single", "-t", "0"], ENV))
        socket = os.path.join(runtime_dir, "speech-dispatcher", "speechd.sock")
        if not wait_for(lambda: os.path.exists(socket)):
            skip("speech-dispatcher did not start")
        # Its debug log, for a developer to read (RT_ORCA_LOG=FILE keeps it there).
        log = os.environ.get("RT_ORCA_LOG") or os.path.join(runtime_dir, "orca.log")
        daemons.append(Daemon(["orca", "--debug-file", log, "-u",
                               os.path.join(runtime_dir, "orca-prefs")], ENV))
        if not wait_for(lambda: self.spoken(), 60):
            skip("Orca did not start speaking (is another Orca of this user running?)")

    def spoken(self):
        try:
            with open(self.utterances, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\n") for line in f if line.endswith("\n")]
        except FileNotFoundError:
            return []

    def quiet(self, started=None):
        """Waits (if started, for speech after the first started utterances first) until
        Orca has said nothing new for half a second: it has read what came, as a user
        would let it before going on."""
        if started is not None:
            wait_for(lambda: len(self.spoken()) > started)
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            count = len(self.spoken())
            pump(0.5)
            if len(self.spoken()) == count:
                return

    def said(self, since, pattern):
        """Whether Orca spoke the pattern after its first since utterances."""
        return wait_for(lambda: any(re.search(pattern, s) for s in self.spoken()[since:]))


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
orca = Orca() if ORCA else None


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
        self.found = {}  # (control, index) -> the accessible a step found for it
        wait_for(self._find)
        if not self.frame:
            raise RuntimeError("%s never appeared on the AT-SPI bus" % name)
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                              str(self.proc.proc.pid)], env=ENV, capture_output=True, text=True)
        if not out.stdout.split():
            raise RuntimeError("%s shows no window" % name)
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


# --- The declarations: programs.list, and each program's use.json --------------------------

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
# Qt's bridge names a picture's role "graphic" (as use.json writes it, from the D-Bus call);
# libatspi names a role from its number.
ROLES = {"graphic": "image"}
KEY = re.compile(r"(\w+)(?:\((\d+)(?:\.\.(\d+))?\))?")


def listed():
    """programs.list: name -> directory."""
    found = {}
    with open(os.path.join(ROOT, "programs.list"), encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if words and not words[0].startswith("#"):
                found[words[0]] = words[1]
    return found


def elements(key):
    """The elements a spoken table's key names: "imCihla(0..20)" -> [("imCihla", 0), ...,
    ("imCihla", 20)]; "cbZobraz" -> [("cbZobraz", None)]."""
    m = KEY.fullmatch(key)
    if not m:
        raise ValueError("not a control: %r" % key)
    if m.group(2) is None:
        return [(m.group(1), None)]
    first = int(m.group(2))
    return [(m.group(1), i) for i in range(first, int(m.group(3) or first) + 1)]


class Use:
    """A program's use.json: its typical use, its heard moments, and what each control is
    called, so that a step naming a control finds it on the bus."""

    def __init__(self, name, directory):
        self.file = os.path.join(ROOT, directory, "use.json")
        with open(self.file, encoding="utf-8") as f:
            o = json.load(f)
        self.use = o.get("use", [])
        self.heard = o.get("heard")
        # (control, index) -> (role, a pattern of every name it is declared with)
        names = {}
        spoken = o.get("spoken", {})
        for table in (spoken.get("start", {}), spoken.get("used", {})):
            for key, (role, text, *_) in table.items():
                for control, i in elements(key):
                    if len(text) > 1 and text.startswith("/") and text.endswith("/"):
                        pattern = text[1:-1]
                    else:
                        pattern = re.escape(text.replace("{i}", str(i)))
                    role_names = names.setdefault((control, i), (ROLES.get(role, role), []))
                    if pattern not in role_names[1]:
                        role_names[1].append(pattern)
        self.called = {k: (role, re.compile("|".join("(?:%s)" % n for n in ns)))
                       for k, (role, ns) in names.items()}

    def control(self, key, index=None):
        if index is not None:
            key = "%s(%d)" % (key, index)
        (found,) = elements(key)
        if found not in self.called:
            raise AssertionError("%s: no control %s in its spoken tables" % (self.file, key))
        return self.called[found]

    def family(self, key):
        """Every (role, name) of the elements a key names."""
        return [self.control(c, i) for c, i in elements(key)]


# --- The steps, with real input ---------------------------------------------------------------

def node(p, use, key, index=None):
    """The control a step names: the one found for it before while it lives (a clock showing
    the date is still the clock), else the one its declared role and names find now."""
    known = p.found.get((key, index))
    try:
        if known and not known.get_state_set().contains(Atspi.StateType.DEFUNCT) and \
                known.get_parent() is not None:
            return known
    except GLib.Error:
        pass
    role, name = use.control(key, index)
    p.found[(key, index)] = p.find(role, name)
    return p.found[(key, index)]


def point(p, x, y):
    r = p.frame.get_extents(Atspi.CoordType.SCREEN)
    return int(r.x + x + 0.5), int(r.y + y + 0.5)


def play(p, use, step):
    verb, *args = step
    if verb in ("click", "select"):
        p.click(node(p, use, *args))
    elif verb == "type":
        box = node(p, use, args[0])
        p.click(box)
        p.key("ctrl+a", "BackSpace")
        if args[1]:
            p.type(args[1])
        # The keys reach the box in their own time (later still while Orca reads each).
        if not wait_for(lambda: Atspi.Text.get_text(box, 0, -1) == args[1]):
            raise AssertionError("%s holds %r, not the %r typed" % (
                args[0], Atspi.Text.get_text(box, 0, -1), args[1]))
    elif verb == "clickAt":
        xdo("mousemove", "--sync", *point(p, *args))
        xdo("click", "1")
    elif verb == "drag":
        (x1, y1), (x2, y2) = point(p, *args[:2]), point(p, *args[2:])
        xdo("mousemove", "--sync", x1, y1)
        xdo("mousedown", "1")
        for i in range(1, 9):
            xdo("mousemove", "--sync", x1 + (x2 - x1) * i // 8, y1 + (y2 - y1) * i // 8)
        xdo("mouseup", "1")
    elif verb in ("press", "move", "release"):
        xdo("mousemove", "--sync", *point(p, *args))
        if verb != "move":
            xdo("mousedown" if verb == "press" else "mouseup", "1")
    elif verb == "advance":
        pass  # the program's own clock runs; what is heard is waited for
    elif verb == "key":
        p.key(*args)
    elif verb == "action":
        p.run_action(node(p, use, *args[:-1]), args[-1])
    else:
        raise AssertionError("%s: an unknown step %r" % (use.file, verb))


# --- What a moment must be heard to do --------------------------------------------------------

def told(p, use, m, check):
    """One check of a moment, since mark m: "" when it holds, else what was not heard."""
    kind, *args = check
    if kind == "shown":  # each element told showing, as it shows or though made unread
        missing = [name.pattern for role, name in use.family(args[0]) if not wait_for(
            lambda: heard.since(m, "object:state-changed:showing", role=role, name=name.pattern,
                                detail1=1))]
        return missing and "not told shown: %s" % missing
    if kind == "hidden":  # told hidden, and the client's model follows the screen
        for role, name in use.family(args[0]):
            if not wait_for(lambda: heard.since(m, "object:state-changed:showing", role=role,
                                                name=name.pattern, detail1=0)):
                return "%s is not told hidden" % name.pattern
            if any(c.get_role_name() == role and name.fullmatch(c.get_name() or "") and
                   showing(c) for c in p.controls()):
                return "%s still shows in the client's model" % name.pattern
        return ""
    if kind == "moved":  # told moving, at least so many times
        role, name = use.control(args[0])
        times = args[1] if len(args) > 1 else 1
        return "" if wait_for(lambda: len(heard.since(m, "object:bounds-changed", role=role,
                                                      name=name.pattern)) >= times) \
            else "%s is not told moving %d time(s)" % (name.pattern, times)
    if kind == "movedOnly":  # of a control array, just these elements told moved
        want = use.family(args[0])
        wait_for(lambda: all(heard.since(m, "object:bounds-changed", role=r, name=n.pattern)
                             for r, n in want))
        family = KEY.fullmatch(args[0]).group(1)
        moved = sorted(n.pattern for (c, _), (r, n) in use.called.items() if c == family and
                       heard.since(m, "object:bounds-changed", role=r, name=n.pattern))
        return moved != sorted(n.pattern for _, n in want) and "told moved: %s" % moved
    if kind == "focused":  # the focus told on the control itself, never on the frame
        role, name = use.control(args[0])
        if not wait_for(lambda: heard.since(m, "object:state-changed:focused", role=role,
                                            name=name.pattern, detail1=1)):
            return "no focus told on %s" % name.pattern
        return heard.since(m, "object:state-changed:focused", role="frame", detail1=1) and \
            "a focus told on the frame"
    if kind == "described":  # its description (the window's for "") holds the text
        described = p.frame if not args[0] else node(p, use, args[0])
        return args[1] not in (described.get_description() or "") and \
            "%r is not in the description %r" % (args[1], described.get_description())
    if kind == "renamed":
        role, _ = use.control(args[0])
        return "" if wait_for(lambda: heard.since(m, "object:property-change:accessible-name",
                                                  role=role, name=args[1])) \
            else "no %s told renamed to %s" % (args[0], args[1])
    if kind == "removed":
        return "" if wait_for(lambda: heard.since(m, "object:children-changed:remove")) \
            else "no control told removed"
    if kind == "notAnnounced":
        return heard.since(m, "object:state-changed:showing", role="notification",
                           name=args[0]) and "announced: %s" % args[0]
    raise AssertionError("%s: an unknown check %r" % (use.file, kind))


def moments(p, use):
    if not check(isinstance(use.heard, list) and use.heard, "%s: no \"heard\" moments: a "
                 "program declares what a screen reader must hear of it" % use.file):
        return
    taken = 0
    for n, moment in enumerate(use.heard, 1):
        what = "%s, heard moment %d (%s)" % (p.name, n, moment.get("about", ""))
        steps = use.use[taken:taken + moment["use"]] if "use" in moment else moment.get("steps", [])
        taken += moment.get("use", 0)
        if not check(taken <= len(use.use), "%s: more steps than the typical use has" % what):
            return
        m = heard.mark()
        spoke = len(orca.spoken()) if orca else 0
        for step in steps:
            play(p, use, step)
            if orca:
                orca.quiet()
        if "announced" in moment:
            check(p.announced(m, moment["announced"]), "%s: not announced: %s"
                  % (what, moment["announced"]))
            if orca:
                check(orca.said(spoke, moment["announced"]), "%s: Orca did not speak %s (it "
                      "spoke %s)" % (what, moment["announced"], orca.spoken()[spoke:]))
        for c in moment.get("told", []):
            fault = told(p, use, m, c)
            check(not fault, "%s: %s: %s" % (what, c, fault))
    check(p.proc.proc.poll() is None, "%s: no longer running after its moments" % p.name)


def main():
    bindir = sys.argv[1]
    programs = listed()
    for name in sys.argv[2:] or list(programs):
        print("==", name, flush=True)
        if not check(name in programs, "%s is not in programs.list" % name):
            continue
        try:
            use = Use(name, programs[name])
        except (OSError, ValueError, TypeError) as e:
            check(False, "%s: its use.json cannot be read: %s" % (name, e))
            continue
        started = len(orca.spoken()) if orca else 0
        try:
            p = Program(name, bindir)
        except (OSError, RuntimeError, subprocess.CalledProcessError) as e:
            check(False, "%s: it did not start: %s" % (name, e))  # the next one may
            continue
        if orca:
            orca.quiet(started)  # the window and its focused control, as Orca meets them
        try:
            moments(p, use)
        except (AssertionError, GLib.Error) as e:
            check(False, "%s: %s" % (name, e))
        finally:
            p.stop()
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
