#pragma once

class QWidget;

// Keeping windows in front of the windows they belong to. Under a window
// manager a window of its own (no parent widget) may go behind the
// full-screen main window as soon as that window is activated, for instance
// when a message box over it closes. Two rules prevent that:
//  - every window opened from another is transient for it (keepAbove);
//  - every message box and dialog is parented to the window that asks
//    (askingWindow), so closing it hands the focus back to that window.
namespace WindowStacking {

// Makes `window` transient for `owner`'s window without making it a child
// widget (disabling the owner leaves it enabled). A plain window becomes a
// dialog window (X11 marks only those transient). Call before showing it.
void keepAbove(QWidget* window, QWidget* owner);

// The window an action runs in: the active modal window, else the active
// window, else `fallback`'s window. Message boxes and dialogs are parented
// to it.
QWidget* askingWindow(QWidget* fallback = nullptr);

// Keeps `window` with its frame (title bar and borders the window manager
// adds) inside the screen's available area: once it is shown, and again
// whenever it is shown later, a window larger than the area shrinks (as
// far as its minimum size allows) and one reaching past an edge moves in.
void keepInsideScreen(QWidget* window);

// Raises and activates a shown window (where the platform has windows to
// raise: not offscreen).
void bringToFront(QWidget* w);
bool hasWindowSystem();

} // namespace WindowStacking
