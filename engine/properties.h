#pragma once
// Saturation properties from the project's refrigerant table: one row per whole degree
// Celsius, in rising temperature; the row of t is row t - SatTemp(row 1) + 1, and is
// checked to hold t. Between two rows every property is linear in the temperature, one
// rule in both directions: a property at T lies on the line through the rows of the whole
// degrees below and above T, and the temperature at a pressure is read back off the same
// line, so TemperatureAtPressure(p(T)) gives T again. A temperature outside the table's
// rows, a row that does not hold the temperature looked up (a table with gaps) and a
// degenerate table end the run: the functions answer false with a message naming the
// table and the value.

#include "project/refrigerantrecord.h"

#include <QString>
#include <QVector>

struct ProjectState;

// A table and its file name (for messages).
struct RefrigerantTable {
    QString FileName;
    QVector<RefrigerantRecord> Rows;
};

// Reads the table; false with a message naming it when it is missing, unreadable or empty,
// when a value breaks what its column can physically hold (CheckRefrigerantTable: the
// message names the row, its temperature and the column) or when whole degrees are missing
// (named by the degrees).
bool LoadRefrigerantTable(const QString& path, RefrigerantTable& table, QString* error = nullptr);

enum class RefrigerantColumn { AbsPres, VapSpecVol, LiqDensity, VapDensity, LiqEnthalpy, VapEnthalpy };
float RefrigerantValue(const RefrigerantRecord& row, RefrigerantColumn column);

// The row of whole degree t (checked to hold t).
bool SaturationRow(const RefrigerantTable& table, int wholeDegree, const RefrigerantRecord*& row,
                   QString* error = nullptr);

// Mode 1: at st.EvapTemperature the vapour enthalpy, vapour specific volume and absolute
// pressure; mode 2: at st.CondTemperature the liquid enthalpy, liquid density and
// absolute pressure. Each interpolated between the rows of floor(T) and floor(T) + 1 (the
// row of T unchanged for a whole degree); both rows must hold usable values.
bool GetSaturationProperties(const RefrigerantTable& table, const ProjectState& st, int mode,
                             float& enthalpy, float& second, float& pressure, QString* error = nullptr);

// The column's value at T: c(lo) + (c(lo + 1) - c(lo)) × (T - lo), lo = floor(T); the
// row of T unchanged for a whole degree. T must lie within the table's rows (first to
// last row, both included).
bool InterpolateAtTemperature(const RefrigerantTable& table, RefrigerantColumn column, double T,
                              float& value, QString* error = nullptr);

// Saturation temperature (°C) at the absolute pressure p (kPa), searching down from the
// row of floor(T) for the two rows whose pressures hold p and reading the temperature off
// the line between them. T must lie within the table's rows. A pressure below the first
// row's is carried on along the line of the first two rows (never bounded at the first
// row's temperature).
bool TemperatureAtPressure(const RefrigerantTable& table, double p, double T, float& temperature,
                           QString* error = nullptr);
// The row TemperatureAtPressure searches down from for the temperature T; false when T
// has none (TemperatureAtPressure then says why).
bool SaturationStartRow(const RefrigerantTable& table, double T, int& row);
// TemperatureAtPressure with that row found before (startRow < 0: not found, looked up here).
bool TemperatureAtPressureFromRow(const RefrigerantTable& table, double p, double T, int startRow,
                                  float& temperature, QString* error = nullptr);

// Density of the refrigerant in a line of the given kind, for the refrigerant charge:
// 1 vapour density at EvapTemperature, 2 the same × DischargeRatio, 3 liquid density at
// CondTemperature (kg/m³, interpolated).
bool LineDensity(const RefrigerantTable& table, const ProjectState& st, int kind, double& density,
                 QString* error = nullptr);
