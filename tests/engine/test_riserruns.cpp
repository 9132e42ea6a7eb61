// Suction risers as duvalon-calc sizes them with the shipped tables, each case checked
// against figures worked out here from the CSV tables of data/tables (the same sources):
// Darcy–Weisbach with Churchill's friction factor for every tube printed, the flows from
// the refrigerant's enthalpies, the oil-return table for the riser sizes.

#include "calcruns.h"

#include "engine/conversions.h"

#include <QMetaMethod>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cstdio>

using namespace calcruns;

namespace {

// The riser sizes of the oil rules, smallest first.
const QStringList kRiserSizes = {"3/8", "1/2", "5/8", "3/4", "7/8", "1 1/8", "1 3/8", "1 5/8",
                                 "2 1/8", "2 5/8", "3 1/8", "3 5/8", "4 1/8", "5 1/8", "6 1/8", "8 1/8"};

// The largest riser that returns the oil at `tr` TR at `tF` °F (the smallest where none does).
QString largestReturning(const RiserFigures& fig, double tr, double tF)
{
    QString best = kRiserSizes.first();
    for (const QString& size : kRiserSizes)
        if (fig.tubeRow(size) >= 0 && tr >= fig.oilMinimum(size, tF) - 1e-9)
            best = size;
    return best;
}

double areaOf(const RiserFigures& fig, const QString& size)
{
    return std::pow(fig.bore(size), 2) * kPi / 4;
}

// The riser sizes of the table ordered by how near their cross-section is to `area`.
QStringList nearestByArea(const RiserFigures& fig, double area)
{
    QStringList sizes;
    for (const QString& size : kRiserSizes)
        if (fig.tubeRow(size) >= 0)
            sizes << size;
    std::stable_sort(sizes.begin(), sizes.end(), [&](const QString& a, const QString& b) {
        return std::fabs(areaOf(fig, a) - area) < std::fabs(areaOf(fig, b) - area);
    });
    return sizes;
}

// Of `sizes`, the first that, as the second tube beside `first` carrying `flowM3h` (`tr` TR)
// at full load, returns the oil at its share (at `tF` °F) and keeps the pair's drop within
// `limit` K: "" when none does.
QString firstSecondTubeWithin(const RiserFigures& fig, const QStringList& sizes, const QString& first, double flowM3h,
                              double tr, double height, int bends, double tF, double limit)
{
    for (const QString& size : sizes) {
        double share = 0;
        const double pair = fig.riserDrop(flowM3h, first, size, height, bends, -10, &share);
        if (tr * (1 - share) >= fig.oilMinimum(size, tF) && pair <= limit)
            return size;
    }
    return QString();
}

// The figures of R-404A.
RiserFigures r404a()
{
    return RiserFigures(QStringLiteral("R-404A"), QStringLiteral("refrigerant_R0003_R404A.csv"),
                   QStringLiteral("oilreturn_MTOESVRF_404.csv"));
}

// The records of `p`, each carrying the partial load of `partialKw` at `evap`/`cond` °C (0 kW:
// none entered), every suction riser with `bends` 90° bends of its own.
QVector<SectionRecord> riserRecords(const Project& p, double partialKw, float evap, float cond, int bends = 0)
{
    QVector<SectionRecord> recs = workRecords(p);
    for (SectionRecord& r : recs) {
        r.MinCapacity = float(partialKw);
        r.MinEvapTemp = partialKw > 0 ? evap : 0;
        r.MinCondTemp = partialKw > 0 ? cond : 0;
        if (r.LineName == QLatin1String("SUCTION") && r.RiserLength > 0)
            r.RCorners90 = qint16(bends);
    }
    return recs;
}

// The discharge line of `recs` rises `length` m with `bends` 90° bends of its own.
void setDischargeRiser(QVector<SectionRecord>& recs, float length, int bends = 0)
{
    for (SectionRecord& r : recs) {
        if (r.LineName == QLatin1String("DISCHARGE")) {
            r.RiserLength = length;
            r.RCorners90 = qint16(bends);
        }
    }
}

} // namespace

class TestRiserRuns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init()
    {
        if (enginefx::OutsideSanitizerSample())
            QSKIP("a case the sanitizer build leaves to the optimised build");
    }
    void smallRisers_data();
    void smallRisers();
    void partialLoadRisers_data();
    void partialLoadRisers();
    void allRiserSection_data();
    void allRiserSection();
    void allRiserSectionNarrowsWithItsRiser_data();
    void allRiserSectionNarrowsWithItsRiser();
    void allRiserSectionWithADoubleRiser_data();
    void allRiserSectionWithADoubleRiser();
    void hotGasRiser_data();
    void hotGasRiser();
    void hotGasRiserByTable();
    void hotGasRiserBelowTheTable_data();
    void hotGasRiserBelowTheTable();
    void linesNoTubeCanHold_data();
    void linesNoTubeCanHold();
    void doubleRisersAtEveryPartialLoad();
    void fullLoadRiserWithinItsSection_data();
    void fullLoadRiserWithinItsSection();
    void hotGasRiserTableUnreadable();
    void mainLineRiser_data();
    void mainLineRiser();
    void smallCoolersAtPartialLoad_data();
    void smallCoolersAtPartialLoad();
    void partialLoadKeepsTheLine_data();
    void partialLoadKeepsTheLine();
    void publishedDoubleRiser_data();
    void publishedDoubleRiser();
    void routesThatCannotHoldTheDesignDrop_data();
    void routesThatCannotHoldTheDesignDrop();
    void steelRisersByTheirOwnBores_data();
    void steelRisersByTheirOwnBores();
    void steelDoubleRisersByTheirOwnBores();
    void hotGasRiserAlikeInEveryUnit_data();
    void hotGasRiserAlikeInEveryUnit();
    void smallCopperRisersByTheirOwnBores_data();
    void smallCopperRisersByTheirOwnBores();
    void risersThatLiftNothing_data();
    void risersThatLiftNothing();

private:
    TempProgramFolder m_folder;
    int m_projects = 0;
    // What duvalon-calc printed for each project file run so far, by its bytes: a plant that
    // several cases check (a case and its plant without the partial load) is sized once.
    QHash<QByteArray, Output> m_sized;
    QString writeProject(const QVector<SectionRecord>& recs)
    {
        return writeNumberedProject(m_folder, QStringLiteral("RISER"), m_projects, recs);
    }
    // duvalon-calc on `recs`, written as the next project.
    Output run(const QVector<SectionRecord>& recs)
    {
        const QString project = writeProject(recs);
        QFile f(project);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (const auto it = m_sized.constFind(bytes); !bytes.isEmpty() && it != m_sized.constEnd())
            return *it;
        const Output out = runCalc(m_folder, project);
        if (!bytes.isEmpty())
            m_sized.insert(bytes, out);
        return out;
    }
};

void TestRiserRuns::initTestCase()
{
    QVERIFY2(QFile::exists(programDir() + QStringLiteral("/duvalon-calc")), "duvalon-calc is not built");
    QVERIFY2(CopyShippedTables(m_folder), "the shipped tables are not built");
}

void TestRiserRuns::smallRisers_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<double>("kw");
    QTest::newRow("R-404A 1 kW") << QStringLiteral("R-404A") << 1.0;
    QTest::newRow("R-404A 2 kW") << QStringLiteral("R-404A") << 2.0;
    QTest::newRow("R-404A 3 kW") << QStringLiteral("R-404A") << 3.0;
    QTest::newRow("R-134a 1.5 kW") << QStringLiteral("R-134a") << 1.5;
}

void TestRiserRuns::smallRisers()
{
    // One air cooler, 5 m of line with a 3 m riser, −10/40 °C, 1 K: the riser's drop is its
    // own tube's, and the route loses no more than the design drop.
    QFETCH(QString, refrigerant);
    QFETCH(double, kw);
    const bool r134a = refrigerant == QLatin1String("R-134a");
    const RiserFigures fig(refrigerant,
                      r134a ? QStringLiteral("refrigerant_R0002_R134a.csv") : QStringLiteral("refrigerant_R0003_R404A.csv"),
                      r134a ? QStringLiteral("oilreturn_MTOESVRF_134.csv") : QStringLiteral("oilreturn_MTOESVRF_404.csv"));
    Project p;
    p.Refrigerant = refrigerant;
    Section s{1, QStringLiteral("COM"), float(kw), true, 5, 3};
    p.Suction = {s};
    const Output out = run(workRecords(p));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    QVERIFY(out.Suction.count(QStringLiteral("1/COM")));
    const Printed& c = out.Suction.at(QStringLiteral("1/COM"));
    QVERIFY(!c.Riser.isEmpty());
    const double q = fig.flow(kw, -10, 40);
    const double route = fig.drop(q, c.Tube, 2, -10) + fig.riserDrop(q, c.Riser, QString(), 3, 0, -10);
    QVERIFY2(route <= 1.0 + 2e-3, qPrintable(describe(c.Tube + QStringLiteral(" / riser ") + c.Riser, route)));
    // The drop left printed is that real drop's remainder.
    QVERIFY2(std::fabs((1.0 - route) - c.DropLeft) <= 3e-3, qPrintable(describe(QStringLiteral("left"), c.DropLeft)));
    // The riser returns the oil at full load.
    QVERIFY(trOf(kw) >= fig.oilMinimum(c.Riser, 14.0) - 1e-6);
}

void TestRiserRuns::partialLoadRisers_data()
{
    QTest::addColumn<double>("kw");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("bends");
    QTest::addColumn<double>("design");
    QTest::addColumn<double>("ratio"); // the partial load's share of the total
    for (double kw : {8.0, 20.0, 40.0, 80.0})
        for (double h : {3.0, 6.0, 10.0})
            for (int bends : {0, 4})
                QTest::addRow("2 x %g kW, %g m riser, %d bends", kw, h, bends) << kw << h << bends << 1.0 << 0.5;
    // Tight design drops, where one riser cannot both return the oil at the partial load and
    // keep within the drop at full load.
    for (double kw : {8.0, 20.0, 40.0, 80.0})
        for (double design : {0.3, 0.2})
            QTest::addRow("2 x %g kW, 10 m riser, 8 bends, %g K", kw, design) << kw << 10.0 << 8 << design << 0.5;
    // Drops so tight that even two tubes lose too much: the project is not sized, and the run
    // says which routes cannot hold the design drop.
    QTest::addRow("2 x 20 kW, 10 m riser, 8 bends, 0.15 K") << 20.0 << 10.0 << 8 << 0.15 << 0.5;
    QTest::addRow("2 x 8 kW, 10 m riser, 8 bends, 0.1 K") << 8.0 << 10.0 << 8 << 0.1 << 0.5;
    // Small partial loads: a riser that returns the oil at 10 or 20 % of the load loses so
    // much at full load that no tube of the rest of the route makes up for it; the plant is
    // still sized, with a second tube beside it.
    for (double kw : {8.0, 20.0})
        for (double ratio : {0.1, 0.2})
            QTest::addRow("2 x %g kW, 3 m riser, partial load %g", kw, ratio) << kw << 3.0 << 0 << 1.0 << ratio;
}

