#pragma once
// One copy of a library editor per program folder: two copies editing one table would each
// keep their own undo copy and overwrite the other's rows. The editor takes the lock
// "<name>.lock" in the program folder as the main program takes its own; a second copy brings
// the first to the front, says why it ends, and ends.

#include <QString>

// True when this copy may run (it then holds the lock and answers later copies by raising its
// windows). False after the message to the user, when another copy runs on this folder.
bool TakeEditorLock(const QString& name);
