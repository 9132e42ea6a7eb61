// Riser sizing for oil return.
#include "engine/calctables.h"
#include "engine/oilminimum.h"
#include "engine/risers.h"
#include "engine/units.h"
#include "project/projectstate.h"
#include "support/testsupport.h"

#include "calcfixtures.h"

#include <QtTest>
#include <cmath>

namespace {

// Minimum capacities (TR) and drops per 100 ft from 7/8 to 8 1/8, at 10 °F and 20 °F.
std::array<float, 27> rowAt10()
{
    return fixtures::oilRow(10, {1.5f, 2.0f, 3.0f, 1.8f, 5.0f, 1.5f, 8, 1.2f, 12, 1.0f, 20, 0.9f, 30, 0.8f, 45, 0.7f,
                                 60, 0.6f, 90, 0.5f, 150, 0.4f, 300, 0.3f});
}
std::array<float, 27> rowAt20()
{
    return fixtures::oilRow(20, {2.0f, 2.0f, 3.5f, 1.8f, 6.0f, 1.5f, 9, 1.2f, 14, 1.0f, 22, 0.9f, 33, 0.8f, 50, 0.7f,
                                 65, 0.6f, 95, 0.5f, 160, 0.4f, 320, 0.3f});
}

OilEntrainmentTable oilTable(const QString& name = QStringLiteral("MTOESVRF.404"))
{
    OilEntrainmentTable t;
    t.FileName = name;
    t.Rows = {rowAt10(), rowAt20()};
    return t;
}

// At -10 °C (14 °F) the values lie 40 % of the way from the 10 °F row to the 20 °F row:
// 7/8 from 1.7 TR, 1 1/8 from 3.2 TR, 1 3/8 from 5.4 TR.
std::array<float, 27> rowAt14()
{
    std::array<float, 27> r{};
    OilRowAt(oilTable(), 14, 1, r);
    return r;
}

struct Network {
    CalcTables tables;
    CalcUnits units;
    SectionIndexTable index;
    QVector<CalcRecord> sdr;
    QVector<CalcRecord> slr;
    ProjectState st;
    float budget = 1; // the drop still allowed

    Network()
    {
        tables.TubeFile = QStringLiteral("0001.RPT");
        tables.Tubes = fixtures::copperTubes();
        tables.Refrigerant = fixtures::straightRefrigerant();
        tables.Fittings = fixtures::fittingsFrom({{"3/8", fixtures::columns(12, {{6, 0.5f}})},
                                                  {"7/8", fixtures::columns(12, {{6, 1.0f}})},
                                                  {"1 1/8", fixtures::columns(12, {{6, 1.5f}})}}, false);
        tables.SuctionOil = oilTable();
        tables.DischargeOil = oilTable();
        units.SectionUnit = 1;
        units.ProjectUnit = 1;
        index = {{"1", "SUCTION  ", "  1/COM", "0", " 7", "", "-  1-"},
                 {"2", "SUCTION  ", "  2/1  ", "1", " 2", "", "-  2-  1-"},
                 {"3", "SUCTION  ", "  3/1  ", "1", " 5", "", "-  3-  1-"}};
        sdr = {fixtures::section(1, "  1/COM", 7), fixtures::section(2, "  2/1  ", 2, true),
               fixtures::section(3, "  3/1  ", 5, true)};
        for (CalcRecord& r : sdr) {
            r.VolumeFlow = 10;
            r.RiserLength = 3;
            r.Length = 10;
            r.Corners90 = 10; // the section's own bends: not the riser's
        }
        slr = sdr;
        for (CalcRecord& r : slr)
            r.Corners90 = 0;
        st.EvapTemperature = -10;
        st.CondTemperature = 40;
        st.DischargeRatio = 1.2;
        st.EvapTempUnit = 1;
        st.CapacityUnit = 1;
        st.PipeFileNumber = 1;
        st.RefrigerantName = QStringLiteral("R-404A");
    }

