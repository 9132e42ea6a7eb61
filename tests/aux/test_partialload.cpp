// Partial-load riser sizing on the records of a run held in memory.
#include "engine/calcfiles.h"
#include "engine/conversions.h"
#include "engine/enginecontext.h"
#include "engine/partialload.h"
#include "support/testsupport.h"

#include "auxfixtures.h"

#include <QtTest>

namespace {

// Suction section 1 (no air cooler, fed by 2 and 3, with a riser of its own), air coolers
// 2 (12 kW, a riser of 4 m) and 3 (8 kW, no riser); the discharge and the liquid twins.
struct Run {
    TempProgramFolder folder;
    ProjectState st;
    EngineContext ctx{st};

    explicit Run(float total = 20, float partial = 10, float partialEvap = -15)
    {
        QVector<SectionRecord>& w = ctx.Work;
        w << auxfix::section(1, "SUCTION", "  1/COM") << auxfix::section(2, "SUCTION", "  2/1", true)
          << auxfix::section(3, "SUCTION", "  3/1", true) << auxfix::section(4, "DISCHARGE", "  1/COM")
          << auxfix::section(5, "LIQUID", "  1/REC") << auxfix::section(6, "LIQUID", "  2/1", true)
          << auxfix::section(7, "LIQUID", "  3/1", true);
        for (SectionRecord& r : w) {
            r.TotalCapacity = total;
            r.MinCapacity = partial;
            r.MinEvapTemp = partialEvap;
            r.MinCondTemp = 30;
        }
        w[0].Capacity = 20;
        w[0].Length = 30;
        w[0].RiserLength = 2;
        w[0].RiserNomiDiameter = recordio::fitText(QStringLiteral("1 1/8"), 12);
        w[0].RiserInDiameter = 26;
        w[1].Capacity = 12;
        w[1].Length = 20;
        w[1].RiserLength = 4;
        w[1].Corners90 = 5;      // the section's own: not the riser's
        w[1].RCorners90 = 2;
        w[1].ROtherEquim = 1;
        w[1].RiserNomiDiameter = recordio::fitText(QStringLiteral("7/8"), 12);
        w[1].RiserInDiameter = 20;
        w[2].Capacity = 8;
        w[2].Length = 12;
        for (int i = 0; i < 3; ++i) {
            CalcRecord c = CalcRecordFromSection(w[i], qint16(i + 1), false);
            c.MassFlow = 6.0f + i;
            c.VolumeFlow = 8.0f + i;
            ctx.Sdr << c;
        }
        ctx.Tables = auxfix::tables();
        ctx.Units.ProjectUnit = 3;
        ctx.Units.SectionUnit = 3;
        st.EvapTempUnit = 1;
        st.CondTempUnit = 1;
        st.EvapTemperature = -10;
        st.CondTemperature = 40;
        ctx.DropBudget = 0.5f;
        st.StatusCode = 0;
        st.TubeAccepted = -1;
    }
};

// The drop (K) of the air cooler's riser at partial load on each tube: half the flow
// (4 m³/h), the riser's two corners and its 1 m of further equivalent length, no
// straight part; the table's pressure is 300 + 10 t, so the drop is dp / 10.
struct Trial {
    double dp;
    double drop;
};
QVector<Trial> partialTrials(double volumeFlow, double tEvap)
{
    QVector<Trial> out;
    for (const TubeRecord& t : auxfix::tubes()) {
        const double corners = std::floor(2 * auxfix::cornerFeet(t.NomiDiameter) * 1.3 * 100 + 0.5) / 100;
        const double L = 1 + corners * 0.3048;
        const double v = auxfix::velocity(volumeFlow, t.Indiameter);
        const double dp = auxfix::frictionDrop(v, auxfix::kTypicalVapourMu, L, t.Indiameter, auxfix::vapDensity(tEvap));
        out << Trial{dp, dp / 10.0};
    }
    return out;
}

bool fuzzy(double a, double b)
{
    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
}

} // namespace

class TestPartialLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void halfCapacity();
    void noPartialLoad_data();
    void noPartialLoad();
    void totalFromTheAirCoolers();
    void capacityUnits();
    void fahrenheitTemperature();
    void noTubeWithinTheBudget();
    void temperatureOffTheTable();
};

