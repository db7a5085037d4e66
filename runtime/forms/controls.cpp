#include "controls.h"

#include "form.h"

#include <algorithm>

namespace rt {
namespace {

int nextDeclarationOrder() {
    static int order = 0;
    return 100000 + order++;
}

Picture loadPicture(std::span<const char* const> xpm) {
    return xpm.empty() ? Picture{} : Picture::fromXpm(xpm);
}

} // namespace

Control::Control(Container& parent, Kind kind, std::string name, const Layout& layout)
    : Left(*this, Aspect::Geometry, parent.form().fromTwips(layout.left)),
      Top(*this, Aspect::Geometry, parent.form().fromTwips(layout.top)),
      Width(*this, Aspect::Geometry, parent.form().fromTwips(layout.width)),
      Height(*this, Aspect::Geometry, parent.form().fromTwips(layout.height)),
      Visible(*this, Aspect::Visibility, layout.visible), Enabled(*this, Aspect::Enabled, true),
      TabIndex(layout.tabIndex >= 0 ? layout.tabIndex : nextDeclarationOrder()), parent_(parent),
      kind_(kind), name_(std::move(name)) {
    childPos_ = parent_.children_.insert(parent_.children_.end(), this);
    form().registerControl(*this);
}

Control::~Control() {
    form().unregisterControl(*this);
    parent_.children_.erase(childPos_);
}

Form& Control::form() const {
    return parent_.form();
}

bool Control::shown() const {
    return Visible && parent_.shown();
}

bool Control::isNative() const {
    return kind_ == Kind::CommandButton || kind_ == Kind::TextBox || kind_ == Kind::OptionButton ||
           kind_ == Kind::Frame;
}

bool Control::takesFocus() const {
    return kind_ == Kind::CommandButton || kind_ == Kind::TextBox || kind_ == Kind::OptionButton ||
           kind_ == Kind::PictureBox;
}

Rect Control::bounds() const {
    return {parent_.originX() + double(Left.get()), parent_.originY() + double(Top.get()),
            double(Width.get()), double(Height.get())};
}

void Control::propertyChanged(Aspect aspect) {
    form().controlChanged(*this, aspect);
}

void Control::copyTemplate(const Control& zero) {
    Left = zero.Left.get();
    Top = zero.Top.get();
    Width = zero.Width.get();
    Height = zero.Height.get();
}

CommandButton::CommandButton(Container& parent, std::string name, const Layout& layout)
    : Control(parent, Kind::CommandButton, std::move(name), layout),
      Caption(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font) {}

TextBox::TextBox(Container& parent, std::string name, const Layout& layout)
    : Control(parent, Kind::TextBox, std::move(name), layout),
      Text(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font) {}

Label::Label(Container& parent, std::string name, const Layout& layout)
    : Control(parent, Kind::Label, std::move(name), layout),
      Caption(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font),
      Alignment(*this, Aspect::Style, layout.alignment),
      BorderStyle(*this, Aspect::Style, std::max(layout.borderStyle, 0)) {}

PictureBox::PictureBox(Container& parent, std::string name, const Layout& layout)
    : Control(parent, Kind::PictureBox, std::move(name), layout),
      Picture(*this, Aspect::Content, loadPicture(layout.picture)),
      AutoSize(*this, Aspect::Geometry, layout.autoSize),
      BorderStyle(*this, Aspect::Style, layout.borderStyle < 0 ? 1 : layout.borderStyle) {
    fitPicture();
}

void PictureBox::fitPicture() {
    if (AutoSize && !Picture.get().empty()) {
        const double k = form().unitsPerPixel();
        Width = toSingle(Picture.get().width() * k);
        Height = toSingle(Picture.get().height() * k);
    }
}

void PictureBox::propertyChanged(Aspect aspect) {
    Control::propertyChanged(aspect);
    if (aspect == Aspect::Content || aspect == Aspect::Geometry)
        fitPicture();
}

void PictureBox::copyTemplate(const Control& zero) {
    Picture = static_cast<const PictureBox&>(zero).Picture.get();
    Control::copyTemplate(zero);
}

Image::Image(Container& parent, std::string name, const Layout& layout)
    : Control(parent, Kind::Image, std::move(name), layout),
      Picture(*this, Aspect::Content, loadPicture(layout.picture)) {
    // An Image shows its picture at the picture's own size.
    if (!Picture.get().empty()) {
        const double k = form().unitsPerPixel();
        Width = toSingle(Picture.get().width() * k);
        Height = toSingle(Picture.get().height() * k);
    }
}

void Image::copyTemplate(const Control& zero) {
    Picture = static_cast<const Image&>(zero).Picture.get();
    Control::copyTemplate(zero);
}

Line::Line(Container& parent, std::string name, Ends ends, bool visible)
    : Control(parent, Kind::Line, std::move(name), Layout{.visible = visible}),
      X1(*this, Aspect::Geometry, parent.form().fromTwips(ends.x1)),
      Y1(*this, Aspect::Geometry, parent.form().fromTwips(ends.y1)),
      X2(*this, Aspect::Geometry, parent.form().fromTwips(ends.x2)),
      Y2(*this, Aspect::Geometry, parent.form().fromTwips(ends.y2)),
      BorderColor(*this, Aspect::Style, kBlack) {}

Rect Line::bounds() const {
    const double x1 = X1, x2 = X2, y1 = Y1, y2 = Y2;
    return {parent().originX() + std::min(x1, x2), parent().originY() + std::min(y1, y2),
            std::abs(x2 - x1), std::abs(y2 - y1)};
}

OptionButton::OptionButton(Container& parent, std::string name, const Layout& layout)
    : Control(parent, Kind::OptionButton, std::move(name), layout),
      Caption(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font),
      Value(*this, Aspect::Value, layout.value) {}

void OptionButton::propertyChanged(Aspect aspect) {
    // One option per container is selected.
    if (aspect == Aspect::Value && Value) {
        for (Control* sibling : parent().children())
            if (sibling != this && sibling->kind() == Kind::OptionButton)
                static_cast<OptionButton*>(sibling)->Value = false;
    }
    Control::propertyChanged(aspect);
}

Frame::Frame(Container& parent, std::string name, const Layout& layout)
    : Control(parent, Kind::Frame, std::move(name), layout),
      Caption(*this, Aspect::Content, layout.caption), Font(*this, Aspect::Style, layout.font) {}

double Frame::originX() const {
    return parent().originX() + double(Left.get());
}
double Frame::originY() const {
    return parent().originY() + double(Top.get());
}

void Frame::propertyChanged(Aspect aspect) {
    Control::propertyChanged(aspect);
    // Hiding or moving a frame hides or moves what stands in it.
    if (aspect == Aspect::Visibility || aspect == Aspect::Geometry)
        for (Control* child : children())
            child->propertyChanged(aspect);
}

bool ControlArrayBase::isLoaded(Integer index) const {
    return index >= 0 && std::size_t(index) < elements_.size() && elements_[std::size_t(index)];
}

std::size_t ControlArrayBase::slot(Integer index) const {
    if (!isLoaded(index))
        throw std::out_of_range("prvek pole " + std::to_string(index) + " není načten");
    return std::size_t(index);
}

void ControlArrayBase::announce(Control& element) {
    if (FormBackend* backend = element.form().backend())
        backend->controlAdded(element);
}

void ControlArrayBase::adopt(Control& element, Integer index) {
    element.index_ = index;
    element.array_ = this;
    ++count_;
}

std::string textOf(const Control& c) {
    switch (c.kind()) {
    case Kind::CommandButton:
        return static_cast<const CommandButton&>(c).Caption;
    case Kind::TextBox:
        return static_cast<const TextBox&>(c).Text;
    case Kind::Label:
        return static_cast<const Label&>(c).Caption;
    case Kind::OptionButton:
        return static_cast<const OptionButton&>(c).Caption;
    case Kind::Frame:
        return static_cast<const Frame&>(c).Caption;
    default:
        return {};
    }
}

} // namespace rt
