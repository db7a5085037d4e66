// The soak's gestures for one program, from its use.json, with each control named in them
// replaced by its centre in the client area (the form laid out offscreen by the Qt layer):
//
//   desktop_soak_gestures <program>
//
// prints one gesture a line, "gesture", its weight, 1 where the pointer's button is drawn at
// random (else 0), then its steps, tab-separated; a step's words are separated by the unit
// separator (0x1f). "click X" and "select X" become "clickAt x y", "type X text" becomes
// "type x y text". Where the program declares a repeat: "setup" and its steps, then
// "repeat", the times, the control's x and y, and what it does. Fails for a program with no
// gestures declared or a control its form does not have. A tool for tools/soak.sh, not a test.
#include "desktop/programs.h"
#include "qt/form_window.h"
#include "testing/qt_app.h"

#include <cstdio>
#include <regex>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: desktop_soak_gestures <program>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::testing::testApplication();
    const desktop::Program* p = desktop::program(argv[1]);
    if (!p || p->use.soak.empty())
        return 1;
    rt::testing::Driver d(p->name);
    const std::unique_ptr<rt::Form> form = p->make(d.env());
    rt::qt::FormWindow window(*form);
    d.start(*form);
    const auto centre = [&](const std::string& name) -> std::string {
        static const std::regex element(R"((\w+)\((\d+)\))");
        std::smatch m;
        const rt::Control* c = std::regex_match(name, m, element)
                                   ? desktop::findControl(*form, m[1], std::stoi(m[2]))
                                   : desktop::findControl(*form, name);
        if (!c) {
            std::fprintf(stderr, "%s: no control %s\n", p->use.file.c_str(), name.c_str());
            std::exit(1);
        }
        QPoint at = window.pixelRect(c->bounds()).center();
        if (const QWidget* w = window.widgetFor(*c))
            at = w->mapTo(&window, w->rect().center());
        return std::to_string(at.x()) + "\x1f" + std::to_string(at.y());
    };
    const auto steps = [&](const std::vector<std::vector<std::string>>& list) {
        std::string line;
        for (const std::vector<std::string>& words : list) {
            std::string step;
            if ((words[0] == "click" || words[0] == "select") && words.size() == 2)
                step = "clickAt\x1f" + centre(words[1]);
            else if (words[0] == "type" && words.size() == 3)
                step = "type\x1f" + centre(words[1]) + "\x1f" + words[2];
            else
                for (std::size_t i = 0; i < words.size(); ++i)
                    step += (i ? "\x1f" : "") + words[i];
            line += "\t" + step;
        }
        return line;
    };
    for (const desktop::SoakGesture& g : p->use.soak)
        std::printf("gesture\t%d\t%d%s\n", g.weight, g.anyButton ? 1 : 0, steps(g.steps).c_str());
    if (const auto& r = p->use.soakRepeat) {
        std::printf("setup%s\n", steps(r->setup).c_str());
        std::string at = centre(r->click);
        at[at.find('\x1f')] = '\t';
        std::printf("repeat\t%d\t%s\t%s\n", r->times, at.c_str(), r->about.c_str());
    }
    return 0;
}
