#include "engine/friction.h"

#include <cmath>

namespace {

double pow16(double x)
{
    const double x2 = x * x;
    const double x4 = x2 * x2;
    const double x8 = x4 * x4;
    return x8 * x8;
}

} // namespace

double ChurchillFrictionFactor(double re, double relativeRoughness)
{
    if (!(re > 0) || !std::isfinite(re))
        return 0;
    const double rr = relativeRoughness > 0 ? relativeRoughness : 0.0;
    const double laminar = 8.0 / re;
    const double l2 = laminar * laminar;
    const double l4 = l2 * l2;
    const double l12 = l4 * l4 * l4;
    const double A = pow16(-2.457 * std::log(std::pow(7.0 / re, 0.9) + 0.27 * rr));
    const double B = pow16(37530.0 / re);
    const double s = A + B;
    const double turbulent = 1.0 / (s * std::sqrt(s)); // (A + B)^(−3/2)
    return 8.0 * std::pow(l12 + turbulent, 1.0 / 12.0);
}

FrictionResult PipeFriction(double velocity, double insideMm, double lengthM, double density, double viscosityUPaS,
                            double roughnessMm, FrictionFactorMemo* memo)
{
    FrictionResult r;
    const double d = insideMm / 1000.0;
    const double mu = viscosityUPaS * 1e-6;
    if (!(d > 0) || !(mu > 0) || !(density > 0))
        return r;
    const double v = std::fabs(velocity);
    r.Reynolds = density * v * d / mu;
    const double relativeRoughness = roughnessMm > 0 ? roughnessMm / insideMm : 0.0;
    r.Factor = memo ? memo->factor(r.Reynolds, relativeRoughness) : ChurchillFrictionFactor(r.Reynolds, relativeRoughness);
    r.PressureDrop = r.Factor * (lengthM / d) * density * v * v / 2.0 / 1000.0;
    return r;
}
