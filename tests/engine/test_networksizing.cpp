// The network as duvalon-calc sizes it with the shipped tables: a partial load changes only the
// risers, the sizes do not depend on how the sections are numbered nor on an air cooler added on
// another header, a liquid line that leaves no pressure for the expansion is not sized, and a
// refusal blames a riser only where a riser on the route that cannot be held is to blame. The
// figures are worked out here from the CSV tables of data/tables (Darcy–Weisbach, the
// refrigerant's enthalpies, the oil-return table).

#include "calcruns.h"

#include <QRegularExpression>

#include <functional>
#include <QtTest>

using namespace calcruns;

namespace {

// `recs` carrying a partial load of `partialKw` at `evap`/`cond` °C (0 kW: none entered).
QVector<SectionRecord> withPartialLoad(QVector<SectionRecord> recs, double partialKw, float evap, float cond)
{
    for (SectionRecord& r : recs) {
        r.MinCapacity = float(partialKw);
        r.MinEvapTemp = partialKw > 0 ? evap : 0;
        r.MinCondTemp = partialKw > 0 ? cond : 0;
    }
    return recs;
}

// A place of the R-22 steel plant of two headers: the place it feeds (0 the compressor), the air
// cooler's capacity (0 for a header), its length and riser.
struct Place {
    int Link;
    float Kw, Length, Riser;
};

// The R-22 steel plant, −20/+40 °C, 0.5 K: a main of 30 m (two bends) to two headers, of 15 and
// 20 m, the first to air coolers of 12 kW (8 m, rising 3 m) and 9 kW (11 m), the second to 15 kW
// (9 m, rising 4 m), 7 kW (6 m) and 10 kW (12 m), every other section with one bend.
QVector<Place> twoHeaderPlant()
{
    return {{0, 0, 30, 0}, {1, 0, 15, 0}, {1, 0, 20, 0}, {2, 12, 8, 3},
            {2, 9, 11, 0}, {3, 15, 9, 4}, {3, 7, 6, 0},  {3, 10, 12, 0}};
}

// The project of `places`, the place at index i numbered number[i] (the places' own order when
// `number` is empty).
Project twoHeaderProject(const QVector<Place>& places, QVector<int> number = {})
{
    if (number.isEmpty())
        for (int n = 1; n <= places.size(); ++n)
            number << n;
    Project p;
    p.Refrigerant = QStringLiteral("R-22");
    p.PipeFile = 3;
    p.Evap = -20;
    p.Drop = 0.5f;
    for (int n = 1; n <= places.size(); ++n) {
        const int at = int(number.indexOf(n));
        const Place& place = places[at];
        p.Suction.append({n, place.Link == 0 ? QStringLiteral("COM") : QString::number(number[place.Link - 1]),
                          place.Kw, place.Kw > 0, place.Length, place.Riser, qint16(at == 0 ? 2 : 1)});
    }
    return p;
}

// The drop (K) of the route from the air cooler at place `at` (0-based) to the compressor, with
// the tubes `tubeOf` prints for each place (1-based; null when not printed); every section has
// one bend, the main two. -1 when a place is not printed.
double twoHeaderRoute(const RiserFigures& fig, const QVector<Place>& places, int at,
                      const std::function<const Printed*(int)>& tubeOf)
{
    const Printed* own = tubeOf(at + 1);
    if (!own)
        return -1;
    const double q = fig.flow(places[at].Kw, -20, 40);
    double route = fig.drop(q, own->Tube, places[at].Length - places[at].Riser + fig.bendsM(own->Tube, 1), -20);
    if (places[at].Riser > 0)
        route += fig.riserDrop(q, own->Riser, own->Second, places[at].Riser, 0, -20);
    for (int up = places[at].Link; up != 0; up = places[up - 1].Link) {
        double carried = 0;
        for (int k = 0; k < places.size(); ++k)
            for (int l = places[k].Link; l != 0; l = places[l - 1].Link)
                carried += l == up ? places[k].Kw : 0;
        const Printed* s = tubeOf(up);
        if (!s)
            return -1;
        route += fig.drop(fig.flow(carried, -20, 40), s->Tube,
                          places[up - 1].Length + fig.bendsM(s->Tube, up == 1 ? 2 : 1), -20);
    }
    return route;
}

} // namespace

class TestNetworkSizing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init()
    {
        if (enginefx::OutsideSanitizerSample())
            QSKIP("a case the sanitizer build leaves to the optimised build");
    }
    void partialLoadKeepsTheFullLoadLine_data();
    void partialLoadKeepsTheFullLoadLine();
    void partialLoadPairWithinItsSection_data();
    void partialLoadPairWithinItsSection();
    void numberingChangesNoSize_data();
    void numberingChangesNoSize();
    void twoHeadersRenumbered_data();
    void twoHeadersRenumbered();
    void airCoolerOnTheOtherHeader_data();
    void airCoolerOnTheOtherHeader();
    void liquidLineWithoutPressureForTheExpansion_data();
    void liquidLineWithoutPressureForTheExpansion();
    void longLiquidLineTakesTheTubeThatHoldsIt_data();
    void longLiquidLineTakesTheTubeThatHoldsIt();
    void lowPartialLoadWidensTheRouteOfItsPair();
    void refusalBlamesARiserOnlyOnItsRoute_data();
    void refusalBlamesARiserOnlyOnItsRoute();
    void refusalFindsTheWidestTubeByBore_data();
    void refusalFindsTheWidestTubeByBore();

