/*
 * Folder, path and disk helpers of the main program, and the installed-programs log. Field cuts or
 * pads code-page-1253 text to a fixed width. InstalledProgramRecord uses it to map the log's
 * 250-byte records to and from strings. LogInstalledProgram reads the whole log, finds the record
 * with the program's name, replaces it or appends a new one, and writes the file back in one
 * atomic step.
 */
#include "common/systemhelpers.h"
#include "common/helpers.h"
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

// Cuts the encoded bytes (not the characters) to `width`, then pads with blanks: "ABC" at width 5
// gives "ABC  ", so every field is exactly `width` bytes.
QByteArray Field(const QString& text, int width)
{
    QByteArray b = EncodeCp1253(text).left(width);
    if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}

// `ok` is false for an empty or missing path, and for a volume that is invalid or not ready.
QStorageInfo VolumeOf(const QString& path, bool& ok)
{
    ok = false;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QStorageInfo();
    QStorageInfo info(path);
    ok = info.isValid() && info.isReady();
    return info;
}

} // namespace

void CreateFolderPath(const QString& path, qint16& result)
{
    // The folder part is everything up to and including the last "/": "a/b/c" gives "a/b/", and
    // "a/b/" is kept whole. A path with no "/" makes no folder and goes to the failure message.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash + 1);
    bool done = false;
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        // Success is judged by whether the folder is there afterwards, not by mkpath's result, so
        // a folder that already existed also counts as done.
        done = QFileInfo(folder).isDir();
    }
    if (done) {
        result = -1;
        return;
    }
    MsgBox(QStringLiteral("!!... Η Δημιουργία του Path, δεν κατέστη δυνατή ...!!"), MsgPlain,
           QCoreApplication::applicationName());
    result = 0;
}

int FindLastCharacter(const QString& text, const QString& searched)
{
    // Scans from the end and compares one-character pieces, so a `searched` longer than one
    // character never matches. "a/b/c" searched for "/" gives 4.
    for (int i = text.size(); i >= 1; --i) {
        if (text.mid(i - 1, 1) == searched)
            return i;
    }
    return 0;
}

void SplitPath(const QString& path, QString& drive, QString& folder, QString& file)
{
    drive.clear();
    folder.clear();
    file.clear();
    // `last` is 1-based, so mid(last) starts just after the slash and left(last) ends with it:
    // "a/b" gives file "b" and rest "a/".
    const int last = FindLastCharacter(path, QStringLiteral("/"));
    QString rest;
    if (last > 0) {
        file = path.mid(last);
        rest = path.left(last);
    } else {
        rest = path;
    }
    // With no slash at all, rest is the whole path and becomes the file ("abc" gives file "abc").
    // A path ending in "/" leaves the file empty and keeps all of it as the folder.
    if (!rest.endsWith(QLatin1Char('/')) && file.isEmpty())
        file = rest;
    else
        folder = rest;
}

qint64 GetDiskFreeBytes(const QString& path)
{
    bool ok = false;
    const QStorageInfo info = VolumeOf(path, ok);
    // A negative count from the volume is reported as -1, the same value as an unreadable volume.
    return ok && info.bytesAvailable() >= 0 ? info.bytesAvailable() : -1;
}

qint64 GetDiskTotalBytes(const QString& path)
{
    bool ok = false;
    const QStorageInfo info = VolumeOf(path, ok);
    return ok && info.bytesTotal() >= 0 ? info.bytesTotal() : -1;
}

QString GetSystemFolder()
{
    const QString bin = QStringLiteral("/usr/bin");
    return QFileInfo(bin).isDir() ? bin : QString();
}

InstalledProgramRecord InstalledProgramRecord::fromBytes(const char* p)
{
    InstalledProgramRecord r;
    // Fixed offsets 0, 30 and 230, with widths 30, 200 and 20: `p` must point at 250 readable
    // bytes.
    r.ProgramName = DecodeCp1253(QByteArray(p, 30));
    r.ProgramFolder = DecodeCp1253(QByteArray(p + 30, 200));
    r.ProgramExe = DecodeCp1253(QByteArray(p + 230, 20));
    return r;
}

QByteArray InstalledProgramRecord::toBytes() const
{
    // Always exactly Size bytes, since each Field has a fixed width.
    return Field(ProgramName, 30) + Field(ProgramFolder, 200) + Field(ProgramExe, 20);
}

QString InstalledProgramsLogPath()
{
    return SuiteDataFolder() + QStringLiteral("NavoProgs.log");
}

bool LogInstalledProgram(const QString& programName, const QString& programExe, QString* problem)
{
    return LogInstalledProgram(programName, programExe, InstalledProgramsLogPath(), problem);
}

bool LogInstalledProgram(const QString& programName, const QString& programExe,
                         const QString& logPath, QString* problem)
{
    // A named pipe would block the read (and the start with it); the write would put a file
    // in the place of whatever is there.
    if (const QString cause = NotUsableFileCause(logPath); !cause.isEmpty()) {
        // `problem` is optional; false is returned either way.
        if (problem)
            *problem = QStringLiteral("%1, the record of the installed programs of the suite, %2: it was left as it "
                                      "is, and this program was not recorded in it. Remove it, and the next start "
                                      "writes it anew.")
                           .arg(QDir::toNativeSeparators(logPath), cause);
        return false;
    }
    const QString folder = AddBackslash(QDir(AppFolderPath()).absolutePath());
    QByteArray data;
    QFile file(logPath);
    if (file.exists()) {
        // An existing log that cannot be opened gives false without touching the file and without
        // a problem text.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        data = file.readAll();
        file.close();
    }
    // Record count: the length over 250, rounded to the nearest whole number.
    const qsizetype size = InstalledProgramRecord::Size;
    const qsizetype count = (data.size() + size / 2) / size;
    // Cuts off or blank-pads the tail to whole records. For example, 620 bytes give (620+125)/250
    // = 2 records, and 120 bytes are dropped; 380 bytes also give 2 records, padded with 120
    // blanks.
    data.resize(count * size, ' ');

    // The key as it is stored: cut to the field's width, without surrounding blanks.
    const QString key = DecodeCp1253(Field(programName, 30)).trimmed();
    // slot == count means "not found: append". The first record that matches wins.
    qsizetype slot = count;
    for (qsizetype i = 0; i < count; ++i) {
        const InstalledProgramRecord r = InstalledProgramRecord::fromBytes(data.constData() + i * size);
        // An exact comparison, so case counts.
        if (r.ProgramName.trimmed() == key) {
            slot = i;
            break;
        }
    }
    InstalledProgramRecord rec;
    rec.ProgramName = programName;
    rec.ProgramFolder = folder;
    rec.ProgramExe = programExe;
    const QByteArray bytes = rec.toBytes();
    if (slot == count)
        data.append(bytes);
    else
        data.replace(slot * size, size, bytes);

    // The folder is made if needed; whether that worked shows only in WriteFileAtomically's
    // result.
    QDir().mkpath(QFileInfo(logPath).absolutePath());
    return WriteFileAtomically(logPath, data);
}
