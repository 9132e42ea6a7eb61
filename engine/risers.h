#pragma once
// Riser sizing for oil return: the minimum capacity for oil entrainment per tube size
// from the oil-return tables "MTOE*.*" (104-byte rows of 26 Singles: V2 the saturated
// temperature in °F, then pairs (minimum capacity TR, drop per 100 ft) for the sizes
// 7/8 ... 8 1/8), the riser's size, its tube in the project's tube table and its drop.

#include "engine/calcrecord.h"
#include "engine/sectionindex.h"
#include "engine/tubeselect.h"

#include <QString>
#include <QVector>
#include <array>

struct ProjectState;
struct TubeRecord;
struct CalcTables;
struct CalcUnits;

struct OilEntrainmentTable {
    QString FileName;                       // "" when the refrigerant/kind has no table
    QVector<std::array<float, 27>> Rows;    // V[1] .. V[26]; V[0] unused
    QString LoadError;                      // set when the table exists by name but cannot be read
};

// The table of a refrigerant and line kind (1 suction, 2 discharge riser), or "" when
// there is none: "R-22" copper "MTOESVRC.022"/"MTOEDVRC.022", steel "MTOESVRF.022"/none;
// the others have suction tables only: "R-502" "MTOESVRF.502"; "R-717" "MTOESVRF.717"; "R-134a" or "C-134a" "MTOESVRF.134";
// "R-404A" "MTOESVRF.404"; "R-507A" "MTOESVRF.507"; "R-410A" "MTOESVRF.410"; "R-407C" "MTOESVRF.407".
// `copper`: the tube system is copper (IsCopperTubeSystem).
QString OilTableFileName(const QString& refrigerantName, int kind, bool copper);
// The suction tables derived for the schedule 40 bores of a steel tube system
// ("MTOESVRF.022", "MTOESVRF.717"); the others stand for the copper Type L bores, and a steel
// system works the minimums of its own bores out instead (WorkOutOilTable).
bool OilTableOfSteelBores(const QString& fileName);

// Reads a table (never outside the file); sets LoadError, naming the file, when it is
// missing, unreadable, empty or not a whole number of 104-byte rows.
void LoadOilTable(const QString& path, const QString& fileName, OilEntrainmentTable& table);

// The values at temperature T (°F): the last row whose V2 is not above T, used as it is
// when it holds T or is the last row, else interpolated linearly with the next row
// (V3..V24, to V26 for kind 1). False when T lies below the first row.
bool OilRowAt(const OilEntrainmentTable& table, double T, int kind, std::array<float, 27>& row);

// The temperature of the oil-return tables (°F) at a temperature in °C.
double FahrenheitOf(double celsius);

// Size codes: 14, 38, 12, 58, 34, 78, 118, 138, 158, 218, 258, 318, 358, 418, 518, 618, 818.
// The size for capacity C (TR) against a row: the largest size whose minimum C reaches
// (8 1/8 for suction only), the largest that still returns the oil; below the row's 7/8
// minimum by the limits 0.9, 0.6, 0.3 TR (and 1.1 TR for 7/8 when the row has no 7/8
// minimum). A capacity on a limit takes the size of that limit. 1/4 where no size lifts the oil.
int RiserSizeCode(double C, const std::array<float, 27>& row, int kind);
// The place of a size code in the list of sizes, smallest first; -1 for no size.
int RiserSizeRank(int code);
// A riser of size `code` returns the oil at capacity C (TR) against the row: C reaches the
// size's minimum (a 1/4 or 3/8, which the row gives no limit for, where the 1/2 does).
bool RiserReturnsOil(int code, double C, const std::array<float, 27>& row, int kind);
// The least capacity (TR) at which a riser of size `code` returns the oil against the row:
// the row's minimum from 7/8 up (1.1 TR for a 7/8 the row has none for), below it the
// limits 0.9, 0.6 and 0.3 TR.
double RiserOilMinimumTr(int code, const std::array<float, 27>& row);
// The same three for a suction riser (kind 1) of the tube system of `tables`, copper or steel:
// a size below 7/8 takes the tube its code finds (copper 3/4, 5/8, 1/2, 3/8, the 1/4 taking the
// 3/8; steel 3/4 for the codes of 3/4 and 5/8, whose bore is wider than copper 7/8's, 1/2, 3/8,
// 1/4), and its minimum is worked out for that bore by the rule the row was derived with: the
// row's first size minimum × (u_min · ID²) of the bore over (u_min · ID²) of that size's tube,
// u_min the published minimum riser velocity (SuctionRiserMinimumVelocity); so is a 7/8 the
// row has no minimum for. A hot-gas row (kind 2) reads as above. Where no size lifts the oil
// RiserSizeCode gives the narrowest (1/4), which RiserReturnsOil then says lifts nothing.
int RiserSizeCode(double C, const std::array<float, 27>& row, int kind, const CalcTables& tables);
bool RiserReturnsOil(int code, double C, const std::array<float, 27>& row, int kind, const CalcTables& tables);
double RiserOilMinimumTr(int code, const std::array<float, 27>& row, const CalcTables& tables);
// The code of a size text: a copper or steel size text as it stands, else the longest
// copper text the nominal holds as a whole size (ContainsWholeSize), else 14.
int RiserCodeFromNominal(const QString& nominal);
// The same for a tube of `tubes`: a text that is no size of the sizing's own (a metric
// "DN50", a renamed size) takes the size whose standard bore (StandardBoreOf) is nearest the
// bore of the tube that carries it.
int RiserCodeFromNominal(const QString& nominal, const QVector<TubeRecord>& tubes);
// The size text of a code for a steel or a copper tube system; "" for 0.
QString RiserSizeText(int code, bool steel);

