#pragma once
// Small synthetic tables for the sizing tests, built in memory (and written to a
// temporary program folder where a test needs the files).

#include "engine/calcrecord.h"
#include "engine/calctables.h"
#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"
#include "project/recordio.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace fixtures {

// A refrigerant table from `first` to `last` °C in steps of 1 with simple straight
// properties: AbsPres 300 + 10 t kPa, VapDensity 10 + 0.5 t, VapSpecVol its inverse,
// LiqDensity 1200 - 4 t, LiqEnthalpy 200 + t, VapEnthalpy 400 + 0.5 t.
inline RefrigerantTable straightRefrigerant(int first = -20, int last = 50, const QString& kind = "R-404A")
{
    RefrigerantTable t;
    t.FileName = QStringLiteral("R0001.TBL");
    for (int temp = first; temp <= last; ++temp) {
        RefrigerantRecord r;
        r.TableTitle = QStringLiteral("Synthetic");
        r.RefKind = kind;
        r.RecordID = static_cast<qint16>(t.Rows.size() + 1);
        r.SatTemp = static_cast<qint16>(temp);
        r.AbsPres = 300.0f + 10.0f * temp;
        r.GaugePres = r.AbsPres - 98.0665f;
        r.VapDensity = 10.0f + 0.5f * temp;
        // (No volume where the straight line gives no density: the row is never used.)
        r.VapSpecVol = r.VapDensity > 0 ? 1.0f / r.VapDensity : 0.0f;
        r.LiqDensity = 1200.0f - 4.0f * temp;
        r.LiqSpecVol = 1.0f / r.LiqDensity;
        r.LiqEnthalpy = 200.0f + temp;
        r.VapEnthalpy = 400.0f + 0.5f * temp;
        r.LatentHeat = r.VapEnthalpy - r.LiqEnthalpy;
        t.Rows.append(r);
    }
    return t;
}

inline TubeRecord tube(const QString& nominal, float inside)
{
    TubeRecord t;
    t.PipeType = QStringLiteral("Synthetic copper");
    t.NomiDiameter = nominal;
    t.Indiameter = inside;
    t.OutDiameter = inside + 2;
    t.PipeArea = inside * inside * 3.141592654f / 4;
    t.PipeWeight = 0.5f;
    t.Roughness = 0.0015f;
    return t;
}

// Copper tubes 3/8 .. 2 1/8 with round inside diameters (material "ΧΑΛΚΟΣ": a copper system).
inline QVector<TubeRecord> copperTubes()
{
    QVector<TubeRecord> t = {tube("3/8", 8), tube("1/2", 11), tube("5/8", 14), tube("3/4", 17), tube("7/8", 20),
                             tube("1 1/8", 26), tube("1 3/8", 32), tube("1 5/8", 38), tube("2 1/8", 50)};
    for (TubeRecord& r : t)
        r.Material = QStringLiteral("ΧΑΛΚΟΣ");
    return t;
}

inline QVector<TubeRecord> steelTubes()
{
    QVector<TubeRecord> t = {tube("1/2", 16), tube("3/4", 21), tube("1", 27), tube("1 1/4", 35), tube("1 1/2", 41),
                             tube("2", 53), tube("2 1/2", 68)};
    for (TubeRecord& r : t)
        r.Material = QStringLiteral("ΧΑΛΥΒΑΣ");
    return t;
}

// A row of a fittings file: Integer, text 7, size text 5, then the Singles.
inline QByteArray fittingsRow(const QString& size, const QVector<float>& values, bool steel)
{
    const int length = steel ? 78 : 62;
    QByteArray row(length, '\0');
    recordio::putInt(row.data(), 0, 1);
    recordio::putText(row.data(), 2, 7, QStringLiteral("ROW"));
    recordio::putText(row.data(), 9, 5, size);
    for (int i = 0; i < values.size() && 14 + 4 * i + 4 <= length; ++i)
        recordio::putSingle(row.data(), 14 + 4 * i, values[i]);
    return row;
}

// V1..Vn with the given values at 1-based positions.
inline QVector<float> columns(int n, std::initializer_list<std::pair<int, float>> set)
{
    QVector<float> v(n, 0.0f);
    for (const auto& [i, x] : set)
        v[i - 1] = x;
    return v;
}

inline FittingsTable fittingsFrom(const QVector<QPair<QString, QVector<float>>>& rows, bool steel)
{
    FittingsTable t;
    t.FileName = steel ? QStringLiteral("FERROUS.TBL") : QStringLiteral("COPPER.TBL");
    t.Steel = steel;
    for (const auto& r : rows) {
        FittingsRow row;
        row.SizeText = r.first;
        for (int i = 0; i < r.second.size() && i < 16; ++i)
            row.V[i + 1] = r.second[i];
        t.Rows.append(row);
    }
    return t;
}

// A calculation record of a section "own/linked".
inline CalcRecord section(int recordNumber, const QString& name, float capacity = 0, bool airCooler = false)
{
    CalcRecord r = CalcRecord::blank();
    r.RecordNumber = static_cast<qint16>(recordNumber);
    r.LineName = QStringLiteral("SUCTION  ");
    r.SectionName = name;
    r.Capacity = capacity;
    r.AeroCooler = airCooler ? 1 : 0;
    return r;
}

// An oil-return row: V2 temperature (°F), then the given (minimum, drop) pairs from V3.
inline std::array<float, 27> oilRow(float fahrenheit, const QVector<float>& pairs)
{
    std::array<float, 27> row{};
    row[2] = fahrenheit;
    for (int i = 0; i < pairs.size() && 3 + i <= 26; ++i)
        row[3 + i] = pairs[i];
    return row;
}

inline QByteArray oilFileBytes(const QVector<std::array<float, 27>>& rows)
{
    QByteArray data;
    for (const auto& r : rows) {
        QByteArray row(104, '\0');
        for (int i = 1; i <= 26; ++i)
            recordio::putSingle(row.data(), 4 * (i - 1), r[i]);
        data += row;
    }
    return data;
}

} // namespace fixtures
