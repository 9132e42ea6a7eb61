// Carried capacities and refrigerant flows.
#include "engine/calctables.h"
#include "engine/flows.h"
#include "engine/units.h"
#include "project/projectstate.h"
#include "support/testsupport.h"

#include "calcfixtures.h"

#include <QFile>
#include <QtTest>

namespace {

// An unequal network of five suction sections: 3 and 4 (air coolers of 10 and 20) feed
// 2, which feeds 1; 5 (an air cooler of 5) feeds 1 directly. The rows are not in
// section order.
struct FiveSections {
    SectionIndexTable index;
    QVector<CalcRecord> sdr;
    QVector<CalcRecord> ldr;

    FiveSections()
    {
        const char* names[] = {"  1/COM", "  5/1  ", "  2/1  ", "  4/2  ", "  3/2  "};
        const float caps[] = {99, 5, 77, 20, 10};
        const bool cooler[] = {false, true, false, true, true};
        for (int i = 0; i < 5; ++i) {
            index.append({QString::number(i + 1), "SUCTION  ", names[i], cooler[i] ? "1" : "0"});
            sdr.append(fixtures::section(i + 1, names[i], caps[i], cooler[i]));
            CalcRecord l = fixtures::section(i + 1, QString(names[i]).replace("COM", "REC"), 0, cooler[i]);
            l.LineName = QStringLiteral("LIQUID   ");
            ldr.append(l);
        }
    }
};

} // namespace

class TestFlows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void carriedCapacitiesOfUnequalBranches();
    void liquidLineTakesSuctionCapacities();
    void oneSectionLine();
    void keptSumServesTheSameSectionsOnly_data();
    void keptSumServesTheSameSectionsOnly();
    void brokenNetworksEnd_data();
    void brokenNetworksEnd();
    void networkAsItStandsCarriesWhatReachesSectionOne();
    void flowsByHand();
    void ammoniaMassFlow();
    void flowFailures();
};

void TestFlows::carriedCapacitiesOfUnequalBranches()
{
    FiveSections net;
    QVERIFY(SumCarriedCapacities(1, net.index, net.sdr, net.sdr));
    const float expected[] = {35, 5, 30, 20, 10};
    for (int r = 0; r < 5; ++r) {
        QCOMPARE(net.sdr[r].Capacity, expected[r]);
        QCOMPARE(net.index[r].size(), 7);
        QCOMPARE(net.index[r][4], QStringLiteral(" ") + QString::number(expected[r]));
    }

    // A sum of more than 7 significant digits: the record holds the number of its index
    // text, the capacity the riser sizing reads.
    FiveSections fine;
    fine.sdr[3].Capacity = 20.123456f;
    fine.sdr[4].Capacity = 10.654321f;
    QVERIFY(SumCarriedCapacities(1, fine.index, fine.sdr, fine.sdr));
    QCOMPARE(fine.index[2][4], QStringLiteral(" 30.77778"));
    QCOMPARE(fine.sdr[2].Capacity, 30.77778f);
}

void TestFlows::liquidLineTakesSuctionCapacities()
{
    FiveSections net;
    QVERIFY(SumCarriedCapacities(1, net.index, net.sdr, net.sdr));
    SectionIndexTable liquidIndex = net.index;
    for (QStringList& row : liquidIndex)
        row[2].replace("COM", "REC");
    // The liquid end records hold their suction twins' capacities after the flow step;
    // here they hold other values, which the summation replaces.
    for (CalcRecord& r : net.ldr)
        r.Capacity = 1;
    QVERIFY(SumCarriedCapacities(3, liquidIndex, net.ldr, net.sdr));
    QCOMPARE(net.ldr[3].Capacity, 20.0f); // an end section: its suction twin's capacity
    QCOMPARE(net.ldr[1].Capacity, 5.0f);
    // The junctions carry what the liquid end records held when they were summed.
    QCOMPARE(net.ldr[2].Capacity, 2.0f);
    QCOMPARE(net.ldr[0].Capacity, 3.0f);
}

