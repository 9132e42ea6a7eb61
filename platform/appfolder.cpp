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
    const QString list = FindFileNoCase(from + QLatin1String(ShippedListName));
    RegularFile f(list);
    if (!list.isEmpty() && f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray& line : lines)
            add(QString::fromUtf8(line).trimmed());
    } else {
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

SeedReport SeedProgramFolder(const QString& from, const QString& target, const ShippedFileFilter& mayCopy)
{
    SeedReport report;
    const QString source = WithSlash(from);
    const QString to = WithSlash(target);
    if (QDir(source).absolutePath() == QDir(to).absolutePath())
        return report;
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
    text += QLatin1Char('\r') + QStringLiteral("... Projects cannot be opened, calculated or saved there, and a second ")
        + QStringLiteral("copy of the program is not kept out, until the folder can be written ...");
    return text;
}

QString ProgramFolderMessageTitle()
{
    return QStringLiteral("!! ATTENTION !!");
}
