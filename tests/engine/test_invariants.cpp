// The calculation's invariants on generated plants. Each plant (seeded, so that a failure can
// be rebuilt) is sized by the engine as duvalon-calc sizes it, in process, and its answer is
// checked against figures worked out here from the CSV tables of data/tables and the sources
// of data/sources (Darcy–Weisbach with Colebrook's friction factor, the published minimum
// riser velocities over the ASTM B88 Type L bores), never against the engine's own search:
//
//  - after a calculation every record holds the capacity its line was sized for: each suction
//    and liquid section the air coolers beyond it, the discharge line what section 1 carries
//    (a third of the plants come with the discharge record left at an earlier total);
//  - every riser is no wider than its section and lifts the oil by its own bore at its load,
//    the narrowest copper and steel risers included, or the run says for its air cooler that no
//    tube lifts the oil there, and that holds (small air coolers of 0.05 to 1.5 kW under risers
//    are among the plants);
//  - a sized plant keeps every route, its discharge line within the design drop and its
//    liquid line within the pressure the plant has; a refusal names a route that cannot be
//    held with the largest tubes; every liquid route keeps 2 kPa of its allowance and of what
//    the plant has before its air cooler's own section, which may spend them (unless not even
//    the widest tubes would keep them);
//  - the same plant numbered in another order, or in another capacity unit (converted with
//    the program's own factors, as the introductory form's unit change converts) or
//    temperature scale, gets the same sizes and charge (the plants compared across the scales
//    have drops of whole tenths of a kelvin, whose °F text turns back into the same kelvin);
//  - a partial load widens a section only where a route through it needs it, and a plant
//    sized at one partial load is sized at every larger one;
//  - no section is needlessly large: none whose next narrower tube keeps every route through it
//    within its budget (liquid: its allowance and the plant's pressure) while its riser fits it
//    (or, a single riser as wide as its section, narrows with it) and no section feeding it is
//    wider; and no line narrows toward the compressor or the receiver (combs of main lines 20 to
//    499 deep are among the shapes);
//  - no line much heavier than it need be: on a plant of up to eight sections the suction and the
//    liquid tubes (every tube over its run, a suction riser's height in its own tube or tubes)
//    each weigh at most 1.05 times the lightest tubes that hold every route clearly, within
//    1.5 % of its budget (kBorderline: the design drop; for liquid routes the allowance and the
//    plant's pressure, each less the 2 kPa that a route through a header keeps at its end, as
//    the program keeps them), found by a search over every tube of every section with the riser
//    rule and no narrowing toward the compressor or the receiver; and on average over the
//    plants at most 1.005 times the lightest that holds without the 1.5 % (the mean and the
//    most of that ratio are printed; the most is about 1.30 on the default run, on plants each
//    of whose lighter lines loses more than 98.5 % of the budget on some route, so that none
//    of them counts against the 1.05); a plant with a partial load is weighed at full load and
//    with the partial load
//    (its double risers as they are, no section narrower than at full load, which a partial load
//    only widens); sections that are all riser (an air cooler on a floor above its header) are
//    among the plants;
//  - a deep comb's lines weigh at most 0.3 % more than the lightest line found exactly, with
//    nothing thinned, bounded or left untried and each riser weighed by the tube it takes
//    (DUVALON_LIGHTEST_EXACT=1; a main of more than 100 sections against fronts 64 times finer,
//    DUVALON_LIGHTEST_FRONTS=64): what the thinning, the bound and the tubes left untried cost;
//    combs of short mains with every air cooler on a riser, and chains of headers with small
//    air coolers that are all riser, are among them;
//  - with a partial load no suction section with a run or a fitting of its own is narrower than
//    without it; a section that is all riser (no run, no fittings) shows the tube that is there,
//    the wider tube of its riser, of the pair it rises as at the partial load too (all-riser
//    plants are sized with a partial load of 5 to 25 % as well);
//  - a plant with an air cooler added on one header is sized as soundly (or refused for a route
//    that cannot be held): the sections it shares with the other header carry more and may take
//    other tubes, so the other header's sections may change, either way.
//
// A failing plant is printed (its seed and description) and written as a project file into
// the folder of DUVALON_KEEP_PLANTS (default: "failing-plants" in the working folder), with
// the variant that disagrees with it and, for "R-404X", the user's refrigerant table
// "R0021.TBL" (a copy of R-404A) to put into the program folder that sizes it again.
// DUVALON_PLANTS sets how many plants are generated, DUVALON_PLANT_SEED the first seed (and then
// leaves out the seeds kept from earlier failures); DUVALON_WRITE_PLANTS names a folder that
// every plant of the run is written to as a project file. A seed names its plant for good:
//  - below 1,000,000 a plant of one to eight air coolers on one or two headers (generate);
//  - from 1,000,000 a comb whose main line is as deep as the seed's last six digits
//    (1,000,499: a main of 499 sections, 999 in all; generateComb);
//  - from 2,000,000 such a comb with main sections of 2 to 6 m and every air cooler on a riser
//    (generateRiserComb);
//  - from 3,000,000 the plant of the seed 3,000,000 below with most air coolers small, 0.05 to
//    1.5 kW, under risers (generateWithSmallCoolers);
//  - from 5,000,000 the plant of the seed 5,000,000 below with its rising air coolers, and a
//    third of the others, rising their whole section (generateWithAllRisers);
//  - from 10,000,000 a chain of as many headers as the seed's last three digits, each with an
//    air cooler or two, many of them small and all riser (generateHeaderChain); two of them
//    are held to 0.6 %, the worst measured (kLooserChains).
// Beside the run of DUVALON_PLANTS seeds from DUVALON_PLANT_SEED (400 by default, 24 under the
// sanitizers), a run takes the combs of mains 20, 45, 120 and 499 deep, six combs of risers and
// nine chains of headers (two under the sanitizers; DUVALON_COMBS=0 leaves them out), a quarter as many small-cooler plants and an eighth as many all-riser plants from
// the same first seed (DUVALON_SMALL_COOLERS=0, DUVALON_ALL_RISERS=0). Qt Test stops a test
// function after 300 s: a run of more than about a thousand plants (fewer on a busy machine)
// needs QTEST_FUNCTION_TIMEOUT set higher, in milliseconds (QTEST_FUNCTION_TIMEOUT=7200000 for
// two hours).

#include "calcruns.h"

#include "engine/conversions.h"
#include "engine/engineui.h"
#include "engine/recalculate.h"
#include "engine/calculate.h"
#include "project/programfolder.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/workfile.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

using namespace calcruns;

namespace {

// Tolerances. The engine stores singles, and a tube choice at a budget
// boundary can flip with the last bits: a route may exceed its budget by 1 % (the engine's own
// allowance, said in a message) plus what the two friction formulas differ by; sizes that
// differ are not compared where the independent drop of either size lies within 1.5 % of the
// budget. The minimum riser capacities are interpolated between table rows: 3 %.
constexpr double kBudgetTolerance = 0.015;
constexpr double kBorderline = 0.015;
constexpr double kOilTolerance = 0.03;
constexpr double kKwPerTr = 3.516853; // the kW per TR the oil-return tables were derived with
constexpr double kFtM = 0.3048;

#ifdef DUVALON_SANITIZED_BUILD
constexpr int kDefaultPlants = 24;
#else
constexpr int kDefaultPlants = 400;
#endif

QString dataFile(const QString& relative)
{
    return QStringLiteral(DUVALON_SOURCE_DIR) + QStringLiteral("/data/") + relative;
}

QVector<QStringList> readCsv(const QString& path, QStringList* header)
{
    QVector<QStringList> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    *header = lines.value(0).trimmed().split(QLatin1Char(','));
    for (int i = 1; i < lines.size(); ++i)
        rows << lines[i].trimmed().split(QLatin1Char(','));
    return rows;
}

// "1-3/8" or "3/8" as inches.
double inchesOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    const QString frac = parts.last();
    const double whole = parts.size() > 1 ? parts.first().toDouble() : 0;
    const QStringList nd = frac.split(QLatin1Char('/'));
    return nd.size() == 2 ? whole + nd[0].toDouble() / nd[1].toDouble() : frac.toDouble();
}

// The published minimum riser velocities (ft/min) at the ASTM B88 Type L inside diameters,
// straight lines between them and the square root of the bore beyond the ends.
struct VelocityLaw {
    QVector<QPair<double, double>> Points; // inside diameter (in), ft/min
    explicit VelocityLaw(const char* column)
    {
        QStringList h1, h2;
        QMap<double, double> typeL;
        const auto pipes = readCsv(dataFile(QStringLiteral("sources/pipes/copper_astm_b88_drawn.csv")), &h1);
        for (const QStringList& r : pipes)
            if (r.value(h1.indexOf(QStringLiteral("type"))) == QLatin1String("L")) {
                const double od = r.value(h1.indexOf(QStringLiteral("od_in"))).toDouble();
                typeL[std::round(od * 1000) / 1000] = od - 2 * r.value(h1.indexOf(QStringLiteral("wall_in"))).toDouble();
            }
        const auto pts = readCsv(dataFile(QStringLiteral("sources/oilreturn/trane_min_riser_velocity_fpm.csv")), &h2);
        for (const QStringList& r : pts) {
            const QString v = r.value(h2.indexOf(QLatin1String(column)));
            const double od = std::round(inchesOf(r.value(0)) * 1000) / 1000;
            if (!v.isEmpty() && typeL.contains(od))
                Points << qMakePair(typeL[od], v.toDouble());
        }
        std::sort(Points.begin(), Points.end());
    }
    double metresPerSecond(double boreMm) const
    {
        const double d = boreMm / 25.4;
        double fpm;
        if (d <= Points.first().first)
            fpm = Points.first().second * std::sqrt(d / Points.first().first);
        else if (d >= Points.last().first)
            fpm = Points.last().second * std::sqrt(d / Points.last().first);
        else {
            int i = 1;
            while (Points[i].first < d)
                ++i;
            const auto& a = Points[i - 1];
            const auto& b = Points[i];
            fpm = a.second + (b.second - a.second) * (d - a.first) / (b.first - a.first);
        }
        return fpm * kFtM / 60;
    }
};

const VelocityLaw& suctionLaw()
{
    static const VelocityLaw law("suction_riser_min_fpm");
    return law;
}
const VelocityLaw& hotGasLaw()
{
    static const VelocityLaw law("discharge_riser_min_fpm");
    return law;
}

struct Refrigerant {
    QString Name;     // as the project names it
    QString Table;    // the CSV of its properties
    QString Source;   // the name of its viscosities
    int Number;       // its shipped table number (0: a refrigerant of the user)
};

const QVector<Refrigerant>& refrigerants()
{
    static const QVector<Refrigerant> list = {
        {QStringLiteral("R-22"), QStringLiteral("refrigerant_R0001_R22.csv"), QStringLiteral("R-22"), 1},
        {QStringLiteral("R-134a"), QStringLiteral("refrigerant_R0002_R134a.csv"), QStringLiteral("R-134a"), 2},
        {QStringLiteral("R-404A"), QStringLiteral("refrigerant_R0003_R404A.csv"), QStringLiteral("R-404A"), 3},
        {QStringLiteral("R-507A"), QStringLiteral("refrigerant_R0004_R507A.csv"), QStringLiteral("R-507A"), 4},
        {QStringLiteral("R-410A"), QStringLiteral("refrigerant_R0005_R410A.csv"), QStringLiteral("R-410A"), 5},
        {QStringLiteral("R-407C"), QStringLiteral("refrigerant_R0006_R407C.csv"), QStringLiteral("R-407C"), 6},
        {QStringLiteral("R-717"), QStringLiteral("refrigerant_R0007_R717.csv"), QStringLiteral("R-717"), 7},
        {QStringLiteral("R-502"), QStringLiteral("refrigerant_R0008_R502.csv"), QStringLiteral("R-502"), 8},
        // A copy of R-404A entered by the user: no viscosity rows, the typical values.
        {QStringLiteral("R-404X"), QStringLiteral("refrigerant_R0003_R404A.csv"), QStringLiteral("R-404X"), 0},
    };
    return list;
}

// ---------------------------------------------------------------------------------- plants

struct Leg {
    int Own = 1;
    int Link = 0;       // 0: the compressor (suction) / the receiver (liquid)
    double Kw = 0;      // air coolers only
    bool Cooler = false;
    double Length = 10; // suction, riser included
    double Riser = 0;   // suction riser (air coolers)
    int Bends = 0;
    int RiserBends = 0;
    double LiquidLength = 10;
    double LiquidRiser = 0;
    int Header = 0;     // the header it hangs on (1 or 2), 0 for section 1
};

struct Plant {
    quint64 Seed = 0;
    int Ref = 0;         // index into refrigerants()
    int PipeFile = 1;    // 1 copper Type L, 3 steel schedule 40
    int Evap = -10, Cond = 40;
    double Drop = 1;     // K
    int Unit = 3;        // 1 RT, 2 kcal/h, 3 kW, 4 Btu/h
    bool Fahrenheit = false;
    double Partial = 0;  // share of the total, 0: none
    int PartialEvap = -15, PartialCond = 35;
    double DischargeLength = 10, DischargeRiser = 0;
    int DischargeBends = 0, DischargeRiserBends = 0;
    QVector<Leg> Sections; // section 1 first

    const Refrigerant& refrigerant() const { return refrigerants()[Ref]; }
    double totalKw() const
    {
        double t = 0;
        for (const Leg& s : Sections)
            t += s.Cooler ? s.Kw : 0;
        return t;
    }
    const Leg* byOwn(int own) const
    {
        for (const Leg& s : Sections)
            if (s.Own == own)
                return &s;
        return nullptr;
    }
    // The sections from `own` down to the compressor.
    QVector<const Leg*> route(int own) const
    {
        QHash<int, const Leg*> at;
        for (const Leg& s : Sections)
            at.insert(s.Own, &s);
        QVector<const Leg*> r;
        for (const Leg* s = at.value(own); s && r.size() <= Sections.size(); s = s->Link ? at.value(s->Link) : nullptr)
            r << s;
        return r;
    }
    QString describe() const
    {
        QString d = QStringLiteral("seed %1: %2 %3, %4/%5 C, drop %6 K, unit %7%8")
                        .arg(Seed)
                        .arg(refrigerant().Name, PipeFile == 3 ? QStringLiteral("steel") : QStringLiteral("copper"))
                        .arg(Evap)
                        .arg(Cond)
                        .arg(Drop)
                        .arg(Unit)
                        .arg(Fahrenheit ? QStringLiteral(" (F)") : QString());
        if (Partial > 0)
            d += QStringLiteral(", partial %1 % at %2/%3 C").arg(Partial * 100, 0, 'f', 1).arg(PartialEvap).arg(PartialCond);
        d += QStringLiteral(", discharge %1 m riser %2 m (%3+%4 bends)")
                 .arg(DischargeLength)
                 .arg(DischargeRiser)
                 .arg(DischargeBends)
                 .arg(DischargeRiserBends);
        for (const Leg& s : Sections)
            d += QStringLiteral("\n    %1/%2%3 %4 kW, suction %5 m riser %6 m (%7+%8 bends), liquid %9 m riser %10 m")
                     .arg(s.Own)
                     .arg(s.Link ? QString::number(s.Link) : QStringLiteral("COM"))
                     .arg(s.Cooler ? QStringLiteral(" cooler") : QString())
                     .arg(s.Kw)
                     .arg(s.Length)
                     .arg(s.Riser)
                     .arg(s.Bends)
                     .arg(s.RiserBends)
                     .arg(s.LiquidLength)
                     .arg(s.LiquidRiser);
        return d;
    }
};

// Seeds from kCombSeeds on make combs: a main line as deep as the seed's last digits, each
// main section with an air cooler beside the next main section (the last with two).
constexpr quint64 kCombSeeds = 1000000;

