#pragma once
#include <QString>

// Opens a local file with the desktop's program for its kind (a text report in the
// text editor, a PDF in the viewer). False when the desktop could not open it, or has no
// program for files of that kind.
bool OpenWithDesktop(const QString& path);

// Whether the desktop names a program for files of that kind (true where it cannot tell).
bool DesktopHasProgramFor(const QString& path);
