#pragma once
// Copying project files to another volume: the storage facts the copy needs (behind a
// small interface, so that tests can use a double), the space checks and the copy of one
// file through a temporary name.

#include <QString>
#include <QVector>

// One mounted volume (a "drive").
struct VolumeInfo
{
    QString root;      // mount point, with a trailing "/"
    QString name;      // what the drive list shows
    qint64 totalBytes = -1;
    qint64 freeBytes = -1;
    bool removable = false;
    bool ready = false;
};

class StorageProvider
{
public:
    virtual ~StorageProvider();
    // The volumes a user may copy to or from, in the order the drive lists show them.
    virtual QVector<VolumeInfo> volumes() const = 0;
    // The volume that holds `path` (its nearest existing folder); ready = false when none.
    virtual VolumeInfo volumeOf(const QString& path) const = 0;
};

// The mounted volumes of the system (QStorageInfo).
StorageProvider& SystemStorage();
// The provider in use: the system's unless a test installed another (null restores it).
StorageProvider& CurrentStorage();
void SetStorageProvider(StorageProvider* provider);

// The folder pair that receives the copies, under the chosen destination folder.
QString CopyDestinationFolder(const QString& destinationDir);

enum class SpaceCheck {
    Ok,
    VolumeTooSmall, // the volume is smaller than the total (or its size cannot be read)
    NotEnoughFree   // too little free space
};
SpaceCheck CheckCopySpace(const VolumeInfo& volume, qint64 totalBytes);

// "#,##0" with the locale's thousands separator, as FormatGrouped shows a whole number (one
// group of thousands shown plain: "4000", so that it reads one way).
QString GroupedNumber(qint64 value);
// Percentage done, rounded to two decimals; 0 when the total is 0.
double CopyPercent(qint64 done, qint64 total);
// "1,000 από < 4,000 >"
QString BarValueText(qint64 done, qint64 total);
// "25 %"
QString PercentText(qint64 done, qint64 total);

enum class CopyFileStatus { Copied, SkippedSame, NoFolder, Failed };

// Copies `source` into `destinationFolder` under its own name, through a temporary file
// in that folder renamed over any file of the name. A source that is the destination
// itself is skipped. NoFolder when the destination folder does not exist.
CopyFileStatus CopyProjectFile(const QString& source, const QString& destinationFolder, QString* error = nullptr);

// Makes every missing folder of `path`; false when it cannot.
bool MakeFolderPath(const QString& path);