void TestRiserRuns::partialLoadRisers()
{
    // Section 1 (10 m) fed by two air coolers of `kw` each (10 m, each with a riser of
    // `height` with `bends` bends of its own), −10/40 °C, the design drop `design`; a partial
    // load of `ratio` times the total at −15 °C.
    QFETCH(double, kw);
    QFETCH(double, height);
    QFETCH(int, bends);
    QFETCH(double, design);
    QFETCH(double, ratio);
    const RiserFigures fig = r404a();
    Project p;
    p.Drop = float(design);
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 10, 0},
                 {2, QStringLiteral("1"), float(kw), true, 10, float(height)},
                 {3, QStringLiteral("1"), float(kw), true, 10, float(height)}};
    const Output out = run(riserRecords(p, 2 * kw * ratio, -15, 35, bends));
    if (design < 0.2) {
        QCOMPARE(out.ExitCode, 4);
        QVERIFY2(out.Err.contains(QStringLiteral("\nAir cooler 2/1: riser ")), qPrintable(out.Err));
        QVERIFY(out.Err.contains(QStringLiteral("\nAir cooler 3/1: riser ")));
        return;
    }
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    QCOMPARE(int(out.Suction.size()), 3); // every suction line with its ten fields
    // The same project without the partial load: the full-load risers.
    const Output without = run(riserRecords(p, 0, 0, 0, bends));
    QVERIFY2(without.ExitCode == 0, qPrintable(without.Err));
    const Printed& s1 = out.Suction.at(QStringLiteral("1/COM"));
    const double q1 = fig.flow(2 * kw, -10, 40), q = fig.flow(kw, -10, 40);
    for (const QString& name : {QStringLiteral("2/1"), QStringLiteral("3/1")}) {
        const Printed& c = out.Suction.at(name);
        const QString where = name + QStringLiteral(": ") + c.Tube + QStringLiteral(" riser ") + c.Riser
            + QStringLiteral(" + ") + c.Second;
        QVERIFY2(!c.Riser.isEmpty(), qPrintable(where));
        // The first riser returns the oil at the partial load (its share of the capacity,
        // 5 °F), or is the smallest tube of the table where none does.
        QVERIFY2(trOf(kw * ratio) >= fig.oilMinimum(c.Riser, 5.0) - 1e-6
                     || c.Riser == fig.Tubes.text(0, QStringLiteral("NomiDiameter")),
                 qPrintable(where));
        // The route at full load, with the riser printed, within the design drop; the drop
        // left printed is what it leaves.
        const double straight = fig.drop(q1, s1.Tube, 10, -10) + fig.drop(q, c.Tube, 10 - height, -10);
        double share = 0;
        const double route = straight + fig.riserDrop(q, c.Riser, c.Second, height, bends, -10, &share);
        QVERIFY2(route <= design + 2e-3, qPrintable(describe(where, route)));
        QVERIFY2(std::fabs((design - route) - c.DropLeft) <= 3e-3,
                 qPrintable(describe(where + QStringLiteral(" left ") + QString::number(c.DropLeft), design - route)));
        // The partial load makes no section more than one size larger.
        for (const QString& section : {QStringLiteral("1/COM"), name})
            QVERIFY2(fig.tubeRow(out.Suction.at(section).Tube) <= fig.tubeRow(without.Suction.at(section).Tube) + 1,
                     qPrintable(section + QStringLiteral(" ") + out.Suction.at(section).Tube));
        // The full-load riser, as the line sized without the partial load has it (its first
        // tube where that line already needed a pair).
        const QString full = without.Suction.at(name).Riser;
        if (c.Second.isEmpty()) {
            // One riser only where the partial-load riser is as wide as the full-load one.
            QVERIFY2(fig.tubeRow(c.Riser) >= fig.tubeRow(full), qPrintable(where + QStringLiteral(" full ") + full));
            continue;
        }
        // A double riser: the pair has at least about the full-load riser's cross-section
        // (the second tube the nearest size to what the first lacks, or larger where the
        // nearest does not return the oil or the route needs it) ...
        if (full != c.Riser) {
            const QStringList nearest = nearestByArea(fig, areaOf(fig, full) - areaOf(fig, c.Riser));
            QVERIFY2(fig.tubeRow(c.Second) >= fig.tubeRow(nearest.first()) - 1,
                     qPrintable(where + QStringLiteral(" full ") + full));
        }
        // ... and the large tube returns the oil at its share of the full load (14 °F); the small
        // one lifts it at the partial load (above).
        QVERIFY2(trOf(kw) * (1 - share) >= fig.oilMinimum(c.Second, 14.0) - 1e-3, qPrintable(describe(where, share)));
        // The charge counts both tubes over the riser's height.
        const double tubeArea = fig.Tubes.num(fig.tubeRow(c.Tube), QStringLiteral("PipeArea_mm2"));
        const double riserArea = (std::pow(fig.bore(c.Riser), 2) + std::pow(fig.bore(c.Second), 2)) * kPi / 4;
        const double grams = ((10 - height) * tubeArea + height * riserArea) * 1000 * 1e-9
            * fig.at(-10, "VapDensity_kg_m3") * 1000;
        QVERIFY2(std::fabs(grams - c.Charge) <= 0.1 + 1e-3 * grams, qPrintable(describe(where, grams)));
    }
}

void TestRiserRuns::allRiserSection_data()
{
    QTest::addColumn<double>("kw");
    QTest::addColumn<double>("partial"); // the partial load's share (0: none)
    QTest::newRow("8 kW") << 8.0 << 0.0;
    QTest::newRow("20 kW") << 20.0 << 0.0;
    QTest::newRow("20 kW, partial load 0.5") << 20.0 << 0.5;
}

void TestRiserRuns::allRiserSection()
{
    // An air cooler whose whole 4 m section is its riser, without fittings of its own, beside
    // another air cooler behind 10 m of section 1: its tube is its riser's, with the velocity of its flow there, never
    // the smallest tube of the table with a velocity it does not have.
    QFETCH(double, kw);
    QFETCH(double, partial);
    const RiserFigures fig = r404a();
    Project p;
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 10, 0},
                 {2, QStringLiteral("1"), float(kw), true, 4, 4},
                 {3, QStringLiteral("1"), float(kw), true, 10, 0}};
    const Output out = run(riserRecords(p, 2 * kw * partial, -15, 35));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed& c = out.Suction.at(QStringLiteral("2/1"));
    QVERIFY(!c.Riser.isEmpty());
    // The wider tube of a pair.
    QCOMPARE(c.Tube, !c.Second.isEmpty() && fig.bore(c.Second) > fig.bore(c.Riser) ? c.Second : c.Riser);
    double area = std::pow(fig.bore(c.Riser) / 1000, 2);
    if (!c.Second.isEmpty())
        area += std::pow(fig.bore(c.Second) / 1000, 2);
    const double v = 4 * fig.flow(kw, -10, 40) / area / kPi / 3600;
    QVERIFY2(std::fabs(c.Velocity - v) <= 0.011, qPrintable(describe(c.Riser, v)));
}

void TestRiserRuns::allRiserSectionNarrowsWithItsRiser_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<int>("unit");        // the capacity unit: 1 RT, 2 kcal/h, 3 kW, 4 Btu/h
    QTest::addColumn<bool>("fahrenheit"); // the temperatures and the drop stored in °F
    QTest::addColumn<QStringList>("tubes"); // of sections 1, 2 and 3 (2 and 3 rise their whole length)
    // The tubes as tests/data/engine/lightcheck.py works them out from the data sources (the
    // lightest that hold, an exhaustive search): the all-riser sections take the tubes their
    // risers take, e.g. R-717 2 1/2 where 4 and 3 were left before (the riser weighed nothing).
    const QStringList ammonia = {"5", "2 1/2", "2 1/2"};
    const QStringList r507 = {"2 1/8", "7/8", "1 1/8"};
    for (int unit : {3, 1, 2, 4}) {
        QTest::addRow("R-717 steel, unit %d", unit) << "R-717" << unit << false << ammonia;
        QTest::addRow("R-507A copper, unit %d", unit) << "R-507A" << unit << false << r507;
    }
    // At 0.9 K the section of 150 kW keeps 3: in 2 1/2 its route would lose 0.93 K.
    QTest::addRow("R-717 steel, F") << "R-717" << 3 << true << QStringList{"5", "3", "2 1/2"};
    QTest::addRow("R-507A copper, RT, F") << "R-507A" << 1 << true << r507;
}

void TestRiserRuns::allRiserSectionNarrowsWithItsRiser()
{
    // Air coolers a floor above their header: sections that are all riser. R-717 on steel,
    // −30/+35 °C, 0.97 K (0.9 K in °F, whose text is the same kelvin): a main of 100 m to two
    // sections rising their whole 10 m, of 150 and 100 kW. R-507A on copper, −10/+40 °C, 1.5 K:
    // a main of 80 m to a section rising its whole 7 m at 10 kW and to an air cooler of 12 kW
    // behind 15 m. A section that is all riser weighs as its riser, so it narrows with it while
    // its route keeps within the design drop: in the next narrower tube (its riser with it) its
    // route would lose more than the design drop, worked out here.
    QFETCH(QString, refrigerant);
    QFETCH(int, unit);
    QFETCH(bool, fahrenheit);
    QFETCH(QStringList, tubes);
    const bool ammonia = refrigerant == QLatin1String("R-717");
    const RiserFigures fig = ammonia ? RiserFigures(refrigerant, QStringLiteral("refrigerant_R0007_R717.csv"),
                                                    QStringLiteral("oilreturn_MTOESVRF_717.csv"),
                                                    QStringLiteral("tube_0003_steel_sch40.csv"),
                                                    QStringLiteral("fittings_steel.csv"))
                                     : RiserFigures(refrigerant, QStringLiteral("refrigerant_R0004_R507A.csv"),
                                                    QStringLiteral("oilreturn_MTOESVRF_507.csv"));
    const int evap = ammonia ? -30 : -10, cond = ammonia ? 35 : 40;
    const double design = ammonia ? (fahrenheit ? 0.9 : 0.97) : 1.5;
    const QVector<double> kw = ammonia ? QVector<double>{150, 100} : QVector<double>{10, 12};
    const QVector<double> length = ammonia ? QVector<double>{100, 10, 10} : QVector<double>{80, 7, 15};
    const QVector<double> riser = ammonia ? QVector<double>{0, 10, 10} : QVector<double>{0, 7, 0};
    const auto temp = [&](double c) { return float(fahrenheit ? c * 1.8 + 32 : c); };
    Project p;
    p.Refrigerant = refrigerant;
    p.PipeFile = ammonia ? 3 : 1;
    p.Evap = temp(evap);
    p.Cond = temp(cond);
    p.Drop = float(fahrenheit ? design * 1.8 : design);
    p.CapacityUnit = qint16(unit);
    p.TempUnit = fahrenheit ? 2 : 1;
    const float factor = CapacityFactor(3, unit);
    p.Suction = {{1, QStringLiteral("COM"), 0, false, float(length[0]), 0},
                 {2, QStringLiteral("1"), float(kw[0]) * factor, true, float(length[1]), float(riser[1])},
                 {3, QStringLiteral("1"), float(kw[1]) * factor, true, float(length[2]), float(riser[2])}};
    const Output out = run(workRecords(p));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    QStringList printed;
    for (const char* name : {"1/COM", "2/1", "3/1"})
        printed << out.Suction.at(QString::fromLatin1(name)).Tube;
    QCOMPARE(printed, tubes);
    // The drop (K) of the route of air cooler `at` (1 or 2) with its section in `tube`, its
    // riser the printed one or, with `narrowed`, the tube itself.
    const QString main = printed[0];
    const double all = kw[0] + kw[1];
    const auto route = [&](int at, const QString& tube, bool narrowed) {
        const Printed& own = out.Suction.at(QStringLiteral("%1/1").arg(at + 2));
        const double q = fig.flow(kw[at], evap, cond);
        double d = fig.drop(fig.flow(all, evap, cond), main, length[0], evap) + fig.drop(q, tube, length[at + 1] - riser[at + 1], evap);
        if (riser[at + 1] > 0)
            d += fig.drop(q, narrowed ? tube : own.Riser, riser[at + 1], evap);
        return d;
    };
    for (int at : {0, 1}) {
        const Printed& own = out.Suction.at(QStringLiteral("%1/1").arg(at + 2));
        const double kept = route(at, own.Tube, false);
        QVERIFY2(kept <= design * 1.005, qPrintable(describe(own.Tube, kept)));
        if (riser[at + 1] != length[at + 1])
            continue;
        QCOMPARE(own.Riser, own.Tube);
        const int row = fig.tubeRow(own.Tube);
        QVERIFY(row > 0);
        const QString narrower = fig.Tubes.text(row - 1, QStringLiteral("NomiDiameter"));
        const double lost = route(at, narrower, true);
        QVERIFY2(lost > design * 0.995, qPrintable(QStringLiteral("%1 would keep its route at %2 K").arg(narrower).arg(lost)));
    }
}

void TestRiserRuns::allRiserSectionWithADoubleRiser_data()
{
    QTest::addColumn<int>("unit");        // the capacity unit: 1 RT, 2 kcal/h, 3 kW, 4 Btu/h
    QTest::addColumn<bool>("fahrenheit"); // the temperatures and the drop stored in °F
    for (int unit : {3, 1, 2, 4})
        QTest::addRow("unit %d", unit) << unit << false;
    QTest::addRow("kW, F") << 3 << true;
    QTest::addRow("Btu/h, F") << 4 << true;
}

