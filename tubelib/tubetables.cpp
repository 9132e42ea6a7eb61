/*
 * Lists a folder's tube tables, maps system names to files and back, and reads, writes and
 * renumbers whole tables of fixed-size records. ListTubeSystems builds the TubeFileListing that
 * every lookup here searches, and fileOfSystem links a system's list position to its file through
 * SystemFile. Saving passes the bytes that TubeFileBytes builds to WriteTableFile.
 */
#include "tubelib/tubetables.h"

#include "common/insertundo.h"

#include "platform/filelookup.h"
#include "platform/savefile.h"
#include "platform/singleinstance.h"
#include "platform/regularfile.h"
#include "platform/tablenumber.h"

#include <QFile>
#include <QFileInfo>

QString TubeFileListing::fileOfSystem(int index) const
{
    // A position out of range gives "", so callers that compare file names find no match.
    if (index < 0 || index >= SystemFile.size())
        return QString();
    return Files.value(SystemFile[index]);
}

TubeFileListing ListTubeSystems(const QString& folder)
{
    TubeFileListing l;
    l.Files = ListFilesNoCase(folder, QStringLiteral("*.rpt"));
    for (int i = 0; i < l.Files.size(); ++i) {
        RegularFile f(folder + l.Files[i]);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const qint64 size = f.size();
        // A file that is empty or not a whole number of records stays in Files but gets no system.
        if (size < TubeRecord::Size || size % TubeRecord::Size != 0)
            continue;
        const QByteArray first = f.read(TubeRecord::Size);
        if (first.size() != TubeRecord::Size)
            continue;
        // Only the first record is read: its trimmed PipeType names the whole table's system.
        l.Systems << TubeRecord::fromBytes(first.constData()).PipeType.trimmed();
        // With Files 0 and 2 valid and 1 damaged, Systems has two names and SystemFile is {0, 2}.
        l.SystemFile << i;
    }
    return l;
}

QString FindTubeFileOfSystem(const TubeFileListing& listing, const QString& name)
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < listing.Systems.size(); ++i)
        if (listing.Systems[i] == wanted)
            return listing.fileOfSystem(i);
    return QString();
}

int SystemIndexOfFile(const TubeFileListing& listing, const QString& fileName)
{
    for (int i = 0; i < listing.Systems.size(); ++i)
        if (listing.fileOfSystem(i).compare(fileName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TubeSystemNameTaken(const TubeFileListing& listing, const QString& name, const QString& exceptFile)
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < listing.Systems.size(); ++i)
        if (listing.Systems[i] == wanted && listing.fileOfSystem(i).compare(exceptFile, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

QString NewTubeFileName(const QString& folder, int listedFiles)
{
    // With 3 files listed, "0004.rpt" is tried first; the first free number is taken only when
    // that name already exists in any letter case.
    const QString next = TableFileName(QString(), listedFiles + 1, QStringLiteral(".rpt"));
    if (listedFiles + 1 >= 1 && listedFiles + 1 <= 9999 && FindFileNoCase(folder + next).isEmpty())
        return next;
    return FirstFreeTableName(folder, QString(), QStringLiteral(".rpt"));
}

bool LoadTubeFile(const QString& path, QVector<TubeRecord>& records, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The tube table \"%1\" cannot be read.").arg(name);
        return false;
    }
    const QByteArray bytes = f.readAll();
    // Comparing with the file's size refuses a short read as well as a partial record.
    if (bytes.size() != f.size() || bytes.size() % TubeRecord::Size != 0) {
        if (error)
            *error = QStringLiteral("The tube table \"%1\" is damaged: its length (%2 bytes) is not a whole number of "
                                    "146-byte records.")
                         .arg(name)
                         .arg(bytes.size());
        return false;
    }
    // Records are gathered apart and moved in only on success, so `records` stays as it was on
    // failure.
    QVector<TubeRecord> recs;
    for (qsizetype off = 0; off < bytes.size(); off += TubeRecord::Size)
        recs << TubeRecord::fromBytes(bytes.constData() + off);
    records = std::move(recs);
    return true;
}

QByteArray TubeFileBytes(const QVector<TubeRecord>& records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * TubeRecord::Size);
    for (const TubeRecord& r : records)
        bytes += r.toBytes();
    return bytes;
}

bool SaveTubeFile(const QString& path, const QVector<TubeRecord>& records, QString* error)
{
    return WriteTableFile(QStringLiteral("tube table"), path, TubeFileBytes(records), error);
}

void RenumberTubeRecords(QVector<TubeRecord>& records)
{
    // Numbers start at 1, matching the 1-based tube numbers the workbook export writes in column
    // A.
    for (int i = 0; i < records.size(); ++i)
        records[i].RecordNumber = qint16(i + 1);
}
