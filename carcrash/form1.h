#pragma once
// carcrash's window: two car pictures on a white form and the button that sends the red
// car in. The handlers forward to CarScene and mirror it onto the controls.
#include "car_scene.h"
#include "forms/form.h"

namespace carcrash {

inline const rt::Font kButtonFont{.name = "MS Sans Serif", .size = 17.25, .charset = 238};

// Where the blue car goes is aimed with the mouse by design, and no key aims it: a screen
// reader's user is told so.
inline constexpr const char* kAimByMouse =
    "Modré auto jede tam, kde pustíte tlačítko myši; cíl se volí jen myší. "
    "Tlačítko Spustit pošle zprava červené auto.";
inline constexpr const char* kCrashed = "Auta se srazila.";

// clang-format off
inline const rt::FormLayout kForm1Layout{.caption = "Form1", .clientLeft = 60, .clientTop = 345,
    .clientWidth = 9375, .clientHeight = 5220, .scaleMode = rt::ScaleMode::Pixels,
    .startUpPosition = 3, .backColor = rt::kWhite, .accessibleDescription = kAimByMouse};
// clang-format on

class Form1 final : public rt::Form {
public:
    explicit Form1(rt::Environment& env);

    // clang-format off
    rt::Timer Timer2{*this, "Timer2", {.interval = 20, .enabled = false}};
    rt::Timer Timer1{*this, "Timer1", {.interval = 50, .enabled = false}};
    rt::PictureBox pbAuto0{*this, "pbAuto0", {.left = 2160, .top = 3720,
        .width = 1920, .height = 915, .tabIndex = 2, .borderStyle = 0, .autoSize = true,
        .picture = kBlueCar, .accessibleName = "modré auto", .accessibleDescription = kAimByMouse}};
    rt::PictureBox pbAuto1{*this, "pbAuto1", {.left = 4920, .top = 3720,
        .width = 1920, .height = 915, .tabIndex = 1, .borderStyle = 0, .autoSize = true,
        .picture = kRedCar, .accessibleName = "červené auto", .accessibleDescription = kAimByMouse}};
    rt::CommandButton Command1{*this, "Command1", {.left = 120, .top = 120,
        .width = 2175, .height = 615, .caption = "Spustit", .font = kButtonFont, .tabIndex = 0}};
    // clang-format on

    const CarScene& scene() const { return scene_; }

private:
    static const std::span<const char* const> kBlueCar;
    static const std::span<const char* const> kRedCar;

    void Form_Load();
    void Form_MouseUp(rt::Integer button, rt::Integer shift, rt::Single x, rt::Single y);
    void Command1_Click();
    void Timer2_Timer();
    void Timer1_Timer();
    void showScene();

    CarScene scene_;
};

} // namespace carcrash