void TestRiserRuns::allRiserSectionWithADoubleRiser()
{
    // Air coolers whose sections are all riser and need a double riser, in every capacity
    // unit and in °F.
    QFETCH(int, unit);
    QFETCH(bool, fahrenheit);
    const auto temp = [&](double c) { return float(fahrenheit ? c * 1.8 + 32 : c); };
    const float factor = CapacityFactor(3, unit);
    // The wider tube of a pair.
    const auto wider = [](const RiserFigures& fig, const Printed& c) {
        return fig.bore(c.Second) > fig.bore(c.Riser) ? c.Second : c.Riser;
    };
    // R-502 on steel, +5/+41 °C, 0.83 K: one air cooler of 13.9 kW whose section rises its
    // whole 29.8 m, with a bend on the riser, and with a bend at its foot or without. No single
    // riser both returns the oil and keeps the route within the design drop, so the riser is a
    // pair. The section with its bend stands round the pair: its tube is as wide as the wider
    // tube of the pair (it took 3/4 beside a pair of 1 + 1/2). Without the bend it is all
    // riser: its tube is the wider tube of the pair, its velocity the flow's mean velocity over
    // both bores.
    for (const qint16 foot : {1, 0}) {
        Project p;
        p.Refrigerant = QStringLiteral("R-502");
        p.PipeFile = 3;
        p.Evap = temp(5);
        p.Cond = temp(41);
        p.Drop = float(fahrenheit ? 0.83 * 1.8 : 0.83);
        p.CapacityUnit = qint16(unit);
        p.TempUnit = fahrenheit ? 2 : 1;
        p.Suction = {{1, QStringLiteral("COM"), 13.9f * factor, true, 29.8f, 29.8f, foot}};
        QVector<SectionRecord> recs = workRecords(p);
        recs[0].RCorners90 = 1;
        const Output out = run(recs);
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
        const Printed& c = out.Suction.at(QStringLiteral("1/COM"));
        const RiserFigures fig(p.Refrigerant, QStringLiteral("refrigerant_R0008_R502.csv"),
                               QStringLiteral("oilreturn_MTOESVRF_502.csv"), QStringLiteral("tube_0003_steel_sch40.csv"),
                               QStringLiteral("fittings_steel.csv"));
        const QString where = QStringLiteral("%1 bend(s) at the foot: %2, riser %3 + %4").arg(foot).arg(c.Tube, c.Riser, c.Second);
        QVERIFY2(!c.Second.isEmpty(), qPrintable(where));
        QVERIFY2(c.DropLeft >= -0.0005, qPrintable(describe(where, c.DropLeft)));
        if (foot) {
            QVERIFY2(fig.bore(c.Tube) >= std::max(fig.bore(c.Riser), fig.bore(c.Second)) - 1e-6, qPrintable(where));
            continue;
        }
        QVERIFY2(c.Tube == wider(fig, c) && c.Riser != c.Second, qPrintable(where));
        const double area = areaOf(fig, c.Riser) + areaOf(fig, c.Second);
        const double v = fig.flow(13.9, 5, 41) / 3600 / (area * 1e-6);
        QVERIFY2(std::fabs(c.Velocity - v) <= 0.011, qPrintable(describe(where, v)));
    }
    // R-134a on copper, +4/+41 °C, 0.3 K, a partial load of 15.9 % at 0/+34 °C: a main of
    // 38.2 m to an air cooler of 53.1 kW whose section rises its whole 42.5 m (a bend on the
    // riser) and to one of 20 kW behind 10 m. At full load the riser is a pair of 2 1/8; the
    // riser that returns the oil at the partial load is 1 3/8, and beside it a 2 1/8 (the wider
    // tube of the full-load pair, which a section of its own would bound) leaves the route
    // 0.31 K over: the section has no tube of its own, and the 2 5/8 beside the 1 3/8 holds it.
    // The run was refused.
    {
        Project p;
        p.Refrigerant = QStringLiteral("R-134a");
        p.Evap = temp(4);
        p.Cond = temp(41);
        p.Drop = float(fahrenheit ? 0.3 * 1.8 : 0.3);
        p.CapacityUnit = qint16(unit);
        p.TempUnit = fahrenheit ? 2 : 1;
        const double kw = 53.1, other = 20, ratio = 0.159, main = 38.2, h = 42.5;
        p.Suction = {{1, QStringLiteral("COM"), 0, false, float(main), 0, 1},
                     {2, QStringLiteral("1"), float(kw) * factor, true, float(h), float(h), 0},
                     {3, QStringLiteral("1"), float(other) * factor, true, 10, 0, 1}};
        QVector<SectionRecord> recs = workRecords(p);
        for (SectionRecord& r : recs) {
            r.MinCapacity = float((kw + other) * ratio) * factor;
            r.MinEvapTemp = temp(0);
            r.MinCondTemp = temp(34);
            if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.AeroCooler && r.RiserLength > 0)
                r.RCorners90 = 1;
        }
        const Output out = run(recs);
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
        const RiserFigures fig(p.Refrigerant, QStringLiteral("refrigerant_R0002_R134a.csv"),
                               QStringLiteral("oilreturn_MTOESVRF_134.csv"));
        const Printed& c = out.Suction.at(QStringLiteral("2/1"));
        const QString where = QStringLiteral("riser %1 + %2").arg(c.Riser, c.Second);
        QVERIFY2(!c.Second.isEmpty() && fig.bore(c.Second) > fig.bore(QStringLiteral("2 1/8")), qPrintable(where));
        // The small tube returns the oil at the partial load (at 32 °F), the large one at its
        // share of the full load (at 39.2 °F), and the route keeps within the design drop.
        const double q = fig.flow(kw, 4, 41);
        double share = 0;
        const double riser = fig.riserDrop(q, c.Riser, c.Second, h, 1, 4, &share);
        QVERIFY2(trOf(kw * ratio) >= fig.oilMinimum(c.Riser, 32.0) - 1e-6, qPrintable(where));
        QVERIFY2(trOf(kw) * (1 - share) >= fig.oilMinimum(c.Second, 39.2) - 1e-3, qPrintable(describe(where, share)));
        const QString mainTube = out.Suction.at(QStringLiteral("1/COM")).Tube;
        const double route = fig.drop(fig.flow(kw + other, 4, 41), mainTube, main + fig.bendsM(mainTube, 1), 4) + riser;
        QVERIFY2(route <= 0.3 * 1.005, qPrintable(describe(where, route)));
        // The section is all riser: it shows the wider tube of its pair, at the partial load as
        // at full load.
        QVERIFY2(c.Tube == wider(fig, c), qPrintable(QStringLiteral("%1 for the %2").arg(c.Tube, where)));
        for (SectionRecord& r : recs)
            r.MinCapacity = 0;
        const Output full = run(recs);
        QVERIFY2(full.ExitCode == 0, qPrintable(full.Err));
        const Printed& f = full.Suction.at(QStringLiteral("2/1"));
        QVERIFY2(!f.Riser.isEmpty() && f.Tube == (f.Second.isEmpty() ? f.Riser : wider(fig, f)),
                 qPrintable(QStringLiteral("%1 for the riser %2 + %3 at full load").arg(f.Tube, f.Riser, f.Second)));
    }
    // R-134a on copper, +4.4/+48.9 °C, 1 K, a partial load of 20 % at 0/+40 °C: a main of 22 m
    // to an air cooler of 176 kW whose section rises its whole 3 m and to one of 30 kW behind
    // 10 m. At full load the riser is a single 2 5/8, which the section shows; at the partial
    // load it is a pair of 2 1/8 + 2 1/8, the whole section, which shows 2 1/8 (not the 2 5/8 it
    // has without the partial load), the mean velocity over both bores and the charge of both
    // (against the single riser's, the ratio of the bores' cross-sections).
    {
        Project p;
        p.Refrigerant = QStringLiteral("R-134a");
        p.Evap = temp(4.4);
        p.Cond = temp(48.9);
        p.Drop = float(fahrenheit ? 1.8 : 1.0);
        p.CapacityUnit = qint16(unit);
        p.TempUnit = fahrenheit ? 2 : 1;
        const double kw = 176, other = 30;
        p.Suction = {{1, QStringLiteral("COM"), 0, false, 22, 0, 0},
                     {2, QStringLiteral("1"), float(kw) * factor, true, 3, 3, 0},
                     {3, QStringLiteral("1"), float(other) * factor, true, 10, 0, 0}};
        const Output partial = run(riserRecords(p, (kw + other) * 0.2 * factor, temp(0), temp(40)));
        const Output full = run(riserRecords(p, 0, 0, 0));
        QVERIFY2(partial.ExitCode == 0, qPrintable(partial.Err));
        QVERIFY2(full.ExitCode == 0, qPrintable(full.Err));
        const RiserFigures fig(p.Refrigerant, QStringLiteral("refrigerant_R0002_R134a.csv"),
                               QStringLiteral("oilreturn_MTOESVRF_134.csv"));
        const Printed& c = partial.Suction.at(QStringLiteral("2/1"));
        const Printed& f = full.Suction.at(QStringLiteral("2/1"));
        const auto text = [](const Printed& r) { return QStringList{r.Tube, r.Riser, r.Second}; };
        QCOMPARE(text(f), QStringList({QStringLiteral("2 5/8"), QStringLiteral("2 5/8"), QString()}));
        QCOMPARE(text(c), QStringList({QStringLiteral("2 1/8"), QStringLiteral("2 1/8"), QStringLiteral("2 1/8")}));
        // The same flow (the full load's) over both bores, and both tubes full of vapour.
        const double share = 2 * areaOf(fig, c.Riser) / areaOf(fig, f.Riser);
        QVERIFY2(std::fabs(c.Velocity * share / f.Velocity - 1) <= 0.005,
                 qPrintable(QStringLiteral("%1 m/s against %2 m/s at full load").arg(c.Velocity).arg(f.Velocity)));
        QVERIFY2(std::fabs(c.Charge / f.Charge / share - 1) <= 0.005,
                 qPrintable(QStringLiteral("charge %1 g against %2 g at full load").arg(c.Charge).arg(f.Charge)));
    }
}

void TestRiserRuns::smallCoolersAtPartialLoad_data()
{
    QTest::addColumn<QVector<double>>("coolers"); // kW of each air cooler behind section 1
    QTest::addColumn<double>("design");
    QTest::addColumn<double>("ratio");
    QTest::newRow("2 kW, 40 %, 2 K") << QVector<double>{2} << 2.0 << 0.4;
    QTest::newRow("2 kW, 40 %, 1 K") << QVector<double>{2} << 1.0 << 0.4;
    QTest::newRow("2 + 6 kW, 40 %, 1 K") << QVector<double>{2, 6} << 1.0 << 0.4;
}

void TestRiserRuns::smallCoolersAtPartialLoad()
{
    // R-134a, −10/40 °C: air coolers with 5 m of line and a 3 m riser each (alone, the one
    // section at the compressor; else behind 10 m of section 1). Where no tube of the table
    // returns the oil at an air cooler's share of the partial load, its riser is the smallest
    // tube and the run says oil return is not assured there, on its standard error; the
    // project is sized, its routes within the design drop.
    QFETCH(QVector<double>, coolers);
    QFETCH(double, design);
    QFETCH(double, ratio);
    const RiserFigures fig(QStringLiteral("R-134a"), QStringLiteral("refrigerant_R0002_R134a.csv"),
                      QStringLiteral("oilreturn_MTOESVRF_134.csv"));
    Project p;
    p.Refrigerant = QStringLiteral("R-134a");
    p.Drop = float(design);
    double total = 0;
    for (double kw : coolers)
        total += kw;
    if (coolers.size() == 1) {
        p.Suction = {{1, QStringLiteral("COM"), float(coolers[0]), true, 5, 3}};
    } else {
        p.Suction = {{1, QStringLiteral("COM"), 0, false, 10, 0}};
        for (int i = 0; i < coolers.size(); ++i)
            p.Suction << Section{i + 2, QStringLiteral("1"), float(coolers[i]), true, 5, 3};
    }
    // The form asks for temperatures below the design ones.
    const Output out = run(riserRecords(p, total * ratio, -10.01f, 39.99f));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const QString smallest = fig.Tubes.text(0, QStringLiteral("NomiDiameter"));
    const bool alone = coolers.size() == 1;
    for (int i = 0; i < coolers.size(); ++i) {
        const QString name = alone ? QStringLiteral("1/COM") : QStringLiteral("%1/1").arg(i + 2);
        QVERIFY(out.Suction.count(name));
        const Printed& c = out.Suction.at(name);
        const QString where = name + QStringLiteral(": ") + c.Tube + QStringLiteral(" riser ") + c.Riser
            + QStringLiteral(" + ") + c.Second;
        const double atPartial = trOf(coolers[i] * ratio);
        const bool returns = atPartial >= fig.oilMinimum(c.Riser, 14.0) - 1e-6;
        // The first riser returns the oil at the partial load, or no tube does and it is the
        // smallest, and the run says so by name.
        QVERIFY2(returns || c.Riser == smallest, qPrintable(where));
        const QRegularExpression note(QStringLiteral("Air cooler %1 \\([0-9.]+ kW at the partial load\\): riser %2")
                                          .arg(QRegularExpression::escape(name), QRegularExpression::escape(c.Riser)));
        QCOMPARE(note.match(out.Err).hasMatch(), !returns);
        if (!returns)
            QVERIFY(out.Err.contains(QStringLiteral("oil return at that load is not assured")));
        // The route at full load within the design drop, as printed.
        const double q = fig.flow(coolers[i], -10, 40), q1 = fig.flow(total, -10, 40);
        double route = fig.drop(q, c.Tube, 2, -10) + fig.riserDrop(q, c.Riser, c.Second, 3, 0, -10);
        if (!alone)
            route += fig.drop(q1, out.Suction.at(QStringLiteral("1/COM")).Tube, 10, -10);
        QVERIFY2(route <= design + 2e-3, qPrintable(describe(where, route)));
        QVERIFY2(std::fabs((design - route) - c.DropLeft) <= 0.05 * route, qPrintable(describe(where, c.DropLeft)));
    }
}

void TestRiserRuns::partialLoadKeepsTheLine_data()
{
    QTest::addColumn<double>("ratio");
    for (double ratio : {0.5, 0.2, 0.1, 0.05, 0.02})
        QTest::addRow("partial load %g", ratio) << ratio;
}