Plant generateComb(quint64 seed)
{
    const int depth = int(seed % kCombSeeds);
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 777);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto round1 = [](double v) { return std::round(v * 10) / 10; };
    Plant p;
    p.Seed = seed;
    p.Ref = int(seed % refrigerants().size());
    p.PipeFile = refrigerants()[p.Ref].Name == QLatin1String("R-717") || seed % 2 ? 3 : 1;
    p.Evap = pick(-30, 0);
    p.Cond = std::max(p.Evap + 20, pick(30, 45));
    p.Drop = depth > 100 ? 2.0 : std::round(uni(0.5, 1.5) * 10) / 10;
    p.Unit = pick(1, 4);
    p.DischargeLength = round1(uni(3, 20));
    // The main: section k feeds section k - 1, section 1 the compressor.
    for (int k = 1; k <= depth; ++k) {
        Leg m;
        m.Own = k;
        m.Link = k - 1;
        m.Header = 1;
        m.Length = depth > 100 ? std::round(uni(0.3, 0.8) * 100) / 100 : round1(uni(1, 4));
        m.Bends = pick(0, 1);
        m.LiquidLength = m.Length;
        p.Sections << m;
    }
    for (int k = 1; k <= depth + 1; ++k) {
        Leg c;
        c.Own = int(p.Sections.size()) + 1;
        c.Link = std::min(k, depth);
        c.Header = 1;
        c.Cooler = true;
        c.Kw = round1(depth > 100 ? uni(0.3, 1.5) : uni(2, 15));
        c.Length = round1(depth > 100 ? uni(2, 6) : uni(3, 15));
        c.Riser = pick(0, 2) == 0 ? round1(uni(0.5, std::min(6.0, c.Length - 1))) : 0;
        c.RiserBends = c.Riser > 0 ? 1 : 0;
        c.Bends = pick(0, 2);
        c.LiquidLength = c.Length;
        p.Sections << c;
    }
    return p;
}

// Seeds from kRiserCombSeeds make combs as deep as the seed's last digits with main sections of
// 2 to 6 m and every air cooler on a riser of most of its section: each main section costs its
// routes more, and the risers narrow with their sections, so the fronts of the lightest line
// grow longest there and a riser's weight weighs most.
constexpr quint64 kRiserCombSeeds = 2000000;

Plant generateRiserComb(quint64 seed)
{
    Plant p = generateComb(kCombSeeds + seed % kCombSeeds);
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 2024);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto round1 = [](double v) { return std::round(v * 10) / 10; };
    p.Seed = seed;
    p.Ref = int(seed % refrigerants().size());
    p.PipeFile = refrigerants()[p.Ref].Name == QLatin1String("R-717") || seed % 2 ? 3 : 1;
    for (Leg& s : p.Sections) {
        if (!s.Cooler) {
            s.Length = round1(uni(2, 6));
        } else {
            s.Riser = round1(uni(0.5, s.Length - 0.5));
            s.RiserBends = 1;
        }
        s.LiquidLength = s.Length;
    }
    return p;
}

Plant generateWithSmallCoolers(quint64 seed);

// Seeds from kSmallCoolerSeeds make the plant of the seed so far below with most of its air
// coolers small (0.05 to 1.5 kW) and under risers: the loads where only the narrowest tubes lift
// the oil, or none does.
constexpr quint64 kSmallCoolerSeeds = 3000000;

Plant generateWithAllRisers(quint64 seed);

// Seeds from kAllRiserSeeds make the plant of the seed so far below with every air cooler that
// rises rising its whole section, and a third of the others too: air coolers on a floor above
// their header, whose sections are all riser.
constexpr quint64 kAllRiserSeeds = 5000000;

// Seeds from kHeaderChainSeeds make chains of headers: a main of as many header sections as the
// seed's last three digits (the three before them choose among chains of that depth), each with
// one to four bends, feeding the next header and an air cooler (now and then two). The air coolers
// are of every size from 0.1 to 15 kW, and many are small ones on a floor above their header, all
// riser with bends in their own tube: such a section weighs as its riser whatever its tube, so a
// wider tube there buys drop for the main at no weight at all.
constexpr quint64 kHeaderChainSeeds = 10000000;
// The chains whose lightest line comes out furthest from the one found exactly, held to that:
// a 13-header chain (suction 0.44 %) and a 33-header one whose liquid line is 0.54 % heavier.
const QVector<quint64> kLooserChains = {10330013, 10478033};
constexpr double kLooserChain = 0.006;

Plant generateHeaderChain(quint64 seed)
{
    const int depth = std::max(2, int(seed % 1000));
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 3131);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto round1 = [](double v) { return std::round(v * 10) / 10; };
    Plant p;
    p.Seed = seed;
    p.Ref = int((seed + seed / 1000) % refrigerants().size());
    p.PipeFile = refrigerants()[p.Ref].Name == QLatin1String("R-717") || pick(0, 1) ? 3 : 1;
    p.Evap = pick(-35, 0);
    p.Cond = std::max(p.Evap + 20, pick(30, 45));
    p.Drop = std::round(uni(0.4, 1.5) * 100) / 100;
    p.Unit = pick(1, 4);
    p.DischargeLength = round1(uni(3, 20));
    const double small = uni(0.2, 0.7); // the share of small all-riser air coolers
    for (int k = 1; k <= depth; ++k) {
        Leg m;
        m.Own = k;
        m.Link = k - 1;
        m.Header = 1;
        m.Length = round1(uni(1, 6));
        m.Bends = pick(1, 4);
        m.LiquidLength = m.Length;
        p.Sections << m;
    }
    for (int k = 1; k <= depth; ++k)
        for (int taps = k == depth || pick(0, 11) == 0 ? 2 : 1; taps > 0; --taps) {
            Leg c;
            c.Own = int(p.Sections.size()) + 1;
            c.Link = k;
            c.Header = 1;
            c.Cooler = true;
            if (uni(0, 1) < small) {
                c.Kw = std::round(uni(0.1, 0.5) * 100) / 100;
                c.Length = round1(uni(2, 6));
                c.Riser = c.Length;
                c.Bends = 4;
                c.RiserBends = 1;
            } else {
                c.Kw = round1(uni(1, 15));
                c.Length = round1(uni(3, 12));
                c.Riser = pick(0, 1) ? round1(uni(0.5, c.Length - 1)) : 0;
                c.RiserBends = c.Riser > 0 ? 1 : 0;
                c.Bends = pick(0, 3);
            }
            c.LiquidLength = c.Length;
            p.Sections << c;
        }
    return p;
}

// A plant from `seed`: refrigerant, tube kind, temperatures, units, 1–8 air coolers on one
// or two headers, risers on every line kind, a partial load, lengths and fittings.
Plant generate(quint64 seed)
{
    if (seed >= kHeaderChainSeeds)
        return generateHeaderChain(seed);
    if (seed >= kAllRiserSeeds)
        return generateWithAllRisers(seed);
    if (seed >= kSmallCoolerSeeds)
        return generateWithSmallCoolers(seed);
    if (seed >= kRiserCombSeeds)
        return generateRiserComb(seed);
    if (seed >= kCombSeeds)
        return generateComb(seed);
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 12345);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto chance = [&](double p) { return uni(0, 1) < p; };
    auto round1 = [](double v) { return std::round(v * 10) / 10; };
    Plant p;
    p.Seed = seed;
    p.Ref = int(seed % refrigerants().size());
    const bool ammonia = refrigerants()[p.Ref].Name == QLatin1String("R-717");
    p.PipeFile = ammonia || chance(0.4) ? 3 : 1;
    p.Evap = pick(-40, 5);
    p.Cond = std::max(p.Evap + 20, pick(30, 50));
    p.Drop = std::round(uni(0.1, 2.0) * 100) / 100;
    p.Unit = pick(1, 4);
    p.Fahrenheit = chance(0.25);
    // A plant stated in °F, or compared with itself in °F, has a drop of whole tenths of a
    // kelvin, whose °F text the calculation turns back into the same kelvin.
    if (p.Fahrenheit || seed % 2 == 0)
        p.Drop = std::max(0.1, std::round(p.Drop * 10) / 10);
    if (chance(0.75)) {
        p.Partial = std::round(uni(0.05, 0.9) * 1000) / 1000;
        p.PartialEvap = p.Evap - pick(1, 10);
        // The partial-load pair holds to the design pair's rule: 20 K between them at least.
        p.PartialCond = std::max(p.Cond - pick(1, 10), p.PartialEvap + 20);
    }
    p.DischargeLength = round1(uni(3, 40));
    p.DischargeRiser = chance(0.5) ? round1(uni(0, std::min(40.0, p.DischargeLength - 0.5))) : 0;
    p.DischargeBends = pick(0, 4);
    p.DischargeRiserBends = p.DischargeRiser > 0 ? pick(0, 2) : 0;
    const bool longLiquid = chance(0.06); // a liquid line far beyond what the plant's pressure carries
    // A section that feeds others feeds at least two: one header is section 1 itself, two
    // headers hang on section 1 with at least two air coolers each.
    const int coolers = pick(1, 8);
    const int headers = coolers == 1 ? 0 : coolers >= 4 && chance(0.6) ? 2 : 1;
    Leg main;
    main.Own = 1;
    main.Length = round1(uni(2, 40));
    main.Bends = pick(0, 4);
    main.LiquidLength = round1(main.Length * uni(0.5, 1.5));
    p.Sections << main;
    if (headers == 2)
        for (int h = 1; h <= 2; ++h) {
            Leg s;
            s.Own = 1 + h;
            s.Link = 1;
            s.Header = h;
            s.Length = round1(uni(2, 30));
            s.Bends = pick(0, 3);
            s.LiquidLength = round1(s.Length * uni(0.5, 1.5));
            p.Sections << s;
        }
    for (int c = 0; c < coolers; ++c) {
        Leg s;
        s.Cooler = true;
        s.Kw = round1(uni(1.5, 60));
        if (coolers == 1) {
            Leg& only = p.Sections.first();
            only.Cooler = true;
            only.Kw = s.Kw;
            only.Riser = chance(0.6) ? round1(uni(0.5, std::min(40.0, only.Length - 1))) : 0;
            only.RiserBends = only.Riser > 0 ? pick(0, 2) : 0;
            only.LiquidRiser = chance(0.3) ? round1(uni(0, std::min(40.0, only.LiquidLength))) : 0;
            break;
        }
        s.Own = int(p.Sections.size()) + 1;
        s.Header = headers == 2 ? 1 + c % 2 : 1;
        s.Link = headers == 2 ? 1 + s.Header : 1;
        s.Length = round1(uni(3, 45));
        s.Riser = chance(0.6) ? round1(uni(0.5, std::min(40.0, s.Length - 1))) : 0;
        s.Bends = pick(0, 3);
        s.RiserBends = s.Riser > 0 ? pick(0, 2) : 0;
        s.LiquidLength = round1(s.Length * uni(0.5, 1.5));
        s.LiquidRiser = chance(0.3) ? round1(uni(0, std::min(40.0, s.LiquidLength))) : 0;
        p.Sections << s;
    }
    if (longLiquid)
        p.Sections[pick(0, int(p.Sections.size()) - 1)].LiquidLength = round1(uni(5000, 50000));
    return p;
}

// A plant made from the plant of the seed `below` lower, under its own seed, and a stream of
// random numbers of its own (`salt`) to change it with.
struct Variant {
    Plant P;
    std::mt19937_64 Rng;
    Variant(quint64 seed, quint64 below, quint64 salt) : P(generate(seed - below)), Rng(seed * 0x9E3779B97F4A7C15ull + salt)
    {
        P.Seed = seed;
    }
    double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(Rng); }
};

Plant generateWithSmallCoolers(quint64 seed)
{
    Variant v(seed, kSmallCoolerSeeds, 4242);
    Plant& p = v.P;
    const auto uni = [&](double a, double b) { return v.uni(a, b); };
    for (Leg& s : p.Sections) {
        if (!s.Cooler || uni(0, 1) < 0.2)
            continue;
        s.Kw = std::max(0.05, std::round(uni(0.05, 1.5) * 100) / 100);
        if (s.Riser <= 0 && s.Length >= 1.5) {
            s.Riser = std::round(uni(0.5, std::min(40.0, s.Length - 1)) * 10) / 10;
            s.RiserBends = int(uni(0, 3));
        }
    }
    return p;
}

Plant generateWithAllRisers(quint64 seed)
{
    Variant v(seed, kAllRiserSeeds, 5151);
    Plant& p = v.P;
    for (Leg& s : p.Sections) {
        if (!s.Cooler || (s.Riser <= 0 && v.uni(0, 1) < 2.0 / 3))
            continue;
        s.Riser = s.Length;
        s.RiserBends = std::max(s.RiserBends, 1);
    }
    return p;
}

// The same plant with its sections numbered otherwise: section 1 stays at the compressor, the
// others take their numbers in another order.
Plant renumbered(const Plant& p, quint64 salt, QMap<int, int>* numberOf)
{
    QVector<int> numbers;
    for (int i = 2; i <= p.Sections.size(); ++i)
        numbers << i;
    std::mt19937_64 rng(p.Seed ^ salt);
    std::shuffle(numbers.begin(), numbers.end(), rng);
    numberOf->clear();
    (*numberOf)[1] = 1;
    for (int i = 0; i < numbers.size(); ++i)
        (*numberOf)[i + 2] = numbers[i];
    Plant q = p;
    for (Leg& s : q.Sections) {
        s.Own = numberOf->value(s.Own);
        s.Link = s.Link ? numberOf->value(s.Link) : 0;
    }
    std::sort(q.Sections.begin(), q.Sections.end(), [](const Leg& a, const Leg& b) { return a.Own < b.Own; });
    return q;
}

// A capacity in kW in the unit `unit`, by the factor the introductory form's unit change
// converts with: a plant in another unit is the one a user gets by changing the unit.
double toUnit(double kw, int unit)
{
    return kw * double(CapacityFactor(3, unit));
}
double toScale(double c, bool f) { return f ? c * 1.8 + 32 : c; }

QVector<SectionRecord> recordsOf(const Plant& p)
{
    auto rec = [&](const QString& line, int own, const QString& link, double kw, bool cooler) {
        SectionRecord r = SectionRecord::blank();
        r.Thema = QStringLiteral("Generated plant %1").arg(p.Seed);
        r.LineName = line;
        r.SectionName = MakeSectionName(own, link);
        r.Capacity = float(toUnit(kw, p.Unit));
        r.RefKind = p.refrigerant().Name;
        r.PipeFileNo = qint16(p.PipeFile);
        r.EvapTemp = float(toScale(p.Evap, p.Fahrenheit));
        r.CondTemp = float(toScale(p.Cond, p.Fahrenheit));
        r.DesignDrop = float(p.Fahrenheit ? p.Drop * 1.8 : p.Drop);
        r.UnitsC = qint16(p.Unit);
        r.GradEv = r.GradCon = r.GradDrop = qint16(p.Fahrenheit ? 2 : 1);
        r.AeroCooler = cooler ? 1 : 0;
        r.TotalCapacity = float(toUnit(p.totalKw(), p.Unit));
        if (p.Partial > 0) {
            r.MinCapacity = float(toUnit(p.totalKw() * p.Partial, p.Unit));
            r.MinEvapTemp = float(toScale(p.PartialEvap, p.Fahrenheit));
            r.MinCondTemp = float(toScale(p.PartialCond, p.Fahrenheit));
        }
        return r;
    };
    QVector<SectionRecord> recs;
    int cooler = 0;
    for (const Leg& s : p.Sections) {
        SectionRecord r = rec(QStringLiteral("SUCTION"), s.Own, s.Link ? QString::number(s.Link) : QStringLiteral("COM"),
                              s.Kw, s.Cooler);
        r.Length = float(s.Length);
        r.RiserLength = float(s.Riser);
        r.Corners90 = qint16(s.Bends);
        r.RCorners90 = qint16(s.RiserBends);
        r.Coolers = qint16(s.Cooler ? ++cooler : 0);
        recs << r;
    }
    // A third of the plants carry on their discharge record the total of an earlier entry of
    // their air coolers, as a correction of one leaves it.
    SectionRecord d = rec(QStringLiteral("DISCHARGE"), 1, QStringLiteral("COM"),
                          p.Seed % 3 == 0 ? p.totalKw() * 0.75 : p.totalKw(), false);
    d.Length = float(p.DischargeLength);
    d.RiserLength = float(p.DischargeRiser);
    d.Corners90 = qint16(p.DischargeBends);
    d.RCorners90 = qint16(p.DischargeRiserBends);
    recs << d;
    cooler = 0;
    for (const Leg& s : p.Sections) {
        SectionRecord r = rec(QStringLiteral("LIQUID"), s.Own, s.Link ? QString::number(s.Link) : QStringLiteral("REC"),
                              s.Kw, s.Cooler);
        r.Length = float(s.LiquidLength);
        r.RiserLength = float(s.LiquidRiser);
        r.Coolers = qint16(s.Cooler ? ++cooler : 0);
        recs << r;
    }
    for (int i = 0; i < recs.size(); ++i)
        recs[i].RecordNumber = qint16(i + 1);
    return recs;
}

