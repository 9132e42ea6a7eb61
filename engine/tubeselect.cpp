#include "engine/tubeselect.h"

#include "engine/budgets.h"
#include "engine/calctables.h"
#include "engine/fittings.h"
#include "engine/friction.h"
#include "engine/properties.h"
#include "project/projectstate.h"

#include <cmath>
#include <functional>
#include <utility>

namespace {

constexpr double kPi = 3.141592654;

bool fail(ProjectState& st, QString* error, const QString& text)
{
    st.StatusCode = -1;
    if (error)
        *error = text;
    return false;
}

} // namespace

namespace {

// Density, viscosity, pressure and design temperature of a line kind.
struct LineState {
    float Density = 0;
    double Viscosity = 0; // µPa·s
    float Pressure = 0; // gas: the absolute pressure; liquid: the most the line may lose (kPa)
    double DesignT = 0;
    int StartRow = -1;         // where the saturation temperatures below DesignT are searched from
    bool AtRiserSize = false; // the fittings looked up at the riser's size
};

bool computeLineState(int kind, const ProjectState& st, const CalcTables& tables, LineState& out, QString* why)
{
    if (kind == 3) {
        // Saturated liquid at the condensing temperature.
        out.Viscosity = tables.Viscosity.liquidAt(st.CondTemperature);
        // The liquid must still reach the expansion valve above the evaporating pressure.
        float pc = 0, pe = 0;
        if (!InterpolateAtTemperature(tables.Refrigerant, RefrigerantColumn::AbsPres, st.CondTemperature, pc, why)
            || !InterpolateAtTemperature(tables.Refrigerant, RefrigerantColumn::AbsPres, st.EvapTemperature, pe, why))
            return false;
        out.Pressure = static_cast<float>(double(pc) - double(pe));
        return InterpolateAtTemperature(tables.Refrigerant, RefrigerantColumn::LiqDensity, st.CondTemperature,
                                        out.Density, why);
    }
    // Suction: saturated vapour at the evaporating temperature. Discharge: that density
    // × DischargeRatio, with the viscosity of saturated vapour at the condensing temperature.
    float vapour = 0;
    if (!InterpolateAtTemperature(tables.Refrigerant, RefrigerantColumn::VapDensity, st.EvapTemperature, vapour, why))
        return false;
    out.Density = kind == 2 ? static_cast<float>(double(vapour) * st.DischargeRatio) : vapour;
    out.DesignT = kind == 2 ? st.CondTemperature : st.EvapTemperature;
    out.Viscosity = tables.Viscosity.vapourAt(out.DesignT);
    if (!SaturationStartRow(tables.Refrigerant, out.DesignT, out.StartRow))
        out.StartRow = -1;
    return InterpolateAtTemperature(tables.Refrigerant, RefrigerantColumn::AbsPres, out.DesignT, out.Pressure, why);
}

// The line state, computed once for the temperatures of the run: tables loaded for a run
// keep it per line kind until a temperature or the discharge ratio changes.
bool lineState(int kind, const ProjectState& st, const CalcTables& tables, LineState& out, QString* why)
{
    LineStateMemo* memo = tables.indexed() && kind >= 1 && kind <= 3 ? &tables.LineStates[kind] : nullptr;
    if (memo && memo->holds(st.EvapTemperature, st.CondTemperature, st.DischargeRatio)) {
        out.Density = memo->Density;
        out.Viscosity = memo->Viscosity;
        out.Pressure = memo->Pressure;
        out.DesignT = memo->DesignT;
        out.StartRow = memo->StartRow;
        return true;
    }
    if (!computeLineState(kind, st, tables, out, why))
        return false;
    if (memo) {
        memo->Valid = true;
        memo->EvapTemperature = st.EvapTemperature;
        memo->CondTemperature = st.CondTemperature;
        memo->DischargeRatio = st.DischargeRatio;
        memo->Density = out.Density;
        memo->Viscosity = out.Viscosity;
        memo->Pressure = out.Pressure;
        memo->DesignT = out.DesignT;
        memo->StartRow = out.StartRow;
    }
    return true;
}

// The row of the fittings table a tube is evaluated at: the riser's size while a riser is
// sized, else the tube's own size (`boreMm` its bore).
int fittingsRowAt(const QString& nominal, double boreMm, const CalcRecord& rec, const CalcTables& tables,
                  const LineState& line)
{
    return line.AtRiserSize ? FindFittingsRow(tables.Fittings, rec.RiserNomiDiameter, rec.RiserInDiameter)
                            : FindFittingsRow(tables.Fittings, nominal, boreMm);
}

// One tube: `velocity` < 0 computes it from the flow, else it is the record's own. The
// fittings are counted at `fittingsRow`; `memo`, when given, is the tube's friction-factor memo.
bool evaluate(int kind, const CalcRecord& rec, int fittingsRow, double dMm, double roughnessMm, double velocity,
              const CalcTables& tables, const LineState& line, FrictionFactorMemo* memo, TubeTrial& out,
              QString* why)
{
    if (velocity < 0) {
        const double d = dMm / 1000.0;
        out.ExactVelocity = 4.0 * rec.VolumeFlow / (d * d) / kPi / 3600.0;
        // Rounded only for the record: the drop is worked from the velocity as it is, so that
        // the same flow stated in another capacity unit loses the same.
        out.Velocity = static_cast<float>(std::floor(out.ExactVelocity * 100.0 + 0.5) / 100.0);
    } else {
        out.ExactVelocity = velocity;
        out.Velocity = static_cast<float>(velocity);
    }
    out.Density = line.Density;

    // A gas line's riser is sized and counted on its own; a liquid section's riser is the
    // section's own tube, so its height stays in the section's length.
    const double straight = kind == 3 ? double(rec.Length) : double(rec.Length) - double(rec.RiserLength);
    out.EquivLength =
        double(rec.OtherEquim) + double(FittingsLengthAtRow(tables.Fittings, rec, fittingsRow)) * 0.3048 + straight;
    // Darcy–Weisbach over the straight length and the fittings.
    const FrictionResult friction =
        PipeFriction(out.ExactVelocity, dMm, out.EquivLength, line.Density, line.Viscosity, roughnessMm, memo);
    out.Reynolds = static_cast<float>(friction.Reynolds);
    out.LamdaCoef = static_cast<float>(friction.Factor);
    const float frictionLoss = static_cast<float>(friction.PressureDrop);
    const float otherLoss = static_cast<float>(rec.Othermm * 0.0098065);
    out.PresDrop = static_cast<float>(double(frictionLoss) + double(otherLoss));

    if (kind == 3) {
        out.Drop = out.PresDrop;
        return true;
    }
    const double reduced = double(line.Pressure) - out.PresDrop;
    if (reduced < 0) {
        out.Drop = 100;
        return true;
    }
    float t = 0;
    if (!TemperatureAtPressureFromRow(tables.Refrigerant, reduced, line.DesignT, line.StartRow, t, why))
        return false;
    out.Drop = static_cast<float>(line.DesignT - t);
    return true;
}

// The index of `tube` in the tube table when it is one of the table's own records, else -1.
int tubeIndexIn(const CalcTables& tables, const TubeRecord& tube)
{
    const TubeRecord* first = tables.Tubes.constData();
    const TubeRecord* last = first + tables.Tubes.size();
    if (std::less_equal<>()(first, &tube) && std::less<>()(&tube, last))
        return int(&tube - first);
    return -1;
}

} // namespace