void TestPartialLoad::halfCapacity()
{
    Run run;
    // Section 2's staged flows are 7 kg/min and 9 m³/h: half of them at partial load.
    const QVector<Trial> t = partialTrials(4.5, -15);
    QVERIFY(t[1].drop > t[2].drop && t[2].drop > t[3].drop);
    run.ctx.DropBudget = float((t[1].drop + t[2].drop) / 2); // only from the third tube on
    const float budget = run.ctx.DropBudget;
    const QVector<SectionRecord> workBefore = run.ctx.Work;
    const CalcRecord coolerBefore = run.ctx.Sdr[2];

    PartialLoadRisers(run.ctx);

    // The riser as a section of its own: half the capacity and flows, its own length and fittings.
    const CalcRecord& p = run.ctx.SpecialCalcFile;
    QCOMPARE(p.RecordNumber, qint16(2));
    QCOMPARE(p.Capacity, 6.0f);
    QCOMPARE(p.MassFlow, 3.5f);
    QCOMPARE(p.VolumeFlow, 4.5f);
    QCOMPARE(p.Length, 4.0f);
    QCOMPARE(p.RiserLength, 4.0f);
    QCOMPARE(p.Corners90, qint16(2));
    QCOMPARE(p.OtherEquim, qint16(1));

    const int expected = 2;
    const TubeRecord chosen = auxfix::tubes()[expected];
    QCOMPARE(p.NomiDiameter.trimmed(), chosen.NomiDiameter);
    QVERIFY2(fuzzy(p.PresDrop, t[expected].dp), qPrintable(QString::number(p.PresDrop)));
    QVERIFY(fuzzy(p.AvaiTemp, budget - t[expected].drop));

    // The air cooler's riser takes that tube in the calculation file and the work file.
    QCOMPARE(run.ctx.Sdr[1].RiserNomiDiameter.trimmed(), chosen.NomiDiameter);
    QCOMPARE(run.ctx.Sdr[1].RiserInDiameter, chosen.Indiameter);
    QCOMPARE(run.ctx.Work[1].RiserNomiDiameter.trimmed(), chosen.NomiDiameter);
    QCOMPARE(run.ctx.Work[1].RiserInDiameter, chosen.Indiameter);
    // A riser that is not an air cooler's keeps its full-load size; no riser stays none.
    QCOMPARE(run.ctx.Sdr[0].RiserNomiDiameter.trimmed(), QStringLiteral("1 1/8"));
    QCOMPARE(run.ctx.Work[0].toBytes(), workBefore[0].toBytes());
    QCOMPARE(run.ctx.Sdr[2], coolerBefore);
    QCOMPARE(run.ctx.Work[2].toBytes(), workBefore[2].toBytes());
    // Nothing else of the run changed.
    QCOMPARE(run.ctx.DropBudget, budget);
    QCOMPARE(run.st.EvapTemperature, -10.0f);
    QCOMPARE(run.st.StatusCode, qint16(0));
    QCOMPARE(run.st.CurrentRecord, qint16(4));
    QCOMPARE(run.st.SectionCount, qint16(3));
}

void TestPartialLoad::noPartialLoad_data()
{
    QTest::addColumn<float>("partial");
    QTest::addColumn<float>("total");
    QTest::newRow("partial-load data not entered") << 0.0f << 20.0f;
    QTest::newRow("partial load equal to the total") << 20.0f << 20.0f;
    QTest::newRow("partial load above the total") << 25.0f << 20.0f;
    QTest::newRow("no total and no air-cooler capacity") << 5.0f << 0.0f;
}

void TestPartialLoad::noPartialLoad()
{
    QFETCH(float, partial);
    QFETCH(float, total);
    Run run(total, partial);
    if (total == 0)
        run.ctx.Work[1].Capacity = run.ctx.Work[2].Capacity = 0;
    const QVector<SectionRecord> work = run.ctx.Work;
    const QVector<CalcRecord> sdr = run.ctx.Sdr;
    PartialLoadRisers(run.ctx);
    // The full-load risers stay, in the calculation file and in the work file.
    QCOMPARE(run.ctx.Sdr, sdr);
    for (int i = 0; i < work.size(); ++i)
        QCOMPARE(run.ctx.Work[i].toBytes(), work[i].toBytes());
    QCOMPARE(run.ctx.Sdr[1].RiserNomiDiameter.trimmed(), QStringLiteral("7/8"));
}