// ------------------------------------------------------------------------------- the run

struct Row {
    QString Tube, Riser, Second;
    double Charge = 0; // g
    double Capacity = 0; // the record's capacity after the calculation, in the plant's unit
};

struct Answer {
    int Exit = -1;            // as duvalon-calc's: 0 sized, 2 network errors, 3 no tube, 4 design drop not held, 1 other
    QString Message;          // the refusal's message
    QStringList Notices;      // every message of the run
    QMap<int, Row> Suction;   // by the section's own number
    QMap<int, Row> Liquid;
    Row Discharge;
    double ChargeKg = 0;
};

// The calculation as duvalon-calc runs it: the project loaded into the work file of the
// program folder, recalculated, the work file read back.
Answer calculate(const QString& project)
{
    Answer a;
    ProjectState st;
    RefreshAppFolder(st);
    const LoadOutcome loaded = LoadProjectForRun(st, project);
    if (!loaded.ok) {
        a.Exit = 1;
        a.Message = loaded.error;
        return a;
    }
    HeadlessEngineUi ui;
    ui.ForwardToMessageService = false;
    const RecalcOutcome recalc = RecalculateNetwork(st, ui);
    for (const QString& m : ui.Messages)
        a.Notices << m;
    a.Message = ui.Messages.isEmpty() ? QString() : ui.Messages.last().section(QLatin1Char('|'), 1);
    if (!recalc.converted)
        a.Exit = 1;
    else if (st.StatusCode == -300)
        a.Exit = 2, a.Message = ui.ErrorLines.join(QLatin1Char('\n'));
    else if (st.StatusCode == StatusNoTubeLargeEnough)
        a.Exit = 3;
    else if (st.StatusCode == StatusDesignDropNotHeld)
        a.Exit = 4;
    else if (st.StatusCode != 0)
        a.Exit = 1;
    else
        a.Exit = 0;
    if (a.Exit != 0)
        return a;
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(WorkFilePath(), recs)) {
        a.Exit = 1;
        a.Message = QStringLiteral("the work file cannot be read");
        return a;
    }
    for (const SectionRecord& r : recs) {
        const Row row{r.NomiDiameter.trimmed(), r.RiserNomiDiameter.trimmed(), r.SecondRiserNomi.trimmed(),
                      double(r.KryonWeight), double(r.Capacity)};
        const QString line = r.LineName.trimmed();
        const int own = SectionOwnNumber(r.SectionName);
        if (line == QLatin1String("SUCTION"))
            a.Suction[own] = row;
        else if (line == QLatin1String("LIQUID"))
            a.Liquid[own] = row;
        else if (line == QLatin1String("DISCHARGE"))
            a.Discharge = row;
    }
    a.ChargeKg = double(st.NetworkWeight) / 1000.0;
    return a;
}

// ------------------------------------------------------------------ the independent figures

// The physics of one plant's refrigerant in one tube system: properties at whole degrees from
// the refrigerant's table, viscosities, bores, roughness and bends from the tube and fitting
// tables; Darcy–Weisbach with Colebrook's friction factor.
struct Physics {
    struct Props {
        double P, RhoV, RhoL, HL, HV;
    };
    QMap<int, Props> Table;
    QMap<int, QPair<double, double>> Visc; // liquid, vapour µPa·s
    struct Tube {
        QString Name;
        double Bore, Rough;
        double Weight; // kg/m
    };
    QVector<Tube> Tubes;
    QMap<QString, double> BendFt;

    Physics(const Refrigerant& ref, int pipeFile)
    {
        QStringList h;
        for (const QStringList& r : readCsv(dataFile(QStringLiteral("tables/") + ref.Table), &h)) {
            auto v = [&](const char* c) { return r.value(h.indexOf(QLatin1String(c))).toDouble(); };
            Table[int(std::lround(v("SatTemp_C")))] = {v("AbsPres_kPa"), v("VapDensity_kg_m3"), v("LiqDensity_kg_m3"),
                                                       v("LiqEnthalpy_kJ_kg"), v("VapEnthalpy_kJ_kg")};
        }
        for (const QStringList& r : readCsv(dataFile(QStringLiteral("tables/viscosity.csv")), &h))
            if (r.value(0) == ref.Source)
                Visc[r.value(1).toInt()] = qMakePair(r.value(2).toDouble(), r.value(3).toDouble());
        const bool steel = pipeFile == 3;
        for (const QStringList& r : readCsv(dataFile(steel ? QStringLiteral("tables/tube_0003_steel_sch40.csv")
                                                             : QStringLiteral("tables/tube_0001_copper_typeL.csv")),
                                            &h))
            Tubes << Tube{r.value(0), r.value(h.indexOf(QStringLiteral("Indiameter_mm"))).toDouble(),
                          r.value(h.indexOf(QStringLiteral("Roughness_mm"))).toDouble(),
                          r.value(h.indexOf(QStringLiteral("PipeWeight_kg_m"))).toDouble()};
        const QString column = steel ? QStringLiteral("V7_elbow90_std_ft") : QStringLiteral("V6_elbow90_long_radius_ft");
        for (const QStringList& r : readCsv(dataFile(steel ? QStringLiteral("tables/fittings_steel.csv")
                                                             : QStringLiteral("tables/fittings_copper.csv")),
                                            &h))
            BendFt[r.value(h.indexOf(QStringLiteral("size")))] = r.value(h.indexOf(column)).toDouble();
    }
    const Tube* tube(const QString& name) const
    {
        for (const Tube& t : Tubes)
            if (t.Name == name)
                return &t;
        return nullptr;
    }
    int index(const QString& name) const
    {
        for (int i = 0; i < Tubes.size(); ++i)
            if (Tubes[i].Name == name)
                return i;
        return -1;
    }
    double bore(const QString& name) const { return tube(name) ? tube(name)->Bore : NAN; }
    const Props& at(int t) const { return Table.find(t).value(); }
    double muV(int t) const { return Visc.contains(t) ? Visc[t].second : 11.0; }
    double muL(int t) const { return Visc.contains(t) ? Visc[t].first : 150.0; }
    double satTemp(double p) const
    {
        for (auto it = Table.begin(); std::next(it) != Table.end(); ++it) {
            const auto nx = std::next(it);
            if (it->P <= p && p <= nx->P)
                return it.key() + (p - it->P) / (nx->P - it->P);
        }
        return -1000;
    }
    // The equivalent length (m) of `bends` 90° bends at a size: 1.3 × the table's elbow.
    double bendsM(const QString& size, int bends) const
    {
        return bends ? std::floor(bends * BendFt.value(size) * 1.3 * 100 + 0.5) / 100 * kFtM : 0.0;
    }
    // Darcy–Weisbach with Colebrook's friction factor (kPa).
    static double dp(double m3s, double boreMm, double roughMm, double L, double rho, double muMicro)
    {
        if (m3s <= 0 || L <= 0)
            return 0;
        const double d = boreMm / 1000, v = m3s / (M_PI * d * d / 4);
        const double re = rho * v * d / (muMicro * 1e-6);
        double f = 0.02;
        if (re < 2300)
            f = 64 / re;
        else
            for (int i = 0; i < 30; ++i)
                f = std::pow(-2 * std::log10(roughMm / boreMm / 3.7 + 2.51 / (re * std::sqrt(f))), -2);
        return f * L / d * rho * v * v / 2 / 1000;
    }
    // kg/s of `kw` evaporating at e with liquid at c.
    double mass(double kw, int e, int c) const { return kw / (at(e).HV - at(c).HL); }
    double suctionFlow(double kw, int e, int c) const { return mass(kw, e, c) / at(e).RhoV; }
    // The hot gas: the suction gas at the condensing pressure, 1.2 times for its superheat.
    double dischargeFlow(double kw, int e, int c) const { return suctionFlow(kw, e, c) * at(e).P / at(c).P * 1.2; }
    // The drop (K of saturation temperature at t) of gas of density rho.
    double gasDrop(double m3s, const QString& size, double L, double rho, int t) const
    {
        const Tube* tb = tube(size);
        if (!tb)
            return 1000;
        const double pressure = dp(m3s, tb->Bore, tb->Rough, L, rho, muV(t));
        const double ts = satTemp(at(t).P - pressure);
        return ts < -999 ? 1000 : t - ts;
    }
    double liquidDrop(double m3s, const QString& size, double L, int c) const
    {
        const Tube* tb = tube(size);
        return tb ? dp(m3s, tb->Bore, tb->Rough, L, at(c).RhoL, muL(c)) : 1e9;
    }
    // The suction riser drop (K) of one or two tubes in parallel at equal drop; `share`: the
    // first tube's part of the flow.
    double riserDrop(double m3s, const QString& first, const QString& second, double h, int bends, int e,
                     double* share = nullptr) const
    {
        const double rho = at(e).RhoV;
        auto one = [&](double q, const QString& t) { return gasDrop(q, t, h + bendsM(t, bends), rho, e); };
        if (second.isEmpty()) {
            if (share)
                *share = 1;
            return one(m3s, first);
        }
        double lo = 0, hi = 1;
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2;
            (one(m3s * mid, first) > one(m3s * (1 - mid), second) ? hi : lo) = mid;
        }
        if (share)
            *share = lo;
        return std::max(one(m3s * lo, first), one(m3s * (1 - lo), second));
    }
    // The least capacity (kW) a suction riser of `bore` returns the oil at, evaporating at e:
    // the published minimum velocity of its bore, saturated vapour at e, the refrigerating
    // effect from liquid at 32 °C.
    double oilMinimumKw(double boreMm, int e) const
    {
        const double d = boreMm / 1000;
        return suctionLaw().metresPerSecond(boreMm) * M_PI * d * d / 4 * at(e).RhoV * (at(e).HV - at(32).HL);
    }
};

// ---------------------------------------------------------------------------- the checks

struct Failure {
    QString Invariant;
    QString Figures;
};

class Checker {
public:
    Checker(const Plant& p, const Physics& ph) : P(p), Ph(ph) {}
    const Plant& P;
    const Physics& Ph;
    QVector<Failure> Failures;

    void fail(const QString& invariant, const QString& figures) { Failures << Failure{invariant, figures}; }

    // After a calculation every record holds the capacity its line was sized for: each
    // suction and liquid section the air coolers whose routes pass it, as typed in the plant's
    // unit (each cooler's figure summed here), and the discharge line what section 1 carries,
    // whatever the record held before. The run sums the typed figures as texts of seven
    // significant digits, once a step down the network, so a deep comb's section 1 may be off
    // by a few of those steps.
    void checkCarriedCapacities(const Plant& p, const Answer& a, const QString& tag)
    {
        QMap<int, double> carried;
        for (const Leg& s : p.Sections)
            if (s.Cooler)
                for (const Leg* r : p.route(s.Own))
                    carried[r->Own] += double(float(toUnit(s.Kw, p.Unit)));
        const double steps = double(p.Sections.size());
        const auto off = [&](double got, double want) {
            return std::fabs(got - want) > 1e-6 * steps * std::max(std::fabs(want), 1e-3);
        };
        QStringList wrong;
        const auto judge = [&](const char* line, int own, double got, double want) {
            if (off(got, want))
                wrong << QStringLiteral("%1 %2: %3 stored, %4 carried")
                             .arg(QLatin1String(line))
                             .arg(own)
                             .arg(got, 0, 'g', 9)
                             .arg(want, 0, 'g', 9);
        };
        for (const Leg& s : p.Sections) {
            judge("suction", s.Own, a.Suction.value(s.Own).Capacity, carried.value(s.Own));
            judge("liquid", s.Own, a.Liquid.value(s.Own).Capacity, carried.value(s.Own));
        }
        // The discharge line carries exactly what section 1 carries.
        if (a.Discharge.Capacity != a.Suction.value(1).Capacity)
            wrong << QStringLiteral("discharge: %1 stored, section 1 %2")
                         .arg(a.Discharge.Capacity, 0, 'g', 9)
                         .arg(a.Suction.value(1).Capacity, 0, 'g', 9);
        if (!wrong.isEmpty())
            fail(QStringLiteral("every record holds the capacity its line was sized for"),
                 tag + QStringLiteral(": ") + wrong.mid(0, 6).join(QStringLiteral("; ")));
    }

    // The capacity a section carries: the air coolers whose routes pass it. Kept for the plant
    // last asked about (its sections' storage and count tell it; a copy shares them).
    double sectionKw(const Plant& p, int own) const
    {
        if (m_kwOf != p.Sections.constData() || m_kwCount != p.Sections.size()) {
            m_kw.clear();
            for (const Leg& s : p.Sections)
                if (s.Cooler)
                    for (const Leg* r : p.route(s.Own))
                        m_kw[r->Own] += s.Kw;
            m_kwOf = p.Sections.constData();
            m_kwCount = p.Sections.size();
        }
        return m_kw.value(own);
    }
    mutable const Leg* m_kwOf = nullptr;
    mutable qsizetype m_kwCount = -1;
    mutable QHash<int, double> m_kw;
    double suctionSectionDrop(const Plant& p, const Leg& s, const QString& tube) const
    {
        const double q = Ph.suctionFlow(sectionKw(p, s.Own), p.Evap, p.Cond);
        return Ph.gasDrop(q, tube, s.Length - s.Riser + Ph.bendsM(tube, s.Bends), Ph.at(p.Evap).RhoV, p.Evap);
    }
    double suctionRiserDrop(const Plant& p, const Leg& s, const Row& row) const
    {
        if (s.Riser <= 0)
            return 0;
        return Ph.riserDrop(Ph.suctionFlow(s.Kw, p.Evap, p.Cond), row.Riser.isEmpty() ? row.Tube : row.Riser, row.Second,
                            s.Riser, s.RiserBends, p.Evap);
    }
    // The drop (K) of the route from air cooler `own` with the sizes of `a`; `swap` replaces the
    // row of one section.
    double routeDrop(const Plant& p, const Answer& a, int own, int swapOwn = 0, const Row* swap = nullptr) const
    {
        double total = 0;
        for (const Leg* s : p.route(own)) {
            const Row& row = s->Own == swapOwn && swap ? *swap : a.Suction.value(s->Own);
            total += suctionSectionDrop(p, *s, row.Tube);
            if (s->Cooler)
                total += suctionRiserDrop(p, *s, row);
        }
        return total;
    }
    double dischargeDrop(const Plant& p, const Row& row) const
    {
        const double kw = p.totalKw();
        const double q = Ph.dischargeFlow(kw, p.Evap, p.Cond);
        const double rho = Ph.at(p.Evap).RhoV * Ph.suctionFlow(kw, p.Evap, p.Cond) / q;
        double d = Ph.gasDrop(q, row.Tube, p.DischargeLength - p.DischargeRiser + Ph.bendsM(row.Tube, p.DischargeBends),
                              rho, p.Cond);
        if (p.DischargeRiser > 0) {
            const QString riser = row.Riser.isEmpty() ? row.Tube : row.Riser;
            d += Ph.gasDrop(q, riser, p.DischargeRiser + Ph.bendsM(riser, p.DischargeRiserBends), rho, p.Cond);
        }
        return d;
    }
    // The liquid drop with the static heads of the risers (kPa) from the receiver to `own`.
    double liquidRoute(const Plant& p, const QMap<int, Row>& liquid, int own, const QString& everywhere = QString()) const
    {
        double total = 0;
        for (const Leg* s : p.route(own)) {
            const QString tube = everywhere.isEmpty() ? liquid.value(s->Own).Tube : everywhere;
            const double q = Ph.mass(sectionKw(p, s->Own), p.Evap, p.Cond) / Ph.at(p.Cond).RhoL;
            total += Ph.liquidDrop(q, tube, s->LiquidLength, p.Cond) + Ph.at(p.Cond).RhoL * 9.80665 * s->LiquidRiser / 1000;
        }
        return total;
    }
    double pressureAvailable(const Plant& p) const { return Ph.at(p.Cond).P - Ph.at(p.Evap).P; }

