#include "common/insertundo.h"

#include "common/showntables.h"

#include "platform/filelookup.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::function<void(InsertionStep)>& stepHook()
{
    static std::function<void(InsertionStep)> hook;
    return hook;
}

void reached(InsertionStep step)
{
    if (stepHook())
        stepHook()(step);
}

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Reads a whole file of at most `cap` bytes; a longer one is not read. "" on success, else why
// not ("is too long (… bytes; at most …)", "cannot be read (…)", "does not exist").
QString readCapped(const QString& path, qint64 cap, QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("does not exist");
    if (const QString cause = NotRegularFileCause(path); !cause.isEmpty())
        return cause;
    if (info.size() > cap)
        return QStringLiteral("is too long (%1 bytes; at most %2)").arg(info.size()).arg(cap);
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read (%1)").arg(f.errorString());
    // Read in pieces up to one byte past the cap (a file grown since its size was taken is
    // still caught): one read of the cap itself would take that much memory for every file,
    // however short.
    bytes.clear();
    bytes.reserve(qsizetype(info.size()));
    while (bytes.size() <= cap) {
        const QByteArray piece = f.read(qMin<qint64>(64 * 1024, cap + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > cap)
        return QStringLiteral("is too long (more than %1 bytes)").arg(cap);
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("cannot be read (%1)").arg(f.errorString());
    return QString();
}

// The most an undo file holds; a table with the inserted row is no longer either.
constexpr qint64 kMaxUndoFileBytes = kMaxUndoTableBytes + kMaxUndoHeaderBytes;

bool readBytes(const QString& path, QByteArray& bytes)
{
    return readCapped(path, kMaxUndoFileBytes, bytes).isEmpty();
}

// A name read from an undo file as a message shows it: control characters as "?", at most
// 100 characters.
QString shownText(const QString& text)
{
    QString shown = text.left(100);
    for (QChar& c : shown)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return text.size() > 100 ? shown + QStringLiteral("…") : shown;
}

// A cause given by the system ("No space left on device") as a sentence of a message.
QString sentence(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t.endsWith(QLatin1Char('.')) ? t : t + QLatin1Char('.');
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The form written now covers its header by a digest and records the table's digest before
// the table is written; the form before it (2) did neither, and the first form (1) carried no
// digest and no length of its own copy.
const QByteArray kUndoMagic = QByteArrayLiteral("DUVALON INSERTION UNDO 3");
const QByteArray kUndoMagicUncovered = QByteArrayLiteral("DUVALON INSERTION UNDO 2");
const QByteArray kUndoMagicUnchecked = QByteArrayLiteral("DUVALON INSERTION UNDO 1");

// The undo file of an insertion into `tableName` that writes `inserted`: its header, then the
// table from before.
QByteArray undoBytes(const QString& tableName, const QByteArray& inserted, const QByteArray& before)
{
    const QByteArray header = kUndoMagic + '\n' + tableName.toUtf8() + '\n' + digestOf(inserted).toHex() + '\n'
        + digestOf(before).toHex() + '\n' + QByteArray::number(before.size()) + '\n';
    return header + digestOf(header).toHex() + '\n' + before;
}

struct UndoCopy {
    enum Form { Unknown, Unchecked, Uncovered, Checked } form = Unknown;
    QString TableName;
    QByteArray InsertedDigest; // empty: the table was not yet written when the copy was made
    QByteArray Before;
    bool headerWhole = false;  // the header has the digest it gives itself (the earlier forms have none)
    bool copyWhole = false;    // the copy has the length and digest the header gives it
};

// The lines of the header after the first, and what follows them; `headerEnd` is where the
// last of them ends.
bool headerLines(const QByteArray& bytes, int count, QList<QByteArray>& lines, qsizetype& headerEnd)
{
    qsizetype at = bytes.indexOf('\n') + 1;
    for (int i = 0; i < count; ++i) {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0 || end > kMaxUndoHeaderBytes)
            return false;
        lines << bytes.mid(at, end - at);
        at = end + 1;
    }
    headerEnd = at;
    return true;
}

UndoCopy parseUndo(const QByteArray& bytes)
{
    UndoCopy copy;
    const qsizetype magicEnd = bytes.indexOf('\n');
    if (magicEnd < 0 || magicEnd > kMaxUndoHeaderBytes)
        return copy;
    const QByteArray magic = bytes.left(magicEnd);
    const UndoCopy::Form form = magic == kUndoMagic             ? UndoCopy::Checked
        : magic == kUndoMagicUncovered                          ? UndoCopy::Uncovered
        : magic == kUndoMagicUnchecked                          ? UndoCopy::Unchecked
                                                                : UndoCopy::Unknown;
    if (form == UndoCopy::Unknown)
        return copy;
    const int count = form == UndoCopy::Checked ? 5 : form == UndoCopy::Uncovered ? 4 : 2;
    QList<QByteArray> lines;
    qsizetype headerEnd = 0;
    if (!headerLines(bytes, count, lines, headerEnd))
        return copy;
    copy.form = form;
    copy.TableName = QString::fromUtf8(lines[0]);
    copy.InsertedDigest = QByteArray::fromHex(lines[1]);
    copy.Before = bytes.mid(headerEnd);
    if (form == UndoCopy::Unchecked)
        return copy;
    bool ok = false;
    const qint64 length = lines[3].toLongLong(&ok);
    copy.copyWhole = ok && length == copy.Before.size() && digestOf(copy.Before).toHex() == lines[2];
    if (form == UndoCopy::Checked) {
        const qsizetype covered = headerEnd - lines[4].size() - 1;
        copy.headerWhole = digestOf(bytes.left(covered)).toHex() == lines[4];
    }
    return copy;
}

// The undo file moved out of the way for the user to look at: "KANALDEX.UND.kept" (or
// ".kept2", … when that is taken). "" when it cannot be moved.
QString setAside(const QString& path)
{
    for (int n = 1; n < 100; ++n) {
        const QString aside = path + QStringLiteral(".kept") + (n == 1 ? QString() : QString::number(n));
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink() && QFile::rename(path, aside))
            return QFileInfo(aside).fileName();
    }
    return QString();
}

QString undoPath(const QString& folder, const QString& undoName)
{
    const QString plain = QDir(folder).filePath(undoName);
    const QString found = FindFileNoCase(plain);
    return found.isEmpty() ? plain : found;
}

bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Writes `bytes` to `path` through a complete temporary file renamed over it, reporting
// `prepared` once the temporary file is whole and `done` once it is in place.
bool writeInSteps(const QString& path, const QByteArray& bytes, InsertionStep prepared, InsertionStep done,
                  QString* error)
{
    AtomicFileWriter writer(path);
    if (!writer.open() || !writer.write(bytes))
        return fail(error, writer.errorString());
    reached(prepared);
    if (!writer.commit())
        return fail(error, writer.errorString());
    reached(done);
    return true;
}

// The tables of the folder (those `isOwnTable` takes) whose bytes have `digest`, in the
// folder's order; none for an empty digest.
QStringList tablesHolding(const QString& folder, const std::function<bool(const QString&)>& isOwnTable,
                          const QByteArray& digest)
{
    QStringList found;
    if (digest.isEmpty())
        return found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase)) {
        QByteArray bytes;
        if (isOwnTable(name) && readCapped(dir.filePath(name), kMaxUndoFileBytes, bytes).isEmpty()
            && digestOf(bytes) == digest)
            found << name;
    }
    return found;
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

