/*
 * Works out the refrigerant charge from the inside volume of each sized section. Each section's
 * volume times the density of its line gives its charge. The whole network is walked in suction,
 * liquid, discharge order, with a suction double riser's second tube added. The riser records are
 * then zeroed, and the sum is written to the state and "DATAFILE.IDR".
 */
#include "engine/charge.h"

#include "engine/calcfiles.h"
#include "engine/enginecontext.h"

float ComputeSectionCharge(const CalcRecord& rec, double density, double secondRiserInside)
{
    const double pi = 3.141592654;
    double tubeArea = rec.PipeArea;
    // The area is given in mm². A PipeArea of zero or below is worked out from the bore instead.
    if (tubeArea <= 0)
        tubeArea = double(rec.Indiameter) * double(rec.Indiameter) * pi / 4.0;
    double riserArea = double(rec.RiserInDiameter) * double(rec.RiserInDiameter) * pi / 4.0;
    if (riserArea <= 0)
        riserArea = tubeArea;
    else if (secondRiserInside > 0) // a double riser: both tubes over the riser's height
        riserArea += secondRiserInside * secondRiserInside * pi / 4.0;
    double riser = rec.RiserLength > 0 ? double(rec.RiserLength) : 0.0;
    double length = rec.Length > 0 ? double(rec.Length) : 0.0;
    // The riser is capped at the section's length, so the straight part is never negative.
    if (riser > length)
        riser = length;
    const double straight = length - riser;
    // mm² × m × 1000 = mm³; 1 mm³ = 1e-9 m³; kg → g: × 1000.
    const double volumeMm3 = straight * 1000.0 * tubeArea + riser * 1000.0 * riserArea;
    return float(volumeMm3 * 1e-9 * density * 1000.0);
}

void ComputeNetworkCharge(EngineContext& ctx)
{
    ProjectState& st = ctx.St;
    double total = 0;
    for (int kind : {1, 3, 2}) {
        const double rho = ctx.chargeDensity(kind);
        QVector<CalcRecord>& line = ctx.lineFile(kind);
        for (int p = 1; p <= line.size(); ++p) {
            CalcRecord& r = line[p - 1];
            // p is 1-based here, matching the index SuctionRisers and hasSecondRiser take.
            const double second = kind == 1 && ctx.hasSecondRiser(p) ? ctx.SuctionRisers[p].SecondInside : 0.0;
            r.KryonWeight = ComputeSectionCharge(r, rho, second);
            total += r.KryonWeight;
        }
    }
    for (int kind = 1; kind <= 3; ++kind)
        for (CalcRecord& r : ctx.riserFile(kind))
            r.KryonWeight = 0;
    st.NetworkWeight = float(total);
    WriteIdrFile(ctx, st.NetworkWeight);
}
