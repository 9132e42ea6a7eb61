#pragma once
#include <QString>
#include <QtGlobal>
#include <qnamespace.h>

class QComboBox;
class QEvent;
class QLineEdit;
class QListWidget;
class QWidget;

// Placing forms and sizing lists: the widget helpers shared by the forms.

// Centres a form on its screen. Offsets are in twips and count twice: a child form of the
// main window (inside a QMdiSubWindow) is centred less the offsets; any other form lower
// by the offsets and 100 twips, except the splash form "FrmTitle".
void CenterFormWithOffsets(QWidget* form, qint16 verticalOffset = 0, qint16 horizontalOffset = 0);

// Places a window of the library editors in the middle of its screen, with no offset (a
// window larger than the screen gets a negative top or left).
void CenterForm(QWidget* window);

// Selects the text of the focused box (or of `w` when given), from the start up to its
// last character that is not a blank (a leading blank is selected with the value).
// Widgets without text are left alone.
void SelectAllText(QWidget* w = nullptr);

// The select-on-focus of the forms' boxes, one rule for every form: the form's event filter
// hands each FocusIn and FocusOut event of a box to it. A box entered (Tab, Enter, a click, a
// shortcut, the form moving to it) has its text selected once the focus-in is over, after
// the click that gave the focus has placed the cursor, so that what is typed replaces it. A
// box the focus comes back to keeps its text, cursor and selection as they were, so that the
// keys typed next go on where they stood: after a message or a pop-up over its window (it
// lost the focus to the window's deactivation), and after the message of a key it refused
// (marked by KeysGoOnInBox), however the window system hands the focus back.
void SelectTextOnFocus(QLineEdit* box, const QEvent* e);

// `box` refused a key and says so in a message: the focus that comes back to it (not by Tab
// or a click) leaves its cursor where it stands, until the next key or click in it.
void KeysGoOnInBox(QLineEdit* box, bool on = true);

// After a refused value: the focus into `box` with its value selected, so that what is typed
// next replaces it. Done again once the message box has gone and the form is active again
// (the window's activation would otherwise hand the focus back to the button pressed).
void FocusRefusedBox(QWidget* box);

// Keeps the keyboard with the program: when one of its windows that had the activation (a
// message box, a modal form) closes and leaves none of the program's windows active, the
// window under it takes the activation back (an open modal window first, else `mainWindow`
// when the window under it has gone), so that the keys and the shortcuts typed next work
// without a click. Installed once per program by its main window; a later call names the
// new main window.
void KeepActivationInProgram(QWidget* mainWindow);

// Makes the horizontal scroll range of the list at least as wide as a run of "W" one
// longer than its longest item, in the list's font; never narrows it. True when done.
bool SetListBoxExtent(QListWidget* list);

// The drop-down list of `combo` reaches down to 5 pixels above the bottom of `form`.
void ExtendComboDropDown(QWidget* form, QComboBox* combo);

// Widens the drop-down list to its longest item in the combo's font plus 20 pixels, at
// most the screen width less 20 pixels. False for no combo or an empty one; true when the
// list is, or has been made, wide enough.
bool WidenComboDropDown(QComboBox* combo);

// The width the drop-down list of `combo` opens with, in pixels.
int ComboDropDownWidth(const QComboBox* combo);

// Shows the whole text of a box that is too narrow for it (a long tube-system name): its
// font gets smaller, down to 6.5 points, until the text fits; a text that still does not
// fit is cut as before. The tooltip then holds the whole text. Call it after every change of
// the text; the box's own font is the starting point each time.
void FitTextToBox(QLineEdit* box);
// The same for the current text of a combo box (its drop-down list keeps its font).
void FitTextToBox(QComboBox* combo);

// The folder picker: the chosen folder, or "" when the user cancels.
QString BrowseForFolder(QWidget* owner, const QString& title);

// The title bar of the window loses its maximize box.
void RemoveMaximizeBox(QWidget* window);

// The title bar of a window that keeps its size. None has a maximise button; only the
// library editors' main windows keep a minimise button. Every window of the three programs
// takes its title bar from here.
enum class TitleBar {
    NoControlBox,     // a dialog answered by its own buttons only: no close box, no window menu
    CloseBox,         // a dialog with the window menu and a close box
    MinimiseAndClose, // a program's main window: minimise button, window menu, close box
};
// The window flags of `bar` (a dialog window, or a top-level window for MinimiseAndClose);
// a stays-on-top hint `window` holds is kept. Call it before the window is first shown.
void SetTitleBar(QWidget* window, TitleBar bar);
Qt::WindowFlags TitleBarFlags(TitleBar bar);

// The busy cursor over every window of the program while it lives (a workbook being read,
// which takes seconds for a large legacy workbook); the cursor comes back however the scope
// is left.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
