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
#include "platform/regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
    RegularFile f(path);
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
    RegularFile f(path);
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
    if (const QString cause = NotRegularFileCause(path); !cause.isEmpty()) {
        p.error = QStringLiteral("it ") + cause;
        return p;
    }
    if (!info.isReadable()) {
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
    RegularFile f(path);
    if (f.open(QIODevice::ReadWrite)) {
        f.setFileTime(modified, QFileDevice::FileModificationTime);
        if (accessed.isValid())
            f.setFileTime(accessed, QFileDevice::FileAccessTime);
        f.close();
    }
    return true;
}

namespace {

// A project file read: its records, its bytes as read, and how an older layout was taken.
struct ProjectRecords {
    QVector<SectionRecord> Records;
    QByteArray Bytes;
    bool ConvertedInPlace = false;  // rewritten in the current layout (project-list road)
    bool ConvertedInMemory = false; // read through the conversion; Bytes is the older file
};

// What a load failed on: the project file, or the work file of the program folder.
enum class LoadFault { ProjectFile, WorkFile };

// A failed load: the message of the road (or, when the project file was fine but the work
// file could not be written, that cause, not that the file is damaged), the partly written
// work file and "DATARES.TMP" gone, StatusCode -1 and no project file open.
LoadOutcome FailLoad(ProjectState& st, OpenRoad road, const QString& path, const QString& work, const QString& why,
                     LoadFault fault)
{
    if (fault == LoadFault::WorkFile)
        MsgBox(QStringLiteral("!! The Project cannot be opened: its Work File cannot be written !!") + QLatin1Char('\r')
                   + QDir::toNativeSeparators(work) + QLatin1Char('\r') + why,
               MsgStop, LoadFailureTitle(road));
    else
        ShowLoadFailure(road, path, why);
    RemoveIfThere(WorkFilePath());
    RemoveIfThere(AppFileIfThere(QStringLiteral("DATARES.TMP")));
    st.StatusCode = StatusFailed;
    st.ProjectPath.clear();
    LoadOutcome out;
    out.error = why;
    return out;
}

// The recent list takes the file before it is read, so a file that then fails is listed too.
void PutOnRecentList(const ProjectState& st, const QString& path)
{
    if (st.OpenedFromRecent != -1)
        AddToRecentFiles(path);
}

// A fresh work file: the old one goes, and the totals the records add up start at 0.
void StartFreshWorkFile(ProjectState& st, const QString& work)
{
    RemoveIfThere(work);
    st.CoolerCount = 0;
    st.NetworkWeight = 0;
}

// The section records of bytes of the current layout.
QVector<SectionRecord> SectionRecordsOf(const QByteArray& bytes)
{
    QVector<SectionRecord> recs;
    const int n = int(bytes.size() / SectionRecord::Size);
    recs.reserve(n);
    for (int i = 0; i < n; ++i)
        recs.append(SectionRecord::fromBytes(bytes.constData() + qsizetype(i) * SectionRecord::Size));
    return recs;
}

// The records of the project file, after the probe has found it sound. An older layout is
// converted in place on the project-list road; the other roads, or a conversion that
// fails, read it through the conversion and leave the file as it is.
bool ReadProjectRecords(ProjectState& st, OpenRoad road, const QString& path, ProjectRecords& read, QString& error)
{
    const ProjectFileProbe probe = ProbeProjectFile(path);
    if (probe.layout == ProjectFileLayout::Invalid) {
        error = probe.error;
        return false;
    }
    // A current layout comes read and parsed from the probe.
    read.Bytes = probe.bytes;
    read.Records = probe.recs;
    if (probe.layout != ProjectFileLayout::Current && !ReadWholeFile(path, read.Bytes, &error))
        return false;
    if (probe.layout == ProjectFileLayout::Older) {
        if (road == OpenRoad::ProjectList && ConvertOldProjectFile(st, path, &error)) {
            read.ConvertedInPlace = true;
            if (!ReadWholeFile(path, read.Bytes, &error) || read.Bytes.size() % SectionRecord::Size != 0
                || read.Bytes.isEmpty())
                return false;
        } else {
            read.Records = ConvertOldRecords(st, read.Bytes);
            read.ConvertedInMemory = true;
        }
    }
    if (read.Records.isEmpty()) {
        if (read.Bytes.isEmpty() || read.Bytes.size() % SectionRecord::Size != 0) {
            error = QStringLiteral("length is not a whole number of records");
            return false;
        }
        read.Records = SectionRecordsOf(read.Bytes);
    }
    return true;
}

// Every record in turn: the air coolers counted with their capacity (any non-zero mark is
// an air cooler; older tools wrote other values than 1), the subcooling of the liquid
// line, the charge of the network. A section without a tube is no sign of a tube system
// too small (a project never calculated has none): only a calculation says that.
void TallyRecords(ProjectState& st, const QVector<SectionRecord>& recs)
{
    st.TotalCoolerCapacity = 0;
    for (const SectionRecord& rec : recs) {
        st.SectionRec = rec;
        const QString line = rec.LineName.trimmed();
        if (line == QLatin1String("SUCTION") && rec.AeroCooler != 0) {
            st.CoolerCount = qint16(st.CoolerCount + 1);
            st.TotalCoolerCapacity = float(ShownDecimal(st.TotalCoolerCapacity) + ShownDecimal(rec.Capacity));
        } else if (line == QLatin1String("LIQUID")) {
            st.NetworkSubCooling = rec.SubCooling;
        }
        st.NetworkWeight += rec.KryonWeight;
    }
}

// The work file holds the project file's records unchanged, byte for byte.
bool WriteWorkFile(const QString& work, const ProjectRecords& read, QString& error)
{
    return read.ConvertedInMemory ? WriteSectionFile(work, read.Records, &error)
                                  : WriteFileAtomically(work, read.Bytes, &error);
}

// Identity of the project file: the real name is kept (the disk may tell case).
void TakeProjectIdentity(ProjectState& st, const QString& path)
{
    const QFileInfo info(path);
    st.ProjectPath = path;
    st.ProjectPathCopy = path;
    st.ProjectFileName = info.fileName();
    st.ProjectName = info.completeBaseName();
    st.ProjectFolder = AddBackslash(info.absolutePath());
    GetFileDateTime(path, st.ProjectFileDate, st.ProjectFileTime);
}

// The introductory snapshot (StatusCode as the records left it) and the tube-system title.
void TakeIntroSnapshot(ProjectState& st)
{
    const qint16 status = st.StatusCode;
    MakeIntroCheckArray(st);
    st.StatusCode = status;
    st.FilePattern = QStringLiteral("*.DVF");
    FillPipeTypeTitle(st);
}

// The first tube of the results that the project's tube table no longer holds as it was
// sized with (its nominal size gone, or another bore): "" when every
// tube is there as it was, or when the table cannot be read (the calculation says so).
QString TubeChangedSince(const QVector<SectionRecord>& recs, const QVector<TubeRecord>& tubes)
{
    for (const SectionRecord& r : recs) {
        const QString size = r.NomiDiameter.trimmed();
        if (size.isEmpty())
            continue;
        bool same = false;
        for (const TubeRecord& t : tubes)
            same = same
                   || (t.NomiDiameter.trimmed() == size && t.Indiameter == r.Indiameter);
        if (!same)
            return size;
    }
    return QString();
}

// Results state: a project whose records name tubes brings results with it, for the
// opening to judge (a last record without a tube among them: no calculation leaves one, so
// the judgement drops them); one without must be calculated. Results sized with tubes the
// tube table no longer holds as they were are dropped: the project must be calculated
// again, and `out` says why.
void SetResultsState(ProjectState& st, const QVector<SectionRecord>& recs, LoadOutcome& out)
{
    out.hasResults = std::any_of(recs.cbegin(), recs.cend(), [](const SectionRecord& r) { return r.hasResult(); });
    const QString tubeFile = TubeTableFileName(st.PipeFileNumber);
    if (out.hasResults) {
        QVector<TubeRecord> tubes;
        const QString path = FindFileNoCase(st.AppFolder + tubeFile);
        if (!path.isEmpty() && ReadTubeTable(path, tubes)) {
            if (const QString size = TubeChangedSince(recs, tubes); !size.isEmpty()) {
                out.hasResults = false;
                out.resultsNotice = TableChangedText(QFileInfo(path).fileName(),
                                                     QStringLiteral("its tube %1 is not the one sized").arg(size));
                QVector<SectionRecord> cleared = recs;
                for (SectionRecord& r : cleared)
                    ClearResultFields(r);
                QString ignored;
                WriteSectionFile(WorkFilePath(), cleared, &ignored);
            }
        }
    }
    st.CalcState = out.hasResults ? CalcDone : CalcNeeded;
    // The results came with the file and are not stamped here: whether they belong to the
    // data and to every table a calculation reads is for a calculation to say (the shell's
    // judgeStoredResults, after the load). Until then nothing vouches for them.
}

// A project is open; the suction line has half the records (rounded down).
void MarkProjectPresent(ProjectState& st, int records)
{
    st.DataPresent = -1;
    st.SectionCount = qint16(records / 2);
    st.SectionCount2 = st.SectionCount;
}

} // namespace

