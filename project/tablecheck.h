#pragma once
// Checks of the library tables as they are loaded, and by the two library editors
// before they store a table: every value the calculation uses finite and in its range.
// Each check gives "" when the table passes, else one message naming the file, the row
// (from 1) and the column.

#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include <QString>
#include <QVector>

// Tube table "NNNN.rpt": outer and inner diameter above 0 and at most 2000 mm, the bore
// not above the outer diameter, the inside area above 0, weight, roughness and specific
// gravity 0 or more, all finite.
QString CheckTubeRow(const QString& fileName, int row, const TubeRecord& tube);
QString CheckTubeTable(const QString& fileName, const QVector<TubeRecord>& tubes);

// Refrigerant table "RNNNN.tbl". A row: pressure, vapour specific volume and densities
// above 0, every other value finite. CheckRefrigerantTable checks every row so (the
// editor, before it stores); CheckRefrigerantValuesFinite only that every value is
// finite (the calculation's load, which checks each row it uses in full when it uses
// it). Rows missing a whole degree are reported where the calculation looks for them.
QString CheckRefrigerantRow(const QString& fileName, int row, const RefrigerantRecord& rec);
QString CheckRefrigerantTable(const QString& fileName, const QVector<RefrigerantRecord>& rows);
QString CheckRefrigerantValuesFinite(const QString& fileName, const QVector<RefrigerantRecord>& rows);

// Fittings tables ("COPPER.TBL", "FERROUS.TBL"): equivalent lengths V1..Vn (feet) of one
// row, finite, 0 or more and at most 10,000 ft. `values[0]` is V1.
QString CheckFittingsRow(const QString& fileName, int row, const float* values, int count);

// Oil-return tables ("MTOE*.*"): V1..V26 of one row finite; V2 (the saturated
// temperature, °F) within -200 .. 300 °F; the minimum capacities and drops (V3..V26) 0
// or more. `values[0]` is V1.
QString CheckOilReturnRow(const QString& fileName, int row, const float* values, int count);

// Viscosity table ("Viscosity.csv", a text table whose header is row 1): the temperature
// (column temperature_c, °C) a whole degree within the range of the refrigerant tables'
// temperatures (kLowestTableTemperature .. kHighestTableTemperature), the saturated liquid
// and vapour viscosities (liquid_uPa_s, vapour_uPa_s, µPa·s) from 1 to 10,000, all finite.
constexpr double kLowestTableTemperature = -273.15; // absolute zero
constexpr double kHighestTableTemperature = 32767;  // the largest whole degree a row holds
constexpr double kLowestViscosity = 1;               // µPa·s
constexpr double kHighestViscosity = 10000;          // µPa·s
QString CheckViscosityRow(const QString& fileName, int row, double temperature, double liquid, double vapour);
