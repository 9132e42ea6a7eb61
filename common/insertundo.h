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
// (RecoverPendingInsertion). Its form, each line ending in LF: "DUVALON INSERTION UNDO 3",
// the table's file name, the digest (hex) of the table as the insertion writes it, the digest
// (hex) and the length of the copy, the digest (hex) of the header's lines before it; then
// the copy: the table's bytes from before the insertion. Every byte is covered by a digest.
// The undo file is written, whole, before the table is: a stop at any moment of the
// insertion leaves the table either as it was or as the undo file says it was written.
// (The earlier forms: "DUVALON INSERTION UNDO 2" had no digest of its header and wrote the
// table's digest only after the table; "… 1" had neither the copy's digest nor its length.)

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

// The largest table an undo file holds a copy of: 32767 rows (the rows' numbers are 16-bit)
// of the longer record of the two editors' tables (146 bytes); and the most its header may
// take. An undo file longer than both together is of no insertion and is never read.
constexpr qint64 kMaxUndoTableBytes = qint64(32767) * 146;
constexpr qint64 kMaxUndoHeaderBytes = 4096;

struct PendingInsertion {
    QString TablePath;     // the table the insertion was made in; "" when none is pending
    QByteArray UndoDigest; // digest of the undo copy's bytes
    bool isPending() const { return !TablePath.isEmpty(); }
};

// Reads the table at `tablePath` and has `makeInserted` give its bytes with the new row; the
// undo file `folder` + `undoName` (found without regard to case) is then written with the
// table's copy and the digest of those bytes, and only then is the table written with them.
// When the copy cannot be written nothing is changed; when the table's write fails the copy
// is removed again. A table larger than kMaxUndoTableBytes is refused, and so is any
// insertion while an undo file is there (an earlier insertion not yet settled: its copy is
// never written over). On success `pending` names the table.
bool InsertWithUndo(const QString& folder, const QString& undoName, const QString& tablePath,
                    const std::function<bool(const QByteArray& before, QByteArray& inserted, QString* error)>& makeInserted,
                    PendingInsertion& pending, QString* error = nullptr);

// Puts back the table from before the pending insertion of `tablePath` and removes the undo
// file. Refused, with nothing changed, when no insertion of that table is pending. When the
// table cannot be written (a full disk) the insertion stays pending with its undo file, for
// a later try or the editor's next start. When the undo copy is missing or is not the copy
// taken for it, nothing can take the insertion back: it is no longer pending, and the undo
// file is left as it was found. *error says which. `exitingProgram`, when given, names the
// editor that is being closed: a failure then says that its next start takes the insertion
// back (there is no next try).
bool CancelInsertionWithUndo(const QString& folder, const QString& undoName, const QString& tablePath,
                             PendingInsertion& pending, QString* error = nullptr,
                             const QString& exitingProgram = QString());

// The pending insertion stays in its table, its row stored by the user: the undo file is
// removed and nothing is pending.
void KeepInsertionWithUndo(const QString& folder, const QString& undoName, PendingInsertion& pending);

// At an editor's start (its single-instance lock held): an undo file left by a run that
// stopped during an insertion. The undo file is removed only when its table is put back as it
// was before the insertion (it holds exactly what that insertion wrote) or is found as it was
// before it (the stop came before the table was written). Anything else is said and the undo
// file is moved aside ("KANALDEX.UND.kept") for the user, with nothing written: an undo file
// too long to be one (not read), unreadable, of no known form, whose header or copy does not
// match its digests, of the earlier forms when its table does not vouch for it, naming a
// file that `isOwnTable` refuses (another kind of file, a name with a folder), or naming a
// table that cannot be read or holds neither what the insertion wrote nor the copy. The
// message then names the table the insertion went into: the table of the folder that holds
// what it wrote, or none ("unknown"). What to tell the user ("" when nothing was to be said);
// `program` names the editor in it, `tableKind` its tables ("tube table of KANALDEX").
QString RecoverPendingInsertion(const QString& folder, const QString& undoName, const QString& program,
                                const std::function<bool(const QString&)>& isOwnTable, const QString& tableKind);

// The table (its file name, as the undo file names it) of an insertion whose undo file a start
// left in `folder` because it could not take the insertion back then (a full disk): the next
// start will. "" when there is no such undo file, or one that no start can take back (damaged,
// of an earlier form).
QString UndoFileTable(const QString& folder, const QString& undoName);

// What both editors say when a table could not be written (a full disk, a folder that cannot
// be written): the table's kind ("tube table") and file name, the cause, and that nothing of
// it changed: "The tube table "0001.rpt" could not be written: No space left on device. The
// table is unchanged." A table that did not exist before (`existed` false) is named as a new
// one, and nothing was made of it.
QString TableNotWrittenText(const QString& kind, const QString& path, const QString& why, bool existed);

// Why a whole table of `kind` at `path` cannot be written now: this program may not write the
// tables (the lock, taken now when it can be: MayWriteTables), or the table is no longer as
// the window read it (ShownTableChange). "" when it can. Asked by a store before any rule
// that compares the row with the table on disk, which another copy may have changed.
QString TableWriteBlock(const QString& kind, const QString& path);

// Writes a whole table (through a temporary file and a rename) where this program may write
// the tables (TableWriteBlock); on failure `error` says so as TableNotWrittenText does and the file is as it was.
bool WriteTableFile(const QString& kind, const QString& path, const QByteArray& bytes, QString* error);

// The steps of an insertion and of its taking back that change a file, in order: each is
// reported to the hook, if one is set, right after it (a test stops the process there, as a
// crash would, to see the next start settle it).
enum class InsertionStep { UndoCopyPrepared, UndoWritten, TablePrepared, TableWritten, TablePutBack };
void SetInsertionStepHook(std::function<void(InsertionStep)> hook);
