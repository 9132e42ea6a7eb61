#pragma once
// duvalon-calc runs on small projects, and the figures they are checked against, worked out
// here from the CSV tables of data/tables (the sources of the shipped binary tables):
// Darcy–Weisbach with Churchill's friction factor for every tube printed, the flows from the
// refrigerant's enthalpies.

#include "enginefixtures.h"

#include <QFile>
#include <QHash>
#include <QProcess>

#include <cmath>
#include <map>

namespace calcruns {

using namespace enginefx;

inline const QString& programDir()
{
    static const QString dir = QStringLiteral(DUVALON_PROGRAM_DIR);
    return dir;
}
inline QString tablesFile(const QString& name)
{
    return QStringLiteral(DUVALON_SOURCE_DIR) + QStringLiteral("/data/tables/") + name;
}
constexpr double kPi = 3.141592654;

// A CSV table of data/tables: a header line, then rows of numbers and texts.
struct Csv {
    QStringList Header;
    QVector<QStringList> Rows;
    explicit Csv(const QString& name)
    {
        QFile f(tablesFile(name));
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        Header = lines.value(0).trimmed().split(QLatin1Char(','));
        for (int i = 1; i < lines.size(); ++i)
            Rows << lines[i].trimmed().split(QLatin1Char(','));
    }
    double num(int row, const QString& column) const { return Rows[row].value(Header.indexOf(column)).toDouble(); }
    QString text(int row, const QString& column) const { return Rows[row].value(Header.indexOf(column)); }
};

// The figures of one refrigerant (its table, its viscosities under `viscosityName`) in one
// tube system and its fittings table.
struct Figures {
    QString Name;
    Csv Ref;
    Csv Tubes;
    Csv Fittings;
    Csv Viscosity{QStringLiteral("viscosity.csv")};
    Figures(const QString& name, const QString& refFile, const QString& tubeFile = QStringLiteral("tube_0001_copper_typeL.csv"),
            const QString& fittingsFile = QStringLiteral("fittings_copper.csv"))
        : Name(name), Ref(refFile), Tubes(tubeFile), Fittings(fittingsFile)
    {
    }

