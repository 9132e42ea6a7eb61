#pragma once
// Tube selection for one section: the first tube of the project's tube table, in file
// order, whose drop stays within the drop budget.

#include "engine/budgets.h"
#include "engine/calcrecord.h"
#include "engine/sectionindex.h"

#include <QString>
#include <QVector>
#include <functional>

struct ProjectState;
struct CalcTables;
struct TubeRecord;

// The evaluation of one tube for a section.
struct TubeTrial {
    float Velocity = 0;      // m/s, rounded half up to 0.01: the figure shown and stored
    double ExactVelocity = 0; // m/s as worked out from the flow: the friction is worked from it
    float Reynolds = 0;      // ρ v D / μ of the line's state
    float LamdaCoef = 0;     // Darcy friction factor (Churchill) at that Reynolds number
    double EquivLength = 0;  // m: OtherEquim + fittings × 0.3048 + (Length − RiserLength)
    float PresDrop = 0;      // dp, kPa
    float Drop = 0;          // kinds 1, 2: drop of saturation temperature (100 when P − dp < 0); kind 3: dp
    double Density = 0;      // kg/m³ used
};

// Velocity, pressure drop and drop of `rec` in `tube` (the arithmetic of SelectTube; the
// friction by Darcy–Weisbach with the tube's roughness, engine/friction.h):
// kind 1 at st.EvapTemperature, kind 2 vapour density × st.DischargeRatio with the
// condensing pressure, kind 3 the liquid at st.CondTemperature. The fittings are looked
// up at the tube's NomiDiameter, or at rec.RiserNomiDiameter when `atRiserSize`. False (message) when the tube
// has no inside diameter or a temperature lies outside the refrigerant table.
bool EvaluateTube(int kind, const CalcRecord& rec, const TubeRecord& tube, const ProjectState& st,
                  const CalcTables& tables, TubeTrial& out, QString* error = nullptr, bool atRiserSize = false);

// The data of the tube a section takes, into its record: NomiDiameter, Indiameter,
// OutDiameter, PipeArea, PipeWeight and Roughness.
void TakeTubeData(const TubeRecord& tube, CalcRecord& rec);

// The section takes the tube tried (`trial` its evaluation): the tube's data, the velocity, the
// friction, the pressure drop and the drop left (`budget` less its drop; kPa on the liquid line).
void TakeTube(int kind, const TubeRecord& tube, const TubeTrial& trial, float budget, CalcRecord& rec);

// RecheckMode of a recheck: the record keeps its tube and is evaluated again.
constexpr qint16 RecheckKeepsTube = -7;

// A liquid route from the receiver to an air cooler: the height its risers climb (m; negative
// when not given) and what its sections above the one sized lose (kPa).
struct LiquidRoute {
    float Climb = -1;
    float DropAbove = 0;
};

struct SelectionContext {
    const CalcTables* Tables = nullptr;
    // For the budget of a recheck (RecheckMode RecheckKeepsTube) of kinds 1 and 2: the index table of
    // the line and its records (the suction records for kind 1).
    const SectionIndexTable* Index = nullptr;
    const QVector<CalcRecord>* LineRecords = nullptr;
    // The refrigerant charge of a sized record (grams), stored in KryonWeight; when empty,
    // KryonWeight is left as it is.
    std::function<float(const CalcRecord& rec, int kind)> Charge;
    qint16 RiserMode = 0;   // -1: the fittings at the riser's size (RiserNomiDiameter)
    qint16 RecheckMode = 0; // RecheckKeepsTube in a recheck
    // The drop still allowed for the section (kelvin, liquid kPa), read and written by the
    // selection; required.
    float* DropBudget = nullptr;
    // The liquid route being sized, when given: its budget is bounded by the plant's pressure.
    LiquidRoute Route;
    // A liquid section sized for its route to the receiver: each tube tried is allowed
    // LiquidAllowancePerMetre for every metre of equivalent length it gives the record, plus
    // AllowanceBase (what the sections between it and the air coolers leave of their routes'
    // allowances, the static heads of the routes' risers included).
    bool RouteAllowance = false;
    double AllowanceBase = 0;
};

// A liquid line is allowed 45.25 kPa per 100 m of its routes' equivalent length (kPa/m).
constexpr double LiquidAllowancePerMetre = 45.25 / 100.0;
// The static head of a liquid riser of `height` m that the allowance adds (kPa).
double LiquidRiserHead(double height, double density);
// The density of the refrigerant in line kind 1, 2 or 3 (kg/m³) at the run's temperatures and
// the line's pressure (kPa; for the liquid line the most it may lose, the condensing less the
// evaporating pressure).
bool LineDensityAndPressure(int kind, const ProjectState& st, const CalcTables& tables, float& density,
                            float& pressure, QString* error);

// Sizes the section held in `calcFile` (the exchange record) for line kind 1, 2 or 3.
// Reads st.EvapTemperature, st.CondTemperature (°C), st.DischargeRatio, *ctx.DropBudget,
// st.CurrentRecord (1 = the first section of the line), ctx.RecheckMode, st.HammerMode,
// st.TubeAccepted. On acceptance `calcFile` is rewritten and st.TubeAccepted = -1.
// When no tube is large enough while st.TubeAccepted is 0 and the last tube misses the
// budget by more than 1: st.StatusCode = StatusNoTubeLargeEnough, `calcFile` unchanged (answer true).
// With ctx.RecheckMode RecheckKeepsTube the record keeps its tube: its own inside diameter, roughness and
// velocity give the drop again.
// Liquid-hammer protection (st.HammerMode not 0) starts afresh for every section searched.
// False (st.StatusCode -1, message, `calcFile` unchanged) when the tube table is empty, a
// tube has no inside diameter, or a temperature lies outside the refrigerant table.
bool SelectTube(int kind, CalcRecord& calcFile, ProjectState& st, const SelectionContext& ctx,
                QString* error = nullptr);
