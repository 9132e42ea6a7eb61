#include "entry/linesdata.h"

#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "platform/appfolder.h"
#include "platform/settings.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"

#include <QFileInfo>
#include <cmath>

EntryState& TheEntryState()
{
    static EntryState state;
    return state;
}

QString ComposeSectionName(const QString& own, const QString& fed)
{
    return own.trimmed().rightJustified(3, QLatin1Char(' ')).right(3) + QLatin1Char('/')
        + fed.trimmed().leftJustified(3, QLatin1Char(' '), true);
}

qint16 RoundCount(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double r = std::rint(value); // halves to the even neighbour
    if (r > 32767.0)
        return 32767;
    if (r < -32768.0)
        return -32768;
    return qint16(r);
}

qint16 CountFromText(const QString& text)
{
    return RoundCount(TextToNumber(text));
}

bool IsEndName(const QString& fed)
{
    return fed == QLatin1String("COM") || fed == QLatin1String("REC");
}

bool FedNumberValid(const QString& fed)
{
    return TextToNumber(fed) != 0 || IsEndName(fed);
}

bool FedNamesItself(const LinesBoxes& b)
{
    return !IsEndName(b.fed.trimmed()) && TextToNumber(b.fed) == TextToNumber(b.own);
}

void BoxesFromRecord(const SectionRecord& rec, LinesBoxes& b)
{
    b.own = rec.SectionName.left(3).trimmed();
    b.fed = rec.SectionName.right(3).trimmed();
    b.length = BoxNumberText(rec.Length);
    b.riser = BoxNumberText(rec.RiserLength);
    for (int k = 0; k < 12; ++k)
        b.fittings[size_t(k)] = BoxNumberText(rec.fittingCount(kBoxFittingField[size_t(k)]));
}

std::array<float, 15> CheckValues(const LinesBoxes& b)
{
    std::array<float, 15> v{};
    v[0] = float(TextToNumber(b.fed));
    v[1] = float(TextToNumber(b.length));
    v[2] = float(TextToNumber(b.riser));
    for (int k = 0; k < 12; ++k)
        v[size_t(k) + 3] = float(TextToNumber(b.fittings[size_t(k)]));
    return v;
}

QString OwnerNameForRecord(const ProjectState& st)
{
    const QString line = st.ClientLine;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QString name = (colon < 0 ? line : line.mid(colon + 1)).trimmed();
    if (CheckNameCharacters(name) == 0)
        return name;
    return SuiteSettings().value(QStringLiteral("Printing/DefaultOwnerName"), QStringLiteral("Project Manager")).toString();
}

namespace {

void FittingsFromBoxes(SectionRecord& rec, const LinesBoxes& b)
{
    for (int k = 0; k < 12; ++k)
        rec.setFittingCount(kBoxFittingField[size_t(k)], CountFromText(b.fittings[size_t(k)]));
}

QString LineNameFor(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("SUCTION");
    case 2:
        return QStringLiteral("DISCHARGE");
    default:
        return QStringLiteral("LIQUID");
    }
}

// The design conditions of the introductory data, as every section record carries them.
void CopyDesignConditions(const ProjectState& st, SectionRecord& r)
{
    r.EvapTemp = st.EvapTemperature;
    r.CondTemp = st.CondTemperature;
    r.DesignDrop = st.DesignTempDrop;
    r.UnitsC = st.CapacityUnit;
    r.GradEv = st.EvapTempUnit;
    r.GradCon = st.CondTempUnit;
    r.GradDrop = st.TempDropUnit;
    r.Coolers = st.CoolerCount;
}

} // namespace

void GetDataValues(ProjectState& st, const LinesBoxes& b)
{
    SectionRecord& r = st.SectionRec;
    EntryState& es = TheEntryState();
    r.RecordNumber = st.CurrentRecord;
    r.Client = OwnerNameForRecord(st);
    r.Thema = st.ProjectTitle;
    r.Units = QStringLiteral("0");
    r.LineName = LineNameFor(st.CurrentLineKind);
    r.SectionName = ComposeSectionName(b.own, b.fed);
    r.Capacity = st.CurrentLineKind == 2 ? st.DesignCapacity : 0.0f;
    r.Length = float(TextToNumber(b.length));
    r.RiserLength = float(TextToNumber(b.riser));
    FittingsFromBoxes(r, b);
    if (r.RiserLength == 0)
        es.RisersArray.fill(0);
    for (int i = 0; i < 12; ++i)
        r.setRiserFittingCount(i, RoundCount(es.RisersArray[size_t(i)]));
    r.RefKind = st.RefrigerantName;
    r.PipeType = st.PipeSystemName;
    r.PipeFileNo = st.PipeFileNumber;
    r.TotalCapacity = st.DesignCapacity;
    r.MinCapacity = st.PartialCapacity;
    r.MinEvapTemp = st.PartialEvapTemp;
    r.MinCondTemp = st.PartialCondTemp;
    CopyDesignConditions(st, r);
    r.SecondRiserNomi.clear();
    r.SecondRiserIn = 0;
    r.SubCooling = st.NetworkSubCooling;
    r.TotalPenalty = st.NetworkPenalty;
    r.TotalPresDrop = st.NetworkPresDrop;
    r.TOTALKRYONWEIGHT = st.NetworkWeight;
    r.CondRecNomi.clear();
    r.NomiDiameter.clear();
    r.OutDiameter = r.Indiameter = r.PipeArea = r.PipeWeight = r.Roughness = r.Velocity = 0;
    r.Reynolds = r.LamdaCoef = r.RCoef = r.PresDrop = r.AvaiTemp = r.KryonWeight = 0;
    if (st.CurrentLineKind != 3) {
        r.AeroCooler = 0;
        return;
    }
    // The liquid section's capacity and air-cooler mark come from its suction twin, the
    // first record of the same name (suction records come first).
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(LinesWorkFile(), recs))
        return;
    const QString name = r.SectionName;
    const bool first = name.trimmed() == QLatin1String("1/REC");
    for (const SectionRecord& other : recs) {
        if (other.SectionName == name || (first && other.SectionName.trimmed() == QLatin1String("1/COM"))) {
            r.Capacity = other.Capacity;
            r.AeroCooler = other.AeroCooler;
            break;
        }
    }
}

