#include "project/programfolder.h"

#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "platform/tablenumber.h"
#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

namespace {

enum class TableKind { None, Tube, Refrigerant };

TableKind KindOf(const QString& name)
{
    static const QRegularExpression tube(QStringLiteral("^\\d{4}\\.rpt$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ref(QStringLiteral("^R\\d{4}\\.tbl$"), QRegularExpression::CaseInsensitiveOption);
    if (tube.match(name).hasMatch())
        return TableKind::Tube;
    if (ref.match(name).hasMatch())
        return TableKind::Refrigerant;
    return TableKind::None;
}

// What a table is to its users: the tube system's name, or the refrigerant's ("" when the
// file is no readable table of its kind).
QString IdentityOf(TableKind kind, const QString& path)
{
    if (kind == TableKind::Tube) {
        QVector<TubeRecord> recs;
        return ReadTubeTable(path, recs) ? recs.first().PipeType.trimmed() : QString();
    }
    QVector<RefrigerantRecord> rows;
    return ReadRefrigerantTable(path, rows) ? rows.first().RefKind.trimmed() : QString();
}

// The most a table file of either kind can hold: 9999 rows of the longer record.
constexpr qint64 kMaxTableBytes = qint64(9999) * qMax(TubeRecord::Size, RefrigerantRecord::Size);

// Why the file at `path` is not read as a table ("" when it can be): a named pipe would
// block the start, a device or a huge file would be read without end.
QString UnreadableTableCause(const QString& path)
{
    if (const QString cause = NotRegularFileCause(path); !cause.isEmpty())
        return cause;
    const qint64 size = QFileInfo(path).size();
    if (size > kMaxTableBytes)
        return QStringLiteral("is too large for a table (%1 bytes; a table holds at most %2)").arg(size).arg(kMaxTableBytes);
    return QString();
}

QByteArray BytesOf(const QString& path)
{
    RegularFile f(path);
    if (!UnreadableTableCause(path).isEmpty() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(kMaxTableBytes);
}

} // namespace

void KeepShippedTablesAvailable(const QString& shippedFolder, const QString& target, SeedReport& report)
{
    const QString from = QDir(shippedFolder).absolutePath() + QLatin1Char('/');
    const QString to = QDir(target).absolutePath() + QLatin1Char('/');
    if (from == to)
        return;
    for (const QString& name : ShippedDataFiles(from)) {
        const TableKind kind = KindOf(name);
        const QString there = FindFileNoCase(to + name);
        if (kind == TableKind::None || there.isEmpty())
            continue;
        const QByteArray shipped = BytesOf(from + name);
        if (shipped.isEmpty())
            continue;
        // A file under a table's name that is no file to read is left alone, and said; the
        // shipped table is still kept available under a free number.
        if (const QString cause = UnreadableTableCause(there); !cause.isEmpty())
            report.skipped << QFileInfo(there).fileName() + QLatin1Char(' ') + cause;
        else if (BytesOf(there) == shipped)
            continue;
        const QString identity = IdentityOf(kind, from + name);
        if (identity.isEmpty())
            continue;
        // The folder's own tables of this kind: is the shipped one among them already?
        bool present = false;
        const QString pattern = kind == TableKind::Tube ? QStringLiteral("*.rpt") : QStringLiteral("R*.tbl");
        for (const QString& file : ListFilesNoCase(to, pattern))
            if (KindOf(file) == kind && UnreadableTableCause(to + file).isEmpty() && IdentityOf(kind, to + file) == identity) {
                present = true;
                break;
            }
        if (present)
            continue;
        QString why;
        const QString free = kind == TableKind::Tube ? ClaimFreeTableName(to, QString(), QStringLiteral(".rpt"), 1, &why)
                                                     : ClaimFreeTableName(to, QStringLiteral("R"), QStringLiteral(".tbl"), 1, &why);
        if (!free.isEmpty() && WriteFileAtomically(to + free, shipped, &why)) {
            report.copied << QStringLiteral("%1 (shipped as %2)").arg(free, name);
            continue;
        }
        if (!free.isEmpty())
            ReleaseClaimedTable(to + free);
        report.failed << name + QLatin1String(": ") + why;
    }
}

ProgramFolderReport PrepareSuiteProgramFolder()
{
    static QMutex mutex;
    static QSet<QString> done;
    ProgramFolderReport report = PrepareProgramFolder();
    QMutexLocker lock(&mutex);
    if (report.writable && !done.contains(report.folder)) {
        KeepShippedTablesAvailable(InstallationDataFolder(), report.folder, report.seed);
        done.insert(report.folder);
    }
    return report;
}

void TellProgramFolderProblems(const ProgramFolderReport& report)
{
    if (!report.writable)
        MsgBox(ProgramFolderNotWritableText(report), MsgExclamation, ProgramFolderMessageTitle());
    else if (!report.seed.skipped.isEmpty())
        MsgBox(QStringLiteral("!! Files of the Program's Folder that are no Tables were left unread !!") + QLatin1Char('\r')
                   + report.seed.skipped.join(QLatin1Char('\r')),
               MsgExclamation, ProgramFolderMessageTitle());
    if (report.writable && !report.seed.failed.isEmpty())
        MsgBox(QStringLiteral("!! Shipped Tables could not be copied into the Program's Folder !!") + QLatin1Char('\r')
                   + report.seed.failed.join(QLatin1Char('\r')),
               MsgExclamation, ProgramFolderMessageTitle());
}
