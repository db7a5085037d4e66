#pragma once
// Assistive technology sees every control: the native widgets through Qt's own interfaces,
// and the controls the form draws itself (labels, images, lines, picture boxes) through the
// interfaces here, with their role, their caption as name, their state and their actions.
class QAccessibleInterface;
class QObject;
class QString;

namespace rt {
class Control;
}

namespace rt::qt {

class FormWindow;

// Installs the factory that gives a FormWindow its accessible interface; once per process.
void installAccessibility();

// The interface of a drawn control, made on first use and kept while the control lives.
QAccessibleInterface* accessibleFor(FormWindow& window, const Control& control);
// Tells assistive technology that a drawn control changed, or is gone.
void notifyAccessibleChange(FormWindow& window, const Control& control, bool nameOrText);
void forgetAccessible(const Control& control);

} // namespace rt::qt
