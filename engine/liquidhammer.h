#pragma once
// Results with liquid-hammer protection: every liquid end section (a liquid section with
// an air cooler) takes the tube one size larger than the one the calculation chose, with
// its velocity, pressure drop, drop left, riser size and refrigerant charge worked out
// again. The results go into "PRNFILE_HMR.TMP", a copy of the work file in which only
// those sections differ; the work file itself is not changed.

#include "engine/calcrecord.h"
#include "project/sectionrecord.h"
#include "project/tuberecord.h"

#include <QString>
#include <QVector>

struct EngineContext;
struct ProjectState;

// The name of the results file in the program folder.
inline constexpr const char* LiquidHammerFileName = "PRNFILE_HMR.TMP";

// Index (0-based) of the tube a protected section takes: the one after the section's own
// tube (found by its size) in the table, or the section's own when it is the last.
// -1 when the section's tube cannot be identified (no size, no bore, empty table).
int NextLargerTubeIndex(const QVector<TubeRecord>& tubes, const QString& nominal, float indiameter);

// Sizes the liquid section `rec` (its own fitting counts) on tube `tubeIndex` of the run's
// table, with no acceptance test: tube fields, Velocity, LamdaCoef, PresDrop, AvaiTemp =
// budget − PresDrop, the riser's size when it has a riser (a liquid riser has the
// section's tube), KryonWeight. The budget is the section's own: for liquid section 1
// (`lineNumber` 1) the allowance of the first liquid section for this tube, for any other
// the budget the section was sized against (its AvaiTemp + PresDrop as the calculation
// left them). The condensing temperature is St.CondTemperature, in °C.
// Throws CalcFailure on a table edge or a tube without bore.
void SelectNextLargerTube(EngineContext& ctx, CalcRecord& rec, int tubeIndex, int lineNumber);

// The records of "PRNFILE_HMR.TMP" from the work records `work`, with the run's tables
// (loaded by the caller when the work holds a sized liquid air-cooler section).
QVector<SectionRecord> LiquidHammerRecords(EngineContext& ctx, const QVector<SectionRecord>& work);

// TotalPresDrop and SubCooling of every record set to the totals of the liquid line as the
// records size it (the protected line's own), over the routes from each air cooler to the
// receiver. Needs the run's refrigerant table; throws CalcFailure when a section feeds none.
void SetProtectedLiquidTotals(EngineContext& ctx, QVector<SectionRecord>& records);

// Whether any record needs the resizing (a sized liquid section with an air cooler).
bool NeedsLiquidHammerTables(const QVector<SectionRecord>& work);

// Rewrites "PRNFILE_HMR.TMP" whole from the work file "PRNFILE.TMP" of the program folder.
// The temperatures are converted to °C from the project's units. St.HammerMode is 0
// afterwards, St.RefrigerantFile refreshed. False, with the reason in *error and the
// results file not written, when the work file or a table needed is missing or damaged;
// false with the results file removed when the work file's results are not current
// (ResultsCurrent).
bool CalculateLiquidHammer(ProjectState& st, QString* error = nullptr);
