/*
 * Holds the section editor's data work without widgets: it turns the fifteen box texts into a
 * section record and back, detects edits against a snapshot, and keeps suction and liquid sections
 * in step. The work file holds the suction sections, then one discharge record, then the liquid
 * sections, so suction i pairs with liquid i. GetDataValues and UpDateDuvalon fill st.SectionRec
 * from the boxes and project state, while CheckForChanges compares the boxes with
 * TheEntryState().CheckArray and raises the project's flags. A correction starts with
 * BeginCorrection, Note* calls track inserts and deletes, PlanCarry lists what differs, and
 * ChangeLinesAccordingly copies the chosen items to the other line.
 */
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
    // One shared instance, built on first call; the riser counts, snapshot and correction start
    // live here between calls.
    static EntryState state;
    return state;
}

QString ComposeSectionName(const QString& own, const QString& fed)
{
    // The result is always seven characters: own "12" gives " 12", fed "COM" gives "COM", so "
    // 12/COM". An own number longer than three keeps only its last three characters ("1234" gives
    // "234"), and a longer fed part is cut to its first three.
    return own.trimmed().rightJustified(3, QLatin1Char(' ')).right(3) + QLatin1Char('/')
        + fed.trimmed().leftJustified(3, QLatin1Char(' '), true);
}

qint16 RoundCount(double value)
{
    // NaN and infinities count as 0; values past the 16-bit range are clamped, so 40000 gives
    // 32767.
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
    // Exact, case-sensitive and untrimmed; callers that read a box trim first.
    return fed == QLatin1String("COM") || fed == QLatin1String("REC");
}

bool FedNumberValid(const QString& fed)
{
    return TextToNumber(fed) != 0 || IsEndName(fed);
}

bool FedNamesItself(const LinesBoxes& b)
{
    // End names never name the section itself; otherwise the two texts are compared as numbers,
    // not as text.
    return !IsEndName(b.fed.trimmed()) && TextToNumber(b.fed) == TextToNumber(b.own);
}

void BoxesFromRecord(const SectionRecord& rec, LinesBoxes& b)
{
    // The name's first three characters are the own part and its last three the fed part, as
    // ComposeSectionName lays them out; trimming drops the padding.
    b.own = rec.SectionName.left(3).trimmed();
    b.fed = rec.SectionName.right(3).trimmed();
    b.length = BoxNumberText(rec.Length);
    b.riser = BoxNumberText(rec.RiserLength);
    // Box k shows record field kBoxFittingField[k], so the fifth box (k = 4) shows field 8.
    for (int k = 0; k < 12; ++k)
        b.fittings[size_t(k)] = BoxNumberText(rec.fittingCount(kBoxFittingField[size_t(k)]));
}

std::array<float, 15> CheckValues(const LinesBoxes& b)
{
    // Order: 0 fed, 1 length, 2 riser, 3 to 14 fittings in box order, not field order;
    // CheckForChanges compares this with CheckArray index by index.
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
    const QString name = OwnerNameOfLine(st.ClientLine);
    // Only a result of 0 from the character check accepts the name.
    if (CheckNameCharacters(name) == 0)
        return name;
    return DefaultOwnerName();
}

namespace {

void FittingsFromBoxes(SectionRecord& rec, const LinesBoxes& b)
{
    // The reverse of BoxesFromRecord's mapping; each text is rounded and clamped by CountFromText.
    for (int k = 0; k < 12; ++k)
        rec.setFittingCount(kBoxFittingField[size_t(k)], CountFromText(b.fittings[size_t(k)]));
}

QString LineNameFor(int kind)
{
    // Any kind other than 1 or 2, not only 3, names the line LIQUID.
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
}

} // namespace

