#pragma once
#include <QSettings>

// The suite's settings: one INI file "Duvalon.ini" in the program folder. A failure to
// write it is silent and never stops the program.
QSettings& SuiteSettings();
