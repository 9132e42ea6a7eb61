#pragma once
// The start-up of the main program.

// Shows the splash form and, once its load has passed, starts its wait. False when the
// program must end at once (another instance is running; the user has been told).
bool StartProgram();

// Brings up the start form inside the main window, loading the main window first when
// it is not loaded yet; the start form's load unloads the splash form.
void ShowStartForm();
