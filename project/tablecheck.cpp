#include "project/tablecheck.h"

#include <array>
#include <cmath>

namespace {

QString shown(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    return QString::number(v, 'g', 7);
}

QString fault(const QString& file, int row, const QString& column, double value, const QString& rule)
{
    return QStringLiteral("The table \"%1\", row %2, column %3: %4 %5.")
        .arg(file)
        .arg(row)
        .arg(column, shown(value), rule);
}

// lo <= v <= hi (or lo < v when the bound is open) and v is finite.
// The values are stored singles: a bound is compared as a single too (1e30 stored is
// 1.0000000150e30, and must not be "above 1e+30").
bool inRange(double v, double lo, bool loOpen, double hi)
{
    return std::isfinite(v) && (loOpen ? v > lo : v >= lo) && !(v > double(float(hi)));
}

// The fault of a value that is not in its range (see inRange).
QString rangeFault(const QString& file, int row, const QString& col, double v, double lo, bool loOpen, double hi)
{
    if (!std::isfinite(v))
        return fault(file, row, col, v, QStringLiteral("is not a finite number"));
    if (loOpen ? !(v > lo) : !(v >= lo))
        return fault(file, row, col, v,
                     loOpen ? QStringLiteral("is not above %1").arg(lo) : QStringLiteral("is below %1").arg(lo));
    if (v > double(float(hi)))
        return fault(file, row, col, v, QStringLiteral("is above %1").arg(hi));
    return QString();
}

// "" when the value is in its range; the column's name is only spelled out for a fault.
QString range(const QString& file, int row, const char* column, double v, double lo, bool loOpen, double hi)
{
    if (inRange(v, lo, loOpen, hi))
        return QString();
    return rangeFault(file, row, QLatin1String(column), v, lo, loOpen, hi);
}

// The same for the numbered columns "V1", "V2", ... of a row of values.
QString rangeV(const QString& file, int row, int index, double v, double lo, bool loOpen, double hi)
{
    if (inRange(v, lo, loOpen, hi))
        return QString();
    return rangeFault(file, row, QStringLiteral("V%1").arg(index + 1), v, lo, loOpen, hi);
}

constexpr double kHuge = 1e30;

} // namespace

QString CheckTubeRow(const QString& file, int row, const TubeRecord& t)
{
    QString f;
    if (f.isEmpty()) f = range(file, row, "OutDiameter", t.OutDiameter, 0, true, 2000);
    if (f.isEmpty()) f = range(file, row, "Indiameter", t.Indiameter, 0, true, 2000);
    if (f.isEmpty()) f = range(file, row, "PipeArea", t.PipeArea, 0, true, kHuge);
    if (f.isEmpty()) f = range(file, row, "PipeWeight", t.PipeWeight, 0, false, kHuge);
    if (f.isEmpty()) f = range(file, row, "Roughness", t.Roughness, 0, false, kHuge);
    if (f.isEmpty()) f = range(file, row, "SpecGrav", t.SpecGrav, 0, false, kHuge);
    if (!f.isEmpty())
        return f;
    if (t.Indiameter > t.OutDiameter)
        return fault(file, row, QStringLiteral("Indiameter"), t.Indiameter,
                     QStringLiteral("is larger than the outer diameter %1").arg(shown(t.OutDiameter)));
    return QString();
}

QString CheckTubeTable(const QString& file, const QVector<TubeRecord>& tubes)
{
    for (int i = 0; i < tubes.size(); ++i) {
        const QString f = CheckTubeRow(file, i + 1, tubes[i]);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

namespace {

struct RefrigerantColumnValue {
    const char* name;
    float value;
    bool positive;
};

std::array<RefrigerantColumnValue, 11> refrigerantColumns(const RefrigerantRecord& r)
{
    return {{{"AbsPres", r.AbsPres, true},
             {"GaugePres", r.GaugePres, false},
             {"LiqSpecVol", r.LiqSpecVol, false},
             {"VapSpecVol", r.VapSpecVol, true},
             {"LiqDensity", r.LiqDensity, true},
             {"VapDensity", r.VapDensity, true},
             {"LiqEnthalpy", r.LiqEnthalpy, false},
             {"LatentHeat", r.LatentHeat, false},
             {"VapEnthalpy", r.VapEnthalpy, false},
             {"LiqEntropy", r.LiqEntropy, false},
             {"VapEntropy", r.VapEntropy, false}}};
}

} // namespace

QString CheckRefrigerantRow(const QString& file, int row, const RefrigerantRecord& r)
{
    for (const auto& c : refrigerantColumns(r)) {
        const QString f = c.positive ? range(file, row, c.name, c.value, 0, true, kHuge)
                                     : range(file, row, c.name, c.value, -kHuge, false, kHuge);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

QString CheckRefrigerantTable(const QString& file, const QVector<RefrigerantRecord>& rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QString f = CheckRefrigerantRow(file, i + 1, rows[i]);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

QString CheckRefrigerantValuesFinite(const QString& file, const QVector<RefrigerantRecord>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        for (const auto& c : refrigerantColumns(rows[i]))
            if (!std::isfinite(c.value))
                return fault(file, i + 1, QLatin1String(c.name), c.value, QStringLiteral("is not a finite number"));
    return QString();
}

QString CheckFittingsRow(const QString& file, int row, const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString f = rangeV(file, row, i, values[i], 0, false, 10000);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

QString CheckOilReturnRow(const QString& file, int row, const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        QString f;
        if (i == 0)
            f = rangeV(file, row, i, values[i], -kHuge, false, kHuge);
        else if (i == 1)
            f = rangeV(file, row, i, values[i], -200, false, 300);
        else
            f = rangeV(file, row, i, values[i], 0, false, kHuge);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}
