#include "project/programfolder.h"

#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "platform/settings.h"
#include "platform/tablenumber.h"
#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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
// changed by the user there (edited, its system renamed), and is not given again. A line
// "NAME>Holder" records that a start said NAME was kept out because Holder (the file as it
// is spelled in the folder, so that a later message names it so) holds its system.
const QString kSeededRecord = QStringLiteral("Seeded.lst");

// The most the record can hold: two lines for each of 9999 tables of either kind.
constexpr qint64 kMaxSeededRecordBytes = 4 * 9999 * 24;

// The record of the folder, and what it means.
struct SeededRecord
{
    QString path;         // where it is (the name to create when there is none)
    QSet<QString> names;  // the lines: the shipped names in upper case, a holder as spelled
    QString damage;       // why it cannot be gone by ("" when it can, or there is none)
    bool moveAside = false; // it is no regular file: it is moved out of the way, never read or written through
};

QString SeededRecordPath(const QString& folder)
{
    const QString exact = folder + kSeededRecord;
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return exact;
    const QString found = FindFileNoCase(exact);
    return found.isEmpty() ? exact : found;
}

bool IsSeededLine(const QString& line)
{
    static const QRegularExpression valid(
        QRegularExpression::anchoredPattern(
            QStringLiteral("(\\d{4}\\.RPT|R\\d{4}\\.TBL)(>(\\d{4}\\.RPT|R\\d{4}\\.TBL))?")),
        QRegularExpression::CaseInsensitiveOption);
    return valid.match(line).hasMatch();
}

// The shipped tables of `from` (tube and refrigerant tables), in upper case.
QSet<QString> ShippedTableNames(const QString& from)
{
    QSet<QString> names;
    for (const QString& name : ShippedDataFiles(from))
        if (KindOf(name) != TableKind::None)
            names.insert(name.toUpper());
    return names;
}

// The record of `folder`, read as a regular file only (a link in its place is never followed).
// A record that cannot be gone by (no regular file, too large, empty, a line that names no
// table) counts as holding every shipped table of `from`: none that the folder lacks comes
// back unsaid (a missing one comes back as shipped, and is named, as after a deletion), and
// none is copied in beside a table under its name.
SeededRecord ReadSeededRecord(const QString& from, const QString& folder)
{
    SeededRecord rec;
    rec.path = SeededRecordPath(folder);
    if (!QFileInfo::exists(rec.path) && !QFileInfo(rec.path).isSymLink())
        return rec;
    if (const QString cause = NotOwnFileCause(rec.path); !cause.isEmpty()) {
        rec.damage = cause;
        rec.moveAside = true;
    } else {
        RegularFile f(rec.path);
        if (f.size() > kMaxSeededRecordBytes)
            rec.damage = QStringLiteral("is too large for the record (%1 bytes)").arg(f.size());
        else if (!f.open(QIODevice::ReadOnly))
            rec.damage = QStringLiteral("cannot be read (%1)").arg(f.errorString());
        else if (const QByteArray bytes = f.read(kMaxSeededRecordBytes); bytes.trimmed().isEmpty())
            rec.damage = QStringLiteral("is empty");
        else {
            int row = 0;
            for (const QByteArray& line : bytes.split('\n')) {
                ++row;
                QString name = QString::fromLatin1(line.trimmed());
                const qsizetype holder = name.indexOf(QLatin1Char('>'));
                name = holder < 0 ? name.toUpper() : name.left(holder).toUpper() + name.mid(holder);
                if (name.isEmpty())
                    continue;
                if (!IsSeededLine(name)) {
                    rec.damage = QStringLiteral("holds a line that names no table (line %1: it is damaged)").arg(row);
                    break;
                }
                rec.names.insert(name);
            }
        }
    }
    if (!rec.damage.isEmpty())
        rec.names = ShippedTableNames(from);
    return rec;
}