void GetDataValues(ProjectState& st, const LinesBoxes& b)
{
    SectionRecord& r = st.SectionRec;
    EntryState& es = TheEntryState();
    r.RecordNumber = st.CurrentRecord;
    // A section added to a project takes the project's owner; a new project's first the
    // owner line's.
    QVector<SectionRecord> held;
    ReadSectionFile(LinesWorkFile(), held);
    const QString owner = ProjectOwner(held);
    // An empty project owner falls back to the owner line's name.
    r.Client = owner.isEmpty() ? OwnerNameForRecord(st) : owner;
    r.Thema = st.ProjectTitle;
    r.Units = QStringLiteral("0");
    r.LineName = LineNameFor(st.CurrentLineKind);
    r.SectionName = ComposeSectionName(b.own, b.fed);
    // Only a discharge record takes the design capacity here; a liquid record gets its capacity
    // from its suction twin below, and a suction record keeps 0.
    r.Capacity = st.CurrentLineKind == 2 ? st.DesignCapacity : 0.0f;
    r.Length = float(TextToNumber(b.length));
    r.RiserLength = float(TextToNumber(b.riser));
    FittingsFromBoxes(r, b);
    // Without a riser, the shared riser counts are zeroed in TheEntryState as well, so counts left
    // from an earlier section are neither written now nor later.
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
    r.Coolers = st.CoolerCount;
    // The second-riser, diameter and flow results are cleared so the new record carries no
    // calculated values.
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
    // Only a liquid record goes on; every other kind gets air-cooler mark 0.
    if (st.CurrentLineKind != 3) {
        r.AeroCooler = 0;
        return;
    }
    // The liquid section's capacity and air-cooler mark come from its suction twin, the
    // first record of the same name (suction records come first).
    QVector<SectionRecord> recs;
    // If the file cannot be read, a liquid record keeps capacity 0 and whatever AeroCooler value
    // st.SectionRec already held.
    if (!ReadSectionFile(LinesWorkFile(), recs))
        return;
    const QString name = r.SectionName;
    // Suction section 1 is stored as "1/COM" while liquid 1 is "1/REC", so for that name both
    // spellings are accepted; the first match in file order wins.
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
    // The owner, the units text and the air-cooler number stay as the record holds them: a
    // correction of the sections does not change who the project belongs to, and the
    // numbering is the calculation's.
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
    // Index 0 is the fed number; a change to a numeric fed is first written into the liquid twin.
    // When the new fed is an end name nothing is flagged for it, since the loop below starts at
    // index 1.
    if (now[0] != snap[0] && !IsEndName(b.fed.trimmed())) {
        QString why;
        // A false result with an empty cause means nothing applied (not suction, or no twin
        // position), and the flags are still set; only a read or write failure with a message
        // stops here.
        if (!UpDateLiquidToo(st, &why) && !why.isEmpty()) {
            if (error)
                *error = why;
            return false;
        }
        st.DataModified = -1;
        st.RecalcNeeded = -1;
        st.CoolersReviewNeeded = -1;
    }
    // Length, riser and fitting changes ask for a recalculation but not an air-cooler review;
    // floats are compared exactly.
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
    // Positions are 1-based and s = n / 2 counts suction sections; a negative count or a position
    // outside the suction range does nothing.
    if (n < 0 || st.CurrentRecord < 1 || st.CurrentRecord > s)
        return false;
    // With n = 7 (three suction, one discharge, three liquid), s = 3, and suction 2 pairs with
    // position 2 + 3 + 1 = 6.
    const int pos = st.CurrentRecord + s + 1;
    if (pos > n)
        return false;
    SectionRecord twin;
    if (!ReadSectionRecord(LinesWorkFile(), pos, twin)) {
        if (error)
            *error = QStringLiteral("Record %1 (the liquid section) cannot be read.").arg(pos);
        return false;
    }
    // Only the name changes; every other field of the twin stays as read.
    twin.SectionName = st.SectionRec.SectionName;
    // The copy is kept in SectionRec3 before the write, so it stays there even when the write
    // fails.
    st.SectionRec3 = twin;
    return WriteSectionRecord(LinesWorkFile(), pos, twin, error);
}

