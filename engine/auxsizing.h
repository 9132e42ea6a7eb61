#pragma once
// Small helpers of the auxiliary sizings (partial-load risers, liquid-hammer results,
// condenser-to-receiver line): unit conversions of the values they read outside the
// run's own conversion, and the look-up of a section's tube in the tube table.

#include "project/tuberecord.h"

#include <QString>
#include <QVector>

// A temperature of the project (unit code 1 °C, 2 °F) in °C, as the calculation converts
// it (temperatureunits::CalcCelsius: (t − 32) × 5 / 9 rounded half up to 0.1). Any other
// code: the value as it is.
float TemperatureInCelsius(float t, int unitCode);

// A capacity in kW from its unit code (1 RT, 2 Kcal/h, 3 Kw, 4 Btu/h), with the factors of
// ConvertCapacitiesToKw. False for any other code (kw then 0).
bool CapacityInKw(double capacity, int unitCode, double& kw);

// The ratio a / b of two capacities given in their own units, in single precision; when
// both units are the same the values are divided as they stand. False when a unit code
// is not one of 1..4 or b is not above 0 (ratio then 0).
bool CapacityRatio(double a, int unitA, double b, int unitB, float& ratio);

// Index (0-based) of the tube of the table that a sized section carries: the tube whose
// trimmed nominal size equals the section's (the nearest inside diameter among several);
// when no nominal size matches, the tube whose inside diameter is nearest to the
// section's. -1 when the table is empty or the section has neither a size nor a bore.
int FindSectionTube(const QVector<TubeRecord>& tubes, const QString& nominal, float indiameter);

