#pragma once
// The temperature units of a project, codes 1 (°C) and 2 (°F), and the one conversion of a
// value entered in °F into the units of the calculation (°C, kelvin) that every part of the
// suite takes: the run itself, its auxiliary sizings and the checks before it.

#include <charconv>
#include <cmath>
#include <system_error>

namespace temperatureunits {

// The decimal a single-precision value was typed as (its shortest text that reads back as
// it), as a double: 0.27 for the Single nearest to 0.27, not 0.27000001072….
inline double TypedValue(float v)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, v);
    double typed = 0;
    if (written.ec != std::errc() || std::from_chars(text, written.ptr, typed).ec != std::errc())
        return double(v);
    return typed;
}

// A temperature as the calculation takes it: one entered in °F becomes (t − 32) × 5 / 9 in
// single precision, rounded half up to 0.1 °C (halfway between two tenths goes to the higher
// one, also below zero: 10 °F is −12.2 °C, −5 °F is −20.6 °C). Any other code: as it is.
inline float CalcCelsius(float t, int unitCode)
{
    if (unitCode != 2)
        return t;
    const float c = static_cast<float>((double(t) - 32.0) * 5.0 / 9.0);
    return static_cast<float>(std::floor(double(c) * 10.0 + 0.5) / 10.0);
}

// A temperature difference (the design drop) as the calculation takes it: one entered in °F
// becomes d × 5 / 9 kelvin, not rounded, worked from the decimal typed, so that 0.27 °F is the
// 0.15 K it says and a plant sizes alike in °C and °F. Any other code: as it is.
inline float CalcKelvin(float d, int unitCode)
{
    if (unitCode != 2 || !std::isfinite(d))
        return unitCode == 2 ? static_cast<float>(double(d) * 5.0 / 9.0) : d;
    return static_cast<float>(TypedValue(d) * 5.0 / 9.0);
}

} // namespace temperatureunits
