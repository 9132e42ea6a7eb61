/*
 * Reads a whole tube table into records, changes them in memory and saves it again. Store, delete,
 * rename and material change each run LoadTubeFile, edit the vector, and call RenumberTubeRecords
 * where positions can move and then SaveTubeFile. Insertion, its cancelling, keeping and recovery
 * go through the shared insert-undo functions under TubeUndoFileName. InsertTubeRecord's callback
 * only builds the new table bytes for InsertWithUndo to write.
 */
#include "tubelib/tubeedits.h"

#include "project/recordio.h"
#include "platform/tablenumber.h"
#include "tubelib/tubetables.h"

#include <QFileInfo>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool StoreTubeRecord(const QString& path, int position, const TubeRecord& rec, bool nameToAll, TubeCarry carry,
                     QString* error)
{
    QVector<TubeRecord> recs;
    // A table that does not exist starts with no records, so position 1 creates it; one that
    // exists but cannot be read fails.
    if (QFileInfo::exists(path) && !LoadTubeFile(path, recs, error))
        return false;
    // With 5 records, position 6 appends and position 7 is refused.
    if (position < 1 || position > recs.size() + 1)
        return fail(error, QStringLiteral("Record %1 lies outside the tube table \"%2\" of %3 records.")
                               .arg(position)
                               .arg(QFileInfo(path).fileName())
                               .arg(recs.size()));
    if (position == recs.size() + 1)
        recs.append(rec);
    else
        recs[position - 1] = rec;
    // The carried values go into every record, the stored one included.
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
    return InsertWithUndo(
        folder, TubeUndoFileName(), path,
        [&](const QByteArray&, QByteArray& inserted, QString* why) {
            QVector<TubeRecord> recs;
            if (!LoadTubeFile(path, recs, why))
                return false;
            // An empty table has no record to copy, so insertion into it is refused.
            if (recs.isEmpty() || position < 1 || position > recs.size() + 1)
                return fail(why, QStringLiteral("No record can be inserted at %1 in the tube table \"%2\" of %3 records.")
                                     .arg(position)
                                     .arg(QFileInfo(path).fileName())
                                     .arg(recs.size()));
            // Position 3 copies record 2 (index 1); position 1 copies record 1; position count + 1
            // copies the last record.
            const TubeRecord copy = recs[position == 1 ? 0 : position - 2];
            // Inserted at index position - 1, the copy becomes record `position`, and the records
            // behind it are renumbered.
            recs.insert(position - 1, copy);
            RenumberTubeRecords(recs);
            // Only the new bytes are handed back; InsertWithUndo writes them after it has saved
            // the undo copy.
            inserted = TubeFileBytes(recs);
            return true;
        },
        pending, error);
}

bool CancelTubeInsertion(const QString& folder, const QString& path, PendingTubeInsertion& pending, QString* error,
                         bool exiting)
{
    // The program name is passed only when exiting; otherwise it is an empty string.
    return CancelInsertionWithUndo(folder, TubeUndoFileName(), path, pending, error,
                                   exiting ? QStringLiteral("KANALDEX") : QString());
}

void KeepTubeInsertion(const QString& folder, PendingTubeInsertion& pending)
{
    KeepInsertionWithUndo(folder, TubeUndoFileName(), pending);
}

QString RecoverTubeInsertion(const QString& folder)
{
    // Compile-time check that a table of 32767 records still fits within the undo copy's byte
    // limit.
    static_assert(qint64(32767) * TubeRecord::Size <= kMaxUndoTableBytes);
    // IsTubeTableName decides which table a left-over undo file may be put back into.
    return RecoverPendingInsertion(folder, TubeUndoFileName(), QStringLiteral("KANALDEX"), IsTubeTableName,
                                   QStringLiteral("tube table of KANALDEX"));
}

bool DeleteTubeRecord(const QString& path, int position, QString* error)
{
    QVector<TubeRecord> recs;
    if (!LoadTubeFile(path, recs, error))
        return false;
    // The range is 1 .. count, so an empty table refuses every position.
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
