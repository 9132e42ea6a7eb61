#include "project/projectload.h"

#include "common/helpers.h"
#include "platform/appfolder.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "project/filedatetime.h"
#include "project/projectcheck.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"
#include "project/sectionfile.h"
#include "project/tuberecord.h"
#include "project/workfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void RemoveIfThere(const QString& path)
{
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

QString AppFileIfThere(const QString& name)
{
    return FindFileNoCase(AppFolderPath() + name);
}

bool ReadWholeFile(const QString& path, QByteArray& bytes, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Record 1 of the tube table of system `fileNo`, or false when there is none.
bool ReadTubeTitle(int fileNo, QString& title)
{
    const QString path = AppFileIfThere(TubeTableFileName(fileNo));
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray rec = f.read(TubeRecord::Size);
    if (rec.size() < TubeRecord::Size)
        return false;
    title = TubeRecord::fromBytes(rec.constData()).PipeType;
    return true;
}

} // namespace

ProjectFileProbe ProbeProjectFile(const QString& path)
{
    ProjectFileProbe p;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        p.error = QStringLiteral("file not found");
        return p;
    }
    if (!info.isFile() || !info.isReadable()) {
        p.error = QStringLiteral("file cannot be read");
        return p;
    }
    const qint64 length = info.size();
    ProjectFileLayout layout = ProjectFileLayout::Invalid;
    qint64 records = 0;
    if (length > 0 && length % SectionRecord::Size == 0) {
        layout = ProjectFileLayout::Current;
        records = length / SectionRecord::Size;
    } else if (length > 0 && length % OldSectionRecord::Size == 0) {
        layout = ProjectFileLayout::Older;
        records = length / OldSectionRecord::Size;
    } else {
        p.error = length == 0 ? QStringLiteral("empty file")
                              : QStringLiteral("length %1 is not a whole number of records").arg(length);
        return p;
    }
    // Refused by its size before it is read: no project of the format is larger.
    if (records > MaxProjectRecords) {
        p.error = QStringLiteral("length %1 is more than the %2 records of the largest project (%3 sections)")
                      .arg(length)
                      .arg(MaxProjectRecords)
                      .arg(MaxProjectSections);
        return p;
    }
    // What a project must hold, before anything of the open project is cleared.
    QByteArray bytes;
    QString error;
    if (!ReadWholeFile(path, bytes, &error) || bytes.size() != length) {
        p.error = error.isEmpty() ? QStringLiteral("file cannot be read") : error;
        return p;
    }
    QVector<SectionRecord> recs;
    recs.reserve(int(records));
    const int size = layout == ProjectFileLayout::Current ? SectionRecord::Size : OldSectionRecord::Size;
    for (qint64 i = 0; i < records; ++i) {
        const char* at = bytes.constData() + i * size;
        recs.append(layout == ProjectFileLayout::Current ? SectionRecord::fromBytes(at)
                                                         : OldSectionRecord::fromBytes(at).toSectionRecord());
    }
    const QString why = CheckProjectRecords(recs);
    if (!why.isEmpty()) {
        p.error = why;
        return p;
    }
    p.layout = layout;
    p.records = int(records);
    if (layout == ProjectFileLayout::Current) {
        p.bytes = bytes;
        p.recs = std::move(recs);
    }
    return p;
}

QString LoadFailureText(OpenRoad road)
{
    if (road == OpenRoad::Classic)
        return QStringLiteral("... Insufficient number of Files ...");
    return QStringLiteral("... Ελλιπές Σύνολο Αρχείων Μελέτης ...");
}

QString LoadFailureTitle(OpenRoad road)
{
    if (road == OpenRoad::Classic)
        return QStringLiteral(" !!... ATTENTION ...!! ");
    return QStringLiteral(" !!... ΠΡΟΣΟΧΗ ...!! ");
}

void ShowLoadFailure(OpenRoad road, const QString& path, const QString& cause)
{
    QString text = LoadFailureText(road);
    if (!path.isEmpty())
        text += QChar(13) + path;
    if (!cause.isEmpty())
        text += QChar(13) + cause;
    MsgBox(text, MsgStop, LoadFailureTitle(road));
}

void ConvertOldSectionRecord(ProjectState& st)
{
    st.SectionRec = st.OldSectionRec.toSectionRecord();
    st.PipeFileNumber = st.OldSectionRec.PipeFileNo;
    QString title;
    if (ReadTubeTitle(st.OldSectionRec.PipeFileNo, title))
        st.SectionRec.PipeType = title;
}

QVector<SectionRecord> ConvertOldRecords(ProjectState& st, const QByteArray& bytes)
{
    QVector<SectionRecord> recs;
    const int n = int(bytes.size() / OldSectionRecord::Size);
    recs.reserve(n);
    for (int i = 0; i < n; ++i) {
        st.OldSectionRec = OldSectionRecord::fromBytes(bytes.constData() + qsizetype(i) * OldSectionRecord::Size);
        ConvertOldSectionRecord(st);
        recs.append(st.SectionRec);
    }
    return recs;
}

bool ConvertOldProjectFile(ProjectState& st, const QString& path, QString* error)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes, error))
        return false;
    if (bytes.isEmpty() || bytes.size() % OldSectionRecord::Size != 0 || bytes.size() % SectionRecord::Size == 0) {
        if (error)
            *error = QStringLiteral("not a project file of the older layout");
        return false;
    }
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const QDateTime accessed = info.lastRead();

    QByteArray out;
    for (const SectionRecord& r : ConvertOldRecords(st, bytes))
        out += r.toBytes();
    if (!WriteFileAtomically(path, out, error))
        return false;

    // The converted file keeps the date and time of the old one.
    QFile f(path);
    if (f.open(QIODevice::ReadWrite)) {
        f.setFileTime(modified, QFileDevice::FileModificationTime);
        if (accessed.isValid())
            f.setFileTime(accessed, QFileDevice::FileAccessTime);
        f.close();
    }
    return true;
}

