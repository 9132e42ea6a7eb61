#pragma once
// The walk that sizes the sections of a suction or liquid line, and the route lookups it
// reads.

#include "engine/enginecontext.h"

#include <QString>
#include <QVector>

// Sizes every section of the suction (kind 1) or liquid (kind 3) line:
//  1. from the air coolers toward section 1, each section once the sections between it and its
//     air coolers are sized, for its route to section 1 (itself and every section it passes
//     through, in the tube tried, at its own flow) within what its air coolers' routes have
//     left, leaving the sections nearer section 1 what they lose in the widest tube;
//  2. again from the air coolers, each section widened to the widest section that feeds it and
//     then narrowed, one tube of the table at a time, while every route through it keeps within
//     its budget and its riser fits it: no section is wider than its routes need, and none is
//     narrower than a section that feeds it;
//  3. the lightest tubes (by the weight of their runs) that keep every route within its budget
//     with no section narrower than one that feeds it, a single suction riser the widest that
//     lifts the oil within its section's tube, taken where lighter than the line of step 2,
//     which is then gone over once more;
//  4. every section's drop left (AvaiTemp), from section 1 outward.
// No step depends on the numbering. StatusCode is StatusNoTubeLargeEnough when no tube is
// large enough for a section.
void SizeLineSections(EngineContext& ctx, int kind);

// The suction line as it stands, its risers as they are, made as light as step 3 makes it with
// no section narrower than `floor` (a bore by position): the line sized with a partial load
// whose routes took wider tubes, its full-load tubes the floor. Every route keeps within the
// design drop, or loses no more than it does. True when the line changed (its drops left are
// then to be worked out again).
bool LightestAboveTheFloor(EngineContext& ctx, const QVector<float>& floor);

// Ends the run with a fault of the section network (`what` says which).
[[noreturn]] void SectionNetworkFault(const QString& what);

// The route lookups of a line kind (each section's share of a route and the greatest climb of
// the routes under each section), made once before its sections are sized and forgotten after.
void PrepareRouteLookups(EngineContext& ctx, int kind);
void ForgetRouteLookups(EngineContext& ctx);

// The route record of section q for a route (section numbers from the end section to q):
// record q with Length, RiserLength and the fitting counts summed along the route.
CalcRecord BuildRouteRecord(EngineContext& ctx, int kind, int q, const QVector<int>& route);
// The same from the route's totals; SetRouteRecord makes `rec` that record.
CalcRecord RouteRecordOf(EngineContext& ctx, int kind, int q, const EngineContext::RouteTotals& totals);
void SetRouteRecord(EngineContext& ctx, int kind, int q, const EngineContext::RouteTotals& totals, CalcRecord& rec);

// The tubes of the table by bore, narrowest first (those with a bore).
QVector<int> TubesByBore(const QVector<TubeRecord>& tubes);