void TestRiserRuns::partialLoadKeepsTheLine()
{
    // R-404A −10/40 °C, 0.5 K: section 1 (20 m) to air coolers of 30 and 25 kW, 10 m each
    // with an 8 m riser. The same project without and with a partial load (at −10 °C):
    // with it, no section is more than one size larger, every first riser returns the oil
    // at the partial load, a double riser's pair has about the cross-section of the
    // full-load riser, and every route holds the design drop as printed.
    QFETCH(double, ratio);
    const RiserFigures fig = r404a();
    Project p;
    p.Drop = 0.5f;
    const double kw[] = {0, 30, 25};
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 20, 0},
                 {2, QStringLiteral("1"), float(kw[1]), true, 10, 8},
                 {3, QStringLiteral("1"), float(kw[2]), true, 10, 8}};
    const Output without = run(workRecords(p));
    QVERIFY2(without.ExitCode == 0, qPrintable(without.Err));
    const Output out = run(riserRecords(p, 55 * ratio, -10.01f, 39.99f));
    const double q1 = fig.flow(55, -10, 40);
    if (out.ExitCode == 4) {
        // So small a partial load that no pair both returns the oil and holds the route: the
        // run names the air cooler, and its riser really loses too much on the full-load line.
        const QRegularExpression line(QStringLiteral("Air cooler (\\d)/1: riser ([0-9/ ]+?)(?: \\+ ([0-9/ ]+))? of "
                                                     "8\\.0 m loses ([0-9.]+) \\[ °C \\] on its own"));
        const QRegularExpressionMatch m = line.match(out.Err);
        QVERIFY2(m.hasMatch() && out.Err.contains(QStringLiteral("a larger partial load")), qPrintable(out.Err));
        const int i = m.captured(1).toInt() - 1;
        const double q = fig.flow(kw[i], -10, 40);
        const double riser = fig.riserDrop(q, m.captured(2), m.captured(3), 8, 0, -10);
        QVERIFY2(std::fabs(riser - m.captured(4).toDouble()) <= 0.05 * riser, qPrintable(describe(m.captured(0), riser)));
        const double route = riser + fig.drop(q1, without.Suction.at(QStringLiteral("1/COM")).Tube, 20, -10)
            + fig.drop(q, without.Suction.at(QStringLiteral("%1/1").arg(i + 1)).Tube, 2, -10);
        QVERIFY2(route > 0.5, qPrintable(describe(m.captured(0), route)));
        return;
    }
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    for (const auto& [name, c] : out.Suction) {
        const int grew = fig.tubeRow(c.Tube) - fig.tubeRow(without.Suction.at(name).Tube);
        QVERIFY2(grew <= 1, qPrintable(name + QStringLiteral(": ") + c.Tube));
    }
    const Printed& s1 = out.Suction.at(QStringLiteral("1/COM"));
    for (int i = 1; i <= 2; ++i) {
        const QString name = QStringLiteral("%1/1").arg(i + 1);
        const Printed& c = out.Suction.at(name);
        const QString where = name + QStringLiteral(": ") + c.Tube + QStringLiteral(" riser ") + c.Riser
            + QStringLiteral(" + ") + c.Second;
        // The first riser is the largest that returns the oil at the partial load, never
        // wider than the full-load riser (the line's without the partial load).
        const QString full = without.Suction.at(name).Riser;
        const QString atPartial = largestReturning(fig, trOf(kw[i] * ratio), 14.0);
        QVERIFY2(c.Riser == (fig.tubeRow(atPartial) < fig.tubeRow(full) ? atPartial : full), qPrintable(where));
        if (!c.Second.isEmpty()) {
            // The second tube makes up the full-load riser's cross-section: the nearest size,
            // or the next one where the nearest would not return the oil.
            // The second tube makes up the full-load riser's cross-section: the nearest size
            // that returns the oil at its share of the full load, keeps the route within the
            // design drop and the pair within 5 % over the full-load riser alone.
            const QStringList nearest = nearestByArea(fig, areaOf(fig, full) - areaOf(fig, c.Riser));
            const double q = fig.flow(kw[i], -10, 40);
            const double straight = fig.drop(q1, s1.Tube, 20, -10) + fig.drop(q, c.Tube, 2, -10);
            const double limit = std::min(0.5 - straight, 1.05 * fig.riserDrop(q, full, QString(), 8, 0, -10));
            const QString nearer = firstSecondTubeWithin(fig, nearest.mid(0, nearest.indexOf(c.Second)), c.Riser, q,
                                                         trOf(kw[i]), 8, 0, 14.0, limit - 1e-3);
            QVERIFY2(nearest.indexOf(c.Second) >= 0 && nearer.isEmpty(),
                     qPrintable(where + QStringLiteral(" full ") + full + QStringLiteral(" nearer ") + nearer));
        } else {
            QCOMPARE(c.Riser, full);
        }
        const double q = fig.flow(kw[i], -10, 40);
        const double route =
            fig.drop(q1, s1.Tube, 20, -10) + fig.drop(q, c.Tube, 2, -10) + fig.riserDrop(q, c.Riser, c.Second, 8, 0, -10);
        QVERIFY2(route <= 0.5 + 2e-3, qPrintable(describe(where, route)));
        QVERIFY2(std::fabs((0.5 - route) - c.DropLeft) <= 0.05 * route, qPrintable(describe(where, c.DropLeft)));
    }
}

void TestRiserRuns::publishedDoubleRiser_data()
{
    QTest::addColumn<double>("design");
    QTest::addColumn<double>("length"); // m, with a 3 m riser
    QTest::newRow("1 K, 25 m") << 1.0 << 25.0;
    QTest::newRow("2 K, 50 m") << 2.0 << 50.0;
}

void TestRiserRuns::publishedDoubleRiser()
{
    // The handbook's worked double riser: R-134a at +4.4/+48.9 °C, 176 kW, turned down to
    // 20 %, on a line of 3 1/8 at full load: a 2 1/8 small riser and a 2 1/8 to 2 5/8 large
    // one. One air cooler; the line itself is sized as without the partial load.
    QFETCH(double, design);
    QFETCH(double, length);
    Project p;
    p.Refrigerant = QStringLiteral("R-134a");
    p.Evap = 4.4f;
    p.Cond = 48.9f;
    p.Drop = float(design);
    p.Suction = {{1, QStringLiteral("COM"), 176, true, float(length), 3}};
    const Output without = run(workRecords(p));
    QVERIFY2(without.ExitCode == 0, qPrintable(without.Err));
    QCOMPARE(without.Suction.at(QStringLiteral("1/COM")).Tube, QStringLiteral("3 1/8"));
    const Output out = run(riserRecords(p, 176 * 0.2, 4.39f, 48.89f));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed& c = out.Suction.at(QStringLiteral("1/COM"));
    QCOMPARE(c.Riser, QStringLiteral("2 1/8"));
    QVERIFY2(c.Second == QLatin1String("2 1/8") || c.Second == QLatin1String("2 5/8"), qPrintable(c.Second));
    QCOMPARE(c.Tube, QStringLiteral("3 1/8"));
}

void TestRiserRuns::routesThatCannotHoldTheDesignDrop_data()
{
    QTest::addColumn<double>("design");
    QTest::addColumn<double>("ratio"); // 0: no partial load
    QTest::newRow("0.1 K, no partial load") << 0.1 << 0.0;
    QTest::newRow("0.05 K, no partial load") << 0.05 << 0.0;
    QTest::newRow("0.1 K, partial load 0.5") << 0.1 << 0.5;
}

void TestRiserRuns::routesThatCannotHoldTheDesignDrop()
{
    // R-404A −10/40 °C: section 1 (10 m) to two air coolers of 20 kW, each 30 m with a 25 m
    // riser of eight bends. Even a double riser loses more than the design drop: the run ends
    // not sized (status 4) and says, for each air cooler, its riser, the riser's own drop
    // (the real one) and the design drop, and what would help, never a partial load that
    // was not entered.
    QFETCH(double, design);
    QFETCH(double, ratio);
    const RiserFigures fig = r404a();
    Project p;
    p.Drop = float(design);
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 10, 0},
                 {2, QStringLiteral("1"), 20, true, 30, 25},
                 {3, QStringLiteral("1"), 20, true, 30, 25}};
    const Output out = run(riserRecords(p, 40 * ratio, -10.01f, 39.99f, 8));
    QCOMPARE(out.ExitCode, 4);
    QVERIFY(out.Suction.empty());
    QVERIFY2(out.Err.contains(QStringLiteral("design drop of %1 [ °C ]").arg(design, 0, 'f', 2)), qPrintable(out.Err));
    QCOMPARE(out.Err.contains(QStringLiteral("partial load")), ratio > 0);
    QVERIFY(out.Err.contains(QStringLiteral("shorter risers")));
    const QRegularExpression line(QStringLiteral("Air cooler (\\d/1): riser ([0-9/ ]+?)(?: \\+ ([0-9/ ]+))? of 25\\.0 m "
                                                 "loses ([0-9.]+) \\[ °C \\] on its own"));
    const double q = fig.flow(20, -10, 40);
    int named = 0;
    for (auto it = line.globalMatch(out.Err); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++named;
        // The riser's drop said is the real one, and with the largest tubes on the rest of
        // the route the design drop still cannot be held.
        const double riser = fig.riserDrop(q, m.captured(2), m.captured(3), 25, 8, -10);
        QVERIFY2(std::fabs(riser - m.captured(4).toDouble()) <= 0.05 * riser + 1e-3, qPrintable(describe(m.captured(0), riser)));
        const double best = riser + fig.drop(2 * q, QStringLiteral("8 1/8"), 10, -10)
            + fig.drop(q, QStringLiteral("8 1/8"), 5, -10);
        QVERIFY2(best > design - 2e-3, qPrintable(describe(m.captured(0), best)));
    }
    QCOMPARE(named, 2);
}

namespace {

// The least velocity (m/s) at which gas lifts the oil up a riser of bore `boreMm`: the
// published minimum riser velocities (data/sources/oilreturn, the column `column`) at the
// Type L bores of their sizes, straight lines between them, with the square root of the bore
// beyond.
double minimumRiserVelocity(const QString& column, double boreMm)
{
    static QHash<QString, QVector<std::pair<double, double>>> read;
    if (!read.contains(column)) {
        const Csv velocities(QStringLiteral("../sources/oilreturn/trane_min_riser_velocity_fpm.csv"));
        const Csv typeL(QStringLiteral("tube_0001_copper_typeL.csv"));
        QVector<std::pair<double, double>>& out = read[column];
        for (int r = 0; r < velocities.Rows.size(); ++r) {
            const QString size =
                velocities.text(r, QStringLiteral("tube_od_in")).replace(QLatin1Char('-'), QLatin1Char(' '));
            const double fpm = velocities.num(r, column);
            for (int t = 0; t < typeL.Rows.size(); ++t)
                if (typeL.text(t, QStringLiteral("NomiDiameter")) == size && fpm > 0)
                    out.append({typeL.num(t, QStringLiteral("Indiameter_mm")), fpm * 0.3048 / 60});
        }
    }
    const QVector<std::pair<double, double>>& points = read[column];
    if (points.isEmpty())
        return NAN;
    if (boreMm <= points.first().first)
        return points.first().second * std::sqrt(boreMm / points.first().first);
    for (int i = 1; i < points.size(); ++i)
        if (boreMm <= points[i].first)
            return points[i - 1].second
                + (points[i].second - points[i - 1].second) * (boreMm - points[i - 1].first)
                / (points[i].first - points[i - 1].first);
    return points.last().second * std::sqrt(boreMm / points.last().first);
}

double hotGasMinimumVelocity(double boreMm)
{
    return minimumRiserVelocity(QStringLiteral("discharge_riser_min_fpm"), boreMm);
}

// A discharge line of `kw` at −`e`/+`c` °C: `length` m, of which a riser of `height` m with
// `bends` bends of its own, worked out tube by tube.
struct HotGasLine {
    const Figures& Fig;
    double Kw;
    int E, C;
    double Length, Height;
    int Bends;
    double velocity(const QString& size) const
    {
        const double d = Fig.bore(size) / 1000;
        return Fig.dischargeFlow(Kw, E, C) / 3600 / (d * d * kPi / 4);
    }
    bool lifts(const QString& size) const { return velocity(size) >= hotGasMinimumVelocity(Fig.bore(size)); }
    // The widest tube no wider than `tube` that lifts the oil (the narrowest where none does).
    QString riserBeside(const QString& tube) const
    {
        QString best;
        for (int r = 0; r < Fig.Tubes.Rows.size(); ++r) {
            const QString size = Fig.Tubes.text(r, QStringLiteral("NomiDiameter"));
            if (Fig.bore(size) <= Fig.bore(tube) && lifts(size))
                best = size;
        }
        return best.isEmpty() ? Fig.Tubes.text(0, QStringLiteral("NomiDiameter")) : best;
    }
    double riserDrop(const QString& size) const
    {
        return Fig.dischargeDrop(Kw, size, Height + Fig.bendsM(size, Bends), E, C);
    }
    double restDrop(const QString& tube) const { return Fig.dischargeDrop(Kw, tube, Length - Height, E, C); }
    double lineDrop(const QString& tube) const
    {
        return (Height > 0 ? riserDrop(riserBeside(tube)) : 0) + restDrop(tube);
    }
    // The first tube of the table whose line keeps within `design` ("" where none does).
    QString tubeFor(double design) const
    {
        for (int r = 0; r < Fig.Tubes.Rows.size(); ++r)
            if (lineDrop(Fig.Tubes.text(r, QStringLiteral("NomiDiameter"))) <= design)
                return Fig.Tubes.text(r, QStringLiteral("NomiDiameter"));
        return QString();
    }
};

} // namespace

