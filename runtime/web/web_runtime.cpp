/*
 * Joins one running form to the browser page in both directions. The scheduler, presenter and
 * clock carry the form's requests out through the rt_ calls, and the exported web_ functions bring
 * the page's events in to thePage. That pointer is set in run() and not checked for null, so
 * events may come only after it. Under the test clock the scheduler and the clock share one
 * TestClock, which the web_clock_ functions read and move; they need it to exist.
 */
#include "web_runtime.h"

#include "page_calls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace rt::web {
namespace {

PageForm* thePage = nullptr;
PageScheduler* theScheduler = nullptr;
TestClock* theTestClock = nullptr;

} // namespace

int PageScheduler::idOf(Timer& timer) {
    // The first timer gets 1, the next 2. A known timer keeps its number, as emplace changes
    // nothing then, and entries are not removed, so no number is given twice.
    auto [it, added] = ids_.emplace(&timer, int(ids_.size()) + 1);
    if (added)
        timers_[it->second] = &timer;
    return it->second;
}

// The page is told of every timer also under the test clock: it holds a tick that falls due
// while a message box is open, and lets go of a stopped one.
void PageScheduler::start(Timer& timer) {
    const int id = idOf(timer);
    if (testClock)
        testClock->clock.start(ManualClock::Key(id), timer.Interval);
    rt_timer_start(id, timer.Interval);
}

void PageScheduler::stop(Timer& timer) {
    const int id = idOf(timer);
    if (testClock)
        testClock->clock.stop(ManualClock::Key(id));
    rt_timer_stop(id);
}

Timer* PageScheduler::timer(int id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? nullptr : it->second;
}

void PagePresenter::show(const MessageBoxRequest& request) {
    // The page is null until run() sets it; a box shown before that has nothing to paint behind
    // it.
    if (page)
        page->flush();
    rt_message(request.title.c_str(), request.text.c_str(), int(request.style));
}

DateValue PageClock::now() const {
    // Milliseconds become days, and 25569 is the day number of 1 January 1970: noon on that day,
    // 43200000 ms, gives 25569.5.
    if (testClock)
        return (testClock->startMs + double(testClock->clock.now())) / 86400000.0 + 25569;
    return rt_now();
}

Locale localeFrom(std::string_view conventions) {
    const auto tab = conventions.find('\t');
    Locale l = Locale::c();
    if (l.setLanguage(conventions.substr(0, tab)) || tab == conventions.npos)
        return l;
    const std::string_view page = conventions.substr(tab + 1);
    const auto tab1 = page.find('\t');
    const auto tab2 = page.find('\t', tab1 == page.npos ? tab1 : tab1 + 1);
    // The separator must be a single byte and both patterns must be there, else the C locale
    // stands. After the language, ",", "H.mm.ss" and "d.M.yyyy" put the tabs at 1 and 9, so the
    // time is the 7 characters from 2.
    if (tab1 == 1 && tab2 != page.npos) {
        l.decimalSeparator = page[0];
        l.timePattern = std::string(page.substr(2, tab2 - 2));
        l.shortDatePattern = std::string(page.substr(tab2 + 1));
    }
    return l;
}

namespace {

// The browser's conventions are asked for only where the table lacks its language.
Locale pageLocale() {
    char language[64] = {};
    rt_language(language, int(sizeof language));
    if (Locale l = Locale::c(); l.setLanguage(language))
        return l;
    char buffer[256] = {};
    rt_locale(buffer, int(sizeof buffer));
    return localeFrom(buffer);
}

} // namespace

WebRuntime::WebRuntime(const char* programName)
    : env_{scheduler_, presenter_, clock_, pageLocale(), programName} {
    theScheduler = &scheduler_;
    if (const double start = rt_test_clock(); std::isfinite(start)) {
        testClock_.emplace(TestClock{start, {}});
        scheduler_.testClock = &*testClock_;
        clock_.testClock = &*testClock_;
        theTestClock = &*testClock_;
    }
}

void WebRuntime::run(Form& form) {
    page_ = std::make_unique<PageForm>(form);
    // Both pointers are set before start(), so that a message box or a page call during it finds
    // the page.
    presenter_.page = page_.get();
    thePage = page_.get();
    page_->start();
}

} // namespace rt::web

using rt::web::thePage;

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_pointer(int phase, int button, int buttons, int shift, double x,
                                      double y, int id) {
    thePage->pointer(phase, rt::Integer(button), rt::Integer(buttons), rt::Integer(shift), x, y,
                     id);
}

EMSCRIPTEN_KEEPALIVE void web_click(int id) {
    thePage->clicked(id);
}

EMSCRIPTEN_KEEPALIVE void web_action(int id, int release) {
    thePage->acted(id, release != 0);
}

EMSCRIPTEN_KEEPALIVE void web_text(int id, const char* text) {
    thePage->typed(id, text);
}

EMSCRIPTEN_KEEPALIVE void web_select(int id) {
    thePage->selected(id);
}

EMSCRIPTEN_KEEPALIVE void web_focus(int id) {
    thePage->focused(id);
}

EMSCRIPTEN_KEEPALIVE void web_tick(int id) {
    // An unknown number is ignored. The tick goes to the form directly, so the flush here is what
    // brings the handler's changes to the page.
    if (rt::Timer* t = rt::web::theScheduler->timer(id)) {
        rt::FormHost(t->form()).timerTick(*t);
        thePage->flush();
    }
}

EMSCRIPTEN_KEEPALIVE void web_resize(int width, int height) {
    thePage->resized(width, height);
}

EMSCRIPTEN_KEEPALIVE void web_aria() {
    thePage->ariaLater();
}

EMSCRIPTEN_KEEPALIVE void web_close() {
    thePage->closed();
}

// The test clock: the next of its entries due by `until` (ms since the epoch, local), its
// time moved there; -1 when none is, the time then `until`.
EMSCRIPTEN_KEEPALIVE double web_clock_next(double until) {
    rt::web::TestClock& t = *rt::web::theTestClock;
    // Page time becomes time since startMs: with startMs 1000, until 1250 gives 250. The max keeps
    // a time already past from turning the clock back.
    const auto by = std::int64_t(std::llround(until - t.startMs));
    const auto key = t.clock.next(std::max(by, t.clock.now()));
    return key ? double(*key) : -1;
}

EMSCRIPTEN_KEEPALIVE double web_clock_now() {
    const rt::web::TestClock& t = *rt::web::theTestClock;
    return t.startMs + double(t.clock.now());
}

// The page's own deadline `key` (not a timer's id), once, at `due`.
EMSCRIPTEN_KEEPALIVE void web_clock_once(int key, double due) {
    // Timers and page deadlines share one clock's keys, and timer numbers count up from 1, so key
    // must stay clear of those.
    rt::web::TestClock& t = *rt::web::theTestClock;
    t.clock.once(rt::ManualClock::Key(key), std::int64_t(std::llround(due - t.startMs)));
}

} // extern "C"
