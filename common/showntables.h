#pragma once
// The tables a library editor shows, as it read them. Its window notes a table before it
// reads it for showing (NoteTableShown); every write of a whole table (WriteTableFile, an
// insertion and its taking back) asks, with the lock held and just before it writes, whether
// the table is still as noted (its size, modification time and the digest of its bytes).
// When it is not, nothing is written: another copy of the editor changed the table while this
// one held no lock (a copy started read-only that takes its lock later), or another program
// did, and a write built on the rows shown would put them back over that change. The window
// then says so and shows the table anew (TableChangedSinceShown). After a write of its own
// the note follows the table as written.
//
// The notes are the process's: an editor shows its tables in one window.

#include <QString>

// Notes the table at `path` as it is now; a table that does not exist yet (the file of a new
// table, made by its first row) is noted as missing, so that a table made meanwhile by
// another copy under that name is not written over either.
void NoteTableShown(const QString& path);

// True when `path` was noted and is no longer as noted.
bool TableChangedSinceShown(const QString& path);

// "" when `path` may be written over: not noted, or as noted. Otherwise what the window says:
// the table (its `kind`, "tube table", and file name), that nothing was written and that the
// table is shown anew.
QString ShownTableChange(const QString& kind, const QString& path);

// The same for a file of the program folder that is no table (the list of tube materials, the
// units of a new refrigerant's entry): `what` names it as a sentence begins ("The list of tube
// materials \"Material.mtr\""), `then` says what the window does now. "" when `path` may be
// written over.
QString ShownFileChange(const QString& what, const QString& path, const QString& then);

// After a write of this process: a noted table is noted again as it is now.
void NoteTableWritten(const QString& path);

// Forgets every note (tests).
void ForgetShownTables();
