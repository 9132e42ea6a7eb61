#pragma once
// Small projects and tables for the tests of the auxiliary sizings, made in memory and
// written into a temporary program folder where a test needs the files.

#include "engine/calcrecord.h"
#include "engine/calctables.h"
#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/refrigerantrecord.h"
#include "project/sectionrecord.h"
#include "project/tuberecord.h"
#include "project/workfile.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace auxfix {

// The results of the work file held as a calculation leaves them: current, and stamped as
// belonging to its data (an output of results offers none otherwise).
inline bool vouchForResults(ProjectState& st)
{
    st.CalcState = CalcDone;
    return StampCalculatedWorkFile();
}

constexpr double kPi = 3.141592654;
// The tables here have no viscosity rows: the sizing takes its typical values (µPa·s).
constexpr double kTypicalLiquidMu = 150;
constexpr double kTypicalVapourMu = 11;

// A refrigerant table from `first` to `last` °C, one row a degree, with straight
// properties: AbsPres 300 + 10 t kPa, VapDensity 10 + 0.5 t, LiqDensity 1200 − 4 t kg/m³.
inline QVector<RefrigerantRecord> refrigerantRows(int first = -40, int last = 60, const QString& kind = "R-TEST")
{
    QVector<RefrigerantRecord> rows;
    // Only the rows whose straight lines give a pressure and a vapour density (above -20 °C): a
    // table with a row no refrigerant can hold is refused when it is read.
    for (int t = std::max(first, -19); t <= last; ++t) {
        RefrigerantRecord r;
        r.TableTitle = QStringLiteral("Test refrigerant");
        r.RefKind = kind;
        r.RecordID = static_cast<qint16>(rows.size() + 1);
        r.SatTemp = static_cast<qint16>(t);
        r.AbsPres = 300.0f + 10.0f * t;
        r.GaugePres = r.AbsPres - 98.0665f;
        r.VapDensity = 10.0f + 0.5f * t;
        r.VapSpecVol = 1.0f / r.VapDensity;
        r.LiqDensity = 1200.0f - 4.0f * t;
        r.LiqSpecVol = 1.0f / r.LiqDensity;
        r.LiqEnthalpy = 200.0f + t;
        r.VapEnthalpy = 400.0f + 0.5f * t;
        r.LatentHeat = r.VapEnthalpy - r.LiqEnthalpy;
        rows.append(r);
    }
    return rows;
}
inline double absPres(double t) { return 300.0 + 10.0 * t; }
inline double vapDensity(double t) { return 10.0 + 0.5 * t; }
inline double liqDensity(double t) { return 1200.0 - 4.0 * t; }

inline TubeRecord tube(const QString& nominal, float inside, float area = -1)
{
    TubeRecord t;
    t.PipeType = QStringLiteral("Test copper");
    t.Material = QStringLiteral("ΧΑΛΚΟΣ");
    t.NomiDiameter = nominal;
    t.Indiameter = inside;
    t.OutDiameter = inside + 1.6f;
    t.PipeArea = area >= 0 ? area : static_cast<float>(double(inside) * inside * kPi / 4);
    t.PipeWeight = 0.4f + inside / 50;
    t.Roughness = 0.0015f;
    return t;
}

// Five copper tubes; the fittings table below has a row for each.
inline QVector<TubeRecord> tubes()
{
    return {tube("1/2", 11), tube("5/8", 14), tube("7/8", 20), tube("1 1/8", 26), tube("1 3/8", 32)};
}

// The 90° corner column (V6) of each tube size, in feet; every other column 0.
inline float cornerFeet(const QString& nominal)
{
    const QString n = nominal.trimmed();
    if (n == QLatin1String("1/2")) return 1.0f;
    if (n == QLatin1String("5/8")) return 1.5f;
    if (n == QLatin1String("7/8")) return 2.0f;
    if (n == QLatin1String("1 1/8")) return 2.5f;
    return 3.0f;
}

