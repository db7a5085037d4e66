// Each real program as a screen reader meets it: started in an X server of its own with a
// private session bus and the AT-SPI bus (at-spi2-core), its accessible tree is read from
// this process over D-Bus, the way Orca reads it. Every control must say what it is (its
// role), what it is called (a name from the layout, Czech where the layout names it) and
// where it stands (inside the window while shown); after the program's typical use (its
// use.json), made over AT-SPI where a control takes it, the tree follows, and a text that
// changes is announced to the listener. Skipped, with the reason, where the buses cannot start.
#include "desktop/use.h"
#include "installed_programs.h"
#include "testing/xvfb.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop_tests {
namespace {

using namespace std::chrono_literals;
using rt::testing::XvfbSession;

constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
// AT-SPI's state bits (AtspiStateType).
constexpr int kPressed = 20;
constexpr int kShowing = 25;
constexpr int kVisible = 30;

QCoreApplication& coreApplication() {
    static int argc = 1;
    static char name[] = "atspi-test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv); // never destroyed, as Qt's statics
    return *app;
}

// Polls until done holds, at most for timeout: the programs run on their own clocks.
// Events from the buses are taken in between.
bool waitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (QCoreApplication::processEvents(), !done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A process in a process group of its own, so that what it starts (the AT-SPI bus's daemon,
// its registry) ends with it.
class Daemon {
public:
    bool start(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
        process_.setProcessEnvironment(env);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.setChildProcessModifier([] { ::setsid(); });
        process_.start(program, args);
        return process_.waitForStarted(10000);
    }
    QProcess& process() { return process_; }
    ~Daemon() {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(5000)) {
            ::kill(-pid_t(process_.processId()), SIGKILL);
            process_.waitForFinished(5000);
        }
    }

private:
    QProcess process_;
};

// An accessible object on the AT-SPI bus.
struct Ref {
    QString service;
    QString path;
};

// One control as AT-SPI reports it.
struct Node {
    Ref ref;
    QString role; // GetRoleName
    QString name;
    quint64 states = 0;
    QRect extents; // on the screen
    bool showing() const { return states >> kShowing & 1 && states >> kVisible & 1; }
};

std::ostream& operator<<(std::ostream& out, const Node& n) {
    return out << n.role.toStdString() << " '" << n.name.toStdString() << "' at (" << n.extents.x()
               << ", " << n.extents.y() << ", " << n.extents.width() << " x " << n.extents.height()
               << ")" << (n.showing() ? "" : ", not showing");
}

// The objects announced renamed on the AT-SPI bus (object:property-change:accessible-name),
// as a screen reader hears of them; it reads the new name from the object.
class NameChanges final : public QObject {
    Q_OBJECT
public:
    std::vector<Ref> heard;

public slots:
    void propertyChange(const QDBusMessage& m) {
        if (!m.arguments().isEmpty() && m.arguments()[0].toString() == "accessible-name")
            heard.push_back({m.service(), m.path()});
    }
};

// The client side: a session bus of our own, the AT-SPI bus it leads to, and the calls a
// screen reader makes on that bus.
class AtSpi {
public:
    explicit AtSpi(std::string& whyNot) {
        coreApplication();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !QFileInfo(QString::fromUtf8(kBusLauncher)).isExecutable()) {
            whyNot = "dbus-daemon or at-spi-bus-launcher is not installed "
                     "(Debian's dbus-daemon and at-spi2-core; ./test installs them)";
            return;
        }
        env_ = QProcessEnvironment::systemEnvironment();
        env_.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        env_.remove(QStringLiteral("DISPLAY")); // the bus lives on D-Bus alone
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        if (!session_.start(daemon,
                            {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")},
                            env_) ||
            !session_.process().waitForReadyRead(10000)) {
            whyNot = "no private session bus (dbus-daemon --session did not start)";
            return;
        }
        address_ = QString::fromUtf8(session_.process().readLine().trimmed());
        env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        session_bus_.emplace(QDBusConnection::connectToBus(address_, name("session")));
        if (!session_bus_->isConnected() ||
            !launcher_.start(QString::fromUtf8(kBusLauncher), {}, env_)) {
            whyNot = "the session bus or at-spi-bus-launcher did not start";
            return;
        }
        // The launcher claims org.a11y.Bus, and starts the AT-SPI bus when asked for it.
        QString a11y;
        waitFor(20s, [&] {
            const QDBusMessage reply =
                session_bus_->call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                                                                  QStringLiteral("/org/a11y/bus"),
                                                                  QStringLiteral("org.a11y.Bus"),
                                                                  QStringLiteral("GetAddress")),
                                   QDBus::Block, 5000);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                a11y = reply.arguments()[0].toString();
            return !a11y.isEmpty() || launcher_.process().state() == QProcess::NotRunning;
        });
        if (a11y.isEmpty()) {
            whyNot = "the AT-SPI bus cannot start here (org.a11y.Bus gave no address)";
            return;
        }
        a11y_bus_.emplace(QDBusConnection::connectToBus(a11y, name("a11y")));
        if (!a11y_bus_->isConnected()) {
            whyNot = "the AT-SPI bus at " + a11y.toStdString() + " cannot be reached";
            return;
        }
        ready_ = true;
    }
    ~AtSpi() {
        if (a11y_bus_)
            QDBusConnection::disconnectFromBus(a11y_bus_->name());
        if (session_bus_)
            QDBusConnection::disconnectFromBus(session_bus_->name());
    }

