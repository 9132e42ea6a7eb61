#pragma once
// Changes of a whole tube table made by the tube editor: storing the shown record,
// inserting a record with its undo, deleting one, and writing a new name or material into
// every record. Each reads the table, builds its new content in memory and writes it through
// a complete temporary file renamed over the table, so a failure leaves the table as it was.
// Every rewrite numbers the records by their position.

#include "common/insertundo.h"
#include "project/tuberecord.h"

#include <QByteArray>
#include <QString>

// What a store carries into the other records besides the record itself.
enum class TubeCarry { None, Roughness, Density };

// Writes `rec` at `position` (1-based; count + 1 appends). With `nameToAll` the trimmed
// PipeType of `rec` goes into every record; `carry` copies its roughness or density into every
// record. A table that does not exist yet is made by its first record. False with a message when the table cannot be read or written, or the position lies
// outside 1 .. count + 1.
bool StoreTubeRecord(const QString& path, int position, const TubeRecord& rec, bool nameToAll, TubeCarry carry,
                     QString* error = nullptr);

// The undo of an insertion (common/insertundo.h), kept under this program's own name in the
// program folder (the refrigerant editor deletes its own scratch names, never this one).
using PendingTubeInsertion = PendingInsertion;

// "KANALDEX.UND".
QString TubeUndoFileName();

// Inserts a record before `position` (1 .. count + 1). The new record starts as a copy of
// the record before it (of the record at `position` when it is the first) and the records
// from `position` on move one place back. The table as it was is copied to the undo file
// first; nothing is changed when that copy cannot be written. `pending` then names the table.
bool InsertTubeRecord(const QString& folder, const QString& path, int position, PendingTubeInsertion& pending,
                      QString* error = nullptr);

// Puts back the table from before the pending insertion of `path` and removes the undo
// file. Refused, with nothing changed, when no insertion of that table is pending or the
// undo copy is missing or is not the copy taken for it.
bool CancelTubeInsertion(const QString& folder, const QString& path, PendingTubeInsertion& pending,
                         QString* error = nullptr, bool exiting = false);

// The pending insertion stays in its table: the undo file is removed and nothing is pending.
void KeepTubeInsertion(const QString& folder, PendingTubeInsertion& pending);

// At KANALDEX's start: an insertion left pending by a run that stopped without ending it is
// taken back, or its undo file kept aside (RecoverPendingInsertion). What to tell the user.
QString RecoverTubeInsertion(const QString& folder);

// Removes the record at `position` (1 .. count); the records behind it move one place up.
bool DeleteTubeRecord(const QString& path, int position, QString* error = nullptr);

// Writes `name` (trimmed, cut to 78) into PipeType, or `material` (trimmed, cut to 30) into
// Material, of every record; no other field changes.
bool RenameTubeTable(const QString& path, const QString& name, QString* error = nullptr);
bool ChangeTubeTableMaterial(const QString& path, const QString& material, QString* error = nullptr);
