/*
 * Works out the friction loss of a tube by the Darcy–Weisbach equation with Churchill's factor.
 * PipeFriction converts the units and derives the Reynolds number. It then takes the factor from
 * the memo: first its last factor met, then its open-addressed table keyed by the exact bits of
 * the inputs, and otherwise it computes a new one. A computed factor is checked, kept when
 * positive and finite, and turned into a drop in kPa. Inputs that give no usable factor or drop
 * end in noFriction, which throws with the values named.
 */
#include "engine/friction.h"

#include "engine/enginecontext.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// x^16 by four squarings.
double pow16(double x)
{
    const double x2 = x * x;
    const double x4 = x2 * x2;
    const double x8 = x4 * x4;
    return x8 * x8;
}

QString number(double v)
{
    return QString::number(v, 'g', 6);
}

[[noreturn]] void noFriction(double velocity, double insideMm, double density, double viscosityUPaS, double factor)
{
    ThrowCalcFailure(QStringLiteral("No friction can be worked out for %1 m/s in a bore of %2 mm (density %3 kg/m³, "
                                    "viscosity %4 µPa·s): the friction factor comes out as %5. Check the refrigerant "
                                    "table and the viscosity table \"Viscosity.csv\".")
                         .arg(number(velocity), number(insideMm), number(density), number(viscosityUPaS),
                              number(factor)));
}

// Where a factor's inputs are first looked for in a table of `tableSize` slots (a power of two).
size_t keptSlot(quint64 re, quint64 relativeRoughness, size_t tableSize)
{
    // Multiplying the roughness bits before the XOR keeps swapped inputs apart. Folding the high
    // half down lets them reach the low bits that the mask keeps, and the mask acts as a modulo
    // only because tableSize is a power of two.
    quint64 h = (re ^ (relativeRoughness * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    return size_t(h) & (tableSize - 1);
}

} // namespace

const double* FrictionFactorMemo::kept(double re, double relativeRoughness) const
{
    // Guards the size-1 mask on a table that was never filled.
    if (Kept.empty())
        return nullptr;
    const quint64 a = std::bit_cast<quint64>(re), b = std::bit_cast<quint64>(relativeRoughness);
    // The linear probe wraps at the end and always meets a free slot, since keep holds the table
    // at most half full.
    for (size_t i = keptSlot(a, b, Kept.size());; i = (i + 1) & (Kept.size() - 1)) {
        const KeptFactor& k = Kept[i];
        if (k.Factor == 0)
            return nullptr;
        if (k.Reynolds == a && k.RelativeRoughness == b)
            return &k.Factor;
    }
}

void FrictionFactorMemo::keep(double re, double relativeRoughness, double factor)
{
    // Grows before the insert that would pass half full. An empty table gets 1024 slots; with 512
    // kept, 2 × 513 > 1024 doubles it to 2048. The old entries are rehashed through keep, which
    // counts them again.
    if (2 * (KeptCount + 1) > qsizetype(Kept.size())) {
        std::vector<KeptFactor> old = std::move(Kept);
        Kept.assign(std::max<size_t>(1024, 2 * old.size()), KeptFactor());
        KeptCount = 0;
        for (const KeptFactor& k : old)
            if (k.Factor != 0)
                keep(std::bit_cast<double>(k.Reynolds), std::bit_cast<double>(k.RelativeRoughness), k.Factor);
    }
    const quint64 a = std::bit_cast<quint64>(re), b = std::bit_cast<quint64>(relativeRoughness);
    size_t i = keptSlot(a, b, Kept.size());
    while (Kept[i].Factor != 0 && !(Kept[i].Reynolds == a && Kept[i].RelativeRoughness == b))
        i = (i + 1) & (Kept.size() - 1);
    // Only a new key is counted; the same key overwrites its slot.
    if (Kept[i].Factor == 0)
        ++KeptCount;
    Kept[i] = KeptFactor{a, b, factor};
}

double ChurchillFrictionFactor(double re, double relativeRoughness)
{
    // !(re > 0) also catches NaN.
    if (!(re > 0) || !std::isfinite(re))
        return 0;
    // Negative or NaN roughness counts as smooth.
    const double rr = relativeRoughness > 0 ? relativeRoughness : 0.0;
    const double laminar = 8.0 / re;
    const double l2 = laminar * laminar;
    const double l4 = l2 * l2;
    // Example, Re = 1000 and smooth: B ≈ 1.5e25, so the turbulent term is near 1e-38 against l12 ≈
    // 6.9e-26, and f ≈ 8 · 8/1000 = 0.064, the laminar 64/Re.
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
    const double v = std::fabs(velocity);
    // !(x > 0) also rejects NaN. Without flow the result stays all zero, and with flow it throws
    // with a factor of 0.
    if (!(d > 0) || !(mu > 0) || !(density > 0)) {
        if (v == 0)
            return r;
        noFriction(velocity, insideMm, density, viscosityUPaS, 0);
    }
    r.Reynolds = density * v * d / mu;
    // Both lengths are in mm, so the ratio has no unit.
    const double relativeRoughness = roughnessMm > 0 ? roughnessMm / insideMm : 0.0;
    // With flow the factor is a positive finite number and so is the drop over a finite
    // length; anything else would size the tubes as if the refrigerant flowed without loss
    // (or with an endless one). A factor the memo holds was checked when it was computed.
    if (memo && memo->Reynolds == r.Reynolds && memo->RelativeRoughness == relativeRoughness) {
        r.Factor = memo->Factor;
    } else if (const double* kept = memo ? memo->kept(r.Reynolds, relativeRoughness) : nullptr) {
        // Checked when it was computed; it is now the last factor met.
        r.Factor = *kept;
        // Promoted to the last factor met, so the next repeat takes the first branch.
        memo->Reynolds = r.Reynolds;
        memo->RelativeRoughness = relativeRoughness;
        memo->Factor = r.Factor;
    } else {
        r.Factor = memo ? memo->factor(r.Reynolds, relativeRoughness) : ChurchillFrictionFactor(r.Reynolds, relativeRoughness);
        // Checked only with flow: at v = 0, Re = 0 and the factor 0 gives a drop of 0.
        if (v != 0 && !(r.Factor > 0 && std::isfinite(r.Factor)))
            noFriction(velocity, insideMm, density, viscosityUPaS, r.Factor);
        // A factor of 0 marks a free slot, so only positive finite factors can be kept.
        if (memo && r.Factor > 0 && std::isfinite(r.Factor))
            memo->keep(r.Reynolds, relativeRoughness, r.Factor);
    }
    // Example: f = 0.02, L = 10 m, d = 0.02 m, ρ = 1000, v = 1 gives 0.02 · 500 · 500 Pa = 5000
    // Pa, that is 5 kPa.
    r.PressureDrop = r.Factor * (lengthM / d) * density * v * v / 2.0 / 1000.0;
    if (!std::isfinite(r.PressureDrop))
        noFriction(velocity, insideMm, density, viscosityUPaS, r.Factor);
    return r;
}