// Sets RiserNomiDiameter and RiserInDiameter of `rec` from the tube table: the tube whose
// trimmed NomiDiameter equals the code's text, else the first tube named otherwise (no size
// text of the sizing's own) whose bore is nearest the code's standard bore; a size the
// table does not hold takes the next size up that it holds; the last tube when none is
// found. Code 0 takes the first tube. The size texts are the copper ones when the table
// is a copper system (IsCopperTubeSystem), else the steel ones. False (rec unchanged) only
// when the table has no tube.
bool FindRiserTube(int code, CalcRecord& rec, const ProjectState& st, const QVector<TubeRecord>& tubes);
// The index in `tubes` of the tube FindRiserTube takes for `code`; -1 when `tubes` is empty.
int RiserTubeIndex(int code, const QVector<TubeRecord>& tubes);
// The riser size codes, smallest first.
QVector<int> RiserSizeCodes();

// The drop of a riser (kinds 1 and 2: kelvin of saturation temperature at the line's state,
// as a section's drop): Darcy–Weisbach for `tube` carrying `volumeFlow` (m³/h) over
// `height` and the equivalent length of the fittings of `riserFittings` at the tube's
// size. False (message) as EvaluateTube.
bool RiserDropOf(int kind, const CalcRecord& riserFittings, float height, float volumeFlow, const TubeRecord& tube,
                 const ProjectState& st, const CalcTables& tables, float& drop, QString* error = nullptr);

// Two riser tubes in parallel carrying `volumeFlow` between them with the same drop.
struct ParallelRisers {
    double FirstShare = 0; // the share of the flow the first tube carries
    float Drop = 0;        // the drop of both
};
bool ParallelRiserDrop(int kind, const CalcRecord& riserFittings, float height, float volumeFlow,
                       const TubeRecord& first, const TubeRecord& second, const ProjectState& st,
                       const CalcTables& tables, ParallelRisers& out, QString* error = nullptr);

// What the riser sizing reads besides the record it sizes.
struct RiserContext {
    const CalcTables* Tables = nullptr;
    const CalcUnits* Units = nullptr;
    // Kind 1: the index table of the suction line (column 5 carried capacities), the
    // suction records ("DATAFILE.SDR") and the suction riser records ("DATAFILE.SLR",
    // the risers' own fitting counts).
    const SectionIndexTable* Index = nullptr;
    const QVector<CalcRecord>* Suction = nullptr;
    const QVector<CalcRecord>* SuctionRisers = nullptr;
    // RecheckKeepsTube: a recheck; the riser takes the size of the section's own tube, RecheckNominal.
    qint16 RecheckMode = 0;
    QString RecheckNominal;
    // A partial load: its ratio to the total capacity (0 = none) and the evaporating
    // temperature under it (°C).
    float PartialRatio = 0;
    float PartialEvapTempC = 0;
    // The drop still allowed for the section, lowered by the riser's drop; required when the
    // riser is sized.
    float* DropBudget = nullptr;
    // Set when no tube of the table lifts the oil at the load the riser is sized for (at full
    // load, or an air cooler's share of the partial load): the riser then takes the narrowest
    // tube, which does not lift it either.
    bool* OilNotAssured = nullptr;
};

