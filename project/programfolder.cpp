#include "project/programfolder.h"

#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/savefile.h"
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

QByteArray BytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString FreeName(TableKind kind, const QString& folder)
{
    for (int n = 1; n <= 9999; ++n) {
        const QString digits = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        const QString name = kind == TableKind::Tube ? digits + QStringLiteral(".rpt")
                                                     : QStringLiteral("R") + digits + QStringLiteral(".tbl");
        if (FindFileNoCase(folder + name).isEmpty())
            return name;
    }
    return QString();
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
        if (shipped.isEmpty() || BytesOf(there) == shipped)
            continue;
        const QString identity = IdentityOf(kind, from + name);
        if (identity.isEmpty())
            continue;
        // The folder's own tables of this kind: is the shipped one among them already?
        bool present = false;
        const QString pattern = kind == TableKind::Tube ? QStringLiteral("*.rpt") : QStringLiteral("R*.tbl");
        for (const QString& file : ListFilesNoCase(to, pattern))
            if (KindOf(file) == kind && IdentityOf(kind, to + file) == identity) {
                present = true;
                break;
            }
        if (present)
            continue;
        const QString free = FreeName(kind, to);
        QString why = QStringLiteral("no table number from 0001 to 9999 is free");
        if (!free.isEmpty() && WriteFileAtomically(to + free, shipped, &why)) {
            report.copied << QStringLiteral("%1 (shipped as %2)").arg(free, name);
            continue;
        }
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
    else if (!report.seed.failed.isEmpty())
        MsgBox(QStringLiteral("!! Shipped Tables could not be copied into the Program's Folder !!") + QLatin1Char('\r')
                   + report.seed.failed.join(QLatin1Char('\r')),
               MsgExclamation, ProgramFolderMessageTitle());
}
