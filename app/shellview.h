#pragma once
// The shell's intents (ShellView) carried out on the main program's own forms: the main
// window, the start form and the menu form, as Forms() holds them. Every intent on a form
// that is not loaded does nothing. The start-up road gives one to the main window it builds.

#include "project/forms/shellview.h"

#include <memory>

std::unique_ptr<ShellView> MakeProgramShellView();
