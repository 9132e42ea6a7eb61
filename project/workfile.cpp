#include "project/workfile.h"

#include "common/helpers.h"
#include "platform/appfolder.h"
#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/sectionfile.h"

#include "platform/filelookup.h"
#include "platform/regularfile.h"

#include "platform/savefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPair>

#include <cstring>

QString WorkFilePath()
{
    return AppFile(QStringLiteral("PRNFILE.TMP"));
}

QString CalcStampPath()
{
    return AppFile(QStringLiteral("PRNFILE.CLC"));
}

namespace {

// The byte ranges (offset, length) of a stored record that a stamp covers, in record order:
// all but its results (what ClearResultFields empties) and what does not change the sizing
// (the title, the client, the units text and the air coolers' numbering, made again before
// every calculation). Found once, as the bytes that emptying those fields leaves alone in a
// record whose every byte is set.
const QVector<QPair<int, int>>& StampedRanges()
{
    static const QVector<QPair<int, int>> ranges = [] {
        const QByteArray full(SectionRecord::Size, char(0xAA));
        SectionRecord r = SectionRecord::fromBytes(full);
        ClearResultFields(r);
        r.Client.clear();
        r.Thema.clear();
        r.Units.clear();
        r.Coolers = 0;
        const QByteArray left = r.toBytes();
        QVector<QPair<int, int>> out;
        for (int i = 0; i < SectionRecord::Size; ++i) {
            if (left[i] != full[i])
                continue;
            if (!out.isEmpty() && out.last().first + out.last().second == i)
                ++out.last().second;
            else
                out.append({i, 1});
        }
        return out;
    }();
    return ranges;
}

// The digest of the data of whole stored records (the bytes of the work file). BLAKE2b over
// the stamped bytes alone: a calculation stamps every time, and a large project holds about
// a megabyte of records.
QByteArray DataDigest(const QByteArray& stored)
{
    const QVector<QPair<int, int>>& ranges = StampedRanges();
    int width = 0;
    for (const auto& r : ranges)
        width += r.second;
    // The stamped bytes go to the digest a few hundred records at a time.
    const qsizetype n = stored.size() / SectionRecord::Size;
    constexpr qsizetype kBatch = 256;
    QByteArray kept(qMin(n, kBatch) * width, Qt::Uninitialized);
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    for (qsizetype first = 0; first < n; first += kBatch) {
        const qsizetype last = qMin(n, first + kBatch);
        char* out = kept.data();
        for (qsizetype i = first; i < last; ++i) {
            const char* rec = stored.constData() + i * SectionRecord::Size;
            for (const auto& r : ranges) {
                std::memcpy(out, rec + r.first, size_t(r.second));
                out += r.second;
            }
        }
        hash.addData(QByteArrayView(kept.constData(), out - kept.constData()));
    }
    return hash.result().toHex();
}

QByteArray DataDigest(const QVector<SectionRecord>& recs)
{
    QByteArray stored;
    stored.reserve(recs.size() * SectionRecord::Size);
    for (const SectionRecord& r : recs)
        stored.append(r.toBytes());
    return DataDigest(stored);
}

// The stamp: its form, the data's digest, the number of tables, one line per table the
// calculation read (its name and the digest of the bytes read), then the end line. It is a
// few hundred bytes; anything larger is no stamp of this program's.
// Form 3: every stamp is a calculation's, over every table it read (a stamp of form 2 may
// vouch for the tube table alone, as an opened project's once did).
const QByteArray kStampForm = QByteArrayLiteral("DUVALON RESULTS STAMP 3");
const QByteArray kStampEnd = QByteArrayLiteral("END");
constexpr qint64 kMaxStampBytes = 16 * 1024;
// A table larger than any the calculation accepts is not read for its digest.
constexpr qint64 kMaxTableBytes = 64 * 1024 * 1024;

QByteArray StampText(const QByteArray& dataDigest, const TableDigests& tables)
{
    QByteArray text = kStampForm + '\n' + dataDigest + '\n' + QByteArray::number(tables.size()) + '\n';
    for (const TableRead& t : tables)
        text += t.Name.toUtf8() + '\t' + t.Digest + '\n';
    return text + kStampEnd + '\n';
}

QString DamagedWorkFileText(qsizetype size)
{
    return QStringLiteral("The work file is damaged: its length (%1 bytes) is not a whole number of section records.")
        .arg(size);
}

// Writes `stamp` (empty: none, `why` says why).
bool WriteStamp(const QByteArray& stamp, QString why, QString* error)
{
    // A stamp that holds these very bytes already is left as it is.
    if (!stamp.isEmpty() && WriteFileAtomicallyIfChanged(CalcStampPath(), stamp, &why))
        return true;
    // A stamp of an earlier run must not vouch for these results.
    QFile::remove(CalcStampPath());
    if (error)
        *error = why;
    return false;
}

} // namespace

