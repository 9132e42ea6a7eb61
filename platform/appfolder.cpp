#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>

namespace {

QString WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.symLinkTarget();
    return target.isEmpty() ? QDir::currentPath() : QFileInfo(target).absolutePath();
}

// The kinds of the shipped data files, for an installation without its list.
bool IsShippedKind(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("COPPER.TBL") || upper == QLatin1String("FERROUS.TBL")
        || upper == QLatin1String("MATERIAL.MTR") || upper.startsWith(QLatin1String("MTOE")))
        return true;
    if (upper.endsWith(QLatin1String(".RPT")))
        return true;
    return upper.startsWith(QLatin1Char('R')) && upper.endsWith(QLatin1String(".TBL"));
}

// A plain data file: no executable, lock, settings or hidden file.
bool IsPlainDataFile(const QFileInfo& fi)
{
    if (!fi.isFile() || fi.isExecutable())
        return false;
    const QString lower = fi.fileName().toLower();
    return !lower.endsWith(QStringLiteral(".lock")) && !lower.endsWith(QStringLiteral(".ini"))
        && !lower.startsWith(QLatin1Char('.'));
}

} // namespace

bool FolderIsWritable(const QString& folder, QString* cause)
{
    if (!QFileInfo(folder).isDir()) {
        if (cause)
            *cause = QStringLiteral("The folder does not exist.");
        return false;
    }
    QTemporaryFile probe(WithSlash(folder) + QStringLiteral(".duvalon-probe-XXXXXX"));
    if (probe.open())
        return true;
    if (cause)
        *cause = probe.errorString();
    return false;
}

QString InstallationDataFolder()
{
    const QByteArray env = qgetenv("DUVALON_SHIPPED_FOLDER");
    if (!env.isEmpty())
        return WithSlash(QDir(QString::fromLocal8Bit(env)).absolutePath());
    return WithSlash(QDir(ExecutableFolder()).absolutePath());
}