// Sizes the riser of the suction section in `rec` (kind 1; a hot-gas riser, kind 2, is sized
// with its discharge line, HotGasRiserBeside, and is refused here).
// Nothing happens when rec.RiserLength is 0. Otherwise: the riser's size, its tube
// (RiserNomiDiameter, RiserInDiameter), its drop in rec.PresDrop; *ctx.DropBudget is lowered
// by that drop and rec.AvaiTemp := the new budget.
// The size: with ctx.RecheckMode RecheckKeepsTube the size of the nominal diameter ctx.RecheckNominal, else the
// largest size that returns the oil at full load (the carried capacity, index column 5, in
// units.SectionUnit) at the evaporating temperature; an air-cooler section's riser with a
// partial load (ctx.PartialRatio) the largest size that returns the oil at the partial
// load (the carried capacity × the ratio, at the partial-load evaporating temperature),
// never larger than the full-load size.
// The drop: RiserDropOf for the riser's tube at the section's flow (rec.VolumeFlow) over its
// height and the riser record's own fittings.
// Sets st.CurrentRecord to the section's own number. When the refrigerant has no
// oil-return table, or the temperature lies below the table, the riser is a plain
// tube of its section without an oil-return check (the table's largest tube until the
// section has one, then in a recheck the tube of ctx.RecheckNominal; its drop counted). False (st.StatusCode -1, message) when the
// oil-return table the riser needs cannot be read, or it holds no minimum capacity for the
// size found.
bool SizeRiser(int kind, CalcRecord& rec, ProjectState& st, const RiserContext& ctx, QString* error = nullptr);

// Where the riser of an air cooler's suction section, as sized, lifts no oil: a single riser
// at the full load it carries; with a partial load (ctx.PartialRatio), its first tube (a
// pair's small tube, which carries the whole flow then) at the air cooler's share of the
// partial load at the partial-load evaporating temperature. The load it falls short at and
// the least load its tube lifts the oil at there (TR).
struct RiserShortfall {
    bool AtFullLoad = false;
    bool AtPartialLoad = false;
    double LoadTr = 0;
    double LeastTr = 0;
};
// `paired`: the riser has a second tube, which carries most of the full load. Nothing is
// short where the oil return cannot be checked (no table, or a temperature below it). False
// (message) as SizeRiser.
bool RiserLiftShortfallOf(const CalcRecord& rec, bool paired, ProjectState& st, const RiserContext& ctx,
                          RiserShortfall& out, QString* error = nullptr);

// The second tube of a double suction riser.
struct SecondRiser {
    int Code = 0;   // 0: no second tube returns the oil with the first
    int Tube = -1;  // in the tube table
    QString Nominal;
    float Inside = 0;
    float Drop = 0;        // the drop of both tubes in parallel at full load
    double FirstShare = 0; // the share of the flow in the first tube
};
// The second tube for the riser of suction section `rec` (its first tube in
// RiserNomiDiameter): of the tubes that, in parallel with the first at full load (equal drop
// in both), return the oil at their share of the full load, the smallest whose pair loses
// no more than `allowedDrop`, else the one whose pair loses least. With `targetArea` (mm²,
// the cross-section the second tube should have) the tubes are tried nearest that area
// first, so the first that returns the oil and keeps within `allowedDrop` is taken. Without
// a partial load (ctx.PartialRatio 0) the first tube must return the oil at its share of the
// full load as well, the narrowest tube of the table too; with one it is the pair's small
// riser, sized for the partial load.
// With `widestInside` (mm) no second tube wider than that bore is tried.
// out.Code 0 when none returns the oil or the riser is unsized. False (message) as SizeRiser.
bool SizeSecondRiser(const CalcRecord& rec, ProjectState& st, const RiserContext& ctx, float allowedDrop,
                     SecondRiser& out, QString* error = nullptr, double targetArea = 0, float widestInside = 0);
