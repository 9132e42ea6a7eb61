#pragma once
// Units of the calculation: the sizing works in °C for temperatures, kelvin for
// temperature differences and TR (tons of refrigeration) for the design capacity.

#include <QString>
#include <QtGlobal>

struct ProjectState;

// Capacity units of one run, and the introductory values as they were before
// ConvertUnitsForCalc(1) brought them into the units of the calculation.
struct CalcUnits {
    // Unit code of the section capacities in the calculation records.
    qint16 SectionUnit = 0;
    // Unit code of the project's own capacities (DesignCapacity, PartialCapacity): the
    // unit the user chose, which the conversion to kW does not touch.
    qint16 ProjectUnit = 0;

    // Filled by mode 1, used by mode -1.
    bool Converted = false;
    float EvapTemperature = 0;
    float CondTemperature = 0;
    float DesignTempDrop = 0;
    float DesignCapacity = 0;
};

// How far a route loses more than the design drop, as the run judges it and says it. `over`
// and `design` are kelvin, as the sizing has them. A route over by no more than 1 % of the
// design drop (at least 0.0005 K) is slightly over: sized, with a note; by more, refused. The
// line is drawn in kelvin, so a project in °C and the same in °F are judged alike. `Text` is
// the excess in the drop's unit (`dropUnit` 2 °F, else °C) with three decimals, or as many
// more (up to nine) as it takes to agree with the judgement: 0.0103 K over 1 K is refused and
// shown as "0.0103 [ °C ]", not as a "0.010" that reads as within the 1 %. A route that is not
// over has no excess: its `Text` is empty.
struct RouteExcess {
    bool Over = false;    // loses more than the design drop
    bool Refused = false; // by more than 1 % of it
    QString Text;
};
RouteExcess JudgeRouteExcess(double overKelvin, double designKelvin, int dropUnit);

// The capacity unit codes: 1 RT, 2 Kcal/h, 3 Kw, 4 Btu/h.
bool IsCapacityUnit(int code);
// The message for a capacity unit code outside 1..4.
QString CapacityUnitMessage(int unitCode);

// Mode > 0: EvapTemperature and CondTemperature given in °F become °C (rounded half up to
// 0.1), a DesignTempDrop given in °F becomes kelvin (d × 5 / 9, not rounded), both by
// project/temperatureunits.h; DesignCapacity becomes TR
// from units.ProjectUnit by CapacityToTr, not rounded. Values already in the calculation's unit stay exactly as they are. The values
// before the change are kept in `units`. A unit code left 0 in `units` is taken from
// st.CapacityUnit. A capacity unit code (SectionUnit or ProjectUnit) outside 1..4 is
// refused: false, st.StatusCode = -1, the message in *error, nothing changed.
// Mode < 0: puts back the values that mode 1 changed (never zero). Mode 0: nothing.
bool ConvertUnitsForCalc(ProjectState& st, int mode, CalcUnits& units, QString* error = nullptr);

// A capacity in TR from its unit code, by the factors of project/capacityunits.h:
// Kcal/h / (12000 / 3.968), Kw × 859.8554965 / (12000 / 3.968), Btu/h / 12000.
// False for a code outside 1..4 (tr is then 0).
bool CapacityToTr(double capacity, int unitCode, double& tr);
// A capacity of the calculation (TR) as the user reads it in the unit `unitCode` (1 RT,
// 2 Kcal/h, 3 Kw, 4 Btu/h): "20.00 kW", "40000 Btu/h"; in TR for a code outside 1..4.
QString CapacityText(double tr, int unitCode);

// Number texts held in the engine's tables (column 5 of the index): point as decimal
// separator, no thousands separator, at most 7 significant digits, one leading blank
// before a value that is not negative.
QString CalcNumberText(double value);
// The same text through the general seven-digit form alone, as CalcNumberText writes it
// for any value its short path for plain values does not take.
QString GeneralNumberText(double value);
// Reads such a text (blanks ignored, a comma read as the point, an exponent allowed);
// anything unreadable reads as 0. The one number reader of the engine.
double CalcTextToNumber(const QString& text);
// The number in the first three characters of a section name (own number), or in the
// last three (linked number; "COM"/"REC" read as 0).
int OwnSectionNumber(const QString& sectionName);
int LinkedSectionNumber(const QString& sectionName);