QStringList KnownShippedFiles()
{
    return QString::fromUtf8(DUVALON_KNOWN_SHIPPED).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

namespace {

// The most the installation's list can hold: a few dozen names of a few bytes each.
constexpr qint64 kMaxShippedListBytes = 1024 * 1024;

// The installation's list read: the names it gives, or (`read` false) none to go by, and
// what is wrong with it to say at start ("" when nothing is).
struct ShippedList
{
    bool read = false;
    QStringList names;
    QString problem;
};

// Whether the folder `from` holds one of the shipped files this build knows, as a file.
bool HoldsKnownShippedFile(const QString& from)
{
    for (const QString& name : KnownShippedFiles())
        if (const QString found = FindFileNoCase(from + name); !found.isEmpty() && IsPlainDataFile(QFileInfo(found)))
            return true;
    return false;
}

ShippedList ReadShippedList(const QString& from)
{
    ShippedList list;
    const QString path = FindFileNoCase(from + QLatin1String(ShippedListName));
    auto damaged = [&](const QString& what) {
        list.problem = QStringLiteral("%1 %2").arg(QDir::toNativeSeparators(path.isEmpty() ? from + QLatin1String(ShippedListName) : path), what);
        return list;
    };
    if (path.isEmpty()) {
        // A folder with no shipped file either is no installation: nothing to copy, nothing to say.
        return HoldsKnownShippedFile(from) ? damaged(QStringLiteral("is missing")) : list;
    }
    if (const QString cause = NotRegularFileCause(path); !cause.isEmpty())
        return damaged(cause);
    RegularFile f(path);
    if (f.size() > kMaxShippedListBytes)
        return damaged(QStringLiteral("is too large for the list (%1 bytes)").arg(f.size()));
    if (!f.open(QIODevice::ReadOnly))
        return damaged(QStringLiteral("cannot be read (%1)").arg(f.errorString()));
    const QByteArray bytes = f.read(kMaxShippedListBytes);
    if (bytes.trimmed().isEmpty())
        return damaged(QStringLiteral("is empty"));
    for (const char c : bytes)
        if ((uchar(c) < 0x20 && c != '\n' && c != '\r' && c != '\t') || uchar(c) == 0x7F)
            return damaged(QStringLiteral("holds bytes that are no file names (it is damaged)"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return damaged(QStringLiteral("holds bytes that are no file names (it is damaged)"));
    bool any = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (name.isEmpty())
            continue;
        list.names << name;
        if (!name.contains(QLatin1Char('/')) && !FindFileNoCase(from + name).isEmpty())
            any = true;
    }
    if (!any) {
        list.names.clear();
        return damaged(QStringLiteral("names none of the files of its folder"));
    }
    list.read = true;
    return list;
}

} // namespace

QString ShippedListProblem(const QString& shippedFolder)
{
    return ReadShippedList(WithSlash(shippedFolder)).problem;
}

QStringList ShippedDataFiles(const QString& shippedFolder)
{
    const QString from = WithSlash(shippedFolder);
    QStringList names;
    auto add = [&](const QString& name) {
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || names.contains(name, Qt::CaseInsensitive))
            return;
        const QString found = FindFileNoCase(from + name);
        if (!found.isEmpty() && IsPlainDataFile(QFileInfo(found)))
            names << QFileInfo(found).fileName();
    };
    const ShippedList list = ReadShippedList(from);
    if (list.read) {
        for (const QString& name : list.names)
            add(name);
    } else {
        // No list to go by: the files this build ships, then any other file of their kinds.
        for (const QString& name : KnownShippedFiles())
            add(name);
        const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& fi : entries)
            if (IsShippedKind(fi.fileName()))
                add(fi.fileName());
    }
    add(QLatin1String(ManualFileName));
    add(QLatin1String(ClientListName));
    // The report templates of the print dialog.
    const QFileInfoList templates = QDir(from).entryInfoList({QStringLiteral("*.dvt")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& fi : templates)
        add(fi.fileName());
    add(QLatin1String(PrintMasterDatabaseName));
    return names;
}

bool IsCalculationDataFile(const QString& name)
{
    const QString upper = name.toUpper();
    return upper == QLatin1String("COPPER.TBL") || upper == QLatin1String("FERROUS.TBL")
        || upper == QLatin1String("VISCOSITY.CSV") || upper.startsWith(QLatin1String("MTOE"));
}

QStringList ShippedCalculationFilesMissing(const QString& shippedFolder, const QString& target)
{
    QStringList missing;
    const QString from = WithSlash(shippedFolder);
    const QString to = WithSlash(target);
    if (QDir(from).absolutePath() == QDir(to).absolutePath())
        return missing;
    // This runs before every calculation: the installation's calculation files are worked out
    // again only when its folder or its list has changed since (a file added, removed or
    // renamed there changes the folder's time).
    struct Known
    {
        QString stamp;
        QStringList names;
    };
    static QMutex lock;
    static QHash<QString, Known> known;
    const auto timeOf = [](const QString& path) {
        const QFileInfo fi(path);
        return fi.exists() ? QString::number(fi.lastModified().toMSecsSinceEpoch()) + QLatin1Char('/')
                + QString::number(fi.size())
                           : QStringLiteral("-");
    };
    const QString stamp = timeOf(from) + QLatin1Char(' ') + timeOf(from + QLatin1String(ShippedListName));
    QStringList names;
    {
        QMutexLocker held(&lock);
        const auto it = known.constFind(from);
        if (it != known.constEnd() && it->stamp == stamp) {
            names = it->names;
        } else {
            for (const QString& name : ShippedDataFiles(from))
                if (IsCalculationDataFile(name))
                    names << name;
            known.insert(from, Known{stamp, names});
        }
    }
    for (const QString& name : std::as_const(names)) {
        // A link that leads nowhere is no table either.
        const QString there = FindFileNoCase(to + name);
        if (there.isEmpty() || !QFileInfo::exists(there))
            missing << name;
    }
    return missing;
}

SeedReport SeedProgramFolder(const QString& from, const QString& target, const ShippedFileFilter& mayCopy)
{
    SeedReport report;
    const QString source = WithSlash(from);
    const QString to = WithSlash(target);
    if (QDir(source).absolutePath() == QDir(to).absolutePath())
        return report;
    if (const QString problem = ShippedListProblem(source); !problem.isEmpty())
        report.listProblems << QStringLiteral("The list of the shipped files %1: the program folder was completed from "
                                              "the shipped files this program knows by name instead. Install the "
                                              "program again to mend the list.")
                                   .arg(problem);
    for (const QString& name : ShippedDataFiles(source)) {
        // Never overwrite what the user already has. An empty file under the name holds
        // nothing of the user's: a copy that failed on a full disk; it is copied again.
        const QString there = FindFileNoCase(to + name);
        const QFileInfo found(there);
        const bool emptyLeftOver = !there.isEmpty() && found.isFile() && !found.isSymLink() && found.size() == 0;
        if (!there.isEmpty() && !emptyLeftOver)
            continue;
        if (mayCopy && !mayCopy(name))
            continue;
        RegularFile in(source + name);
        QString why;
        if (!in.open(QIODevice::ReadOnly)) {
            why = in.errorString();
        } else {
            const QByteArray data = in.readAll();
            if (emptyLeftOver && data.isEmpty())
                continue;
            WriteFileAtomically(emptyLeftOver ? there : to + name, data, &why);
        }
        if (!why.isEmpty()) {
            report.failed << name + QLatin1String(": ") + why;
            continue;
        }
        QFile(emptyLeftOver ? there : to + name)
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        report.copied << name;
    }
    return report;
}

namespace {

// What seeding the per-user folder did when it was first resolved: told at the start
// (PrepareProgramFolder).
SeedReport& ResolvedFolderSeed()
{
    static SeedReport report;
    return report;
}

QString ResolveWithoutOverride()
{
    const QString exeFolder = ExecutableFolder();
    if (FolderIsWritable(exeFolder))
        return WithSlash(QDir(exeFolder).absolutePath());

    QString data = SuiteDataFolder();
    QDir().mkpath(data);
    data = WithSlash(QDir(data).absolutePath());
    // A folder met for the first time is seeded at once. One that holds files already is
    // completed by the program's start (PrepareProgramFolder), which asks before a shipped
    // table comes back beside the user's own version of it.
    if (QDir(data).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        ResolvedFolderSeed() = SeedProgramFolder(InstallationDataFolder(), data);
    return data;
}

} // namespace

QString SuiteDataFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return WithSlash(base) + QStringLiteral("Duvalon/");
}

QString AppFolderPath()
{
    const QByteArray env = qgetenv("DUVALON_APP_FOLDER");
    if (!env.isEmpty()) {
        const QString folder = QDir(QString::fromLocal8Bit(env)).absolutePath();
        QDir().mkpath(folder);
        return WithSlash(folder);
    }
    static QMutex mutex;
    static QString resolved;
    QMutexLocker lock(&mutex);
    if (resolved.isEmpty())
        resolved = ResolveWithoutOverride();
    return resolved;
}

QString AppFile(const QString& name)
{
    const QString folder = AppFolderPath();
    const QString found = FindFileNoCase(folder + name);
    return found.isEmpty() ? folder + name : found;
}

ProgramFolderReport PrepareProgramFolder(const ShippedFileFilter& mayCopy)
{
    static QMutex mutex;
    static QHash<QString, ProgramFolderReport> done;
    QMutexLocker lock(&mutex);
    const QString folder = AppFolderPath();
    const auto it = done.constFind(folder);
    if (it != done.constEnd())
        return *it;
    ProgramFolderReport report;
    report.folder = folder;
    report.writable = FolderIsWritable(folder, &report.cause);
    if (report.writable)
        report.seed = SeedProgramFolder(InstallationDataFolder(), folder, mayCopy);
    // Copied in when the folder was resolved: reported all the same (a restored table among
    // them is found by KeepShippedTablesAvailable).
    SeedReport& resolved = ResolvedFolderSeed();
    report.seed.copied = resolved.copied + report.seed.copied;
    report.seed.failed = resolved.failed + report.seed.failed;
    for (const QString& problem : std::as_const(resolved.listProblems))
        if (!report.seed.listProblems.contains(problem))
            report.seed.listProblems.prepend(problem);
    resolved = SeedReport();
    done.insert(folder, report);
    return report;
}

QString ProgramFolderNotWritableText(const ProgramFolderReport& report)
{
    QString text = QStringLiteral("!! The Program's Folder cannot be written !!") + QLatin1Char('\r')
        + QDir::toNativeSeparators(report.folder);
    if (!report.cause.isEmpty())
        text += QLatin1Char('\r') + report.cause;
    // What cannot be done there is the program's own: the library editors keep tables.
    const QString program = QCoreApplication::applicationName();
    const bool editor = program == QLatin1String("KANALDEX") || program == QLatin1String("Kryons");
    text += QLatin1Char('\r')
        + (editor ? QStringLiteral("... Its tables are shown for reading only: none is stored, inserted, deleted, ")
                        + QStringLiteral("imported or filled there until the folder can be written ...")
                  : QStringLiteral("... Projects cannot be opened, calculated or saved there, and a second ")
                        + QStringLiteral("copy of the program is not kept out, until the folder can be written ..."));
    return text;
}

QString ProgramFolderMessageTitle()
{
    return QStringLiteral("!! ATTENTION !!");
}
