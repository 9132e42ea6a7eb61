#pragma once
// The start-up of the main program.

class QApplication;

// The whole run of the main program on an application object already made: names, message
// service, command line, splash and event loop, then the main window closed down. Answers
// the exit status (0 after every Exit road and the close boxes, 1 when another instance
// is running).
int RunMainProgram(QApplication& app);

// Shows the splash form and, once its load has passed, starts its wait. False when the
// program must end at once (another instance is running; the user has been told).
bool StartProgram();

// Brings up the start form inside the main window, loading the main window first when
// it is not loaded yet (with the shell's intents, and its background click wired to
// OpenMenuForm); the start form's load unloads the splash form.
void ShowStartForm();

// The start form's command and a click on the main window's empty background: the revive
// question when an unfinished project is left in the work file, then the menu form.
// Nothing while the menu form is loaded or there is no main window.
void OpenMenuForm();