    RiserContext context()
    {
        RiserContext c;
        c.Tables = &tables;
        c.Units = &units;
        c.Index = &index;
        c.Suction = &sdr;
        c.SuctionRisers = &slr;
        c.DropBudget = &budget;
        return c;
    }
};

// The drop (K) of a riser worked out here: Darcy–Weisbach with Churchill's friction factor
// for a bore of `dMm` (the fixture's roughness 0.0015 mm) carrying `flow` m³/h
// (velocity to 0.01 m/s) over L m, vapour of the straight table at -10 °C (5 kg/m³, the
// typical 11 µPa·s), whose pressure rises 10 kPa a kelvin: the drop is dp / 10.
double riserDrop(double flow, double dMm, double L, double density = 5.0)
{
    const double d = dMm / 1000.0;
    const double v = 4.0 * flow / (d * d) / 3.141592654 / 3600.0; // the velocity as it is, not the one shown
    const double re = density * v * d / 11e-6;
    const double A = std::pow(-2.457 * std::log(std::pow(7.0 / re, 0.9) + 0.27 * 0.0015 / dMm), 16);
    const double B = std::pow(37530.0 / re, 16);
    const double f = 8.0 * std::pow(std::pow(8.0 / re, 12) + std::pow(A + B, -1.5), 1.0 / 12.0);
    return f * L / d * density * v * v / 2.0 / 1000.0 / 10.0;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-3 * std::max(1e-6, std::fabs(b));
}

} // namespace

class TestRisers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowAtTemperature();
    void sizeCodes_data();
    void sizeCodes();
    void codesFromNominalDiameter_data();
    void codesFromNominalDiameter();
    void riserTubeExactSizeFirst();
    void tableNames();
    void suctionRiserWithItsOwnFittings();
    void capacityInKilowatts();
    void airCoolerRiserAtPartialLoad();
    void secondRiserReturnsOilAtFullLoad();
    void recheckTakesSizeFromMainTube();
    void dischargeRiser();
    void unsizedRisers();
    void unreadableOilTable();
};

void TestRisers::rowAtTemperature()
{
    const OilEntrainmentTable t = oilTable();
    std::array<float, 27> r{};
    QVERIFY(OilRowAt(t, 14, 1, r));
    QCOMPARE(r[3], 1.7f);
    QCOMPARE(r[5], 3.2f);
    QCOMPARE(r[4], 2.0f);
    QCOMPARE(r[25], 308.0f);
    // A discharge riser interpolates only up to 6 1/8.
    QVERIFY(OilRowAt(t, 14, 2, r));
    QCOMPARE(r[23], 154.0f);
    QCOMPARE(r[25], 300.0f);
    // A row at the temperature is used unchanged; above the last row the last row.
    QVERIFY(OilRowAt(t, 10, 1, r));
    QVERIFY(r == rowAt10());
    QVERIFY(OilRowAt(t, 35, 1, r));
    QVERIFY(r == rowAt20());
    // Below the first row there is nothing to use.
    QVERIFY(!OilRowAt(t, 5, 1, r));
    // -10 °C is 14 °F.
    QCOMPARE(-10.0 * 9.0 / 5.0 + 32.0, 14.0);
}

void TestRisers::sizeCodes_data()
{
    QTest::addColumn<double>("capacity");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("0.25") << 0.25 << 1 << 14;
    QTest::newRow("0.3") << 0.3 << 1 << 14;
    QTest::newRow("0.45") << 0.45 << 1 << 12;
    QTest::newRow("0.6 takes the next size up") << 0.6 << 1 << 58;
    QTest::newRow("0.75") << 0.75 << 1 << 58;
    QTest::newRow("0.9 takes the next size up") << 0.9 << 1 << 34;
    QTest::newRow("1.0") << 1.0 << 1 << 34;
    // Under the table's own 7/8 minimum (1.7 TR) a 7/8 riser would not return the oil.
    QTest::newRow("1.1 under the 7/8 minimum") << 1.1 << 1 << 34;
    QTest::newRow("1.5 under the 7/8 minimum") << 1.5 << 1 << 34;
    QTest::newRow("exactly the 7/8 minimum") << 1.7 << 1 << 78;
    QTest::newRow("exactly the 1 1/8 minimum") << 3.2 << 1 << 118;
    QTest::newRow("just below the 1 1/8 minimum") << 3.19 << 1 << 78;
    QTest::newRow("5.4") << 5.4 << 1 << 138;
    QTest::newRow("400 suction") << 400.0 << 1 << 818;
    QTest::newRow("400 discharge") << 400.0 << 2 << 618;
}