QString UndoFileTable(const QString& folder, const QString& undoName)
{
    QByteArray bytes;
    if (!readBytes(undoPath(folder, undoName), bytes))
        return QString();
    const UndoCopy copy = parseUndo(bytes);
    if (copy.form != UndoCopy::Checked || !copy.headerWhole || !copy.copyWhole || copy.InsertedDigest.isEmpty())
        return QString();
    return copy.TableName;
}

QString TableNotWrittenText(const QString& kind, const QString& path, const QString& why, bool existed)
{
    const QString name = QFileInfo(path).fileName();
    const QString cause = sentence(why).isEmpty() ? QStringLiteral("the cause is unknown.") : sentence(why);
    return existed ? QStringLiteral("The %1 \"%2\" could not be written: %3 The table is unchanged.").arg(kind, name, cause)
                   : QStringLiteral("The new %1 \"%2\" could not be written: %3 No table was made.").arg(kind, name, cause);
}

QString TableWriteBlock(const QString& kind, const QString& path)
{
    if (QString refused; !MayWriteTables(&refused))
        return refused;
    return ShownTableChange(kind, path);
}

bool WriteTableFile(const QString& kind, const QString& path, const QByteArray& bytes, QString* error)
{
    if (const QString blocked = TableWriteBlock(kind, path); !blocked.isEmpty())
        return fail(error, blocked);
    // A file of no rows (a number just claimed for a new table) holds no table yet.
    const bool existed = QFileInfo(path).size() > 0;
    QString why;
    if (WriteFileAtomically(path, bytes, &why)) {
        NoteTableWritten(path);
        return true;
    }
    if (error)
        *error = TableNotWrittenText(kind, path, why, existed);
    return false;
}

