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

const QByteArray kUndoMagic = QByteArrayLiteral("DUVALON INSERTION UNDO 1");

// The undo file of an insertion into `tableName`: its header, then the table from before.
QByteArray undoBytes(const QString& tableName, const QByteArray& insertedDigest, const QByteArray& before)
{
    return kUndoMagic + '\n' + tableName.toUtf8() + '\n' + insertedDigest.toHex() + '\n' + before;
}

struct UndoCopy {
    QString TableName;
    QByteArray InsertedDigest; // empty: the table was not yet written when the copy was made
    QByteArray Before;
};

// False for a file of another form (an older copy without header included).
bool parseUndo(const QByteArray& bytes, UndoCopy& copy)
{
    const int a = bytes.indexOf('\n');
    if (a < 0 || bytes.left(a) != kUndoMagic)
        return false;
    const int b = bytes.indexOf('\n', a + 1);
    const int c = b < 0 ? -1 : bytes.indexOf('\n', b + 1);
    if (c < 0)
        return false;
    copy.TableName = QString::fromUtf8(bytes.mid(a + 1, b - a - 1));
    copy.InsertedDigest = QByteArray::fromHex(bytes.mid(b + 1, c - b - 1));
    copy.Before = bytes.mid(c + 1);
    return !copy.TableName.isEmpty() && !copy.TableName.contains(QLatin1Char('/'));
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
    if (!readBytes(undoPath(folder, undoName), bytes) || !parseUndo(bytes, copy)
        || digestOf(copy.Before) != pending.UndoDigest)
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

QString RecoverPendingInsertion(const QString& folder, const QString& undoName, const QString& program)
{
    const QString path = undoPath(folder, undoName);
    if (!QFileInfo::exists(path))
        return QString();
    QByteArray bytes;
    UndoCopy copy;
    const bool known = readBytes(path, bytes) && parseUndo(bytes, copy);
    QString text;
    if (known) {
        const QString found = FindFileNoCase(QDir(folder).filePath(copy.TableName));
        const QString tablePath = found.isEmpty() ? QDir(folder).filePath(copy.TableName) : found;
        const QString shownName = QFileInfo(tablePath).fileName();
        QByteArray now;
        if (readBytes(tablePath, now) && now != copy.Before) {
            const QByteArray digest = digestOf(now);
            const bool asInserted = copy.InsertedDigest.isEmpty() || digest == copy.InsertedDigest;
            QString why;
            if (!asInserted)
                text = QStringLiteral("An insertion into the table \"%1\" was left unfinished when %2 last stopped, "
                                      "but the table has been changed since: it is left as it is. Check it for a "
                                      "repeated row.")
                           .arg(shownName, program);
            else if (WriteFileAtomically(tablePath, copy.Before, &why))
                text = QStringLiteral("An insertion into the table \"%1\" was left unfinished when %2 last stopped: "
                                      "the table is as it was before the insertion.")
                           .arg(shownName, program);
            else
                return QStringLiteral("An insertion into the table \"%1\" was left unfinished when %2 last stopped, "
                                      "and the table cannot be put back as it was: %3 The copy \"%4\" is kept for "
                                      "the next start.")
                    .arg(shownName, program, why, undoName);
        }
    }
    QFile::remove(path);
    return text;
}
