#pragma once
// What a backend's native widget shows, decided once for every backend: a flat record of a
// native control (command button, text box, option button, frame), computed here, the one
// place that looks at which native kind a control is. A backend makes and updates its widget
// from the record with switches on its role that name every role and have no default, so
// that a new role stops the build (-Werror=switch) until each backend realises it.
#include "backend.h"
#include "display_list.h"

#include <optional>
#include <string>

namespace rt {

enum class NativeRole { Button, TextBox, Option, Group };

struct NativeRecord {
    NativeRole role;
    std::string name; // in the code, and its index in a control array or -1
    int index = -1;
    std::string text; // a caption, or a text box's text
    Font font;
    int pixelSize = 0;  // the font's, as the layout has it (layoutPixelSize)
    bool value = false; // an option's: chosen
    // The frame it stands in, or nullptr for the form: its widget's parent, and for an
    // option the group in which one is chosen.
    const Control* group = nullptr;
    PixelBox box; // in the client area
    // From the origin of the frame it stands in (the form's for none), kept within
    // kNativeLimit of it: a widget is a real window-system object.
    PixelBox inGroup;
    bool visible = true; // its own Visible: a widget in a hidden frame hides with it
    bool shown = true;   // Visible, and so is every frame it stands in
    bool enabled = true;
    // What assistive technology names it by where the toolkit is not to name it by its text
    // (a layout's accessible name; a text box always, by its label or "": its text is its
    // value); nullopt: by its text.
    std::optional<std::string> accessibleName;
    const Control* labelledBy = nullptr; // a text box's label, which names it
    std::string accessibleDescription;
    bool operator==(const NativeRecord&) const = default;
};

inline constexpr int kNativeLimit = 1 << 15;

// A native control's role, or nullopt for a drawn one.
std::optional<NativeRole> nativeRole(const Control& control);
// A native control's record, or nullopt for a drawn one.
std::optional<NativeRecord> nativeRecord(const Control& control, const Screen& screen);

// The name of the controls whose accessible name a drawn control's text is (a label laid out
// for a text box), or "": a change of its text renames their widgets.
const std::string& namesControl(const Control& control);

// The user typed into a text box's widget, or chose an option's: FormHost::userSetText and
// userSelect for the control whose record has that role; false for any other control.
bool userTyped(FormHost host, Control& control, const std::string& text);
bool userChose(FormHost host, Control& control);

} // namespace rt
