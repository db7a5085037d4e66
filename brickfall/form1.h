#pragma once
// brickfall's window: the row count, the button that builds the pyramid, and the bricks,
// the control array imCihla. The handlers forward to BrickPyramid over that array.
#include "brick_pyramid.h"
#include "forms/form.h"
#include "image_bricks.h"

namespace brickfall {

inline const rt::Font kLayoutFont{.name = "MS Sans Serif", .size = 17.25, .charset = 238};
// clang-format off
inline const rt::FormLayout kForm1Layout{.caption = "Form1", .clientLeft = 60, .clientTop = 345,
    .clientWidth = 10920, .clientHeight = 7500, .startUpPosition = 3};
// clang-format on

class Form1 final : public rt::Form {
public:
    explicit Form1(rt::Environment& env);

    // The text box leads the tab order: the count is typed before Zobraz is pressed.
    // clang-format off
    rt::CommandButton cbZobraz{*this, "cbZobraz", {.left = 7560, .top = 240,
        .width = 1935, .height = 495, .caption = "Zobraz", .font = kLayoutFont, .tabIndex = 1}};
    rt::TextBox tbPocet{*this, "tbPocet", {.left = 4920, .top = 240, .width = 2295, .height = 495,
        .caption = "", .font = kLayoutFont, .tabIndex = 0}};
    rt::Label Label1{*this, "Label1", {.left = 120, .top = 240, .width = 4695, .height = 495,
        .caption = "Zadej pocet urovni pyramidy:", .font = kLayoutFont, .labelFor = "tbPocet"}};
    rt::ControlArray<rt::Image> imCihla{*this, "imCihla", {.left = 4200, .top = 3000,
        .width = 900, .height = 225, .visible = false, .picture = kBrick,
        .accessibleName = "cihla"}};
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