// A damaged record moved out of the way (or, a regular file, replaced) and a sound one
// written; what was done is added to report.listProblems.
void WriteSeededRecord(const SeededRecord& rec, const QSet<QString>& names, SeedReport& report)
{
    QString done;
    bool write = true;
    const QString shown = QDir::toNativeSeparators(rec.path);
    if (!rec.damage.isEmpty()) {
        QString why;
        const QString aside = SetAside(rec.path, &why);
        if (!aside.isEmpty())
            done = QStringLiteral("it was moved aside as %1 and a new record was written").arg(aside);
        else if (rec.moveAside) {
            done = QStringLiteral("it cannot be moved aside (%1), so the record is not kept until it is moved away").arg(why);
            write = false;
        } else {
            done = QStringLiteral("a new record was written in its place");
        }
        report.listProblems << QStringLiteral("%1, the program folder's record of the shipped tables it was given, %2: "
                                              "%3%4. Every shipped table is taken as given before: one the folder "
                                              "lacks comes back as shipped, and is named.")
                                   .arg(shown, rec.damage, rec.moveAside ? QStringLiteral("nothing was read from it or "
                                                                                          "written through it, and ")
                                                                         : QString(),
                                        done);
    }
    if (!write || names.isEmpty())
        return; // an installation without tables: nothing to record
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    const QString path = rec.damage.isEmpty() ? rec.path : rec.path.left(rec.path.lastIndexOf(QLatin1Char('/')) + 1) + kSeededRecord;
    QString why;
    if (!WriteOwnFileAtomicallyIfChanged(path, sorted.join(QLatin1Char('\n')).toUtf8() + '\n', &why)
        && !rec.damage.isEmpty())
        report.listProblems.last() += QStringLiteral(" The new record could not be written: %1").arg(why);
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
// the folder holds its tube system or refrigerant under another file name (`holder`: the
// user's version of it, renamed, or a copy of it made at an earlier start), or it was given
// before (`givenBefore`, so the user may have renamed it) and tables of its kind cannot be
// read (`unknown`). Nothing is kept out when both are empty.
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

// The line of Seeded.lst that records that a start said `name` was kept out for `holder`
// (spelled as the folder holds it).
QString KeptOutRecord(const QString& name, const QString& holder)
{
    return name.toUpper() + QLatin1Char('>') + holder;
}

// The line of `given` that records the same as `line`, whatever the letter case of its
// holder ("" when none does).
QString RecordedLine(const QSet<QString>& given, const QString& line)
{
    for (const QString& g : given)
        if (g.compare(line, Qt::CaseInsensitive) == 0)
            return g;
    return QString();
}

void ForgetKeptOutRecords(QSet<QString>& given, const QString& name)
{
    const QString prefix = name.toUpper() + QLatin1Char('>');
    for (auto it = given.begin(); it != given.end();)
        it = it->startsWith(prefix) ? given.erase(it) : std::next(it);
}

// The table `name` was kept out for, as recorded in `given` ("" when none was).
QString KeptOutFor(const QSet<QString>& given, const QString& name)
{
    const QString prefix = name.toUpper() + QLatin1Char('>');
    for (const QString& line : given)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}

// The shipped tables of an installation: their bytes, by name.
class ShippedTables
{
public:
    ShippedTables(const QString& from)
    {
        for (const QString& name : ShippedDataFiles(from))
            if (KindOf(name) != TableKind::None)
                m_bytes.insert(name, BytesOf(from + name));
    }
    QByteArray bytes(const QString& name) const { return m_bytes.value(name); }
    QStringList names() const { return m_bytes.keys(); }
    // The shipped table whose copy the file at `path` is, byte for byte ("" when none).
    QString copied(const QString& path) const
    {
        const QByteArray there = BytesOf(path);
        if (there.isEmpty())
            return QString();
        for (auto it = m_bytes.cbegin(); it != m_bytes.cend(); ++it)
            if (it.value() == there)
                return it.key();
        return QString();
    }

private:
    QHash<QString, QByteArray> m_bytes;
};

// Whose copy the table `holder` of `to`, which holds the system of the shipped table `name`,
// truly is: the shipped table as shipped, or the user's own.
QString WhoseCopy(const ShippedTables& shipped, const QString& to, const QString& holder, const QString& name)
{
    return shipped.copied(to + holder) == name ? QStringLiteral("a copy of the shipped table, with its values as shipped")
                                               : QStringLiteral("your version of it");
}

} // namespace

bool MayCopyShippedTable(const QString& shippedFolder, const QString& target, const QString& name)
{
    const QString from = QDir(shippedFolder).absolutePath() + QLatin1Char('/');
    const QString to = QDir(target).absolutePath() + QLatin1Char('/');
    const KeptOut kept = WhyKeptOut(from, to, name, ReadSeededRecord(from, to).names.contains(name.toUpper()));
    return kept.holder.isEmpty() && kept.unknown.isEmpty();
}