private:
    TempProgramFolder m_folder;
    int m_projects = 0;
    Output run(const QVector<SectionRecord>& recs)
    {
        return runCalc(m_folder, writeNumberedProject(m_folder, QStringLiteral("NET"), m_projects, recs));
    }
};

void TestNetworkSizing::initTestCase()
{
    QVERIFY2(QFile::exists(programDir() + QStringLiteral("/duvalon-calc")), "duvalon-calc is not built");
    QVERIFY2(CopyShippedTables(m_folder), "the shipped tables are not built");
}

void TestNetworkSizing::partialLoadKeepsTheFullLoadLine_data()
{
    QTest::addColumn<double>("ratio"); // the partial load's share of the total
    for (double ratio : {0.05, 0.09, 0.11, 0.13, 0.14, 0.17, 0.2, 0.3, 0.6})
        QTest::addRow("partial load %g", ratio) << ratio;
}

void TestNetworkSizing::partialLoadKeepsTheFullLoadLine()
{
    // R-404A −30/+40 °C, 0.1 K: a main of 15 m to two air coolers of 20 kW, 10 m with a 4 m
    // riser and 12 m with a 5 m riser. With a partial load every section keeps the tube it
    // has at full load; each air cooler's riser (both tubes of a pair) is no wider than its
    // section, the small one returns the oil at the partial load, a pair's large one at its
    // share of the full load, and every route holds the design drop.
    QFETCH(double, ratio);
    const RiserFigures fig(QStringLiteral("R-404A"), QStringLiteral("refrigerant_R0003_R404A.csv"),
                           QStringLiteral("oilreturn_MTOESVRF_404.csv"));
    Project p;
    p.Evap = -30;
    p.Drop = 0.1f;
    p.DischargeLength = 20;
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 15, 0},
                 {2, QStringLiteral("1"), 20, true, 10, 4},
                 {3, QStringLiteral("1"), 20, true, 12, 5}};
    const Output full = run(workRecords(p));
    QVERIFY2(full.ExitCode == 0, qPrintable(full.Err));
    const Output out = run(withPartialLoad(workRecords(p), 40 * ratio, -30.01f, 39.99f));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    for (const auto& [name, c] : out.Suction)
        QVERIFY2(c.Tube == full.Suction.at(name).Tube,
                 qPrintable(name + QStringLiteral(": ") + c.Tube + QStringLiteral(" at full load ")
                            + full.Suction.at(name).Tube));
    const double q1 = fig.flow(40, -30, 40), q = fig.flow(20, -30, 40);
    const Printed& main = out.Suction.at(QStringLiteral("1/COM"));
    const double heights[] = {4, 5}, lengths[] = {10, 12};
    for (int i = 0; i < 2; ++i) {
        const Printed& c = out.Suction.at(QStringLiteral("%1/1").arg(i + 2));
        const QString where = QStringLiteral("%1/1: %2 riser %3 + %4").arg(i + 2).arg(c.Tube, c.Riser, c.Second);
        QVERIFY2(!c.Riser.isEmpty(), qPrintable(where));
        QVERIFY2(fig.bore(c.Riser) <= fig.bore(c.Tube), qPrintable(where));
        QVERIFY2(c.Second.isEmpty() || fig.bore(c.Second) <= fig.bore(c.Tube), qPrintable(where));
        // −30.01 °C is −22 °F.
        QVERIFY2(trOf(20 * ratio) >= fig.oilMinimum(c.Riser, -22.02) - 1e-6
                     || c.Riser == fig.Tubes.text(0, QStringLiteral("NomiDiameter")),
                 qPrintable(where));
        double share = 1;
        const double riser = fig.riserDrop(q, c.Riser, c.Second, heights[i], 0, -30, &share);
        if (!c.Second.isEmpty())
            QVERIFY2(trOf(20) * (1 - share) >= fig.oilMinimum(c.Second, -22.0) - 1e-3, qPrintable(describe(where, share)));
        const double route = fig.drop(q1, main.Tube, 15, -30) + fig.drop(q, c.Tube, lengths[i] - heights[i], -30) + riser;
        QVERIFY2(route <= 0.1 + 2e-3, qPrintable(describe(where, route)));
    }
}

