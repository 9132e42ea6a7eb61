#pragma once
// Network totals after the sizing: the liquid network's largest pressure drop and the
// subcooling it needs, and the suction network's total equivalent temperature drop.

#include "engine/enginecontext.h"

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