    bool noticeAbout(const Answer& a, const QString& name, const QString& word) const
    {
        for (const QString& n : a.Notices)
            if (n.contains(name) && n.contains(word, Qt::CaseInsensitive))
                return true;
        return false;
    }
    // Whether a riser of `size` carrying `kw` at `e` lifts the oil: judged fairly (within the
    // tolerance) for the engine's risers, strictly for the risers of a witness that a refused
    // route could have been held; every bore by the published minimum velocities, the narrowest
    // copper and steel ones included.
    bool oilLifted(double kw, const QString& size, int e, bool strict = false) const
    {
        const double bore = Ph.bore(size);
        if (!(bore > 0))
            return !strict;
        return kw >= Ph.oilMinimumKw(bore, e) * (strict ? 1 + kOilTolerance : 1 - kOilTolerance);
    }

    // Risers within their sections and lifting the oil by their own bores.
    void checkRisers(const Plant& p, const Answer& a, const QString& tag)
    {
        for (const Leg& s : p.Sections) {
            const Row row = a.Suction.value(s.Own);
            if (!s.Cooler || s.Riser <= 0 || row.Riser.isEmpty())
                continue;
            const QString name = MakeSectionName(s.Own, s.Link ? QString::number(s.Link) : QStringLiteral("COM")).trimmed();
            const double section = Ph.bore(row.Tube);
            // A section that is all riser, without fittings of its own, shows the wider tube of
            // its riser as its own: within it too.
            for (const QString& r : {row.Riser, row.Second})
                if (!r.isEmpty() && !(Ph.bore(r) <= section + 1e-6))
                    fail(QStringLiteral("riser within its section"),
                         QStringLiteral("%1 suction %2: section %3 (%4 mm), riser %5 (%6 mm)%7")
                             .arg(tag, name, row.Tube)
                             .arg(section)
                             .arg(r)
                             .arg(Ph.bore(r))
                             .arg(row.Second.isEmpty() ? QString() : QStringLiteral(" + ") + row.Second));
            // Only the run's own word that no tube lifts the oil there excuses a riser: at full
            // load (and so at the partial load), or at the partial load alone.
            const LiftNote note = liftNoteOf(a, name);
            if (note.Found && note.AtFullLoad)
                continue;
            const double full = s.Kw;
            const double partial = p.Partial > 0 ? s.Kw * p.Partial : 0;
            const bool partialExcused = note.Found; // at the partial load
            QString why;
            if (row.Second.isEmpty()) {
                if (!oilLifted(full, row.Riser, p.Evap))
                    why = QStringLiteral("riser %1 at full load %2 kW, needs %3 kW").arg(row.Riser).arg(full).arg(
                        Ph.oilMinimumKw(Ph.bore(row.Riser), p.Evap), 0, 'f', 2);
                else if (partial > 0 && !partialExcused && !oilLifted(partial, row.Riser, p.PartialEvap))
                    why = QStringLiteral("riser %1 at the partial load %2 kW, needs %3 kW")
                              .arg(row.Riser)
                              .arg(partial, 0, 'f', 2)
                              .arg(Ph.oilMinimumKw(Ph.bore(row.Riser), p.PartialEvap), 0, 'f', 2);
            } else {
                double share = 0;
                Ph.riserDrop(Ph.suctionFlow(s.Kw, p.Evap, p.Cond), row.Riser, row.Second, s.Riser, s.RiserBends, p.Evap,
                             &share);
                if (!oilLifted(full * (1 - share), row.Second, p.Evap))
                    why = QStringLiteral("pair %1 + %2: the %2 carries %3 kW at full load, needs %4 kW")
                              .arg(row.Riser, row.Second)
                              .arg(full * (1 - share), 0, 'f', 2)
                              .arg(Ph.oilMinimumKw(Ph.bore(row.Second), p.Evap), 0, 'f', 2);
                else if (partial > 0 ? !partialExcused && !oilLifted(partial, row.Riser, p.PartialEvap)
                                     : !oilLifted(full * share, row.Riser, p.Evap))
                    why = QStringLiteral("pair %1 + %2: the %1 carries %3 kW, needs %4 kW")
                              .arg(row.Riser, row.Second)
                              .arg(partial > 0 ? partial : full * share, 0, 'f', 2)
                              .arg(Ph.oilMinimumKw(Ph.bore(row.Riser), partial > 0 ? p.PartialEvap : p.Evap), 0, 'f', 2);
            }
            if (!why.isEmpty())
                fail(QStringLiteral("riser lifts the oil by its own bore"), tag + QStringLiteral(" suction ") + name + QStringLiteral(": ") + why);
        }
        // The hot-gas riser.
        const Row& d = a.Discharge;
        if (p.DischargeRiser > 0 && !d.Riser.isEmpty()) {
            if (!(Ph.bore(d.Riser) <= Ph.bore(d.Tube) + 1e-6))
                fail(QStringLiteral("riser within its section"),
                     QStringLiteral("%1 discharge: tube %2, riser %3").arg(tag, d.Tube, d.Riser));
            const double q = Ph.dischargeFlow(p.totalKw(), p.Evap, p.Cond);
            const double bore = Ph.bore(d.Riser) / 1000;
            const double v = q / (M_PI * bore * bore / 4), need = hotGasLaw().metresPerSecond(Ph.bore(d.Riser));
            if (v < need * (1 - kOilTolerance) && !hotGasNoteOf(a))
                fail(QStringLiteral("riser lifts the oil by its own bore"),
                     QStringLiteral("%1 hot-gas riser %2: %3 m/s, needs %4 m/s").arg(tag, d.Riser).arg(v, 0, 'f', 2).arg(need, 0, 'f', 2));
        }
    }

    // The run's word that no tube of the table lifts the oil up an air cooler's riser ("Suction
    // risers"): the load it names, at full load or at the partial load, and the least load it
    // says the riser's tube lifts, both in the plant's capacity unit.
    struct LiftNote {
        bool Found = false;
        bool AtFullLoad = false;
        QString Riser;
        double Load = 0, Least = 0;
    };
    static LiftNote liftNoteOf(const Answer& a, const QString& name)
    {
        LiftNote note;
        const QRegularExpression line(
            QStringLiteral("(?:^|\\n)Air cooler %1 \\(([0-9.]+) [^ ]+ at (full load|the partial load)\\): riser ([^,]+?)"
                           "(?: \\+ [^,]+, whose [^ ]+(?: [^ ]+)?)? lifts the oil (?:there )?only from ([0-9.]+) [^ ]+\\.")
                .arg(QRegularExpression::escape(name)));
        for (const QString& n : a.Notices) {
            if (!n.startsWith(QLatin1String("Suction risers|No tube of the tube table lifts the oil")))
                continue;
            const QRegularExpressionMatch m = line.match(n);
            if (!m.hasMatch())
                continue;
            note.Found = true;
            note.AtFullLoad = m.captured(2) == QLatin1String("full load");
            note.Riser = m.captured(3);
            note.Load = m.captured(1).toDouble();
            note.Least = m.captured(4).toDouble();
        }
        return note;
    }
    // The run's word that no tube of the table lifts the oil up the hot-gas riser.
    static bool hotGasNoteOf(const Answer& a)
    {
        for (const QString& n : a.Notices)
            if (n.startsWith(QLatin1String("Hot-gas riser|"))
                && n.contains(QLatin1String("is the narrowest tube of the table"))
                && n.contains(QLatin1String("does not lift the oil at the design capacity")))
                return true;
        return false;
    }

    // Each word that no tube lifts the oil up a riser holds: the riser is the narrowest tube of
    // the table, the load named is the air cooler's (at full load, or its share of the partial
    // load), the least load named is what that tube asks by the published minimum velocity of
    // its bore, and the air cooler's load is below it. Likewise the hot-gas riser's.
    void checkLiftNotes(const Plant& p, const Answer& a, const QString& tag)
    {
        const QString narrowest = Ph.Tubes.first().Name;
        const double perKw = toUnit(1.0, p.Unit);
        for (const Leg& s : p.Sections) {
            if (!s.Cooler)
                continue;
            const QString name = MakeSectionName(s.Own, s.Link ? QString::number(s.Link) : QStringLiteral("COM")).trimmed();
            const LiftNote note = liftNoteOf(a, name);
            if (!note.Found)
                continue;
            const bool full = note.AtFullLoad;
            const double load = full ? s.Kw : s.Kw * p.Partial;
            const double least = Ph.oilMinimumKw(Ph.bore(narrowest), full ? p.Evap : p.PartialEvap);
            QString why;
            if (s.Riser <= 0 || (!full && !(p.Partial > 0)))
                why = QStringLiteral("no riser, or no partial load, to speak of");
            else if (note.Riser != narrowest || a.Suction.value(s.Own).Riser != narrowest)
                why = QStringLiteral("the riser is %1, not the narrowest tube %2").arg(a.Suction.value(s.Own).Riser, narrowest);
            else if (std::fabs(note.Load / perKw / load - 1) > 0.01 + 0.0051 / (load * perKw))
                why = QStringLiteral("it names %1 where the air cooler has %2 kW").arg(note.Load).arg(load);
            else if (std::fabs(note.Least / perKw / least - 1) > kOilTolerance)
                why = QStringLiteral("it names %1 as the least the tube lifts, worked out here %2 kW").arg(note.Least).arg(least);
            else if (load > least * (1 + kOilTolerance))
                why = QStringLiteral("%1 kW lifts the oil in %2 (from %3 kW)").arg(load).arg(narrowest).arg(least);
            if (!why.isEmpty())
                fail(QStringLiteral("a riser said to lift nothing lifts nothing"),
                     QStringLiteral("%1 suction %2 at %3: %4").arg(tag, name, full ? QStringLiteral("full load") : QStringLiteral("the partial load"), why));
        }
        if (hotGasNoteOf(a)) {
            const double q = Ph.dischargeFlow(p.totalKw(), p.Evap, p.Cond);
            const double bore = Ph.bore(narrowest) / 1000;
            const double v = q / (M_PI * bore * bore / 4), need = hotGasLaw().metresPerSecond(Ph.bore(narrowest));
            if (a.Discharge.Riser != narrowest || v > need * (1 + kOilTolerance))
                fail(QStringLiteral("a riser said to lift nothing lifts nothing"),
                     QStringLiteral("%1 hot-gas riser %2: %3 m/s in the narrowest tube %4, which needs %5 m/s")
                         .arg(tag, a.Discharge.Riser)
                         .arg(v, 0, 'f', 2)
                         .arg(narrowest)
                         .arg(need, 0, 'f', 2));
        }
    }

    // With a partial load a section may be wider than the same plant has it without one only
    // where its route needs it: its next narrower tube, no narrower than the full-load one and
    // than the sections that feed it, and wide enough for its riser, would leave a route
    // through it over the design drop.
    void checkWidenedForThePartialLoad(const Plant& p, const Answer& a, const Answer& full, const QString& tag)
    {
        const QHash<int, double> feeders = widestFeeders(p, a.Suction);
        for (const Leg& s : p.Sections) {
            const Row& row = a.Suction.value(s.Own);
            const QString fullTube = full.Suction.value(s.Own).Tube;
            if (!(Ph.bore(row.Tube) > Ph.bore(fullTube) + 1e-6))
                continue;
            const QString narrower = narrowerThan(row.Tube);
            if (narrower.isEmpty() || Ph.bore(narrower) < feeders.value(s.Own) - 1e-6
                || (!row.Riser.isEmpty() && Ph.bore(row.Riser) > Ph.bore(narrower) + 1e-6)
                || (!row.Second.isEmpty() && Ph.bore(row.Second) > Ph.bore(narrower) + 1e-6))
                continue;
            Row swapped = row;
            swapped.Tube = narrower;
            double worst = -1e9;
            for (const Leg& c : p.Sections) {
                if (!c.Cooler)
                    continue;
                bool through = false;
                for (const Leg* r : p.route(c.Own))
                    through |= r->Own == s.Own;
                if (through)
                    worst = std::max(worst, routeDrop(p, a, c.Own, s.Own, &swapped));
            }
            if (worst < p.Drop * (1 - kBorderline) - 0.002)
                fail(QStringLiteral("partial load widens a section only where its route needs it"),
                     QStringLiteral("%1 suction %2 is %3 with the partial load, %4 without, where %5 keeps its worst "
                                    "route at %6 K of %7 K")
                         .arg(tag)
                         .arg(s.Own)
                         .arg(row.Tube, fullTube, narrower)
                         .arg(worst, 0, 'f', 4)
                         .arg(p.Drop));
        }
    }

    // An air cooler's section that is all riser: no run and no fittings of its own.
    static bool allRiser(const Leg& s) { return s.Cooler && s.Riser > 0 && s.Riser >= s.Length && s.Bends == 0; }

    // With a partial load every suction section with a run or a fitting of its own keeps at least
    // its full-load tube (`full`); a section that is all riser shows its riser instead
    // (checkAllRiserShowsItsRiser).
    void checkKeepsItsFullLoadTubes(const Plant& p, const Answer& a, const Answer& full, const QString& tag)
    {
        for (const Leg& s : p.Sections) {
            const Row& row = a.Suction.value(s.Own);
            if (!allRiser(s) && Ph.bore(row.Tube) < Ph.bore(full.Suction.value(s.Own).Tube) - 1e-6)
                fail(QStringLiteral("partial load narrows no section"),
                     QStringLiteral("%1 suction %2: %3 with the partial load (%4), %5 without")
                         .arg(tag)
                         .arg(s.Own)
                         .arg(row.Tube, rowText(row), full.Suction.value(s.Own).Tube));
        }
    }

    // A section that is all riser is the riser and nothing else: it shows the tube that is there,
    // the wider tube of the pair it rises as (at the partial load too), a single riser's own.
    void checkAllRiserShowsItsRiser(const Plant& p, const Answer& a, const QString& tag)
    {
        for (const Leg& s : p.Sections) {
            const Row& row = a.Suction.value(s.Own);
            if (!allRiser(s) || row.Riser.isEmpty())
                continue;
            const QString wider = !row.Second.isEmpty() && Ph.bore(row.Second) > Ph.bore(row.Riser) ? row.Second : row.Riser;
            if (row.Tube != wider)
                fail(QStringLiteral("a section that is all riser shows its riser"),
                     QStringLiteral("%1 suction %2: %3 shown for the riser %4").arg(tag).arg(s.Own).arg(row.Tube, rowText(row)));
        }
    }

    // The 2 kPa a liquid section that is not an air cooler keeps are kept for the sections beyond
    // it: an air cooler's own section may spend them, as any tube within what its route has left.
    // So a route may end with less than 2 kPa of its allowance (45.25 kPa per 100 m with the
    // static heads of its risers) or of what the plant has, but before its air cooler's own
    // section it keeps 2 kPa of both (by the tolerance of these figures), unless not even the
    // widest tube everywhere before that section would.
    void checkLiquidMargin(const Plant& p, const Answer& a, const QString& tag)
    {
        const double kPaPerM = 45.25 / 100, rhoL = Ph.at(p.Cond).RhoL;
        const QString widest = Ph.Tubes.last().Name;
        for (const Leg& c : p.Sections) {
            const QVector<const Leg*> route = p.route(c.Own);
            if (!c.Cooler || route.size() < 2)
                continue;
            double length = 0, heads = 0, before = 0, leastBefore = 0;
            for (const Leg* r : route) {
                length += r->LiquidLength;
                heads += rhoL * 9.80665 * r->LiquidRiser / 1000;
                if (r != route.first()) {
                    before += liquidSectionDrop(p, *r, a.Liquid.value(r->Own).Tube);
                    leastBefore += liquidSectionDrop(p, *r, widest);
                }
            }
            // What the route has before its air cooler's section, of its allowance and of the plant.
            const double room = std::min(kPaPerM * length + heads, pressureAvailable(p) - heads);
            const double left = room - before;
            if (left < 2.0 - kBudgetTolerance * before - 0.005 && room - leastBefore >= 2.0)
                fail(QStringLiteral("a liquid section that is not an air cooler keeps 2 kPa"),
                     QStringLiteral("%1 liquid route of %2: %3 kPa left before its air cooler's section %4 (%5), "
                                    "%6 kPa at its end")
                         .arg(tag)
                         .arg(c.Own)
                         .arg(left, 0, 'f', 3)
                         .arg(c.Own)
                         .arg(a.Liquid.value(c.Own).Tube)
                         .arg(left - liquidSectionDrop(p, c, a.Liquid.value(c.Own).Tube), 0, 'f', 3));
        }
    }

