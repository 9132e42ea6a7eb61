#pragma once
// Checks of the library tables as they are loaded, and by the two library editors
// before they store a table: every value the calculation uses finite and in its range.
// Each check gives "" when the table passes, else one message naming the file, the row
// (from 1) and the column.

#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"

#include <QString>
#include <QVector>

// The rule of a tube record, one for the editor's store, the workbook import and the
// calculation's load. Every number finite; outer and inner diameter above 0 and at most
// 2000 mm, the bore below the outer diameter; the inside area and the weight above 0, the
// roughness 0 or more; both diameters above those of the tube before it and below those of
// the tube after it (the calculation tries the tubes in their order and takes the first that
// carries the load, so a table must run from the smallest tube to the largest). A record as
// stored also has a nominal diameter other than its neighbours' and a density above 0; the
// calculation reads neither, so its load leaves them out.
enum class TubeColumn { None, NomiDiameter, OutDiameter, Indiameter, PipeArea, PipeWeight, Roughness, SpecGrav };
enum class TubeRuleScope { Stored, Sized };

struct TubeFault {
    TubeColumn Column = TubeColumn::None;
    QString Value; // the value that breaks the rule, as text ("" for an empty nominal diameter)
    QString Rule;  // what is wrong with it: "is not above 0"
    bool ok() const { return Column == TubeColumn::None; }
};

// `previous` and `next` are the neighbours of `tube` in its table (null at either end).
TubeFault CheckTubeRule(const TubeRecord& tube, const TubeRecord* previous, const TubeRecord* next,
                        TubeRuleScope scope = TubeRuleScope::Stored);
QString TubeColumnName(TubeColumn column); // "Indiameter"

// Tube table "NNNN.rpt" as the calculation loads it: the rule above, in the scope the
// calculation reads, for one row alone or for every row with its neighbours.
QString CheckTubeRow(const QString& fileName, int row, const TubeRecord& tube);
// A row that repeats the tube of the row before it (same size and diameters) is named as
// repeated first.
QString CheckTubeTable(const QString& fileName, const QVector<TubeRecord>& tubes);
// Two tubes of the same nominal size, inner and outer diameter.
bool IsRepeatedTube(const TubeRecord& a, const TubeRecord& b);
// The first two neighbouring rows of the same temperature, named as a repeated row; "" when
// none.
QString CheckRefrigerantRowsRepeated(const QString& fileName, const QVector<RefrigerantRecord>& rows);

// Refrigerant table "RNNNN.tbl". A fault names the file, the row with its temperature
// ("row 51 (-10 °C)") and the column. A row: pressure, vapour specific volume and densities
// above 0, every other value finite; the vapour's enthalpy above the liquid's.
// CheckRefrigerantValuesFinite only that every value is finite.
QString CheckRefrigerantRow(const QString& fileName, int row, const RefrigerantRecord& rec);
// A row among its neighbours (either may be null), as the editor stores a row:
// CheckRefrigerantRow; the latent heat the difference of the enthalpies (within half a unit of
// the last digit each of the three is given to, at least of its seventh digit, and 0.002 kJ/kg:
// a handbook's rounding); the gauge pressure the absolute less 98.0665 or about 101.325 kPa
// within the rounding of both; each specific volume the inverse of its density (their product 1
// within the rounding of both); the temperature above that of the row before and below that of
// the row after (one row per degree, rising); the liquid denser than its vapour; and the
// saturation properties going with the temperature as they do below the critical point: the
// pressure rising with every degree, the liquid's enthalpy and the vapour density never
// falling, the liquid density never rising; the liquid no denser than any substance can be, the
// vapour no lighter than hydrogen gas at the row's pressure and temperature (the bounds and
// their sources in tablecheck.cpp). The digits a value is given to are its own, the fewest that
// read back as the same single, never its neighbours'; a round figure of fewer than three
// significant digits counts its zeros to the digits its column is printed to around it (a round
// 200 kJ/kg between 198.636 and 201.368 is given to 0.001, -8.4 among tenths to 0.1), and a value
// that reads as a figure typed in another unit of Kryons' entry is allowed that figure's rounding.
// CheckRefrigerantTable checks every row so (the editors before they store, the calculation when
// it reads a table). *column (when given) gets the column of a fault ("LiqDensity"), *what
// (when given) the value and the rule it breaks ("5 is not above the vapour's density 15.8462").
QString CheckRefrigerantRowAmong(const QString& fileName, int row, const RefrigerantRecord& rec,
                                 const RefrigerantRecord* previous, const RefrigerantRecord* next,
                                 QString* column = nullptr, QString* what = nullptr);
// Row `index` (from 0) of a table as CheckRefrigerantTable holds it, as the import takes a table
// row by row: CheckRefrigerantRowAmong with the row before it, the digits of its values from the
// rows around it (the first and the last row: the two inside).
QString CheckRefrigerantRowOfTable(const QString& fileName, const QVector<RefrigerantRecord>& rows, int index,
                                   QString* column = nullptr, QString* what = nullptr);
QString CheckRefrigerantTable(const QString& fileName, const QVector<RefrigerantRecord>& rows);
// The one row of a table whose pressure lies off the smooth curve of its neighbours' (the first
// and the last row against the two inside), named with the pressure they give; "" when none
// does. The curve allows the bend of a real saturation curve (1e-3 in ln p between rows 1 K
// apart) and the rounding of the pressures' digits; a row off it is still read where it lies on
// a straight line (in p) of the rows on one side of it or on both, as the one-degree builder
// fills a table; a row typed where two such lines meet is held to the rows typed at their far
// ends (ln p straight against 1/T within the bend of real saturation curves at that spacing,
// more near the critical point). *row (when given) gets its index from 0, -1 for none; *what (when given) the
// value and the rule it breaks. CheckRefrigerantTable holds every table to it, naming such a row
// before the gauge pressure and the vapour density that the row holds to its pressure.
// `celsius` (when it holds one temperature a row) gives the rows' true temperatures in place of
// their whole degrees: the rows of an entry typed in °F, judged where they were measured.
QString CheckRefrigerantPressureCurve(const QString& fileName, const QVector<RefrigerantRecord>& rows,
                                      int* row = nullptr, QString* what = nullptr,
                                      const QVector<double>& celsius = {});
QString CheckRefrigerantValuesFinite(const QString& fileName, const QVector<RefrigerantRecord>& rows);
// The first place where the temperatures skip whole degrees, named by the degrees missing
// ("-19 … 44 °C") and the rows around them; "" when none does. Rows that do not rise at all
// are CheckRefrigerantTable's.
QString CheckRefrigerantDegrees(const QString& fileName, const QVector<RefrigerantRecord>& rows);
// A whole table as the calculation and Kryons read it: every value finite, no row repeated,
// CheckRefrigerantTable, then (with `everyDegree`) CheckRefrigerantDegrees; the first fault,
// "" when none.
QString CheckRefrigerantTableAsRead(const QString& fileName, const QVector<RefrigerantRecord>& rows,
                                    bool everyDegree = true);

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
