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
    if (IsTubeTableName(name))
        return TableKind::Tube;
    if (IsRefrigerantTableName(name))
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

// Why the table file at `path` cannot be opened ("" when it can): a table of the user's
// that this process may not read (its permissions, another user's file).
QString CannotOpenCause(const QString& path)
{
    RegularFile f(path);
    if (f.open(QIODevice::ReadOnly))
        return QString();
    return QStringLiteral("cannot be read (%1)").arg(f.errorString());
}

// The record of the shipped tables this folder has been given: one file name a line. A
// shipped table recorded here that the folder holds under its name in another form was
// changed by the user there (edited, its system renamed), and is not given again.
const QString kSeededRecord = QStringLiteral("Seeded.lst");

QSet<QString> ReadSeededRecord(const QString& folder)
{
    QSet<QString> names;
    const QString path = FindFileNoCase(folder + kSeededRecord);
    RegularFile f(path);
    if (path.isEmpty() || QFileInfo(path).size() > 64 * 1024 || !f.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (const QString name = QString::fromUtf8(line.trimmed()).toUpper(); !name.isEmpty())
            names.insert(name);
    return names;
}

void WriteSeededRecord(const QString& folder, const QSet<QString>& names)
{
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    const QString found = FindFileNoCase(folder + kSeededRecord);
    WriteFileAtomicallyIfChanged(found.isEmpty() ? folder + kSeededRecord : found,
                                 sorted.isEmpty() ? QByteArray() : sorted.join(QLatin1Char('\n')).toUtf8() + '\n');
}

QString KindNoun(TableKind kind)
{
    return kind == TableKind::Tube ? QStringLiteral("tube system") : QStringLiteral("refrigerant");
}

// The table of `kind` in `to` that holds the tube system or refrigerant `identity` (its
// file name; "" when none does). The folder's tables of that kind that cannot be opened are
// added to *unknown ("name cause"): one of them may be it.
QString TableHolding(TableKind kind, const QString& to, const QString& identity, QStringList* unknown)
{
    const QString pattern = kind == TableKind::Tube ? QStringLiteral("*.rpt") : QStringLiteral("R*.tbl");
    for (const QString& file : ListFilesNoCase(to, pattern)) {
        if (KindOf(file) != kind || !UnreadableTableCause(to + file).isEmpty())
            continue;
        if (const QString cause = CannotOpenCause(to + file); !cause.isEmpty()) {
            if (unknown)
                *unknown << file + QLatin1Char(' ') + cause;
        } else if (IdentityOf(kind, to + file) == identity) {
            return file;
        }
    }
    return QString();
}

// Why the shipped table `name`, which the folder `to` lacks, is kept out of it: a table of
// the folder holds its tube system or refrigerant under another file name (the user's
// version of it, renamed: `holder`), or it was given before (`givenBefore`, so the user may
// have renamed it) and tables of its kind cannot be read (`unknown`). Nothing is kept out
// when both are empty.
struct KeptOut
{
    QString identity;
    QString holder;
    QStringList unknown;
};

KeptOut WhyKeptOut(const QString& from, const QString& to, const QString& name, bool givenBefore)
{
    KeptOut out;
    const TableKind kind = KindOf(name);
    if (kind == TableKind::None || !UnreadableTableCause(from + name).isEmpty())
        return out;
    out.identity = IdentityOf(kind, from + name);
    if (out.identity.isEmpty())
        return out;
    QStringList unknown;
    out.holder = TableHolding(kind, to, out.identity, &unknown);
    if (out.holder.isEmpty() && givenBefore)
        out.unknown = unknown;
    return out;
}

// The line of Seeded.lst that records that a start said `name` was kept out for `holder`.
QString KeptOutRecord(const QString& name, const QString& holder)
{
    return name.toUpper() + QLatin1Char('>') + holder.toUpper();
}

void ForgetKeptOutRecords(QSet<QString>& given, const QString& name)
{
    const QString prefix = name.toUpper() + QLatin1Char('>');
    for (auto it = given.begin(); it != given.end();)
        it = it->startsWith(prefix) ? given.erase(it) : std::next(it);
}

} // namespace

