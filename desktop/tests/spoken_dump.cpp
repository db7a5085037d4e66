// desktop_spoken: what assistive technology reads of every control of every program on the
// desktop, as JSON on stdout, at start and after the program's typical use: for each control
// its name in the code, its index, whether it is shown, its role and its accessible name.
// The browser tests (in the cs-CZ locale, as here) compare the web edition's page with it.
#include "desktop/programs.h"
#include "qt/accessibility.h"
#include "qt/form_window.h"
#include "testing/qt_app.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

namespace desktop_tests {
namespace {

QString roleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
        return "button";
    case QAccessible::EditableText:
        return "textbox";
    case QAccessible::StaticText:
        return "text";
    case QAccessible::Graphic:
        return "image";
    case QAccessible::Separator:
        return "separator";
    case QAccessible::RadioButton:
        return "radio";
    case QAccessible::Grouping:
        return "group";
    default:
        return QString("qt-role-%1").arg(int(role));
    }
}

QJsonArray spoken(rt::qt::FormWindow& window, const rt::Form& form) {
    QJsonArray all;
    for (const rt::Control* c : form.controls()) {
        QAccessibleInterface* i = c->isNative()
                                      ? QAccessible::queryAccessibleInterface(window.widgetFor(*c))
                                      : rt::qt::accessibleFor(window, *c);
        if (!i) { // every control is read, or the comparison would miss it
            std::fprintf(stderr, "%s: no accessible interface for %s\n", form.Caption.get().c_str(),
                         c->name().c_str());
            std::exit(1);
        }
        all.append(QJsonObject{{"control", QString::fromStdString(c->name())},
                               {"index", int(c->Index())},
                               {"shown", !i->state().invisible},
                               {"role", roleName(i->role())},
                               {"name", i->text(QAccessible::Name)}});
    }
    return all;
}

} // namespace
} // namespace desktop_tests

int main() {
    using namespace desktop_tests;
    rt::testing::testApplication();
    QJsonObject out;
    for (const desktop::Program& c : desktop::programs()) {
        rt::testing::Driver d(c.name, rt::Locale::czech()); // as the browser tests run
        std::unique_ptr<rt::Form> form = c.make(d.env());
        rt::qt::FormWindow window(*form);
        d.start(*form);
        window.show();
        QCoreApplication::processEvents();
        QJsonObject program{{"start", spoken(window, *form)}};
        if (const std::string faults = desktop::playUse(c, d, *form); !faults.empty()) {
            std::fprintf(stderr, "%s: %s", c.name.c_str(), faults.c_str());
            return 1;
        }
        QCoreApplication::processEvents();
        program["used"] = spoken(window, *form);
        out[QString::fromStdString(c.name)] = program;
    }
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}
