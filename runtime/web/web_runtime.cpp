#include "web_runtime.h"

#include "page_calls.h"

#include <emscripten/emscripten.h>

namespace rt::web {
namespace {

PageForm* thePage = nullptr;
PageScheduler* theScheduler = nullptr;

} // namespace

int PageScheduler::idOf(Timer& timer) {
    auto [it, added] = ids_.emplace(&timer, int(ids_.size()) + 1);
    if (added)
        timers_[it->second] = &timer;
    return it->second;
}

void PageScheduler::start(Timer& timer) {
    rt_timer_start(idOf(timer), timer.Interval);
}

void PageScheduler::stop(Timer& timer) {
    rt_timer_stop(idOf(timer));
}

Timer* PageScheduler::timer(int id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? nullptr : it->second;
}

void PagePresenter::show(const MessageBoxRequest& request) {
    if (page)
        page->flush();
    rt_message(request.title.c_str(), request.text.c_str(), int(request.style));
}

DateValue PageClock::now() const {
    return rt_now();
}

Locale localeFrom(std::string_view conventions) {
    Locale l = Locale::c();
    const auto tab1 = conventions.find('\t');
    const auto tab2 = conventions.find('\t', tab1 == conventions.npos ? tab1 : tab1 + 1);
    if (tab1 == 1 && tab2 != conventions.npos) {
        l.decimalSeparator = conventions[0];
        l.timePattern = std::string(conventions.substr(2, tab2 - 2));
        l.shortDatePattern = std::string(conventions.substr(tab2 + 1));
    }
    return l;
}

namespace {

Locale pageLocale() {
    char buffer[256] = {};
    rt_locale(buffer, int(sizeof buffer));
    return localeFrom(buffer);
}

} // namespace

WebRuntime::WebRuntime(const char* programName)
    : env_{scheduler_, presenter_, clock_, pageLocale(), programName} {
    theScheduler = &scheduler_;
}

void WebRuntime::run(Form& form) {
    page_ = std::make_unique<PageForm>(form);
    presenter_.page = page_.get();
    thePage = page_.get();
    page_->start();
}

} // namespace rt::web

using rt::web::thePage;

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_pointer(int phase, int button, int buttons, int shift, double x,
                                      double y) {
    thePage->pointer(phase, rt::Integer(button), rt::Integer(buttons), rt::Integer(shift), x, y);
}

EMSCRIPTEN_KEEPALIVE void web_click(int id) {
    thePage->clicked(id);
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

} // extern "C"