double LiquidRiserHead(double height, double density)
{
    return height * density / 10000.0 * 98.0665;
}

bool LineDensityAndPressure(int kind, const ProjectState& st, const CalcTables& tables, float& density,
                            float& pressure, QString* error)
{
    LineState line;
    if (!lineState(kind, st, tables, line, error))
        return false;
    density = line.Density;
    pressure = line.Pressure;
    return true;
}

void TakeTubeData(const TubeRecord& tube, CalcRecord& rec)
{
    rec.NomiDiameter = tube.NomiDiameter;
    rec.Indiameter = tube.Indiameter;
    rec.OutDiameter = tube.OutDiameter;
    rec.PipeArea = tube.PipeArea;
    rec.PipeWeight = tube.PipeWeight;
    rec.Roughness = tube.Roughness;
}

void TakeTube(int kind, const TubeRecord& tube, const TubeTrial& trial, float budget, CalcRecord& rec)
{
    TakeTubeData(tube, rec);
    rec.Velocity = trial.Velocity;
    rec.Reynolds = trial.Reynolds;
    rec.LamdaCoef = trial.LamdaCoef;
    rec.PresDrop = trial.PresDrop;
    rec.AvaiTemp = static_cast<float>(double(budget) - (kind == 3 ? trial.PresDrop : trial.Drop));
}

