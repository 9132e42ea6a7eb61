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
    QString why;
    if (!WriteFileAtomically(undoPath(folder, undoName), before, &why))
        return fail(error, QStringLiteral("The copy for undoing the insertion cannot be written: %1").arg(why));
    if (!writeInserted(before, error)) {
        QFile::remove(undoPath(folder, undoName));
        return false;
    }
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
    QByteArray before;
    if (!readBytes(undoPath(folder, undoName), before) || digestOf(before) != pending.UndoDigest)
        return fail(error, QStringLiteral("The insertion cannot be taken back: its copy of the table (\"%1\") is "
                                          "missing or changed, so the table keeps the inserted row.")
                               .arg(undoName));
    if (!WriteFileAtomically(tablePath, before, error))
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