void SetInsertionStepHook(std::function<void(InsertionStep)> hook)
{
    stepHook() = std::move(hook);
}

bool InsertWithUndo(const QString& folder, const QString& undoName, const QString& tablePath,
                    const std::function<bool(const QByteArray& before, QByteArray& inserted, QString* error)>& makeInserted,
                    PendingInsertion& pending, QString* error)
{
    if (!MayWriteTables(error))
        return false;
    if (const QString changed = ShownTableChange(QStringLiteral("table"), tablePath); !changed.isEmpty())
        return fail(error, changed);
    const QString tableName = QFileInfo(tablePath).fileName();
    QByteArray before;
    if (const QString why = readCapped(tablePath, kMaxUndoTableBytes, before); !why.isEmpty())
        return fail(error, QStringLiteral("The table \"%1\" %2: no row was inserted.").arg(tableName, why));
    QByteArray inserted;
    if (!makeInserted(before, inserted, error))
        return false;
    // The undo file learns what the table will hold before the table is written, so that a
    // stop at any moment leaves the table either as the copy has it or as the undo file says.
    // An undo file already there holds the copy of an insertion not yet settled (its taking
    // back failed, or the start could not put its table back): writing over it would lose
    // the only way back for that table.
    const QString undo = undoPath(folder, undoName);
    if (QFileInfo::exists(undo) || QFileInfo(undo).isSymLink())
        return fail(error, QStringLiteral("No row was inserted: the undo file \"%1\" of an earlier insertion is still "
                                          "in the program folder, and writing over it would lose that insertion's "
                                          "copy of its table. The editor's next start takes that insertion back, "
                                          "or keeps the file aside and says why.")
                               .arg(QFileInfo(undo).fileName()));
    QString why;
    if (!writeInSteps(undo, undoBytes(tableName, inserted, before), InsertionStep::UndoCopyPrepared,
                      InsertionStep::UndoWritten, &why))
        return fail(error, QStringLiteral("No row was inserted: the copy \"%1\" for undoing the insertion could not be "
                                          "written: %2 The table \"%3\" is unchanged.")
                               .arg(QFileInfo(undo).fileName(), sentence(why), tableName));
    if (!writeInSteps(tablePath, inserted, InsertionStep::TablePrepared, InsertionStep::TableWritten, &why)) {
        QFile::remove(undo);
        return fail(error, QStringLiteral("No row was inserted: the table \"%1\" could not be written: %2 The table is "
                                          "unchanged.")
                               .arg(tableName, sentence(why)));
    }
    NoteTableWritten(tablePath);
    pending.TablePath = tablePath;
    pending.UndoDigest = digestOf(before);
    return true;
}

