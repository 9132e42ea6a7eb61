#pragma once

#include <QtGlobal>

#include <vector>
// Friction of a straight tube: the Darcy–Weisbach equation
//     dp = f · (L / D) · ρ v² / 2
// with the Darcy friction factor f of Churchill's explicit equation (S. W. Churchill,
// "Friction-factor equation spans all fluid-flow regimes", AIChE Journal 23 (1977) 91),
// which holds for laminar, transitional and turbulent flow:
//     f = 8 · [ (8/Re)^12 + (A + B)^(−3/2) ]^(1/12)
//     A = [ −2.457 · ln( (7/Re)^0.9 + 0.27 · ε/D ) ]^16,   B = (37530/Re)^16
// Every pressure drop of the sizing goes through PipeFriction: the sections' straight
// length and fittings, the recheck, the partial-load risers and the liquid-hammer run.

// Typical dynamic viscosities (µPa·s) taken when the viscosity table has no rows for a
// refrigerant; the friction factor depends on them only weakly (about Re^−0.2).
constexpr double kTypicalLiquidViscosity = 150.0;
constexpr double kTypicalVapourViscosity = 11.0;

// Darcy friction factor at the Reynolds number `re` and the relative roughness ε/D
// (0 = smooth). 0 when re is not positive (no flow).
double ChurchillFrictionFactor(double re, double relativeRoughness);

// The friction factor of the last Reynolds number and relative roughness met. The tube
// selection tries the tubes of the table for every route of a section at the section's
// own flow, so each tube meets the same Reynolds number again and again; the memo answers
// those repeats with the factor already computed (the same inputs give the same factor).
struct FrictionFactorMemo {
    double Reynolds = -1;          // no Reynolds number met yet (a negative one never is)
    double RelativeRoughness = -1;
    double Factor = 0;
    // Every positive finite factor computed before, by the bits of its Reynolds number and
    // relative roughness: each pass of a line's walk tries the tubes at the same flows again.
    // An open-addressed table (a slot whose factor is 0 is free), at most half full.
    struct KeptFactor {
        quint64 Reynolds = 0;
        quint64 RelativeRoughness = 0;
        double Factor = 0;
    };
    std::vector<KeptFactor> Kept;
    qsizetype KeptCount = 0;
    // The factor kept for these inputs, or nullptr.
    const double* kept(double re, double relativeRoughness) const;
    // Keeps a positive finite factor.
    void keep(double re, double relativeRoughness, double factor);
    double factor(double re, double relativeRoughness)
    {
        if (re != Reynolds || relativeRoughness != RelativeRoughness) {
            Reynolds = re;
            RelativeRoughness = relativeRoughness;
            Factor = ChurchillFrictionFactor(re, relativeRoughness);
        }
        return Factor;
    }
};

struct FrictionResult {
    double Reynolds = 0;      // ρ v D / μ
    double Factor = 0;        // Darcy friction factor f
    double PressureDrop = 0;  // kPa
};

// The friction of `lengthM` metres of a tube of inside diameter `insideMm` (mm) and
// roughness `roughnessMm` (mm; 0 or less = smooth) carrying a fluid of `density` kg/m³
// and dynamic viscosity `viscosityUPaS` µPa·s at `velocity` m/s. No flow (velocity 0) or
// no length gives a drop of 0. With flow, inputs that give no positive finite friction
// factor or no finite drop (no bore, a density or viscosity that is not above 0 or is out
// of all proportion) throw CalcFailure: the run stops with a message naming the values. With `memo`, the friction factor is taken from it
// when it holds the same Reynolds number and relative roughness.
FrictionResult PipeFriction(double velocity, double insideMm, double lengthM, double density, double viscosityUPaS,
                            double roughnessMm, FrictionFactorMemo* memo = nullptr);