void TestNetworkSizing::partialLoadPairWithinItsSection_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<QString>("table");  // its CSV in data/tables
    QTest::addColumn<int>("pipes");      // the tube system: 1 copper, 3 steel
    QTest::addColumn<int>("evap");
    QTest::addColumn<int>("cond");
    QTest::addColumn<double>("design"); // K
    QTest::addColumn<double>("kw");     // of air cooler 2/1; 3/1 has 0.7 of it
    QTest::addColumn<double>("height"); // the riser of 2/1; 3/1's is 2 m higher
    QTest::addColumn<double>("ratio");  // the partial load's share
    const QString r22 = QStringLiteral("refrigerant_R0001_R22.csv");
    QTest::newRow("R-22 copper, 30 kW, 10 %") << "R-22" << r22 << 1 << -10 << 40 << 0.5 << 30.0 << 8.0 << 0.1;
    QTest::newRow("R-22 copper, 80 kW, 30 %") << "R-22" << r22 << 1 << -10 << 40 << 1.0 << 80.0 << 8.0 << 0.3;
    QTest::newRow("R-134a copper, 80 kW, 10 %") << "R-134a" << "refrigerant_R0002_R134a.csv" << 1 << -5 << 45 << 0.5
                                                << 80.0 << 8.0 << 0.1;
    QTest::newRow("R-717 steel, 80 kW, 10 %") << "R-717" << "refrigerant_R0007_R717.csv" << 3 << -10 << 35 << 0.5 << 80.0
                                              << 8.0 << 0.1;
}

void TestNetworkSizing::partialLoadPairWithinItsSection()
{
    // Section 1 (20 m, two bends) to air cooler 2/1 (10 m, one bend, rising `height`) and 3/1
    // (14 m, one bend, 2 m higher). With the partial load every section keeps its full-load
    // tube, no riser tube is wider than its section, and every route, worked out with the
    // tubes printed, holds the design drop.
    QFETCH(QString, refrigerant);
    QFETCH(QString, table);
    QFETCH(int, pipes);
    QFETCH(int, evap);
    QFETCH(int, cond);
    QFETCH(double, design);
    QFETCH(double, kw);
    QFETCH(double, height);
    QFETCH(double, ratio);
    const bool steel = pipes == 3;
    const RiserFigures fig(refrigerant, table, QString(),
                           steel ? QStringLiteral("tube_0003_steel_sch40.csv") : QStringLiteral("tube_0001_copper_typeL.csv"),
                           steel ? QStringLiteral("fittings_steel.csv") : QStringLiteral("fittings_copper.csv"));
    Project p;
    p.Refrigerant = refrigerant;
    p.PipeFile = qint16(pipes);
    p.Evap = float(evap);
    p.Cond = float(cond);
    p.Drop = float(design);
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 20, 0, 2},
                 {2, QStringLiteral("1"), float(kw), true, 10, float(height), 1},
                 {3, QStringLiteral("1"), float(0.7 * kw), true, 14, float(height + 2), 1}};
    const Output full = run(workRecords(p));
    QVERIFY2(full.ExitCode == 0, qPrintable(full.Err));
    const Output out = run(withPartialLoad(workRecords(p), 1.7 * kw * ratio, evap - 0.01f, cond - 0.01f));
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed& main = out.Suction.at(QStringLiteral("1/COM"));
    QCOMPARE(main.Tube, full.Suction.at(QStringLiteral("1/COM")).Tube);
    const double qMain = fig.flow(1.7 * kw, evap, cond);
    const double routeMain = fig.drop(qMain, main.Tube, 20 + fig.bendsM(main.Tube, 2), evap);
    const double capacities[] = {kw, 0.7 * kw}, lengths[] = {10, 14}, heights[] = {height, height + 2};
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("%1/1").arg(i + 2);
        const Printed& c = out.Suction.at(name);
        const QString where = name + QStringLiteral(": ") + c.Tube + QStringLiteral(" riser ") + c.Riser
            + QStringLiteral(" + ") + c.Second;
        QCOMPARE(c.Tube, full.Suction.at(name).Tube);
        QVERIFY2(fig.bore(c.Riser) <= fig.bore(c.Tube), qPrintable(where));
        QVERIFY2(c.Second.isEmpty() || fig.bore(c.Second) <= fig.bore(c.Tube), qPrintable(where));
        // A pair shares the flow at equal drop.
        const double q = fig.flow(capacities[i], evap, cond);
        const double route = routeMain + fig.drop(q, c.Tube, lengths[i] - heights[i] + fig.bendsM(c.Tube, 1), evap)
            + fig.riserDrop(q, c.Riser, c.Second, heights[i], 0, evap);
        QVERIFY2(route <= design + 3e-3, qPrintable(describe(where, route)));
    }
}

void TestNetworkSizing::numberingChangesNoSize_data()
{
    QTest::addColumn<double>("ratio"); // the partial load's share (0: none)
    QTest::newRow("no partial load") << 0.0;
    QTest::newRow("partial load 0.35") << 0.35;
}

