#include "common/insertundo.h"

#include "platform/filelookup.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool readBytes(const QString& path, QByteArray& bytes)
{
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return bytes.size() == f.size();
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The form written now carries the digest and length of its own copy; the earlier form (1)
// carried neither, so its copy cannot be checked and is never written back.
const QByteArray kUndoMagic = QByteArrayLiteral("DUVALON INSERTION UNDO 2");
const QByteArray kUndoMagicUnchecked = QByteArrayLiteral("DUVALON INSERTION UNDO 1");

// The undo file of an insertion into `tableName`: its header, then the table from before.
QByteArray undoBytes(const QString& tableName, const QByteArray& insertedDigest, const QByteArray& before)
{
    return kUndoMagic + '\n' + tableName.toUtf8() + '\n' + insertedDigest.toHex() + '\n' + digestOf(before).toHex()
        + '\n' + QByteArray::number(before.size()) + '\n' + before;
}

struct UndoCopy {
    enum Form { Unknown, Unchecked, Checked } form = Unknown;
    QString TableName;
    QByteArray InsertedDigest; // empty: the table was not yet written when the copy was made
    QByteArray Before;
    bool copyWhole = false;    // the copy has the length and digest the header gives it
};

// The lines of the header after the first, and what follows them.
bool headerLines(const QByteArray& bytes, int count, QList<QByteArray>& lines, QByteArray& rest)
{
    int at = bytes.indexOf('\n') + 1;
    for (int i = 0; i < count; ++i) {
        const int end = bytes.indexOf('\n', at);
        if (end < 0)
            return false;
        lines << bytes.mid(at, end - at);
        at = end + 1;
    }
    rest = bytes.mid(at);
    return true;
}

UndoCopy parseUndo(const QByteArray& bytes)
{
    UndoCopy copy;
    const QByteArray magic = bytes.left(bytes.indexOf('\n'));
    const bool checked = magic == kUndoMagic;
    if (!checked && magic != kUndoMagicUnchecked)
        return copy;
    QList<QByteArray> lines;
    if (!headerLines(bytes, checked ? 4 : 2, lines, copy.Before))
        return copy;
    copy.form = checked ? UndoCopy::Checked : UndoCopy::Unchecked;
    copy.TableName = QString::fromUtf8(lines[0]);
    copy.InsertedDigest = QByteArray::fromHex(lines[1]);
    if (checked) {
        bool ok = false;
        const qint64 length = lines[3].toLongLong(&ok);
        copy.copyWhole = ok && length == copy.Before.size() && digestOf(copy.Before).toHex() == lines[2];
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

} // namespace

bool InsertWithUndo(const QString& folder, const QString& undoName, const QString& tablePath,
                    const std::function<bool(const QByteArray& before, QString* error)>& writeInserted,
                    PendingInsertion& pending, QString* error)
{
    QByteArray before;
    if (!readBytes(tablePath, before))
        return fail(error, QStringLiteral("The table \"%1\" cannot be read.").arg(QFileInfo(tablePath).fileName()));
    const QString tableName = QFileInfo(tablePath).fileName();
    QString why;
    if (!WriteFileAtomically(undoPath(folder, undoName), undoBytes(tableName, QByteArray(), before), &why))
        return fail(error, QStringLiteral("The copy for undoing the insertion cannot be written: %1").arg(why));
    if (!writeInserted(before, error)) {
        QFile::remove(undoPath(folder, undoName));
        return false;
    }
    // The copy learns what the insertion wrote, so that a later start puts the table back
    // only while it still holds that. (Should this fail, the copy without it still serves.)
    QByteArray inserted;
    if (readBytes(tablePath, inserted))
        WriteFileAtomically(undoPath(folder, undoName), undoBytes(tableName, digestOf(inserted), before));
    pending.TablePath = tablePath;
    pending.UndoDigest = digestOf(before);
    return true;
}

bool CancelInsertionWithUndo(const QString& folder, const QString& undoName, const QString& tablePath,
                             PendingInsertion& pending, QString* error)
{
    if (!pending.isPending() || !sameFile(pending.TablePath, tablePath))
        return fail(error, QStringLiteral("No insertion of the table \"%1\" can be taken back.")
                               .arg(QFileInfo(tablePath).fileName()));
    QByteArray bytes;
    UndoCopy copy;
    if (readBytes(undoPath(folder, undoName), bytes))
        copy = parseUndo(bytes);
    if (copy.form != UndoCopy::Checked || !copy.copyWhole || digestOf(copy.Before) != pending.UndoDigest)
        return fail(error, QStringLiteral("The insertion cannot be taken back: its copy of the table (\"%1\") is "
                                          "missing or changed, so the table keeps the inserted row.")
                               .arg(undoName));
    if (!WriteFileAtomically(tablePath, copy.Before, error))
        return false;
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
    QByteArray bytes;
    const UndoCopy copy = readBytes(path, bytes) ? parseUndo(bytes) : UndoCopy();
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
    if (copy.form == UndoCopy::Unknown)
        return refuse(QStringLiteral("The undo file \"%1\" left by %2 is of no form %2 knows (damaged, or written by "
                                     "hand): no table was changed.")
                          .arg(shownUndo, program));
    if (copy.TableName.isEmpty() || !isOwnTable(copy.TableName))
        return refuse(QStringLiteral("The undo file \"%1\" left by %2 names \"%3\", which is no %4: nothing was "
                                     "written.")
                          .arg(shownUndo, program, copy.TableName, tableKind));
    const QString found = FindFileNoCase(QDir(folder).filePath(copy.TableName));
    const QString tablePath = found.isEmpty() ? QDir(folder).filePath(copy.TableName) : found;
    const QString shownName = QFileInfo(tablePath).fileName();
    QByteArray now;
    const bool tableRead = readBytes(tablePath, now);
    const QString unfinished = QStringLiteral("An insertion into the table \"%1\" was left unfinished when %2 last stopped")
                                   .arg(shownName, program);
    if (copy.form == UndoCopy::Unchecked)
        return refuse(unfinished + QStringLiteral(", but its undo file \"%1\" is of an earlier form whose copy of the "
                                                  "table cannot be checked: the table is left as it is. Check it for "
                                                  "a repeated row.")
                                        .arg(shownUndo));
    if (!copy.copyWhole)
        return refuse(unfinished + QStringLiteral(", but the copy of the table in its undo file \"%1\" is damaged (not "
                                                  "the copy that was taken): the table is left as it is. Check it for "
                                                  "a repeated row.")
                                        .arg(shownUndo));
    QString text;
    if (tableRead && now != copy.Before) {
        // The table is put back only while it holds what that insertion wrote; an insertion
        // never recorded as written leaves nothing to compare with.
        if (copy.InsertedDigest.isEmpty())
            return refuse(unfinished + QStringLiteral(", before its undo file \"%1\" recorded the table as written: the "
                                                      "table is left as it is. Check it for a repeated row.")
                                            .arg(shownUndo));
        if (digestOf(now) != copy.InsertedDigest)
            text = unfinished + QStringLiteral(", but the table has been changed since: it is left as it is. Check it "
                                               "for a repeated row.");
        else if (QString why; WriteFileAtomically(tablePath, copy.Before, &why))
            text = unfinished + QStringLiteral(": the table is as it was before the insertion.");
        else
            return unfinished + QStringLiteral(", and the table cannot be put back as it was: %1 The copy \"%2\" is "
                                               "kept for the next start.")
                                    .arg(why, shownUndo);
    }
    QFile::remove(path);
    return text;
}