void TestFlows::oneSectionLine()
{
    SectionIndexTable index = {{"1", "SUCTION  ", "  1/COM", "1"}};
    QVector<CalcRecord> sdr = {fixtures::section(1, "  1/COM", 12.5f, true)};
    QVERIFY(SumCarriedCapacities(1, index, sdr, sdr));
    QCOMPARE(index[0][4], QStringLiteral(" 12.5"));
    QCOMPARE(sdr[0].Capacity, 12.5f);
}

void TestFlows::keptSumServesTheSameSectionsOnly_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("none") << "none";
    QTest::newRow("an end section's capacity") << "capacity";
    QTest::newRow("a feed link") << "link";
    QTest::newRow("an air-cooler flag") << "flag";
    QTest::newRow("the liquid line of the same sections") << "liquid";
    QTest::newRow("the liquid line with other suction capacities") << "liquid capacity";
}

// A sum with the one kept before gives what a sum on its own gives, whatever changed since.
void TestFlows::keptSumServesTheSameSectionsOnly()
{
    QFETCH(QString, change);
    FiveSections suction;
    CarriedCapacities last;
    QVERIFY(SumCarriedCapacities(1, suction.index, suction.sdr, suction.sdr, nullptr, &last));

    FiveSections net;
    int kind = 1;
    QVector<CalcRecord> line = net.sdr, twins = net.sdr;
    if (change == "capacity")
        line[3].Capacity = 21;
    else if (change == "link")
        net.index[3][2] = QStringLiteral("  4/1  ");
    else if (change == "flag")
        net.index[1][3] = QStringLiteral("0");
    if (change.startsWith("liquid")) {
        // As the flows leave it: the liquid records hold the suction capacities.
        kind = 3;
        for (QStringList& row : net.index)
            row[2].replace("COM", "REC");
        twins = suction.sdr;
        if (change == "liquid capacity")
            twins[4].Capacity = 11;
        line = net.ldr;
        for (int r = 0; r < line.size(); ++r)
            line[r].Capacity = suction.sdr[r].Capacity;
    }
    SectionIndexTable keptIndex = net.index, ownIndex = net.index;
    QVector<CalcRecord> kept = line, own = line;
    QVERIFY(SumCarriedCapacities(kind, keptIndex, kept, twins, nullptr, &last));
    QVERIFY(SumCarriedCapacities(kind, ownIndex, own, twins));
    QCOMPARE(keptIndex, ownIndex);
    for (int r = 0; r < own.size(); ++r)
        QCOMPARE(kept[r].Capacity, own[r].Capacity);
}

void TestFlows::brokenNetworksEnd_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message");
    QTest::newRow("a number that is no section") << QStringList{"  1/COM", "  2/1  ", "  3/9  "} << "9";
    QTest::newRow("a loop") << QStringList{"  1/COM", "  2/3  ", "  3/2  "} << "loop";
    QTest::newRow("second section at the compressor") << QStringList{"  1/COM", "  2/1  ", "  3/COM"}
                                                       << "compressor";
}