void TestRiserRuns::hotGasRiser_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<QString>("table");     // its CSV in data/tables
    QTest::addColumn<QString>("figures");   // the name its viscosities have
    QTest::addColumn<int>("pipes");         // the tube system
    QTest::addColumn<double>("kw");
    QTest::addColumn<double>("length");     // the discharge line, m
    QTest::addColumn<double>("height");     // its riser, m
    QTest::addColumn<int>("bends");         // the riser's own bends
    QTest::addColumn<double>("design");     // K
    QTest::addColumn<double>("partial");    // the partial load's share (0: none)
    const QString r404 = QStringLiteral("refrigerant_R0003_R404A.csv");
    // A long line, where the drop alone would take a tube too wide to lift the oil.
    QTest::newRow("R-404A, 400 m") << "R-404A" << r404 << "R-404A" << 1 << 20.0 << 400.0 << 12.0 << 0 << 1.0 << 0.0;
    QTest::newRow("R-134a, 400 m") << "R-134a" << "refrigerant_R0002_R134a.csv" << "R-134a" << 1 << 20.0 << 400.0
                                   << 12.0 << 0 << 1.0 << 0.0;
    QTest::newRow("R-410A, 400 m") << "R-410A" << "refrigerant_R0005_R410A.csv" << "R-410A" << 1 << 20.0 << 400.0
                                   << 12.0 << 0 << 1.0 << 0.0;
    QTest::newRow("R-22 steel, 400 m") << "R-22" << "refrigerant_R0001_R22.csv" << "R-22" << 3 << 20.0 << 400.0
                                       << 12.0 << 0 << 1.0 << 0.0;
    // A refrigerant of the user's (R-404A's table under another name, typical viscosities).
    QTest::newRow("user refrigerant, 400 m") << "R-404X" << r404 << "R-404X" << 1 << 20.0 << 400.0 << 12.0 << 0
                                             << 1.0 << 0.0;
    // A line that is nearly all riser: the riser and the rest in the same size.
    QTest::newRow("R-404A, 110 m with a 100 m riser") << "R-404A" << r404 << "R-404A" << 1 << 20.0 << 110.0 << 100.0
                                                      << 0 << 1.0 << 0.0;
    // 25 m with a 10 m riser with two bends: tight design drops, a looser one, and a partial
    // load at which the riser that lifts the oil at full load does not.
    for (double design : {0.015, 0.05, 0.1, 0.2, 1.0})
        QTest::addRow("R-404A, 25 m, %g K", design) << "R-404A" << r404 << "R-404A" << 1 << 20.0 << 25.0 << 10.0 << 2
                                                   << design << 0.0;
    QTest::newRow("R-404A, 25 m, 0.2 K, partial load 0.3") << "R-404A" << r404 << "R-404A" << 1 << 20.0 << 25.0 << 10.0
                                                           << 2 << 0.2 << 0.3;
    QTest::newRow("R-404A, 25 m, 1 K, partial load 0.3") << "R-404A" << r404 << "R-404A" << 1 << 20.0 << 25.0 << 10.0
                                                         << 2 << 1.0 << 0.3;
}

void TestRiserRuns::hotGasRiser()
{
    // One air cooler (10 m) at −10/+40 °C and the discharge line with its hot-gas riser. The
    // riser lifts the oil at the design capacity, the hot gas moving at least at the minimum
    // velocity of its bore, and is never wider than the discharge tube: the line takes the
    // first tube of the table that keeps within the design drop with the widest riser up to
    // its size that lifts the oil. Where no tube does, the run says by name that the riser
    // cannot be held.
    QFETCH(QString, refrigerant);
    QFETCH(QString, table);
    QFETCH(QString, figures);
    QFETCH(int, pipes);
    QFETCH(double, kw);
    QFETCH(double, length);
    QFETCH(double, height);
    QFETCH(int, bends);
    QFETCH(double, design);
    QFETCH(double, partial);
    if (refrigerant == QLatin1String("R-404X"))
        QVERIFY(writeUserRefrigerant(m_folder, QStringLiteral("R0003.tbl"), refrigerant, -60, 60,
                                     QStringLiteral("R0021.TBL")));
    const bool steel = pipes == 3;
    const Figures fig(figures, table, steel ? QStringLiteral("tube_0003_steel_sch40.csv") : QStringLiteral("tube_0001_copper_typeL.csv"),
                      steel ? QStringLiteral("fittings_steel.csv") : QStringLiteral("fittings_copper.csv"));
    const HotGasLine hot{fig, kw, -10, 40, length, height, bends};
    Project p;
    p.Refrigerant = refrigerant;
    p.PipeFile = qint16(pipes);
    p.Drop = float(design);
    p.DischargeLength = float(length);
    p.Suction = {{1, QStringLiteral("COM"), float(kw), true, 10, 0}};
    QVector<SectionRecord> recs = riserRecords(p, kw * partial, -15, 35);
    setDischargeRiser(recs, float(height), bends);
    const Output out = run(recs);
    const QStringList named =
        out.Err.split(QLatin1Char('\n')).filter(QStringLiteral("hot-gas riser of the discharge section 1/COM"));
    const QString last = fig.Tubes.text(fig.Tubes.Rows.size() - 1, QStringLiteral("NomiDiameter"));
    const QString expected = hot.tubeFor(design);
    if (expected.isEmpty()) {
        // Not sized: with the widest tube on the rest of the line the riser that lifts the
        // oil still leaves the line over the design drop, and the message names it.
        QVERIFY2(out.ExitCode == 4, qPrintable(out.Err));
        QCOMPARE(named.size(), 1);
        QVERIFY2(named[0].contains(QStringLiteral(", ") + hot.riserBeside(last) + QStringLiteral(", loses ")),
                 qPrintable(named[0]));
        QVERIFY2(named[0].contains(QStringLiteral("20.00 kW")), qPrintable(named[0]));
        return;
    }
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed& d = out.Discharge;
    const QString where = d.Tube + QStringLiteral(" riser ") + d.Riser;
    QCOMPARE(d.Tube, expected);
    QCOMPARE(d.Riser, hot.riserBeside(expected));
    // It lifts the oil and is no wider than its tube; one size wider would not lift it.
    QVERIFY2(hot.lifts(d.Riser), qPrintable(describe(where, hot.velocity(d.Riser))));
    QVERIFY2(fig.bore(d.Riser) <= fig.bore(d.Tube), qPrintable(where));
    const int next = fig.tubeRow(d.Riser) + 1;
    if (next < fig.Tubes.Rows.size() && fig.bore(fig.Tubes.text(next, QStringLiteral("NomiDiameter"))) <= fig.bore(d.Tube))
        QVERIFY2(!hot.lifts(fig.Tubes.text(next, QStringLiteral("NomiDiameter"))), qPrintable(where));
    // The line within the design drop, and the drop left printed is what it leaves; the
    // Pressure drop printed is the rest of the line's.
    const double line = hot.lineDrop(d.Tube);
    QVERIFY2(line <= design + 2e-3, qPrintable(describe(where, line)));
    QVERIFY2(std::fabs((design - line) - d.DropLeft) <= 3e-3, qPrintable(describe(where, line)));
    const double rho = fig.at(-10, "VapDensity_kg_m3") * fig.flow(kw, -10, 40) / fig.dischargeFlow(kw, -10, 40);
    const double rest = fig.pressureDrop(fig.dischargeFlow(kw, -10, 40), d.Tube, length - height, rho,
                                         fig.viscosity(40, "vapour_uPa_s"));
    QVERIFY2(std::fabs(rest - d.PresDrop) <= 0.01 * rest + 2e-3, qPrintable(describe(where, rest)));
    // At the partial load the hot gas moves at that share of the velocity: the run names the
    // riser where that does not lift the oil.
    const bool liftsAtPartial =
        partial == 0 || hot.velocity(d.Riser) * partial >= hotGasMinimumVelocity(fig.bore(d.Riser));
    QCOMPARE(named.filter(QStringLiteral("partial load")).size(), liftsAtPartial ? 0 : 1);
    QCOMPARE(named.size(), liftsAtPartial ? 0 : 1);
}

void TestRiserRuns::hotGasRiserByTable()
{
    // R-22 in copper keeps its hot-gas table "MTOEDVRC.022": 20 kW (5.69 TR) at −10/+40 °C
    // (14 °F), a discharge line of 400 m with a 12 m riser, 1 K. The riser is the widest size up
    // to the discharge tube whose minimum the table puts at or below 5.69 TR, and the line the
    // first tube that keeps within the design drop with it.
    const RiserFigures fig(QStringLiteral("R-22"), QStringLiteral("refrigerant_R0001_R22.csv"),
                           QStringLiteral("oilreturn_MTOEDVRC_022.csv"));
    const double kw = 20, tr = trOf(kw);
    auto riserBeside = [&](const QString& tube) {
        QString best = fig.Tubes.text(0, QStringLiteral("NomiDiameter"));
        for (const QString& size : kRiserSizes)
            if (fig.tubeRow(size) >= 0 && fig.bore(size) <= fig.bore(tube) && size != QLatin1String("8 1/8")
                && tr >= fig.oilMinimum(size, 14.0) - 1e-6)
                best = size;
        return best;
    };
    auto line = [&](const QString& tube) {
        return fig.dischargeDrop(kw, riserBeside(tube), 12, -10, 40) + fig.dischargeDrop(kw, tube, 388, -10, 40);
    };
    QString expected;
    for (int r = 0; r < fig.Tubes.Rows.size() && expected.isEmpty(); ++r)
        if (line(fig.Tubes.text(r, QStringLiteral("NomiDiameter"))) <= 1.0)
            expected = fig.Tubes.text(r, QStringLiteral("NomiDiameter"));
    Project p;
    p.Refrigerant = QStringLiteral("R-22");
    p.DischargeLength = 400;
    p.Suction = {{1, QStringLiteral("COM"), float(kw), true, 10, 0}};
    QVector<SectionRecord> recs = workRecords(p);
    setDischargeRiser(recs, 12);
    const Output out = run(recs);
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    QCOMPARE(out.Discharge.Tube, expected);
    QCOMPARE(out.Discharge.Riser, riserBeside(expected));
    QVERIFY2(std::fabs((1.0 - line(expected)) - out.Discharge.DropLeft) <= 3e-3, qPrintable(describe(expected, line(expected))));
}

void TestRiserRuns::hotGasRiserBelowTheTable_data()
{
    QTest::addColumn<double>("kw");
    QTest::addColumn<int>("evap");
    QTest::addColumn<int>("cond");
    // The plant of seed 3012105 of the invariant check (808 kcal/h), and a smaller one.
    QTest::newRow("0.94 kW at +2/+44 C") << 0.94 << 2 << 44;
    QTest::newRow("0.60 kW at -10/+40 C") << 0.60 << -10 << 40;
}

void TestRiserRuns::hotGasRiserBelowTheTable()
{
    // R-22 in copper judges its hot-gas risers by "MTOEDVRC.022", which gives no minimum below
    // 1/2: a narrower riser is judged by the velocity in its own bore. A discharge line of 35 m
    // rising 10 m carries a small plant's hot gas: the riser lifts the oil where the gas moves at
    // least at the published minimum of its bore (worked out here), and no message says that it
    // lifts nothing (the table's 0 for the size is no minimum).
    QFETCH(double, kw);
    QFETCH(int, evap);
    QFETCH(int, cond);
    const RiserFigures fig(QStringLiteral("R-22"), QStringLiteral("refrigerant_R0001_R22.csv"),
                           QStringLiteral("oilreturn_MTOEDVRC_022.csv"));
    Project p;
    p.Refrigerant = QStringLiteral("R-22");
    p.Evap = float(evap);
    p.Cond = float(cond);
    p.Drop = 1.6f;
    p.DischargeLength = 35;
    p.Suction = {{1, QStringLiteral("COM"), float(kw), true, 10, 0}};
    QVector<SectionRecord> recs = workRecords(p);
    setDischargeRiser(recs, 10);
    const Output out = run(recs);
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const QString said = out.Err;
    QVERIFY2(!said.contains(QStringLiteral("hot-gas riser"), Qt::CaseInsensitive), qPrintable(said));
    const QString riser = out.Discharge.Riser;
    QVERIFY(fig.tubeRow(riser) >= 0);
    QVERIFY2(fig.bore(riser) < fig.bore(QStringLiteral("1/2")), qPrintable(riser)); // below the table's sizes
    const double d = fig.bore(riser) / 1000;
    const double v = fig.dischargeFlow(kw, evap, cond) / 3600 / (kPi * d * d / 4);
    QVERIFY2(v >= hotGasMinimumVelocity(fig.bore(riser)),
             qPrintable(QStringLiteral("%1: %2 m/s, needs %3").arg(riser).arg(v).arg(hotGasMinimumVelocity(fig.bore(riser)))));
}

void TestRiserRuns::linesNoTubeCanHold_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("kw");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("design");
    QTest::addColumn<int>("exitCode");
    // A discharge line of 9 km: without a riser, and with one that loses little beside the
    // rest: no tube of the table holds the line.
    QTest::newRow("discharge 9 km") << "DISCHARGE" << 400.0 << 9000.0 << 0.0 << 1.0 << 3;
    QTest::newRow("discharge 9 km, 10 m riser") << "DISCHARGE" << 400.0 << 9000.0 << 10.0 << 1.0 << 3;
    // A riser that alone loses more than the design drop, the rest of the line short: the
    // riser is what cannot be held.
    QTest::newRow("discharge 110 m, 100 m riser, 0.1 K") << "DISCHARGE" << 20.0 << 110.0 << 100.0 << 0.1 << 4;
    // A suction line without risers.
    QTest::newRow("suction 800 m") << "SUCTION" << 400.0 << 800.0 << 0.0 << 1.0 << 3;
}