void TestNetworkSizing::numberingChangesNoSize()
{
    // R-134a −5/+45 °C, 1 K: a main of 25 m (two bends) to seven air coolers of 10 kW, the
    // k-th 6 + 3k m long with a riser of 2 + k m (one bend each), numbered in three orders. Every
    // air cooler gets the same tubes, riser and liquid line whatever its number, the main the
    // same tube, and the plant the same charge; each liquid line's drop is its tube's.
    QFETCH(double, ratio);
    const Figures fig(QStringLiteral("R-134a"), QStringLiteral("refrigerant_R0002_R134a.csv"));
    const QVector<QVector<int>> orders = {{0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {3, 0, 6, 1, 5, 2, 4}};
    QString first;
    double firstCharge = 0;
    for (const QVector<int>& order : orders) {
        Project p;
        p.Refrigerant = QStringLiteral("R-134a");
        p.Evap = -5;
        p.Cond = 45;
        p.Suction = {{1, QStringLiteral("COM"), 0, false, 25, 0, 2}};
        for (int k = 0; k < order.size(); ++k)
            p.Suction.append({k + 2, QStringLiteral("1"), 10, true, float(6 + 3 * order[k]), float(2 + order[k]), 1});
        const Output out = run(withPartialLoad(workRecords(p), 70 * ratio, -5.01f, 44.99f));
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
        // The sizes by air cooler (its place in the first order), then the main's.
        QStringList sizes(order.size());
        for (int k = 0; k < order.size(); ++k) {
            const QString name = QStringLiteral("%1/1").arg(k + 2);
            const Printed* s = out.line(QStringLiteral("SUCTION"), name);
            const Printed* l = out.line(QStringLiteral("LIQUID"), name);
            QVERIFY(s && l);
            sizes[order[k]] = QStringLiteral("%1 riser %2 + %3, liquid %4").arg(s->Tube, s->Riser, s->Second, l->Tube);
            const double length = 6 + 3 * order[k];
            const double dp = fig.liquidDrop(fig.liquidFlow(10, -5, 45), l->Tube, length + fig.bendsM(l->Tube, 1), 45);
            QVERIFY2(std::fabs(dp - l->PresDrop) <= 0.01 * dp + 2e-3, qPrintable(describe(name + l->Tube, dp)));
        }
        sizes << out.line(QStringLiteral("SUCTION"), QStringLiteral("1/COM"))->Tube
                 + out.line(QStringLiteral("LIQUID"), QStringLiteral("1/REC"))->Tube;
        const double charge = out.Totals.at(QStringLiteral("Total charge (kg)"));
        if (first.isEmpty()) {
            first = sizes.join(QStringLiteral("; "));
            firstCharge = charge;
            continue;
        }
        QCOMPARE(sizes.join(QStringLiteral("; ")), first);
        QVERIFY2(std::fabs(charge - firstCharge) <= 0.002, qPrintable(describe(QStringLiteral("charge"), charge)));
    }
}

void TestNetworkSizing::twoHeadersRenumbered_data()
{
    QTest::addColumn<double>("ratio"); // the partial load's share (0: none)
    QTest::newRow("no partial load") << 0.0;
    QTest::newRow("partial load 0.3") << 0.3;
}

void TestNetworkSizing::twoHeadersRenumbered()
{
    // The R-22 steel plant of two headers (twoHeaderPlant). Numbered the other way round (the headers swapped, the air coolers renumbered), every section gets the
    // same tube and risers; every route holds the design drop worked out with its tubes.
    QFETCH(double, ratio);
    const RiserFigures fig(QStringLiteral("R-22"), QStringLiteral("refrigerant_R0001_R22.csv"), QString(),
                           QStringLiteral("tube_0003_steel_sch40.csv"), QStringLiteral("fittings_steel.csv"));
    const QVector<Place> places = twoHeaderPlant();
    const QVector<QVector<int>> numberings = {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 3, 2, 8, 7, 4, 5, 6}};
    QString first;
    for (const QVector<int>& number : numberings) {
        const Project p = twoHeaderProject(places, number);
        const Output out = run(withPartialLoad(workRecords(p), 53 * ratio, -20.01f, 39.99f));
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
        QStringList sizes;
        for (int at = 0; at < places.size(); ++at) {
            const Printed* c = out.line(QStringLiteral("SUCTION"), MakeSectionName(number[at], p.Suction[number[at] - 1].Link).trimmed());
            QVERIFY(c);
            sizes << c->Tube + QLatin1Char(' ') + c->Riser + QLatin1Char('+') + c->Second;
            if (places[at].Kw == 0)
                continue;
            // The route from this air cooler to the compressor.
            const double route = twoHeaderRoute(fig, places, at, [&](int place) {
                return out.line(QStringLiteral("SUCTION"),
                                MakeSectionName(number[place - 1], p.Suction[number[place - 1] - 1].Link).trimmed());
            });
            QVERIFY(route >= 0);
            QVERIFY2(route <= 0.5 + 3e-3, qPrintable(describe(sizes.join(QStringLiteral(", ")), route)));
        }
        if (first.isEmpty())
            first = sizes.join(QStringLiteral("; "));
        else
            QCOMPARE(sizes.join(QStringLiteral("; ")), first);
    }
}