LoadOutcome LoadProjectCore(ProjectState& st, OpenRoad road)
{
    LoadOutcome out;
    const QString path = st.ProjectPath.trimmed();

    // 1. The recent list, before the file is read.
    if (st.OpenedFromRecent != -1)
        AddToRecentFiles(path);

    RefreshAppFolder(st);
    const QString work = WorkFilePath();

    // `workFile`: the project file was fine but the work file of the program folder could
    // not be written; the user is told that, with the cause, not that the file is damaged.
    auto fail = [&](const QString& why, bool workFile = false) {
        if (workFile)
            MsgBox(QStringLiteral("!! The Project cannot be opened: its Work File cannot be written !!") + QLatin1Char('\r')
                       + QDir::toNativeSeparators(work) + QLatin1Char('\r') + why,
                   MsgStop, LoadFailureTitle(road));
        else
            ShowLoadFailure(road, path, why);
        RemoveIfThere(WorkFilePath());
        RemoveIfThere(AppFileIfThere(QStringLiteral("DATARES.TMP")));
        st.StatusCode = StatusFailed;
        st.ProjectPath.clear(); // no project file is open
        out = LoadOutcome{};
        out.error = why;
        return out;
    };

    // 3. A fresh work file.
    RemoveIfThere(work);
    st.CoolerCount = 0;
    st.NetworkWeight = 0;

    // 4. The layout of the file; an older one is converted.
    const ProjectFileProbe probe = ProbeProjectFile(path);
    if (probe.layout == ProjectFileLayout::Invalid)
        return fail(probe.error);

    // A current layout comes read and parsed from the probe.
    QByteArray bytes = probe.bytes;
    QString error;
    if (probe.layout != ProjectFileLayout::Current && !ReadWholeFile(path, bytes, &error))
        return fail(error);

    QVector<SectionRecord> recs = probe.recs;
    bool convertedInMemory = false;
    if (probe.layout == ProjectFileLayout::Older) {
        if (road == OpenRoad::ProjectList && ConvertOldProjectFile(st, path, &error)) {
            out.converted = true;
            if (!ReadWholeFile(path, bytes, &error) || bytes.size() % SectionRecord::Size != 0 || bytes.isEmpty())
                return fail(error);
        } else {
            // Read through the conversion; the file on disk stays as it is.
            recs = ConvertOldRecords(st, bytes);
            convertedInMemory = true;
        }
    }
    if (recs.isEmpty()) {
        if (bytes.isEmpty() || bytes.size() % SectionRecord::Size != 0)
            return fail(QStringLiteral("length is not a whole number of records"));
        const int n = int(bytes.size() / SectionRecord::Size);
        recs.reserve(n);
        for (int i = 0; i < n; ++i)
            recs.append(SectionRecord::fromBytes(bytes.constData() + qsizetype(i) * SectionRecord::Size));
    }
    const int n = int(recs.size());

    // 5-6. Copy the records, counting air coolers and totalling charge and capacity.
    st.TotalCoolerCapacity = 0;
    for (const SectionRecord& rec : recs) {
        st.SectionRec = rec;
        const QString line = rec.LineName.trimmed();
        // Any non-zero mark is an air cooler (older tools wrote other values than 1).
        if (line == QLatin1String("SUCTION") && rec.AeroCooler != 0) {
            st.CoolerCount = qint16(st.CoolerCount + 1);
            st.TotalCoolerCapacity += rec.Capacity;
        } else if (line == QLatin1String("LIQUID")) {
            st.NetworkSubCooling = rec.SubCooling;
        }
        st.NetworkWeight += rec.KryonWeight;
        if (rec.Indiameter == 0 && road != OpenRoad::Classic)
            st.StatusCode = StatusNoTubeLargeEnough;
    }
    // The work file holds the project file's records unchanged, byte for byte.
    const bool written = convertedInMemory ? WriteSectionFile(work, recs, &error)
                                           : WriteFileAtomically(work, bytes, &error);
    if (!written)
        return fail(error, true);

    // 8. Identity of the project file: the real name is kept (the disk may tell case).
    const QFileInfo info(path);
    st.ProjectPath = path;
    st.ProjectPathCopy = path;
    st.ProjectFileName = info.fileName();
    st.ProjectName = info.completeBaseName();
    st.ProjectFolder = AddBackslash(info.absolutePath());
    GetFileDateTime(path, st.ProjectFileDate, st.ProjectFileTime);

    // 9. Project values from the last record.
    const SectionRecord& last = recs.last();
    TakeProjectValues(st, last);

    // 10. Introductory snapshot and the tube-system title.
    const qint16 status = st.StatusCode;
    MakeIntroCheckArray(st);
    st.StatusCode = status;
    st.FilePattern = QStringLiteral("*.DVF");
    FillPipeTypeTitle(st);

    // 11. Results state.
    out.ok = true;
    out.hasResults = last.hasResult();
    if (out.hasResults) {
        st.CalcState = CalcDone;
    } else {
        st.CalcState = CalcNeeded;
        out.showProblemLabel = road != OpenRoad::Classic && st.StatusCode == StatusNoTubeLargeEnough;
    }

    // 12.
    st.DataPresent = -1;
    st.SectionCount = qint16(n / 2);
    st.SectionCount2 = st.SectionCount;
    return out;
}

LoadOutcome LoadProjectFile(ProjectState& st)
{
    return LoadProjectCore(st, OpenRoad::ProjectList);
}
