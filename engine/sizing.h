#pragma once
// The sizing of the network: the driver over the three line kinds, the section-by-section
// walk of the suction and liquid lines, and the route recheck of the sections that are
// not end sections.

#include "engine/enginecontext.h"
#include "engine/tubeselect.h"

#include <optional>

// Sizes suction, discharge and liquid lines and works out the network totals. On return
// StatusCode is StatusNoTubeLargeEnough when no tube of the table was large enough for a section.
// Throws CalcFailure when the run cannot go on. The temperatures and the design drop are
// in the calculation's units between the first step and the totals (ctx.Units).
void SizeAllLines(EngineContext& ctx);

// Sizes every section of the suction (kind 1) or liquid (kind 3) line from the air coolers
// toward section 1: each section, once the sections between it and its air coolers are sized,
// for its route to section 1 (itself and every section it passes through, in the tube tried,
// at its own flow) within what its air coolers' routes have left; then sets every section's
// drop left (AvaiTemp) from section 1 outward. A section's tube so depends on the routes
// through it alone, not on the numbering nor on air coolers elsewhere.
void SizeLineSections(EngineContext& ctx, int kind);

// The route lookups of a line kind (each section's share of a route, the air coolers under
// each section and the totals of every route, where the budgets of a recheck are found),
// made once before its sections are sized and forgotten after.
void PrepareRouteLookups(EngineContext& ctx, int kind);
void ForgetRouteLookups(EngineContext& ctx);

// The route record of section q for a route (section numbers from the end section to q):
// record q with Length, RiserLength and the fitting counts summed along the route.
CalcRecord BuildRouteRecord(EngineContext& ctx, int kind, int q, const QVector<int>& route);
// The same from the route's totals; SetRouteRecord makes `rec` that record.
CalcRecord RouteRecordOf(EngineContext& ctx, int kind, int q, const EngineContext::RouteTotals& totals);
void SetRouteRecord(EngineContext& ctx, int kind, int q, const EngineContext::RouteTotals& totals, CalcRecord& rec);

// The tube selection and the riser sizing of the run (wrappers that end the run on failure).
// `route`, when given, is the liquid route being sized.
// `allowanceBase`, when given, sizes a liquid section for its route to the receiver
// (SelectionContext::AllowanceBase).
void RunSelectTube(EngineContext& ctx, int kind, CalcRecord& rec, const LiquidRoute& route = {},
                   std::optional<double> allowanceBase = {});
// `oilNotAssured` (when given) is set when an air cooler's riser takes the smallest tube of
// the table although no tube returns the oil at the partial load; `recheckNominal` is the
// section's tube a recheck (ctx.RecheckMode RecheckKeepsTube) takes the riser's size from.
void RunSizeRiser(EngineContext& ctx, int kind, CalcRecord& rec, bool* oilNotAssured = nullptr,
                  const QString& recheckNominal = QString());
