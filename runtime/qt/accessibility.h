#pragma once
// Assistive technology sees every control: the native widgets through Qt's own interfaces,
// and the controls the form draws itself (labels, images, lines, picture boxes) through the
// interfaces here, with their role, their caption as name, their state and their actions.
// Every change the form reports of a drawn control is sent on as the event that matches it,
// whether or not a screen reader has read that control yet.
#include "forms/property.h"

#include <string>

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
// Tells assistive technology that a drawn control came, changed in one aspect, has the
// focus, or is gone.
void notifyAccessibleAdded(FormWindow& window, const Control& control);
void notifyAccessibleChange(FormWindow& window, const Control& control, Aspect aspect);
void notifyAccessibleFocus(FormWindow& window, const Control& control);
void forgetAccessible(const Control& control);
// A window's announcement (Form::Announce): a notification object of the window, shown
// with the text as its name, which a screen reader speaks as it appears.
void announce(FormWindow& window, const std::string& text);
// The interface that carries a window's announcements, or nullptr before the first.
QAccessibleInterface* announcementFor(const FormWindow& window);
void forgetAnnouncement(const FormWindow& window);

} // namespace rt::qt
