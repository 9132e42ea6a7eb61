/*
 * Supplies the storage view and the file copy used to copy project files to a chosen volume.
 * QtStorage lists volumes through QStorageInfo, with the home volume first and pseudo and system
 * mounts left out, and finds the volume that holds a path. CurrentStorage returns the provider set
 * by SetStorageProvider, or else the static QtStorage. CheckCopySpace, CopyPercent and the text
 * helpers turn byte counts into a space verdict and progress texts, and CopyProjectFile copies one
 * file through AtomicFileWriter.
 */
#include "project/projectcopy.h"

#include "platform/savefile.h"

#include "common/helpers.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cmath>

StorageProvider::~StorageProvider() = default;

namespace {

// Refuses volumes that are not ready, whose file-system type is in the pseudo list, or whose mount
// root lies under a system path; anything else counts as a user volume.
bool UserVolume(const QStorageInfo& s)
{
    if (!s.isValid() || !s.isReady())
        return false;
    const QByteArray type = s.fileSystemType();
    static const char* const pseudo[] = {"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2",
                                         "securityfs", "pstore", "bpf", "debugfs", "tracefs", "configfs",
                                         "fusectl", "mqueue", "hugetlbfs", "autofs", "binfmt_misc", "overlay",
                                         "squashfs", "nsfs", "efivarfs", "ramfs", "rpc_pipefs"};
    for (const char* p : pseudo)
        if (type == p)
            return false;
    const QString root = s.rootPath();
    if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys"))
        || root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run/user"))
        || root.startsWith(QLatin1String("/snap")) || root == QLatin1String("/boot/efi"))
        return false;
    return true;
}

// The name is the root path, with the display name in brackets when it differs, e.g. "/media/usb
// [DATA]". Sizes are -1 when the volume is not ready, and a volume counts as removable only when
// mounted under /media/ or /run/media/.
VolumeInfo ToVolume(const QStorageInfo& s)
{
    VolumeInfo v;
    v.root = AddBackslash(s.rootPath());
    v.name = s.displayName();
    if (v.name.isEmpty() || v.name == s.rootPath())
        v.name = s.rootPath();
    else
        v.name = s.rootPath() + QStringLiteral("  [") + v.name + QLatin1Char(']');
    v.ready = s.isValid() && s.isReady();
    v.totalBytes = v.ready ? s.bytesTotal() : -1;
    v.freeBytes = v.ready ? s.bytesAvailable() : -1;
    const QString root = s.rootPath();
    v.removable = root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"));
    return v;
}

class QtStorage : public StorageProvider
{
public:
    QVector<VolumeInfo> volumes() const override
    {
        QVector<VolumeInfo> out;
        // seen holds the roots listed so far, so the home volume is not listed a second time.
        QStringList seen;
        // The home folder's volume first: the default destination lives there.
        const QStorageInfo home(QDir::homePath());
        if (home.isValid()) {
            out.append(ToVolume(home));
            seen.append(home.rootPath());
        }
        for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
            if (!UserVolume(s) || seen.contains(s.rootPath()))
                continue;
            seen.append(s.rootPath());
            out.append(ToVolume(s));
        }
        return out;
    }

    VolumeInfo volumeOf(const QString& path) const override
    {
        QString p = QDir::cleanPath(path);
        // Walks up to the nearest existing ancestor, since QStorageInfo needs an existing path,
        // and stops at the top when path() returns the path unchanged.
        while (!p.isEmpty() && !QFileInfo::exists(p)) {
            const QString up = QFileInfo(p).path();
            if (up == p)
                break;
            p = up;
        }
        const QStorageInfo s(p.isEmpty() ? QStringLiteral("/") : p);
        VolumeInfo v = ToVolume(s);
        // An invalid QStorageInfo yields a volume marked not ready.
        if (!s.isValid())
            v.ready = false;
        return v;
    }
};

// Stored as given and never deleted here; passing nullptr goes back to the system storage.
StorageProvider* g_provider = nullptr;

} // namespace

StorageProvider& SystemStorage()
{
    static QtStorage storage;
    return storage;
}

StorageProvider& CurrentStorage()
{
    return g_provider ? *g_provider : SystemStorage();
}

void SetStorageProvider(StorageProvider* provider)
{
    g_provider = provider;
}

QString CopyDestinationFolder(const QString& destinationDir)
{
    // Appends the fixed subfolder to the destination; trimmed strips whitespace around the whole
    // path.
    return (AddBackslash(destinationDir) + QStringLiteral("NAVO-TELMARO/DVFILES/")).trimmed();
}

SpaceCheck CheckCopySpace(const VolumeInfo& volume, qint64 totalBytes)
{
    // A volume that is not ready counts as size -1, so any request, even one of 0 bytes, gets
    // VolumeTooSmall.
    const qint64 size = volume.ready ? volume.totalBytes : -1;
    const qint64 free = volume.ready ? volume.freeBytes : -1;
    if (size < totalBytes)
        return SpaceCheck::VolumeTooSmall;
    if (free < totalBytes)
        return SpaceCheck::NotEnoughFree;
    return SpaceCheck::Ok;
}

QString GroupedNumber(qint64 value)
{
    return FormatGrouped(double(value), 0);
}

double CopyPercent(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0.0;
    const double p = double(done) / double(total) * 100.0;
    // Rounded half up to two decimals: 1 of 3 gives 33.33, and a total of 0 or less gives 0.
    return std::floor(p * 100.0 + 0.5) / 100.0;
}

QString BarValueText(qint64 done, qint64 total)
{
    return GroupedNumber(done) + QStringLiteral(" από < ") + GroupedNumber(total) + QStringLiteral(" >");
}

QString PercentText(qint64 done, qint64 total)
{
    return NumberToText(CopyPercent(done, total)) + QStringLiteral(" %");
}

bool MakeFolderPath(const QString& path)
{
    // The isDir test confirms that the path ends up as a folder.
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

// Returns NoFolder, before the source is looked at, when the destination folder is missing, and
// SkippedSame when the target resolves to the source itself. error is set only with Failed and may
// be null.
CopyFileStatus CopyProjectFile(const QString& source, const QString& destinationFolder, QString* error)
{
    const QFileInfo src(source);
    const QString folder = AddBackslash(destinationFolder);
    const QString target = folder + src.fileName();
    if (!QFileInfo(folder).isDir())
        return CopyFileStatus::NoFolder;
    if (!src.isFile()) {
        if (error)
            *error = QStringLiteral("the file is not there");
        return CopyFileStatus::Failed;
    }
    const QFileInfo dst(target);
    if (dst.exists() && dst.canonicalFilePath() == src.canonicalFilePath())
        return CopyFileStatus::SkippedSame;

    RegularFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return CopyFileStatus::Failed;
    }
    // Written under a temporary name in the destination folder and renamed over any
    // file of the name only once complete.
    AtomicFileWriter out(target);
    if (!out.open()) {
        if (error)
            *error = out.errorString();
        return CopyFileStatus::Failed;
    }
    while (!in.atEnd()) {
        // Reads 64 KiB at a time; an empty read that carries an error cancels the pending write.
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            if (error)
                *error = in.errorString();
            out.cancel();
            return CopyFileStatus::Failed;
        }
        if (!out.write(chunk)) {
            if (error)
                *error = out.errorString();
            return CopyFileStatus::Failed;
        }
    }
    // Only commit puts the finished file under the target name.
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return CopyFileStatus::Failed;
    }
    return CopyFileStatus::Copied;
}
