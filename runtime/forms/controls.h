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
class Canvas;
class PropertySink;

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

// Where a kind lies, back to front: labels beneath, then the pictures and lines the form
// draws, then the native widgets. A control in a frame lies above its frame.
enum class Layer { Beneath, Drawn, Native };

// What assistive technology is told a control is.
enum class Role { Button, EditableText, StaticText, Graphic, Separator, RadioButton, Grouping };

// What a kind is, whatever its properties say: each kind's class gives its own.
struct KindTraits {
    Kind kind;
    Layer layer;
    bool takesFocus;
    bool takesPresses;
};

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
    // For assistive technology, in Czech like the texts: what a control shows where its own
    // text does not say it ("modré auto"; an element of a control array adds its index,
    // "cihla 12").
    std::string accessibleName;
    // A Label: the name of the control it names for assistive technology (the text box
    // beside it), as a label's "for" does on a web page.
    std::string labelFor;
    // For assistive technology, in Czech: what the name does not say, such as a task that
    // needs the mouse by design ("táhněte myší...").
    std::string accessibleDescription;
    // A drawn control whose press and release do different things (a clock that shows the
    // date while held): the two as actions a screen reader's user can run, named in Czech.
    std::string pressAction, releaseAction;
};

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    bool contains(double x, double y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

// A control: the properties every kind has, and, once for each kind in its own class, what
// differs by kind (its traits, role, text, how it is drawn, its properties and events).
class Control : public PropertyOwner {
public:
    Control(Container& parent, const KindTraits& traits, std::string name, const Layout& layout);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Property<Single> Left, Top, Width, Height;
    Property<bool> Visible;
    Property<bool> Enabled;
    int TabIndex;

    Kind kind() const { return traits_.kind; }
    Layer layer() const { return traits_.layer; }
    const std::string& name() const { return name_; }
    Container& parent() const { return parent_; }
    Form& form() const;
    // The index within a control array, or -1.
    Integer Index() const { return index_; }
    ControlArrayBase* array() const { return array_; }

    // Visible, and so is every frame it stands in.
    bool shown() const;
    // Native controls are realised as toolkit widgets; the others are drawn by the form.
    bool isNative() const { return traits_.layer == Layer::Native; }
    bool takesPresses() const { return traits_.takesPresses; }
    bool takesFocus() const { return traits_.takesFocus; }
    // The area it covers, in the form's scale units from the client area's top left.
    virtual Rect bounds() const;
    virtual Role role() const = 0;
    // The text it shows: its Caption, or a text box's Text; "" for a kind with none.
    virtual std::string text() const { return {}; }
    // What assistive technology names it by where the kind's own text does not: the layout's
    // accessible name (with an array element's index), or for a text box the caption of the
    // label laid out for it; "" where neither is given.
    std::string accessibleName() const;
    // The label laid out to name this text box, or nullptr.
    const Control* labelledBy() const;
    // What assistive technology names it by, on every backend: accessibleName() where that
    // is given; a text box nothing more (its text is its value); a button, option or frame
    // its caption, as a label its text; another drawn control the name it has in the code.
    std::string spokenName() const;
    const std::string& accessibleDescription() const { return accessibleDescription_; }
    // What a press and a release do, as accessible actions; "" where they do nothing of
    // their own (FormHost::actionPress, actionRelease run them).
    const std::string& pressAction() const { return pressAction_; }
    const std::string& releaseAction() const { return releaseAction_; }
    // A drawn kind paints itself; a backend realises a native kind as a widget instead.
    virtual void paint(Canvas&) const {}
    // Every property by name: the common ones, then the kind's own.
    virtual void describe(PropertySink& sink) const;
    // The frame it is, for a control that holds others.
    virtual const Container* asContainer() const { return nullptr; }

    void propertyChanged(Aspect aspect) override;

protected:
    friend class ControlArrayBase;
    virtual void copyTemplate(const Control& zero);
    // The kind's own events, raised by the form within its dispatch: a press and a release
    // (x, y from the control's top left), and a click.
    virtual void raiseMouseDown(Integer, Integer, Single, Single) {}
    virtual void raiseMouseUp(Integer, Integer, Single, Single) {}
    virtual void raiseClick() {}
    // Gives the focus to this control, as a click on it does.
    void takeFocus();

private:
    friend class Form;
    friend class FormHost;
    Container& parent_;
    const KindTraits& traits_;
    std::string name_;
    std::string accessibleName_;
    std::string accessibleDescription_;
    std::string pressAction_, releaseAction_;
    Integer index_ = -1;
    ControlArrayBase* array_ = nullptr;
    std::list<Control*>::iterator pos_;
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

    Role role() const override { return Role::Button; }
    std::string text() const override { return Caption; }
    void describe(PropertySink& sink) const override;

private:
    void raiseClick() override;
};

class TextBox final : public Control {
public:
    TextBox(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Text;
    Property<rt::Font> Font;

    Role role() const override { return Role::EditableText; }
    std::string text() const override { return Text; }
    void describe(PropertySink& sink) const override;
};

class Label final : public Control {
public:
    Label(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Caption;
    Property<rt::Font> Font;
    Property<int> Alignment;
    Property<int> BorderStyle;
    MouseHandler MouseDown, MouseUp;

    Role role() const override { return Role::StaticText; }
    std::string text() const override { return Caption; }
    void paint(Canvas& canvas) const override;
    void describe(PropertySink& sink) const override;
    // The name of the control this label names, or "".
    const std::string& labelFor() const { return labelFor_; }

private:
    std::string labelFor_;
    void raiseMouseDown(Integer button, Integer shift, Single x, Single y) override;
    void raiseMouseUp(Integer button, Integer shift, Single x, Single y) override;
};

class PictureBox final : public Control {
public:
    PictureBox(Container& parent, std::string name, const Layout& layout);
    Property<rt::Picture> Picture;
    Property<bool> AutoSize;
    Property<int> BorderStyle;

    Role role() const override { return Role::Graphic; }
    void paint(Canvas& canvas) const override;
    void describe(PropertySink& sink) const override;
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

    // A button where a click does something, else a picture.
    Role role() const override;
    void paint(Canvas& canvas) const override;
    void describe(PropertySink& sink) const override;

private:
    void copyTemplate(const Control& zero) override;
    void raiseClick() override;
};

class Line final : public Control {
public:
    struct Ends {
        Single x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips
    };
    Line(Container& parent, std::string name, Ends ends, bool visible = true,
         std::string accessibleName = {});
    Property<Single> X1, Y1, X2, Y2;
    Property<Color> BorderColor;

    Rect bounds() const override;
    Role role() const override { return Role::Separator; }
    void paint(Canvas& canvas) const override;
    void describe(PropertySink& sink) const override;
};

class OptionButton final : public Control {
public:
    OptionButton(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Caption;
    Property<rt::Font> Font;
    Property<bool> Value;
    std::function<void()> Click;

    Role role() const override { return Role::RadioButton; }
    std::string text() const override { return Caption; }
    void describe(PropertySink& sink) const override;
    void propertyChanged(Aspect aspect) override;

private:
    // A click chooses the option, then raises Click.
    void raiseClick() override;
};

class Frame final : public Control, public Container {
public:
    Frame(Container& parent, std::string name, const Layout& layout);
    Property<std::string> Caption;
    Property<rt::Font> Font;

    Role role() const override { return Role::Grouping; }
    std::string text() const override { return Caption; }
    void describe(PropertySink& sink) const override;
    const Container* asContainer() const override { return this; }

    Form& form() override { return Control::form(); }
    double originX() const override;
    double originY() const override;
    bool shown() const override { return Control::shown(); }
    void propertyChanged(Aspect aspect) override;
};

// A control's properties by name, each in its own type: what a snapshot records.
class PropertySink {
public:
    virtual void property(const char* name, Single value) = 0;
    virtual void property(const char* name, bool value) = 0;
    virtual void property(const char* name, int value) = 0;
    virtual void property(const char* name, Color value) = 0;
    virtual void property(const char* name, const std::string& value) = 0;
    virtual void property(const char* name, const Font& value) = 0;
    virtual void property(const char* name, const Picture& value) = 0;

protected:
    ~PropertySink() = default;
};

} // namespace rt
