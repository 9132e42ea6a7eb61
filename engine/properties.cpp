#include "engine/properties.h"

#include "project/projectstate.h"
#include "project/tablecheck.h"

#include <QFileInfo>
#include <cmath>

namespace {

QString tableName(const RefrigerantTable& table)
{
    return table.FileName.isEmpty() ? QStringLiteral("(no file)") : table.FileName;
}

QString degrees(double t)
{
    return QString::number(t, 'g', 6) + QStringLiteral(" °C");
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool outsideTable(const RefrigerantTable& table, double t, QString* error)
{
    if (table.Rows.isEmpty())
        return fail(error, QStringLiteral("The refrigerant table \"%1\" holds no rows.").arg(tableName(table)));
    return fail(error, QStringLiteral("The temperature %1 lies outside the refrigerant table \"%2\" "
                                      "(its rows run from %3 to %4).")
                           .arg(degrees(t), tableName(table), degrees(table.Rows.first().SatTemp),
                                degrees(table.Rows.last().SatTemp)));
}

// "R-404A in the refrigerant table "R0003.tbl"": the table as the user knows it, by its
// refrigerant (row 1's name) and its file.
QString tableOf(const RefrigerantTable& table)
{
    const QString name = table.Rows.isEmpty() ? QString() : table.Rows.first().RefKind.trimmed();
    return name.isEmpty() ? QStringLiteral("the refrigerant table \"%1\"").arg(tableName(table))
                          : QStringLiteral("%1 in the refrigerant table \"%2\"").arg(name, tableName(table));
}

// Why the row of `t` is not where the table's first row puts it: the first place from row 1
// on where the temperatures do not rise by one degree (a row deleted in the middle leaves a
// gap), named by its temperatures.
QString notEveryDegree(const RefrigerantTable& table, double t, int from = 0)
{
    const auto& rows = table.Rows;
    for (int j = from; j + 1 < rows.size(); ++j) {
        const int lo = rows[j].SatTemp;
        const int hi = rows[j + 1].SatTemp;
        if (hi == lo + 1)
            continue;
        const QString missing = hi == lo + 2 ? degrees(lo + 1)
                                             : QString::number(lo + 1) + QStringLiteral(" to ") + degrees(hi - 1);
        const QString where = hi > lo
            ? QStringLiteral("has no row for %1 (its row %2 holds %3, row %4 %5)")
                  .arg(hi == lo + 2 ? missing : QStringLiteral("the degrees %1").arg(missing))
                  .arg(j + 1)
                  .arg(degrees(lo))
                  .arg(j + 2)
                  .arg(degrees(hi))
            : QStringLiteral("does not rise by one degree from row to row (its row %1 holds %2 after the %3 of row %4)")
                  .arg(j + 2)
                  .arg(degrees(hi), degrees(lo))
                  .arg(j + 1);
        QString text = tableOf(table);
        text[0] = text[0].toUpper();
        return QStringLiteral("%1 %2, so the row of %3 is not where the calculation reads it: the table must hold "
                              "every whole degree, without gaps. Fill the table out to whole degrees in Kryons (the "
                              "\"Per °C\" builder, offered when the table is left) or enter the missing row again.")
            .arg(text, where, degrees(t));
    }
    return QStringLiteral("The row of %1 is not where the calculation reads it in %2: the table must hold every whole "
                          "degree, without gaps.")
        .arg(degrees(t), tableOf(table));
}

// Index (0-based) of the row of whole degree t, checked; with `values`, the row's values
// must be usable too.
bool rowIndex(const RefrigerantTable& table, int t, int& index, QString* error, bool values = true)
{
    if (table.Rows.isEmpty())
        return outsideTable(table, t, error);
    const int i = t - table.Rows.first().SatTemp;
    if (i < 0 || t > table.Rows.last().SatTemp)
        return outsideTable(table, t, error);
    if (i >= table.Rows.size())
        return fail(error, notEveryDegree(table, t));
    if (table.Rows[i].SatTemp != t)
        return fail(error, notEveryDegree(table, t));
    // The row a calculation uses holds values it can use (pressures and densities above 0).
    if (values) {
        const QString bad = CheckRefrigerantRow(tableName(table), i + 1, table.Rows[i]);
        if (!bad.isEmpty())
            return fail(error, bad);
    }
    index = i;
    return true;
}

const char* columnName(RefrigerantColumn column)
{
    switch (column) {
    case RefrigerantColumn::AbsPres: return "AbsPres";
    case RefrigerantColumn::VapSpecVol: return "VapSpecVol";
    case RefrigerantColumn::LiqDensity: return "LiqDensity";
    case RefrigerantColumn::VapDensity: return "VapDensity";
    case RefrigerantColumn::LiqEnthalpy: return "LiqEnthalpy";
    case RefrigerantColumn::VapEnthalpy: return "VapEnthalpy";
    }
    return "?";
}

// Index of the row of the whole degree at or below T, for a T within the table's rows (the
// same range the values are interpolated in). T is compared with the table's range in
// floating point before it becomes an integer (a temperature far outside any int would
// not convert).
bool rowIndexAt(const RefrigerantTable& table, double T, int& index, QString* error)
{
    if (table.Rows.isEmpty() || !std::isfinite(T))
        return outsideTable(table, T, error);
    // Within the temperatures of the first and the last row, a row missing is named as a gap,
    // never as a temperature outside the table.
    const double first = table.Rows.first().SatTemp;
    const double last = table.Rows.last().SatTemp;
    if (T < first || T > last)
        return outsideTable(table, T, error);
    return rowIndex(table, static_cast<int>(std::floor(T)), index, error, false);
}

} // namespace

bool LoadRefrigerantTable(const QString& path, RefrigerantTable& table, QString* error)
{
    RefrigerantTable t;
    t.FileName = QFileInfo(path).fileName();
    QString why;
    if (!ReadRefrigerantTable(path, t.Rows, &why))
        return fail(error, QStringLiteral("The refrigerant table \"%1\" cannot be read: %2").arg(t.FileName, why));
    if (t.Rows.isEmpty())
        return fail(error, QStringLiteral("The refrigerant table \"%1\" holds no rows.").arg(t.FileName));
    // Every value against what its column can physically hold, before anything is sized on it:
    // a damaged table is named, never blamed on the design.
    if (const QString bad = CheckRefrigerantTableAsRead(t.FileName, t.Rows); !bad.isEmpty())
        return fail(error, bad);
    table = t;
    return true;
}

float RefrigerantValue(const RefrigerantRecord& row, RefrigerantColumn column)
{
    switch (column) {
    case RefrigerantColumn::AbsPres: return row.AbsPres;
    case RefrigerantColumn::VapSpecVol: return row.VapSpecVol;
    case RefrigerantColumn::LiqDensity: return row.LiqDensity;
    case RefrigerantColumn::VapDensity: return row.VapDensity;
    case RefrigerantColumn::LiqEnthalpy: return row.LiqEnthalpy;
    case RefrigerantColumn::VapEnthalpy: return row.VapEnthalpy;
    }
    return 0;
}

bool SaturationRow(const RefrigerantTable& table, int wholeDegree, const RefrigerantRecord*& row, QString* error)
{
    int i = 0;
    if (!rowIndex(table, wholeDegree, i, error))
        return false;
    row = &table.Rows[i];
    return true;
}

namespace {

// The column's value at T between the rows of the whole degrees below and above T (the
// row of T itself when T is a whole degree). `checked` says what the rows read must hold:
// 2 every value usable (CheckRefrigerantRow), 1 the column above 0, 0 nothing further.
bool valueBetweenRows(const RefrigerantTable& table, RefrigerantColumn column, double T, int checked, double& value,
                      QString* error)
{
    // The row at `index` holds what `checked` asks for.
    auto usable = [&](int index) {
        if (checked == 2) {
            const QString bad = CheckRefrigerantRow(tableName(table), index + 1, table.Rows[index]);
            return bad.isEmpty() || fail(error, bad);
        }
        const double v = RefrigerantValue(table.Rows[index], column);
        if (checked == 1 && !(v > 0))
            return fail(error, QStringLiteral("The table \"%1\", row %2, column %3: %4 is not above 0.")
                                   .arg(tableName(table))
                                   .arg(index + 1)
                                   .arg(QLatin1String(columnName(column)))
                                   .arg(v));
        return true;
    };
    int iLo = 0;
    if (!rowIndexAt(table, T, iLo, error) || !usable(iLo))
        return false;
    const double whole = std::floor(T);
    const double cLo = RefrigerantValue(table.Rows[iLo], column);
    if (T == whole) {
        value = cLo;
        return true;
    }
    int iHi = 0;
    if (!rowIndex(table, static_cast<int>(whole) + 1, iHi, error, false) || !usable(iHi))
        return false;
    const double cHi = RefrigerantValue(table.Rows[iHi], column);
    value = cLo + (cHi - cLo) * (T - whole);
    return true;
}

} // namespace

bool GetSaturationProperties(const RefrigerantTable& table, const ProjectState& st, int mode, float& enthalpy,
                             float& second, float& pressure, QString* error)
{
    const double T = mode == 2 ? st.CondTemperature : st.EvapTemperature;
    const RefrigerantColumn first = mode == 2 ? RefrigerantColumn::LiqEnthalpy : RefrigerantColumn::VapEnthalpy;
    const RefrigerantColumn other = mode == 2 ? RefrigerantColumn::LiqDensity : RefrigerantColumn::VapSpecVol;
    double h = 0, x = 0, p = 0;
    if (!valueBetweenRows(table, first, T, 2, h, error) || !valueBetweenRows(table, other, T, 2, x, error)
        || !valueBetweenRows(table, RefrigerantColumn::AbsPres, T, 2, p, error))
        return false;
    enthalpy = static_cast<float>(h);
    second = static_cast<float>(x);
    pressure = static_cast<float>(p);
    return true;
}

bool InterpolateAtTemperature(const RefrigerantTable& table, RefrigerantColumn column, double T, float& value,
                              QString* error)
{
    // Pressures, volumes and densities must be above 0 in the rows they are read from.
    const bool positive = column != RefrigerantColumn::LiqEnthalpy && column != RefrigerantColumn::VapEnthalpy;
    double v = 0;
    if (!valueBetweenRows(table, column, T, positive ? 1 : 0, v, error))
        return false;
    value = static_cast<float>(v);
    return true;
}

namespace {

bool nonFinitePressure(const RefrigerantTable& table, double p, QString* error)
{
    return fail(error, QStringLiteral("The pressure %1 kPa is not a finite number: no saturation temperature of "
                                      "the refrigerant table \"%2\" belongs to it.")
                           .arg(QString::number(p, 'g', 6), tableName(table)));
}

// TemperatureAtPressure from the row `start` on, for a finite p.
bool temperatureBelowRow(const RefrigerantTable& table, double p, int start, float& temperature, QString* error)
{
    // Only the pressures (finite, checked on loading) are read from here on.
    const auto& rows = table.Rows;
    int lo = -1;
    for (int i = start; i >= 0; --i) {
        if (rows[i].AbsPres < p) {
            lo = i;
            break;
        }
    }
    if (lo < 0) {
        // p is not above the first row's pressure.
        if (p >= rows[0].AbsPres || rows.size() < 2 || rows[1].AbsPres <= rows[0].AbsPres) {
            if (p >= rows[0].AbsPres) {
                temperature = rows[0].SatTemp;
                return true;
            }
            return fail(error, QStringLiteral("The saturation temperature at %1 kPa lies below the refrigerant "
                                              "table \"%2\", whose first row is %3.")
                                   .arg(QString::number(p, 'g', 6), tableName(table), degrees(rows[0].SatTemp)));
        }
        // Below the table: carried on along the line of its first two rows.
        const double t = rows[0].SatTemp
            - (double(rows[0].AbsPres) - p) * (rows[1].SatTemp - rows[0].SatTemp)
                / (double(rows[1].AbsPres) - double(rows[0].AbsPres));
        temperature = static_cast<float>(t);
        return true;
    }
    const int hi = lo + 1;
    if (hi >= rows.size())
        return fail(error, QStringLiteral("The saturation temperature at %1 kPa lies above the refrigerant "
                                          "table \"%2\", whose last row is %3.")
                               .arg(QString::number(p, 'g', 6), tableName(table), degrees(rows.last().SatTemp)));
    if (rows[hi].SatTemp != rows[lo].SatTemp + 1)
        return fail(error, notEveryDegree(table, rows[lo].SatTemp + 1, lo));
    const double pHi = rows[hi].AbsPres;
    const double pLo = rows[lo].AbsPres;
    if (pHi > pLo)
        temperature = static_cast<float>(rows[hi].SatTemp - (pHi - p) * 1.0 / (pHi - pLo));
    else
        temperature = rows[hi].SatTemp;
    return true;
}

} // namespace

bool TemperatureAtPressure(const RefrigerantTable& table, double p, double T, float& temperature, QString* error)
{
    if (!std::isfinite(p))
        return nonFinitePressure(table, p, error);
    int start = 0;
    if (!rowIndexAt(table, T, start, error))
        return false;
    return temperatureBelowRow(table, p, start, temperature, error);
}

bool SaturationStartRow(const RefrigerantTable& table, double T, int& row)
{
    return rowIndexAt(table, T, row, nullptr);
}

bool TemperatureAtPressureFromRow(const RefrigerantTable& table, double p, double T, int startRow,
                                  float& temperature, QString* error)
{
    if (startRow < 0 || startRow >= table.Rows.size())
        return TemperatureAtPressure(table, p, T, temperature, error);
    if (!std::isfinite(p))
        return nonFinitePressure(table, p, error);
    return temperatureBelowRow(table, p, startRow, temperature, error);
}

bool LineDensity(const RefrigerantTable& table, const ProjectState& st, int kind, double& density, QString* error)
{
    float v = 0;
    if (kind == 3) {
        if (!InterpolateAtTemperature(table, RefrigerantColumn::LiqDensity, st.CondTemperature, v, error))
            return false;
        density = v;
        return true;
    }
    if (!InterpolateAtTemperature(table, RefrigerantColumn::VapDensity, st.EvapTemperature, v, error))
        return false;
    density = kind == 2 ? double(v) * st.DischargeRatio : double(v);
    return true;
}