void TestRiserRuns::linesNoTubeCanHold()
{
    // R-404A −10/+40 °C, one air cooler. Worked out here, the line loses more than the design
    // drop even in the widest tube of the table (with the riser that lifts the oil): the run
    // ends as not sized, "INSUFFICIENT Pipes' System" where no tube is large enough, or naming
    // the hot-gas riser where the rest of the line alone would hold.
    QFETCH(QString, line);
    QFETCH(double, kw);
    QFETCH(double, length);
    QFETCH(double, height);
    QFETCH(double, design);
    QFETCH(int, exitCode);
    const RiserFigures fig = r404a();
    const QString widest = fig.Tubes.text(fig.Tubes.Rows.size() - 1, QStringLiteral("NomiDiameter"));
    Project p;
    p.Drop = float(design);
    const bool suction = line == QLatin1String("SUCTION");
    p.DischargeLength = suction ? 10 : float(length);
    p.Suction = {{1, QStringLiteral("COM"), float(kw), true, suction ? float(length) : 10, 0}};
    QVector<SectionRecord> recs = workRecords(p);
    if (!suction)
        setDischargeRiser(recs, float(height));
    if (suction) {
        QVERIFY(fig.drop(fig.flow(kw, -10, 40), widest, length, -10) > 1.01 * design);
    } else {
        const HotGasLine hot{fig, kw, -10, 40, length, height, 0};
        QVERIFY(hot.tubeFor(design).isEmpty());
        QCOMPARE(hot.restDrop(widest) > design, exitCode == 3);
    }
    const Output out = run(recs);
    QVERIFY2(out.ExitCode == exitCode, qPrintable(out.Err));
    if (exitCode == 3)
        QVERIFY2(out.Err.contains(QStringLiteral("INSUFFICIENT Pipes' System")), qPrintable(out.Err));
    else
        QVERIFY2(out.Err.contains(QStringLiteral("The hot-gas riser of the discharge section 1/COM")), qPrintable(out.Err));
}

void TestRiserRuns::hotGasRiserTableUnreadable()
{
    // R-22 in copper tubes, a discharge riser and no suction riser: the discharge table
    // "MTOEDVRC.022" is the only one the run needs, and a broken one stops it with its name.
    TempProgramFolder folder;
    QVERIFY(CopyShippedTables(folder));
    QVERIFY(folder.write(QStringLiteral("MTOEDVRC.022"), QByteArray(100, '\0')));
    Project p;
    p.Refrigerant = QStringLiteral("R-22");
    p.DischargeLength = 15;
    p.Suction = {{1, QStringLiteral("COM"), 20, true, 10, 0}};
    QVector<SectionRecord> recs = workRecords(p);
    setDischargeRiser(recs, 10);
    const QString path = folder.file(QStringLiteral("R22.DVF"));
    QVERIFY(WriteSectionFile(path, recs));
    const Output out = runCalc(folder, path);
    QCOMPARE(out.ExitCode, 1);
    QVERIFY2(out.Err.contains(QStringLiteral("MTOEDVRC.022")), qPrintable(out.Err));
}

void TestRiserRuns::mainLineRiser_data()
{
    QTest::addColumn<double>("design"); // K
    QTest::addColumn<double>("partial"); // the partial load's share (0: none)
    QTest::newRow("0.3 K") << 0.3 << 0.0;
    QTest::newRow("1 K") << 1.0 << 0.0;
    QTest::newRow("1 K, partial load 0.3") << 1.0 << 0.3;
}

void TestRiserRuns::mainLineRiser()
{
    // R-404A −30/+40 °C: section 1 (20 m, no air cooler) rises 12 m with two bends of its
    // own, fed by two air coolers of 20 kW (10 m each). Its riser is part of the section from
    // the first run on: sized again from the saved project, it gives the same figures; the
    // penalty printed is what the printed tubes lose; and the run names the section where its
    // tube cannot lift the oil up the riser (11.37 TR at −22 °F).
    QFETCH(double, design);
    QFETCH(double, partial);
    const RiserFigures fig = r404a();
    Project p;
    p.Evap = -30;
    p.Drop = float(design);
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 20, 12},
                 {2, QStringLiteral("1"), 20, true, 10, 0},
                 {3, QStringLiteral("1"), 20, true, 10, 0}};
    const QString first = writeProject(riserRecords(p, 40 * partial, -35, 35, 2));
    const QString saved = m_folder.file(QStringLiteral("MAINRISER%1.DVF").arg(m_projects));
    QFile::remove(m_folder.file(QStringLiteral("FAKERISERS.TXT")));
    const Output one = runCalc(m_folder, first, {QStringLiteral("--save"), saved});
    QVERIFY2(one.ExitCode == 0, qPrintable(one.Err));
    QVERIFY(QFile::exists(m_folder.file(QStringLiteral("FAKERISERS.TXT"))));
    const Output two = runCalc(m_folder, saved);
    QVERIFY2(two.ExitCode == 0, qPrintable(two.Err));
    QCOMPARE(two.Rows, one.Rows);

    const Printed& s1 = one.Suction.at(QStringLiteral("1/COM"));
    QVERIFY(s1.Riser.isEmpty());
    double worst = 0;
    for (const QString& name : {QStringLiteral("2/1"), QStringLiteral("3/1")}) {
        const QString tube = one.Suction.at(name).Tube;
        worst = std::max(worst, fig.drop(fig.flow(40, -30, 40), s1.Tube, 20 + fig.bendsM(s1.Tube, 2), -30)
                                    + fig.drop(fig.flow(20, -30, 40), tube, 10, -30));
    }
    QVERIFY2(std::fabs(one.Penalty - worst) <= 0.05 * worst, qPrintable(describe(s1.Tube, worst)));

    // −30 °C is −22 °F, −35 °C −31 °F.
    const bool full = trOf(40) >= fig.oilMinimum(s1.Tube, -22.0) - 1e-6;
    const bool atPartial = partial == 0 || trOf(40 * partial) >= fig.oilMinimum(s1.Tube, -31.0) - 1e-6;
    const QStringList named = one.Texts.filter(QStringLiteral("Section 1/COM, tube ") + s1.Tube);
    QCOMPARE(named.size(), full && atPartial ? 0 : 1);
    if (!full)
        QVERIFY2(named[0].contains(QStringLiteral("full load")), qPrintable(named[0]));
    else if (!atPartial)
        QVERIFY2(named[0].contains(QStringLiteral("partial load")), qPrintable(named[0]));
}

void TestRiserRuns::doubleRisersAtEveryPartialLoad()
{
    // The sample project (R-404A −10/+40 °C, 20 kW) at a design drop of 0.5 K, its air coolers
    // 3/1 (8 kW, one bend on its riser) and 4/2 (6 kW, two bends) with sections of 12 m that
    // rise 8 m: it sizes without a partial load, and so at every partial load from 2 to 14 kW
    // (at −15 °C, 5 °F). A double riser's small tube returns the oil at the partial load, its
    // large tube at its share of the full load (14 °F), and the pair loses no more than 5 %
    // over what the full-load riser alone loses.
    const RiserFigures fig = r404a();
    QVector<SectionRecord> sample;
    QVERIFY(ReadSectionFile(QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf"), sample));
    auto records = [&](double partialKw) {
        QVector<SectionRecord> recs = sample;
        for (SectionRecord& r : recs) {
            r.DesignDrop = 0.5f;
            r.MinCapacity = float(partialKw);
            const QString name = r.SectionName.trimmed();
            if (r.LineName.trimmed() == QLatin1String("SUCTION") && (name == QLatin1String("3/1") || name == QLatin1String("4/2"))) {
                r.Length = 12;
                r.RiserLength = 8;
            }
        }
        return recs;
    };
    const Output full = run(records(0));
    QVERIFY2(full.ExitCode == 0, qPrintable(full.Err));
    struct Cooler {
        QString Name;
        double Kw;
        int Bends;
    };
    for (int partialKw = 2; partialKw <= 14; partialKw += 2) {
        const Output out = run(records(partialKw));
        QVERIFY2(out.ExitCode == 0, qPrintable(QStringLiteral("%1 kW: ").arg(partialKw) + out.Err));
        for (const Cooler& c : {Cooler{QStringLiteral("3/1"), 8, 1}, Cooler{QStringLiteral("4/2"), 6, 2}}) {
            const Printed& r = out.Suction.at(c.Name);
            const QString where = QStringLiteral("%1 kW, %2: %3 riser %4 + %5").arg(partialKw).arg(c.Name, r.Tube, r.Riser, r.Second);
            QVERIFY2(r.DropLeft >= -0.005, qPrintable(describe(where, r.DropLeft)));
            const bool smallest = r.Riser == fig.Tubes.text(0, QStringLiteral("NomiDiameter"));
            QVERIFY2(smallest || trOf(c.Kw * partialKw / 20) >= fig.oilMinimum(r.Riser, 5.0) - 1e-6, qPrintable(where));
            if (r.Second.isEmpty())
                continue;
            const double q = fig.flow(c.Kw, -10, 40);
            double share = 0;
            const double pair = fig.riserDrop(q, r.Riser, r.Second, 8, c.Bends, -10, &share);
            QVERIFY2(trOf(c.Kw) * (1 - share) >= fig.oilMinimum(r.Second, 14.0) - 1e-3, qPrintable(describe(where, share)));
            // The pair loses no more than 5 % over the full-load riser alone, unless no second
            // tube both returns the oil at its share and keeps within that.
            const QString fullRiser = full.Suction.at(c.Name).Riser;
            const double single = fig.riserDrop(q, fullRiser, QString(), 8, c.Bends, -10);
            const QString within =
                firstSecondTubeWithin(fig, kRiserSizes, r.Riser, q, trOf(c.Kw), 8, c.Bends, 14.0, 1.05 * single);
            QVERIFY2(pair <= 1.05 * single + 1e-3 || within.isEmpty(),
                     qPrintable(describe(where + QStringLiteral(" full ") + fullRiser + QStringLiteral(" within ") + within, pair)));
        }
    }
}

void TestRiserRuns::fullLoadRiserWithinItsSection_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<double>("length"); // of the air cooler's section, m
    QTest::addColumn<double>("design"); // K
    for (const char* refrigerant : {"R-134a", "R-22"})
        for (double length : {5.0, 15.0, 30.0})
            for (double design : {0.5, 1.0})
                QTest::addRow("%s, %g m, %g K", refrigerant, length, design)
                    << QString::fromLatin1(refrigerant) << length << design;
}

void TestRiserRuns::fullLoadRiserWithinItsSection()
{
    // Section 1 (20 m, two bends) fed by the air cooler 2/1, whose section rises 4 m, by 3/1
    // and, in the second project, by 4/1 as well. R-134a −7/+43 °C in Btu/h: 2/1 of 40 000
    // Btu/h (3.33 TR), 3/1 of 30 000, 4/1 of 20 000; R-22 −40/+40 °C in kW: 12 kW (3.41 TR),
    // 6 kW, 4 kW. The riser of 2/1 is the largest that returns the oil at full load (R-134a
    // at 19.4 °F: 1 5/8, 2.38 TR by the table; R-22 at −40 °F: 2 1/8, 2.05 TR), or the
    // section's own tube where that is narrower, whatever the other air coolers are.
    QFETCH(QString, refrigerant);
    QFETCH(double, length);
    QFETCH(double, design);
    const bool r22 = refrigerant == QLatin1String("R-22");
    const RiserFigures fig = r22 ? RiserFigures(refrigerant, QStringLiteral("refrigerant_R0001_R22.csv"),
                                                QStringLiteral("oilreturn_MTOESVRC_022.csv"))
                                 : RiserFigures(refrigerant, QStringLiteral("refrigerant_R0002_R134a.csv"),
                                                QStringLiteral("oilreturn_MTOESVRF_134.csv"));
    const double capacities[] = {r22 ? 12.0 : 40000.0, r22 ? 6.0 : 30000.0, r22 ? 4.0 : 20000.0};
    const QString oil = r22 ? largestReturning(fig, trOf(12), -40.0) : largestReturning(fig, 40000.0 / 12000, 19.4);
    QCOMPARE(oil, r22 ? QStringLiteral("2 1/8") : QStringLiteral("1 5/8"));
    for (int coolers : {2, 3}) {
        Project p;
        p.Refrigerant = refrigerant;
        p.Evap = r22 ? -40 : -7;
        p.Cond = r22 ? 40 : 43;
        p.Drop = float(design);
        p.CapacityUnit = r22 ? 3 : 4;
        p.Suction = {{1, QStringLiteral("COM"), 0, false, 20, 0, 2},
                     {2, QStringLiteral("1"), float(capacities[0]), true, float(length), 4, 2},
                     {3, QStringLiteral("1"), float(capacities[1]), true, 10, 0}};
        if (coolers == 3)
            p.Suction.append({4, QStringLiteral("1"), float(capacities[2]), true, 10, 0});
        const Output out = run(workRecords(p));
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
        const Printed& c = out.Suction.at(QStringLiteral("2/1"));
        const QString expected = fig.bore(c.Tube) < fig.bore(oil) ? c.Tube : oil;
        QVERIFY2(c.Riser == expected, qPrintable(QStringLiteral("%1 air coolers: %2 riser %3").arg(coolers).arg(c.Tube, c.Riser)));
        QVERIFY(c.Second.isEmpty());
        QVERIFY2(c.DropLeft >= -0.0005, qPrintable(describe(c.Riser, c.DropLeft)));
    }
}

namespace {

// The riser sizes of a steel tube system.
const QStringList kSteelRiserSizes = {"1/4", "3/8", "1/2", "3/4", "1", "1 1/4", "1 1/2",
                                      "2",   "2 1/2", "3", "4",   "5", "6",     "8"};

// A property of the refrigerant at t °C, straight between its whole-degree rows.
double propertyAt(const Figures& fig, double t, const char* column)
{
    const double lo = std::floor(t);
    const double a = fig.at(int(lo), column), b = fig.at(int(lo) + 1, column);
    return a + (b - a) * (t - lo);
}

// The least capacity (TR) at which a suction riser of bore `boreMm` returns the oil at `rowF`
// °F: the saturated gas moving at the published minimum velocity of that bore, each kilogram
// worth the vapour enthalpy at the row less the liquid's at 32 °C.
double oilMinimumOfBore(const Figures& fig, double boreMm, double rowF)
{
    const double t = (rowF - 32) * 5 / 9, d = boreMm / 1000;
    const double kgPerS = minimumRiserVelocity(QStringLiteral("suction_riser_min_fpm"), boreMm) * d * d * kPi / 4
        * propertyAt(fig, t, "VapDensity_kg_m3");
    return kgPerS * (propertyAt(fig, t, "VapEnthalpy_kJ_kg") - fig.at(32, "LiqEnthalpy_kJ_kg")) / 3.51685;
}

// The same at tF °F, straight between the rows of every 5 °F the calculation reads.
double oilMinimumOfBoreAt(const Figures& fig, double boreMm, double tF)
{
    const double lo = 5 * std::floor(tF / 5);
    const double a = oilMinimumOfBore(fig, boreMm, lo), b = oilMinimumOfBore(fig, boreMm, lo + 5);
    return a + (b - a) * (tF - lo) / 5;
}

} // namespace

void TestRiserRuns::steelRisersByTheirOwnBores_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<QString>("table");
    QTest::addColumn<double>("evap");     // °C
    QTest::addColumn<double>("cond");     // °C
    QTest::addColumn<double>("kw");       // 0: 1.2 × the minimum of a copper 3 5/8 riser
    QTest::addColumn<bool>("fahrenheit"); // entered in °F and TR
    QTest::addColumn<double>("ofSteel34"); // > 0: this share of the minimum of a steel 3/4 riser
    // The plant measured: a steel 4 judged as a copper 3 5/8 took 5.8 m/s where its bore needs 7.0.
    QTest::newRow("R-404A, -30/+40 °C, 45 kW") << "R-404A" << "refrigerant_R0003_R404A.csv" << -30.0 << 40.0 << 45.0
                                                << false << 0.0;
    // A load a copper 3 5/8 would lift and a steel 4 would not.
    QTest::newRow("R-507A, -40/95 °F in TR") << "R-507A" << "refrigerant_R0004_R507A.csv" << -40.0 << 35.0 << 0.0
                                              << true << 0.0;
    QTest::newRow("R-134a, -10/+40 °C") << "R-134a" << "refrigerant_R0002_R134a.csv" << -10.0 << 40.0 << 0.0 << false << 0.0;
    QTest::newRow("R-410A, -30/+40 °C") << "R-410A" << "refrigerant_R0005_R410A.csv" << -30.0 << 40.0 << 0.0 << false << 0.0;
    QTest::newRow("R-407C, -20/+40 °C") << "R-407C" << "refrigerant_R0006_R407C.csv" << -20.0 << 40.0 << 0.0 << false << 0.0;
    QTest::newRow("R-502, -30/+40 °C") << "R-502" << "refrigerant_R0008_R502.csv" << -30.0 << 40.0 << 0.0 << false << 0.0;
    // R-22, whose steel table was derived for steel bores.
    QTest::newRow("R-22, -30/+40 °C") << "R-22" << "refrigerant_R0001_R22.csv" << -30.0 << 40.0 << 0.0 << false << 0.0;
    // Below the tables' first size: a steel 3/4 is wider than copper 7/8 and needs more than
    // the 0.6 TR a copper 5/8 (whose code finds the steel 3/4) is given; the plants measured
    // carried 0.78–0.89 of its minimum. A steel 1/2 needs more than copper's 0.3 TR.
    QTest::newRow("R-507A 3/4, -10/+40 °C") << "R-507A" << "refrigerant_R0004_R507A.csv" << -10.0 << 40.0 << 0.0
                                             << false << 0.85;
    QTest::newRow("R-717 3/4, -10/+35 °C") << "R-717" << "refrigerant_R0007_R717.csv" << -10.0 << 35.0 << 0.0 << false
                                            << 0.8;
    QTest::newRow("R-22 3/4, 14/95 °F in TR") << "R-22" << "refrigerant_R0001_R22.csv" << -10.0 << 35.0 << 0.0
                                               << true << 0.85;
    QTest::newRow("R-717 1/2, -10/+35 °C") << "R-717" << "refrigerant_R0007_R717.csv" << -10.0 << 35.0 << 0.0 << false
                                            << 0.43;
}