void TestFlows::brokenNetworksEnd()
{
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    SectionIndexTable index;
    QVector<CalcRecord> sdr;
    for (int i = 0; i < names.size(); ++i) {
        const bool cooler = i > 0;
        index.append({QString::number(i + 1), "SUCTION  ", names[i], cooler ? "1" : "0"});
        sdr.append(fixtures::section(i + 1, names[i], 4, cooler));
    }
    const QVector<CalcRecord> before = sdr;
    QString error;
    QVERIFY(!SumCarriedCapacities(1, index, sdr, sdr, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(sdr == before);
}

// The capacities of an output without results, summed as the network stands: the air coolers
// whose feed chains reach section 1 are carried, deep chains that meet and end sections that
// feed end sections included (an air cooler keeps its own capacity); a chain into a number that is no section, into a loop, or to a
// second section at the compressor carries nothing, and the sections it passes carry 0.
void TestFlows::networkAsItStandsCarriesWhatReachesSectionOne()
{
    struct Row {
        const char* name;
        float capacity;
        bool cooler;
        float carried; // suction and liquid
    };
    const Row rows[] = {
        {"  1/COM", 1, false, 40.5f}, {"  2/1  ", 1, false, 35.5f}, {"  3/2  ", 1, false, 35.5f},
        {"  4/3  ", 10, true, 10}, {"  5/3  ", 20, true, 20}, {"  6/5  ", 5.5f, true, 5.5f},
        {"  7/1  ", 5, true, 5}, {"  8/99 ", 7, true, 7}, {"  9/10 ", 1, false, 0},
        {" 10/9  ", 1, false, 0}, {" 11/10 ", 3, true, 3}, {" 12/COM", 4, true, 4},
        {" 13/12 ", 2, false, 0},
    };
    const auto record = [](const char* line, const QString& name, float capacity, bool cooler) {
        SectionRecord r;
        r.LineName = QString::fromLatin1(line).leftJustified(9);
        r.SectionName = name;
        r.Capacity = capacity;
        r.AeroCooler = cooler ? 1 : 0;
        return r;
    };
    QVector<SectionRecord> recs;
    for (const Row& row : rows)
        recs << record("SUCTION", QString::fromLatin1(row.name), row.capacity, row.cooler);
    recs << record("DISCHARGE", QStringLiteral("  1/COM"), 1, false);
    for (const Row& row : rows)
        recs << record("LIQUID", QString::fromLatin1(row.name).replace(QStringLiteral("COM"), QStringLiteral("REC")),
                       row.capacity, row.cooler);
    const QVector<SectionRecord> out = WithoutResultsAsTheNetworkStands(recs);
    QCOMPARE(out.size(), recs.size());
    const int n = int(std::size(rows));
    for (int i = 0; i < n; ++i) {
        QCOMPARE(out[i].Capacity, rows[i].carried);
        QCOMPARE(out[n + 1 + i].Capacity, rows[i].carried);
    }
    QCOMPARE(out[n].Capacity, rows[0].carried);
}

void TestFlows::flowsByHand()
{
    TempProgramFolder dir;
    FiveSections net;
    QVERIFY(SumCarriedCapacities(1, net.index, net.sdr, net.sdr));
    CalcTables tables;
    tables.Refrigerant = fixtures::straightRefrigerant();
    CalcUnits units;
    units.SectionUnit = 3; // kW
    ProjectState st;
    st.RefrigerantName = QStringLiteral("R-404A");
    st.EvapTemperature = -10;
    st.CondTemperature = 40;
    CalcRecord discharge = fixtures::section(1, "  1/COM");
    discharge.MassFlow = 1234;
    QVERIFY(ComputeFlows(st, tables, units, net.sdr, net.ldr, discharge));

    // At -10 °C: hV 395, vV 0.2, PE 200; at 40 °C: hL 240, rhoL 1040, PC 700.
    const float a = static_cast<float>(395 * 0.4302081851);
    const float b = static_cast<float>(240 * 0.4302081851);
    const double q = static_cast<float>(static_cast<float>(200.0 / (double(a) - b)) * 0.45359);
    const double trPerKw = 859.8554965 * 3.968 / 12000;
    for (int r = 0; r < 5; ++r) {
        const double m = net.sdr[r].Capacity * trPerKw * q;
        QVERIFY(qAbs(net.sdr[r].MassFlow - m) < 1e-4 * m);
        QCOMPARE(net.ldr[r].MassFlow, net.sdr[r].MassFlow);
        QCOMPARE(net.ldr[r].Capacity, net.sdr[r].Capacity);
        QVERIFY(qAbs(net.sdr[r].VolumeFlow - m * 60 * 0.2) < 1e-4 * m);
        QVERIFY(qAbs(net.ldr[r].VolumeFlow - m * 60 / 1040) < 1e-6 * m);
    }
    const double v1 = net.sdr[0].VolumeFlow;
    QVERIFY(qAbs(discharge.VolumeFlow - 200.0 / 700 * v1 * 1.2) < 1e-4);
    QCOMPARE(discharge.MassFlow, 1234.0f);
    QVERIFY(qAbs(st.DischargeRatio - 700.0 / (1.2 * 200)) < 1e-5);

    QFile anarof(dir.file("ANAROF.DAT"));
    QVERIFY(anarof.open(QIODevice::ReadOnly));
    QCOMPARE(anarof.readAll(), QByteArray("395,240\r\n0.2,0\r\n200,700\r\n"));
}

void TestFlows::ammoniaMassFlow()
{
    // Ammonia takes the energy balance Q / (hV − hL) like every refrigerant: 100 kW with
    // hV = 395 at -10 °C and hL = 240 at 40 °C is 100 / 155 kg/s = 38.71 kg/min (within the
    // rounding of the TR factors, 0.1 %).
    TempProgramFolder dir;
    QVector<CalcRecord> sdr = {fixtures::section(1, "  1/COM", 100, true)};
    QVector<CalcRecord> ldr = sdr;
    CalcRecord discharge = fixtures::section(1, "  1/COM");
    CalcTables tables;
    tables.Refrigerant = fixtures::straightRefrigerant(-20, 50, "R-717");
    CalcUnits units;
    units.SectionUnit = 3; // kW
    ProjectState st;
    st.RefrigerantName = QStringLiteral("R-717");
    st.EvapTemperature = -10;
    st.CondTemperature = 40;
    QVERIFY(ComputeFlows(st, tables, units, sdr, ldr, discharge));
    const float ammonia = sdr[0].MassFlow;
    QVERIFY2(qAbs(ammonia / (100.0 * 60 / 155) - 1) < 1e-3, qPrintable(QString::number(ammonia)));
    QCOMPARE(ldr[0].MassFlow, ammonia);
    // The same table under another name gives the same flow.
    st.RefrigerantName = QStringLiteral("R-22");
    QVERIFY(ComputeFlows(st, tables, units, sdr, ldr, discharge));
    QCOMPARE(sdr[0].MassFlow, ammonia);
}

void TestFlows::flowFailures()
{
    TempProgramFolder dir;
    CalcTables tables;
    tables.Refrigerant = fixtures::straightRefrigerant();
    CalcUnits units;
    units.SectionUnit = 1;
    CalcRecord discharge = fixtures::section(1, "  1/COM");
    QString error;

    // No capacity at all: the discharge ratio would divide by zero.
    QVector<CalcRecord> sdr = {fixtures::section(1, "  1/COM", 0, true)};
    QVector<CalcRecord> ldr = sdr;
    ProjectState st;
    st.EvapTemperature = -10;
    st.CondTemperature = 40;
    QVERIFY(!ComputeFlows(st, tables, units, sdr, ldr, discharge, &error));
    QCOMPARE(st.StatusCode, qint16(-1));
    QVERIFY(error.contains(QStringLiteral("air-cooler capacities")));

    // A condensing temperature off the table.
    sdr[0].Capacity = 3;
    st = ProjectState();
    st.EvapTemperature = -10;
    st.CondTemperature = 55;
    QVERIFY(!ComputeFlows(st, tables, units, sdr, ldr, discharge, &error));
    QVERIFY2(error.contains(QStringLiteral("R0001.TBL")) && error.contains(QStringLiteral("55")), qPrintable(error));
    QCOMPARE(sdr[0].MassFlow, 0.0f);

    // A unit code outside 1..4.
    units.SectionUnit = 7;
    st.CondTemperature = 40;
    QVERIFY(!ComputeFlows(st, tables, units, sdr, ldr, discharge, &error));
    QVERIFY(error.contains(QStringLiteral("7")));
}

QTEST_GUILESS_MAIN(TestFlows)
#include "test_flows.moc"
