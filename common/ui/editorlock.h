#pragma once
// One copy of a library editor per program folder: two copies editing one table would each
// keep their own undo copy and overwrite the other's rows. The editor takes the lock
// "<name>.lock" in the program folder as the main program takes its own; a second copy brings
// the first to the front, says why it ends, and ends.
//
// An editor that cannot make its lock (a full disk, a read-only folder, a lock left by a copy
// that stopped and that cannot be replaced there) says so and runs for reading only: it
// writes no table, takes back no insertion and starts none until it holds the lock. Each
// command that writes tries to take it again first, so freeing the disk is enough; a copy
// started meanwhile that holds the lock keeps it, and this one goes on writing nothing.

#include <QString>

// True when this copy may run (it then holds the lock and answers later copies by raising its
// windows, or runs for reading only, as its message says). False after the message to the
// user, when another copy runs on this folder. `undoName` is the editor's undo file
// ("KANALDEX.UND"): an insertion it holds is taken back only by a start that holds the lock.
bool TakeEditorLock(const QString& name, const QString& undoName);