    double at(int t, const char* column) const
    {
        // Looked up once for each temperature and column: the riser checks ask thousands of times.
        const QString key = QString::number(t) + QLatin1Char('|') + QLatin1String(column);
        if (const auto it = m_at.constFind(key); it != m_at.constEnd())
            return *it;
        double value = NAN;
        for (int r = 0; r < Ref.Rows.size(); ++r)
            if (int(std::lround(Ref.num(r, QStringLiteral("SatTemp_C")))) == t) {
                value = Ref.num(r, QLatin1String(column));
                break;
            }
        m_at.insert(key, value);
        return value;
    }
    mutable QHash<QString, double> m_at;
    // The saturation temperature at pressure p (kPa): straight between the whole-degree rows.
    double satTemp(double p) const
    {
        for (int t = -60; t < 60; ++t) {
            const double a = at(t, "AbsPres_kPa"), b = at(t + 1, "AbsPres_kPa");
            if (a <= p && p <= b)
                return t + (p - a) / (b - a);
        }
        return NAN;
    }
    double viscosity(int t, const char* column) const
    {
        for (int r = 0; r < Viscosity.Rows.size(); ++r)
            if (Viscosity.text(r, QStringLiteral("refrigerant")) == Name
                && int(Viscosity.num(r, QStringLiteral("temperature_c"))) == t)
                return Viscosity.num(r, QLatin1String(column));
        // A refrigerant without rows (one of the user's): the typical values of the manual.
        return QLatin1String(column) == QLatin1String("liquid_uPa_s") ? 150.0 : 11.0;
    }
    int tubeRow(const QString& nominal) const
    {
        for (int r = 0; r < Tubes.Rows.size(); ++r)
            if (Tubes.text(r, QStringLiteral("NomiDiameter")) == nominal)
                return r;
        return -1;
    }
    double bore(const QString& nominal) const { return Tubes.num(tubeRow(nominal), QStringLiteral("Indiameter_mm")); }
    // The equivalent length (m) of `bends` 90° bends at a size: 1.3 × the long-radius elbow
    // of a copper table (column V6), the standard elbow of a steel one (V7).
    double bendsM(const QString& nominal, int bends) const
    {
        const QString column = Fittings.Header.contains(QStringLiteral("V6_elbow90_long_radius_ft"))
            ? QStringLiteral("V6_elbow90_long_radius_ft")
            : QStringLiteral("V7_elbow90_std_ft");
        for (int r = 0; r < Fittings.Rows.size(); ++r)
            if (Fittings.text(r, QStringLiteral("size")) == nominal)
                return std::floor(bends * Fittings.num(r, column) * 1.3 * 100 + 0.5) / 100 * 0.3048;
        return NAN;
    }
    // Mass flow (kg/min) of a capacity in kW at evaporating `e`, condensing `c` °C.
    double massFlow(double kw, int e, int c) const
    {
        const double tr = kw * 859.8554965 / (12000 / 3.968);
        return tr * 200 / (at(e, "VapEnthalpy_kJ_kg") * 0.4302081851 - at(c, "LiqEnthalpy_kJ_kg") * 0.4302081851) * 0.45359;
    }
    // Suction gas flow (m³/h).
    double flow(double kw, int e, int c) const { return massFlow(kw, e, c) * 60 * at(e, "VapSpecVol_m3_kg"); }
    // Liquid flow (m³/h).
    double liquidFlow(double kw, int e, int c) const { return massFlow(kw, e, c) * 60 / at(c, "LiqDensity_kg_m3"); }
    // Darcy–Weisbach (kPa) of `flowM3h` of a fluid of density rho, viscosity mu (µPa·s) in the
    // tube `nominal` over L m, at the velocity of the flow as it is (the sizing rounds it to
    // 0.01 m/s only where it shows it).
    double pressureDrop(double flowM3h, const QString& nominal, double L, double rho, double mu) const
    {
        const double dMm = bore(nominal), d = dMm / 1000;
        const double v = 4 * flowM3h / (d * d) / kPi / 3600;
        if (v == 0 || L <= 0)
            return 0;
        const double roughness = Tubes.num(tubeRow(nominal), QStringLiteral("Roughness_mm"));
        const double re = rho * v * d / (mu * 1e-6);
        const double A = std::pow(-2.457 * std::log(std::pow(7 / re, 0.9) + 0.27 * roughness / dMm), 16);
        const double B = std::pow(37530 / re, 16);
        const double f = 8 * std::pow(std::pow(8 / re, 12) + std::pow(A + B, -1.5), 1.0 / 12);
        return f * L / d * rho * v * v / 2 / 1000;
    }
    // The suction drop (K of saturation temperature at `e` °C) over L m.
    double drop(double flowM3h, const QString& nominal, double L, int e) const
    {
        return dropAt(flowM3h, nominal, L, at(e, "VapDensity_kg_m3"), e);
    }
    // The drop (K of saturation temperature at `e` °C) of gas of density rho in a tube.
    double dropAt(double flowM3h, const QString& nominal, double L, double rho, int e) const
    {
        const double dp = pressureDrop(flowM3h, nominal, L, rho, viscosity(e, "vapour_uPa_s"));
        const double t = satTemp(at(e, "AbsPres_kPa") - dp);
        return std::isnan(t) ? 1000 : e - t; // below the table: more than any design drop
    }
    // The hot gas of `kw` at −e/+c °C: its flow (the suction gas's at the condensing pressure,
    // 1.2 times for its superheat) and density, and its drop (K of condensing temperature).
    double dischargeFlow(double kw, int e, int c) const
    {
        return flow(kw, e, c) * at(e, "AbsPres_kPa") / at(c, "AbsPres_kPa") * 1.2;
    }
    double dischargeDrop(double kw, const QString& nominal, double L, int e, int c) const
    {
        const double rho = at(e, "VapDensity_kg_m3") * flow(kw, e, c) / dischargeFlow(kw, e, c);
        return dropAt(dischargeFlow(kw, e, c), nominal, L, rho, c);
    }
    // The liquid drop (kPa) at condensing `c` °C over L m.
    double liquidDrop(double flowM3h, const QString& nominal, double L, int c) const
    {
        return pressureDrop(flowM3h, nominal, L, at(c, "LiqDensity_kg_m3"), viscosity(c, "liquid_uPa_s"));
    }
    // u_min · ID² of a copper size below 7/8 or of 7/8 itself: the published minimum suction
    // riser velocity at its outside diameter (data/sources/oilreturn) times its Type L bore
    // squared; NAN for a size the velocities do not name.
    static double smallCopperLift(const QString& nominal)
    {
        static const Csv velocities(QStringLiteral("../sources/oilreturn/trane_min_riser_velocity_fpm.csv"));
        static const Csv typeL(QStringLiteral("tube_0001_copper_typeL.csv"));
        for (int r = 0; r < velocities.Rows.size(); ++r)
            if (velocities.text(r, QStringLiteral("tube_od_in")) == nominal)
                for (int t = 0; t < typeL.Rows.size(); ++t)
                    if (typeL.text(t, QStringLiteral("NomiDiameter")) == nominal)
                        return velocities.num(r, QStringLiteral("suction_riser_min_fpm"))
                            * std::pow(typeL.num(t, QStringLiteral("Indiameter_mm")), 2);
        return NAN;
    }
    // The least capacity (TR) at which a riser of `nominal` returns the oil at `tF` °F by the
    // oil table `oil` (copper bores): its minimum from 7/8 up; below it the 7/8 minimum carried
    // to the size's own bore by the published minimum velocities (u_min · ID², the gas and its
    // refrigerating effect being the row's). A 1/4 riser is the 3/8 tube.
    static double oilMinimum(const Csv& oil, const QString& nominal, double tF)
    {
        static const QStringList sizes = {"7/8", "1 1/8", "1 3/8", "1 5/8", "2 1/8", "2 5/8",
                                          "3 1/8", "3 5/8", "4 1/8", "5 1/8", "6 1/8", "8 1/8"};
        const int k = sizes.indexOf(nominal);
        if (k < 0) {
            const QString own = nominal == QLatin1String("1/4") ? QStringLiteral("3/8") : nominal;
            return oilMinimum(oil, QStringLiteral("7/8"), tF) * smallCopperLift(own) / smallCopperLift(QStringLiteral("7/8"));
        }
        for (int r = 0; r + 1 < oil.Rows.size(); ++r) {
            const double t0 = oil.Rows[r][1].toDouble(), t1 = oil.Rows[r + 1][1].toDouble();
            if (t0 <= tF && tF <= t1) {
                const double a = oil.Rows[r][2 + 2 * k].toDouble(), b = oil.Rows[r + 1][2 + 2 * k].toDouble();
                return a + (b - a) * (tF - t0) / (t1 - t0);
            }
        }
        return NAN;
    }
};

// The figures of one refrigerant with its oil-return table, in the copper tubes of tube
// system 1 unless others are named.
struct RiserFigures : Figures {
    Csv Oil;
    RiserFigures(const QString& name, const QString& refFile, const QString& oilFile,
                 const QString& tubeFile = QStringLiteral("tube_0001_copper_typeL.csv"),
                 const QString& fittingsFile = QStringLiteral("fittings_copper.csv"))
        : Figures(name, refFile, tubeFile, fittingsFile), Oil(oilFile)
    {
    }

