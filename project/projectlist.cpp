/*
 * Keeps "Studies.std", the list of projects by title. MakeCurrentStudiesFile scans a folder for
 * "*.DVF" files, fills one entry per file with its title, date and time, and hands the entries to
 * WriteStudiesFile. WriteStudiesFile stores them as fixed 526-byte records numbered by position,
 * and ReadStudiesFile reads them back one whole record at a time. StudyRecord::fromBytes and
 * toBytes share one field layout, so an offset changed in one must change in the other.
 * CheckBeforeOpen asks the user before an open, and DropOpenProject clears the project only after
 * that agreement.
 */
#include "project/projectlist.h"

#include "common/helpers.h"
#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/savefile.h"
#include "project/defaultfolder.h"
#include "project/filedatetime.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"
#include "project/recordio.h"
#include "project/workfile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

StudyRecord StudyRecord::fromBytes(const char* p)
{
    StudyRecord r;
    // Offsets follow each other: the 2-byte number at 0, then text fields at 2+120=122,
    // 122+264=386, 386+100=486, 486+12=498, ending at 508.
    r.StudyNumber = recordio::getInt(p, 0);
    r.StudyTitle = recordio::getText(p, 2, 120);
    r.StudyFolder = recordio::getText(p, 122, 264);
    r.StudyFileName = recordio::getText(p, 386, 100);
    r.StudyDate = recordio::getText(p, 486, 12);
    r.StudyTime = recordio::getText(p, 498, 10);
    return r;
}

QByteArray StudyRecord::toBytes() const
{
    // The zero-filled buffer keeps bytes 508 to 525 zero.
    QByteArray b(Size, '\0');
    char* p = b.data();
    recordio::putInt(p, 0, StudyNumber);
    recordio::putText(p, 2, 120, StudyTitle);
    recordio::putText(p, 122, 264, StudyFolder);
    recordio::putText(p, 386, 100, StudyFileName);
    recordio::putText(p, 486, 12, StudyDate);
    recordio::putText(p, 498, 10, StudyTime);
    return b;
}

QString StudiesFilePath()
{
    return AppFile(QStringLiteral("Studies.std"));
}

QString ProjectListFolder()
{
    // The configured folder counts only when it resolves to an existing directory; otherwise the
    // list falls back to "DVFILES" of the program folder.
    const QString item = ReadDefaultFolderItem().trimmed();
    if (!item.isEmpty()) {
        const QString found = FindFileNoCase(item);
        if (!found.isEmpty() && QFileInfo(found).isDir())
            return AddBackslash(found);
    }
    const QString fallback = FindFileNoCase(AppFolderPath() + QStringLiteral("DVFILES"));
    if (!fallback.isEmpty() && QFileInfo(fallback).isDir())
        return AddBackslash(fallback);
    return QString();
}

QVector<StudyEntry> MakeCurrentStudiesFile(const QString& rawFolder)
{
    QVector<StudyEntry> entries;
    // An empty folder still rewrites "Studies.std" with no records, so an older list is cleared.
    if (!rawFolder.isEmpty()) {
        const QString folder = AddBackslash(rawFolder);
        const QStringList names = ListFilesNoCase(folder, QStringLiteral("*.DVF"));
        for (const QString& name : names) {
            StudyEntry e;
            e.folder = folder;
            e.fileName = name;
            e.title = ProjectFileTitle(e.path());
            GetFileDateTime(e.path(), e.date, e.time);
            entries.append(e);
        }
    }
    WriteStudiesFile(entries);
    return entries;
}

bool WriteStudiesFile(const QVector<StudyEntry>& entries)
{
    QByteArray file;
    for (const StudyEntry& e : entries) {
        StudyRecord r;
        // The number comes from the bytes already written: after two records the size is 1052, so
        // 1052/526+1 = 3. It is capped at 32767 to fit qint16.
        r.StudyNumber = static_cast<qint16>(qMin(file.size() / StudyRecord::Size + 1, qsizetype(32767)));
        r.StudyTitle = e.title;
        r.StudyFolder = e.folder;
        r.StudyFileName = e.fileName;
        r.StudyDate = e.date;
        r.StudyTime = e.time;
        file += r.toBytes();
    }
    return WriteFileAtomically(StudiesFilePath(), file);
}

QVector<StudyRecord> ReadStudiesFile()
{
    QVector<StudyRecord> out;
    RegularFile f(StudiesFilePath());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray bytes = f.readAll();
    // A trailing part shorter than a record is skipped: with 1100 bytes, two records are read and
    // the last 48 bytes are ignored.
    for (qsizetype pos = 0; pos + StudyRecord::Size <= bytes.size(); pos += StudyRecord::Size)
        out.append(StudyRecord::fromBytes(bytes.constData() + pos));
    return out;
}

QString StudyCountText(int count)
{
    if (count == 0)
        return QString();
    // Grouped as every shown figure is, so that it reads one way ("12345", "1,234,567").
    return FormatGrouped(count, 0);
}

bool CheckBeforeOpen(ProjectState& st)
{
    // Data present (or a calculation that found no tube large enough), or unsaved changes
    // without data marked present: asked once whether to drop them. No project file is
    // written or deleted here.
    if (st.DataPresent != 0 || st.StatusCode == StatusNoTubeLargeEnough || st.DataModified == -1) {
        if (!AgreesToDiscardData(st)) {
            // When the user keeps the data, a failed status tells the command to stop, and nothing
            // is dropped.
            st.StatusCode = StatusFailed;
            return false;
        }
        return true;
    }
    // With no data present, the title is cleared only when nothing is modified; false means there
    // is no project to drop.
    if (st.DataModified == 0)
        st.ProjectTitle.clear();
    return false;
}

void DropOpenProject(ProjectState& st)
{
    ClearProjectData(st);
    DeleteWorkFiles(st);
    ResetProjectGlobals(st);
    st.ProjectPath.clear();
}
