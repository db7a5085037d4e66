#pragma once
// Puts a Form on a web page: the client area (#form) is one canvas that paints the drawn
// controls (labels, images, lines, picture boxes) where they changed, with an ARIA element
// over each; buttons, text boxes, option buttons and frames are DOM elements. The page's
// side lives in js/forms-runtime.js; this side decides what is shown where.
#include "forms/form.h"
#include "forms/text_layout.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rt::web {

// A rectangle in CSS pixels of the client area.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h &&
               o.y < y + h;
    }
    bool covers(const PixelRect& o) const {
        return x <= o.x && y <= o.y && x + w >= o.x + o.w && y + h >= o.y + o.h;
    }
    PixelRect united(const PixelRect& o) const;
};

// Text measured as the page draws it, on its canvas.
class PageTextMetrics final : public TextMetrics {
public:
    double advance(const Font& font, int pixelSize, std::string_view text) const override;
    FontVertical vertical(const Font& font, int pixelSize) const override;
};

class PageForm final : public FormBackend {
public:
    explicit PageForm(Form& form);
    ~PageForm() override;
    PageForm(const PageForm&) = delete;

    Form& form() const { return form_; }
    PixelRect pixelRect(const Rect& scaleRect) const;
    // The page's id of a picture, sent to it the first time.
    int pictureId(const Picture& picture);

    // Raises Load, starts the layout's timers, and paints the first frame.
    void start();

    // What the page reports, by the element ids this side gave out; each is followed by a
    // flush. Pointer phases: 0 press, 1 move, 2 release; x and y in CSS pixels; a press's
    // id is the DOM control whose element took it, 0 for the canvas.
    void pointer(int phase, Integer button, Integer buttons, Integer shift, double x, double y,
                 int id = 0);
    void clicked(int id);
    // Assistive technology ran a drawn control's press or release action.
    void acted(int id, bool release);
    void typed(int id, const std::string& text);
    void selected(int id);
    void focused(int id);
    void resized(int width, int height);
    void closed();

    // Paints what changed since the last flush: after every event, and before a message box
    // shows, as the desktop repaints behind it.
    void flush();

    void controlAdded(Control& control) override;
    void controlRemoved(Control& control) override;
    void controlChanged(Control& control, Aspect aspect) override;
    void formChanged(Aspect aspect) override;
    void focusChanged(Control* control) override;
    void closeForm() override;
    void announce(const std::string& text) override;

private:
    Control* control(int id) const;
    int idOf(const Control& control) const;
    void sync(const Control& control);
    void syncTabOrder();
    void syncNames();
    void syncFocusFrame();
    void damage(const PixelRect& rect);
    PixelRect drawnRect(const Control& control);

    Form& form_;
    FormHost host_;
    PixelRect client_;
    int nextId_ = 1;
    std::unordered_map<const Control*, int> ids_;
    std::unordered_map<int, Control*> controls_;
    std::unordered_map<const Control*, int> tabIndex_; // as the page has it
    std::unordered_map<const Control*, PixelRect> painted_;
    std::unordered_set<const Control*> changed_;
    std::vector<PixelRect> damage_;
    struct SentPicture {
        Picture picture; // keeps its data alive, so that no other picture takes its address
        int id;
    };
    std::unordered_map<const PictureData*, SentPicture> pictures_;
    bool tabOrderStale_ = false;
    struct SentName {
        std::string label; // aria-label, "" for none
        int labelledBy;    // the element that names it, 0 for none
        bool operator==(const SentName&) const = default;
    };
    std::unordered_map<const Control*, SentName> names_;
    bool namesStale_ = false;
    struct SentFrame {
        int id = 0; // the element with the frame, 0 for none
        FocusFrame frame{};
        bool operator==(const SentFrame&) const = default;
    };
    SentFrame frame_;
    friend class PageCanvas;
    PageTextMetrics textMetrics_;
    TextLayouts layouts_{textMetrics_};
};

} // namespace rt::web