    // A sized plant within its budgets and within physics.
    void checkBudgets(const Plant& p, const Answer& a, const QString& tag)
    {
        for (const Leg& s : p.Sections) {
            if (!s.Cooler)
                continue;
            const double drop = routeDrop(p, a, s.Own);
            if (drop > p.Drop * (1 + kBudgetTolerance) + 0.002)
                fail(QStringLiteral("lines within their budgets and physics"),
                     QStringLiteral("%1 route of %2: %3 K over a design drop of %4 K (%5)")
                         .arg(tag)
                         .arg(s.Own)
                         .arg(drop, 0, 'f', 4)
                         .arg(p.Drop)
                         .arg(routeText(p, a, s.Own)));
            const double liquid = liquidRoute(p, a.Liquid, s.Own);
            if (liquid > pressureAvailable(p) * (1 + kBudgetTolerance))
                fail(QStringLiteral("lines within their budgets and physics"),
                     QStringLiteral("%1 liquid route of %2: %3 kPa with static heads, the plant has %4 kPa")
                         .arg(tag)
                         .arg(s.Own)
                         .arg(liquid, 0, 'f', 1)
                         .arg(pressureAvailable(p), 0, 'f', 1));
        }
        const double d = dischargeDrop(p, a.Discharge);
        if (d > p.Drop * (1 + kBudgetTolerance) + 0.002)
            fail(QStringLiteral("lines within their budgets and physics"),
                 QStringLiteral("%1 discharge %2 riser %3: %4 K over %5 K")
                     .arg(tag, a.Discharge.Tube, a.Discharge.Riser)
                     .arg(d, 0, 'f', 4)
                     .arg(p.Drop));
    }
    QString routeText(const Plant& p, const Answer& a, int own) const
    {
        QStringList parts;
        for (const Leg* s : p.route(own)) {
            const Row& r = a.Suction.value(s->Own);
            parts << QStringLiteral("%1: %2%3").arg(s->Own).arg(r.Tube).arg(
                r.Riser.isEmpty() ? QString() : QStringLiteral(" riser ") + r.Riser + (r.Second.isEmpty() ? QString() : QStringLiteral(" + ") + r.Second));
        }
        return parts.join(QStringLiteral(", "));
    }

    // The least drop (K) route `own` can have with the widest tube on every section (or, given
    // `line`, the tubes of that answer: a partial load changes only the risers of the line
    // sized at full load) and a riser that lifts the oil: one tube at both loads, or a pair
    // whose large tube lifts the oil at its share of the full load and whose small one at the
    // partial load.
    double bestRoute(const Plant& p, int own, QString* witness = nullptr, const Answer* line = nullptr) const
    {
        const QString widest = Ph.Tubes.last().Name;
        double total = 0;
        for (const Leg* s : p.route(own)) {
            total += suctionSectionDrop(p, *s, line ? line->Suction.value(s->Own).Tube : widest);
            if (!s->Cooler || s->Riser <= 0)
                continue;
            const double q = Ph.suctionFlow(s->Kw, p.Evap, p.Cond);
            double best = 1e9;
            for (const auto& a : Ph.Tubes) {
                const bool fullOk = oilLifted(s->Kw, a.Name, p.Evap, true);
                const bool partOk = p.Partial <= 0 || oilLifted(s->Kw * p.Partial, a.Name, p.PartialEvap, true);
                if (fullOk && partOk) {
                    const double drop = Ph.riserDrop(q, a.Name, QString(), s->Riser, s->RiserBends, p.Evap);
                    if (drop < best && witness)
                        *witness = QStringLiteral("riser ") + a.Name;
                    best = std::min(best, drop);
                }
                if (!(p.Partial > 0 ? partOk : fullOk))
                    continue;
                for (const auto& b : Ph.Tubes) {
                    if (b.Bore < a.Bore)
                        continue;
                    double share = 0;
                    const double drop = Ph.riserDrop(q, a.Name, b.Name, s->Riser, s->RiserBends, p.Evap, &share);
                    if (drop < best && oilLifted(s->Kw * (1 - share), b.Name, p.Evap, true)
                        && (p.Partial > 0 || oilLifted(s->Kw * share, a.Name, p.Evap, true))) {
                        best = drop;
                        if (witness)
                            *witness = QStringLiteral("riser %1 + %2").arg(a.Name, b.Name);
                    }
                }
            }
            total += best;
        }
        return total;
    }
    double bestDischarge(const Plant& p) const
    {
        const QString widest = Ph.Tubes.last().Name;
        double best = 1e9;
        if (p.DischargeRiser <= 0)
            return dischargeDrop(p, Row{widest, QString(), QString()});
        const double q = Ph.dischargeFlow(p.totalKw(), p.Evap, p.Cond);
        for (const auto& t : Ph.Tubes) {
            const double bore = t.Bore / 1000;
            if (q / (M_PI * bore * bore / 4) >= hotGasLaw().metresPerSecond(t.Bore))
                best = std::min(best, dischargeDrop(p, Row{widest, t.Name, QString()}));
        }
        // No tube lifts the oil: the narrowest with a message.
        return best < 1e9 ? best : dischargeDrop(p, Row{widest, Ph.Tubes.first().Name, QString()});
    }

    // The air coolers a refusal names ("Air cooler 6/2 …"), by their own section numbers.
    static QVector<int> coolersNamedIn(const QString& message)
    {
        static const QRegularExpression named(QStringLiteral("Air cooler ([0-9]+)/"));
        QVector<int> out;
        for (auto it = named.globalMatch(message); it.hasNext();)
            out << it.next().captured(1).toInt();
        return out;
    }

    // A refusal names a route that cannot be held. `fullLoad`: the answer for the plant without
    // its partial load, when that one is sized; a partial load keeps its line.
    void checkRefusal(const Plant& p, const Answer& a, const QString& tag, const Answer* fullLoad = nullptr)
    {
        const double margin = p.Drop * (1 - kBudgetTolerance);
        if (a.Exit == 4) {
            const QVector<int> named = coolersNamedIn(a.Message);
            for (const int own : named) {
                QString witness;
                const double best = bestRoute(p, own, &witness, fullLoad);
                if (best < margin)
                    fail(QStringLiteral("refusal names a route that cannot be held"),
                         QStringLiteral("%1 refused air cooler %2, whose route loses %3 K of %4 K with %5 "
                                        "and a riser that lifts the oil (%6)")
                             .arg(tag)
                             .arg(own)
                             .arg(best, 0, 'f', 4)
                             .arg(p.Drop)
                             .arg(fullLoad ? QStringLiteral("the tubes of its full-load line") : QStringLiteral("the widest tubes"))
                             .arg(witness.isEmpty() ? QStringLiteral("no riser") : witness));
            }
            if (named.isEmpty() && a.Message.contains(QLatin1String("Hot-gas riser"), Qt::CaseInsensitive)) {
                const double best = bestDischarge(p);
                if (best < margin)
                    fail(QStringLiteral("refusal names a route that cannot be held"),
                         QStringLiteral("%1 refused the discharge line, which loses %2 K of %3 K with the widest tube")
                             .arg(tag)
                             .arg(best, 0, 'f', 4)
                             .arg(p.Drop));
            }
            return;
        }
        if (a.Exit != 3)
            return;
        // No tube large enough: the air coolers it names (or, naming none, some line) cannot be
        // held with the widest tube, on the suction or the liquid side.
        const QString widest = Ph.Tubes.last().Name;
        auto cannotHold = [&](const Leg& s, QString* figures) {
            const double suction = bestRoute(p, s.Own), liquid = liquidRoute(p, {}, s.Own, widest);
            *figures = QStringLiteral("suction %1 K of %2 K, liquid %3 kPa of %4 kPa with the widest tube")
                           .arg(suction, 0, 'f', 4)
                           .arg(p.Drop)
                           .arg(liquid, 0, 'f', 1)
                           .arg(pressureAvailable(p), 0, 'f', 1);
            return suction > margin || liquid > pressureAvailable(p) * (1 - kBudgetTolerance);
        };
        const QVector<int> named = coolersNamedIn(a.Message);
        for (const int own : named) {
            QString figures;
            if (const Leg* s = p.byOwn(own); s && !cannotHold(*s, &figures))
                fail(QStringLiteral("refusal names a route that cannot be held"),
                     QStringLiteral("%1 \"no tube large enough\" names air cooler %2: %3").arg(tag).arg(own).arg(figures));
        }
        if (!named.isEmpty() || bestDischarge(p) > margin)
            return;
        QString figures;
        for (const Leg& s : p.Sections)
            if (s.Cooler && cannotHold(s, &figures))
                return;
        fail(QStringLiteral("refusal names a route that cannot be held"),
             QStringLiteral("%1 \"no tube large enough\", yet every route, the discharge and the liquid line hold with the "
                            "widest tube")
                 .arg(tag));
    }

    // The sections checked for a tube larger than their routes need, and those found so.
    struct LeanCount {
        int Suction = 0, SuctionLarge = 0, Liquid = 0, LiquidLarge = 0;
    };
    static LeanCount& leanCount()
    {
        static LeanCount c;
        return c;
    }
    // The tube of the table next narrower than `name` (empty for the narrowest).
    QString narrowerThan(const QString& name) const
    {
        const int i = Ph.index(name);
        return i > 0 ? Ph.Tubes[i - 1].Name : QString();
    }
    // The widest tube of the sections that feed each section, on the suction or liquid line.
    QHash<int, double> widestFeeders(const Plant& p, const QMap<int, Row>& line) const
    {
        QHash<int, double> widest;
        for (const Leg& s : p.Sections)
            if (s.Link)
                widest[s.Link] = std::max(widest.value(s.Link), Ph.bore(line.value(s.Own).Tube));
        return widest;
    }
    double liquidSectionDrop(const Plant& p, const Leg& s, const QString& tube) const
    {
        const double q = Ph.mass(sectionKw(p, s.Own), p.Evap, p.Cond) / Ph.at(p.Cond).RhoL;
        return Ph.liquidDrop(q, tube, s.LiquidLength, p.Cond);
    }

    // No section needlessly large: none whose next narrower tube keeps every route through it
    // clearly within its budget (by the tolerance) while no section feeding it is wider and its
    // riser (both tubes of a pair) fits it. Suction routes within the design drop; liquid routes
    // within 45.25 kPa per 100 m of their length and within the pressure the plant has, with the
    // 2 kPa a section that is not an air cooler keeps.
    void checkNeedlesslyLarge(const Plant& p, const Answer& a, const QString& tag)
    {
        // The worst route through each section, as sized.
        QHash<int, double> worst, allowanceLeft, plantLeft;
        const double kPaPerM = 45.25 / 100;
        for (const Leg& c : p.Sections) {
            if (!c.Cooler)
                continue;
            const double drop = routeDrop(p, a, c.Own);
            double length = 0, friction = 0, heads = 0;
            for (const Leg* r : p.route(c.Own)) {
                length += r->LiquidLength;
                friction += liquidSectionDrop(p, *r, a.Liquid.value(r->Own).Tube);
                heads += Ph.at(p.Cond).RhoL * 9.80665 * r->LiquidRiser / 1000;
            }
            // The allowance with the static heads of the route's risers, what the route loses
            // without them.
            const double allowance = (kPaPerM * length + heads) * (1 - kBudgetTolerance) - friction;
            const double plant = pressureAvailable(p) * (1 - kBudgetTolerance) - liquidRoute(p, a.Liquid, c.Own);
            for (const Leg* r : p.route(c.Own)) {
                worst[r->Own] = std::max(worst.value(r->Own, -1e9), drop);
                allowanceLeft[r->Own] = std::min(allowanceLeft.value(r->Own, 1e9), allowance);
                plantLeft[r->Own] = std::min(plantLeft.value(r->Own, 1e9), plant);
            }
        }
        const QHash<int, double> suctionFeeders = widestFeeders(p, a.Suction), liquidFeeders = widestFeeders(p, a.Liquid);
        LeanCount& count = leanCount();
        for (const Leg& s : p.Sections) {
            if (!worst.contains(s.Own))
                continue;
            const Row& row = a.Suction.value(s.Own);
            ++count.Suction;
            const QString narrower = narrowerThan(row.Tube);
            const bool riserFits = !(s.Cooler && s.Riser > 0)
                || ((row.Riser.isEmpty() || Ph.bore(row.Riser) <= Ph.bore(narrower) + 1e-6)
                    && (row.Second.isEmpty() || Ph.bore(row.Second) <= Ph.bore(narrower) + 1e-6));
            if (!narrower.isEmpty() && riserFits && Ph.bore(narrower) >= suctionFeeders.value(s.Own) - 1e-6) {
                const double d = worst[s.Own] - suctionSectionDrop(p, s, row.Tube) + suctionSectionDrop(p, s, narrower);
                if (d < p.Drop * (1 - kBorderline) - 0.002) {
                    ++count.SuctionLarge;
                    fail(QStringLiteral("no section needlessly large"),
                         QStringLiteral("%1 suction %2 is %3, where %4 keeps its worst route at %5 K of %6 K")
                             .arg(tag)
                             .arg(s.Own)
                             .arg(row.Tube, narrower)
                             .arg(d, 0, 'f', 4)
                             .arg(p.Drop));
                }
            }
            const QString liquid = a.Liquid.value(s.Own).Tube;
            const QString narrowerLiquid = narrowerThan(liquid);
            ++count.Liquid;
            if (narrowerLiquid.isEmpty() || Ph.bore(narrowerLiquid) < liquidFeeders.value(s.Own) - 1e-6)
                continue;
            const double more = liquidSectionDrop(p, s, narrowerLiquid) - liquidSectionDrop(p, s, liquid);
            const double margin = s.Cooler ? 0.0 : 2.0;
            if (allowanceLeft[s.Own] - more >= margin && plantLeft[s.Own] - more >= margin) {
                ++count.LiquidLarge;
                fail(QStringLiteral("no section needlessly large"),
                     QStringLiteral("%1 liquid %2 is %3, where %4 leaves its routes %5 kPa of their allowance and %6 kPa "
                                    "of the plant's pressure")
                         .arg(tag)
                         .arg(s.Own)
                         .arg(liquid, narrowerLiquid)
                         .arg(allowanceLeft[s.Own] - more, 0, 'f', 2)
                         .arg(plantLeft[s.Own] - more, 0, 'f', 2));
            }
        }
    }

    // The riser air cooler `s` has within `tube` by the riser rule, from the riser `row` the run
    // gave it: its oil-return riser (the run's riser where that is narrower than its section,
    // else the widest tube that lifts the oil at full load, and at the partial load where there
    // is one, by these figures, at least as wide)
    // where the tube is as wide, else the tube itself (a narrower tube lifts what a wider one
    // lifts). A double riser stays as it is. `clearly`: a wider tube counts as lifting the oil
    // only where it does so by the tolerance (the engine's minimums are read off its tables and
    // may lie that much above these), as for a line that holds clearly.
    Row riserWithin(const Plant& p, const Leg& s, const Row& row, const QString& tube, bool clearly = false) const
    {
        Row r{tube, row.Riser, row.Second, 0};
        if (!s.Cooler || s.Riser <= 0 || row.Riser.isEmpty() || !row.Second.isEmpty())
            return r;
        QString oil = row.Riser;
        if (!(Ph.bore(row.Riser) < Ph.bore(row.Tube) - 1e-6))
            for (const auto& t : Ph.Tubes)
                if (t.Bore > Ph.bore(oil) && oilLifted(s.Kw, t.Name, p.Evap, clearly)
                    && (!(p.Partial > 0) || oilLifted(s.Kw * p.Partial, t.Name, p.PartialEvap, clearly)))
                    oil = t.Name;
        r.Riser = Ph.bore(tube) >= Ph.bore(oil) - 1e-6 ? oil : tube;
        return r;
    }

    // What the tubes of a line of `a` weigh (kg): each section's tube over its run, a suction
    // riser's height in its own tube or tubes.
    double lineWeight(const Plant& p, const Answer& a, bool suction) const
    {
        double kg = 0;
        for (const Leg& s : p.Sections) {
            const Row& row = (suction ? a.Suction : a.Liquid).value(s.Own);
            const int t = Ph.index(row.Tube);
            if (t < 0)
                return NAN;
            kg += Ph.Tubes[t].Weight * (suction ? s.Length - s.Riser : s.LiquidLength) + (suction ? riserWeight(s, row) : 0.0);
        }
        return kg;
    }

