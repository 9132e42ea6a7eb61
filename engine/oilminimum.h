#pragma once
// Oil return for a refrigerant without an oil-return table by name (one entered in the
// refrigerant editor): the minimum capacities of its suction risers worked out from its own
// saturation table by the rule the shipped tables were derived with (data/README.md,
// "Oil-return tables"), and the minimum riser velocities those rules are made of.

#include <QString>
#include <QVector>

struct OilEntrainmentTable;
struct RefrigerantTable;
struct TubeRecord;
struct CalcRecord;

// The minimum velocity (m/s) for oil return up a suction riser of inside diameter `boreMm`:
// the published velocities at the Type L bores of 3/8 … 4 1/8, straight lines between them,
// and with the square root of the bore below the first and beyond the last.
double SuctionRiserMinimumVelocity(double boreMm);
// The same for a hot-gas (discharge) riser: the published velocities at the Type L bores of
// 3/8 … 3 1/8.
double HotGasRiserMinimumVelocity(double boreMm);

// An oil-return table in memory, laid out as the shipped ones (rows every 5 °F from −75 °F
// to +50 °F and 32 °F, as far as the refrigerant's table reaches): each size's minimum
// capacity (TR) = velocity × the bore area of the tube a riser of that size takes in `tubes`
// × the saturated vapour density at the row × (the vapour enthalpy at the row − the liquid
// enthalpy at 32 °C) / 3.51685. The drop columns are 0 (the sizing computes riser drops
// itself). False (out untouched) when the table reaches no row or not 32 °C, or `tubes` is
// empty.
bool WorkOutOilTable(const RefrigerantTable& refrigerant, const QVector<TubeRecord>& tubes, OilEntrainmentTable& out);