CorrectionStart BeginCorrection()
{
    CorrectionStart start;
    // A failed read clears the records, so origin stays empty and PlanCarry later offers nothing
    // while the line has sections.
    if (!ReadSectionFile(LinesWorkFile(), start.records, &start.unreadable)) {
        start.records.clear();
        if (start.unreadable.isEmpty())
            start.unreadable = QStringLiteral("The work file cannot be read.");
    }
    const int s = int(start.records.size()) / 2;
    // At the start every section's origin is its own number: 1, 2, …, s.
    for (int i = 1; i <= s; ++i)
        start.origin << i;
    return start;
}

void NoteSectionDeleted(CorrectionStart& start, int c)
{
    // A number outside 1..size is ignored.
    if (c >= 1 && c <= start.origin.size())
        start.origin.remove(c - 1);
}

void NoteSectionInserted(CorrectionStart& start, int c)
{
    // c may be size + 1 to append; the 0 marks the section as new.
    if (c >= 1 && c <= start.origin.size() + 1)
        start.origin.insert(c - 1, 0);
}

bool CarryPlan::carries(CarryField field) const
{
    for (const CarryItem& item : items)
        if (item.field == field)
            return true;
    return false;
}

namespace {

// The fitting counts by record field, as the carry names them (ElbowsRadiusL the big-radius
// elbows, ElbowsRadiusM the normal ones, as the calculation costs them).
const char* const kFittingShortNames[12] = {
    "angles 90°",     "angles 45°",   "elbows big radius", "elbows normal radius",
    "tees",           "tees 1/2",     "tees 1/4",             "branching tees",
    "globe valves",   "check valves", "other drop [mm]",      "other drop [m equivalent]",
};

// The index of section i (1-based) of a line in a work file of `n` records: suction i is
// record i, liquid i is record S + 1 + i; -1 outside the file.
int LineIndex(qsizetype n, int lineKind, int i)
{
    // Unlike UpDateLiquidToo's positions, this index is 0-based: with n = 7, liquid 2 is 3 + 2 =
    // 5, the sixth record.
    const int s = int(n) / 2;
    if (i < 1 || i > s)
        return -1;
    const int index = lineKind == 3 ? s + i : i - 1;
    // The bound check drops the last liquid index when the file's count is even, for example n = 6
    // and liquid 3 giving 6.
    return index < n ? index : -1;
}

const SectionRecord* LineSection(const QVector<SectionRecord>& recs, int lineKind, int i)
{
    const int index = LineIndex(recs.size(), lineKind, i);
    return index < 0 ? nullptr : &recs[index];
}

} // namespace