    // The riser of `flowM3h` over height h with `bends`: one tube, or two in parallel with
    // the same drop (share: the first tube's part of the flow).
    double riserDrop(double flowM3h, const QString& first, const QString& second, double h, int bends, int e,
                     double* share = nullptr) const
    {
        auto one = [&](double q, const QString& t) { return drop(q, t, h + bendsM(t, bends), e); };
        if (second.isEmpty())
            return one(flowM3h, first);
        double lo = 0, hi = 1;
        for (int i = 0; i < 50; ++i) {
            const double mid = (lo + hi) / 2;
            (one(flowM3h * mid, first) > one(flowM3h * (1 - mid), second) ? hi : lo) = mid;
        }
        if (share)
            *share = lo;
        return std::max(one(flowM3h * lo, first), one(flowM3h * (1 - lo), second));
    }
    // The least capacity (TR) at which a riser of `nominal` returns the oil at `tF` °F by
    // this refrigerant's oil table.
    double oilMinimum(const QString& nominal, double tF) const { return Figures::oilMinimum(Oil, nominal, tF); }
};

inline double trOf(double kw)
{
    return kw * 859.8554965 / (12000 / 3.968);
}

// One printed section line of duvalon-calc.
struct Printed {
    QString Tube, Riser, Second;
    double Velocity = 0; // m/s
    double PresDrop = 0; // kPa
    double DropLeft = 0;
    double Charge = 0;   // g
};

struct Output {
    int ExitCode = -1;
    QString Err;
    std::map<QString, Printed> Lines;   // by line and section name: "SUCTION 1/COM"
    std::map<QString, Printed> Suction; // the suction lines again, by section name: "1/COM"
    Printed Discharge;                  // the discharge line
    std::map<QString, double> Totals;   // "Liquid pressure drop (kPa)" …
    double Penalty = NAN;               // the suction penalty (K)
    QStringList Texts;                  // the lines of standard error (the notices among them), without the run's name
    QStringList Rows;                   // every table row and total, as printed
    const Printed* line(const QString& kind, const QString& section) const
    {
        const auto it = Lines.find(kind + QLatin1Char(' ') + section);
        return it == Lines.end() ? nullptr : &it->second;
    }
};

// Runs duvalon-calc on `project` with the further arguments `more`.
inline Output runCalc(const TempProgramFolder& folder, const QString& project, const QStringList& more = {})
{
    QProcess p;
    p.setProcessEnvironment(calcEnvironment(folder));
    p.start(programDir() + QStringLiteral("/duvalon-calc"), QStringList{project} + more);
    Output out;
    if (!p.waitForFinished(60000))
        return out;
    out.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    out.Err = QString::fromUtf8(p.readAllStandardError());
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() > 1)
            out.Rows << line;
        if (c.size() == 10 && c[0] != QLatin1String("Line")) {
            const Printed printed{c[3], c[7], c[9], c[4].toDouble(), c[5].toDouble(), c[6].toDouble(), c[8].toDouble()};
            out.Lines[c[0] + QLatin1Char(' ') + c[1]] = printed;
            if (c[0] == QLatin1String("SUCTION"))
                out.Suction[c[1]] = printed;
            else if (c[0] == QLatin1String("DISCHARGE"))
                out.Discharge = printed;
        } else if (c.size() == 2) {
            out.Totals[c[0]] = c[1].toDouble();
        }
        if (c.value(0) == QLatin1String("Suction penalty (K)"))
            out.Penalty = c.value(1).toDouble();
    }
    const QString named = QStringLiteral("duvalon-calc: ");
    for (const QString& line : out.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.Texts << (line.startsWith(named) ? line.mid(named.size()) : line);
    return out;
}

