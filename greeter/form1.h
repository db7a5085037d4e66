/*
 * Builds the window from its members: each control's initializer hands it its parent and its
 * layout, so constructing the form creates the whole tree. Declaration order therefore matters
 * twice: a frame must come before the buttons placed in it, and a control declared earlier lies
 * beneath those declared later. The greeting label and the inputs share one area, and the greet
 * handler switches between them through Visible.
 */
#pragma once
// The greeting window: two choices and a name, then the greeting in their place.
#include "forms/form.h"

namespace greeter {

inline const rt::Font kGreetingFont{.name = "MS Sans Serif", .size = 24, .charset = 238};

inline constexpr const char* kNoNameMessage = "Nebylo zadano zadne jmeno!";
inline constexpr const char* kNoNameTitle = "Chyba";

// clang-format off
inline const rt::FormLayout kForm1Layout{.caption = "Slozity pozdrav", .clientLeft = 60,
    .clientTop = 345, .clientWidth = 5550, .clientHeight = 3030, .startUpPosition = 3};
// clang-format on

class Form1 final : public rt::Form {
public:
    explicit Form1(rt::Environment& env);

    // clang-format off
    // First, so that it lies beneath every other control, lbJmeno included.
    rt::Label lbPozdrav{*this, "lbPozdrav", {.left = 240, .top = 480, .width = 4815, .height = 1575,
        .font = kGreetingFont, .tabIndex = 0, .alignment = 2}};
    // Its two option buttons form a group of their own, so choosing obNoc clears obDen and leaves
    // the choice in fmKdo alone.
    rt::Frame fmCas{*this, "fmCas", {.left = 120, .top = 0, .width = 2175, .height = 1215,
        .caption = "Jaky je cas?", .tabIndex = 5}};
    rt::OptionButton obDen{fmCas, "obDen", {.left = 120, .top = 360, .width = 1815, .height = 255,
        .caption = "Den", .tabIndex = 6, .value = true}};
    rt::OptionButton obNoc{fmCas, "obNoc", {.left = 120, .top = 720, .width = 1935, .height = 375,
        .caption = "Noc", .tabIndex = 7}};
    rt::Frame fmKdo{*this, "fmKdo", {.left = 2520, .top = 0, .width = 2295, .height = 1215,
        .caption = "Kdo jsi?", .tabIndex = 8}};
    rt::OptionButton obStudent{fmKdo, "obStudent", {.left = 240, .top = 360,
        .width = 1695, .height = 255, .caption = "Student", .tabIndex = 9, .value = true}};
    // Positions count from the frame's corner: left 240 within fmKdo at 2520 is 2760 on the form.
    rt::OptionButton obStudentka{fmKdo, "obStudentka", {.left = 240, .top = 720,
        .width = 1935, .height = 375, .caption = "Studentka", .tabIndex = 10}};
    rt::Label lbJmeno{*this, "lbJmeno", {.left = 120, .top = 1440, .width = 1095, .height = 375,
        .caption = "Tvoje jmeno?", .tabIndex = 3}};
    rt::TextBox tbJmeno{*this, "tbJmeno", {.left = 1320, .top = 1320, .width = 2295, .height = 375,
        .tabIndex = 4}};
    rt::CommandButton cbPozdrav{*this, "cbPozdrav", {.left = 1560, .top = 2280,
        .width = 2295, .height = 495, .caption = "Pozdrav", .tabIndex = 1}};
    // Overlaps cbPozdrav, so it starts hidden and appears only once that button has been hidden.
    rt::CommandButton cbKonec{*this, "cbKonec", {.left = 1680, .top = 2400,
        .width = 2295, .height = 495, .caption = "Konec", .visible = false, .tabIndex = 2}};
    // clang-format on

private:
    void cbPozdrav_Click();
    void cbKonec_Click();
};

} // namespace greeter