void UpDateDuvalon(ProjectState& st, const LinesBoxes& b)
{
    SectionRecord& r = st.SectionRec;
    r.RecordNumber = st.CurrentRecord;
    if (st.CurrentLineKind == 1)
        r.LineName = QStringLiteral("SUCTION");
    r.SectionName = ComposeSectionName(b.own, b.fed);
    r.Length = float(TextToNumber(b.length));
    r.RiserLength = float(TextToNumber(b.riser));
    FittingsFromBoxes(r, b);
    r.Thema = st.ProjectTitle;
    r.Client = st.ClientLine;
    r.Units.clear();
    r.RefKind = st.RefrigerantName;
    // A title not known to the program keeps the record's own.
    if (!st.PipeTypeTitle.trimmed().isEmpty())
        r.PipeType = st.PipeTypeTitle;
    r.PipeFileNo = st.PipeFileNumber;
    CopyDesignConditions(st, r);
}

bool CheckForChanges(ProjectState& st, const LinesBoxes& b, QString* error)
{
    const std::array<float, 15> now = CheckValues(b);
    const std::array<float, 15>& snap = TheEntryState().CheckArray;
    if (now[0] != snap[0] && !IsEndName(b.fed.trimmed())) {
        QString why;
        if (!UpDateLiquidToo(st, &why) && !why.isEmpty()) {
            if (error)
                *error = why;
            return false;
        }
        st.DataModified = -1;
        st.RecalcNeeded = -1;
        st.CoolersReviewNeeded = -1;
    }
    for (size_t i = 1; i < 15; ++i) {
        if (now[i] != snap[i]) {
            st.DataModified = -1;
            st.RecalcNeeded = -1;
        }
    }
    return true;
}

bool UpDateLiquidToo(ProjectState& st, QString* error)
{
    // Only a suction section has a liquid twin; a liquid or discharge position would point
    // past the end of the file.
    if (st.CurrentLineKind != 1)
        return false;
    const int n = LinesRecordCount();
    const int s = n / 2;
    if (n < 0 || st.CurrentRecord < 1 || st.CurrentRecord > s)
        return false;
    const int pos = st.CurrentRecord + s + 1;
    if (pos > n)
        return false;
    SectionRecord twin;
    if (!ReadSectionRecord(LinesWorkFile(), pos, twin)) {
        if (error)
            *error = QStringLiteral("Record %1 (the liquid section) cannot be read.").arg(pos);
        return false;
    }
    twin.SectionName = st.SectionRec.SectionName;
    st.SectionRec3 = twin;
    return WriteSectionRecord(LinesWorkFile(), pos, twin, error);
}

bool ChangeLinesAccordingly(ProjectState& st, bool names, bool lengths, bool accessories, QString* error)
{
    if (st.CurrentLineKind != 1 && st.CurrentLineKind != 3)
        return false;
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(LinesWorkFile(), recs, error))
        return false;
    const int s = int(recs.size()) / 2;
    st.SectionCount = qint16(s);
    st.SectionCount2 = qint16(s);
    for (int i = 1; i <= s; ++i) {
        const int suction = i - 1;
        const int liquid = s + i; // 0-based index of record S + 1 + i
        if (liquid >= recs.size())
            break;
        const SectionRecord& src = recs[st.CurrentLineKind == 1 ? suction : liquid];
        SectionRecord& dst = recs[st.CurrentLineKind == 1 ? liquid : suction];
        if (names && i != 1)
            dst.SectionName = src.SectionName;
        if (lengths)
            dst.Length = src.Length;
        if (accessories)
            for (int f = 0; f < 12; ++f)
                dst.setFittingCount(f, src.fittingCount(f));
    }
    return WriteSectionFile(LinesWorkFile(), recs, error);
}

int NavigationTarget(NavButton button, int lineKind, int current, int s, int n)
{
    const int low = lineKind == 3 ? n - s + 1 : 1;
    const int high = lineKind == 3 ? n : s;
    switch (button) {
    case NavButton::First:
        return low;
    case NavButton::Previous:
        return current - 1 < low ? current : current - 1;
    case NavButton::Next:
        return current + 1 > high ? current : current + 1;
    case NavButton::Last:
        return high;
    }
    return current;
}

int NumberWithinLine(int lineKind, int position, int s, int n)
{
    if (lineKind == 3)
        return position - n + s;
    if (lineKind == 2)
        return 1;
    return position;
}

QString LinesWorkFile()
{
    return WorkFilePath();
}

int LinesRecordCount()
{
    return SectionRecordCount(LinesWorkFile());
}
