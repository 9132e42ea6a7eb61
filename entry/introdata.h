#pragma once
// The introductory data of a project without widgets: the lists of refrigerant and tube
// tables, the accept checks and their messages, the snapshot that tells a correction
// from an unchanged form, storing the values into every record of the work file and
// changing the capacity or temperature unit.

#include "project/projectstate.h"
#include "project/tubematerial.h"

#include <QString>
#include <QVector>

#include <array>
#include <optional>

// The refrigerant tables "*.TBL" of the program folder that hold whole 133-byte records,
// in the order of their names, each by its refrigerant name. Fills RefrigerantFiles with
// every listed name and leaves FilePattern at "*.TBL".
QVector<TableListEntry> ListRefrigerantTables(ProjectState& st);

// The tube systems of the program folder (TubeSystemsIn). Leaves FilePattern at "*.RPT".
QVector<TableListEntry> ListTubeSystems(ProjectState& st);

// True when the material of a tube-system entry is copper (TubeMaterialKind), which ammonia
// must not meet.
bool IsCopperSystem(const TableListEntry& tubes);
// IsAmmonia: project/tubematerial.h, shared with the calculation.

// What the form holds at an accept.
struct IntroInput
{
    int refrigerantPos = 0;   // position in the refrigerant list (0 = none chosen)
    QString refrigerantName;
    int pipeFileNumber = 0;   // number of the chosen tube table (0 = none chosen)
    QString pipeTitle;
    QString evapText;
    QString condText;
    QString dropText;
    int tempUnitPos = 0;      // position in the temperature-unit list: 1 °C, 2 °F
    QString tempUnitText;     // its text, "[ °C ]" or "[ °F ]"
    QString condUnitText;     // the condensing temperature's unit box
    QString dropUnitText;     // the drop's unit box
    int capacityUnit = 0;     // position in the capacity-unit list, 1 to 4
    // A value of a °F project turned into °C when the form loaded, kept whole while its
    // box still shows its rounded text (the box then stands for it).
    std::optional<double> evapExact;
    std::optional<double> condExact;
    std::optional<double> dropExact;
};

// The values the form stands for: the exact ones above, else the boxes read as numbers.
double IntroEvapValue(const IntroInput& in);
double IntroCondValue(const IntroInput& in);
double IntroDropValue(const IntroInput& in);

// The unit texts of the lists.
QString TemperatureUnitText(int code); // 1 "[ °C ]", 2 "[ °F ]"
QString CapacityUnitText(int code);    // "[ RT ]", "[ Kcal/h ]", "[ Kw ]", "[ Btu/h ]"

// 1 when the unit text holds "C", else 2.
qint16 TemperatureUnitCode(const QString& unitText);

// The first accept check that fails: the message code (1, 3, 4, 6, 7, 8, 9 or 10) and
// the box to give the focus; code 0 when every check passes.
struct IntroCheckResult
{
    enum Focus { FocusNone, FocusEvap, FocusCond, FocusDrop };
    int message = 0;
    Focus focus = FocusNone;
};
IntroCheckResult CheckIntroInput(const IntroInput& in);

// The text of an accept message; empty for a code without a message. The evaporating
// unit chooses between the °C and °F bounds.
QString IntroMessageText(int code, int evapUnit, const QString& dropUnitText);
// Title and style of message 11 ("no valid tube table") differ from the others.
QString NoTubeTablesMessageText();
QString NoTubeTablesMessageTitle();
QString MaterialWarningText();
QString MaterialWarningTitle();

// An accepted form into the program state: DataPresent, refrigerant, tube system,
// temperatures, units and drop, with their texts. Call only after CheckIntroInput passed.
void AcceptIntroInput(ProjectState& st, const IntroInput& in);

// The nine values of the snapshot as the form holds them (element 0 unused).
std::array<float, 10> IntroSnapshotOf(const IntroInput& in);
// UpdateIntroCheckArray: the snapshot taken from the form.
void UpdateIntroCheckArray(ProjectState& st, const IntroInput& in);
// CheckIntroForChanges: StatusCode -1 when the form differs from the snapshot, else
// StatusCode unchanged. Returns whether it differs.
bool CheckIntroForChanges(ProjectState& st, const IntroInput& in);

// UpdateSections: the introductory values of the program state into every record of the
// work file (a record's partial-load temperatures follow a change of their unit). False (message in *error) when the work file cannot be read or written;
// nothing is changed then.
bool UpdateSections(ProjectState& st, QString* error = nullptr);

// A change of the capacity unit: every capacity the project holds is turned into the new
// unit with one factor: the air-cooler total, the design and partial capacities and their
// texts in the program state, and Capacity, TotalCapacity and MinCapacity of every record
// (UnitsC follows). CapacityUnit becomes the new unit. Nothing when the unit is the same
// or either code is outside 1 to 4. False (message in *error, nothing changed) when the
// work file cannot be read or written; a missing work file changes the state alone.
bool ChangeCapacityUnit(ProjectState& st, qint16 newUnit, QString* error = nullptr);

// A temperature (or, with difference, a temperature difference) from one unit code to the
// other, rounded to one decimal as whole part of (x × 10 + 0.5) / 10.
double ConvertTemperature(double value, int fromUnit, int toUnit, bool difference);
// The same in °C, not rounded: a value stored under unit code `unit` (2 °F, else °C).
double CelsiusOf(double value, int unit, bool difference);
// A temperature in °C into unit code `unit` (2 °F, else °C), not rounded.
double TemperatureFromCelsius(double celsius, int unit);

// The °F reading of a box read as °C: "#,##0.00" followed by "  [°F]"; empty for a box
// that holds no number (blank, a lone "-", "1,2,3"). A difference has no offset.
QString FahrenheitLabel(const QString& boxText, bool difference);


// "TOTAL NETWORK CAPACITY = " line; empty when the total is 0.
QString TotalCapacityLine(float total, const QString& unitText);
