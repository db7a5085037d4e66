#include "form1.h"

namespace carcrash {
namespace {
#include "pictures/car_blue.xpm"
#include "pictures/car_red.xpm"

CarRect rectOf(const rt::PictureBox& box) {
    return {box.Left, box.Top, box.Width, box.Height};
}

} // namespace

const std::span<const char* const> Form1::kBlueCar = car_blue_xpm;
const std::span<const char* const> Form1::kRedCar = car_red_xpm;

Form1::Form1(rt::Environment& env) : rt::Form(env, kForm1Layout) {
    Load = [this] { Form_Load(); };
    MouseUp = [this](rt::Integer button, rt::Integer shift, rt::Single x, rt::Single y) {
        Form_MouseUp(button, shift, x, y);
    };
    Command1.Click = [this] { Command1_Click(); };
    Timer2.OnTimer = [this] { Timer2_Timer(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
}

void Form1::Form_Load() {
    // The car sizes are those AutoSize gave the picture boxes.
    scene_.blueCar = rectOf(pbAuto0);
    scene_.redCar = rectOf(pbAuto1);
    scene_.placeCars(ScaleWidth(), ScaleHeight());
    showScene();
}

// Any button counts; a press on a car or on Command1 never gets here.
void Form1::Form_MouseUp(rt::Integer, rt::Integer, rt::Single x, rt::Single y) {
    scene_.aimBlueCar(x, y);
    showScene();
}

void Form1::Command1_Click() {
    scene_.launchRedCar(ScaleWidth());
    showScene();
}

// The red car's step that meets the blue car stops both: the crash, heard as it happens.
void Form1::Timer2_Timer() {
    const bool driving = rt::isTrue(scene_.redRunning);
    scene_.stepRedCar();
    showScene();
    if (driving && !rt::isTrue(scene_.redRunning))
        Announce(kCrashed);
}

void Form1::Timer1_Timer() {
    scene_.stepBlueCar();
    showScene();
}

void Form1::showScene() {
    pbAuto0.Left = scene_.blueCar.Left;
    pbAuto0.Top = scene_.blueCar.Top;
    pbAuto1.Left = scene_.redCar.Left;
    pbAuto1.Top = scene_.redCar.Top;
    // Writing the value a timer has changes nothing, so a running one keeps its rhythm.
    Timer1.Enabled = rt::isTrue(scene_.blueRunning);
    Timer2.Enabled = rt::isTrue(scene_.redRunning);
}

} // namespace carcrash
