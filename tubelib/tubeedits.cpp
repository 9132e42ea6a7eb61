#include "tubelib/tubeedits.h"

#include "platform/filelookup.h"
#include "platform/savefile.h"
#include "project/recordio.h"
#include "tubelib/tubetables.h"
#include "platform/regularfile.h"

#include <QCryptographicHash>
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

QString undoPath(const QString& folder)
{
    const QString found = FindFileNoCase(folder + TubeUndoFileName());
    return found.isEmpty() ? folder + TubeUndoFileName() : found;
}

} // namespace

bool StoreTubeRecord(const QString& path, int position, const TubeRecord& rec, bool nameToAll, TubeCarry carry,
                     QString* error)
{
    QVector<TubeRecord> recs;
    if (QFileInfo::exists(path) && !LoadTubeFile(path, recs, error))
        return false;
    if (position < 1 || position > recs.size() + 1)
        return fail(error, QStringLiteral("Record %1 lies outside the tube table \"%2\" of %3 records.")
                               .arg(position)
                               .arg(QFileInfo(path).fileName())
                               .arg(recs.size()));
    if (position == recs.size() + 1)
        recs.append(rec);
    else
        recs[position - 1] = rec;
    for (TubeRecord& r : recs) {
        if (nameToAll)
            r.PipeType = rec.PipeType.trimmed();
        if (carry == TubeCarry::Roughness)
            r.Roughness = rec.Roughness;
        if (carry == TubeCarry::Density)
            r.SpecGrav = rec.SpecGrav;
    }
    RenumberTubeRecords(recs);
    return SaveTubeFile(path, recs, error);
}

QString TubeUndoFileName()
{
    return QStringLiteral("KANALDEX.UND");
}

bool InsertTubeRecord(const QString& folder, const QString& path, int position, PendingTubeInsertion& pending,
                      QString* error)
{
    QByteArray before;
    if (!readBytes(path, before))
        return fail(error, QStringLiteral("The tube table \"%1\" cannot be read.").arg(QFileInfo(path).fileName()));
    QVector<TubeRecord> recs;
    if (!LoadTubeFile(path, recs, error))
        return false;
    if (recs.isEmpty() || position < 1 || position > recs.size() + 1)
        return fail(error, QStringLiteral("No record can be inserted at %1 in the tube table \"%2\" of %3 records.")
                               .arg(position)
                               .arg(QFileInfo(path).fileName())
                               .arg(recs.size()));
    const TubeRecord copy = recs[position == 1 ? 0 : position - 2];
    recs.insert(position - 1, copy);
    RenumberTubeRecords(recs);

    QString why;
    if (!WriteFileAtomically(undoPath(folder), before, &why))
        return fail(error, QStringLiteral("The copy for undoing the insertion cannot be written: %1").arg(why));
    if (!SaveTubeFile(path, recs, error)) {
        QFile::remove(undoPath(folder));
        return false;
    }
    pending.TablePath = path;
    pending.UndoDigest = digestOf(before);
    return true;
}

bool CancelTubeInsertion(const QString& folder, const QString& path, PendingTubeInsertion& pending, QString* error)
{
    if (!pending.isPending() || QFileInfo(pending.TablePath).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        return fail(error, QStringLiteral("No insertion of this tube table can be undone."));
    QByteArray before;
    if (!readBytes(undoPath(folder), before) || digestOf(before) != pending.UndoDigest)
        return fail(error, QStringLiteral("The copy for undoing the insertion (\"%1\") is missing or changed: "
                                          "the table keeps the inserted record.")
                               .arg(TubeUndoFileName()));
    if (!WriteFileAtomically(path, before, error))
        return false;
    QFile::remove(undoPath(folder));
    pending = PendingTubeInsertion();
    return true;
}

void KeepTubeInsertion(const QString& folder, PendingTubeInsertion& pending)
{
    if (pending.isPending())
        QFile::remove(undoPath(folder));
    pending = PendingTubeInsertion();
}

bool DeleteTubeRecord(const QString& path, int position, QString* error)
{
    QVector<TubeRecord> recs;
    if (!LoadTubeFile(path, recs, error))
        return false;
    if (position < 1 || position > recs.size())
        return fail(error, QStringLiteral("Record %1 lies outside the tube table \"%2\" of %3 records.")
                               .arg(position)
                               .arg(QFileInfo(path).fileName())
                               .arg(recs.size()));
    recs.remove(position - 1);
    RenumberTubeRecords(recs);
    return SaveTubeFile(path, recs, error);
}

bool RenameTubeTable(const QString& path, const QString& name, QString* error)
{
    QVector<TubeRecord> recs;
    if (!LoadTubeFile(path, recs, error))
        return false;
    for (TubeRecord& r : recs)
        r.PipeType = recordio::fitText(name.trimmed(), 78);
    return SaveTubeFile(path, recs, error);
}

bool ChangeTubeTableMaterial(const QString& path, const QString& material, QString* error)
{
    QVector<TubeRecord> recs;
    if (!LoadTubeFile(path, recs, error))
        return false;
    for (TubeRecord& r : recs)
        r.Material = recordio::fitText(material.trimmed(), 30);
    return SaveTubeFile(path, recs, error);
}
