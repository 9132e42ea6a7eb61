#pragma once
#include <QSettings>

// The suite's settings: one INI file "Duvalon.ini" in the program folder. A failure to
// write it is silent and never stops the program.
QSettings& SuiteSettings();

// The owner (project manager) name that stands in where none is chosen or a typed one is
// refused: "Printing/DefaultOwnerName", "Project Manager" until one is set.
QString DefaultOwnerName();

// The installation's owner line: "Printing/OwnerLine" ("Label: name", or a name alone), the
// default owner name until one is set. A new project's records take the name it holds; the
// print commands stamp it into every record of the project printed.
QString OwnerLineSetting();