void KeepShippedTablesAvailable(const QString& shippedFolder, const QString& target, SeedReport& report)
{
    const QString from = QDir(shippedFolder).absolutePath() + QLatin1Char('/');
    const QString to = QDir(target).absolutePath() + QLatin1Char('/');
    if (from == to)
        return;
    const SeededRecord record = ReadSeededRecord(from, to);
    QSet<QString> given = record.names;
    const QSet<QString> givenBefore = given;
    const ShippedTables shipped(from);
    auto skip = [&report](const QStringList& unread) {
        for (const QString& u : unread)
            if (!report.skipped.contains(u))
                report.skipped << u;
    };
    // Said once for each table that keeps it out.
    auto keptOut = [&](const QString& name, TableKind kind, const KeptOut& kept, const QString& copiedOr) {
        given.insert(name.toUpper());
        const QString line = KeptOutRecord(name, kept.holder);
        if (const QString said = RecordedLine(given, line); !said.isEmpty()) {
            // Said at an earlier start; the holder recorded as the folder spells it now.
            given.remove(said);
            given.insert(line);
            return;
        }
        ForgetKeptOutRecords(given, name);
        given.insert(line);
        report.heldBack << QStringLiteral("%1, the shipped %2 \"%3\", was not copied %4: %5 holds the %2 of that "
                                          "name (%6), and projects of \"%3\" are sized on %5")
                               .arg(name, KindNoun(kind), kept.identity, copiedOr, kept.holder,
                                    WhoseCopy(shipped, to, kept.holder, name));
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
            if (!kept.holder.isEmpty())
                keptOut(name, kind, kept,
                        givenBefore.contains(name.toUpper()) ? QStringLiteral("back") : QStringLiteral("in"));
            continue;
        }
        const QByteArray bytes = shipped.bytes(name);
        if (bytes.isEmpty())
            continue;
        // A table of the user's that cannot be read is named, and never stood in for: it may
        // be the user's own version of this very table.
        if (const QString cause = UnreadableTableCause(there).isEmpty() ? CannotOpenCause(there) : QString();
            !cause.isEmpty()) {
            report.skipped << QFileInfo(there).fileName() + QLatin1Char(' ') + cause;
            continue;
        }
        // What holds the name: a file that is no table to read, a copy of another shipped
        // table put there by an earlier start, or a table of the user's.
        QString nameHeldBy = QStringLiteral("a table of yours");
        if (const QString cause = UnreadableTableCause(there); !cause.isEmpty()) {
            // Left alone, and said; the shipped table is still kept available under a free number.
            report.skipped << QFileInfo(there).fileName() + QLatin1Char(' ') + cause;
            nameHeldBy = QStringLiteral("a file that is no table");
        } else if (BytesOf(there) == bytes) {
            ForgetKeptOutRecords(given, name); // under its name again: a later keeping out is said anew
            given.insert(name.toUpper());
            continue;
        } else if (const QString other = shipped.copied(there); !other.isEmpty()) {
            nameHeldBy = QStringLiteral("a name the shipped %1 \"%2\" holds, copied there at an earlier start")
                             .arg(KindNoun(kind), IdentityOf(kind, from + other));
        } else if (givenBefore.contains(name.toUpper())) {
            ForgetKeptOutRecords(given, name);
            continue; // given before: the user's own version of it now
        }
        const QString identity = IdentityOf(kind, from + name);
        if (identity.isEmpty())
            continue;
        // The folder's own tables of this kind: is the shipped one among them already? One
        // that cannot be read may be it: nothing is copied then, and it is named.
        QStringList unknown;
        const QString holder = TableHolding(kind, to, identity, &unknown);
        if (!holder.isEmpty()) {
            given.insert(name.toUpper());
            // Held under another name than its own: said once.
            if (holder.compare(QFileInfo(there).fileName(), Qt::CaseInsensitive) != 0)
                keptOut(name, kind, KeptOut{identity, holder, {}}, QStringLiteral("in"));
            continue;
        }
        if (!unknown.isEmpty()) {
            skip(unknown);
            continue;
        }
        // Under a free number that no shipped table has: a shipped table the folder lacks for
        // now keeps its own name free to come back under.
        QString why;
        const QStringList passOver = shipped.names();
        const QString free = kind == TableKind::Tube
                                 ? ClaimFreeTableName(to, QString(), QStringLiteral(".rpt"), 1, &why, passOver)
                                 : ClaimFreeTableName(to, QStringLiteral("R"), QStringLiteral(".tbl"), 1, &why, passOver);
        if (!free.isEmpty() && WriteFileAtomically(to + free, bytes, &why)) {
            report.copied << QStringLiteral("%1 (shipped as %2)").arg(free, name);
            report.restored << QStringLiteral("%1: the shipped %2 \"%3\" (shipped as %4, %5); projects of \"%3\" are "
                                              "sized on it")
                                   .arg(free, KindNoun(kind), identity, name,
                                        nameHeldBy.startsWith(QLatin1String("a name")) ? nameHeldBy
                                                                                       : QStringLiteral("a name %1 holds").arg(nameHeldBy));
            given.insert(name.toUpper());
            continue;
        }
        if (!free.isEmpty())
            ReleaseClaimedTable(to + free);
        report.failed << name + QLatin1String(": ") + why;
    }
    // A table copied in by name is given too; one given before was deleted since (or kept out
    // for a table that no longer holds its system), and the start says that it is back as shipped.
    for (const QString& name : std::as_const(report.copied)) {
        const TableKind kind = KindOf(name);
        if (kind == TableKind::None)
            continue;
        if (givenBefore.contains(name.toUpper())) {
            const QString heldBy = KeptOutFor(givenBefore, name);
            const QString heldByNow = FindFileNoCase(to + heldBy);
            report.restored.prepend(heldBy.isEmpty()
                                        ? name
                                        : QStringLiteral("%1: the shipped %2 \"%3\", kept out while %4 held it")
                                              .arg(name, KindNoun(kind), IdentityOf(kind, from + name),
                                                   heldByNow.isEmpty() ? heldBy : QFileInfo(heldByNow).fileName()));
        }
        ForgetKeptOutRecords(given, name);
        given.insert(name.toUpper());
    }
    if (given != givenBefore || !record.damage.isEmpty())
        WriteSeededRecord(record, given, report);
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
    // The settings are read at start too: a file under their name that is not to be opened is
    // said with the folder's lists.
    if (const QString settings = SettingsFileProblem(); !settings.isEmpty())
        report.seed.listProblems << settings;
    return report;
}