bool CancelInsertionWithUndo(const QString& folder, const QString& undoName, const QString& tablePath,
                             PendingInsertion& pending, QString* error, const QString& exitingProgram)
{
    if (!pending.isPending() || !sameFile(pending.TablePath, tablePath))
        return fail(error, QStringLiteral("No insertion of the table \"%1\" can be taken back.")
                               .arg(QFileInfo(tablePath).fileName()));
    // The insertion stays pending, its undo file with it, until the copy may write again.
    if (!MayWriteTables(error))
        return false;
    // Changed since the insertion (by another program: this copy holds its lock): putting the
    // copy back would undo that change too. The insertion ends; its undo file stays for the
    // next start, which keeps it aside and says so.
    if (TableChangedSinceShown(tablePath)) {
        pending = PendingInsertion();
        return fail(error, QStringLiteral("The table \"%1\" was changed after the insertion (by another program): the "
                                          "insertion is not taken back, so that change stands, and the table keeps "
                                          "the inserted row. The table is shown anew, as it is now.")
                               .arg(QFileInfo(tablePath).fileName()));
    }
    QByteArray bytes;
    UndoCopy copy;
    if (readBytes(undoPath(folder, undoName), bytes))
        copy = parseUndo(bytes);
    if (copy.form != UndoCopy::Checked || !copy.headerWhole || !copy.copyWhole
        || digestOf(copy.Before) != pending.UndoDigest) {
        // Nothing can take it back any more: the insertion ends, the file is left as found.
        pending = PendingInsertion();
        return fail(error, QStringLiteral("The insertion cannot be taken back: its copy of the table (\"%1\") is "
                                          "missing or changed, so the table keeps the inserted row.")
                               .arg(undoName));
    }
    // The insertion stays pending, its undo file with it: a later try, or the editor's next
    // start, takes it back.
    if (QString why; !WriteFileAtomically(tablePath, copy.Before, &why)) {
        const QString later = exitingProgram.isEmpty()
            ? QStringLiteral("the next try, or the editor's next start, takes the insertion back.")
            : QStringLiteral("the next start of %1 takes the insertion back, before anything else.").arg(exitingProgram);
        return fail(error, QStringLiteral("The insertion into the table \"%1\" cannot be taken back now: %2 The table "
                                          "keeps the new row until it is: the copy \"%3\" is kept, and %4")
                               .arg(QFileInfo(tablePath).fileName(), sentence(why), undoName, later));
    }
    reached(InsertionStep::TablePutBack);
    NoteTableWritten(tablePath);
    QFile::remove(undoPath(folder, undoName));
    pending = PendingInsertion();
    return true;
}

void KeepInsertionWithUndo(const QString& folder, const QString& undoName, PendingInsertion& pending)
{
    if (pending.isPending())
        QFile::remove(undoPath(folder, undoName));
    pending = PendingInsertion();
}