bool MayCopyShippedTable(const QString& shippedFolder, const QString& target, const QString& name)
{
    const QString from = QDir(shippedFolder).absolutePath() + QLatin1Char('/');
    const QString to = QDir(target).absolutePath() + QLatin1Char('/');
    const KeptOut kept = WhyKeptOut(from, to, name, ReadSeededRecord(to).contains(name.toUpper()));
    return kept.holder.isEmpty() && kept.unknown.isEmpty();
}

void KeepShippedTablesAvailable(const QString& shippedFolder, const QString& target, SeedReport& report)
{
    const QString from = QDir(shippedFolder).absolutePath() + QLatin1Char('/');
    const QString to = QDir(target).absolutePath() + QLatin1Char('/');
    if (from == to)
        return;
    QSet<QString> given = ReadSeededRecord(to);
    const QSet<QString> givenBefore = given;
    auto skip = [&report](const QStringList& unread) {
        for (const QString& u : unread)
            if (!report.skipped.contains(u))
                report.skipped << u;
    };
    for (const QString& name : ShippedDataFiles(from)) {
        const TableKind kind = KindOf(name);
        const QString there = FindFileNoCase(to + name);
        if (kind == TableKind::None)
            continue;
        if (there.isEmpty()) {
            // Kept out by the seeding (MayCopyShippedTable), or a copy that failed.
            const KeptOut kept = WhyKeptOut(from, to, name, givenBefore.contains(name.toUpper()));
            skip(kept.unknown);
            if (kept.holder.isEmpty())
                continue;
            given.insert(name.toUpper());
            const QString record = KeptOutRecord(name, kept.holder);
            if (given.contains(record))
                continue; // said at an earlier start
            ForgetKeptOutRecords(given, name);
            given.insert(record);
            report.heldBack << QStringLiteral("%1, the shipped %2 \"%3\", was not copied %4: %5 holds the %2 of that "
                                              "name (your version of it), and projects of \"%3\" are sized on %5")
                                   .arg(name, KindNoun(kind), kept.identity,
                                        givenBefore.contains(name.toUpper()) ? QStringLiteral("back")
                                                                             : QStringLiteral("in"),
                                        kept.holder);
            continue;
        }
        ForgetKeptOutRecords(given, name); // under its name again: a later keeping out is said anew
        const QByteArray shipped = BytesOf(from + name);
        if (shipped.isEmpty())
            continue;
        // A table of the user's that cannot be read is named, and never stood in for: it may
        // be the user's own version of this very table.
        if (const QString cause = UnreadableTableCause(there).isEmpty() ? CannotOpenCause(there) : QString();
            !cause.isEmpty()) {
            report.skipped << QFileInfo(there).fileName() + QLatin1Char(' ') + cause;
            continue;
        }
        // A file under a table's name that is no file to read is left alone, and said; the
        // shipped table is still kept available under a free number.
        if (const QString cause = UnreadableTableCause(there); !cause.isEmpty())
            report.skipped << QFileInfo(there).fileName() + QLatin1Char(' ') + cause;
        else if (BytesOf(there) == shipped) {
            given.insert(name.toUpper());
            continue;
        } else if (givenBefore.contains(name.toUpper())) {
            continue; // given before: the user's own version of it now
        }
        const QString identity = IdentityOf(kind, from + name);
        if (identity.isEmpty())
            continue;
        // The folder's own tables of this kind: is the shipped one among them already? One
        // that cannot be read may be it: nothing is copied then, and it is named.
        QStringList unknown;
        const bool present = !TableHolding(kind, to, identity, &unknown).isEmpty();
        if (present) {
            given.insert(name.toUpper());
            continue;
        }
        if (!unknown.isEmpty()) {
            skip(unknown);
            continue;
        }
        QString why;
        const QString free = kind == TableKind::Tube ? ClaimFreeTableName(to, QString(), QStringLiteral(".rpt"), 1, &why)
                                                     : ClaimFreeTableName(to, QStringLiteral("R"), QStringLiteral(".tbl"), 1, &why);
        if (!free.isEmpty() && WriteFileAtomically(to + free, shipped, &why)) {
            report.copied << QStringLiteral("%1 (shipped as %2)").arg(free, name);
            report.restored << QStringLiteral("%1: the shipped %2 \"%3\" (shipped as %4, a name a table of yours holds); "
                                              "projects of \"%3\" are sized on it")
                                   .arg(free, KindNoun(kind), identity, name);
            given.insert(name.toUpper());
            continue;
        }
        if (!free.isEmpty())
            ReleaseClaimedTable(to + free);
        report.failed << name + QLatin1String(": ") + why;
    }
    // A table copied in by name is given too; one given before was deleted since, and the
    // start says that it is back as shipped.
    for (const QString& name : std::as_const(report.copied)) {
        if (KindOf(name) == TableKind::None)
            continue;
        if (givenBefore.contains(name.toUpper()))
            report.restored.prepend(name);
        given.insert(name.toUpper());
    }
    if (given != givenBefore)
        WriteSeededRecord(to, given);
}