    // A deep comb's lines no more than kThinning heavier than the lightest line found exactly,
    // with nothing thinned, bounded or left out that could be lighter, each riser weighed by the
    // tube it takes there (`exactly`; else fronts 64 times finer): what the thinning of the
    // fronts, the bound and the tubes left untried cost together.
    // `most` in place of kThinning: the worst measured on shapes the search does not bring that close.
    static constexpr double kThinning = 0.003;
    void checkThinning(const Plant& p, const Answer& a, const Answer& reference, bool exactly, double most = kThinning)
    {
        const QString invariant = QStringLiteral("a deep comb at most %1 % heavier than the lightest").arg(most * 100);
        const QString how = exactly ? QStringLiteral("found exactly") : QStringLiteral("with fronts 64 times finer");
        if (reference.Exit != 0) {
            fail(invariant, QStringLiteral("%1: exit %2 %3").arg(how).arg(reference.Exit).arg(reference.Message.left(300)));
            return;
        }
        QStringList ratios;
        for (const bool suction : {true, false}) {
            const double kg = lineWeight(p, a, suction), least = lineWeight(p, reference, suction);
            ratios << QString::number(kg / least, 'f', 4);
            if (!(kg <= least * (1 + most) + 1e-6))
                fail(invariant, QStringLiteral("%1 tubes weigh %2 kg, %3 kg %4 (%5 %)")
                                    .arg(suction ? QStringLiteral("suction") : QStringLiteral("liquid"))
                                    .arg(kg, 0, 'f', 3)
                                    .arg(least, 0, 'f', 3)
                                    .arg(how)
                                    .arg((kg / least - 1) * 100, 0, 'f', 3));
        }
        qInfo().noquote() << QStringLiteral("seed %1 (%2 sections): suction and liquid %3 of the lightest %4")
                                 .arg(p.Seed)
                                 .arg(p.Sections.size())
                                 .arg(ratios.join(QStringLiteral(", ")), how);
    }

    // What an air cooler's suction riser weighs (kg): its height in each of its tubes.
    double riserWeight(const Leg& s, const Row& row) const
    {
        if (!s.Cooler || s.Riser <= 0)
            return 0;
        const auto perMetre = [&](const QString& name) {
            const int i = Ph.index(name);
            return i >= 0 ? Ph.Tubes[i].Weight : 0.0;
        };
        return s.Riser * (perMetre(row.Riser.isEmpty() ? row.Tube : row.Riser) + (row.Second.isEmpty() ? 0.0 : perMetre(row.Second)));
    }

    // A section whose riser is as wide as it is needlessly large where its next narrower tube,
    // with the riser narrowing with it, keeps its air cooler's route clearly within the design drop.
    void checkRiserNarrowsWithItsSection(const Plant& p, const Answer& a, const QString& tag)
    {
        for (const Leg& s : p.Sections) {
            const Row& row = a.Suction.value(s.Own);
            const QString narrower = narrowerThan(row.Tube);
            if (!s.Cooler || s.Riser <= 0 || row.Riser.isEmpty() || !row.Second.isEmpty() || narrower.isEmpty()
                || Ph.bore(row.Riser) <= Ph.bore(narrower) + 1e-6)
                continue; // no riser, a double one, or one that fits the narrower tube as it is
            bool feeds = false;
            for (const Leg& t : p.Sections)
                feeds |= t.Link == s.Own;
            if (feeds)
                continue;
            const Row within = riserWithin(p, s, row, narrower);
            const double d = routeDrop(p, a, s.Own, s.Own, &within);
            if (d < p.Drop * (1 - kBorderline) - 0.002) {
                ++leanCount().SuctionLarge;
                fail(QStringLiteral("no section needlessly large"),
                     QStringLiteral("%1 suction %2 is %3 with its riser %4, where %5 with the riser %6 keeps its route at %7 K of %8 K")
                         .arg(tag)
                         .arg(s.Own)
                         .arg(row.Tube, row.Riser, within.Tube, within.Riser)
                         .arg(d, 0, 'f', 4)
                         .arg(p.Drop));
            }
        }
    }

    // The lightest tubes of one line by a search over every tube of every section (small plants
    // only), the line never narrowing toward section 1: `weight[k][t]` the weight of section k
    // (in the order `order`, each after the one it feeds; `parent` its place or -1) in tube t,
    // `cost[c][k][t]` what it spends of criterion c there (NaN: it may not take the tube), and
    // `bound[c][k]` what each air cooler's route may spend of it. The least weight, or a negative
    // one when no assignment holds below `ceiling`.
    struct Search {
        QVector<int> Parent;
        QVector<QVector<double>> Weight;
        QVector<QVector<QVector<double>>> Cost;
        QVector<QVector<double>> Bound; // infinite for a section that is no air cooler
    };
    double lightestOf(const Search& s, double ceiling, QVector<int>* assignment = nullptr) const
    {
        const int n = int(s.Parent.size()), tubes = int(Ph.Tubes.size()), criteria = int(s.Cost.size());
        // What the sections above each may spend of each criterion at the most: the least any of
        // the routes below leaves them, each section below in its cheapest tube.
        QVector<QVector<double>> cap(criteria, QVector<double>(n, HUGE_VAL));
        for (int c = 0; c < criteria; ++c)
            for (int k = n - 1; k >= 0; --k) {
                cap[c][k] = std::min(cap[c][k], s.Bound[c][k]);
                if (s.Parent[k] >= 0) {
                    double cheapest = HUGE_VAL;
                    for (int t = 0; t < tubes; ++t)
                        if (!std::isnan(s.Cost[c][k][t]))
                            cheapest = std::min(cheapest, s.Cost[c][k][t]);
                    cap[c][s.Parent[k]] = std::min(cap[c][s.Parent[k]], cap[c][k] - cheapest);
                }
            }
        QVector<double> lightestRest(n + 1, 0.0);
        for (int k = n - 1; k >= 0; --k)
            lightestRest[k] = lightestRest[k + 1] + *std::min_element(s.Weight[k].cbegin(), s.Weight[k].cend());
        double best = ceiling;
        bool found = false;
        QVector<QVector<double>> spent(criteria, QVector<double>(n, 0.0));
        QVector<int> taken(n, 0);
        std::function<void(int, double)> search = [&](int k, double weight) {
            if (weight + lightestRest[k] >= best)
                return;
            if (k == n) {
                best = weight;
                found = true;
                if (assignment)
                    *assignment = taken;
                return;
            }
            for (int t = 0; t < tubes; ++t) {
                if (s.Parent[k] >= 0 && Ph.Tubes[t].Bore > Ph.Tubes[taken[s.Parent[k]]].Bore + 1e-6)
                    continue;
                bool holds = true;
                for (int c = 0; c < criteria && holds; ++c) {
                    const double cost = s.Cost[c][k][t];
                    spent[c][k] = (s.Parent[k] >= 0 ? spent[c][s.Parent[k]] : 0.0) + cost;
                    holds = !std::isnan(cost) && spent[c][k] <= cap[c][k];
                }
                if (!holds)
                    continue;
                taken[k] = t;
                search(k + 1, weight + s.Weight[k][t]);
            }
        };
        search(0, 0.0);
        return found ? best : -1;
    }

    // The plant's sections from section 1 outward, each after the one it feeds (`order`, as
    // places in p.Sections), and each section's place in that order by its own number. False
    // when some section does not lead to section 1.
    static bool fromSectionOne(const Plant& p, QVector<int>& order, QHash<int, int>& place)
    {
        const int n = int(p.Sections.size());
        for (int pass = 0; pass < n && order.size() < n; ++pass)
            for (int i = 0; i < n; ++i)
                if (!place.contains(p.Sections[i].Own) && (p.Sections[i].Link == 0 || place.contains(p.Sections[i].Link))) {
                    place.insert(p.Sections[i].Own, int(order.size()));
                    order << i;
                }
        return order.size() == n;
    }

    // Suction and liquid tubes each within 1.05 of the lightest that holds every route clearly
    // (every tube over its run, a suction riser's height in its own tube or tubes; by the
    // tolerance; the suction line with the riser rule, a wider riser only where it clearly
    // lifts the oil, the liquid line within its
    // allowance and the plant's pressure, each less the 2 kPa a route through a section that is
    // no air cooler keeps), on a plant small enough to search. The ratios go to `ratios`
    // (suction, liquid). With `floor` (the answer at full load of a plant sized with a partial
    // load), no section narrower than it is there: a partial load only widens the line.
    void checkLightest(const Plant& p, const Answer& a, const QString& tag, QVector<double> ratios[2],
                       const Answer* floor = nullptr)
    {
        const int n = int(p.Sections.size());
        if (n > 8)
            return;
        QVector<int> order;
        QHash<int, int> place;
        if (!fromSectionOne(p, order, place))
            return;
        const int tubes = int(Ph.Tubes.size());
        const double heads = Ph.at(p.Cond).RhoL * 9.80665 / 1000;
        for (const bool suction : {true, false}) {
            double given = 0;
            // The lightest within the bounds (`slack` 0) or clearly within them (`slack` the tolerance).
            const auto lightestWithin = [&](double slack, QVector<int>* lightest) {
                Search s;
                s.Parent.resize(n);
                s.Weight = QVector<QVector<double>>(n, QVector<double>(tubes));
                const int criteria = suction ? 1 : 2;
                s.Cost = QVector<QVector<QVector<double>>>(criteria, QVector<QVector<double>>(n, QVector<double>(tubes)));
                s.Bound = QVector<QVector<double>>(criteria, QVector<double>(n, HUGE_VAL));
                given = 0;
                for (int k = 0; k < n; ++k) {
                    const Leg& leg = p.Sections[order[k]];
                    const Row& row = (suction ? a.Suction : a.Liquid).value(leg.Own);
                    s.Parent[k] = leg.Link ? place.value(leg.Link) : -1;
                    const double length = suction ? leg.Length - leg.Riser : leg.LiquidLength;
                    given += Ph.Tubes[Ph.index(row.Tube)].Weight * length + (suction ? riserWeight(leg, row) : 0.0);
                    double least = 0; // a double riser fits its section
                    if (suction && !row.Second.isEmpty())
                        least = std::max(Ph.bore(row.Riser), Ph.bore(row.Second));
                    if (floor)
                        least = std::max(least, Ph.bore((suction ? floor->Suction : floor->Liquid).value(leg.Own).Tube));
                    for (int t = 0; t < tubes; ++t) {
                        const QString& tube = Ph.Tubes[t].Name;
                        s.Weight[k][t] = Ph.Tubes[t].Weight * length
                            + (suction ? riserWeight(leg, riserWithin(p, leg, row, tube, slack > 0)) : 0.0);
                        if (Ph.Tubes[t].Bore < least - 1e-6) {
                            for (int c = 0; c < criteria; ++c)
                                s.Cost[c][k][t] = NAN;
                            continue;
                        }
                        if (suction) {
                            s.Cost[0][k][t] = suctionSectionDrop(p, leg, tube)
                                + (leg.Cooler ? suctionRiserDrop(p, leg, riserWithin(p, leg, row, tube, slack > 0)) : 0.0);
                        } else {
                            const double drop = liquidSectionDrop(p, leg, tube);
                            s.Cost[0][k][t] = drop - 45.25 / 100 * leg.LiquidLength * (1 - slack);
                            s.Cost[1][k][t] = drop;
                        }
                    }
                    if (!leg.Cooler)
                        continue;
                    if (suction) {
                        s.Bound[0][k] = slack > 0 ? p.Drop * (1 - slack) - 0.002 : p.Drop;
                        continue;
                    }
                    double climb = 0;
                    bool throughFeeder = false;
                    for (const Leg* r : p.route(leg.Own)) {
                        climb += r->LiquidRiser;
                        throughFeeder |= !r->Cooler;
                    }
                    const double margin = throughFeeder ? 2.0 : 0.0;
                    s.Bound[0][k] = heads * climb * (1 - slack) - margin;
                    s.Bound[1][k] = (pressureAvailable(p) - heads * climb) * (1 - slack) - margin;
                }
                return lightestOf(s, given * (1 - 1e-9), lightest);
            };
            QVector<int> lightest;
            const double exact = lightestWithin(0, nullptr);
            ratios[suction ? 0 : 1] << (exact > 0 ? given / exact : 1.0);
            const double best = exact > 0 && given / exact > 1.05 ? lightestWithin(kBorderline, &lightest) : -1;
            const double ratio = best > 0 ? given / best : 1.0;
            if (ratio > 1.05) {
                QStringList sizes;
                for (int k = 0; k < n; ++k) {
                    const Leg& leg = p.Sections[order[k]];
                    const Row& row = (suction ? a.Suction : a.Liquid).value(leg.Own);
                    const QString tube = Ph.Tubes[lightest[k]].Name;
                    sizes << QStringLiteral("%1: %2 for %3").arg(leg.Own).arg(rowText(suction ? riserWithin(p, leg, row, tube, true) : Row{tube, {}, {}, 0}), rowText(row));
                }
                fail(QStringLiteral("no line much heavier than the lightest that holds"),
                     QStringLiteral("%1 %2 tubes weigh %3 kg, %4 times the lightest that holds (%5 kg: %6)")
                         .arg(tag, suction ? QStringLiteral("suction") : QStringLiteral("liquid"))
                         .arg(given, 0, 'f', 2)
                         .arg(ratio, 0, 'f', 3)
                         .arg(best, 0, 'f', 2)
                         .arg(sizes.join(QStringLiteral(", "))));
            }
        }
    }

    // The weight of the suction tubes of `a` (kg; the risers left out) against the lightest
    // suction tubes that keep every route within the design drop with the risers of `a`, each
    // riser within its section (with `noNarrowing`, no section narrower than one feeding it):
    // found by a search over every tube of every section (small plants only). 0 when the plant
    // is too large or no assignment holds.
    double weightOverLightest(const Plant& p, const Answer& a, bool noNarrowing) const
    {
        const int n = int(p.Sections.size());
        if (n > 8)
            return 0;
        const int tubes = int(Ph.Tubes.size());
        // Sections from section 1 outward (each after the one it feeds), and their drops.
        QVector<int> order;
        QHash<int, int> place;
        if (!fromSectionOne(p, order, place))
            return 0;
        QVector<QVector<double>> drop(n, QVector<double>(tubes));
        QVector<double> riser(n, 0.0), leastBore(n, 0.0), length(n);
        QVector<int> parent(n, -1);
        for (int k = 0; k < n; ++k) {
            const Leg& s = p.Sections[order[k]];
            const Row& row = a.Suction.value(s.Own);
            parent[k] = s.Link ? place.value(s.Link) : -1;
            length[k] = s.Length - s.Riser;
            if (s.Cooler && s.Riser > 0) {
                riser[k] = suctionRiserDrop(p, s, row);
                leastBore[k] = std::max(row.Riser.isEmpty() ? 0.0 : Ph.bore(row.Riser),
                                        row.Second.isEmpty() ? 0.0 : Ph.bore(row.Second));
            }
            for (int t = 0; t < tubes; ++t)
                drop[k][t] = suctionSectionDrop(p, s, Ph.Tubes[t].Name);
        }
        // The least any route below each section can lose (its sections in the widest tube).
        QVector<double> below(n, 0.0);
        for (int k = n - 1; k >= 0; --k)
            if (parent[k] >= 0)
                below[parent[k]] = std::max(below[parent[k]], below[k] + drop[k][tubes - 1] + riser[k]);
        double given = 0;
        for (int k = 0; k < n; ++k)
            given += Ph.Tubes[Ph.index(a.Suction.value(p.Sections[order[k]].Own).Tube)].Weight * length[k];
        double best = 1e18;
        QVector<double> above(n, 0.0);
        QVector<int> taken(n, 0);
        std::function<void(int, double)> search = [&](int k, double weight) {
            if (weight >= best)
                return;
            if (k == n) {
                best = weight;
                return;
            }
            const double before = parent[k] >= 0 ? above[parent[k]] : 0.0;
            for (int t = 0; t < tubes; ++t) {
                if (Ph.Tubes[t].Bore < leastBore[k] - 1e-6 || (noNarrowing && parent[k] >= 0 && t > taken[parent[k]]))
                    continue;
                taken[k] = t;
                above[k] = before + drop[k][t] + riser[k];
                if (above[k] + below[k] > p.Drop)
                    continue;
                search(k + 1, weight + Ph.Tubes[t].Weight * length[k]);
            }
        };
        search(0, 0.0);
        return best < 1e17 && best > 0 ? given / best : 0;
    }