void TestNetworkSizing::airCoolerOnTheOtherHeader_data()
{
    QTest::addColumn<double>("kw");    // the air cooler added on the first header
    QTest::addColumn<double>("ratio"); // the partial load's share (0: none)
    for (double kw : {6.0, 20.0, 45.0})
        for (double ratio : {0.0, 0.3})
            QTest::addRow("%g kW more, partial load %g", kw, ratio) << kw << ratio;
}

void TestNetworkSizing::airCoolerOnTheOtherHeader()
{
    // The R-22 steel plant of two headers (twoHeaderPlant) with one air cooler more on the first
    // header (10 m, one bend). The main line carries more and may take another tube, which leaves
    // the second header's routes more or less: its sections may change. What holds, worked out
    // with the tubes of the larger plant: every route holds the design drop, no line narrows
    // toward the compressor, and (without a partial load) no section of the second header (with
    // a section of the first, 2/1) keeps every route through it within the design drop in the
    // next narrower tube where its riser fits that tube and no section feeding it is wider.
    QFETCH(double, kw);
    QFETCH(double, ratio);
    const RiserFigures fig(QStringLiteral("R-22"), QStringLiteral("refrigerant_R0001_R22.csv"), QString(),
                           QStringLiteral("tube_0003_steel_sch40.csv"), QStringLiteral("fittings_steel.csv"));
    QVector<Place> places = twoHeaderPlant();
    const auto sized = [&](const QVector<Place>& plant, double partial, Output& out) {
        const Project p = twoHeaderProject(plant);
        out = run(withPartialLoad(workRecords(p), partial, -20.01f, 39.99f));
    };
    Output before, after;
    sized(places, 53 * ratio, before);
    QVERIFY2(before.ExitCode == 0, qPrintable(before.Err));
    places.append({2, float(kw), 10, 0});
    sized(places, (53 + kw) * ratio, after);
    QVERIFY2(after.ExitCode == 0, qPrintable(after.Err));
    const auto nameOf = [&](int place) {
        const int link = places[place - 1].Link;
        return MakeSectionName(place, link == 0 ? QStringLiteral("COM") : QString::number(link)).trimmed();
    };
    // Each route's drop with the tubes of the larger plant, section `swapped` in `tube`.
    const auto routes = [&](int swapped, const QString& tube) {
        QVector<double> drops;
        for (int at = 0; at < places.size(); ++at) {
            if (places[at].Kw == 0)
                continue;
            Printed other;
            drops << twoHeaderRoute(fig, places, at, [&](int place) -> const Printed* {
                const Printed* printed = after.line(QStringLiteral("SUCTION"), nameOf(place));
                if (place != swapped || !printed)
                    return printed;
                other = *printed;
                other.Tube = tube;
                return &other;
            });
        }
        return drops;
    };
    for (const double route : routes(0, QString())) {
        QVERIFY(route >= 0);
        QVERIFY2(route <= 0.5 + 3e-3, qPrintable(describe(QStringLiteral("a route"), route)));
    }
    QStringList sizes; // the steel sizes, narrowest first
    for (const QStringList& row : fig.Tubes.Rows)
        sizes << row.value(0);
    for (int place = 2; place <= places.size(); ++place) {
        for (const QString& line : {QStringLiteral("SUCTION"), QStringLiteral("LIQUID")}) {
            const int link = places[place - 1].Link;
            const QString fedName = link == 1 && line == QLatin1String("LIQUID") ? QStringLiteral("1/REC") : nameOf(link);
            const Printed* own = after.line(line, nameOf(place));
            const Printed* fed = after.line(line, fedName);
            QVERIFY(own && fed);
            QVERIFY2(fig.bore(fed->Tube) >= fig.bore(own->Tube),
                     qPrintable(QStringLiteral("%1 %2 is %3 and feeds %4").arg(line, nameOf(place), own->Tube, fed->Tube)));
        }
    }
    // With a partial load the line is the one sized at full load, with the full-load risers.
    for (int place : ratio > 0 ? QVector<int>() : QVector<int>{2, 3, 6, 7, 8}) {
        const Printed* own = after.line(QStringLiteral("SUCTION"), nameOf(place));
        QVERIFY(own);
        const int k = int(sizes.indexOf(own->Tube));
        QVERIFY(k >= 0);
        if (k == 0)
            continue;
        const QString narrower = sizes[k - 1];
        bool feederWider = false;
        for (int f = 1; f <= places.size(); ++f)
            if (places[f - 1].Link == place)
                feederWider |= fig.bore(after.line(QStringLiteral("SUCTION"), nameOf(f))->Tube) > fig.bore(narrower);
        if (feederWider || (!own->Riser.isEmpty() && fig.bore(own->Riser) > fig.bore(narrower))
            || (!own->Second.isEmpty() && fig.bore(own->Second) > fig.bore(narrower)))
            continue;
        const QVector<double> drops = routes(place, narrower);
        QVERIFY2(*std::max_element(drops.cbegin(), drops.cend()) > 0.5 - 3e-3,
                 qPrintable(QStringLiteral("%1 is %2, where %3 holds every route").arg(nameOf(place), own->Tube, narrower)));
    }
}