bool EvaluateTube(int kind, const CalcRecord& rec, const TubeRecord& tube, const ProjectState& st,
                  const CalcTables& tables, TubeTrial& out, QString* error, bool atRiserSize)
{
    if (!(tube.Indiameter > 0)) {
        if (error)
            *error = QStringLiteral("The tube %1 of the tube table \"%2\" has no inside diameter.")
                         .arg(tube.NomiDiameter.trimmed(), tables.TubeFile);
        return false;
    }
    LineState line;
    line.AtRiserSize = atRiserSize;
    if (!lineState(kind, st, tables, line, error))
        return false;
    // A tube of the table has its fittings row looked up and its friction factor kept.
    const int i = tubeIndexIn(tables, tube);
    const int fittingsRow = atRiserSize || i < 0 ? fittingsRowAt(tube.NomiDiameter, tube.Indiameter, rec, tables, line)
                                                 : tables.fittingsRowOfTube(i);
    return evaluate(kind, rec, fittingsRow, tube.Indiameter, tube.Roughness, -1, tables, line,
                    i < 0 ? nullptr : tables.frictionMemoOfTube(i), out, error);
}

namespace {

// The tables are there and, unless the section keeps its tube, the tube table has tubes.
bool CheckTablesReady(const SelectionContext& ctx, bool recheck, QString& why)
{
    if (!ctx.Tables) {
        why = QStringLiteral("The section cannot be sized: no tables are loaded.");
        return false;
    }
    if (!recheck && ctx.Tables->Tubes.isEmpty()) {
        why = QStringLiteral("The tube table \"%1\" holds no tube.").arg(ctx.Tables->TubeFile);
        return false;
    }
    return true;
}

// Liquid-hammer protection starts afresh for every section searched; true when it is on.
bool StartHammerProtection(int kind, ProjectState& st)
{
    const bool protect = kind == 3 && st.HammerMode != 0;
    if (protect)
        st.HammerMode = -1;
    return protect;
}

// The friction of the tube tried is kept for the next recheck.
void KeepTubeTried(const TubeTrial& trial, CalcRecord& rec)
{
    rec.LamdaCoef = trial.LamdaCoef;
    rec.Reynolds = trial.Reynolds;
}

// The first liquid section, at the receiver, is allowed 45.25 kPa per 100 m of its
// equivalent length and the static head of its riser; the budget follows the tube tried. A
// section sized for its route to the receiver is allowed that over the route's length.
void FirstLiquidSectionBudget(int kind, const CalcRecord& rec, const LineState& line, const TubeTrial& trial,
                              const ProjectState& st, const SelectionContext& ctx, float& budget)
{
    if (kind == 3 && ctx.RouteAllowance) {
        budget = static_cast<float>(trial.EquivLength * LiquidAllowancePerMetre + ctx.AllowanceBase);
        return;
    }
    if (kind != 3 || st.CurrentRecord != 1)
        return;
    const double S = rec.RiserLength != 0 ? LiquidRiserHead(rec.RiserLength, line.Density) : 0.0;
    budget = static_cast<float>(trial.EquivLength * LiquidAllowancePerMetre + S);
}

// A liquid route's budget never goes beyond what the plant has: the difference between the
// condensing and the evaporating pressure, less the static head of the route's risers and
// what the sections above the one sized lose (counted as the liquid line's totals count
// them). True when that bounds it.
bool BoundByThePlant(int kind, const LineState& line, const LiquidRoute& route, float& budget)
{
    if (kind != 3 || route.Climb < 0)
        return false;
    const double most = double(line.Pressure) - double(route.Climb) * line.Density / 100.0 - double(route.DropAbove);
    if (!(most <= double(budget)))
        return false;
    budget = static_cast<float>(most);
    return true;
}

// The acceptance test. An end section passes within the budget; on a protected liquid line
// its first passing tube is skipped and the second taken. A junction passes within the
// budget, a liquid one with 2 kPa to spare. Any other air-cooler mark never passes.
bool TubePasses(int kind, const CalcRecord& rec, const TubeTrial& trial, bool protect, float budget, ProjectState& st)
{
    if (rec.AeroCooler == 1) {
        if (trial.Drop <= budget) {
            if (!protect)
                return true;
            if (st.HammerMode == -1) {
                st.HammerMode = -2; // the first passing tube is skipped
                return false;
            }
            st.HammerMode = -1;
            return true;
        }
    } else if (rec.AeroCooler == 0) {
        if (kind == 3)
            return static_cast<float>(double(trial.PresDrop) + 2.0f) <= budget;
        return trial.Drop <= budget;
    }
    return false;
}

// The tubes of the table in file order, until one passes; `tube` is the last one tried.
// `bounded` tells whether the plant's pressure bounded the budget of the last tube tried.
bool SearchTubeTable(int kind, CalcRecord& rec, const CalcTables& tables, const LineState& line, bool protect,
                     ProjectState& st, const SelectionContext& sctx, float& budget, const TubeRecord*& tube,
                     TubeTrial& trial, bool& bounded, QString& why)
{
    // While a riser is sized, every tube is evaluated with the fittings at the riser's size.
    const int riserRow =
        line.AtRiserSize ? FindFittingsRow(tables.Fittings, rec.RiserNomiDiameter, rec.RiserInDiameter) : -1;
    for (int i = 0; i < tables.Tubes.size(); ++i) {
        tube = &tables.Tubes[i];
        const double dMm = tube->Indiameter;
        if (!(dMm > 0)) {
            why = QStringLiteral("Tube %1 (%2) of the tube table \"%3\" has no inside diameter.")
                      .arg(i + 1)
                      .arg(tube->NomiDiameter.trimmed(), tables.TubeFile);
            return false;
        }
        const int fittingsRow = line.AtRiserSize ? riserRow : tables.fittingsRowOfTube(i);
        if (!evaluate(kind, rec, fittingsRow, dMm, tube->Roughness, -1, tables, line, tables.frictionMemoOfTube(i),
                      trial, &why))
            return false;
        rec.Velocity = trial.Velocity;
        KeepTubeTried(trial, rec);
        FirstLiquidSectionBudget(kind, rec, line, trial, st, sctx, budget);
        bounded = BoundByThePlant(kind, line, sctx.Route, budget);
        if (TubePasses(kind, rec, trial, protect, budget, st))
            break;
    }
    return true; // the tube's data go into the record when it is taken (TakeTube)
}

// A recheck: the section keeps its tube, and its own bore and flow give the pressure drop
// again (the stored velocity is rounded for the record; a record without a flow keeps it);
// a liquid section's drop left moves by the change.
bool RecheckOwnTube(int kind, CalcRecord& rec, const CalcTables& tables, const LineState& line, ProjectState& st,
                    const SelectionContext& sctx, float& budget, TubeTrial& trial, QString& why)
{
    const double dMm = rec.Indiameter;
    if (!(dMm > 0)) {
        why = QStringLiteral("Section %1 has no inside diameter to be evaluated with.").arg(rec.SectionName.trimmed());
        return false;
    }
    const double velocity = rec.VolumeFlow > 0 ? -1.0 : double(rec.Velocity);
    if (!evaluate(kind, rec, fittingsRowAt(rec.NomiDiameter, dMm, rec, tables, line), dMm, rec.Roughness, velocity,
                  tables, line, nullptr, trial, &why))
        return false;
    KeepTubeTried(trial, rec);
    FirstLiquidSectionBudget(kind, rec, line, trial, st, sctx, budget);
    const float delta = static_cast<float>(double(rec.PresDrop) - trial.PresDrop);
    rec.PresDrop = trial.PresDrop;
    if (kind == 3)
        rec.AvaiTemp = static_cast<float>(double(rec.AvaiTemp) + delta);
    return true;
}

// No tube is large enough while no section of the run has been given one: the last tube
// tried misses the budget by more than 1.
bool NoTubeLargeEnough(const TubeTrial& trial, float budget, const ProjectState& st)
{
    const float drop = trial.Drop;
    return static_cast<float>(double(drop) - 1.0f) > budget && st.TubeAccepted == 0;
}

// The fields of a record that trying tubes writes before one is taken.
struct TrialFields {
    float Velocity, Reynolds, LamdaCoef, PresDrop, AvaiTemp;
    static TrialFields of(const CalcRecord& rec)
    {
        return {rec.Velocity, rec.Reynolds, rec.LamdaCoef, rec.PresDrop, rec.AvaiTemp};
    }
    void putBack(CalcRecord& rec) const
    {
        rec.Velocity = Velocity;
        rec.Reynolds = Reynolds;
        rec.LamdaCoef = LamdaCoef;
        rec.PresDrop = PresDrop;
        rec.AvaiTemp = AvaiTemp;
    }
};

// A rechecked gas section is allowed what the section it feeds left (the design drop at
// the section that feeds the compressor), less its own drop.
void RecheckedDropLeft(int kind, const SelectionContext& ctx, float drop, ProjectState& st, float& budget,
                       CalcRecord& rec)
{
    if (ctx.Index && ctx.LineRecords)
        BudgetFromRoute(kind, rec, st, budget, *ctx.Index, *ctx.LineRecords);
    else if (rec.ownNumber() == 1)
        BudgetFromDesignDrop(kind, st, budget);
    rec.AvaiTemp = static_cast<float>(double(budget) - drop);
}

// The riser of a discharge or liquid section has the section's tube.
void RiserTakesSectionTube(int kind, CalcRecord& rec)
{
    if ((kind == 2 || kind == 3) && rec.RiserLength != 0) {
        rec.RiserNomiDiameter = rec.NomiDiameter;
        rec.RiserInDiameter = rec.Indiameter;
    }
}

} // namespace