    bool ready() const { return ready_; }
    // What a program needs to join these buses, as name=value.
    std::vector<std::string> programEnvironment() const {
        return {"DBUS_SESSION_BUS_ADDRESS=" + address_.toStdString(),
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
    }

    // The application of that name among those the registry knows.
    std::optional<Ref> application(const QString& program) {
        for (const Ref& app : children({QStringLiteral("org.a11y.atspi.Registry"),
                                        QStringLiteral("/org/a11y/atspi/accessible/root")}))
            if (name(app) == program)
                return app;
        return std::nullopt;
    }

    std::vector<Ref> children(const Ref& of) {
        std::vector<Ref> list;
        const QDBusMessage reply = call(of, kAccessible, "GetChildren");
        if (reply.arguments().isEmpty())
            return list;
        const auto arg = reply.arguments()[0].value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            Ref r;
            QDBusObjectPath path;
            arg.beginStructure();
            arg >> r.service >> path;
            arg.endStructure();
            r.path = path.path();
            list.push_back(r);
        }
        arg.endArray();
        return list;
    }

    QString name(const Ref& of) {
        return first(call(of, "org.freedesktop.DBus.Properties", "Get",
                          {QString::fromUtf8(kAccessible), QStringLiteral("Name")}))
            .toString();
    }

    Node node(const Ref& of) {
        Node n{of};
        n.role = first(call(of, kAccessible, "GetRoleName")).toString();
        QDBusMessage reply;
        n.name = name(of);
        reply = call(of, kAccessible, "GetState");
        if (!reply.arguments().isEmpty()) {
            const auto arg = reply.arguments()[0].value<QDBusArgument>();
            QList<uint> words;
            arg >> words;
            for (int i = 0; i < words.size() && i < 2; ++i)
                n.states |= quint64(words[i]) << (32 * i);
        }
        reply = call(of, "org.a11y.atspi.Component", "GetExtents", {uint(0)}); // screen
        if (!reply.arguments().isEmpty()) {
            const auto arg = reply.arguments()[0].value<QDBusArgument>();
            int x = 0, y = 0, w = 0, h = 0;
            arg.beginStructure();
            arg >> x >> y >> w >> h;
            arg.endStructure();
            n.extents = QRect(x, y, w, h);
        }
        return n;
    }

    // Every control under a window, depth first.
    void collect(const Ref& of, std::vector<Node>& into) {
        for (const Ref& child : children(of)) {
            into.push_back(node(child));
            collect(child, into);
        }
    }

