#pragma once

#include <QRect>
#include <Qt>

class QWidget;

// How a window is framed and where it appears on the screen.
namespace frame {

// What the title bar offers besides the caption.
enum class TitleButtons {
    None,       // no buttons at all: the window is left through its own buttons
    SystemMenu, // the system menu with its close command, nothing else
};

// The flags of a dialog frame with a caption and those buttons, plus the extra flags given
// (staying on top). Minimise and maximise buttons are never among them.
Qt::WindowFlags dialogFlags(TitleButtons buttons, Qt::WindowFlags extra = {});

// Gives the window that frame. Some window managers draw their buttons whatever the window asks
// for (openbox draws minimise, maximise and close on every dialog): there a minimising or
// maximising of the window is undone at once, and on a window without buttons the window
// system's close request (the close button, Alt+F4) is refused, so that those buttons do
// nothing.
void setTitleBar(QWidget* window, TitleButtons buttons, Qt::WindowFlags extra = {});

// What a window is centred on.
enum class CentreOn {
    MainWindow, // the top window of its owners, or the program's main window when it has none
    Screen,     // the work area of the screen (the desktop without panels)
};

// Centres the window each time it is shown, on the place given. The window manager may place a
// window after it was shown, and the main window may still be on its way to its maximised size
// then: the window is centred again when the window manager moves it in the moments after it
// showed, and whenever the main window changes its size or place while the window is shown.
void centreOn(QWidget* window, CentreOn where);

// The window's background in the system's tooltip colour, as the program's dialogs have it.
void tooltipBackground(QWidget* window);

// The area the window would be centred on now (its frame is centred on this area's centre).
QRect centringArea(const QWidget* window, CentreOn where);

} // namespace frame
