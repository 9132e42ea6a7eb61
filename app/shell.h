#pragma once
// The forms of the main program's shell, reachable by name as the other forms need
// them (the menu form's labels, the toolbar of the main window), the end of the
// program and the text of its command line.

#include <QPointer>
#include <QString>
#include <functional>

class FrmTitle;
class MDIFrm;
class FrmStart;
class FrmBsMnu;
class QWidget;

struct ShellForms
{
    QPointer<FrmTitle> Title;
    QPointer<MDIFrm> Main;
    QPointer<FrmStart> Start;
    QPointer<FrmBsMnu> Menu;
};

// The loaded shell forms (null while a form is not loaded).
ShellForms& Forms();

// Ends the program: leaves the event loop. Tests put a handler of their own in place.
void EndProgram();
void SetEndProgramHandler(std::function<void()> handler);

// The text of the command line: the arguments after the program name, joined with blanks.
void SetCommandLineText(const QString& text);
QString CommandLineText();

// The version shown by the version box.
QString ShellVersionText();