    // Presses through the control's action ("Press", or "Toggle" for an option), as a screen
    // reader's user does; false for a control with neither.
    bool press(const Ref& control) {
        const QDBusMessage count = call(control, "org.a11y.atspi.Action", "GetNActions");
        const int n = first(count).toInt();
        for (int i = 0; i < n; ++i) {
            const QDBusMessage action = call(control, "org.a11y.atspi.Action", "GetName", {i});
            if (const QString name = first(action).toString(); name == "Press" || name == "Toggle")
                return first(call(control, "org.a11y.atspi.Action", "DoAction", {i})).toBool();
        }
        return false;
    }

    // Asks the registry for name changes from any application (the empty name), as a
    // screen reader does; they are recorded in names while events are processed.
    bool listenForNames() {
        const Ref registry{QStringLiteral("org.a11y.atspi.Registry"),
                           QStringLiteral("/org/a11y/atspi/registry")};
        const QDBusMessage reply = call(
            registry, "org.a11y.atspi.Registry", "RegisterEvent",
            {QStringLiteral("object:property-change:accessible-name"), QStringList(), QString()});
        return reply.type() == QDBusMessage::ReplyMessage &&
               a11y_bus_->connect(
                   QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                   QStringLiteral("PropertyChange"), &names, SLOT(propertyChange(QDBusMessage)));
    }
    NameChanges names;

    bool setText(const Ref& control, const QString& text) {
        return first(call(control, "org.a11y.atspi.EditableText", "SetTextContents", {text}))
            .toBool();
    }

private:
    // A reply's first value; the bridge wraps some in a variant.
    static QVariant first(const QDBusMessage& reply) {
        if (reply.arguments().isEmpty())
            return {};
        const QVariant v = reply.arguments()[0];
        return v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
    }
    QString name(const char* what) const {
        return QStringLiteral("atspi-test-%1-%2").arg(QString::fromUtf8(what)).arg(quintptr(this));
    }
    QDBusMessage call(const Ref& of, const char* interface, const char* method,
                      const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            of.service, of.path, QString::fromUtf8(interface), QString::fromUtf8(method));
        m.setArguments(args);
        const QDBusMessage reply = a11y_bus_->call(m, QDBus::Block, 5000);
        return reply.type() == QDBusMessage::ReplyMessage ? reply : QDBusMessage();
    }

    QTemporaryDir runtime_;
    QProcessEnvironment env_;
    Daemon session_;
    Daemon launcher_;
    QString address_;
    std::optional<QDBusConnection> session_bus_;
    std::optional<QDBusConnection> a11y_bus_;
    bool ready_ = false;
};

// Where a control stands while the window is as the case leaves it.
enum class Place {
    Inside,  // shown, with a size, within the window's client area
    Hidden,  // not shown
    Outside, // shown on the form, but wholly beyond the window's edge: not showing
    Any,     // wherever the program's own clock has taken it
};

// One control as the program's use.json says AT-SPI reads it.
struct Expected {
    desktop::Spoken spoken;
    Place place = Place::Inside;
    bool matches(const Node& n) const {
        if (n.role != QString::fromStdString(spoken.role))
            return false;
        const QString want = QString::fromStdString(spoken.name);
        return spoken.pattern ? QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(want))
                                    .match(n.name)
                                    .hasMatch()
                              : n.name == want;
    }
};

std::vector<Expected> expected(const std::vector<desktop::Spoken>& declared) {
    std::vector<Expected> list;
    for (const desktop::Spoken& s : declared)
        list.push_back({s, s.place == "hidden"    ? Place::Hidden
                           : s.place == "outside" ? Place::Outside
                           : s.place == "any"     ? Place::Any
                                                  : Place::Inside});
    return list;
}

// A program as its directory declares it: the window's caption and every control at start,
// the typical use (made through AT-SPI, and with XTest where no control takes it), every
// control after it, and a name a screen reader is told of once the use has taken effect.
struct ProgramCase {
    std::string program;
    std::string file;
    std::string caption;
    std::vector<Expected> controls, after;
    std::vector<desktop::Step> use;
    std::string announced;
};

