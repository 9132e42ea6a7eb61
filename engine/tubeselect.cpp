#include "engine/tubeselect.h"

#include "engine/budgets.h"
#include "engine/calctables.h"
#include "engine/fittings.h"
#include "engine/friction.h"
#include "engine/properties.h"
#include "project/projectstate.h"

#include <cmath>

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
    float Pressure = 0;
    double DesignT = 0;
};

bool lineState(int kind, const ProjectState& st, const CalcTables& tables, LineState& out, QString* why)
{
    if (kind == 3) {
        // Saturated liquid at the condensing temperature.
        out.Viscosity = tables.Viscosity.liquidAt(st.CondTemperature);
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
    return InterpolateAtTemperature(tables.Refrigerant, RefrigerantColumn::AbsPres, out.DesignT, out.Pressure, why);
}

// One tube: `velocity` < 0 computes it from the flow, else it is the record's own.
bool evaluate(int kind, const CalcRecord& rec, const QString& nominal, double dMm, double roughnessMm,
              double velocity, const ProjectState& st, const CalcTables& tables, const LineState& line,
              TubeTrial& out, QString* why)
{
    if (velocity < 0) {
        const double d = dMm / 1000.0;
        const double v = 4.0 * rec.VolumeFlow / (d * d) / kPi / 3600.0;
        out.Velocity = static_cast<float>(std::floor(v * 100.0 + 0.5) / 100.0);
    } else {
        out.Velocity = static_cast<float>(velocity);
    }
    out.Density = line.Density;

    // The fittings at the tube tried (the riser's size while a riser is sized).
    const QString& key = st.RiserMode == -1 ? rec.RiserNomiDiameter : nominal;
    out.EquivLength = double(rec.OtherEquim) + double(GetFittingsLength(tables.Fittings, rec, key)) * 0.3048
        + (double(rec.Length) - double(rec.RiserLength));
    // Darcy–Weisbach over the straight length and the fittings.
    const FrictionResult friction =
        PipeFriction(out.Velocity, dMm, out.EquivLength, line.Density, line.Viscosity, roughnessMm);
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
    if (!TemperatureAtPressure(tables.Refrigerant, reduced, line.DesignT, t, why))
        return false;
    out.Drop = static_cast<float>(line.DesignT - t);
    return true;
}

} // namespace

bool EvaluateTube(int kind, const CalcRecord& rec, const TubeRecord& tube, const ProjectState& st,
                  const CalcTables& tables, TubeTrial& out, QString* error)
{
    if (!(tube.Indiameter > 0)) {
        if (error)
            *error = QStringLiteral("The tube %1 of the tube table \"%2\" has no inside diameter.")
                         .arg(tube.NomiDiameter.trimmed(), tables.TubeFile);
        return false;
    }
    LineState line;
    return lineState(kind, st, tables, line, error)
        && evaluate(kind, rec, tube.NomiDiameter, tube.Indiameter, tube.Roughness, -1, st, tables, line, out,
                    error);
}

