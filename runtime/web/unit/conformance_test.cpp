// The conformance kit's rows (testing/conformance.h) on the page backend, against the fake
// page: input as the page reports it, and what the page was asked to do read back from its
// log. The probe paints the log's fills, pictures and borders into pixels of its own; what a
// line or a text covers is the browser's to draw, so those pixels it does not claim to see.
#include "testing/conformance_test.h"
#include "web/page_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

extern "C" char* fake_page_take();

namespace rt::web {
namespace {

using namespace rt::testing::kit;

// A line of the log in words: a JSON text (with its escapes) as one, unquoted.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    // Words are cut at spaces, and a run of spaces gives no empty word. A quoted text is one word
    // even when it is empty, so the positions after it still hold.
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ') {
            ++i;
        } else if (line[i] == '"') {
            std::string text;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char e = line[++i];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e; // \" \\ \/ as themselves
                } else {
                    text += line[i];
                }
            }
            out.push_back(text);
            ++i;
        } else {
            const std::size_t end = std::min(line.find(' ', i), line.size());
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// Keeps a model of the page by replaying the log: show(), settle() and the pointer calls end in
// read(), which brings pixels, elements and texts up to date, and the queries answer from that
// model.
class PageProbe final : public Probe {
public:
    std::string backend() const override { return "web"; }
    void show(KitForm& form) override {
        // Drained before the page is built, so that read() below starts with this page's own
        // lines; its open line sizes the pixel arrays.
        std::free(fake_page_take()); // what earlier pages left
        form_ = &form;
        page_ = std::make_unique<PageForm>(form);
        page_->flush();
        read();
    }
    void finish() override {
        page_.reset();
        std::free(fake_page_take());
    }
    void settle() override {
        page_->flush();
        read();
    }
    void press(int x, int y) override { pointer(0, kLeftButton, x, y); }
    void drag(int x, int y) override { pointer(1, kLeftButton, x, y); }
    void release(int x, int y) override { pointer(2, 0, x, y); }
    std::optional<Color> pixel(int x, int y) override {
        // Rows lie one after another: on a page 200 wide, (5, 3) is entry 605. The index is not
        // checked, so the point must lie on the page.
        const std::size_t i = std::size_t(y) * width_ + x;
        if (unseen_[i])
            return std::nullopt;
        return pixels_[i];
    }
    void forgetDamage() override { painted_.clear(); }
    // Asks whether the pixel lay in a paint area since the last forgetDamage(), whether or not its
    // colour changed. The right and bottom edges are outside: a 2 by 2 area at (100, 50) holds x
    // 100 and 101, not 102.
    bool repainted(int x, int y) override {
        for (const PixelBox& r : painted_)
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
                return true;
        return false;
    }
    std::optional<FocusFrame> focusFrame() override {
        if (frameOf_ == 0)
            return std::nullopt;
        return frame_;
    }
    std::optional<DrawnText> drawnText(const Control& control) override {
        // Texts are found by the box they were painted in, not by an id, so the control's pixel
        // box must match the logged one in all four numbers.
        const PixelBox r = page_->pixelBox(control.bounds());
        auto it = texts_.find({r.x, r.y, r.w, r.h});
        if (it == texts_.end())
            return std::nullopt;
        return it->second;
    }
    std::vector<std::pair<std::string, std::string>> spoken() override {
        std::vector<std::pair<std::string, std::string>> out;
        // Goes by id, hidden elements included. An element's label wins, then the text of the
        // element that labels it, then its own text.
        for (const auto& [id, e] : elements_) {
            std::string name = e.text;
            if (!e.label.empty())
                name = e.label;
            else if (e.labelledBy)
                name = elements_[e.labelledBy].text;
            out.emplace_back(e.role, name);
        }
        return out;
    }

private:
    struct Element {
        std::string role, text, label;
        int labelledBy = 0;
        bool native = false, visible = false;
        PixelBox box;
    };
    struct Pic {
        int w, h;
        const std::uint32_t* argb;
    };

    // A press on a DOM control's element is reported with its id; the browser clicks the
    // element where the press and the release both land on it.
    void pointer(int phase, Integer buttons, int x, int y) {
        const int over = nativeAt(x, y);
        if (phase == 0)
            pressed_ = over;
        // The half aims at the middle of the pixel: (10, 4) goes out as (10.5, 4.5). Only a press
        // carries the element's id.
        page_->pointer(phase, kLeftButton, buttons, 0, x + 0.5, y + 0.5, phase == 0 ? over : 0);
        // Sent after the release and before read(), which then takes in what both calls did. A
        // press on no native element gives no click.
        if (phase == 2 && pressed_ && pressed_ == over)
            page_->clicked(over);
        if (phase == 2)
            pressed_ = 0;
        read();
    }
    // Gives 0 where no visible native element lies. The map runs by id, so of a group 5 and an
    // option 6 inside it the option is found.
    int nativeAt(int x, int y) const {
        int found = 0;
        for (const auto& [id, e] : elements_)
            if (e.native && e.visible && x >= e.box.x && x < e.box.x + e.box.w && y >= e.box.y &&
                y < e.box.y + e.box.h)
                found = id; // the later element lies above
        return found;
    }
    // The kit's word for the role of a native control's element, or of a drawn one's.
    static std::string role(bool native, const std::string& role) {
        static const std::map<std::string, std::string> natives = {
            {"button", "button"}, {"textbox", "text"}, {"option", "radio"}, {"group", "group"}};
        static const std::map<std::string, std::string> drawn = {{"note", "label"},
                                                                 {"img", "graphic"},
                                                                 {"button", "button"},
                                                                 {"separator", "separator"}};
        const auto& roles = native ? natives : drawn;
        auto it = roles.find(role);
        // A role the table lacks comes back as its raw word after "role", so that a comparison
        // shows it.
        return it == roles.end() ? "role " + role : it->second;
    }
    // Paints only the part inside clip_, which read() keeps within the page, and that keeps the
    // index in range. With seen false the pixels become unknown; a later fill over them makes them
    // known again.
    void fill(int x, int y, int w, int h, Color c, bool seen) {
        for (int py = std::max(y, clip_.y); py < std::min(y + h, clip_.y + clip_.h); ++py)
            for (int px = std::max(x, clip_.x); px < std::min(x + w, clip_.x + clip_.w); ++px) {
                const std::size_t i = std::size_t(py) * width_ + px;
                unseen_[i] = !seen;
                if (seen)
                    pixels_[i] = c;
            }
    }
    void read() {
        char* text = fake_page_take();
        std::istringstream in(text);
        std::free(text);
        for (std::string line; std::getline(in, line);) {
            const std::vector<std::string> f = fields(line);
            const std::string& call = f[0];
            auto n = [&](std::size_t i) { return std::stoi(f.at(i)); };
            if (call == "open") {
                width_ = n(2);
                height_ = n(3);
                pixels_.assign(std::size_t(width_) * height_, Color(std::stoul(f[4])));
                unseen_.assign(pixels_.size(), false);
                clip_ = {0, 0, width_, height_};
            } else if (call == "native" || call == "drawn") {
                elements_[n(1)].native = call == "native";
                elements_[n(1)].role = role(call == "native", f[2]);
            } else if (call == "update") {
                Element& e = elements_[n(1)];
                // In update 4 70 60 60 30 1 0 "Eva" 0 the box is words 2 to 5, word 6 says visible
                // and the text is word 8.
                e.text = f.at(8);
                e.box = {n(2), n(3), n(4), n(5)};
                e.visible = f.at(6) == "1";
            } else if (call == "name") {
                elements_[n(1)].label = f.at(2);
                elements_[n(1)].labelledBy = n(3);
            } else if (call == "remove") {
                elements_.erase(n(1));
            } else if (call == "picture") {
                // The wasm's own memory: the pixels the page was handed.
                pictures_[n(1)] = {n(2), n(3),
                                   reinterpret_cast<const std::uint32_t*>(std::stoul(f.at(4)))};
            } else if (call == "focus_frame") {
                frameOf_ = n(1);
                frame_ = {n(2), n(3), n(4), n(5)};
            } else if (call == "paint_begin") {
                clip_ = {n(1), n(2), n(3), n(4)};
                // Cut to the page: an area from x -5 and 20 wide becomes x 0 and 15 wide. One
                // wholly outside gets a width or height of zero or less, and fill() then loops
                // over nothing.
                clip_ = {std::max(clip_.x, 0), std::max(clip_.y, 0),
                         std::min(clip_.x + clip_.w, width_) - std::max(clip_.x, 0),
                         std::min(clip_.y + clip_.h, height_) - std::max(clip_.y, 0)};
                painted_.push_back(clip_);
            } else if (call == "fill") {
                fill(n(1), n(2), n(3), n(4), Color(std::stoul(f[5])), true);
            } else if (call == "paint_end") {
                clip_ = {0, 0, width_, height_};
            } else if (call == "paint_picture") {
                // The picture's own line must have come earlier, or at() throws. Pixels are taken
                // unscaled from its upper left corner; those with alpha 0 leave what lies below,
                // the others cover it fully.
                const Pic& p = pictures_.at(n(1));
                for (int y = 0; y < n(5); ++y)
                    for (int x = 0; x < n(4); ++x)
                        if (const std::uint32_t argb = p.argb[std::size_t(y) * p.w + x]; argb >> 24)
                            fill(n(2) + x, n(3) + y, 1, 1, argb & 0xFFFFFF, true);
            } else if (call == "paint_runs") {
                // Word 1 is the colour, word 2 the count, then come four words a run: run 1,
                // counted from 0, is words 7 to 10.
                for (int i = 0; i < n(2); ++i)
                    fill(n(3 + 4 * i), n(4 + 4 * i), n(5 + 4 * i), n(6 + 4 * i),
                         Color(std::stoul(f[1])), true);
            } else if (call == "paint_text") {
                const std::array<int, 4> box{n(1), n(2), n(3), n(4)};
                DrawnText& t = texts_[box];
                // The lines of one text come as successive paint_text calls with the same box and
                // are gathered here; a new paint of it empties the list first.
                if (texting_ != box) // the first line of this paint of it
                    t = {n(9), {}};
                texting_ = box;
                t.lines.push_back(f.at(7));
                fill(box[0], box[1], box[2], box[3], 0, false);
            }
            // Another call in between ends the text, so painting the same box again starts it over
            // instead of adding its lines twice.
            if (call != "paint_text")
                texting_ = {};
        }
    }

    KitForm* form_ = nullptr;
    std::unique_ptr<PageForm> page_;
    int width_ = 0, height_ = 0;
    std::vector<Color> pixels_;
    std::vector<bool> unseen_; // drawn by the browser alone: a text's
    PixelBox clip_;
    Region painted_;
    std::map<int, Element> elements_;
    std::map<int, Pic> pictures_;
    std::map<std::array<int, 4>, DrawnText> texts_;
    std::array<int, 4> texting_{};
    int frameOf_ = 0;
    int pressed_ = 0;
    FocusFrame frame_{};
};

class Conformance : public ::testing::TestWithParam<Row> {};

TEST_P(Conformance, HoldsOnThePageBackend) {
    // A new probe for each row, since finish() drops the page but leaves the pixels, elements and
    // texts as they were.
    PageProbe probe;
    expectHolds(GetParam(), probe);
}

INSTANTIATE_TEST_SUITE_P(Kit, Conformance, ::testing::ValuesIn(rows()), testName);

} // namespace
} // namespace rt::web
