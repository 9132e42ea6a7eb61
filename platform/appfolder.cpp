#include "platform/appfolder.h"
#include "platform/filelookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A folder counts as writable only when a file can really be created in it
// (permission bits alone say nothing about read-only mounts).
bool FolderIsWritable(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(WithSlash(folder) + QStringLiteral(".duvalon-probe-XXXXXX"));
    return probe.open();
}

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.symLinkTarget();
    return target.isEmpty() ? QDir::currentPath() : QFileInfo(target).absolutePath();
}

// Shipped files are the plain data files beside the executable: executables,
// lock files and the settings file are not copied.
bool IsShippedDataFile(const QFileInfo& fi)
{
    if (!fi.isFile() || fi.isExecutable())
        return false;
    const QString lower = fi.fileName().toLower();
    return !lower.endsWith(QStringLiteral(".lock")) && !lower.endsWith(QStringLiteral(".ini"))
        && !lower.startsWith(QLatin1Char('.'));
}

} // namespace

void SeedProgramFolder(const QString& from, const QString& target)
{
    const QString to = WithSlash(target);
    const QDir source(from);
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Readable);
    for (const QFileInfo& fi : entries) {
        if (!IsShippedDataFile(fi))
            continue;
        if (!FindFileNoCase(to + fi.fileName()).isEmpty())
            continue; // never overwrite what the user already has
        QFile::copy(fi.absoluteFilePath(), to + fi.fileName());
        QFile(to + fi.fileName()).setPermissions(QFile::ReadOwner | QFile::WriteOwner
                                                 | QFile::ReadGroup | QFile::ReadOther);
    }
}

namespace {

QString ResolveWithoutOverride()
{
    const QString exeFolder = ExecutableFolder();
    if (FolderIsWritable(exeFolder))
        return WithSlash(QDir(exeFolder).absolutePath());

    QString data = SuiteDataFolder();
    QDir().mkpath(data);
    data = WithSlash(QDir(data).absolutePath());
    SeedProgramFolder(exeFolder, data);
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
