#pragma once
#include <QSettings>

// The suite's settings: one INI file "Duvalon.ini" in the program folder. A failure to
// write it is silent and never stops the program. Anything but a regular file (or a link to
// one) under that name (a named pipe, a folder, a link that leads nowhere) is never opened,
// read or replaced: the settings are then the defaults, held in memory only.
QSettings& SuiteSettings();

// What a start says when the settings file is no file to open (SuiteSettings then gives the
// defaults): its name, what it is and what to do. "" when it is a file, or missing.
QString SettingsFileProblem();

// The owner (project manager) name that stands in where none is chosen or a typed one is
// refused: "Printing/DefaultOwnerName", "Project Manager" until one is set.
QString DefaultOwnerName();

// The installation's owner line: "Printing/OwnerLine" ("Label: name", or a name alone), the
// default owner name until one is set. A new project's records take the name it holds; the
// print commands stamp it into every record of the project printed.
QString OwnerLineSetting();