void TestRisers::sizeCodes()
{
    QFETCH(double, capacity);
    QFETCH(int, kind);
    QFETCH(int, code);
    QCOMPARE(RiserSizeCode(capacity, rowAt14(), kind), code);
    // The sizes that return the oil are those up to that one; the 1/4 given where no size
    // does lifts nothing.
    QCOMPARE(RiserReturnsOil(code, capacity, rowAt14(), kind), code != 14);
    const QVector<int> codes = RiserSizeCodes();
    const int next = RiserSizeRank(code) + 1;
    if (next < codes.size() && !(kind == 2 && codes[next] == 818))
        QVERIFY(!RiserReturnsOil(codes[next], capacity, rowAt14(), kind));
    // A table without a 7/8 minimum keeps the 1.1 TR limit.
    std::array<float, 27> no78 = rowAt14();
    no78[3] = 0;
    QCOMPARE(RiserSizeCode(1.1, no78, 1), 78);
    QCOMPARE(RiserSizeCode(1.09, no78, 1), 34);
}

void TestRisers::codesFromNominalDiameter_data()
{
    QTest::addColumn<QString>("nominal");
    QTest::addColumn<int>("code");
    QTest::newRow("steel 4") << "4" << 358;
    QTest::newRow("copper 1 3/8") << "1 3/8" << 138;
    QTest::newRow("with an inch mark") << "1 3/8\"" << 138;
    QTest::newRow("steel 1 1/2") << "1 1/2" << 158;
    QTest::newRow("steel 2") << "2" << 218;
    QTest::newRow("steel 1") << "1" << 118;
    QTest::newRow("unknown") << "DN 10" << 14;
}

void TestRisers::codesFromNominalDiameter()
{
    QFETCH(QString, nominal);
    QFETCH(int, code);
    QCOMPARE(RiserCodeFromNominal(nominal), code);
}

void TestRisers::riserTubeExactSizeFirst()
{
    ProjectState steel;
    steel.PipeFileNumber = 3;
    CalcRecord rec = CalcRecord::blank();
    QVERIFY(FindRiserTube(218, rec, steel, fixtures::steelTubes()));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("2"));
    QCOMPARE(rec.RiserInDiameter, 53.0f);
    QVERIFY(FindRiserTube(158, rec, steel, fixtures::steelTubes()));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("1 1/2"));
    QCOMPARE(RiserSizeText(158, true), QStringLiteral("1 1/2"));
    QCOMPARE(RiserSizeText(158, false), QStringLiteral("1 5/8"));
    QCOMPARE(RiserSizeText(78, true), QStringLiteral("3/4"));

    ProjectState copper;
    copper.PipeFileNumber = 1;
    QVERIFY(FindRiserTube(138, rec, copper, fixtures::copperTubes()));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("1 3/8"));
    // A size the table does not hold (1/4) takes the next size up it holds, never the largest.
    QVERIFY(FindRiserTube(14, rec, copper, fixtures::copperTubes()));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("3/8"));
    // Beyond the table: its last tube.
    QVERIFY(FindRiserTube(818, rec, copper, fixtures::copperTubes()));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("2 1/8"));
    // No size: the first tube.
    QVERIFY(FindRiserTube(0, rec, copper, fixtures::copperTubes()));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("3/8"));
    QVERIFY(!FindRiserTube(78, rec, copper, {}));
}