QString RecoverPendingInsertion(const QString& folder, const QString& undoName, const QString& program,
                                const std::function<bool(const QString&)>& isOwnTable, const QString& tableKind)
{
    const QString path = undoPath(folder, undoName);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return QString();
    // An editor without its lock leaves the undo file alone: it may be the pending insertion
    // of the copy that holds the lock (the start says so).
    if (!TableWriteRefusal().isEmpty())
        return QString();
    const QString shownUndo = QFileInfo(path).fileName();
    // Whatever cannot be trusted is never written into a table: it is said, and the undo file
    // is kept aside for the user.
    auto refuse = [&](const QString& what) {
        const QString aside = setAside(path);
        return what + QLatin1Char(' ')
            + (aside.isEmpty()
                   ? QStringLiteral("The undo file \"%1\" cannot be moved aside; remove it once you have looked at it.")
                         .arg(shownUndo)
                   : QStringLiteral("The undo file is kept as \"%1\" for you to look at.").arg(aside));
    };
    QByteArray bytes;
    if (const QString why = readCapped(path, kMaxUndoFileBytes, bytes); !why.isEmpty())
        return refuse(QStringLiteral("The undo file \"%1\" left by %2 %3%4: no table was changed. An insertion into a "
                                     "%5 may have been left unfinished: check the table you last inserted into for a "
                                     "repeated row.")
                          .arg(shownUndo, program, why,
                               why.startsWith(QLatin1String("is too long")) ? QStringLiteral(", so it was not read")
                                                                            : QString(),
                               tableKind));
    const UndoCopy copy = parseUndo(bytes);
    if (copy.form == UndoCopy::Unknown)
        return refuse(QStringLiteral("The undo file \"%1\" left by %2 is of no form %2 knows (damaged, or written by "
                                     "hand): no table was changed.")
                          .arg(shownUndo, program));

    // Which table the insertion went into, told whenever the undo file is kept aside: the
    // tables that hold what it wrote, else the tables that are as they were before it.
    auto where = [&](const QString& named) {
        const QStringList inserted = tablesHolding(folder, isOwnTable, copy.InsertedDigest);
        if (!inserted.isEmpty())
            return inserted.size() == 1 && inserted[0] == named
                ? QStringLiteral("The table \"%1\" holds what the insertion wrote: check it for a repeated row.")
                      .arg(named)
                : QStringLiteral("The insertion went into the table %1, which holds what it wrote: check it for a "
                                 "repeated row.")
                      .arg(quotedList(inserted));
        const QStringList unchanged = copy.copyWhole ? tablesHolding(folder, isOwnTable, digestOf(copy.Before))
                                                     : QStringList();
        if (!unchanged.isEmpty())
            return QStringLiteral("No %1 holds what the insertion wrote; the table %2 is as it was before it.")
                .arg(tableKind, quotedList(unchanged));
        return QStringLiteral("The table the insertion went into is unknown: no %1 that can be read holds what it "
                              "wrote.")
            .arg(tableKind);
    };
    const QString namedText = shownText(copy.TableName);
    if (copy.form == UndoCopy::Checked && !copy.headerWhole)
        return refuse(QStringLiteral("The undo file \"%1\" left by %2 is damaged (its header, which names the table "
                                     "\"%3\", is not the one written): no table was changed. %4")
                          .arg(shownUndo, program, namedText, where(QString())));
    if (copy.TableName.isEmpty() || !isOwnTable(copy.TableName))
        return refuse(QStringLiteral("The undo file \"%1\" left by %2 names \"%3\", which is no %4: nothing was "
                                     "written. %5")
                          .arg(shownUndo, program, namedText, tableKind, where(QString())));
    const QString found = FindFileNoCase(QDir(folder).filePath(copy.TableName));
    const QString tablePath = found.isEmpty() ? QDir(folder).filePath(copy.TableName) : found;
    const QString shownName = QFileInfo(tablePath).fileName();
    const QString unfinished = QStringLiteral("An insertion into the table \"%1\" was left unfinished when %2 last stopped")
                                   .arg(shownName, program);
    if (copy.form == UndoCopy::Unchecked)
        return refuse(unfinished + QStringLiteral(", but its undo file \"%1\" is of an earlier form whose copy of the "
                                                  "table cannot be checked: nothing was written. %2")
                                        .arg(shownUndo, where(shownName)));
    if (!copy.copyWhole)
        return refuse(unfinished + QStringLiteral(", but the copy of the table in its undo file \"%1\" is damaged (not "
                                                  "the copy that was taken): nothing was written. %2")
                                        .arg(shownUndo, where(shownName)));
    QByteArray now;
    if (const QString why = readCapped(tablePath, kMaxUndoFileBytes, now); !why.isEmpty())
        return refuse(QStringLiteral("The undo file \"%1\" left by %2 names the table \"%3\", which %4: nothing was "
                                     "written, and the table may hold the inserted row. %5")
                          .arg(shownUndo, program, shownName, why, where(shownName)));
    // The stop came before the table was written: it is as the user left it.
    if (now == copy.Before) {
        QFile::remove(path);
        return QString();
    }
    // The table is put back only while it holds exactly what that insertion wrote; an
    // insertion never recorded as written leaves nothing to compare with.
    if (copy.InsertedDigest.isEmpty())
        return refuse(unfinished + QStringLiteral(", before its undo file \"%1\" recorded the table as written: "
                                                  "nothing was written. %2")
                                        .arg(shownUndo, where(shownName)));
    if (digestOf(now) != copy.InsertedDigest)
        return refuse(QStringLiteral("The undo file \"%1\" left by %2 names the table \"%3\", which holds neither "
                                     "what the insertion wrote nor the table from before it (changed since, or not "
                                     "the table of the insertion): nothing was written. %4")
                          .arg(shownUndo, program, shownName, where(shownName)));
    QString why;
    if (!WriteFileAtomically(tablePath, copy.Before, &why))
        return unfinished + QStringLiteral(", and the table cannot be put back as it was: %1 The copy \"%2\" is kept "
                                           "for the next start.")
                                .arg(sentence(why), shownUndo);
    QFile::remove(path);
    return unfinished + QStringLiteral(": the table is as it was before the insertion.");
}