// The cross-section (mm²) of a bore (mm).
double BoreArea(double insideMm);

// What the large tube of a double riser is sized for at a partial load, beside the small riser
// of bore `smallInside`: the cross-section (mm²) the full-load riser has beyond the small one
// (the full-load riser of bore `fullInside`, with its second tube `fullSecondInside` where it
// has one), and the drop the pair may lose: what the full-load riser lost (`fullDrop`), and up
// to 5 % more where its route left that much over (`routeLeft`; two tubes lose more than one
// of the same cross-section).
struct PairAim {
    double Area = 0;
    float Allowed = 0;
};
PairAim PartialLoadPairAim(float fullInside, float fullSecondInside, float smallInside, double fullDrop,
                           double routeLeft);

// How a hot-gas (discharge) riser is judged to lift the oil at the design capacity.
// Table: by the discharge oil-return table of the refrigerant (R-22 in copper), its row at
// the evaporating temperature and the design capacity in TR. Velocity: by the minimum
// hot-gas riser velocity of the riser's bore (HotGasRiserMinimumVelocity), the discharge gas
// moving at the design capacity's flow (the discharge line's flow, m³/h, at the condensing
// pressure), for every other refrigerant and tube system, for R-22 in copper below the first
// row of its table, and for a riser of a size the table gives no minimum for (below 1/2), as a
// suction riser below 7/8 is judged by its own bore.
struct HotGasRiserRule {
    enum class Basis { Table, Velocity };
    Basis basis = Basis::Velocity;
    std::array<float, 27> Row{};
    double CapacityTr = 0;
    double VolumeFlow = 0;
    // The gas velocity (m/s) in a tube of bore `insideMm` at the design capacity, and the
    // least velocity at which a riser of that bore lifts the oil.
    double velocityIn(double insideMm) const;
    // The tube lifts the oil at `share` of the design capacity.
    bool lifts(const TubeRecord& tube, const QVector<TubeRecord>& tubes, double share = 1.0) const;
    // The table judges the tube: the basis is the table and it gives a minimum for the size.
    bool byTable(const TubeRecord& tube, const QVector<TubeRecord>& tubes) const;
};
// The rule of the project (st in the calculation's units). False (st.StatusCode -1, message)
// when the discharge oil-return table exists by name but cannot be read.
bool HotGasRiserRuleOf(ProjectState& st, const CalcTables& tables, double volumeFlow, HotGasRiserRule& rule,
                       QString* error = nullptr);
// The hot-gas riser beside discharge tube `t` of `tubes`: the widest tube no wider than tube
// t that lifts the oil at the design capacity; the narrowest tube of the table when no tube
// lifts the oil. -1 for no tube.
int HotGasRiserBeside(const HotGasRiserRule& rule, const QVector<TubeRecord>& tubes, int t);

// A discharge tube and the hot-gas riser beside it, with their drops (kelvin).
struct HotGasPair {
    int Tube = -1;
    int Riser = -1; // -1: the line has no riser
    float RiserDrop = 0;
    TubeTrial Rest; // the rest of the line: its length less the riser, its own fittings
};
// The discharge line `discharge` and its hot-gas riser (height discharge.RiserLength, its own
// fittings in `riserFittings`) sized together: for each tube of the table in its order, the
// riser is HotGasRiserBeside, and the line takes the first pair whose drops keep within
// `design` (`held`). Where none does, `out` is the pair of the table's last tube. False
// (message) when a tube cannot be evaluated (EvaluateTube).
bool ChooseHotGasPair(const CalcRecord& discharge, const CalcRecord& riserFittings, const HotGasRiserRule& rule,
                      float design, const ProjectState& st, const CalcTables& tables, HotGasPair& out, bool& held,
                      QString* error = nullptr);

// The riser of a suction section can be checked for oil return at `evapTempC`: the suction
// oil-return table has rows and the temperature is not below the first.
bool SuctionOilReturnCheckable(const CalcTables& tables, double evapTempC);

// The run's message naming the suction sections whose risers were sized without an oil
// return check (each riser a plain tube of its section, never wider than the section's tube,
// its drop counted); "" when there is none.
QString UncheckedOilReturnNotice(const CalcTables& tables, double evapTempC, const QVector<CalcRecord>& suction,
                                 const QString& refrigerant);
