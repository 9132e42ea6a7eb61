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
class Services;
class ShellView;
struct LoadOutcome;
struct ProjectState;

struct ShellForms
{
    QPointer<FrmTitle> Title;
    QPointer<MDIFrm> Main;
    QPointer<FrmStart> Start;
    QPointer<FrmBsMnu> Menu;
};

// The loaded shell forms (null while a form is not loaded). Only the shell's own start-up,
// its main window and its view of the intents (app/shellview.cpp) reach them; everything
// else goes through ProgramServices().
ShellForms& Forms();

// The services of the main program: the project state, the shell's intents, the project
// events, the message service. The shell view is the one the main window installs; while
// there is none, every intent does nothing and a calculation runs without a screen.
const Services& ProgramServices();
// Installs the view of the shell's intents (not owned); Remove takes it out again when it
// is still the one installed.
void SetProgramShellView(ShellView* view);
void RemoveProgramShellView(const ShellView* view);

// The stored results of a project just loaded judged by a fresh calculation (the shell's
// intent judgeStoredResults): when they are dropped, every results screen closes and
// `outcome` says why.
void JudgeLoadedResults(ProjectState& st, LoadOutcome& outcome);

// Ends the program: leaves the event loop. Tests put a handler of their own in place.
void EndProgram();
void SetEndProgramHandler(std::function<void()> handler);

// The text of the command line: the arguments after the program name, joined with blanks.
void SetCommandLineText(const QString& text);
QString CommandLineText();

// The version shown by the version box.
QString ShellVersionText();
