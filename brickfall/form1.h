#pragma once
// brickfall's window: the row count, the button that builds the pyramid, and the bricks,
// the control array imCihla. The handlers forward to BrickPyramid over that array.
#include "brick_pyramid.h"
#include "forms/form.h"

namespace brickfall {

// BrickArray over the form's control array of brick images.
class ImageBricks final : public BrickArray {
public:
    explicit ImageBricks(rt::ControlArray<rt::Image>& images) : images_(images) {}

    Integer count() const override { return images_.Count(); }
    void load(Integer k) override { images_.load(k); }
    void unload(Integer k) override { images_.unload(k); }
    Single left(Integer k) const override { return images_[k].Left; }
    void setLeft(Integer k, Single value) override { images_[k].Left = value; }
    Single top(Integer k) const override { return images_[k].Top; }
    void setTop(Integer k, Single value) override { images_[k].Top = value; }
    Single width(Integer k) const override { return images_[k].Width; }
    Single height(Integer k) const override { return images_[k].Height; }
    Boolean visible(Integer k) const override { return rt::toBoolean(images_[k].Visible); }
    void setVisible(Integer k, Boolean value) override { images_[k].Visible = rt::isTrue(value); }
    Brick brick(Integer k) const override {
        const rt::Image& b = images_[k];
        return {b.Left, b.Top, b.Width, b.Height, rt::toBoolean(b.Visible)};
    }

private:
    rt::ControlArray<rt::Image>& images_;
};

inline const rt::Font kLayoutFont{.name = "MS Sans Serif", .size = 17.25, .charset = 238};
// clang-format off
inline const rt::FormLayout kForm1Layout{.caption = "Form1", .clientLeft = 60, .clientTop = 345, .clientWidth = 10920, .clientHeight = 7500, .startUpPosition = 3};
// clang-format on

class Form1 final : public rt::Form {
public:
    explicit Form1(rt::Environment& env);

    // The text box leads the tab order: the count is typed before Zobraz is pressed.
    // clang-format off
    rt::CommandButton cbZobraz{*this, "cbZobraz", {.left = 7560, .top = 240, .width = 1935, .height = 495, .caption = "Zobraz", .font = kLayoutFont, .tabIndex = 1}};
    rt::TextBox tbPocet{*this, "tbPocet", {.left = 4920, .top = 240, .width = 2295, .height = 495, .caption = "", .font = kLayoutFont, .tabIndex = 0}};
    rt::Label Label1{*this, "Label1", {.left = 120, .top = 240, .width = 4695, .height = 495, .caption = "Zadej pocet urovni pyramidy:", .font = kLayoutFont}};
    rt::ControlArray<rt::Image> imCihla{*this, "imCihla", {.left = 4200, .top = 3000, .width = 900, .height = 225, .visible = false, .picture = kBrick}};
    // clang-format on

    const BrickPyramid& pyramid() const { return pyramid_; }

private:
    static const std::span<const char* const> kBrick;

    void cbZobraz_Click();
    void imCihla_Click(rt::Integer index);

    ImageBricks bricks_{imCihla};
    BrickPyramid pyramid_{bricks_};
};

} // namespace brickfall
