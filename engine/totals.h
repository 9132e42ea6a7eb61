#pragma once
// Network totals after the sizing: the liquid network's largest pressure drop and the
// subcooling it needs, and the suction network's total equivalent temperature drop.

#include "engine/enginecontext.h"

#include <QStringList>

// One route from an air cooler of the liquid line to the receiver: its pressure drops
// (kPa) and riser heights added, and its sections' names from the air cooler on.
struct LiquidRouteLoss
{
    double PresDrop = 0;
    double RiserLength = 0;
    QStringList Names;
};
struct LiquidTotals
{
    float PresDrop = 0;   // the largest route drop, kPa
    float SubCooling = 0; // the subcooling it needs, in the unit of the condensing temperature
};
// The liquid network's totals over its routes, at the condensing temperature of `st` (°C,
// as during a run). Throws CalcFailure when the refrigerant table does not serve, and with
// StatusNoTubeLargeEnough, naming the routes, when a route loses more than the difference
// between the condensing and the evaporating pressure.
LiquidTotals LiquidTotalsOfRoutes(const RefrigerantTable& table, const ProjectState& st,
                                  const QVector<LiquidRouteLoss>& routes);

// Follows every route from the receiver to an air cooler (the saved suction index
// "INDEXFL.@@@" serves the liquid line), adds the pressure drops and riser heights, and
// sets NetworkPresDrop (kPa) and NetworkSubCooling (in the unit of the condensing
// temperature). Rewrites "DATAFILE.IDR".
void ComputeLiquidTotals(EngineContext& ctx);

// True when every liquid route loses, with the static heads of its risers, no more than the
// difference between the condensing and the evaporating pressure.
bool LiquidRoutesWithinThePlant(EngineContext& ctx);

// NetworkPenalty := the design drop (kelvin during the run) less the least drop left at
// an air-cooler section of the suction network; the engine's drop budget is left at that
// least drop (the partial-load risers are sized within it). Rewrites "DATAFILE.IDR".
void ComputeSuctionPenalty(EngineContext& ctx);
