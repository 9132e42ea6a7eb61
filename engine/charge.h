#pragma once
// Refrigerant charge of a sized section and of the whole network.

#include "engine/calcrecord.h"

struct EngineContext;

// Charge in grams of one section: its inside volume times the density of the refrigerant
// in that line (kg/m³). The riser is counted once: the straight part (Length −
// RiserLength) at the tube's area (PipeArea, or from Indiameter when PipeArea is 0), the
// riser part at the riser's area (RiserInDiameter; the tube's area when the riser has no
// bore of its own), with a double riser's second tube (`secondRiserInside`, mm) beside it.
float ComputeSectionCharge(const CalcRecord& rec, double density, double secondRiserInside = 0);

// The charge of every section record (suction, discharge, liquid) into its KryonWeight,
// their sum into NetworkWeight, and "DATAFILE.IDR" rewritten. A riser is part of its
// section's charge; the riser records carry none.
void ComputeNetworkCharge(EngineContext& ctx);