LoadOutcome LoadProjectForRun(ProjectState& st, const QString& path)
{
    DeleteWorkFiles(st);
    ResetProjectGlobals(st);
    st.FilePattern = QStringLiteral("*.DVF");
    st.ProjectPath = path;
    st.OpenedFromRecent = -1;
    return LoadProjectCore(st, OpenRoad::Classic);
}

LoadOutcome LoadProjectCore(ProjectState& st, OpenRoad road)
{
    const QString path = st.ProjectPath.trimmed();
    PutOnRecentList(st, path);
    // The project is read into a state of its own: nothing of an earlier project (a value
    // typed, a calculation's working values and buffers, a unit) reaches its opening, the
    // check of its stored results or its calculation.
    StartFromTheProjectAlone(st);
    const QString work = WorkFilePath();
    StartFreshWorkFile(st, work);

    ProjectRecords read;
    QString error;
    if (!ReadProjectRecords(st, road, path, read, error))
        return FailLoad(st, road, path, work, error, LoadFault::ProjectFile);
    TallyRecords(st, read.Records);
    if (!WriteWorkFile(work, read, error))
        return FailLoad(st, road, path, work, error, LoadFault::WorkFile);

    TakeProjectIdentity(st, path);
    const SectionRecord& last = read.Records.last();
    TakeProjectValues(st, last);
    // The tube system by the name the project was made on, when another number holds it
    // now (where none does, the calculation says so before it sizes anything).
    QString systemNotice;
    FindProjectTubeSystem(st, last.PipeType, &systemNotice, nullptr);
    TakeIntroSnapshot(st);

    LoadOutcome out;
    out.ok = true;
    out.converted = read.ConvertedInPlace;
    SetResultsState(st, read.Records, out);
    if (!systemNotice.isEmpty())
        out.resultsNotice = systemNotice + (out.resultsNotice.isEmpty() ? QString() : QLatin1Char('\r') + out.resultsNotice);
    MarkProjectPresent(st, int(read.Records.size()));
    return out;
}

LoadOutcome LoadProjectFile(ProjectState& st)
{
    return LoadProjectCore(st, OpenRoad::ProjectList);
}