void PrintTo(const ProgramCase& c, std::ostream* out) {
    *out << c.program;
}

// The programs built here, each with its declaration.
const std::vector<ProgramCase>& cases() {
    static const std::vector<ProgramCase> all = [] {
        std::vector<std::string> names;
        for (const InstalledProgram& p : kInstalledPrograms)
            names.push_back(p.name);
        std::vector<ProgramCase> list;
        try {
            for (const desktop::ProgramUse& u : desktop::readUses(RT_SOURCE_DIR, names))
                list.push_back({u.program, u.file, u.spoken.caption, expected(u.spoken.start),
                                expected(u.spoken.used), u.use, u.spoken.announced});
        } catch (const desktop::UseError& e) {
            ADD_FAILURE() << e.what();
        }
        return list;
    }();
    return all;
}

// Every control read is one expected, and every expected is read: the faults, one a line.
std::string compare(const std::vector<Node>& nodes, const std::vector<Expected>& expected,
                    const QRect& window) {
    std::string faults;
    std::vector<bool> used(expected.size());
    for (const Node& n : nodes) {
        std::size_t i = 0;
        while (i < expected.size() && (used[i] || !expected[i].matches(n)))
            ++i;
        std::ostringstream line;
        if (i == expected.size()) {
            line << "unexpected: " << n << "\n";
            faults += line.str();
            continue;
        }
        used[i] = true;
        const bool inside = !n.extents.isEmpty() && window.contains(n.extents);
        switch (expected[i].place) {
        case Place::Inside:
            if (!n.showing() || !inside)
                line << "not shown inside the window " << window.x() << ", " << window.y() << ", "
                     << window.width() << " x " << window.height() << ": " << n << "\n";
            break;
        case Place::Hidden:
            if (n.showing())
                line << "shown, though hidden: " << n << "\n";
            break;
        case Place::Outside:
            if (n.showing() || n.extents.isEmpty() || window.intersects(n.extents))
                line << "not an unseen place beyond the window: " << n << "\n";
            break;
        case Place::Any:
            break;
        }
        faults += line.str();
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (!used[i])
            faults +=
                "missing: " + expected[i].spoken.role + " '" + expected[i].spoken.name + "'\n";
    return faults;
}

class ThroughAtSpi : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ThroughAtSpi, EveryControlHasARoleANameAndAPlace) {
    const ProgramCase& c = GetParam();
    std::string why;
    AtSpi atspi(why);
    if (!atspi.ready())
        GTEST_SKIP() << why;
    auto screen = XvfbSession::start(why);
    if (!screen)
        GTEST_SKIP() << why;
    ASSERT_TRUE(atspi.listenForNames());
    ASSERT_TRUE(
        screen->launch(std::string(kBinaryDir) + "/" + c.program, atspi.programEnvironment()));
    const std::optional<QRect> window = screen->waitForWindow(30s);
    ASSERT_TRUE(window) << "no window";

    // The program joins the registry once its window is up; its one frame is that window.
    std::optional<Ref> app;
    std::vector<Ref> frames;
    waitFor(30s, [&] {
        app = atspi.application(QString::fromStdString(c.program));
        frames = app ? atspi.children(*app) : std::vector<Ref>{};
        return !frames.empty();
    });
    ASSERT_TRUE(app) << "the registry never listed " << c.program;
    ASSERT_EQ(frames.size(), 1u);
    const Node frame = atspi.node(frames[0]);
    EXPECT_EQ(frame.role, QStringLiteral("frame"));
    EXPECT_EQ(frame.name, QString::fromStdString(c.caption));
    EXPECT_EQ(frame.extents, *window) << frame;

    std::vector<Node> nodes;
    atspi.collect(frames[0], nodes);
    EXPECT_EQ(compare(nodes, c.controls, *window), "");

