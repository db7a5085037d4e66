// The real outside world of a form: Qt timers at the layout's intervals, the message box a
// style asks for, the user's locale and local time, the window's title.
#include "library/dates.h"
#include "qt/form_window.h"
#include "qt/qt_runtime.h"
#include "testing/driver.h"
#include "testing/qt_app.h"

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace rt::qt {
namespace {

// Checks the Qt side of a form's environment: the scheduler's timers, message boxes, the locale,
// the clock and the window title. The timer tests start a TimedForm on a QtWorld, then look up the
// QTimer behind a form's timer with qtTimer(), which gives null when none runs. Tests that change
// the process's default locale or time zone put the old one back before they compare.
class TimedForm final : public Form {
public:
    explicit TimedForm(Environment& env) : Form(env, {.caption = "Stopky"}) {}
    Timer tmFast{*this, "tmFast", {.interval = 25, .enabled = true}};
    Timer tmSlow{*this, "tmSlow", {.interval = 1000, .enabled = false}};
};

struct QtWorld {
    QtWorld() { rt::testing::testApplication(); }
    QtScheduler scheduler;
    QtPresenter presenter;
    rt::testing::FixedClock clock;
    // Built from the three members above it, so it has to stay below them.
    Environment env{scheduler, presenter, clock, Locale::c(), "stopky"};
};

TEST(QtScheduler, RunsAQtTimerAtEachRunningTimersIntervalAndDropsItWhenItStops) {
    QtWorld world;
    auto f = std::make_unique<TimedForm>(world.env);
    EXPECT_FALSE(world.scheduler.qtTimer(f->tmFast)); // nothing runs before the form starts
    FormHost(*f).start();
    // Gives -1 both for a missing QTimer and for an inactive one, so one comparison checks the
    // interval and that it runs.
    const auto interval = [&](const Timer& t) {
        const QTimer* q = world.scheduler.qtTimer(t);
        return q && q->isActive() ? q->interval() : -1;
    };
    EXPECT_EQ(interval(f->tmFast), 25);
    EXPECT_EQ(interval(f->tmSlow), -1);
    f->tmFast.Interval = 50;
    EXPECT_EQ(interval(f->tmFast), 50);
    f->tmSlow.Enabled = true;
    EXPECT_EQ(interval(f->tmSlow), 1000);
    f->tmFast.Enabled = false;
    EXPECT_FALSE(world.scheduler.qtTimer(f->tmFast));
    // Only tmSlow is left: tmFast started with the form, tmSlow joined it, and tmFast was dropped.
    EXPECT_EQ(world.scheduler.running(), 1u);
    f.reset(); // a form that goes takes its timers with it
    EXPECT_EQ(world.scheduler.running(), 0u);
}

TEST(QtScheduler, ATickReachesTheHandlerWhichMayStopItsOwnTimer) {
    QtWorld world;
    TimedForm f{world.env};
    int ticks = 0;
    f.tmFast.OnTimer = [&] {
        ++ticks;
        f.tmFast.Enabled = false;
    };
    FormHost(f).start();
    // qtTimer() returns a pointer to const, but invoking the signal needs a mutable object.
    auto* q = const_cast<QTimer*>(world.scheduler.qtTimer(f.tmFast));
    ASSERT_TRUE(q);
    // Fires the timeout at once on this thread, so the test neither waits 25 ms nor depends on the
    // machine's speed.
    QMetaObject::invokeMethod(q, "timeout");
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(world.scheduler.qtTimer(f.tmFast));
    // No event loop runs in this test, so any deferred deletion still pending is carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(QtPresenter, AStyleGivesItsIcon) {
    rt::testing::testApplication();
    struct Case {
        MessageStyle style;
        QMessageBox::Icon icon;
    } cases[] = {{MessageStyle::OkOnly, QMessageBox::NoIcon},
                 {MessageStyle::Critical, QMessageBox::Critical}};
    for (const Case& c : cases) {
        // The box is only built and inspected, never run, so nothing waits for a click.
        const auto box = QtPresenter::box({"Zadej číslo", c.style, "Cihly"});
        EXPECT_EQ(box->icon(), c.icon) << int(c.style);
        EXPECT_EQ(box->text(), QString::fromUtf8("Zadej číslo"));
        EXPECT_EQ(box->windowTitle(), QString("Cihly"));
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    }
}

TEST(QtRuntime, TakesTheUsersLocale) {
    rt::testing::testApplication();
    // A default-constructed QLocale is the current default, kept here to be restored.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    // The runtime is a temporary that ends with this statement, so the locale is copied out of it.
    const Locale cs = QtRuntime("stopky").env().locale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Locale us = QtRuntime("stopky").env().locale;
    QLocale::setDefault(before);
    // The runtime's rows, which the browser reads too; the names from Qt.
    EXPECT_EQ(cs.decimalSeparator, ',');
    EXPECT_EQ(cs.shortDatePattern, Locale::czech().shortDatePattern);
    EXPECT_EQ(cs.timePattern, Locale::czech().timePattern);
    // Index 0 is January, in the genitive that Czech uses after a day number, as in "1. ledna".
    EXPECT_EQ(cs.longMonthNames[0], "ledna");
    EXPECT_EQ(us.decimalSeparator, '.');
    EXPECT_EQ(us.shortDatePattern, Locale::english().shortDatePattern);
}

// Far from UTC and from any zone a machine is set to: a clock reading UTC is hours off.
TEST(SystemClock, ReadsLocalTime) {
    const char* was = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is later
    // only compared with null, to tell an unset TZ from an empty one.
    const std::string saved = was ? was : "";
    // POSIX counts offsets westward, so the minus sign puts this zone ahead of UTC: 12:00 UTC is
    // 17:45 here.
    setenv("TZ", "XYZ-05:45", 1);
    // Makes the C library read the changed TZ; the same is needed after restoring it.
    tzset();
    const DateValue now = SystemClock().now();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // Has to run before TZ is restored, so that both readings are in the test zone.
    localtime_r(&t, &local);
    if (was)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // tm_year counts from 1900 and tm_mon from 0, so 2 January 2027 arrives as 127, 0 and 2.
    const DateValue expected = dateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                               timeSerial(local.tm_hour, local.tm_min, local.tm_sec);
    // The values are in days: a minute is about 0.0007, while a clock reading UTC would be off by
    // about 0.24.
    EXPECT_NEAR(now, expected, 60.0 / 86400); // within a minute; the zone is 5 h 45 min off
}

// The form is neither started nor shown: the title is set when the window is made and follows a
// later change of the caption.
TEST(FormWindowTitle, IsTheFormsCaption) {
    rt::testing::testApplication();
    rt::testing::Driver d{"stopky"};
    TimedForm f{d.env()};
    FormWindow w{f};
    EXPECT_EQ(w.windowTitle(), QString("Stopky"));
    f.Caption = "Stopky – běží";
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Stopky – běží"));
}

} // namespace
} // namespace rt::qt
