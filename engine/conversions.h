#pragma once
// The project into kilowatts for a calculation and back into the user's capacity unit.
// The commands that start a calculation wrap it in this pair.

#include <QString>

struct ProjectState;

// Keeps the user's unit in SavedCapacityUnit; converts TotalCoolerCapacity, every
// record's Capacity (the discharge record takes the air-cooler total) and TotalCapacity
// of the work file into kW, UnitsC 3; CapacityUnit becomes 3. A unit code outside 1..4
// is left alone (the calculation then refuses it with a message). False when the work
// file cannot be read or written (nothing changed then).
bool ConvertCapacitiesToKw(ProjectState& st, QString* error = nullptr);

// Puts back what ConvertCapacitiesToKw changed, in the unit kept in SavedCapacityUnit.
bool ConvertCapacitiesBack(ProjectState& st, QString* error = nullptr);

// The unit the project's own capacities (DesignCapacity, PartialCapacity) are in: the
// kept unit while ConvertCapacitiesToKw is in force, else CapacityUnit.
int ProjectCapacityUnit(const ProjectState& st);

// The factor that turns a capacity of one unit code into another (single precision);
// 0 when either code is outside 1..4, 1 for equal codes.
float CapacityFactor(int fromUnit, int toUnit);
