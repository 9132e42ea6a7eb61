#pragma once
// A handbook's saturation table typed row by row in °F: the states between the whole degrees of
// a shipped table, printed to a number of significant digits in the units Kryons offers, and
// the twelve boxes of a row as the new-refrigerant entry fills them. Header only: the tests of
// the entry include it.

#include "reflib/reffields.h"
#include "reflib/reftables.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace handbookrows {

inline const char* const kShippedTables[] = {"R0001.tbl", "R0002.tbl", "R0003.tbl", "R0004.tbl",
                                             "R0005.tbl", "R0006.tbl", "R0007.tbl", "R0008.tbl"};

inline QVector<RefrigerantRecord> shipped(const char* file)
{
    QVector<RefrigerantRecord> rows;
    LoadRefTable(QStringLiteral(DUVALON_PROGRAM_DIR "/") + QLatin1String(file), rows);
    return rows;
}

// A saturated state between the whole degrees of a shipped table: on the parabola through the
// three nearest rows (the pressure and the vapour's density in their logarithms).
struct State {
    double p, rhoL, rhoV, hL, hV, sL, sV;
};

inline State stateAt(const QVector<RefrigerantRecord>& t, double celsius)
{
    const int first = t.first().SatTemp;
    const int i = std::clamp(int(std::lround(celsius)) - first, 1, int(t.size()) - 2);
    const double x = celsius - (first + i);
    auto on = [&](auto get) {
        const double a = get(t[i - 1]), b = get(t[i]), e = get(t[i + 1]);
        return b + x * (e - a) / 2 + x * x * (e - 2 * b + a) / 2;
    };
    return {std::exp(on([](const RefrigerantRecord& r) { return std::log(double(r.AbsPres)); })),
            on([](const RefrigerantRecord& r) { return double(r.LiqDensity); }),
            std::exp(on([](const RefrigerantRecord& r) { return std::log(double(r.VapDensity)); })),
            on([](const RefrigerantRecord& r) { return double(r.LiqEnthalpy); }),
            on([](const RefrigerantRecord& r) { return double(r.VapEnthalpy); }),
            on([](const RefrigerantRecord& r) { return double(r.LiqEntropy); }),
            on([](const RefrigerantRecord& r) { return double(r.VapEntropy); })};
}

// A figure as a handbook prints it: `digits` significant digits, never an exponent.
inline QString printed(double v, int digits)
{
    if (v == 0)
        return QStringLiteral("0");
    const int decimals = std::max(0, digits - 1 - int(std::floor(std::log10(std::fabs(v)))));
    return QString::number(v, 'f', decimals);
}

// The units of a handbook, as the unit files offer them (their factors to the table's units).
struct Units {
    const char* name;
    float pressure, volume, density, enthalpy, entropy;
};
inline const Units kUnits[] = {{"kPa, m³/kg, kg/m³, kJ/kg", 1, 1, 1, 1, 1},
                        {"psia, ft³/lb, lb/ft³, Btu/lb", 6.894757f, 0.062428f, 16.02f, 2.3244f, 4.1866f},
                        {"kgf/cm², kcal/kg", 98.0665f, 1, 1, 4.186833f, 4.186833f}};

// The factors of an entry typed in °F in `u`.
inline RefInputFactors factorsOf(const Units& u)
{
    return {2, u.pressure, u.pressure, u.volume, u.volume, u.density, u.density,
            u.enthalpy, u.enthalpy, u.enthalpy, u.entropy, u.entropy};
}

// The twelve boxes of a row typed at `fahrenheit` from `source` in `u`, with the boxes the
// window works out filled as it fills them when the typed boxes are left.
inline RefBoxTexts typedRow(const QVector<RefrigerantRecord>& source, const RefInputFactors& f, bool volumes, int fahrenheit,
                     int digits)
{
    const State s = stateAt(source, (fahrenheit - 32) * 5.0 / 9.0);
    RefBoxTexts x;
    x[0] = QString::number(fahrenheit);
    x[1] = printed(s.p / double(f[1]), digits);
    x[2] = GaugeTextFor(x[1], f[1], f[2]);
    if (volumes) {
        x[3] = printed(1 / s.rhoL / double(f[3]), digits);
        x[4] = printed(1 / s.rhoV / double(f[4]), digits);
        ReciprocalTextFor(x[3], x[5], f[3], f[5]);
        ReciprocalTextFor(x[4], x[6], f[4], f[6]);
    } else {
        x[5] = printed(s.rhoL / double(f[5]), digits);
        x[6] = printed(s.rhoV / double(f[6]), digits);
        ReciprocalTextFor(x[5], x[3], f[5], f[3]);
        ReciprocalTextFor(x[6], x[4], f[6], f[4]);
    }
    x[7] = printed(s.hL / double(f[7]), digits);
    x[8] = printed(s.hV / double(f[8]), digits);
    x[9] = LatentTextFor(x[7], x[8], true); // the vapour's enthalpy left last
    x[10] = printed(s.sL / double(f[10]), digits);
    x[11] = printed(s.sV / double(f[11]), digits);
    return x;
}

} // namespace handbookrows
