#pragma once
#include <QString>

// Opens a local file with the desktop's program for its kind (a text report in the
// text editor, a PDF in the viewer). False when the desktop could not open it.
bool OpenWithDesktop(const QString& path);
