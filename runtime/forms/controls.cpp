/*
 * Implements the controls a form is made of, from their entry into the form to their painting and
 * clicks. A constructor turns a Layout's twips into the form's scale units, then links the control
 * to its container and registers it with the form. Property changes go through the virtual
 * propertyChanged(), which reports them to the form and in some kinds also adjusts the control
 * itself, its siblings or its children. Places are stored relative to the container, so whatever
 * paints or hit-tests uses bounds(), which adds the container's origin. The array functions at the
 * end give a control its index and its shared handlers.
 */
#include "controls.h"

#include "backend.h"
#include "form.h"

#include <algorithm>

namespace rt {
namespace {

// A layout without a picture has an empty span; it becomes an empty Picture, which the paint and
// size code tests for, and never reaches the XPM reader.
Picture loadPicture(std::span<const char* const> xpm) {
    return xpm.empty() ? Picture{} : Picture::fromXpm(xpm);
}

} // namespace

// A negative tabIndex in the layout means none was given, and the control then takes its place in
// declaration order.
Control::Control(Container& parent, const KindTraits& traits, std::string name,
                 const Layout& layout)
    : Left(*this, Aspect::Geometry, parent.form().fromTwips(layout.left)),
      Top(*this, Aspect::Geometry, parent.form().fromTwips(layout.top)),
      Width(*this, Aspect::Geometry, parent.form().fromTwips(layout.width)),
      Height(*this, Aspect::Geometry, parent.form().fromTwips(layout.height)),
      Visible(*this, Aspect::Visibility, layout.visible), Enabled(*this, Aspect::Enabled, true),
      TabIndex(layout.tabIndex >= 0 ? layout.tabIndex : parent.form().nextDeclarationOrder()),
      parent_(parent), traits_(traits), name_(std::move(name)),
      accessibleName_(layout.accessibleName), accessibleDescription_(layout.accessibleDescription),
      pressAction_(layout.pressAction), releaseAction_(layout.releaseAction) {
    // The destructor erases by this saved position, so it must stay valid while siblings are added
    // and removed.
    childPos_ = parent_.children_.insert(parent_.children_.end(), this);
    // Only the Control part exists at this point: a virtual call made during registration would
    // reach Control's version, not the derived kind's.
    form().registerControl(*this);
}

// The derived part is already destroyed here, so whoever is told of the removal may use the
// control's address but not its kind's properties.
Control::~Control() {
    form().unregisterControl(*this);
    parent_.children_.erase(childPos_);
}

Form& Control::form() const {
    return parent_.form();
}

// A control in a hidden container is not shown although its own Visible stays True, so it
// reappears with the container.
bool Control::shown() const {
    return Visible && parent_.shown();
}

// Left and Top count from the container's corner. With Left 10 in a frame whose origin is at 100,
// the result's left is 110.
Rect Control::bounds() const {
    return {parent_.originX() + double(Left.get()), parent_.originY() + double(Top.get()),
            double(Width.get()), double(Height.get())};
}

void Control::describe(PropertySink& sink) const {
    sink.property("Left", Left.get());
    sink.property("Top", Top.get());
    sink.property("Width", Width.get());
    sink.property("Height", Height.get());
    sink.property("Visible", Visible.get());
    sink.property("Enabled", Enabled.get());
}

void Control::propertyChanged(Aspect aspect) {
    form().controlChanged(*this, aspect);
}

// Array elements share one given name, so the index is added to tell them apart, element 0
// included: "Card" becomes "Card 0", "Card 1" and so on. The label is asked only when no name was
// given.
std::string Control::accessibleName() const {
    if (!accessibleName_.empty())
        return index_ < 0 ? accessibleName_ : accessibleName_ + " " + std::to_string(index_);
    if (const Control* label = labelledBy())
        return label->text();
    return {};
}

// Matches by control name, and the first label in the form's order wins if several name the same
// box. Checking kind() first is what makes the cast to Label valid.
const Control* Control::labelledBy() const {
    if (kind() == Kind::TextBox)
        for (const Control* c : form().controls())
            if (c->kind() == Kind::Label && static_cast<const Label*>(c)->labelFor() == name_)
                return c;
    return nullptr;
}

// Falls back in order: the given or label's name, then the text for native controls and static
// text, then the control's own name. A text box stops early with an empty name, so what the user
// typed is not read out as what the box is called.
std::string Control::spokenName() const {
    if (std::string given = accessibleName(); !given.empty())
        return given;
    if (kind() == Kind::TextBox)
        return {};
    if (isNative() || role() == Role::StaticText)
        return text();
    return name();
}

// Visible and Enabled are left alone, so an element that load() created hidden stays hidden until
// the program shows it. This runs before adopt(), when the element has no index yet.
void Control::copyTemplate(const Control& zero) {
    accessibleName_ = zero.accessibleName_;
    accessibleDescription_ = zero.accessibleDescription_;
    pressAction_ = zero.pressAction_;
    releaseAction_ = zero.releaseAction_;
    Left = zero.Left.get();
    Top = zero.Top.get();
    Width = zero.Width.get();
    Height = zero.Height.get();
}

void Control::takeFocus() {
    FormHost(form()).setFocus(this);
}

// --- CommandButton -------------------------------------------------------------------------

constexpr KindTraits kCommandButton{Kind::CommandButton, Layer::Native, /*takesFocus=*/true,
                                    /*takesPresses=*/true};

CommandButton::CommandButton(Container& parent, std::string name, const Layout& layout)
    : Control(parent, kCommandButton, std::move(name), layout),
      Caption(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font) {}

void CommandButton::describe(PropertySink& sink) const {
    Control::describe(sink);
    sink.property("Caption", Caption.get());
    sink.property("Font", Font.get());
}

// The focus moves first, so the handler already finds it on this button.
void CommandButton::raiseClick() {
    takeFocus();
    if (Click)
        Click();
}

// --- TextBox -------------------------------------------------------------------------------

constexpr KindTraits kTextBox{Kind::TextBox, Layer::Native, /*takesFocus=*/true,
                              /*takesPresses=*/true};

TextBox::TextBox(Container& parent, std::string name, const Layout& layout)
    : Control(parent, kTextBox, std::move(name), layout),
      Text(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font) {}

void TextBox::describe(PropertySink& sink) const {
    Control::describe(sink);
    sink.property("Text", Text.get());
    sink.property("Font", Font.get());
}

// --- Label ---------------------------------------------------------------------------------

constexpr KindTraits kLabel{Kind::Label, Layer::Beneath, /*takesFocus=*/false,
                            /*takesPresses=*/true};

// A negative border style in the layout counts as no border here, whereas a PictureBox takes it as
// a border.
Label::Label(Container& parent, std::string name, const Layout& layout)
    : Control(parent, kLabel, std::move(name), layout),
      Caption(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font),
      Alignment(*this, Aspect::Style, layout.alignment),
      BorderStyle(*this, Aspect::Style, std::max(layout.borderStyle, 0)),
      labelFor_(layout.labelFor) {}

void Label::paint(Canvas& canvas) const {
    canvas.text(bounds(), Caption, Font, Alignment);
    if (BorderStyle == 1)
        canvas.border(bounds());
}

void Label::describe(PropertySink& sink) const {
    Control::describe(sink);
    sink.property("Caption", Caption.get());
    sink.property("Font", Font.get());
    sink.property("Alignment", Alignment.get());
    sink.property("BorderStyle", BorderStyle.get());
}

void Label::raiseMouseDown(Integer button, Integer shift, Single x, Single y) {
    if (MouseDown)
        MouseDown(button, shift, x, y);
}

void Label::raiseMouseUp(Integer button, Integer shift, Single x, Single y) {
    if (MouseUp)
        MouseUp(button, shift, x, y);
}

// --- PictureBox ----------------------------------------------------------------------------

constexpr KindTraits kPictureBox{Kind::PictureBox, Layer::Drawn, /*takesFocus=*/true,
                                 /*takesPresses=*/true};

// A negative border style means the layout gave none, and a picture box then has a border.
PictureBox::PictureBox(Container& parent, std::string name, const Layout& layout)
    : Control(parent, kPictureBox, std::move(name), layout),
      Picture(*this, Aspect::Content, loadPicture(layout.picture)),
      AutoSize(*this, Aspect::Geometry, layout.autoSize),
      BorderStyle(*this, Aspect::Style, layout.borderStyle < 0 ? 1 : layout.borderStyle) {
    fitPicture();
}

// Converts the picture's pixels to scale units: at 15 units to a pixel, a picture 32 pixels wide
// gives a Width of 480. The result depends only on the picture and the scale, so a repeated call
// sets the same values.
void PictureBox::fitPicture() {
    if (AutoSize && !Picture.get().empty()) {
        const double k = form().unitsPerPixel();
        Width = toSingle(Picture.get().width() * k);
        Height = toSingle(Picture.get().height() * k);
    }
}

// The border goes first, so the picture lies over it where the two meet.
void PictureBox::paint(Canvas& canvas) const {
    if (BorderStyle == 1)
        canvas.border(bounds());
    if (!Picture.get().empty())
        canvas.picture(bounds(), Picture);
}

void PictureBox::describe(PropertySink& sink) const {
    Control::describe(sink);
    sink.property("Picture", Picture.get());
    sink.property("AutoSize", AutoSize.get());
    sink.property("BorderStyle", BorderStyle.get());
}

// Refits after a new picture, and also after a geometry change: that covers AutoSize being
// switched on, and with AutoSize on it puts back a Width or Height the program set by hand.
void PictureBox::propertyChanged(Aspect aspect) {
    Control::propertyChanged(aspect);
    if (aspect == Aspect::Content || aspect == Aspect::Geometry)
        fitPicture();
}

// The picture goes before the geometry, so that element 0's size is what is set last.
void PictureBox::copyTemplate(const Control& zero) {
    Picture = static_cast<const PictureBox&>(zero).Picture.get();
    Control::copyTemplate(zero);
}

// --- Image ---------------------------------------------------------------------------------

constexpr KindTraits kImage{Kind::Image, Layer::Drawn, /*takesFocus=*/false,
                            /*takesPresses=*/true};

Image::Image(Container& parent, std::string name, const Layout& layout)
    : Control(parent, kImage, std::move(name), layout),
      Picture(*this, Aspect::Content, loadPicture(layout.picture)) {
    // An Image shows its picture at the picture's own size.
    if (!Picture.get().empty()) {
        const double k = form().unitsPerPixel();
        Width = toSingle(Picture.get().width() * k);
        Height = toSingle(Picture.get().height() * k);
    }
}

// Worked out at each call, so a handler assigned after loading counts. For an array element only
// the array's handler matters, as in raiseClick().
Role Image::role() const {
    const bool clickable = array() ? bool(array()->Click) : bool(Click);
    return clickable ? Role::Button : Role::Graphic;
}

void Image::paint(Canvas& canvas) const {
    if (!Picture.get().empty())
        canvas.picture(bounds(), Picture);
}

void Image::describe(PropertySink& sink) const {
    Control::describe(sink);
    sink.property("Picture", Picture.get());
}

// load() builds the element from a layout that names no picture, so the constructor had nothing to
// fit; the size comes from element 0 with the rest of the geometry.
void Image::copyTemplate(const Control& zero) {
    Picture = static_cast<const Image&>(zero).Picture.get();
    Control::copyTemplate(zero);
}

void Image::raiseClick() {
    // The handler may unload this element: nothing of it is read after the call.
    if (ControlArrayBase* a = array()) {
        // The handler belongs to the array and the index is passed by value, so both outlast an
        // element that is unloaded during the call.
        if (a->Click)
            a->Click(Index());
    } else if (Click) {
        Click();
    }
}

// --- Line ----------------------------------------------------------------------------------

constexpr KindTraits kLine{Kind::Line, Layer::Drawn, /*takesFocus=*/false,
                           /*takesPresses=*/false};

Line::Line(Container& parent, std::string name, Ends ends, bool visible, std::string accessibleName)
    : Control(parent, kLine, std::move(name),
              Layout{.visible = visible, .accessibleName = std::move(accessibleName)}),
      X1(*this, Aspect::Geometry, parent.form().fromTwips(ends.x1)),
      Y1(*this, Aspect::Geometry, parent.form().fromTwips(ends.y1)),
      X2(*this, Aspect::Geometry, parent.form().fromTwips(ends.x2)),
      Y2(*this, Aspect::Geometry, parent.form().fromTwips(ends.y2)),
      BorderColor(*this, Aspect::Style, kBlack) {}

// The ends may come in either order: X1 = 300 and X2 = 100 give a left of 100 and a width of 200.
// A vertical line has width 0, a horizontal one height 0.
Rect Line::bounds() const {
    const double x1 = X1, x2 = X2, y1 = Y1, y2 = Y2;
    return {parent().originX() + std::min(x1, x2), parent().originY() + std::min(y1, y2),
            std::abs(x2 - x1), std::abs(y2 - y1)};
}

// Uses the ends themselves, since bounds() loses the slope: (0,0)-(10,10) and (0,10)-(10,0) have
// the same box.
void Line::paint(Canvas& canvas) const {
    const double x = parent().originX(), y = parent().originY();
    canvas.line(x + double(X1), y + double(Y1), x + double(X2), y + double(Y2), BorderColor);
}

void Line::describe(PropertySink& sink) const {
    Control::describe(sink);
    sink.property("X1", X1.get());
    sink.property("Y1", Y1.get());
    sink.property("X2", X2.get());
    sink.property("Y2", Y2.get());
    sink.property("BorderColor", BorderColor.get());
}

// --- OptionButton --------------------------------------------------------------------------

constexpr KindTraits kOptionButton{Kind::OptionButton, Layer::Native, /*takesFocus=*/true,
                                   /*takesPresses=*/true};

OptionButton::OptionButton(Container& parent, std::string name, const Layout& layout)
    : Control(parent, kOptionButton, std::move(name), layout),
      Caption(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font),
      Value(*this, Aspect::Value, layout.value) {}

void OptionButton::describe(PropertySink& sink) const {
    Control::describe(sink);
    sink.property("Caption", Caption.get());
    sink.property("Font", Font.get());
    sink.property("Value", Value.get());
}

void OptionButton::propertyChanged(Aspect aspect) {
    // One option per container is selected.
    if (aspect == Aspect::Value && Value) {
        // Clearing a sibling enters its propertyChanged() with Value False, which skips this loop,
        // so the recursion ends there. Only direct children of the same container are cleared, so
        // each frame keeps its own choice. The siblings' changes are reported before this option's
        // own.
        for (Control* sibling : parent().children())
            if (auto* option = dynamic_cast<OptionButton*>(sibling); option && option != this)
                option->Value = false;
    }
    Control::propertyChanged(aspect);
}

// By the time the handler runs, this option is selected and its siblings are cleared. Click is
// raised even if the option was selected already.
void OptionButton::raiseClick() {
    takeFocus();
    Value = true;
    if (Click)
        Click();
}

// --- Frame ---------------------------------------------------------------------------------

constexpr KindTraits kFrame{Kind::Frame, Layer::Native, /*takesFocus=*/false,
                            /*takesPresses=*/true};

Frame::Frame(Container& parent, std::string name, const Layout& layout)
    : Control(parent, kFrame, std::move(name), layout),
      Caption(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font) {}

void Frame::describe(PropertySink& sink) const {
    Control::describe(sink);
    sink.property("Caption", Caption.get());
    sink.property("Font", Font.get());
}

// The origin for the frame's children. Nested frames add up: a frame at 50 inside one at 100 puts
// its children's zero at 150 from the outer container's origin.
double Frame::originX() const {
    return parent().originX() + double(Left.get());
}
double Frame::originY() const {
    return parent().originY() + double(Top.get());
}

// The children's own properties do not change, but their shown() and bounds() depend on the frame,
// so they must be reported too. A nested frame passes the change on to its own children in the
// same way.
void Frame::propertyChanged(Aspect aspect) {
    Control::propertyChanged(aspect);
    // Hiding or moving a frame hides or moves what stands in it.
    if (aspect == Aspect::Visibility || aspect == Aspect::Geometry)
        for (Control* child : children())
            child->propertyChanged(aspect);
}

// An index within the vector can still be unloaded: loading 5 when only 0 exists leaves empty
// slots 1 to 4. The negative test comes first, before the cast to an unsigned size.
bool ControlArrayBase::isLoaded(Integer index) const {
    return index >= 0 && std::size_t(index) < elements_.size() && elements_[std::size_t(index)];
}

std::size_t ControlArrayBase::slot(Integer index) const {
    if (!isLoaded(index))
        throw std::out_of_range("prvek pole " + std::to_string(index) + " není načten");
    return std::size_t(index);
}

// load() calls this last, once the element has its copied geometry, index and array, since the
// screen may read them at once.
void ControlArrayBase::announce(Control& element) {
    element.form().controlLoaded(element);
}

// The element keeps a pointer to the array, so the array must not move while its elements live.
// Count grows here and shrinks in unload(); load() checks beforehand that it cannot overflow.
void ControlArrayBase::adopt(Control& element, Integer index) {
    element.index_ = index;
    element.array_ = this;
    ++count_;
}

} // namespace rt