void TestRiserRuns::steelRisersByTheirOwnBores()
{
    // One air cooler on 60 m of steel line with a 10 m riser, 0.5 K: the riser is the largest
    // steel size no wider than its section whose own bore returns the oil at the load (the
    // published minimum velocity at that bore), whatever copper size shares its size code.
    QFETCH(QString, refrigerant);
    QFETCH(QString, table);
    QFETCH(double, evap);
    QFETCH(double, cond);
    QFETCH(double, kw);
    QFETCH(bool, fahrenheit);
    QFETCH(double, ofSteel34);
    const Figures steel(refrigerant, table, QStringLiteral("tube_0003_steel_sch40.csv"),
                        QStringLiteral("fittings_steel.csv"));
    const Figures copper(refrigerant, table);
    const double tF = evap * 9 / 5 + 32;
    const double tr = ofSteel34 > 0 ? ofSteel34 * oilMinimumOfBoreAt(steel, steel.bore(QStringLiteral("3/4")), tF)
        : kw > 0                     ? trOf(kw)
                                     : 1.2 * oilMinimumOfBoreAt(steel, copper.bore(QStringLiteral("3 5/8")), tF);
    Project p;
    p.Refrigerant = refrigerant;
    p.PipeFile = 3;
    p.Evap = float(fahrenheit ? tF : evap);
    p.Cond = float(fahrenheit ? cond * 9 / 5 + 32 : cond);
    p.TempUnit = fahrenheit ? 2 : 1;
    // Ammonia's small flows ask a tighter drop for a section wider than the riser.
    p.Drop = float((refrigerant == QLatin1String("R-717") ? 0.2 : 0.5) * (fahrenheit ? 1.8 : 1));
    p.CapacityUnit = fahrenheit ? 1 : 3;
    const double capacity = fahrenheit ? tr : (kw > 0 ? kw : tr * (12000 / 3.968) / 859.8554965);
    p.Suction = {{1, QStringLiteral("COM"), float(capacity), true, 60, 10}};
    const Output out = run(workRecords(p));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed& c = out.Suction.at(QStringLiteral("1/COM"));
    QString expected;
    for (const QString& size : kSteelRiserSizes)
        if (steel.bore(size) <= steel.bore(c.Tube) && tr >= oilMinimumOfBoreAt(steel, steel.bore(size), tF))
            expected = size;
    const QString where = QStringLiteral("%1 TR: riser %2 in %3").arg(tr).arg(c.Riser, c.Tube);
    QVERIFY2(c.Riser == expected, qPrintable(where + QStringLiteral(", expected ") + expected));
    // Not at the edge of the next size, and a section at least that wide: the oil alone
    // chooses, and the case tells the bores apart.
    const int next = kSteelRiserSizes.indexOf(expected) + 1;
    QVERIFY(next > 0 && next < kSteelRiserSizes.size());
    QVERIFY2(steel.bore(c.Tube) >= steel.bore(kSteelRiserSizes[next]), qPrintable(where));
    QVERIFY2(tr < 0.98 * oilMinimumOfBoreAt(steel, steel.bore(kSteelRiserSizes[next]), tF), qPrintable(where));
    // Copper's limits would give the next size: 5/8 from 0.6 TR (a steel 3/4), 1/2 above 0.3.
    if (ofSteel34 > 0)
        QVERIFY2(tr > (kSteelRiserSizes[next] == QLatin1String("3/4") ? 0.6 : 0.3), qPrintable(where));
}

void TestRiserRuns::steelDoubleRisersByTheirOwnBores()
{
    // R-507A in steel, −40/95 °F, four air coolers of 10 TR on one header with risers of 5 to
    // 10 m, a partial load of 14 TR at −45/90 °F: each air cooler's riser is doubled. Each tube
    // lifts the oil by its own bore: the small one at the partial load, the other at its share
    // of the full load (the pair sharing the flow at equal drop).
    // (The table of copper bores is not read here: the minimums are those of the steel bores.)
    const RiserFigures steel(QStringLiteral("R-507A"), QStringLiteral("refrigerant_R0004_R507A.csv"),
                             QStringLiteral("oilreturn_MTOESVRF_507.csv"), QStringLiteral("tube_0003_steel_sch40.csv"),
                             QStringLiteral("fittings_steel.csv"));
    const double tr = 10, partial = 14.0 / 40;
    Project p;
    p.Refrigerant = QStringLiteral("R-507A");
    p.PipeFile = 3;
    p.TempUnit = 2;
    p.Evap = -40;
    p.Cond = 95;
    p.Drop = 0.9f;
    p.CapacityUnit = 1;
    p.DischargeLength = 15;
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 30, 0},
                 {2, QStringLiteral("1"), float(tr), true, 20, 6},
                 {3, QStringLiteral("1"), float(tr), true, 25, 8},
                 {4, QStringLiteral("1"), float(tr), true, 15, 5},
                 {5, QStringLiteral("1"), float(tr), true, 30, 10}};
    const Output out = run(riserRecords(p, 14, -45, 90));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const double kw = tr * (12000 / 3.968) / 859.8554965;
    const double heights[] = {6, 8, 5, 10};
    int pairs = 0;
    for (int cooler = 2; cooler <= 5; ++cooler) {
        const Printed& c = out.Suction.at(QStringLiteral("%1/1").arg(cooler));
        const QString where = QStringLiteral("%1/1: %2 + %3").arg(cooler).arg(c.Riser, c.Second);
        QVERIFY2(steel.tubeRow(c.Riser) >= 0, qPrintable(where));
        QVERIFY2(tr * partial >= oilMinimumOfBoreAt(steel, steel.bore(c.Riser), -45), qPrintable(where));
        if (c.Second.isEmpty())
            continue;
        ++pairs;
        double share = 0;
        steel.riserDrop(steel.flow(kw, -40, 35), c.Riser, c.Second, heights[cooler - 2], 0, -40, &share);
        const double carried = tr * (1 - share), needed = oilMinimumOfBoreAt(steel, steel.bore(c.Second), -40);
        QVERIFY2(carried >= needed,
                 qPrintable(where + QStringLiteral(": the second carries %1 TR of the %2 it needs").arg(carried).arg(needed)));
    }
    QVERIFY(pairs > 0);
}

void TestRiserRuns::hotGasRiserAlikeInEveryUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("perTr"); // the unit's capacity in one TR
    QTest::newRow("RT") << 1 << 1.0;
    QTest::newRow("kcal/h") << 2 << 12000 / 3.968;
    QTest::newRow("kW") << 3 << 12000 / 3.968 / 859.8554965;
    QTest::newRow("Btu/h") << 4 << 12000.0;
}

void TestRiserRuns::hotGasRiserAlikeInEveryUnit()
{
    // R-22 in copper, 8.72 TR at −20/+100 °F: the hot-gas table puts the 1 5/8 minimum at
    // 8.79 TR, so the riser is a 1 3/8 whatever unit the plant is entered in. At half the load
    // (−25/+95 °F) it does not lift the oil, and the message gives the half it carries in the
    // plant's unit.
    QFETCH(int, unit);
    QFETCH(double, perTr);
    const RiserFigures fig(QStringLiteral("R-22"), QStringLiteral("refrigerant_R0001_R22.csv"),
                           QStringLiteral("oilreturn_MTOEDVRC_022.csv"));
    const double tr = 8.72;
    QString expected;
    for (const QString& size : kRiserSizes)
        if (fig.tubeRow(size) >= 0 && tr >= fig.oilMinimum(size, -20.0))
            expected = size;
    QCOMPARE(expected, QStringLiteral("1 3/8"));
    Project p;
    p.Refrigerant = QStringLiteral("R-22");
    p.TempUnit = 2;
    p.Evap = -20;
    p.Cond = 100;
    p.Drop = 0.9f;
    p.CapacityUnit = qint16(unit);
    p.DischargeLength = 100;
    const double capacity = tr * perTr;
    p.Suction = {{1, QStringLiteral("COM"), float(capacity), true, 10, 0}};
    QVector<SectionRecord> recs = riserRecords(p, capacity / 2, -25, 95);
    setDischargeRiser(recs, 3);
    const Output out = run(recs);
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    QVERIFY2(fig.bore(out.Discharge.Tube) > fig.bore(expected), qPrintable(out.Discharge.Tube));
    QCOMPARE(out.Discharge.Riser, expected);
    static const char* const names[] = {"", "TR", "kcal/h", "kW", "Btu/h"};
    const double half = capacity / 2;
    const QString carried = QStringLiteral("it carries %1 %2,")
                                .arg(QString::number(half, 'f', half >= 1000 ? 0 : 2), QLatin1String(names[unit]));
    const QStringList named = out.Texts.filter(QStringLiteral("does not lift the oil at the partial load"));
    QCOMPARE(named.size(), 1);
    QVERIFY2(named[0].contains(carried), qPrintable(named[0] + QStringLiteral(" -- expected ") + carried));
}