void TestRisers::tableNames()
{
    QCOMPARE(OilTableFileName("R-22", 1, true), QStringLiteral("MTOESVRC.022"));
    QCOMPARE(OilTableFileName("R-22", 1, false), QStringLiteral("MTOESVRF.022"));
    QCOMPARE(OilTableFileName("R-22", 2, true), QStringLiteral("MTOEDVRC.022"));
    QCOMPARE(OilTableFileName("R-22", 2, false), QString());
    QCOMPARE(OilTableFileName("R-502", 2, true), QString());
    QCOMPARE(OilTableFileName("R-717", 1, false), QStringLiteral("MTOESVRF.717"));
    QCOMPARE(OilTableFileName("R-134a", 1, true), QStringLiteral("MTOESVRF.134"));
    QCOMPARE(OilTableFileName("C-134a", 2, true), QString());
    QCOMPARE(OilTableFileName("R-404A", 1, true), QStringLiteral("MTOESVRF.404"));
    QCOMPARE(OilTableFileName("R-507A", 1, true), QStringLiteral("MTOESVRF.507"));
    QCOMPARE(OilTableFileName("R-410A", 2, true), QString());
    QCOMPARE(OilTableFileName("R-407C", 1, false), QStringLiteral("MTOESVRF.407"));
    QCOMPARE(OilTableFileName("R-USER", 1, true), QString());

    // The file format: 104-byte rows of 26 Singles.
    TempProgramFolder dir;
    QVERIFY(dir.write("MTOESVRF.134", fixtures::oilFileBytes({rowAt10(), rowAt20()})));
    OilEntrainmentTable t;
    LoadOilTable(dir.file("MTOESVRF.134"), "MTOESVRF.134", t);
    QVERIFY(t.LoadError.isEmpty());
    QCOMPARE(t.Rows.size(), 2);
    QVERIFY(t.Rows[1] == rowAt20());
}

void TestRisers::suctionRiserWithItsOwnFittings()
{
    Network net;
    CalcRecord rec = net.sdr[1]; // section 2 carries 2 TR, 10 m³/h
    QVERIFY(SizeRiser(1, rec, net.st, net.context()));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("7/8"));
    QCOMPARE(rec.RiserInDiameter, 20.0f);
    // Its own tube and flow over its 3 m; the riser has no fittings of its own.
    const double D = riserDrop(10, 20, 3);
    QVERIFY2(near(rec.PresDrop, D), qPrintable(QStringLiteral("%1 %2").arg(rec.PresDrop).arg(D)));
    QVERIFY(near(net.budget, 1 - D));
    QCOMPARE(rec.AvaiTemp, net.budget);
    QCOMPARE(net.st.CurrentRecord, qint16(2));
    QCOMPARE(rec.Corners90, qint16(10));

    // Two bends on the riser (1.0 ft x 1.3 each at 7/8) lengthen it to 12.44 ft.
    net.slr[1].Corners90 = 2;
    net.budget = 1;
    rec = net.sdr[1];
    QVERIFY(SizeRiser(1, rec, net.st, net.context()));
    QVERIFY(near(rec.PresDrop, riserDrop(10, 20, 3 + 2 * 1.0 * 1.3 * 0.3048)));

    // A section without riser: nothing changes.
    net.budget = 1;
    rec = net.sdr[2];
    rec.RiserLength = 0;
    const CalcRecord before = rec;
    QVERIFY(SizeRiser(1, rec, net.st, net.context()));
    QVERIFY(rec == before);
    QCOMPARE(net.budget, 1.0f);
}

void TestRisers::capacityInKilowatts()
{
    // 1 kW is 0.28432 TR: the smallest size, which the copper table holds as 3/8.
    Network net;
    net.units.SectionUnit = 3;
    net.index[1][4] = QStringLiteral(" 1");
    CalcRecord rec = net.sdr[1];
    QVERIFY(SizeRiser(1, rec, net.st, net.context()));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("3/8"));
    // The drop of that 3/8 tube itself, not one scaled from a 7/8 riser's.
    QVERIFY(near(rec.PresDrop, riserDrop(10, 8, 3)));
}