    // No line narrowing toward the compressor or the receiver: a section is never narrower than
    // a section that feeds it (which carries no more than it).
    void checkNoNarrowing(const Plant& p, const Answer& a, const QString& tag)
    {
        for (const Leg& s : p.Sections) {
            if (!s.Link)
                continue;
            for (const bool suction : {true, false}) {
                const QMap<int, Row>& line = suction ? a.Suction : a.Liquid;
                const QString fed = line.value(s.Link).Tube, own = line.value(s.Own).Tube;
                if (Ph.bore(fed) < Ph.bore(own) - 1e-6)
                    fail(QStringLiteral("no line narrowing toward the compressor or receiver"),
                         QStringLiteral("%1 %2 %3 is %4 and feeds %5 of %6")
                             .arg(tag, suction ? QStringLiteral("suction") : QStringLiteral("liquid"))
                             .arg(s.Own)
                             .arg(own)
                             .arg(s.Link)
                             .arg(fed));
            }
        }
    }

    // Two rows that differ only where a tube choice at a budget boundary may flip: the route
    // drops through the section with either row lie within kBorderline of the design drop.
    bool borderline(const Plant& p, const Answer& a, int own, const Row& other) const
    {
        for (const Leg& s : p.Sections) {
            if (!s.Cooler)
                continue;
            bool through = false;
            for (const Leg* r : p.route(s.Own))
                through |= r->Own == own;
            if (!through)
                continue;
            for (const double d : {routeDrop(p, a, s.Own), routeDrop(p, a, s.Own, own, &other)})
                if (std::fabs(d - p.Drop) <= kBorderline * p.Drop + 0.002)
                    return true;
        }
        // A section is sized for its route to the compressor, at its own flow in the tube tried,
        // within what the sections between it and its air coolers leave: borderline where either
        // tube loses about that.
        const Leg* at = p.byOwn(own);
        if (!at)
            return false;
        double below = 1e9; // what the routes under the section leave it (its own riser aside)
        for (const Leg& s : p.Sections) {
            if (!s.Cooler)
                continue;
            const QVector<const Leg*> r = p.route(s.Own);
            double lost = 0;
            bool through = false;
            for (const Leg* x : r) {
                if (x->Own == own) {
                    through = true;
                    break;
                }
                lost += suctionSectionDrop(p, *x, a.Suction.value(x->Own).Tube);
                if (x->Cooler)
                    lost += suctionRiserDrop(p, *x, a.Suction.value(x->Own));
            }
            if (through)
                below = std::min(below, p.Drop - lost);
        }
        if (below > 1e8)
            return false;
        const double q = Ph.suctionFlow(sectionKw(p, own), p.Evap, p.Cond);
        // It also leaves the sections nearer the compressor what they lose in the widest tube.
        double aboveAtWidest = 0;
        for (const Leg* x : p.route(own))
            if (x->Own != own)
                aboveAtWidest += suctionSectionDrop(p, *x, Ph.Tubes.last().Name);
        for (const Row& row : {a.Suction.value(own), other}) {
            // A riser that takes its section's tube changes with it.
            const double left = below - (at->Cooler ? suctionRiserDrop(p, *at, row) : 0.0);
            double length = 0;
            for (const Leg* x : p.route(own))
                length += x->Length - x->Riser + Ph.bendsM(row.Tube, x->Bends);
            const double d = Ph.gasDrop(q, row.Tube, length, Ph.at(p.Evap).RhoV, p.Evap);
            const double leaves = left - suctionSectionDrop(p, *at, row.Tube);
            if (std::fabs(d - left) <= kBorderline * p.Drop + 0.002
                || (aboveAtWidest > 0 && std::fabs(leaves - aboveAtWidest) <= kBorderline * p.Drop + 0.002))
                return true;
        }
        return false;
    }
    // The liquid counterpart: a liquid tube choice at a boundary, where a route through the
    // section with either tube has about nothing left of its allowance (45.25 kPa per 100 m
    // and the static heads of its risers) or of the pressure the plant has, or the section
    // alone in either tube about the 2 kPa a section that is not an air cooler keeps.
    bool liquidBorderline(const Plant& p, const Answer& a, int own, const QString& other) const
    {
        const Leg* at = p.byOwn(own);
        if (!at)
            return false;
        for (const Leg& c : p.Sections) {
            if (!c.Cooler)
                continue;
            const QVector<const Leg*> route = p.route(c.Own);
            bool through = false;
            for (const Leg* r : route)
                through |= r->Own == own;
            if (!through)
                continue;
            for (const QString& tube : {a.Liquid.value(own).Tube, other}) {
                double length = 0, friction = 0, heads = 0;
                for (const Leg* r : route) {
                    length += r->LiquidLength;
                    friction += liquidSectionDrop(p, *r, r->Own == own ? tube : a.Liquid.value(r->Own).Tube);
                    heads += Ph.at(p.Cond).RhoL * 9.80665 * r->LiquidRiser / 1000;
                }
                const double allowance = 45.25 / 100 * length + heads;
                for (const double budget : {allowance, pressureAvailable(p)}) {
                    const double spent = budget == allowance ? friction : friction + heads;
                    if (std::fabs(budget - spent) <= kBorderline * budget + 2.0 + 0.01)
                        return true;
                }
            }
        }
        return false;
    }

    // Two double risers of air cooler `s` at a partial load that differ only in their second
    // tube, where either pair loses about what its aim allows: 5 % more than the full-load riser
    // `full` lost.
    bool pairAtItsAim(const Plant& p, const Leg& s, const Row& x, const Row& y, const Row& full) const
    {
        if (!s.Cooler || x.Tube != y.Tube || x.Riser != y.Riser || x.Second == y.Second)
            return false;
        const double aim = 1.05 * suctionRiserDrop(p, s, full);
        for (const Row& row : {x, y})
            if (std::fabs(suctionRiserDrop(p, s, row) - aim) <= kBorderline * aim + 1e-4)
                return true;
        return false;
    }
    bool sameRow(const Row& x, const Row& y) const { return x.Tube == y.Tube && x.Riser == y.Riser && x.Second == y.Second; }
    static QString rowText(const Row& r)
    {
        return r.Tube + (r.Riser.isEmpty() ? QString() : QStringLiteral(" riser ") + r.Riser)
            + (r.Second.isEmpty() ? QString() : QStringLiteral(" + ") + r.Second);
    }

    // `a` of plant `p` against `b` of the same plant otherwise stated (`numberOf` maps p's
    // section numbers to b's).
    // `fullLoad`, when given, answers the plant without its partial load (null without one): a
    // partial load keeps the line sized at full load, so a tube choice is judged borderline there.
    void checkSame(const QString& invariant, const Plant& p, const Answer& a, const Answer& b, const QMap<int, int>& numberOf,
                   const QString& how, const std::function<const Answer*()>& fullLoad = {})
    {
        if (a.Exit != b.Exit) {
            fail(invariant, QStringLiteral("%1: exit %2 as given, %3 %4 (%5)").arg(how).arg(a.Exit).arg(b.Exit).arg(how, b.Message.left(300)));
            return;
        }
        if (a.Exit != 0)
            return;
        bool allSame = true;
        for (const Leg& s : p.Sections) {
            const int o = numberOf.value(s.Own, s.Own);
            const Row& x = a.Suction.value(s.Own);
            const Row& y = b.Suction.value(o);
            if (!sameRow(x, y)) {
                allSame = false;
                const Answer* full = fullLoad ? fullLoad() : nullptr;
                if (!borderline(p, a, s.Own, y) && !(full && full->Exit == 0 && borderline(p, *full, s.Own, y))
                    && !(full && full->Exit == 0 && pairAtItsAim(p, s, x, y, full->Suction.value(s.Own))))
                    fail(invariant, QStringLiteral("%1: suction section %2 is %3 as given, %4 (%5 there)")
                                        .arg(how)
                                        .arg(s.Own)
                                        .arg(rowText(x), rowText(y))
                                        .arg(o));
            }
            const Row& lx = a.Liquid.value(s.Own);
            const Row& ly = b.Liquid.value(o);
            if (lx.Tube != ly.Tube) {
                allSame = false;
                if (!liquidBorderline(p, a, s.Own, ly.Tube))
                    fail(invariant, QStringLiteral("%1: liquid section %2 is %3 as given, %4 (%5 there)")
                                        .arg(how)
                                        .arg(s.Own)
                                        .arg(lx.Tube, ly.Tube)
                                        .arg(o));
            }
        }
        if (!sameRow(a.Discharge, b.Discharge)) {
            allSame = false;
            const double da = dischargeDrop(p, a.Discharge), db = dischargeDrop(p, b.Discharge);
            if (std::fabs(da - p.Drop) > kBorderline * p.Drop + 0.002 && std::fabs(db - p.Drop) > kBorderline * p.Drop + 0.002)
                fail(invariant, QStringLiteral("%1: discharge %2 as given, %3").arg(how, rowText(a.Discharge), rowText(b.Discharge)));
        }
        if (allSame && std::fabs(a.ChargeKg - b.ChargeKg) > 0.002 * a.ChargeKg + 0.01)
            fail(invariant, QStringLiteral("%1: the same sizes, total charge %2 kg as given, %3 kg")
                                .arg(how)
                                .arg(a.ChargeKg, 0, 'f', 3)
                                .arg(b.ChargeKg, 0, 'f', 3));
    }
};

} // namespace

class TestInvariants : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void independentFiguresAgreeWithTheTables();
    void generatedPlants();

private:
    TempProgramFolder m_folder;
    int m_projects = 0;
    QString m_keep;
    Answer run(const Plant& p)
    {
        const QString path = writeNumberedProject(m_folder, QStringLiteral("PLANT"), m_projects, recordsOf(p));
        Answer a = calculate(path);
        QFile::remove(path);
        return a;
    }
    void keep(const Plant& p, const QString& suffix)
    {
        QDir().mkpath(m_keep);
        // The refrigerant of the user goes beside the plants that use it: its table, for the
        // program folder that sizes them again.
        if (p.refrigerant().Number == 0 && !QFile::exists(m_keep + QStringLiteral("/R0021.TBL")))
            QFile::copy(m_folder.file(QStringLiteral("R0021.TBL")), m_keep + QStringLiteral("/R0021.TBL"));
        WriteSectionFile(m_keep + QStringLiteral("/plant-%1%2.dvf").arg(p.Seed).arg(suffix), recordsOf(p));
    }
};

void TestInvariants::initTestCase()
{
    QVERIFY2(CopyShippedTables(m_folder), "the shipped tables are not built");
    const ProgramFolderReport folder = PrepareSuiteProgramFolder();
    QVERIFY(folder.writable);
    // The refrigerant of the user: a copy of R-404A under its own name.
    QVERIFY(writeUserRefrigerant(m_folder, QStringLiteral("R0003.tbl"), QStringLiteral("R-404X"), -60, 60,
                                 QStringLiteral("R0021.TBL")));
    m_keep = qEnvironmentVariableIsSet("DUVALON_KEEP_PLANTS") ? qEnvironmentVariable("DUVALON_KEEP_PLANTS")
                                                               : QDir::currentPath() + QStringLiteral("/failing-plants");
}

void TestInvariants::independentFiguresAgreeWithTheTables()
{
    // The minimum riser capacities worked out here from the published velocities are those of
    // the copper oil-return tables (derived for the Type L bores), at the rows on whole degrees
    // Celsius; the bends of a size are those of the fittings tables.
    struct Case {
        int Ref;
        const char* Table;
    };
    for (const Case& c : {Case{2, "oilreturn_MTOESVRF_404.csv"}, Case{1, "oilreturn_MTOESVRF_134.csv"},
                          Case{5, "oilreturn_MTOESVRF_407.csv"}}) {
        const Physics ph(refrigerants()[c.Ref], 1);
        const Csv oil{QLatin1String(c.Table)};
        const QStringList sizes = {"7/8", "1 1/8", "1 3/8", "1 5/8", "2 1/8", "2 5/8", "3 1/8", "3 5/8", "4 1/8"};
        for (const int t : {-40, -15, 10}) {
            const double tf = t * 1.8 + 32;
            for (int k = 0; k < sizes.size(); ++k) {
                const double table = Figures::oilMinimum(oil, sizes[k], tf) * kKwPerTr;
                const double mine = ph.oilMinimumKw(ph.bore(sizes[k]), t);
                QVERIFY2(std::fabs(mine / table - 1) < 0.01,
                         qPrintable(QStringLiteral("%1 %2 at %3 C: %4 kW here, %5 kW in the table")
                                        .arg(QLatin1String(c.Table), sizes[k])
                                        .arg(t)
                                        .arg(mine)
                                        .arg(table)));
            }
        }
    }
}

