#pragma once
// Changes of a whole refrigerant table made by the refrigerant editor: storing the shown row,
// appending a row of an entry, inserting a row with its undo, deleting one, and the
// one-degree builder. Each reads the table, builds the new content in memory and writes it
// through a complete temporary file renamed over the table, so a failure leaves the table as
// it was. Every rewrite numbers the rows by their position.

#include "common/insertundo.h"
#include "project/refrigerantrecord.h"
#include "reflib/reffields.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Writes `row` at `position` (1-based; count + 1 appends) with RecordID = position and
// RefKind = `refKind` (the name exactly as row 1 holds it). A table that does not exist yet
// is made by its first row. False with a message when the table cannot be read or written,
// or the position lies outside 1 .. count + 1.
bool StoreRefRow(const QString& path, int position, RefrigerantRecord row, const QString& refKind,
                 QString* error = nullptr);

// The undo of an insertion (common/insertundo.h), kept under this program's own name in the
// program folder ("KRYONS.UND"; the tube editor keeps its own).
using PendingRefInsertion = PendingInsertion;
QString RefUndoFileName();

// Inserts `placeholder` at `position` (1 .. count + 1), with RecordID = position and RefKind =
// `refKind`; the rows from `position` on move one place back and are renumbered. The table as
// it was is copied to the undo file first; nothing changes when that copy cannot be written.
bool InsertRefRow(const QString& folder, const QString& path, int position, RefrigerantRecord placeholder,
                  const QString& refKind, PendingRefInsertion& pending, QString* error = nullptr);

// Puts back the table from before the pending insertion of `path`; refused, with nothing
// changed, when none of that table is pending or the undo copy is missing or not its own.
bool CancelRefInsertion(const QString& folder, const QString& path, PendingRefInsertion& pending,
                        QString* error = nullptr, bool exiting = false);

// The pending insertion stays in its table: the undo file is removed.
void KeepRefInsertion(const QString& folder, PendingRefInsertion& pending);

// At Kryons' start: an insertion left pending by a run that stopped without ending it is
// taken back, or its undo file kept aside (RecoverPendingInsertion). What to tell the user.
QString RecoverRefInsertion(const QString& folder);

// Removes the row at `position` (1 .. count); the rows behind it move up and are renumbered.
bool DeleteRefRow(const QString& path, int position, QString* error = nullptr);

// R6(x) = floor(x * 1000000 + 0.5) / 1000000 and R4 likewise with 10000, in double precision.
double RoundR6(double x);
double RoundR4(double x);
// A value read from a box or worked out for one: RoundR6, except below 1 where six decimals
// would drop digits a float holds (a liquid's specific volume, 0.0007606211 m³/kg, would keep
// three; a vapour's typed as 0.3525347 would lose its last): there rounded to seven
// significant digits.
double RoundStored(double x);

// The rows of a table filled out to one row per whole degree: between two rows more than
// 1 °C apart a row per missing degree, every property on a straight line between the two
// (six decimals), name and title of the upper row, except the specific volumes, which are the
// inverses of the densities of their row; on every row the gauge pressure and the latent heat
// worked out again; RecordID = position.
QVector<RefrigerantRecord> OneDegreeRows(const QVector<RefrigerantRecord>& rows);
// The same for rows whose true temperatures (°C) are `celsius` (the row at j, where given;
// beyond it the row's SatTemp): a row typed in °F stands between two whole degrees. The table
// holds the whole degrees from the first row's true temperature up to the last's, each on the
// straight line between the two rows around it at their true temperatures; a row typed at a
// whole degree is kept as it is, one typed between two degrees gives only them their values.
QVector<RefrigerantRecord> WholeDegreeRows(const QVector<RefrigerantRecord>& rows, const QVector<double>& celsius);
// The same for the rows of an entry whose boxes were typed as `typed` (the row at j, where given
// and not empty) in the units of `factors`, the volumes typed (`volumesTyped`) or the densities:
// a whole degree between two typed rows is stated to no more digits than they were typed to.
// Each of its typed values is rounded, in the unit it was typed in, to the decimals of the finer
// of the two rows' figures, and stored as a figure so typed is (ReadRefTexts), its partners
// worked out from it as the entry works them out (DeriveEntryValues).
QVector<RefrigerantRecord> WholeDegreeRows(const QVector<RefrigerantRecord>& rows, const QVector<double>& celsius,
                                           const QVector<RefBoxTexts>& typed, const RefInputFactors& factors,
                                           bool volumesTyped);
// The whole degrees an entry's table is filled out to (WholeDegreeRows with the texts typed),
// read as the opening of a table reads it (CheckRefrigerantTableAsRead, as `fileName`): where
// those are refused and the plain straight lines are read, those. `refused` says why the table
// returned would still be refused ("" when it is read); `toTypedDigits` whether its whole degrees
// are given the digits typed (false: the straight lines' six decimals).
QVector<RefrigerantRecord> FilledEntryRows(const QString& fileName, const QVector<RefrigerantRecord>& rows,
                                           const QVector<double>& celsius, const QVector<RefBoxTexts>& typed,
                                           const RefInputFactors& factors, bool volumesTyped, QString* refused,
                                           bool* toTypedDigits = nullptr);

// Rebuilds the table at `path` with OneDegreeRows.
bool BuildOneDegreeTable(const QString& path, QString* error = nullptr);