CarryPlan PlanCarry(const CorrectionStart& start, const QVector<SectionRecord>& now, int lineKind)
{
    CarryPlan plan;
    plan.lineKind = lineKind;
    // Discharge and unknown kinds get an empty plan that keeps the given lineKind.
    if (lineKind != 1 && lineKind != 3)
        return plan;
    const int other = lineKind == 1 ? 3 : 1;
    const QString target = lineKind == 1 ? QStringLiteral("LIQUID") : QStringLiteral("SUCTION");
    const int s = int(now.size()) / 2;
    // Without a start to compare with (it could not be read) nothing is known to have changed.
    if (start.origin.size() != s)
        return plan;
    for (int i = 1; i <= s; ++i) {
        const SectionRecord* src = LineSection(now, lineKind, i);
        const SectionRecord* dst = LineSection(now, other, i);
        const int o = start.origin[i - 1];
        // An inserted section (origin 0) has no earlier state, so every value that differs from
        // the other line is offered.
        const SectionRecord* was = o > 0 ? LineSection(start.records, lineKind, o) : nullptr;
        // Sections whose earlier number lies outside the starting file are skipped.
        if (!src || !dst || (o > 0 && !was))
            continue;
        const QString where = target + QLatin1Char(' ') + dst->SectionName.trimmed() + QStringLiteral(" : ");
        // Section 1's name is never offered; any other value is offered only when the lines differ
        // and this correction changed it or the section is new.
        if (i != 1 && src->SectionName != dst->SectionName && (!was || was->SectionName != src->SectionName))
            plan.items.push_back({i, CarryName,
                                  where + QStringLiteral("name %1 → %2").arg(dst->SectionName.trimmed(),
                                                                             src->SectionName.trimmed())});
        if (src->Length != dst->Length && (!was || was->Length != src->Length))
            plan.items.push_back({i, CarryLength,
                                  where + QStringLiteral("length %1 → %2 [m]").arg(BoxNumberText(dst->Length),
                                                                                   BoxNumberText(src->Length))});
        QStringList counts;
        int mask = 0;
        // Bit f stands for record field f, not box f: a differing globe-valve count (field 8) sets
        // 0x100 and reads as "globe valves 0 → 2".
        for (int f = 0; f < 12; ++f) {
            const qint16 v = src->fittingCount(f);
            if (v != dst->fittingCount(f) && (!was || was->fittingCount(f) != v)) {
                mask |= 1 << f;
                counts << QStringLiteral("%1 %2 → %3")
                              .arg(QString::fromUtf8(kFittingShortNames[f]))
                              .arg(dst->fittingCount(f))
                              .arg(v);
            }
        }
        // All changed fittings of one section form a single item.
        if (mask != 0)
            plan.items.push_back({i, CarryFittings, where + counts.join(QStringLiteral(", ")), mask});
    }
    return plan;
}

bool ChangeLinesAccordingly(ProjectState& st, const CarryPlan& plan, bool names, bool lengths, bool accessories,
                            QString* error)
{
    if (st.CurrentLineKind != 1 && st.CurrentLineKind != 3)
        return false;
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(LinesWorkFile(), recs, error))
        return false;
    const int s = int(recs.size()) / 2;
    // Both section counts are reset from the file as it is now.
    st.SectionCount = qint16(s);
    st.SectionCount2 = qint16(s);
    const int other = st.CurrentLineKind == 1 ? 3 : 1;
    for (const CarryItem& item : plan.items) {
        // Indexes are worked out again from the file now, and items that fall outside it are
        // skipped.
        const int from = LineIndex(recs.size(), st.CurrentLineKind, item.section);
        const int to = LineIndex(recs.size(), other, item.section);
        if (from < 0 || to < 0)
            continue;
        const SectionRecord& src = recs[from];
        SectionRecord& dst = recs[to];
        // Section 1's name is guarded again here, whatever the plan holds.
        if (item.field == CarryName && names && item.section != 1)
            dst.SectionName = src.SectionName;
        if (item.field == CarryLength && lengths)
            dst.Length = src.Length;
        if (item.field == CarryFittings && accessories)
            for (int f = 0; f < 12; ++f)
                if (item.fittings & (1 << f))
                    dst.setFittingCount(f, src.fittingCount(f));
    }
    // The whole file is written back even when no flag chose anything.
    return WriteSectionFile(LinesWorkFile(), recs, error);
}

int NavigationTarget(NavButton button, int lineKind, int current, int s, int n)
{
    // Positions are 1-based; liquid spans n - s + 1 .. n (with n = 7 and s = 3 that is 5..7), and
    // every other kind, discharge included, spans 1..s.
    const int low = lineKind == 3 ? n - s + 1 : 1;
    const int high = lineKind == 3 ? n : s;
    switch (button) {
    case NavButton::First:
        return low;
    case NavButton::Previous:
        // At either end, Previous and Next return the current position unchanged.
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
    // With n = 7 and s = 3, liquid position 6 is liquid section 6 - 7 + 3 = 2.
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