// Writes `recs` as the project `stem`N.DVF in `folder`, N counting up in `count`: its path,
// or empty where it could not be written.
inline QString writeNumberedProject(const TempProgramFolder& folder, const QString& stem, int& count,
                                    const QVector<SectionRecord>& recs)
{
    const QString path = folder.file(stem + QString::number(++count) + QStringLiteral(".DVF"));
    return WriteSectionFile(path, recs) ? path : QString();
}

// A copy of shipped refrigerant `from` of `folder` named `name`, as a user would make it in
// the refrigerant editor, rows from `first` to `last` °C, written as `file`.
inline bool writeUserRefrigerant(const TempProgramFolder& folder, const QString& from, const QString& name, int first,
                                 int last, const QString& file)
{
    QVector<RefrigerantRecord> rows, kept;
    if (!ReadRefrigerantTable(folder.file(from), rows))
        return false;
    for (RefrigerantRecord r : rows) {
        if (r.SatTemp < first || r.SatTemp > last)
            continue;
        r.RefKind = name;
        r.TableTitle = QStringLiteral("A REFRIGERANT OF THE USER");
        r.RecordID = qint16(kept.size() + 1);
        kept << r;
    }
    return WriteRefrigerantTable(folder.file(file), kept);
}

inline QString describe(const QString& what, double value)
{
    return what + QStringLiteral(" ") + QString::number(value, 'f', 4);
}

} // namespace calcruns
