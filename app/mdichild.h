#pragma once
// A child form of the main window. The main window knows its children only through this:
// the menus it shows in the menu bar while the form is the active child, the form's steps
// each time it becomes the active child, and its answer when the main window is closed.

#include <QList>

class QMenu;

class MdiChildForm
{
public:
    virtual ~MdiChildForm() = default;

    virtual QList<QMenu*> barMenus() const { return {}; }

    // Every time the form becomes the active child.
    virtual void activatedAsChild() {}

    // The main window's close box was used.
    enum class CloseAnswer {
        NotMine, // the form does not own the program's end
        Stay,    // the user chose to stay: the main window is kept
        Ended,   // the form has ended the program itself
    };
    virtual CloseAnswer mainWindowClosing() { return CloseAnswer::NotMine; }
};