void TestInvariants::generatedPlants()
{
    const int count = qEnvironmentVariableIsSet("DUVALON_PLANTS") ? qEnvironmentVariableIntValue("DUVALON_PLANTS")
                                                                  : kDefaultPlants;
    const quint64 first = qEnvironmentVariableIsSet("DUVALON_PLANT_SEED")
        ? quint64(qEnvironmentVariable("DUVALON_PLANT_SEED").toULongLong())
        : 1;
    // Beside the run of seeds, the plants that once failed where the run's seeds did not reach
    // (a double riser at full load whose oil-return riser left no second tube that holds the
    // route, and partial loads whose larger value was refused; trunks far heavier than their
    // routes needed and risers that did not narrow with their sections; a suction line judged
    // against a riser that only nearly lifts the oil; a refusal that also named a route the
    // widest tubes hold; a 3/8 hot-gas riser said to lift nothing though its gas moves fast
    // enough; a line sized with a partial load widened a step at a time where another section
    // bought its routes' drop for less; a section that is all riser but for a bend narrower than
    // its double riser, and the route of one with no fitting refused where a wider large riser
    // holds it): unless one plant is asked for.
    QVector<quint64> seeds;
    for (quint64 seed = first; seed < first + quint64(count); ++seed)
        seeds << seed;
    if (!qEnvironmentVariableIsSet("DUVALON_PLANT_SEED"))
        for (const quint64 kept : {408ull, 521ull, 707ull, 1172ull, 1398ull, 1838ull, 5135ull, 20506ull, 301679ull,
                                   301772ull, 301786ull, 301941ull, 3009266ull, 3012105ull, 5000511ull, 5000748ull})
            if (!seeds.contains(kept))
                seeds << kept;
    // Combs of main lines 20 to 499 deep (999 sections, the largest project), beside the generated shapes (DUVALON_COMBS=0 leaves
    // them out).
    if (!qEnvironmentVariableIsSet("DUVALON_COMBS") || qEnvironmentVariableIntValue("DUVALON_COMBS") != 0)
        for (const quint64 depth : {20, 45, 120, 499})
            seeds << kCombSeeds + depth;
    // Combs of short mains and air coolers on risers, against the lightest found exactly: with
    // the finer second search of long routes left out, the bound of the lightest line made 3 %
    // too tight, or a single riser weighed in its section's tube, one of them comes out 0.6 to
    // 1.9 % heavier (DUVALON_COMBS=0 leaves them out too).
    if (!qEnvironmentVariableIsSet("DUVALON_COMBS") || qEnvironmentVariableIntValue("DUVALON_COMBS") != 0)
        for (const quint64 depth : {20, 23, 27, 34, 38, 93})
            seeds << kRiserCombSeeds + depth;
    // Chains of headers with small air coolers that are all riser, against the lightest found
    // exactly: without the wider tube of no more weight tried, 10,241,011 comes out 1.2 %
    // heavier; without the wider tube near what a section may spend, 10,252,012 and 10,118,037
    // 44 % and 2.8 % (liquid); with the second search's fronts as coarse as 1/(2 × the depth)
    // and only past 32 sections, 10,163,039 and 10,027,026 0.9 %, and 10,311,017 (17 headers)
    // 1.2 %. The two worst measured beyond 0.3 % are held to kLooserChain (DUVALON_COMBS=0
    // leaves them out too; the sanitizers take the first two).
    if (!qEnvironmentVariableIsSet("DUVALON_COMBS") || qEnvironmentVariableIntValue("DUVALON_COMBS") != 0) {
#ifdef DUVALON_SANITIZED_BUILD
        const QVector<quint64> chains = {10241011, 10252012};
#else
        const QVector<quint64> chains = {10241011, 10252012, 10118037, 10163039, 10027026, 10311017, 10193033};
#endif
        seeds << chains;
#ifndef DUVALON_SANITIZED_BUILD
        seeds << kLooserChains;
#endif
    }
    // Plants with small air coolers under risers, a quarter as many, from the run's first seed
    // on (DUVALON_SMALL_COOLERS=0 leaves them out).
    if (!qEnvironmentVariableIsSet("DUVALON_SMALL_COOLERS") || qEnvironmentVariableIntValue("DUVALON_SMALL_COOLERS") != 0)
        for (quint64 seed = first; seed < first + quint64(std::max(1, count / 4)); ++seed)
            seeds << kSmallCoolerSeeds + seed;
    // Plants whose air coolers' sections are all riser, an eighth as many (DUVALON_ALL_RISERS=0
    // leaves them out).
    if (!qEnvironmentVariableIsSet("DUVALON_ALL_RISERS") || qEnvironmentVariableIntValue("DUVALON_ALL_RISERS") != 0)
        for (quint64 seed = first; seed < first + quint64(std::max(1, count / 8)); ++seed)
            seeds << kAllRiserSeeds + seed;
    QMap<QString, int> failedBy;
    QStringList report;
    int sized = 0;
    // DUVALON_LIGHTEST: the suction weight of each small plant sized without a partial load
    // over the lightest assignment that holds its routes.
    QVector<double> lightest[2]; // any assignment; none narrowing toward the compressor
    QVector<double> weightRatios[2]; // suction, liquid: over the lightest that holds
    QVector<double> partialRatios[2]; // the same for the lines sized with a partial load
    for (const quint64 seed : std::as_const(seeds)) {
        const Plant p = generate(seed);
        const Physics ph(p.refrigerant(), p.PipeFile);
        Checker c(p, ph);
        const Answer a = run(p);
        if (qEnvironmentVariableIsSet("DUVALON_WRITE_PLANTS")) {
            QDir().mkpath(qEnvironmentVariable("DUVALON_WRITE_PLANTS"));
            WriteSectionFile(qEnvironmentVariable("DUVALON_WRITE_PLANTS") + QStringLiteral("/plant-%1.dvf").arg(seed), recordsOf(p));
        }
        // The plant without its partial load, run when a check asks for it.
        std::optional<Answer> fullOfP;
        const auto fullLoad = [&]() -> const Answer* {
            if (!(p.Partial > 0))
                return nullptr;
            if (!fullOfP) {
                Plant none = p;
                none.Partial = 0;
                fullOfP = run(none);
            }
            return &*fullOfP;
        };
        if (a.Exit == 0) {
            ++sized;
            // A deep comb or a chain of headers is searched again for the lightest line exactly (a
            // main of more than 100 sections, a chain of more than 60 headers, with fronts 64 times
            // finer: its exact fronts take gigabytes).
            const bool chain = seed >= kHeaderChainSeeds;
            if (chain || (seed >= kCombSeeds && seed < kSmallCoolerSeeds && seed % kCombSeeds > 16)) {
                const bool exactly = chain ? seed % 1000 <= 60 : seed % kCombSeeds <= 100;
                const char* const variable = exactly ? "DUVALON_LIGHTEST_EXACT" : "DUVALON_LIGHTEST_FRONTS";
                qputenv(variable, exactly ? "1" : "64");
                const Answer reference = run(p);
                qunsetenv(variable);
                c.checkThinning(p, a, reference, exactly, kLooserChains.contains(seed) ? kLooserChain : Checker::kThinning);
            }
            c.checkCarriedCapacities(p, a, QStringLiteral("as given"));
            c.checkRisers(p, a, QStringLiteral("as given"));
            c.checkAllRiserShowsItsRiser(p, a, QStringLiteral("as given"));
            c.checkLiquidMargin(p, a, QStringLiteral("as given"));
            c.checkLiftNotes(p, a, QStringLiteral("as given"));
            c.checkBudgets(p, a, QStringLiteral("as given"));
            c.checkNoNarrowing(p, a, QStringLiteral("as given"));
            // With a partial load the line is the one sized at full load.
            if (!(p.Partial > 0)) {
                c.checkNeedlesslyLarge(p, a, QStringLiteral("as given"));
                c.checkRiserNarrowsWithItsSection(p, a, QStringLiteral("as given"));
                c.checkLightest(p, a, QStringLiteral("as given"), weightRatios);
            } else if (const Answer* full = fullLoad(); full->Exit == 0) {
                Plant none = p;
                none.Partial = 0;
                c.checkNeedlesslyLarge(none, *full, QStringLiteral("at full load"));
                c.checkRiserNarrowsWithItsSection(none, *full, QStringLiteral("at full load"));
                c.checkLightest(none, *full, QStringLiteral("at full load"), weightRatios);
            }
            // The line with the partial load (its double risers as they are, no section narrower
            // than at full load) weighed as well.
            if (p.Partial > 0)
                if (const Answer* full = fullLoad(); full->Exit == 0)
                    c.checkLightest(p, a, QStringLiteral("with the partial load"), partialRatios, full);
            if (!(p.Partial > 0) && qEnvironmentVariableIsSet("DUVALON_LIGHTEST"))
                for (const bool noNarrowing : {false, true})
                    if (const double ratio = c.weightOverLightest(p, a, noNarrowing); ratio > 0) {
                        lightest[noNarrowing] << ratio;
                        if (ratio > 1.1 && noNarrowing)
                            qInfo().noquote() << QStringLiteral("seed %1: suction %2 times the lightest").arg(seed).arg(ratio, 0, 'f', 3);
                    }
        } else if (a.Exit == 3 || a.Exit == 4) {
            Answer full;
            if (p.Partial > 0) {
                Plant none = p;
                none.Partial = 0;
                full = run(none);
            }
            c.checkRefusal(p, a, QStringLiteral("as given"), p.Partial > 0 && full.Exit == 0 ? &full : nullptr);
        } else {
            c.fail(QStringLiteral("plant accepted"), QStringLiteral("exit %1: %2").arg(a.Exit).arg(a.Message.left(400)));
        }
        // Numbered in another order.
        QMap<int, int> numberOf;
        if (p.Sections.size() > 2) {
            const Plant q = renumbered(p, 0x5151, &numberOf);
            const int before = c.Failures.size();
            c.checkSame(QStringLiteral("sizes independent of the numbering"), p, a, run(q), numberOf,
                        QStringLiteral("renumbered"), fullLoad);
            if (c.Failures.size() > before)
                keep(q, QStringLiteral("-renumbered"));
        }
        // Another capacity unit (odd seeds) or the other temperature scale (even seeds).
        {
            Plant q = p;
            if (seed % 2)
                q.Unit = 1 + (p.Unit + int(seed / 2 % 3)) % 4;
            else
                q.Fahrenheit = !p.Fahrenheit;
            const int before = c.Failures.size();
            c.checkSame(QStringLiteral("sizes independent of the units"), p, a, run(q), {},
                        seed % 2 ? QStringLiteral("in unit %1").arg(q.Unit)
                                 : QStringLiteral("in %1").arg(q.Fahrenheit ? QStringLiteral("F") : QStringLiteral("C")),
                        fullLoad);
            if (c.Failures.size() > before)
                keep(q, QStringLiteral("-units"));
        }
        // Partial loads: none, and a larger one.
        if (p.Partial > 0) {
            Plant none = p;
            none.Partial = 0;
            const Answer n = run(none);
            if (n.Exit == 0 && a.Exit == 0) {
                c.checkWidenedForThePartialLoad(p, a, n, QStringLiteral("as given"));
                c.checkKeepsItsFullLoadTubes(p, a, n, QStringLiteral("as given"));
                for (const Leg& s : p.Sections) {
                    if (ph.bore(a.Liquid.value(s.Own).Tube) > ph.bore(n.Liquid.value(s.Own).Tube) + 1e-6)
                        c.fail(QStringLiteral("partial load enlarges no section"),
                               QStringLiteral("liquid %1: %2 with the partial load, %3 without")
                                   .arg(s.Own)
                                   .arg(a.Liquid.value(s.Own).Tube, n.Liquid.value(s.Own).Tube));
                }
                if (ph.bore(a.Discharge.Tube) > ph.bore(n.Discharge.Tube) + 1e-6)
                    c.fail(QStringLiteral("partial load enlarges no section"),
                           QStringLiteral("discharge: %1 with the partial load, %2 without").arg(a.Discharge.Tube, n.Discharge.Tube));
            }
            Plant larger = p;
            larger.Partial = std::min(0.9, p.Partial + 0.05 + 0.5 * (0.9 - p.Partial) * ((seed * 7) % 10) / 10.0);
            if (larger.Partial > p.Partial + 1e-6) {
                const Answer l = run(larger);
                if (a.Exit == 0 && l.Exit != 0)
                    c.fail(QStringLiteral("a larger partial load sizes too"),
                           QStringLiteral("sized at %1 %, exit %2 at %3 %: %4")
                               .arg(p.Partial * 100, 0, 'f', 1)
                               .arg(l.Exit)
                               .arg(larger.Partial * 100, 0, 'f', 1)
                               .arg(l.Message.left(400)));
            }
        }
        // A plant whose air coolers' sections are all riser, sized with a partial load of 5 to 25 %
        // as well: their double risers for the partial load have small tubes narrower than the
        // full-load riser; every section with a run or a fitting of its own keeps its full-load
        // tube, as wide as its pair, and one that is all riser shows its pair's wider tube.
        if (seed >= kAllRiserSeeds && !(p.Partial > 0) && a.Exit == 0) {
            Plant q = p;
            q.Partial = 0.05 * double(1 + seed % 5);
            q.PartialEvap = p.Evap - 2;
            q.PartialCond = std::max(p.Cond - 2, q.PartialEvap + 20);
            const Answer b = run(q);
            const QString tag = QStringLiteral("with a partial load of %1 %").arg(q.Partial * 100, 0, 'f', 0);
            const int before = c.Failures.size();
            if (b.Exit == 0) {
                c.checkRisers(q, b, tag);
                c.checkAllRiserShowsItsRiser(q, b, tag);
                c.checkBudgets(q, b, tag);
                c.checkNoNarrowing(q, b, tag);
                c.checkKeepsItsFullLoadTubes(q, b, a, tag);
            } else if (b.Exit == 3 || b.Exit == 4) {
                c.checkRefusal(q, b, tag, &a);
            } else {
                c.fail(QStringLiteral("plant accepted"), QStringLiteral("%1: exit %2: %3").arg(tag).arg(b.Exit).arg(b.Message.left(400)));
            }
            if (c.Failures.size() > before)
                keep(q, QStringLiteral("-partial"));
        }
        // An air cooler more on header 1. Header 2's sections carry the flows they carried, but the
        // sections they share with header 1 carry more and may take other tubes, which leaves
        // header 2's routes more or less: its sections may change either way. What holds is that
        // the plant with the air cooler more is sized as soundly as any (or refused for a route
        // that cannot be held).
        bool twoHeaders = false;
        for (const Leg& s : p.Sections)
            twoHeaders |= s.Header == 2;
        if (twoHeaders && a.Exit == 0 && !p.Sections.first().Cooler) {
            Plant q = p;
            Leg s;
            for (const Leg& t : p.Sections)
                if (t.Cooler && t.Header == 1)
                    s = t;
            s.Own = int(q.Sections.size()) + 1;
            s.Kw = std::round((5 + double(seed % 37)) * 10) / 10;
            q.Sections << s;
            const Answer b = run(q);
            const QString tag = QStringLiteral("with an air cooler of %1 kW more on header 1").arg(s.Kw);
            const int before = c.Failures.size();
            if (b.Exit == 0) {
                c.checkRisers(q, b, tag);
                c.checkLiftNotes(q, b, tag);
                c.checkBudgets(q, b, tag);
                c.checkNoNarrowing(q, b, tag);
                if (!(q.Partial > 0)) {
                    c.checkNeedlesslyLarge(q, b, tag);
                    c.checkRiserNarrowsWithItsSection(q, b, tag);
                }
            } else if (b.Exit == 3 || b.Exit == 4) {
                Answer fullB;
                if (q.Partial > 0) {
                    Plant none = q;
                    none.Partial = 0;
                    fullB = run(none);
                }
                c.checkRefusal(q, b, tag, q.Partial > 0 && fullB.Exit == 0 ? &fullB : nullptr);
            } else {
                c.fail(QStringLiteral("plant accepted"), QStringLiteral("%1: exit %2: %3").arg(tag).arg(b.Exit).arg(b.Message.left(400)));
            }
            if (c.Failures.size() > before)
                keep(q, QStringLiteral("-cooler"));
        }
        if (!c.Failures.isEmpty()) {
            keep(p, QString());
            QString text = QStringLiteral("PLANT ") + p.describe();
            QSet<QString> invariants;
            for (const Failure& f : c.Failures) {
                text += QStringLiteral("\n  [") + f.Invariant + QStringLiteral("] ") + f.Figures;
                invariants << f.Invariant;
            }
            for (const QString& i : invariants)
                ++failedBy[i];
            report << text;
        }
    }
    for (const QString& r : report)
        qWarning().noquote() << r;
    QStringList summary;
    for (auto it = failedBy.begin(); it != failedBy.end(); ++it)
        summary << QStringLiteral("%1: %2 plants").arg(it.key()).arg(it.value());
    qInfo().noquote() << QStringLiteral("%1 plants (from seed %2), %3 sized as given").arg(seeds.size()).arg(first).arg(sized);
    const Checker::LeanCount& lean = Checker::leanCount();
    qInfo().noquote() << QStringLiteral("needlessly large: %1 of %2 suction sections, %3 of %4 liquid sections")
                             .arg(lean.SuctionLarge)
                             .arg(lean.Suction)
                             .arg(lean.LiquidLarge)
                             .arg(lean.Liquid);
    bool heavyOnAverage = false;
    for (const int set : {0, 1, 2, 3}) {
        const int line = set % 2;
        const QVector<double>& ratios = set < 2 ? weightRatios[line] : partialRatios[line];
        if (ratios.isEmpty())
            continue;
        double sum = 0;
        for (const double r : ratios)
            sum += r;
        const QString name = QString(line == 0 ? QStringLiteral("suction") : QStringLiteral("liquid"))
            + (set < 2 ? QString() : QStringLiteral(" with a partial load"));
        qInfo().noquote() << QStringLiteral("%1 weight over the lightest that holds: mean %2, most %3 (%4 plants)")
                                 .arg(name)
                                 .arg(sum / ratios.size(), 0, 'f', 4)
                                 .arg(*std::max_element(ratios.cbegin(), ratios.cend()), 0, 'f', 4)
                                 .arg(ratios.size());
        // Over many plants the lines come out within 0.5 % of the lightest on average.
        if (ratios.size() >= 50 && sum / ratios.size() > 1.005) {
            heavyOnAverage = true;
            summary << QStringLiteral("%1 weight over the lightest: mean %2 over %3 plants, more than 1.005")
                           .arg(name)
                           .arg(sum / ratios.size(), 0, 'f', 4)
                           .arg(ratios.size());
        }
    }
    for (const bool noNarrowing : {false, true}) {
        const QVector<double>& ratios = lightest[noNarrowing];
        if (ratios.isEmpty())
            continue;
        double sum = 0;
        for (const double r : ratios)
            sum += r;
        qInfo().noquote() << QStringLiteral("suction weight over the lightest that holds%1: mean %2, most %3 (%4 plants)")
                                 .arg(noNarrowing ? QStringLiteral(" and never narrows") : QString())
                                 .arg(sum / ratios.size(), 0, 'f', 4)
                                 .arg(*std::max_element(ratios.cbegin(), ratios.cend()), 0, 'f', 4)
                                 .arg(ratios.size());
    }
    QVERIFY2(report.isEmpty() && !heavyOnAverage,
             qPrintable(QStringLiteral("failing plants (written to %1):\n").arg(m_keep) + summary.join(QLatin1Char('\n'))));
}

int main(int argc, char** argv)
{
    ProgramFoldersInMemory();
    QCoreApplication app(argc, argv);
    TestInvariants test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_invariants.moc"