QByteArray TableFileDigest(const QString& path)
{
    RegularFile f(path);
    if (f.size() > kMaxTableBytes || !f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("-");
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    if (!hash.addData(&f))
        return QByteArrayLiteral("-");
    return hash.result().toHex();
}

TableRead TableAsItStands(const QString& name)
{
    return {name, TableFileDigest(AppFile(name))};
}

bool StampCalculatedWorkFile(QString* error, const TableDigests& tables)
{
    // The work file as the calculation has just written it, read whole and digested as stored.
    RegularFile f(WorkFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return WriteStamp({}, f.errorString(), error);
    const QByteArray stored = f.readAll();
    return WriteStamp(WorkFileStamp(stored, tables), DamagedWorkFileText(stored.size()), error);
}

QByteArray WorkFileStamp(const QByteArray& stored, const TableDigests& tables)
{
    if (stored.isEmpty() || stored.size() % SectionRecord::Size != 0)
        return {};
    return StampText(DataDigest(stored), tables);
}

bool StampWrittenWorkFile(const QByteArray& stamp, QString* error)
{
    return WriteStamp(stamp, QStringLiteral("The work file as written has no stamp."), error);
}

ResultsCheck CheckWorkFileResults(const QVector<SectionRecord>& recs)
{
    ResultsCheck out;
    if (recs.isEmpty() || !recs.last().hasResult()) {
        out.state = ResultsCheck::NoResults;
        return out;
    }
    out.state = ResultsCheck::DataChanged;
    RegularFile stamp(CalcStampPath());
    if (stamp.size() > kMaxStampBytes || !stamp.open(QIODevice::ReadOnly))
        return out;
    // Whole, or nothing: its form, the data, the count of table lines, those lines, the end.
    const QList<QByteArray> lines = stamp.read(kMaxStampBytes).split('\n');
    bool counted = false;
    const int tables = lines.value(2).toInt(&counted);
    if (lines.value(0) != kStampForm || !counted || tables < 0 || tables > lines.size() || lines.size() != tables + 5
        || lines[tables + 3] != kStampEnd || !lines.last().isEmpty())
        return out;
    if (lines[1] != DataDigest(recs))
        return out;
    TableDigests read;
    for (int i = 3; i < tables + 3; ++i) {
        const QList<QByteArray> cells = lines[i].split('\t');
        const QString name = QString::fromUtf8(cells.value(0));
        // A table the run found missing ("-") is unchanged while it stays missing.
        if (cells.size() != 2 || name.isEmpty() || name.contains(QLatin1Char('/')) || TableAsItStands(name).Digest != cells[1]) {
            out.state = ResultsCheck::TablesChanged;
            out.table = name;
            return out;
        }
        read.append({name, cells[1]});
    }
    out.state = ResultsCheck::Current;
    out.tables = read;
    return out;
}

bool CarryStampOver(const QVector<SectionRecord>& before, QString* error)
{
    const ResultsCheck check = CheckWorkFileResults(before);
    if (check.state != ResultsCheck::Current)
        return WriteStamp({}, QStringLiteral("The results were not stamped as current."), error);
    return StampCalculatedWorkFile(error, check.tables);
}

bool WorkFileResultsCurrent(const QVector<SectionRecord>& recs)
{
    return CheckWorkFileResults(recs).state == ResultsCheck::Current;
}

bool ResultsCurrent(const ProjectState& st, const QVector<SectionRecord>& recs)
{
    return st.CalcState == CalcDone && CheckWorkFileResults(recs).state == ResultsCheck::Current;
}

bool ResultsCurrent(const ProjectState& st)
{
    if (st.CalcState != CalcDone)
        return false;
    QVector<SectionRecord> recs;
    return ReadSectionFile(WorkFilePath(), recs) && ResultsCurrent(st, recs);
}

QString NoResultsText()
{
    return QStringLiteral("The project holds no results now: calculate it (Calc, Ctrl+F9).");
}

QVector<SectionRecord> WithoutResultFigures(QVector<SectionRecord> recs)
{
    for (SectionRecord& r : recs)
        ClearResultFields(r);
    return recs;
}

void RemoveResultFiles()
{
    for (const char* name : {"PRNFILE.CLC", "PRNFILE_HMR.TMP", "OLDGENERALS.TMP"})
        QFile::remove(AppFile(QLatin1String(name)));
}

QString TableChangedText(const QString& table, const QString& detail)
{
    return QStringLiteral("The table \"%1\" changed since the project was calculated%2: its results no longer "
                          "belong to the tables and are not shown. Calculate the project again (Calc, Ctrl+F9).")
        .arg(table, detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail));
}

namespace {

const char* const kWorkFileNames[] = {
    "PRNFILE.TMP", "COILS.TMP", "ANAROF.DAT", "DATAFILE.IDR", "DATAFILE.SDR", "DATAFILE.SDX",
    "DATAFILE.SLR", "DATAFILE.DDR", "DATAFILE.DLR", "DATAFILE.LDR", "DATAFILE.LDX", "DATAFILE.LLR",
    "TEMPOREC.TMP", "PRNFILE_HMR.TMP", "OLDGENERALS.TMP", "CALCFILE", "SpecialCALCFILE", "FAKES.TMP",
    "FAKERISERS.TXT", "CHANGE.TMP", "PRNFILE_0.TMP", "ROADS.@@@", "TMP.@@@", "INDEXFL.@@@",
    "COOLERS.1", "FEEDERS.1", "PRNFILE.CLC"};

// The work files present in the program folder, each by its path there.
QStringList presentWorkFilePaths(ProjectState& st)
{
    RefreshAppFolder(st);
    QStringList paths;
    for (const char* name : kWorkFileNames)
        if (const QString path = FindFileNoCase(st.AppFolder + QLatin1String(name)); !path.isEmpty())
            paths << path;
    return paths;
}

} // namespace

void DeleteWorkFiles(ProjectState& st)
{
    for (const QString& path : presentWorkFilePaths(st))
        QFile::remove(path);
}

QStringList PresentWorkFiles(ProjectState& st)
{
    QStringList names;
    for (const QString& path : presentWorkFilePaths(st))
        names << QFileInfo(path).fileName();
    return names;
}

void NormalizeSectionRecord(ProjectState& st, SectionRecord& rec, int p, int n, const SectionRecord* twin)
{
    const int h = n / 2;
    rec.RecordNumber = qint16(p);
    if (p <= h) {
        rec.LineName = recordio::fitText(QStringLiteral("SUCTION"), 9);
        // Any non-zero mark is an air cooler; the canonical mark is 1.
        if (rec.AeroCooler != 0) {
            rec.AeroCooler = 1;
            ++st.CoolerCount;
            rec.Coolers = st.CoolerCount;
        }
    } else if (p == h + 1) {
        rec.LineName = recordio::fitText(QStringLiteral("DISCHARGE"), 9);
    } else {
        rec.LineName = recordio::fitText(QStringLiteral("LIQUID"), 9);
        rec.Coolers = twin ? twin->Coolers : qint16(0);
        rec.AeroCooler = twin && twin->AeroCooler != 0 ? 1 : 0;
    }
    rec.Thema = recordio::fitText(st.ProjectTitle, 78);
    if (p == 1)
        st.ClientLine = OwnerNameOfLine(st.ClientLine);
    rec.Client = recordio::fitText(st.ClientLine, 51);
    rec.Units = recordio::fitText(QStringLiteral("0"), 8);
    rec.RefKind = recordio::fitText(st.RefrigerantName, 7);
    rec.PipeType = recordio::fitText(st.PipeTypeTitle, 78);
    rec.PipeFileNo = st.PipeFileNumber;
    rec.EvapTemp = st.EvapTemperature;
    rec.CondTemp = st.CondTemperature;
    rec.DesignDrop = st.DesignTempDrop;
    rec.UnitsC = st.CapacityUnit;
    rec.GradEv = st.EvapTempUnit;
    rec.GradCon = st.CondTempUnit;
    rec.GradDrop = st.TempDropUnit;
}

QString OwnerNameOfLine(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return (colon < 0 ? line : line.mid(colon + 1)).trimmed();
}

QString ProjectOwner(const QVector<SectionRecord>& recs)
{
    for (const SectionRecord& r : recs)
        if (!r.Client.trimmed().isEmpty())
            return r.Client;
    return QString();
}

bool NormalizeSections(ProjectState& st, QString* error)
{
    RefreshAppFolder(st);
    const QString path = WorkFilePath();
    if (!QFileInfo::exists(path))
        return true; // no work file: nothing to normalize
    QVector<SectionRecord> recs;
    QString err;
    if (!ReadSectionFile(path, recs, &err)) {
        if (error)
            *error = err;
        return false;
    }
    const int n = int(recs.size());
    if (n == 0)
        return true;
    const int h = n / 2;
    // The sections change, not who the project belongs to.
    const QString owner = ProjectOwner(recs);
    QStringList problems;
    // Suction records are normalized first, so a liquid record sees its twin's new number.
    for (int p = 1; p <= n; ++p) {
        SectionRecord& rec = recs[p - 1];
        const SectionRecord* twin = nullptr;
        if (p > h + 1) {
            const double t = TextToNumber(rec.SectionName.left(3));
            const int ti = int(t);
            if (t == ti && ti >= 1 && ti <= h) {
                twin = &recs[ti - 1];
            } else {
                problems << QStringLiteral("The liquid section \"%1\" (record %2) names no suction section 1 to %3.")
                                .arg(rec.SectionName.trimmed())
                                .arg(p)
                                .arg(h);
            }
        }
        NormalizeSectionRecord(st, rec, p, n, twin);
        if (!owner.isEmpty())
            rec.Client = owner;
    }
    if (!WriteSectionFile(path, recs, &err)) {
        if (error)
            *error = err;
        return false;
    }
    if (error)
        *error = problems.join(QLatin1Char('\n'));
    return problems.isEmpty();
}
