#pragma once
// An insertion into a library table that can be taken back, for both library editors: the
// table as it was is kept in the editor's own undo file in the program folder until the
// insertion is completed (kept) or taken back (cancelled).
//
// Which table: the paths are compared as absolute paths, so "dir//0001.rpt" and
// "dir/0001.rpt" are one table. Which copy: the undo file must hold the very bytes taken for
// this insertion (its digest), or nothing is put back. Keeping an insertion removes the
// undo file only when one of this editor is pending, never a file it did not write.
//
// The undo file names its table, so that an insertion still pending when the editor stopped
// without ending it (a crash, a power cut) is taken back at the editor's next start
// (RecoverPendingInsertion): a first line "DUVALON INSERTION UNDO 2", the table's file name,
// the digest (hex) of the table as written with the inserted row ("" until it is written),
// the digest (hex) and the length of the copy, each line ending in LF, then the copy: the
// table's bytes from before the insertion. (The earlier form "DUVALON INSERTION UNDO 1" had
// neither the copy's digest nor its length.)

#include <QByteArray>
#include <QString>
#include <functional>

struct PendingInsertion {
    QString TablePath;     // the table the insertion was made in; "" when none is pending
    QByteArray UndoDigest; // digest of the undo copy's bytes
    bool isPending() const { return !TablePath.isEmpty(); }
};

// Copies the table at `tablePath` to `folder` + `undoName` (found without regard to case),
// then calls `writeInserted` with the table's bytes, which writes the table with the new row.
// When the copy cannot be written nothing is changed; when the table's write fails the copy
// is removed again. On success `pending` names the table.
bool InsertWithUndo(const QString& folder, const QString& undoName, const QString& tablePath,
                    const std::function<bool(const QByteArray& before, QString* error)>& writeInserted,
                    PendingInsertion& pending, QString* error = nullptr);

// Puts back the table from before the pending insertion of `tablePath` and removes the undo
// file. Refused, with nothing changed, when no insertion of that table is pending or the undo
// copy is missing or is not the copy taken for it.
bool CancelInsertionWithUndo(const QString& folder, const QString& undoName, const QString& tablePath,
                             PendingInsertion& pending, QString* error = nullptr);

// The pending insertion stays in its table: the undo file is removed and nothing is pending.
void KeepInsertionWithUndo(const QString& folder, const QString& undoName, PendingInsertion& pending);

// At an editor's start (its single-instance lock held): an undo file left by a run that
// stopped during an insertion puts its table back as it was before the insertion, when the
// table still holds what that insertion wrote; a table changed since is left as it is, and
// the undo file is removed. Nothing is ever written from an undo file that cannot be
// trusted: one of no known form or of the earlier form (its copy cannot be checked), a copy
// whose length or digest is not the header's, an insertion never recorded as written, or a
// table name that `isOwnTable` refuses (another kind of file, a name with a folder); each is
// said and the undo file is moved aside ("KANALDEX.UND.kept") for the user. What to tell the
// user ("" when nothing was pending); `program` names the editor in it, `tableKind` its
// tables ("tube table of KANALDEX").
QString RecoverPendingInsertion(const QString& folder, const QString& undoName, const QString& program,
                                const std::function<bool(const QString&)>& isOwnTable, const QString& tableKind);
