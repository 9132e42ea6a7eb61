#pragma once
// What the steps of a suction or liquid line's walk share (engine/linewalk.cpp walks the line
// and narrows it, engine/lightestline.cpp finds its lightest assignment): the line's network
// as the walk goes over it, the run's figures its routes' budgets are worked out with, and a
// section's trials of the tubes of the table. For the walk's own files only.

#include "engine/enginecontext.h"
#include "engine/tubeselect.h"

#include <QVector>

namespace linewalk {

// A line's network as the walk goes over it, by row of ctx.Index.
struct LineNet {
    int N = 0;
    QVector<int> Order;             // from section 1 outward, each row after the row it feeds
    QVector<int> Own;               // the row's own section
    QVector<int> Fed;               // the row it feeds (0 for the first)
    QVector<QVector<int>> Feeders;  // the rows that feed it
    QVector<bool> Start;            // an air cooler's route starts there
    QVector<EngineContext::RouteTotals> Up; // its route to section 1, its own share included
};

// The run's figures of a line that its routes' budgets are worked out with.
struct LineFigures {
    float Design = 0;       // suction: the design drop (K)
    float Density = 0;      // liquid: kg/m³
    float Pressure = 0;     // liquid: the most the line may lose (kPa)
};

// The pressure a liquid route's risers take of what the plant has (kPa), as the bound of the
// plant counts it.
double ClimbHead(double climb, const LineFigures& line);

// The place in the table of the tube a sized section has: the tube whose data it took (its
// very size text and bore), else as FindSectionTube finds it.
int PlaceOfSectionTube(const QVector<TubeRecord>& tubes, const CalcRecord& rec);

// What section q's own record loses in `tube` (K on a gas line, kPa on the liquid line).
TubeTrial LossIn(EngineContext& ctx, int kind, const CalcRecord& own, const TubeRecord& tube);

// The section's own record as it is evaluated in a tube: its length, riser and fittings (a
// liquid riser's own fittings with them).
CalcRecord OwnRecordOf(EngineContext& ctx, int kind, int q);

// The section takes `tube`: its data, what its own record loses in it and its charge (the drop
// left is set once the line is sized). A liquid section's riser, which is its own tube, follows.
TubeTrial SectionTakesTube(EngineContext& ctx, int kind, int q, const TubeRecord& tube);

} // namespace linewalk