    // The use, step by step: a control's step goes to the control read now that its
    // declaration names; time passes on the program's own clock.
    const auto control = [&](const desktop::Step& step) -> std::optional<Node> {
        std::optional<Node> found;
        waitFor(30s, [&] {
            nodes.clear();
            atspi.collect(frames[0], nodes);
            for (const std::vector<Expected>* list : {&c.controls, &c.after})
                for (const Expected& e : *list)
                    if (e.spoken.control == step.control && e.spoken.index == step.index)
                        for (const Node& n : nodes)
                            if (e.matches(n) && n.showing())
                                found = n;
            return found.has_value();
        });
        return found;
    };
    const auto point = [](const desktop::Step& step, std::size_t i) {
        return QPoint(int(step.at[i] + 0.5), int(step.at[i + 1] + 0.5));
    };
    for (const desktop::Step& step : c.use) {
        using Verb = desktop::Step::Verb;
        switch (step.verb) {
        case Verb::Click:
        case Verb::Select:
        case Verb::Type: {
            const std::optional<Node> n = control(step);
            ASSERT_TRUE(n) << c.file << ": no " << step.control << " showing for a step";
            if (step.verb == Verb::Type) {
                ASSERT_TRUE(atspi.setText(n->ref, QString::fromStdString(step.text)));
            } else if (atspi.press(n->ref)) {
                // A button pressed this way stays down a moment before it clicks: the next
                // step waits for the click.
                EXPECT_TRUE(
                    waitFor(5s, [&] { return !(atspi.node(n->ref).states >> kPressed & 1); }))
                    << step.control << " stays pressed";
            } else {
                // A control the form draws itself takes the pointer, as a user's click.
                const QPoint at = n->extents.center() - window->topLeft();
                screen->click(at.x(), at.y());
            }
            break;
        }
        case Verb::ClickAt:
            screen->click(point(step, 0).x(), point(step, 0).y());
            break;
        case Verb::Drag: {
            const QPoint from = point(step, 0), to = point(step, 2);
            screen->moveTo(from.x(), from.y());
            screen->press();
            screen->moveTo((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
            screen->moveTo(to.x(), to.y());
            screen->release();
            break;
        }
        case Verb::Press:
        case Verb::Move:
        case Verb::Release:
            screen->moveTo(point(step, 0).x(), point(step, 0).y());
            if (step.verb == Verb::Press)
                screen->press();
            else if (step.verb == Verb::Release)
                screen->release();
            break;
        case Verb::Advance: // the real clock runs on while the tree is read below
            break;
        }
    }
    // The use takes effect on the program's own time: read until the tree is as expected.
    std::string faults;
    waitFor(30s, [&] {
        nodes.clear();
        atspi.collect(frames[0], nodes);
        faults = compare(nodes, c.after, *window);
        return faults.empty();
    });
    EXPECT_EQ(faults, "") << "after the use";

    if (c.announced.empty())
        return;
    const QRegularExpression announced(
        QStringLiteral("\\A(?:%1)\\z").arg(QString::fromStdString(c.announced)));
    std::size_t read = 0;
    const auto heard = [&] {
        for (; read < atspi.names.heard.size(); ++read)
            if (announced.match(atspi.name(atspi.names.heard[read])).hasMatch())
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor(30s, heard)) << "no control announced renamed to " << c.announced << " ("
                                     << atspi.names.heard.size() << " renamed)";
}

// A new program brings what a screen reader should read in it: its declaration is read.
TEST(ThroughAtSpiCases, EveryProgramHasItsCase) {
    std::vector<std::string> programs, covered;
    for (const InstalledProgram& p : kInstalledPrograms)
        programs.push_back(p.name);
    for (const ProgramCase& c : cases())
        covered.push_back(c.program);
    EXPECT_EQ(covered, programs);
}

INSTANTIATE_TEST_SUITE_P(Programs, ThroughAtSpi, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.program; });

} // namespace
} // namespace desktop_tests

#include "atspi_test.moc"
