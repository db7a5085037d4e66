#pragma once
// Puts a Form on a web page: the client area (#form) is one canvas on which the page replays
// the core's display list of the drawn controls (labels, images, lines, picture boxes) where
// they changed, with an ARIA element over each; the native controls (buttons, text boxes,
// options, frames) are DOM elements made from the core's records of them. The page's side
// lives in js/forms-runtime.js; this side decides what is shown where.
#include "forms/damage_tracker.h"
#include "forms/display_list.h"
#include "forms/form.h"
#include "forms/native_record.h"
#include "forms/text_layout.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace rt::web {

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
    // The client area as the page has it: its scale and size in CSS pixels.
    Screen screen() const { return {form_.unitsPerPixel(), client_.w, client_.h}; }
    PixelBox pixelBox(const Rect& scaleRect) const { return screen().pixelBox(scaleRect); }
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
    // The page's call, in a task after the frame that a mass change painted: the next part of
    // the ARIA elements that change left for later.
    void ariaLater();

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
    void sync(const Control& control, int id);
    void update(int id, const NativeRecord& record);
    void syncTabOrder();
    void syncNames();
    void syncFocusFrame();
    struct Entry;
    void queueAria(const Control& control, Entry& entry);
    void sendActions(const Control& control, int id);
    void syncAria(std::size_t most);
    void replay(const DisplayList& list);

    Form& form_;
    FormHost host_;
    PixelBox client_;
    // What this side keeps of each control, found with one lookup: a form may have thousands,
    // each changed a few times as it is loaded.
    struct Entry {
        int id = 0;
        bool queued = false;    // listed in ariaQueue_
        bool announced = false; // the page has its element
    };
    std::unordered_map<const Control*, Entry> entries_;
    std::vector<Control*> byId_;                       // id - 1 -> the control, null once removed
    std::unordered_map<const Control*, int> tabIndex_; // as the page has it
    struct SentPicture {
        Picture picture; // keeps its data alive, so that no other picture takes its address
        int id;
    };
    std::unordered_map<const PictureData*, SentPicture> pictures_;
    bool tabOrderStale_ = false;
    // The ARIA elements of drawn controls that a mass change (a control array of thousands
    // loaded) left for after its frame, in the order they are to join the page; those whose
    // element the page has not had yet; whether the page is asked to call back.
    std::vector<const Control*> ariaQueue_;
    std::size_t ariaNext_ = 0;
    std::size_t ariaNeeded_ = 0; // past the last queued one that is needed at once
    bool ariaRequested_ = false;
    struct SentName {
        std::string label; // aria-label, "" for none
        int labelledBy;    // the element that names it, 0 for none
        bool operator==(const SentName&) const = default;
    };
    std::unordered_map<const Control*, SentName> names_;
    bool namesStale_ = false;
    struct SentFrame {
        int id = 0; // the element with the frame, 0 for none
        PixelBox frame{};
        bool operator==(const SentFrame&) const = default;
    };
    SentFrame frame_;
    PageTextMetrics textMetrics_;
    Painter painter_{textMetrics_};
    DamageTracker damage_{painter_};
};

} // namespace rt::web