ProgramFolderReport PrepareSuiteProgramFolder()
{
    static QMutex mutex;
    static QSet<QString> done;
    const QString shipped = InstallationDataFolder();
    ProgramFolderReport report = PrepareProgramFolder(
        [&shipped](const QString& name) { return MayCopyShippedTable(shipped, AppFolderPath(), name); });
    QMutexLocker lock(&mutex);
    if (report.writable && !done.contains(report.folder)) {
        KeepShippedTablesAvailable(shipped, report.folder, report.seed);
        done.insert(report.folder);
    }
    return report;
}

void TellProgramFolderProblems(const ProgramFolderReport& report)
{
    if (!report.writable)
        MsgBox(ProgramFolderNotWritableText(report), MsgExclamation, ProgramFolderMessageTitle());
    else if (!report.seed.skipped.isEmpty())
        MsgBox(QStringLiteral("!! Files of the Program's Folder under a Table's Name were left unread !!") + QLatin1Char('\r')
                   + report.seed.skipped.join(QLatin1Char('\r')),
               MsgExclamation, ProgramFolderMessageTitle());
    if (report.writable && !report.seed.restored.isEmpty())
        MsgBox(ShippedTablesCopiedText(report.seed), MsgInformation, ProgramFolderMessageTitle());
    if (report.writable && !report.seed.heldBack.isEmpty())
        MsgBox(ShippedTablesKeptOutText(report.seed), MsgInformation, ProgramFolderMessageTitle());
    if (report.writable && !report.seed.failed.isEmpty())
        MsgBox(QStringLiteral("!! Shipped Tables could not be copied into the Program's Folder !!") + QLatin1Char('\r')
                   + report.seed.failed.join(QLatin1Char('\r')),
               MsgExclamation, ProgramFolderMessageTitle());
}

QString ShippedTablesCopiedText(const SeedReport& seed)
{
    return QStringLiteral("!! Shipped Tables were copied into the Program's Folder, with their values as shipped !!")
        + QLatin1Char('\r') + seed.restored.join(QLatin1Char('\r')) + QLatin1Char('\r')
        + QStringLiteral("... A shipped table you had changed and deleted comes back as shipped: enter your changes "
                         "again if you need them ...");
}

QString ShippedTablesKeptOutText(const SeedReport& seed)
{
    return QStringLiteral("!! Shipped Tables were not copied into the Program's Folder: Tables of yours hold their "
                          "Systems !!")
        + QLatin1Char('\r') + seed.heldBack.join(QLatin1Char('\r')) + QLatin1Char('\r')
        + QStringLiteral("... A shipped table comes back as shipped at a later start once no table of the folder "
                         "holds its tube system or refrigerant (your tube system renamed in KANALDEX, your table moved out of "
                         "the folder) ...");
}