bool SelectTube(int kind, CalcRecord& calcFile, ProjectState& st, const SelectionContext& ctx, QString* error)
{
    if (!ctx.Tables)
        return fail(st, error, QStringLiteral("The section cannot be sized: no tables are loaded."));
    const CalcTables& tables = *ctx.Tables;
    const bool recheck = st.RecheckMode == -7;
    if (!recheck && tables.Tubes.isEmpty())
        return fail(st, error, QStringLiteral("The tube table \"%1\" holds no tube.").arg(tables.TubeFile));

    CalcRecord rec = calcFile;
    const qint16 hammerBefore = st.HammerMode;
    QString why;
    LineState line;
    if (!lineState(kind, st, tables, line, &why))
        return fail(st, error, why);

    // Liquid-hammer protection starts afresh for every section searched.
    const bool protect = kind == 3 && st.HammerMode != 0;
    if (protect)
        st.HammerMode = -1;
    auto failRestoring = [&](const QString& text) {
        st.HammerMode = hammerBefore;
        return fail(st, error, text);
    };

    const TubeRecord* tube = nullptr;
    TubeTrial trial;
    const int count = recheck ? 1 : tables.Tubes.size();
    for (int i = 0; i < count; ++i) {
        double dMm = 0;
        if (recheck) {
            // The record keeps its tube: its own bore and velocity.
            dMm = rec.Indiameter;
            if (!(dMm > 0))
                return failRestoring(QStringLiteral("Section %1 has no inside diameter to be evaluated with.")
                                         .arg(rec.SectionName.trimmed()));
            if (!evaluate(kind, rec, rec.NomiDiameter, dMm, rec.Roughness, rec.Velocity, st, tables, line, trial,
                          &why))
                return failRestoring(why);
        } else {
            tube = &tables.Tubes[i];
            dMm = tube->Indiameter;
            if (!(dMm > 0))
                return failRestoring(QStringLiteral("Tube %1 (%2) of the tube table \"%3\" has no inside diameter.")
                                         .arg(i + 1)
                                         .arg(tube->NomiDiameter.trimmed(), tables.TubeFile));
            if (!evaluate(kind, rec, tube->NomiDiameter, dMm, tube->Roughness, -1, st, tables, line, trial, &why))
                return failRestoring(why);
            rec.Velocity = trial.Velocity;
            rec.NomiDiameter = tube->NomiDiameter;
        }
        st.LastInDiameter = static_cast<float>(dMm);
        rec.LamdaCoef = trial.LamdaCoef;
        rec.Reynolds = trial.Reynolds;

        if (kind == 3 && st.CurrentRecord == 1) {
            // The first liquid section: 45.25 kPa per 100 m of its length and the static
            // head of its riser.
            const double S = rec.RiserLength != 0 ? double(rec.RiserLength) * line.Density / 10000.0 * 98.0665 : 0.0;
            st.DropBudget = static_cast<float>(trial.EquivLength * 45.25 / 100.0 + S);
        }

        if (recheck) {
            const float delta = static_cast<float>(double(rec.PresDrop) - trial.PresDrop);
            rec.PresDrop = trial.PresDrop;
            if (kind == 3)
                rec.AvaiTemp = static_cast<float>(double(rec.AvaiTemp) + delta);
            break;
        }

        bool accept = false;
        if (rec.AeroCooler == 1) {
            if (trial.Drop <= st.DropBudget) {
                if (!protect) {
                    accept = true;
                } else if (st.HammerMode == -1) {
                    st.HammerMode = -2; // the first passing tube is skipped
                } else {
                    st.HammerMode = -1;
                    accept = true;
                }
            }
        } else if (rec.AeroCooler == 0) {
            if (kind == 3)
                accept = static_cast<float>(double(trial.PresDrop) + 2.0f) <= st.DropBudget;
            else
                accept = trial.Drop <= st.DropBudget;
        }
        if (accept)
            break;
    }
    if (protect)
        st.HammerMode = -1;

    const float drop = trial.Drop;
    const float dp = trial.PresDrop;
    if (static_cast<float>(double(drop) - 1.0f) > st.DropBudget && st.TubeAccepted == 0) {
        st.StatusCode = -1951;
        return true;
    }
    st.TubeAccepted = -1;

    if (!recheck) {
        rec.NomiDiameter = tube->NomiDiameter;
        rec.Indiameter = tube->Indiameter;
        rec.OutDiameter = tube->OutDiameter;
        rec.PipeArea = tube->PipeArea;
        rec.PipeWeight = tube->PipeWeight;
        rec.Roughness = tube->Roughness;
        rec.PresDrop = dp;
        rec.AvaiTemp = static_cast<float>(double(st.DropBudget) - (kind == 3 ? dp : drop));
    } else if (kind != 3) {
        if (ctx.Index && ctx.LineRecords)
            BudgetFromRoute(kind, rec, st, *ctx.Index, *ctx.LineRecords);
        else if (rec.ownNumber() == 1)
            BudgetFromDesignDrop(kind, st);
        rec.AvaiTemp = static_cast<float>(double(st.DropBudget) - drop);
    }
    if ((kind == 2 || kind == 3) && rec.RiserLength != 0) {
        // The riser of a discharge or liquid section has the section's tube.
        rec.RiserNomiDiameter = rec.NomiDiameter;
        rec.RiserInDiameter = rec.Indiameter;
    }
    if (ctx.Charge)
        rec.KryonWeight = ctx.Charge(rec, kind);
    calcFile = rec;
    return true;
}