void TestRiserRuns::smallCopperRisersByTheirOwnBores_data()
{
    QTest::addColumn<int>("evap");       // °C; a partial load at 2 K below
    QTest::addColumn<double>("kw");      // the small air cooler 3/1
    QTest::addColumn<double>("height");  // its riser (m)
    QTest::addColumn<double>("partial"); // the partial load's share of the total (0: none)
    QTest::newRow("-30 C, 1 kW, 6 m riser") << -30 << 1.0 << 6.0 << 0.0;
    QTest::newRow("-10 C, 2.5 kW, 10 m riser, partial load 10 %") << -10 << 2.5 << 10.0 << 0.1;
}

void TestRiserRuns::smallCopperRisersByTheirOwnBores()
{
    // R-404A, +40 °C, 1 K, copper: section 1 (20 m) feeds an 8 kW air cooler (10 m) and a
    // small one at the end of 18 m of line, its last metres a riser. Judged by fixed limits
    // below 7/8, 1 kW at −30 °C (0.28 TR) got a 3/8 riser that alone lost 3.9 K, and 2.5 kW at
    // −10 °C with a 10 % partial load a 3/8 + 1/2 pair that lost 0.82 K: both plants were
    // refused (status 4). Judged by their own bores, the minimum capacity of each riser tube
    // worked out here from the published minimum velocity of its bore, the saturated gas at the
    // row and the effect from liquid at 32 °C, the risers lift the oil and the routes keep
    // within the design drop.
    QFETCH(int, evap);
    QFETCH(double, kw);
    QFETCH(double, height);
    QFETCH(double, partial);
    const RiserFigures fig = r404a();
    Project p;
    p.Evap = float(evap);
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 20, 0},
                 {2, QStringLiteral("1"), 8, true, 10, 0},
                 {3, QStringLiteral("1"), float(kw), true, 18, float(height)}};
    const Output out = run(riserRecords(p, (8 + kw) * partial, float(evap - 2), 38));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed& c = out.Suction.at(QStringLiteral("3/1"));
    const QString where = c.Tube + QStringLiteral(" riser ") + c.Riser + QStringLiteral(" + ") + c.Second;
    // How many times its minimum a riser of `size` carries with `carried` kW at `tF` °F.
    auto lift = [&](const QString& size, double carried, double tF) {
        return trOf(carried) / oilMinimumOfBoreAt(fig, fig.bore(size), tF);
    };
    const double tF = evap * 1.8 + 32, partialF = (evap - 2) * 1.8 + 32;
    // The published velocities at −30 °C: a 5/8 riser carries 1 kW at 2.33 times its minimum,
    // a 3/4 at 1.45 times, a 7/8 at 0.97 times.
    for (const auto& [size, times] : {std::pair{QStringLiteral("5/8"), 2.33}, std::pair{QStringLiteral("3/4"), 1.45}})
        QVERIFY2(std::fabs(lift(size, 1, -22) - times) < 0.01, qPrintable(describe(size, lift(size, 1, -22))));
    QVERIFY(lift(QStringLiteral("7/8"), 1, -22) < 1);
    QVERIFY2(!c.Riser.isEmpty() && fig.tubeRow(c.Riser) <= fig.tubeRow(c.Tube), qPrintable(where));
    const double q = fig.flow(kw, evap, 40);
    double share = 1;
    const double riser = fig.riserDrop(q, c.Riser, c.Second, height, 0, evap, &share);
    if (partial == 0) {
        // One riser: the largest within its section that lifts the oil at full load.
        QVERIFY2(c.Second.isEmpty(), qPrintable(where));
        QCOMPARE(c.Riser, QStringLiteral("3/4"));
    } else {
        // A pair: the small tube lifts the oil at the air cooler's share of the partial load,
        // the large one at its share of the full load; neither is wider than the section.
        QVERIFY2(!c.Second.isEmpty() && fig.tubeRow(c.Second) <= fig.tubeRow(c.Tube), qPrintable(where));
        QVERIFY2(lift(c.Riser, kw * partial, partialF) >= 1, qPrintable(describe(where, lift(c.Riser, kw * partial, partialF))));
        QVERIFY2(lift(c.Second, kw * (1 - share), tF) >= 1, qPrintable(describe(where, lift(c.Second, kw * (1 - share), tF))));
    }
    // The routes at full load within the design drop, and the drop left printed is what the
    // small air cooler's route leaves.
    const Printed& s1 = out.Suction.at(QStringLiteral("1/COM"));
    const double main = fig.drop(fig.flow(8 + kw, evap, 40), s1.Tube, 20, evap);
    const double route = main + fig.drop(q, c.Tube, 18 - height, evap) + riser;
    QVERIFY2(route <= 1.0 + 2e-3, qPrintable(describe(where, route)));
    QVERIFY2(std::fabs((1.0 - route) - c.DropLeft) <= 3e-3, qPrintable(describe(where, c.DropLeft)));
    const double other = main + fig.drop(fig.flow(8, evap, 40), out.Suction.at(QStringLiteral("2/1")).Tube, 10, evap);
    QVERIFY2(other <= 1.0 + 2e-3, qPrintable(describe(QStringLiteral("2/1"), other)));
}

void TestRiserRuns::risersThatLiftNothing_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("pipeFile");   // 1 copper, 3 steel
    QTest::addColumn<int>("unit");       // 1 TR, 2 kcal/h, 3 kW, 4 Btu/h
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<double>("partial"); // share of the total, 0: none
    const QString r404a = QStringLiteral("refrigerant_R0003_R404A.csv");
    QTest::newRow("R-404A copper, kW") << "R-404A" << r404a << 1 << 3 << false << 0.0;
    QTest::newRow("R-404A copper, TR") << "R-404A" << r404a << 1 << 1 << false << 0.0;
    QTest::newRow("R-404A copper, kcal/h") << "R-404A" << r404a << 1 << 2 << false << 0.0;
    QTest::newRow("R-404A copper, Btu/h, °F") << "R-404A" << r404a << 1 << 4 << true << 0.0;
    QTest::newRow("R-404A steel, kW") << "R-404A" << r404a << 3 << 3 << false << 0.0;
    QTest::newRow("R-404A copper, 5 % partial load") << "R-404A" << r404a << 1 << 3 << false << 0.05;
    QTest::newRow("R-134a steel, 5 % partial load, TR") << "R-134a" << "refrigerant_R0002_R134a.csv" << 3 << 1 << false
                                                      << 0.05;
    QTest::newRow("R-717 steel, kW") << "R-717" << "refrigerant_R0007_R717.csv" << 3 << 3 << false << 0.0;
}

void TestRiserRuns::risersThatLiftNothing()
{
    // +5/+40 °C, 1 K: section 1 (10 m) feeds air coolers of 0.05, 0.2 and 3 kW, each 5 m with a
    // 3 m riser. At +5 °C the published minimum velocity of a copper 3/8 riser (1.88 m/s) asks
    // about 0.41 kW of R-404A: no tube lifts the oil of the two small air coolers at full load,
    // where a 3/8 riser once carried 0.05 kW at 0.26 m/s and the run said nothing. Each such
    // riser is the narrowest tube of the table, and the run names its air cooler, its load and
    // the least load that tube lifts, on its standard error, in the project's units; the plant
    // is sized. With a partial load of 5 % (at +3 °C) the 3 kW air cooler's small riser falls
    // short there, and the run says so for the partial load.
    QFETCH(QString, refrigerant);
    QFETCH(QString, table);
    QFETCH(int, pipeFile);
    QFETCH(int, unit);
    QFETCH(bool, fahrenheit);
    QFETCH(double, partial);
    const bool steel = pipeFile == 3;
    const Figures fig(refrigerant, table, steel ? QStringLiteral("tube_0003_steel_sch40.csv") : QStringLiteral("tube_0001_copper_typeL.csv"),
                      steel ? QStringLiteral("fittings_steel.csv") : QStringLiteral("fittings_copper.csv"));
    const double perKw = double(CapacityFactor(3, unit));
    const auto toF = [&](double c) { return fahrenheit ? c * 1.8 + 32 : c; };
    Project p;
    p.Refrigerant = refrigerant;
    p.PipeFile = qint16(pipeFile);
    p.Evap = float(toF(5));
    p.Cond = float(toF(40));
    p.Drop = float(fahrenheit ? 1.8 : 1.0);
    p.CapacityUnit = qint16(unit);
    p.TempUnit = qint16(fahrenheit ? 2 : 1);
    const double kw[] = {0, 0, 0.05, 0.2, 3};
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 10, 0}};
    for (int own = 2; own <= 4; ++own)
        p.Suction << Section{own, QStringLiteral("1"), float(kw[own] * perKw), true, 5, 3};
    const double total = (0.05 + 0.2 + 3) * perKw;
    const Output out = run(riserRecords(p, total * partial, float(toF(3)), float(toF(38))));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const QString narrowest = fig.Tubes.text(0, QStringLiteral("NomiDiameter"));
    const QString unitName = QStringList{"", "TR", "kcal/h", "kW", "Btu/h"}[unit];
    for (int own = 2; own <= 4; ++own) {
        const QString name = QStringLiteral("%1/1").arg(own);
        const Printed& c = out.Suction.at(name);
        const bool atFull = own < 4;
        const double load = atFull ? kw[own] : kw[own] * partial;
        const double rowF = (atFull ? 5 : 3) * 1.8 + 32;
        const QRegularExpression said(QStringLiteral("Air cooler %1 \\(([0-9.]+) %2 at (full load|the partial load)\\): "
                                                     "riser ([^,]+?)(, whose [^ ]+)? lifts the oil (there )?only from ([0-9.]+) %2\\.")
                                          .arg(QRegularExpression::escape(name), QRegularExpression::escape(unitName)));
        const QRegularExpressionMatch m = said.match(out.Err);
        const double least = oilMinimumOfBore(fig, fig.bore(narrowest), rowF) * 3.51685; // kW
        const bool short_ = load > 0 && load < least;
        QVERIFY2(m.hasMatch() == short_, qPrintable(name + QStringLiteral(": ") + out.Err));
        if (!short_)
            continue;
        QVERIFY2(c.Riser == narrowest, qPrintable(name + QStringLiteral(" riser ") + c.Riser));
        QCOMPARE(m.captured(2), atFull ? QStringLiteral("full load") : QStringLiteral("the partial load"));
        QVERIFY2(std::fabs(m.captured(1).toDouble() / perKw / load - 1) < 0.01, qPrintable(m.captured(0)));
        QVERIFY2(std::fabs(m.captured(6).toDouble() / perKw / least - 1) < 0.02,
                 qPrintable(m.captured(0) + describe(QStringLiteral(" kW worked out here"), least)));
    }
    QVERIFY(out.Err.contains(QStringLiteral("oil return at that load is not assured")));
}

namespace {

// The test functions of this run. ctest runs the program in parts at once, each given
// DUVALON_TEST_SHARD=K/N (tests/engine/CMakeLists.txt), so that the longest test of the suite
// does not hold up the end of a parallel run: part K of N takes its share of the functions,
// balanced by their times (seconds without the sanitizers; 0.5 for one not listed), and every
// function falls in exactly one part; they follow the other arguments (output options). Without
// the variable everything asked runs. `ok` is false for a variable that says no part.
QStringList functionsOfShard(const QMetaObject& mo, bool& ok)
{
    ok = true;
    const QByteArray shard = qgetenv("DUVALON_TEST_SHARD");
    if (shard.isEmpty())
        return {};
    const QList<QByteArray> kn = shard.split('/');
    const int k = kn.value(0).toInt(), n = kn.value(1).toInt();
    if (kn.size() != 2 || n < 1 || k < 1 || k > n) {
        ok = false;
        return {};
    }
    static const QHash<QString, double> seconds = {
        {"partialLoadRisers", 13},        {"fullLoadRiserWithinItsSection", 4.1},
        {"hotGasRiser", 2.8},             {"doubleRisersAtEveryPartialLoad", 2.5},
        {"allRiserSectionWithADoubleRiser", 2.5}, {"steelRisersByTheirOwnBores", 2.4},
        {"allRiserSectionNarrowsWithItsRiser", 2}, {"partialLoadKeepsTheLine", 2},
        {"risersThatLiftNothing", 1.5}};
    QList<std::pair<double, QString>> functions;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        const QString name = QString::fromLatin1(m.name());
        if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private || m.parameterCount() != 0
            || name.endsWith(QLatin1String("_data"))
            || QStringList{"initTestCase", "cleanupTestCase", "init", "cleanup"}.contains(name))
            continue;
        functions.append({seconds.value(name, 0.5), name});
    }
    // The longest first, each to the part with the least so far.
    std::stable_sort(functions.begin(), functions.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QVector<double> load(n, 0);
    QStringList mine;
    for (const auto& [time, name] : functions) {
        const int part = int(std::min_element(load.begin(), load.end()) - load.begin());
        load[part] += time;
        if (part == k - 1)
            mine << name;
    }
    return mine;
}

} // namespace

int main(int argc, char** argv)
{
    enginefx::ProgramFoldersInMemory();
    QCoreApplication app(argc, argv);
    TestRiserRuns tc;
    QTEST_SET_MAIN_SOURCE_PATH
    QStringList args = app.arguments();
    bool ok = true;
    const QStringList part = functionsOfShard(TestRiserRuns::staticMetaObject, ok);
    if (!ok) {
        std::fprintf(stderr, "DUVALON_TEST_SHARD must be K/N, 1 <= K <= N\n");
        return 1;
    }
    if (qEnvironmentVariableIsSet("DUVALON_TEST_SHARD")) {
        if (part.isEmpty())
            return 0; // more parts than functions
        args += part;
    }
    return QTest::qExec(&tc, args);
}
#include "test_riserruns.moc"
