#pragma once
// The controls a form is laid out from. Properties are in the form's scale units and read
// back exactly what was written; realising them on a screen is a backend's business.
#include "library/types.h"
#include "picture.h"
#include "property.h"

#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <string>
#include <vector>

namespace rt {

class Form;
class Container;
class ControlArrayBase;

using Color = std::uint32_t; // 0xRRGGBB
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kButtonFace = 0xF0F0F0;

// Mouse buttons as events pass them; in MouseMove the sum of those held.
inline constexpr Integer kLeftButton = 1;
inline constexpr Integer kRightButton = 2;
inline constexpr Integer kMiddleButton = 4;
// Shift argument bits.
inline constexpr Integer kShiftMask = 1;
inline constexpr Integer kCtrlMask = 2;
inline constexpr Integer kAltMask = 4;

using MouseHandler = std::function<void(Integer button, Integer shift, Single x, Single y)>;

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int charset = 0;
    bool operator==(const Font&) const = default;
};

enum class Kind { CommandButton, TextBox, Label, PictureBox, Image, Line, OptionButton, Frame };

// One control as placed in a layout: positions and sizes in twips, whatever the form's
// scale mode. Fields a kind does not use are ignored.
struct Layout {
    Single left = 0, top = 0, width = 0, height = 0;
    std::string caption; // Caption; for a TextBox its Text
    Font font{};
    bool visible = true;
    int tabIndex = -1;    // -1: after the others, in the order of declaration
    int alignment = 0;    // Label: 0 left, 1 right, 2 centre
    int borderStyle = -1; // -1: the kind's default (Label 0, PictureBox 1)
    bool autoSize = false;
    bool value = false;                   // OptionButton
    std::span<const char* const> picture; // an XPM asset, its lines
};

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    bool contains(double x, double y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

class Control : public PropertyOwner {
public:
    Control(Container& parent, Kind kind, std::string name, const Layout& layout);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Property<Single> Left, Top, Width, Height;
    Property<bool> Visible;
    Property<bool> Enabled;
    int TabIndex;

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    Container& parent() const { return parent_; }
    Form& form() const;
    // The index within a control array, or -1.
    Integer Index() const { return index_; }
    ControlArrayBase* array() const { return array_; }

    // Visible, and so is every frame it stands in.
    bool shown() const;
    // Native controls are realised as toolkit widgets; the others are drawn by the form.
    bool isNative() const;
    bool takesPresses() const { return kind_ != Kind::Line; }
    bool takesFocus() const;
    // The area it covers, in the form's scale units from the client area's top left.
    virtual Rect bounds() const;

    void propertyChanged(Aspect aspect) override;

protected:
    friend class ControlArrayBase;
    virtual void copyTemplate(const Control& zero);

private:
    friend class Form;
    Container& parent_;
    Kind kind_;
    std::string name_;
    Integer index_ = -1;
    ControlArrayBase* array_ = nullptr;
    std::list<Control*>::iterator zpos_;
    std::list<Control*>::iterator childPos_;
};

// Form or Frame: what controls are placed in.
class Container {
public:
    virtual ~Container() = default;
    virtual Form& form() = 0;
    // The origin of children, in the form's scale units.
    virtual double originX() const = 0;
    virtual double originY() const = 0;
    virtual bool shown() const = 0;
    const std::list<Control*>& children() const { return children_; }

private:
    friend class Control;
    std::list<Control*> children_;
};

class CommandButton final : public Control {
public:
    CommandButton(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Caption;
    Property<rt::Font> Font;
    std::function<void()> Click;
};

class TextBox final : public Control {
public:
    TextBox(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Text;
    Property<rt::Font> Font;
};

class Label final : public Control {
public:
    Label(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Caption;
    Property<rt::Font> Font;
    Property<int> Alignment;
    Property<int> BorderStyle;
    MouseHandler MouseDown, MouseUp;
};

class PictureBox final : public Control {
public:
    PictureBox(Container& parent, std::string name, const Layout& layout);
    Property<rt::Picture> Picture;
    Property<bool> AutoSize;
    Property<int> BorderStyle;
    void propertyChanged(Aspect aspect) override;

private:
    void copyTemplate(const Control& zero) override;
    void fitPicture();
};

class Image final : public Control {
public:
    Image(Container& parent, std::string name, const Layout& layout);
    Property<rt::Picture> Picture;
    std::function<void()> Click; // an element of a control array raises its array's Click

private:
    void copyTemplate(const Control& zero) override;
};

class Line final : public Control {
public:
    struct Ends {
        Single x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips
    };
    Line(Container& parent, std::string name, Ends ends, bool visible = true);
    Property<Single> X1, Y1, X2, Y2;
    Property<Color> BorderColor;
    Rect bounds() const override;
};

class OptionButton final : public Control {
public:
    OptionButton(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Caption;
    Property<rt::Font> Font;
    Property<bool> Value;
    std::function<void()> Click;
    void propertyChanged(Aspect aspect) override;
};

class Frame final : public Control, public Container {
public:
    Frame(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Caption;
    Property<rt::Font> Font;

    Form& form() override { return Control::form(); }
    double originX() const override;
    double originY() const override;
    bool shown() const override { return Control::shown(); }
    void propertyChanged(Aspect aspect) override;
};

// The text a control shows: its Caption, or a text box's Text; "" for a control with none.
std::string textOf(const Control& control);

} // namespace rt