void TestRisers::airCoolerRiserAtPartialLoad()
{
    // Half the load at -12 °C (10.4 °F: 7/8 from 1.52 TR, 1 1/8 from 3.02 TR).
    Network net;
    RiserContext ctx = net.context();
    ctx.PartialRatio = 0.5f;
    ctx.PartialEvapTempC = -12;
    // Air cooler 3 carries 5 TR: 1 1/8 at full load (3.2 TR), at 2.5 TR only 7/8 returns the
    // oil; its drop is that 7/8 tube's at the full flow.
    CalcRecord rec = net.sdr[2];
    QVERIFY(SizeRiser(1, rec, net.st, ctx));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("7/8"));
    QVERIFY(near(rec.PresDrop, riserDrop(10, 20, 3)));
    QCOMPARE(net.st.CurrentRecord, qint16(3));
    // Never larger than the full-load riser: a warmer partial load (more capacity per size).
    ctx.PartialRatio = 0.99f;
    ctx.PartialEvapTempC = 10;
    rec = net.sdr[2];
    QVERIFY(SizeRiser(1, rec, net.st, ctx));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("1 1/8"));
    // A section that is no air cooler keeps the full-load size (7 TR: 1 3/8).
    ctx.PartialRatio = 0.5f;
    rec = net.sdr[0];
    QVERIFY(SizeRiser(1, rec, net.st, ctx));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("1 3/8"));
}

void TestRisers::secondRiserReturnsOilAtFullLoad()
{
    // Air cooler 3 (5 TR, 10 m³/h) with a 7/8 first riser: the pairs that let both tubes
    // return the oil at full load (each share at least its size's minimum, 1.7 TR for 7/8,
    // 3.2 TR for 1 1/8 at 14 °F).
    Network net;
    CalcRecord rec = net.sdr[2];
    rec.RiserNomiDiameter = QStringLiteral("7/8");
    rec.RiserInDiameter = 20;
    SecondRiser second;
    QVERIFY(SizeSecondRiser(rec, net.st, net.context(), 1000, second));
    // Allowed any drop: the smallest second tube whose pair returns the oil.
    QVERIFY(second.Code != 0);
    std::array<float, 27> row = rowAt14();
    QVERIFY(RiserReturnsOil(78, 5 * second.FirstShare, row, 1));
    QVERIFY(RiserReturnsOil(second.Code, 5 * (1 - second.FirstShare), row, 1));
    // Equal drops: the drop of each tube at its share of the flow.
    QVERIFY(near(second.Drop, riserDrop(10 * second.FirstShare, 20, 3)));
    const double d2 = riserDrop(10 * (1 - second.FirstShare), second.Inside, 3);
    QVERIFY2(std::fabs(second.Drop - d2) <= 0.02 * d2, qPrintable(QStringLiteral("%1 %2").arg(second.Drop).arg(d2)));
    // A pair that loses less than a single 7/8 riser.
    QVERIFY(second.Drop < riserDrop(10, 20, 3));
}

void TestRisers::recheckTakesSizeFromMainTube()
{
    Network net;
    RiserContext recheck = net.context();
    recheck.RecheckMode = -7;
    recheck.RecheckNominal = QStringLiteral("1 3/8");
    CalcRecord rec = net.sdr[1];
    QVERIFY(SizeRiser(1, rec, net.st, recheck));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("1 3/8"));
    QVERIFY(near(rec.PresDrop, riserDrop(10, 32, 3)));
}

