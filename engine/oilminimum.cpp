#include "engine/oilminimum.h"

#include "engine/calcrecord.h"
#include "engine/properties.h"
#include "engine/risers.h"
#include "project/tuberecord.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kInch = 25.4;            // mm
constexpr double kFpm = 0.3048 / 60.0;    // ft/min → m/s
constexpr double kKwPerTr = 3.51685;
constexpr double kLiquidTempC = 32.0;     // the liquid feeding the expansion valves
constexpr double kPi = 3.14159265358979;

struct VelocityPoint {
    double boreIn; // Type L inside diameter, in (OD − 2 × wall, ASTM B88)
    double fpm;    // minimum riser velocity, ft/min
};

// data/sources/oilreturn/trane_min_riser_velocity_fpm.csv at the bores of
// data/sources/pipes/copper_astm_b88_drawn.csv, Type L: suction risers 3/8 … 4 1/8 OD,
// hot-gas risers 3/8 … 3 1/8 OD.
const VelocityPoint kSuctionPoints[] = {
    {0.315, 370}, {0.430, 460}, {0.545, 520}, {0.666, 560},  {0.785, 600},  {1.025, 700},  {1.265, 780},
    {1.505, 840}, {1.985, 980}, {2.465, 1080}, {2.945, 1180}, {3.425, 1270}, {3.905, 1360},
};
const VelocityPoint kHotGasPoints[] = {
    {0.315, 250}, {0.430, 285}, {0.545, 315}, {0.666, 345}, {0.785, 375}, {1.025, 430},
    {1.265, 480}, {1.505, 520}, {1.985, 600}, {2.465, 665}, {2.945, 730},
};

// The velocity (m/s) at a bore: straight lines between the points, the square root of the
// bore below the first and beyond the last.
template <std::size_t N>
double velocityAt(const VelocityPoint (&points)[N], double boreMm)
{
    const double d = boreMm / kInch;
    const VelocityPoint& first = points[0];
    const VelocityPoint& last = points[N - 1];
    if (d <= first.boreIn)
        return first.fpm * std::sqrt(std::max(d, 0.0) / first.boreIn) * kFpm;
    for (std::size_t i = 1; i < N; ++i) {
        const VelocityPoint& a = points[i - 1];
        const VelocityPoint& b = points[i];
        if (d <= b.boreIn)
            return (a.fpm + (b.fpm - a.fpm) * (d - a.boreIn) / (b.boreIn - a.boreIn)) * kFpm;
    }
    return last.fpm * std::sqrt(d / last.boreIn) * kFpm;
}

} // namespace

double SuctionRiserMinimumVelocity(double boreMm)
{
    return velocityAt(kSuctionPoints, boreMm);
}

double HotGasRiserMinimumVelocity(double boreMm)
{
    return velocityAt(kHotGasPoints, boreMm);
}

bool WorkOutOilTable(const RefrigerantTable& refrigerant, const QVector<TubeRecord>& tubes, OilEntrainmentTable& out)
{
    if (tubes.isEmpty())
        return false;
    float liquidEnthalpy = 0;
    if (!InterpolateAtTemperature(refrigerant, RefrigerantColumn::LiqEnthalpy, kLiquidTempC, liquidEnthalpy))
        return false;
    // The size columns 7/8 … 8 1/8 and the bore of the tube each takes.
    QVector<double> bores;
    for (int code : RiserSizeCodes()) {
        if (RiserSizeRank(code) < RiserSizeRank(78))
            continue;
        bores.append(tubes[RiserTubeIndex(code, tubes)].Indiameter);
    }
    // Rows every 5 °F from −75 °F to +50 °F, and 32 °F.
    QVector<int> rowsF;
    for (int f = -75; f <= 50; f += 5) {
        if (f > 30 && f - 5 <= 30)
            rowsF.append(32);
        rowsF.append(f);
    }
    OilEntrainmentTable table;
    table.FileName = QStringLiteral("%1, worked out").arg(refrigerant.FileName);
    for (int f : rowsF) {
        const double t = (f - 32) * 5.0 / 9.0;
        float density = 0, vapourEnthalpy = 0;
        if (!InterpolateAtTemperature(refrigerant, RefrigerantColumn::VapDensity, t, density)
            || !InterpolateAtTemperature(refrigerant, RefrigerantColumn::VapEnthalpy, t, vapourEnthalpy))
            continue;
        const double effect = double(vapourEnthalpy) - double(liquidEnthalpy);
        if (!(density > 0) || !(effect > 0))
            continue;
        std::array<float, 27> row{};
        row[1] = static_cast<float>(t);
        row[2] = static_cast<float>(f);
        for (int k = 0; k < bores.size(); ++k) {
            const double boreMm = bores[k];
            const double a = kPi * std::pow(boreMm / 1000.0, 2) / 4.0;
            row[3 + 2 * k] = static_cast<float>(SuctionRiserMinimumVelocity(boreMm) * a * density * effect / kKwPerTr);
        }
        table.Rows.append(row);
    }
    if (table.Rows.isEmpty())
        return false;
    out = table;
    return true;
}
