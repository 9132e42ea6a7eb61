// The partial-load conditions a run sizes the air coolers' risers with (the risers
// themselves: tests/engine/test_riserruns.cpp).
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
};

namespace {
PartialLoadConditions conditionsOf(Run& run)
{
    return ReadPartialLoadConditions(run.ctx.Work, run.ctx.Units.ProjectUnit, run.st.EvapTempUnit,
                                     run.st.CondTempUnit);
}
} // namespace

void TestPartialLoad::halfCapacity()
{
    Run run;
    const PartialLoadConditions c = conditionsOf(run);
    QVERIFY(c.Active);
    QCOMPARE(c.Ratio, 0.5f);
    QCOMPARE(c.EvapTemp, -15.0f);
    QCOMPARE(c.CondTemp, 30.0f);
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
    QVERIFY(!conditionsOf(run).Active);
}

void TestPartialLoad::totalFromTheAirCoolers()
{
    // No total capacity in record 1: the air coolers of the suction line, 12 + 8 kW.
    Run run(0, 5);
    const PartialLoadConditions c = conditionsOf(run);
    QVERIFY(c.Active);
    QCOMPARE(c.Ratio, 0.25f);
}

void TestPartialLoad::capacityUnits()
{
    for (int unit : {1, 2, 4}) {
        // The partial load in the user's unit, the total converted to kW before the run
        // (as ConvertCapacitiesToKw does): the same ratio as with both in the user's unit.
        const float total = float(20.0 * double(CapacityFactor(unit, 3)));
        Run run(total, 10);
        run.ctx.Units.ProjectUnit = qint16(unit);
        const PartialLoadConditions c = conditionsOf(run);
        QVERIFY2(std::fabs(c.Ratio - 0.5) < 1e-6, qPrintable(QStringLiteral("unit %1: %2").arg(unit).arg(c.Ratio)));
    }
    {
        // Both in RT: divided as they stand.
        Run run(20, 10);
        for (SectionRecord& r : run.ctx.Work)
            r.UnitsC = 1;
        run.ctx.Units.ProjectUnit = 1;
        QCOMPARE(conditionsOf(run).Ratio, 0.5f);
    }
    {
        Run run(20, 10);
        run.ctx.Units.ProjectUnit = 7;
        bool refused = false;
        try {
            conditionsOf(run);
        } catch (const CalcFailure& f) {
            refused = f.Message.contains(QLatin1String("7"));
        }
        QVERIFY(refused);
    }
}

void TestPartialLoad::fahrenheitTemperature()
{
    Run fahrenheit(20, 10, 5.0f); // 5 °F = -15 °C
    fahrenheit.st.EvapTempUnit = 2;
    QVERIFY(std::fabs(conditionsOf(fahrenheit).EvapTemp + 15.0f) < 1e-5);
}

QTEST_GUILESS_MAIN(TestPartialLoad)
#include "test_partialload.moc"
