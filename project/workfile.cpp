#include "project/workfile.h"

#include "common/helpers.h"
#include "platform/appfolder.h"
#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/sectionfile.h"

#include "platform/filelookup.h"

#include "platform/savefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

QString WorkFilePath()
{
    return AppFile(QStringLiteral("PRNFILE.TMP"));
}

QString CalcStampPath()
{
    return AppFile(QStringLiteral("PRNFILE.CLC"));
}

namespace {

QByteArray DataDigest(const QVector<SectionRecord>& recs)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (SectionRecord r : recs) {
        ClearResultFields(r);
        r.Thema.clear();
        r.Client.clear();
        r.Units.clear();
        r.Coolers = 0; // the air coolers' numbering, made again before every calculation
        hash.addData(r.toBytes());
    }
    return hash.result().toHex();
}

} // namespace

bool StampCalculatedWorkFile(QString* error)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(WorkFilePath(), recs, error))
        return false;
    return WriteFileAtomically(CalcStampPath(), DataDigest(recs), error);
}

bool WorkFileResultsCurrent(const QVector<SectionRecord>& recs)
{
    if (recs.isEmpty() || !recs.last().hasResult())
        return false;
    QFile stamp(CalcStampPath());
    if (!stamp.open(QIODevice::ReadOnly))
        return false;
    return stamp.readAll() == DataDigest(recs);
}

void DeleteWorkFiles(ProjectState& st)
{
    static const char* const names[] = {
        "PRNFILE.TMP", "COILS.TMP", "ANAROF.DAT", "DATAFILE.IDR", "DATAFILE.SDR", "DATAFILE.SDX",
        "DATAFILE.SLR", "DATAFILE.DDR", "DATAFILE.DLR", "DATAFILE.LDR", "DATAFILE.LDX", "DATAFILE.LLR",
        "TEMPOREC.TMP", "PRNFILE_HMR.TMP", "OLDGENERALS.TMP", "CALCFILE", "SpecialCALCFILE", "FAKES.TMP",
        "FAKERISERS.TXT", "CHANGE.TMP", "PRNFILE_0.TMP", "ROADS.@@@", "TMP.@@@", "INDEXFL.@@@",
        "COOLERS.1", "FEEDERS.1", "PRNFILE.CLC"};
    RefreshAppFolder(st);
    for (const char* name : names) {
        const QString path = FindFileNoCase(st.AppFolder + QLatin1String(name));
        if (!path.isEmpty())
            QFile::remove(path);
    }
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
    if (p == 1) {
        const int colon = st.ClientLine.indexOf(QLatin1Char(':'));
        st.ClientLine = (colon < 0 ? st.ClientLine : st.ClientLine.mid(colon + 1)).trimmed();
    }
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