void TestNetworkSizing::liquidLineWithoutPressureForTheExpansion_data()
{
    QTest::addColumn<double>("riser"); // the liquid riser of air cooler 3/1, m of its 200 m
    QTest::newRow("120 m riser") << 120.0;
    QTest::newRow("180 m riser") << 180.0;
}

void TestNetworkSizing::liquidLineWithoutPressureForTheExpansion()
{
    // The sample project (R-404A −10/+40 °C) with the liquid line of air cooler 3/1 200 m long,
    // rising `riser` m. Its static head alone, ρ·g·h of the liquid at 40 °C, with the drop of
    // its tubes, must leave the liquid above the evaporating pressure: else the run ends not
    // sized (exit 3) and names the air cooler, its route and what the liquid loses.
    QFETCH(double, riser);
    const Figures fig(QStringLiteral("R-404A"), QStringLiteral("refrigerant_R0003_R404A.csv"));
    QVector<SectionRecord> recs;
    QVERIFY(ReadSectionFile(QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf"), recs));
    for (SectionRecord& r : recs)
        if (r.LineName.trimmed() == QLatin1String("LIQUID") && r.SectionName.trimmed() == QLatin1String("3/1")) {
            r.Length = 200;
            r.RiserLength = float(riser);
        }
    const double available = fig.at(40, "AbsPres_kPa") - fig.at(-10, "AbsPres_kPa");
    const double head = fig.at(40, "LiqDensity_kg_m3") * 9.80665 * riser / 1000;
    const Output out = run(recs);
    if (head < available - 50) {
        QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
        const Printed* l3 = out.line(QStringLiteral("LIQUID"), QStringLiteral("3/1"));
        const Printed* l1 = out.line(QStringLiteral("LIQUID"), QStringLiteral("1/REC"));
        QVERIFY(l3 && l1);
        QVERIFY2(l1->PresDrop + l3->PresDrop + head < available, qPrintable(describe(QStringLiteral("head"), head)));
        return;
    }
    QVERIFY(head > available);
    QCOMPARE(out.ExitCode, 3);
    QVERIFY(out.Lines.empty());
    const QRegularExpression said(QStringLiteral("Air cooler 3/1 \\(sections 3/1, 1/REC\\): the liquid loses ([0-9.]+) "
                                                 "kPa, ([0-9.]+) kPa of it the static head of its risers"));
    const QRegularExpressionMatch m = said.match(out.Err);
    QVERIFY2(m.hasMatch(), qPrintable(out.Err));
    QVERIFY2(out.Err.contains(QStringLiteral("INSUFFICIENT Pipes' System")), qPrintable(out.Err));
    // The subcooling counts a metre of liquid as ρ/100 kPa (2 % over ρ·g), on the safe side.
    QVERIFY2(m.captured(2).toDouble() >= head && m.captured(2).toDouble() <= 1.025 * head,
             qPrintable(describe(m.captured(0), head)));
    QVERIFY(m.captured(1).toDouble() > available);
}

void TestNetworkSizing::longLiquidLineTakesTheTubeThatHoldsIt_data()
{
    QTest::addColumn<double>("length"); // of the liquid line at the receiver (m)
    QTest::addColumn<double>("riser");  // the liquid riser of air cooler 3/1 (m)
    QTest::newRow("20 km") << 20000.0 << 0.0;
    QTest::newRow("42 km, 40 m riser at 3/1") << 42000.0 << 40.0;
}

void TestNetworkSizing::longLiquidLineTakesTheTubeThatHoldsIt()
{
    // The sample project (R-404A −10/+40 °C, 20 kW) with its liquid line at the receiver, 1/REC,
    // `length` m long, which the widest tube holds with room to spare. The allowance per 100 m
    // grows with the length beyond the pressure the plant has; the line must still be sized, in
    // tubes wide enough that every route, with the static head of its risers, leaves the liquid
    // above the evaporating pressure.
    QFETCH(double, length);
    QFETCH(double, riser);
    const Figures fig(QStringLiteral("R-404A"), QStringLiteral("refrigerant_R0003_R404A.csv"));
    QVector<SectionRecord> recs;
    QVERIFY(ReadSectionFile(QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf"), recs));
    for (SectionRecord& r : recs) {
        if (r.LineName.trimmed() != QLatin1String("LIQUID"))
            continue;
        if (r.SectionName.trimmed() == QLatin1String("1/REC"))
            r.Length = float(length);
        else if (r.SectionName.trimmed() == QLatin1String("3/1") && riser > 0) {
            r.Length = float(riser + 10);
            r.RiserLength = float(riser);
        }
    }
    const double available = fig.at(40, "AbsPres_kPa") - fig.at(-10, "AbsPres_kPa");
    const double head = fig.at(40, "LiqDensity_kg_m3") * 9.80665 * riser / 1000;
    const double flow = fig.liquidFlow(20, -10, 40);
    const QString widest = fig.Tubes.text(fig.Tubes.Rows.size() - 1, QStringLiteral("NomiDiameter"));
    QVERIFY(fig.liquidDrop(flow, widest, length, 40) + head < available / 2);
    const Output out = run(recs);
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed* l1 = out.line(QStringLiteral("LIQUID"), QStringLiteral("1/REC"));
    QVERIFY(l1);
    const double own = fig.liquidDrop(flow, l1->Tube, length, 40); // its straight length alone
    QVERIFY2(std::abs(l1->PresDrop - own) <= 0.03 * own, qPrintable(describe(l1->Tube, own)));
    // Every route, with the static head of its riser.
    const struct {
        const char* cooler;
        QStringList sections;
        double head;
    } routes[] = {{"2/1", {}, 0}, {"3/1", {}, head}, {"4/2", {QStringLiteral("2/1")}, 0}, {"5/2", {QStringLiteral("2/1")}, 0}};
    for (const auto& r : routes) {
        const Printed* c = out.line(QStringLiteral("LIQUID"), QLatin1String(r.cooler));
        QVERIFY(c);
        double drop = l1->PresDrop + c->PresDrop + r.head;
        for (const QString& s : r.sections)
            drop += out.line(QStringLiteral("LIQUID"), s)->PresDrop;
        QVERIFY2(drop < available, qPrintable(describe(QLatin1String(r.cooler), drop)));
    }
}

void TestNetworkSizing::lowPartialLoadWidensTheRouteOfItsPair()
{
    // A steel R-507A plant (+5/+50 °C, 0.8 K, 42 % partial load) whose air cooler 6/2, 25.9 kW,
    // rises 31.3 m (two bends) on 19.3 m of section behind 2/1 and 1/COM. With the line kept at
    // its full-load sizes no double riser holds that route, and the plant was refused. The pair
    // that loses least of those that return the oil, 3/4 + 1 1/4 (not the partial-load riser's
    // own 1 + 1), stays, and the sections of its route take wider tubes until the route holds;
    // the other header's sections keep their full-load tubes.
    const RiserFigures fig(QStringLiteral("R-507A"), QStringLiteral("refrigerant_R0004_R507A.csv"), QString(),
                           QStringLiteral("tube_0003_steel_sch40.csv"), QStringLiteral("fittings_steel.csv"));
    QVector<SectionRecord> recs;
    QVERIFY(ReadSectionFile(QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/steelpair507.dvf"), recs));
    for (SectionRecord& r : recs)
        r.DesignDrop = 0.8f;
    QVector<SectionRecord> none = recs;
    for (SectionRecord& r : none)
        r.MinCapacity = 0;
    const Output full = run(none);
    QCOMPARE(full.ExitCode, 0);
    const Output out = run(recs);
    QVERIFY2(out.ExitCode == 0, qPrintable(out.Err));
    const Printed& cooler = out.Suction.at(QStringLiteral("6/2"));
    QCOMPARE(cooler.Riser + QStringLiteral(" + ") + cooler.Second, QStringLiteral("3/4 + 1 1/4"));
    const double flow = fig.flow(25.9, 5, 50);
    const double narrow = fig.riserDrop(flow, QStringLiteral("3/4"), QStringLiteral("1 1/4"), 31.3, 2, 5);
    QVERIFY(narrow < fig.riserDrop(flow, QStringLiteral("1"), QStringLiteral("1"), 31.3, 2, 5));
    // The route as printed, worked out here: each section at the capacity it carries (kcal/h).
    double route = narrow;
    for (const SectionRecord& r : recs) {
        const QString name = r.SectionName.trimmed();
        if (r.LineName.trimmed() != QLatin1String("SUCTION")
            || !(name == QLatin1String("6/2") || name == QLatin1String("2/1") || name == QLatin1String("1/COM")))
            continue;
        double kcal = 0;
        for (const SectionRecord& c : recs)
            if (c.LineName.trimmed() == QLatin1String("SUCTION") && c.AeroCooler != 0
                && (name == QLatin1String("1/COM") || c.SectionName.trimmed() == name
                    || (name == QLatin1String("2/1") && c.SectionName.trimmed().endsWith(QLatin1String("/2")))))
                kcal += c.Capacity;
        const QString tube = out.Suction.at(name).Tube;
        route += fig.drop(fig.flow(kcal / 859.8554965, 5, 50), tube,
                          r.Length - r.RiserLength + fig.bendsM(tube, r.Corners90), 5);
        QVERIFY2(fig.tubeRow(tube) >= fig.tubeRow(full.Suction.at(name).Tube), qPrintable(name + QLatin1Char(' ') + tube));
    }
    QVERIFY2(route <= 0.8 * 1.01 + 2e-3, qPrintable(describe(QStringLiteral("route of 6/2"), route)));
    for (const char* name : {"3/1", "5/3", "7/3", "9/3", "11/3"})
        QCOMPARE(out.Suction.at(name).Tube, full.Suction.at(name).Tube);
}

void TestNetworkSizing::refusalBlamesARiserOnlyOnItsRoute_data()
{
    QTest::addColumn<double>("riser"); // of air cooler 3/1 (m)
    QTest::newRow("a riser on another route") << 3.0;
    QTest::newRow("no riser") << 0.0;
}

void TestNetworkSizing::refusalBlamesARiserOnlyOnItsRoute()
{
    // R-404A −10/+40 °C, 1 K: section 1 (10 m) to air cooler 2/1, 200 kW at the end of 3 km
    // without a riser, and 3/1, 20 kW over 10 m rising `riser` m. Route 2/1 loses more than
    // the design drop even in the widest tube of the table, whatever 3/1's riser: no tube is
    // large enough (exit 3), and no riser is blamed.
    QFETCH(double, riser);
    const Figures fig(QStringLiteral("R-404A"), QStringLiteral("refrigerant_R0003_R404A.csv"));
    const QString widest = fig.Tubes.text(fig.Tubes.Rows.size() - 1, QStringLiteral("NomiDiameter"));
    QVERIFY(fig.drop(fig.flow(200, -10, 40), widest, 3000, -10) > 1.0);
    Project p;
    p.Suction = {{1, QStringLiteral("COM"), 0, false, 10, 0},
                 {2, QStringLiteral("1"), 200, true, 3000, 0},
                 {3, QStringLiteral("1"), 20, true, 10, float(riser)}};
    const Output out = run(workRecords(p));
    QCOMPARE(out.ExitCode, 3);
    QVERIFY2(out.Err.contains(QStringLiteral("INSUFFICIENT Pipes' System")), qPrintable(out.Err));
    QVERIFY2(!out.Err.contains(QStringLiteral("shorter risers")), qPrintable(out.Err));
}

void TestNetworkSizing::refusalFindsTheWidestTubeByBore_data()
{
    QTest::addColumn<double>("bore"); // of a tube added at the end of the steel table, mm (0: none)
    QTest::newRow("the shipped table") << 0.0;
    QTest::newRow("a heavy-wall 14 last, 255.6 mm") << 255.6;
}

void TestNetworkSizing::refusalFindsTheWidestTubeByBore()
{
    // The generated plant of seed 3009266 (R-407C on steel, in °F, a partial load of 13 %;
    // tests/data/engine/refusal407c.dvf): the risers of air coolers 4/2 and 9/3 alone lose more
    // than the design drop, and the refusal names them. Air cooler 10/2, whose route loses
    // 0.068 of 0.2 K with every section in the widest tube, is over only because the sections
    // it shares with 4/2 were sized for that one, and is not named: judged in the widest tube by
    // its bore. A table whose tubes do not run from the smallest bore to the largest (a
    // heavy-wall tube listed by its outside diameter after one wider inside) is refused by name,
    // row and column before anything is sized.
    QFETCH(double, bore);
    const QString table = m_folder.file(TubeTableFileName(3));
    QVector<TubeRecord> tubes;
    QVERIFY(ReadTubeTable(table, tubes));
    const QVector<TubeRecord> shipped = tubes;
    if (bore > 0) {
        TubeRecord heavy = tubes.last();
        heavy.RecordNumber = qint16(tubes.size() + 1);
        heavy.NomiDiameter = QStringLiteral("14 XXS");
        heavy.OutDiameter = 355.6f;
        heavy.Indiameter = float(bore);
        heavy.PipeArea = float(bore * bore * kPi / 4);
        heavy.PipeWeight = float((355.6 * 355.6 - bore * bore) * kPi / 4 * 7850e-6);
        tubes << heavy;
    }
    QVERIFY(WriteTubeTable(table, tubes));
    const Output out = runCalc(m_folder, QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/refusal407c.dvf"));
    QVERIFY(WriteTubeTable(table, shipped));
    if (bore > 0) {
        QVERIFY2(out.ExitCode == 1, qPrintable(out.Err));
        QVERIFY2(out.Err.contains(QStringLiteral("The table \"0003.RPT\", row 17, column Indiameter: 255.6 is not above "
                                                 "the inner diameter 303.225 of the tube before it")),
                 qPrintable(out.Err));
        return;
    }
    QVERIFY2(out.ExitCode == 4, qPrintable(out.Err));
    QVERIFY2(out.Err.contains(QStringLiteral("Air cooler 4/2:")) && out.Err.contains(QStringLiteral("Air cooler 9/3:")),
             qPrintable(out.Err));
    QVERIFY2(!out.Err.contains(QStringLiteral("Air cooler 10/2")), qPrintable(out.Err));
}

DUVALON_ENGINE_TEST_MAIN(TestNetworkSizing)
#include "test_networksizing.moc"