inline FittingsTable fittings()
{
    FittingsTable t;
    t.FileName = QStringLiteral("COPPER.TBL");
    for (const TubeRecord& tr : tubes()) {
        FittingsRow row;
        row.SizeText = tr.NomiDiameter;
        row.V[6] = cornerFeet(tr.NomiDiameter);
        t.Rows.append(row);
    }
    return t;
}

// The same table as the bytes of "COPPER.TBL" (62-byte rows).
inline QByteArray fittingsFile()
{
    QByteArray data;
    for (const TubeRecord& tr : tubes()) {
        QByteArray row(62, '\0');
        recordio::putInt(row.data(), 0, 1);
        recordio::putText(row.data(), 2, 7, QStringLiteral("ROW"));
        recordio::putText(row.data(), 9, 5, tr.NomiDiameter);
        recordio::putSingle(row.data(), 14 + 4 * 5, cornerFeet(tr.NomiDiameter));
        data += row;
    }
    return data;
}

inline CalcTables tables()
{
    CalcTables t;
    t.TubeFile = QStringLiteral("0001.RPT");
    t.Tubes = tubes();
    t.Refrigerant.FileName = QStringLiteral("R0001.TBL");
    t.Refrigerant.Rows = refrigerantRows();
    t.Fittings = fittings();
    return t;
}

// A section record of a normalized work file.
inline SectionRecord section(int recordNumber, const QString& line, const QString& name, bool airCooler = false)
{
    SectionRecord r = SectionRecord::blank();
    r.RecordNumber = static_cast<qint16>(recordNumber);
    r.LineName = recordio::fitText(line, 9);
    r.SectionName = recordio::fitText(name, 7);
    r.AeroCooler = airCooler ? 1 : 0;
    r.RefKind = recordio::fitText(QStringLiteral("R-TEST"), 7);
    r.PipeFileNo = 1;
    r.UnitsC = 3;
    r.GradEv = 1;
    r.GradCon = 1;
    r.GradDrop = 1;
    return r;
}

// The velocity of a flow (m/s) as the drop is worked from it.
inline double exactVelocity(double volumeFlow, double insideMm)
{
    const double d = insideMm / 1000.0;
    return 4.0 * volumeFlow / (d * d) / kPi / 3600.0;
}
// The velocity the sizing shows and stores (m/s, rounded half up to 0.01).
inline double velocity(double volumeFlow, double insideMm)
{
    return std::floor(exactVelocity(volumeFlow, insideMm) * 100.0 + 0.5) / 100.0;
}

// "Viscosity.csv" holding the typical values for `kind` from `first` to `last` °C.
inline QByteArray typicalViscosityFile(const QString& kind, int first = -40, int last = 60)
{
    QByteArray text = "refrigerant,temperature_c,liquid_uPa_s,vapour_uPa_s\n";
    for (int t = first; t <= last; ++t)
        text += QStringLiteral("%1,%2,%3,%4\n").arg(kind).arg(t).arg(kTypicalLiquidMu).arg(kTypicalVapourMu).toUtf8();
    return text;
}

// Friction pressure drop (kPa) over L metres: Darcy–Weisbach, f by Churchill (1977),
// Re = rho v d / mu (mu in µPa·s), tube roughness 0.0015 mm.
inline double frictionDrop(double v, double mu, double L, double insideMm, double rho)
{
    if (v == 0)
        return 0;
    const double d = insideMm / 1000.0;
    const double re = rho * v * d / (mu * 1e-6);
    const double A = std::pow(-2.457 * std::log(std::pow(7.0 / re, 0.9) + 0.27 * 0.0015 / insideMm), 16);
    const double B = std::pow(37530.0 / re, 16);
    const double f = 8.0 * std::pow(std::pow(8.0 / re, 12) + std::pow(A + B, -1.5), 1.0 / 12.0);
    return f * L / d * rho * v * v / 2.0 / 1000.0;
}

} // namespace auxfix
