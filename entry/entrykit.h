#pragma once
// What the data-entry forms share beyond the form base: the locked caption boxes and the
// value boxes of their rows, centring below the main window's toolbar panel, the four
// beeps before a message and the current-file box that the main program lends them.

#include "common/ui/formbase.h"
#include "project/forms/services.h"

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// "MS Sans Serif" of the forms.
inline QFont EntryFont(double points, bool bold = false)
{
    return SansSerifFont(points, bold);
}
// Centres a data-entry form below the main window's toolbar panel.
void EntryCenter(QWidget* form, const Services& sv);

// A locked box that shows a fixed caption, centred, one line high, bold 8.25.
QLineEdit* EntryCaptionBox(QWidget* parent, const char* name, const QString& text);
// A number box of the form base, one line high, centred bold text.
NumberEdit* EntryNumberBox(QWidget* parent, const char* name, bool minus, bool decimal);

// Two beeps, then BeepTwice.
void FourBeeps();

// Calls `handler` on a double click of `w`.
void OnDoubleClick(QWidget* w, std::function<void()> handler);

// A data-entry dialog on the form base: sunken edge, redrawn when resized.
class EntryDialog : public SunkenDialog
{
    Q_OBJECT
public:
    EntryDialog(QWidget* parent, Qt::WindowFlags flags);
};

// The current file's box (ShowCurrentFileData of the main program); the main program
// registers it. Nothing when none is registered.
void SetCurrentFileDataHandler(std::function<void()> handler);
void ShowCurrentFileDataFromEntry();

// The picture whose double click shows the current file's data.
QWidget* CurrentFilePicture(QWidget* parent, const char* name);