void TestRisers::dischargeRiser()
{
    // The hot gas of 10 m³/h moves at 8.84 m/s in the 20 mm bore of the 7/8 tube, 3.45 m/s in
    // the 32 mm of 1 3/8 and 2.45 m/s in the 38 mm of 1 5/8; the least velocities for oil
    // return at those bores (0.787, 1.260 and 1.496 in) are 375.5, 479.0 and 518.5 ft/min, or
    // 1.91, 2.43 and 2.63 m/s: 1 3/8 lifts the oil, 1 5/8 does not.
    Network net;
    HotGasRiserRule rule;
    QVERIFY(HotGasRiserRuleOf(net.st, CalcTables(), 10, rule));
    QVERIFY(rule.basis == HotGasRiserRule::Basis::Velocity);
    QVERIFY(std::fabs(HotGasRiserMinimumVelocity(32) - 479.0 * 0.3048 / 60) < 0.01);
    const QVector<TubeRecord>& tubes = net.tables.Tubes; // 3/8 … 2 1/8
    auto beside = [&](const char* size) {
        for (int t = 0; t < tubes.size(); ++t)
            if (tubes[t].NomiDiameter.trimmed() == QLatin1String(size))
                return tubes[HotGasRiserBeside(rule, tubes, t)].NomiDiameter.trimmed();
        return QString();
    };
    // Never wider than the tube beside it, else the widest that lifts the oil.
    QCOMPARE(beside("7/8"), QStringLiteral("7/8"));
    QCOMPARE(beside("1 3/8"), QStringLiteral("1 3/8"));
    QCOMPARE(beside("2 1/8"), QStringLiteral("1 3/8"));
    // At a trickle no tube lifts it: the narrowest.
    rule.VolumeFlow = 0.01;
    QCOMPARE(beside("2 1/8"), QStringLiteral("3/8"));
    // Suction risers only: a hot-gas riser is refused here.
    CalcRecord discharge = fixtures::section(1, "  1/COM", 14);
    discharge.RiserLength = 3;
    QVERIFY(!SizeRiser(2, discharge, net.st, net.context()));
}

void TestRisers::unsizedRisers()
{
    // No minimum capacities to check the oil return with: a refrigerant without an
    // oil-return table, and an evaporating temperature below the table's first row (-15 °C
    // is 5 °F). The riser is a plain tube, the table's largest until the section has its
    // tube, and its drop counts; in a recheck it takes the tube asked for.
    for (const bool cold : {false, true}) {
        Network net;
        if (cold)
            net.st.EvapTemperature = -15;
        else
            net.tables.SuctionOil = OilEntrainmentTable();
        CalcRecord rec = net.sdr[1];
        QString error;
        QVERIFY2(SizeRiser(1, rec, net.st, net.context(), &error), qPrintable(error));
        QCOMPARE(rec.RiserNomiDiameter, net.tables.Tubes.last().NomiDiameter);
        QCOMPARE(rec.RiserInDiameter, net.tables.Tubes.last().Indiameter);
        QVERIFY(rec.PresDrop > 0);
        QCOMPARE(net.budget, static_cast<float>(1.0 - double(rec.PresDrop)));
        RiserContext recheck = net.context();
        recheck.RecheckMode = -7;
        recheck.RecheckNominal = QStringLiteral("7/8");
        QVERIFY(SizeRiser(1, rec, net.st, recheck));
        QCOMPARE(rec.RiserNomiDiameter.trimmed(), QStringLiteral("7/8"));
    }
}

void TestRisers::unreadableOilTable()
{
    TempProgramFolder dir;
    QVERIFY(dir.write("MTOESVRF.404", QByteArray(100, '\0')));
    Network net;
    LoadOilTable(dir.file("MTOESVRF.404"), "MTOESVRF.404", net.tables.SuctionOil);
    QVERIFY(!net.tables.SuctionOil.LoadError.isEmpty());
    CalcRecord rec = net.sdr[1];
    QString error;
    QVERIFY(!SizeRiser(1, rec, net.st, net.context(), &error));
    QCOMPARE(net.st.StatusCode, qint16(-1));
    QVERIFY2(error.contains(QStringLiteral("MTOESVRF.404")), qPrintable(error));
    QCOMPARE(net.budget, 1.0f);
}

QTEST_GUILESS_MAIN(TestRisers)
#include "test_risers.moc"
