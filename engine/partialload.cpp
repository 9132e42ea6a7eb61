#include "engine/partialload.h"

#include "engine/auxsizing.h"
#include "engine/calcfiles.h"
#include "engine/enginecontext.h"
#include "engine/charge.h"
#include "engine/tubeselect.h"
#include "engine/units.h"

#include <utility>

PartialLoadConditions ReadPartialLoadConditions(const QVector<SectionRecord>& work, int projectCapacityUnit,
                                                int evapTempUnit, int condTempUnit)
{
    PartialLoadConditions c;
    if (work.isEmpty())
        return c;
    const SectionRecord& first = work.first();
    c.EvapTemp = TemperatureInCelsius(first.MinEvapTemp, evapTempUnit);
    c.CondTemp = TemperatureInCelsius(first.MinCondTemp, condTempUnit);

    const double partial = first.MinCapacity;
    if (!(partial > 0))
        return c; // the partial-load data have not been entered
    if (!IsCapacityUnit(projectCapacityUnit))
        ThrowCalcFailure(CapacityUnitMessage(projectCapacityUnit));

    double total = first.TotalCapacity;
    int totalUnit = IsCapacityUnit(first.UnitsC) ? first.UnitsC : projectCapacityUnit;
    if (!(total > 0)) {
        // The sum of the air coolers of the suction line, each in its own unit.
        total = 0;
        totalUnit = 3;
        for (const SectionRecord& r : work) {
            if (r.LineName.trimmed() != QLatin1String("SUCTION"))
                break;
            if (r.AeroCooler == 0)
                continue;
            const int unit = IsCapacityUnit(r.UnitsC) ? r.UnitsC : projectCapacityUnit;
            double kw = 0;
            CapacityInKw(r.Capacity, unit, kw);
            total += kw;
        }
    }
    float k = 0;
    if (!CapacityRatio(partial, projectCapacityUnit, total, totalUnit, k))
        return c; // no total capacity: nothing to scale by
    if (!(k > 0) || !(k < 1))
        return c; // not below the total: no partial load
    c.Ratio = k;
    c.Active = true;
    return c;
}

CalcRecord PartialLoadRecord(const SectionRecord& section, const CalcRecord& staged, float k)
{
    // The section as staged with its riser's fittings, then the partial load.
    CalcRecord p = CalcRecordFromSection(section, staged.RecordNumber, true);
    p.Capacity = static_cast<float>(double(section.Capacity) * k);
    p.MassFlow = static_cast<float>(double(staged.MassFlow) * k);
    p.VolumeFlow = static_cast<float>(double(staged.VolumeFlow) * k);
    // The riser alone: the straight part (Length − RiserLength) is 0, so only the riser's
    // fittings and its further equivalent length make the friction length.
    p.Length = section.RiserLength;
    p.RiserNomiDiameter = QString();
    p.RiserInDiameter = 0;
    return p;
}

namespace {

// The values of the run as the partial-load selection reads them: the evaporating
// temperature under partial load.
ProjectState partialLoadState(const ProjectState& st, float evapTemp)
{
    ProjectState s = st;
    s.EvapTemperature = evapTemp;
    s.HammerMode = 0;
    return s;
}

// The suction rule of the tube selection at the partial-load temperature: the first tube
// whose drop stays within the budget, else the last tube of the table; no status.
void selectAtPartialLoad(const CalcTables& tables, const ProjectState& partial, float budget, CalcRecord& rec)
{
    if (tables.Tubes.isEmpty())
        ThrowCalcFailure(QStringLiteral("The tube table %1 holds no tube.").arg(tables.TubeFile));
    const bool mayAccept = rec.AeroCooler == 0 || rec.AeroCooler == 1;
    TubeTrial trial;
    const TubeRecord* tube = nullptr;
    for (const TubeRecord& t : tables.Tubes) {
        QString why;
        if (!EvaluateTube(1, rec, t, partial, tables, trial, &why))
            ThrowCalcFailure(why);
        tube = &t;
        if (mayAccept && trial.Drop <= budget)
            break;
    }
    TakeTubeData(*tube, rec);
    rec.Velocity = trial.Velocity;
    rec.LamdaCoef = trial.LamdaCoef;
    rec.Reynolds = trial.Reynolds;
    rec.PresDrop = trial.PresDrop;
    rec.AvaiTemp = static_cast<float>(double(budget) - trial.Drop);
    rec.KryonWeight = ComputeSectionCharge(rec, trial.Density);
}

bool sizeRiser(EngineContext& ctx, const ProjectState& partial, const CalcRecord& staged,
               const PartialLoadConditions& c, QString& riserNominal, float& riserInside)
{
    if (staged.AeroCooler == 0 || staged.RiserLength == 0 || !c.Active)
        return false;
    const int n = staged.RecordNumber;
    if (n < 1 || n > ctx.Work.size())
        ThrowCalcFailure(QStringLiteral("The work file has no record for suction section %1.").arg(n));
    SectionRecord& section = ctx.Work[n - 1];
    if (section.MassFlow == 0 || section.VolumeFlow == 0) {
        section.MassFlow = staged.MassFlow;
        section.VolumeFlow = staged.VolumeFlow;
    }
    CalcRecord riser = PartialLoadRecord(section, staged, c.Ratio);
    selectAtPartialLoad(ctx.Tables, partial, ctx.DropBudget, riser);
    riserNominal = riser.NomiDiameter;
    riserInside = riser.Indiameter;
    ctx.SpecialCalcFile = std::move(riser);

    section.RiserNomiDiameter = riserNominal;
    section.RiserInDiameter = riserInside;
    return true;
}

} // namespace

void SelectTubeAtPartialLoad(EngineContext& ctx, CalcRecord& rec, float capacity, float evapTemp, float condTemp)
{
    Q_UNUSED(capacity);
    Q_UNUSED(condTemp);
    selectAtPartialLoad(ctx.Tables, partialLoadState(ctx.St, evapTemp), ctx.DropBudget, rec);
}

bool SizePartialLoadRiser(EngineContext& ctx, const CalcRecord& staged, const PartialLoadConditions& c,
                          QString& riserNominal, float& riserInside)
{
    return sizeRiser(ctx, partialLoadState(ctx.St, c.EvapTemp), staged, c, riserNominal, riserInside);
}

void PartialLoadRisers(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    const int count = ctx.Sdr.size();
    st.SectionCount = static_cast<qint16>(count);
    st.CurrentLineKind = 1;
    const PartialLoadConditions c = ReadPartialLoadConditions(ctx.Work, ctx.Units.ProjectUnit, st.EvapTempUnit,
                                                              st.CondTempUnit);
    // Without partial load every riser keeps its full-load size.
    const ProjectState partial = c.Active ? partialLoadState(st, c.EvapTemp) : ProjectState();
    for (int r = 0; r < count && c.Active; ++r) {
        CalcRecord& staged = ctx.Sdr[r];
        st.CurrentRecord = static_cast<qint16>(r + 1);
        QString nominal;
        float inside = 0;
        // A riser that is not resized keeps its full-load size.
        if (sizeRiser(ctx, partial, staged, c, nominal, inside)) {
            staged.RiserNomiDiameter = nominal;
            staged.RiserInDiameter = inside;
        }
    }
    st.CurrentRecord = static_cast<qint16>(count + 1);
}