bool SelectTube(int kind, CalcRecord& calcFile, ProjectState& st, const SelectionContext& ctx, QString* error)
{
    const bool recheck = ctx.RecheckMode == RecheckKeepsTube;
    QString why;
    if (!CheckTablesReady(ctx, recheck, why))
        return fail(st, error, why);
    if (!ctx.DropBudget)
        return fail(st, error, QStringLiteral("The section cannot be sized: no drop budget is given."));
    float& budget = *ctx.DropBudget;
    const CalcTables& tables = *ctx.Tables;

    // The record is worked on in place. A search that fails, or that finds no tube large
    // enough, leaves it as it was: the fields a trial writes are put back.
    CalcRecord& rec = calcFile;
    const TrialFields before = TrialFields::of(rec);
    LineState line;
    line.AtRiserSize = ctx.RiserMode == -1;
    if (!lineState(kind, st, tables, line, &why))
        return fail(st, error, why);

    const qint16 hammerBefore = st.HammerMode;
    const bool protect = StartHammerProtection(kind, st);
    const TubeRecord* tube = nullptr;
    TubeTrial trial;
    bool bounded = false;
    const bool tried = recheck ? RecheckOwnTube(kind, rec, tables, line, st, ctx, budget, trial, why)
                               : SearchTubeTable(kind, rec, tables, line, protect, st, ctx, budget,
                                                 tube, trial, bounded, why);
    if (!tried) {
        before.putBack(rec);
        st.HammerMode = hammerBefore; // a failed search leaves the protection as it found it
        return fail(st, error, why);
    }
    if (protect)
        st.HammerMode = -1; // the next end section starts afresh

    // A liquid route that not even the widest tube holds within the plant's pressure takes that
    // tube: the liquid line's totals then refuse the line, naming the route and its drop.
    if (!bounded && NoTubeLargeEnough(trial, budget, st)) {
        before.putBack(rec);
        st.StatusCode = StatusNoTubeLargeEnough;
        return true;
    }
    st.TubeAccepted = -1;

    if (!recheck)
        TakeTube(kind, *tube, trial, budget, rec);
    else if (kind != 3)
        RecheckedDropLeft(kind, ctx, trial.Drop, st, budget, rec);
    RiserTakesSectionTube(kind, rec);
    if (ctx.Charge)
        rec.KryonWeight = ctx.Charge(rec, kind);
    return true;
}