void TestPartialLoad::totalFromTheAirCoolers()
{
    // No total capacity in record 1: the air coolers of the suction line, 12 + 8 kW.
    Run run(0, 5);
    PartialLoadRisers(run.ctx);
    QCOMPARE(run.ctx.SpecialCalcFile.Capacity, 3.0f);
    QCOMPARE(run.ctx.SpecialCalcFile.VolumeFlow, 2.25f);
}

void TestPartialLoad::capacityUnits()
{
    for (int unit : {1, 2, 4}) {
        // The partial load in the user's unit, the total converted to kW before the run
        // (as ConvertCapacitiesToKw does): the same ratio as with both in the user's unit.
        const float total = float(20.0 * double(CapacityFactor(unit, 3)));
        Run run(total, 10);
        run.ctx.Units.ProjectUnit = qint16(unit);
        PartialLoadRisers(run.ctx);
        QVERIFY2(std::fabs(run.ctx.SpecialCalcFile.VolumeFlow - 4.5) < 1e-5,
                 qPrintable(QStringLiteral("unit %1: %2").arg(unit).arg(run.ctx.SpecialCalcFile.VolumeFlow, 0, 'g', 9)));
    }
    {
        // Both in RT: divided as they stand.
        Run run(20, 10);
        for (SectionRecord& r : run.ctx.Work)
            r.UnitsC = 1;
        run.ctx.Units.ProjectUnit = 1;
        PartialLoadRisers(run.ctx);
        QCOMPARE(run.ctx.SpecialCalcFile.VolumeFlow, 4.5f);
    }
    {
        Run run(20, 10);
        run.ctx.Units.ProjectUnit = 7;
        bool refused = false;
        try {
            PartialLoadRisers(run.ctx);
        } catch (const CalcFailure& f) {
            refused = f.Message.contains(QLatin1String("7"));
        }
        QVERIFY(refused);
    }
}

void TestPartialLoad::fahrenheitTemperature()
{
    Run celsius;
    celsius.ctx.DropBudget = 0.01f;
    PartialLoadRisers(celsius.ctx);

    Run fahrenheit(20, 10, 5.0f); // 5 °F = -15 °C
    fahrenheit.st.EvapTempUnit = 2;
    fahrenheit.ctx.DropBudget = 0.01f;
    PartialLoadRisers(fahrenheit.ctx);
    QCOMPARE(fahrenheit.ctx.SpecialCalcFile, celsius.ctx.SpecialCalcFile);
}

void TestPartialLoad::noTubeWithinTheBudget()
{
    // Nothing left at the air coolers: the last tube of the table, and no status.
    Run run;
    run.ctx.DropBudget = -0.5f;
    run.st.TubeAccepted = 0;
    PartialLoadRisers(run.ctx);
    const TubeRecord last = auxfix::tubes().last();
    QCOMPARE(run.ctx.Sdr[1].RiserNomiDiameter.trimmed(), last.NomiDiameter);
    QCOMPARE(run.ctx.Work[1].RiserInDiameter, last.Indiameter);
    const Trial t = partialTrials(4.5, -15).last();
    QVERIFY(fuzzy(run.ctx.SpecialCalcFile.AvaiTemp, -0.5 - t.drop));
    QCOMPARE(run.st.StatusCode, qint16(0));
    QCOMPARE(run.st.TubeAccepted, qint16(0));
}

void TestPartialLoad::temperatureOffTheTable()
{
    Run run(20, 10, -60);
    QString message;
    try {
        PartialLoadRisers(run.ctx);
    } catch (const CalcFailure& f) {
        message = f.Message;
    }
    QVERIFY2(message.contains(QLatin1String("R0001.TBL")), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestPartialLoad)
#include "test_partialload.moc"
