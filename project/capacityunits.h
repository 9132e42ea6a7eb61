#pragma once
// The capacity units of a project, codes 1 (RT), 2 (kcal/h), 3 (kW) and 4 (Btu/h), and the one
// set of factors between them that every part of the suite converts with: 12000 Btu/h in one
// RT, 3.968 Btu in one kcal, 859.8554965 kcal/h in one kW.

namespace capacityunits {

constexpr double BtuPerTr = 12000.0;
constexpr double BtuPerKcal = 3.968;
constexpr double KcalPerKw = 859.8554965;
constexpr double KcalPerTr = BtuPerTr / BtuPerKcal; // 3024.19…
constexpr double KwPerTr = KcalPerTr / KcalPerKw;   // 3.51710…
constexpr double BtuPerKw = KcalPerKw * BtuPerKcal; // 3411.91…

// The TR in one unit of a capacity code; 0 for a code outside 1..4.
constexpr double TrPerUnit(int code)
{
    switch (code) {
    case 1: return 1.0;
    case 2: return 1.0 / KcalPerTr;
    case 3: return KcalPerKw / KcalPerTr;
    case 4: return 1.0 / BtuPerTr;
    default: return 0.0;
    }
}

} // namespace capacityunits
