#pragma once
// Route and index procedures of the sizing: the section tree of a line followed along
// its feed links (own number: first three characters of SectionName; linked number: the
// last three, "COM"/"REC" reading as 0).

#include "engine/enginecontext.h"

#include <QVector>

// Fills columns 1 to 4 of ctx.Index from the line's index lines (kind 1 "DATAFILE.SDX",
// 3 "DATAFILE.LDX"; kind 2 one row from the discharge record). Kind 1 also sets
// SectionCount. The table must already have its rows.
void LoadSectionIndex(EngineContext& ctx, int kind);

// The section numbers of a route text ("-  5-  3-  1-" or "-5-3-1-"), in route order.
QVector<int> SplitRoute(const QString& routeText);
// Calls step(number) for each section number of a route text, in route order, as SplitRoute
// reads them: every piece that a dash closes, after the leading dash.
template <typename Step>
void ForEachRouteSection(QStringView routeText, Step step)
{
    const QStringView rest = routeText.mid(1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1Char('-')) {
            step(EngineTextToInt(rest.mid(start, i - start)));
            start = i + 1;
        }
    }
}

// The route of row `r` of ctx.IndexFl, as its text ("-  5-  3-  1-").
QString IndexRouteText(const EngineContext& ctx, int r);
// Calls step(number) for each section number of the route of row `r` of ctx.IndexFl, in route
// order, as ForEachRouteSection reads its text.
template <typename Step>
void ForEachIndexRouteSection(const EngineContext& ctx, int r, Step step)
{
    const EngineContext::IndexRoutes& routes = ctx.IndexFlRoutes;
    if (r < 1 || r >= routes.Next.size())
        return;
    if (r == 1) {
        step(1);
        return;
    }
    step(routes.Own[r]);
    step(routes.Step[r]);
    for (int at = routes.Next[r]; at != 0; at = routes.Next[at])
        step(routes.Step[at]);
}

// Follows the feed links from the section `start` (a record of the line's file) and
// appends every section passed to `list`, ending with the target when it is reached.
// Returns true (StatusCode 0) when the target was reached, false (StatusCode -1)
// otherwise. Ends at a missing link, at COM/REC and at a section met twice.
bool TraceRoute(EngineContext& ctx, int kind, int target, const CalcRecord& start, QVector<int>& list);

// The air-cooler sections (AeroCooler exactly 1) whose feed chain reaches the section at
// position `targetPos` of the line file, as positions in record order.
QVector<int> CoolersUnder(EngineContext& ctx, int kind, int targetPos);

// Calls step(pos) for the positions passed from the one after the air cooler at position
// `cooler` up to the target included; the walk ends at the target, at COM/REC, or once it
// has passed more sections than the line has (`lineSize`).
template <typename Step>
void WalkToTarget(const EngineContext::LineTree& tree, int cooler, int targetPos, int lineSize, Step step)
{
    int passed = 0;
    for (int pos = tree.Parent[cooler]; pos != 0; pos = tree.Parent[pos]) {
        step(pos);
        if (pos == targetPos || ++passed > lineSize)
            break;
    }
}

// The greatest sum of riser heights (m) that liquid climbs from an air cooler up to the
// section `own` (kind 3), the air cooler's own section not counted; on a one-section
// line the riser height of `rec`. Sets CoolerCount.
float HighestRiserDownstream(EngineContext& ctx, int kind, int own, const CalcRecord& rec);