void TellProgramFolderProblems(const ProgramFolderReport& report)
{
    if (!report.seed.listProblems.isEmpty())
        MsgBox(QStringLiteral("!! Lists of the Program were found damaged !!") + QLatin1Char('\r')
                   + report.seed.listProblems.join(QLatin1Char('\r')),
               MsgExclamation, ProgramFolderMessageTitle());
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
    return QStringLiteral("!! Shipped Tables were not copied into the Program's Folder: other Tables of the Folder "
                          "hold their Systems !!")
        + QLatin1Char('\r') + seed.heldBack.join(QLatin1Char('\r')) + QLatin1Char('\r')
        + QStringLiteral("... A shipped table comes back as shipped at a later start once no table of the folder "
                         "holds its tube system or refrigerant (your tube system renamed in KANALDEX, your table moved out of "
                         "the folder) ...");
}

QString MissingShippedDataText()
{
    const QStringList missing = ShippedCalculationFilesMissing(InstallationDataFolder(), AppFolderPath());
    if (missing.isEmpty())
        return QString();
    const bool one = missing.size() == 1;
    return QStringLiteral("the shipped data %1 %2 %3 missing from the program folder %4, and the calculation reads %5. "
                          "Start the program again to have %5 copied in from the installation folder %6 (a message "
                          "then says what keeps %5 out), or put %5 back in the program folder.")
        .arg(one ? QStringLiteral("file") : QStringLiteral("files"),
             QStringLiteral("\"%1\"").arg(missing.join(QStringLiteral("\", \""))),
             one ? QStringLiteral("is") : QStringLiteral("are"), QDir::toNativeSeparators(AppFolderPath()),
             one ? QStringLiteral("it") : QStringLiteral("them"), QDir::toNativeSeparators(InstallationDataFolder()));
}
