// Units of the calculation and the temperature-drop budgets.
#include "engine/budgets.h"
#include "engine/units.h"
#include "project/projectstate.h"

#include "calcfixtures.h"

#include <QtTest>

class TestUnits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void temperaturesFromFahrenheit_data();
    void temperaturesFromFahrenheit();
    void dropsFromFahrenheit_data();
    void dropsFromFahrenheit();
    void designCapacityToTr_data();
    void designCapacityToTr();
    void calculationUnitsLeftExactly();
    void modeMinusOneRestoresValues();
    void unknownCapacityUnitRefused_data();
    void unknownCapacityUnitRefused();
    void capacityToTrFactors();
    void budgetOfDesignDropInKelvin_data();
    void budgetOfDesignDropInKelvin();
    void budgetFromRoute();
    void routeExcessJudgedInKelvin_data();
    void routeExcessJudgedInKelvin();
};

void TestUnits::temperaturesFromFahrenheit_data()
{
    QTest::addColumn<float>("fahrenheit");
    QTest::addColumn<float>("celsius");
    QTest::newRow("212 F") << 212.0f << 100.0f;
    QTest::newRow("10 F") << 10.0f << -12.2f;
    QTest::newRow("-5 F") << -5.0f << -20.6f;
    QTest::newRow("32 F") << 32.0f << 0.0f;
}

void TestUnits::temperaturesFromFahrenheit()
{
    QFETCH(float, fahrenheit);
    QFETCH(float, celsius);
    ProjectState st;
    st.CapacityUnit = 1;
    st.EvapTempUnit = 2;
    st.CondTempUnit = 2;
    st.EvapTemperature = fahrenheit;
    st.CondTemperature = fahrenheit;
    CalcUnits units;
    QVERIFY(ConvertUnitsForCalc(st, 1, units));
    QCOMPARE(st.EvapTemperature, celsius);
    QCOMPARE(st.CondTemperature, celsius);
}

void TestUnits::dropsFromFahrenheit_data()
{
    QTest::addColumn<float>("fahrenheit");
    QTest::addColumn<float>("kelvin");
    // Not rounded: the drop typed, times 5 / 9, is the budget (0.27 °F is 0.15 K, not 0.2 K).
    QTest::newRow("2 F") << 2.0f << float(2.0 * 5.0 / 9.0);
    QTest::newRow("1.8 F") << 1.8f << 1.0f;
    QTest::newRow("0.27 F") << 0.27f << 0.15f;
    QTest::newRow("0.30 F") << 0.30f << float(0.30 * 5.0 / 9.0);
    QTest::newRow("0.36 F") << 0.36f << 0.2f;
    QTest::newRow("0.45 F") << 0.45f << 0.25f;
    QTest::newRow("3.6 F") << 3.6f << 2.0f;
}

void TestUnits::dropsFromFahrenheit()
{
    QFETCH(float, fahrenheit);
    QFETCH(float, kelvin);
    ProjectState st;
    st.CapacityUnit = 1;
    st.TempDropUnit = 2;
    st.DesignTempDrop = fahrenheit;
    CalcUnits units;
    QVERIFY(ConvertUnitsForCalc(st, 1, units));
    QCOMPARE(st.DesignTempDrop, kelvin);
}

void TestUnits::designCapacityToTr_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("capacity");
    QTest::addColumn<float>("tr");
    // By the factors of every other capacity of the run (12000 Btu/h, 12000 / 3.968 kcal/h,
    // 12000 / 3.968 / 859.8554965 kW in one TR), not rounded.
    QTest::newRow("100 Kw") << 3 << 100.0f << float(100 * 859.8554965 * 3.968 / 12000);
    QTest::newRow("12000 Kcal/h") << 2 << 12000.0f << 3.968f;
    QTest::newRow("50000 Kcal/h") << 2 << 50000.0f << float(50000 * 3.968 / 12000);
    QTest::newRow("26371 Kcal/h, 8.72 TR") << 2 << 26371.0f << float(26371 * 3.968 / 12000);
    QTest::newRow("36000 Btu/h") << 4 << 36000.0f << 3.0f;
}

void TestUnits::designCapacityToTr()
{
    QFETCH(int, unit);
    QFETCH(float, capacity);
    QFETCH(float, tr);
    ProjectState st;
    st.CapacityUnit = static_cast<qint16>(unit);
    st.DesignCapacity = capacity;
    CalcUnits units;
    QVERIFY(ConvertUnitsForCalc(st, 1, units));
    QCOMPARE(st.DesignCapacity, tr);

    // The project's own unit decides, also while the sections are held in kW.
    ProjectState kw;
    kw.CapacityUnit = 3;
    kw.DesignCapacity = capacity;
    CalcUnits inKw;
    inKw.SectionUnit = 3;
    inKw.ProjectUnit = static_cast<qint16>(unit);
    QVERIFY(ConvertUnitsForCalc(kw, 1, inKw));
    QCOMPARE(kw.DesignCapacity, tr);
}

void TestUnits::calculationUnitsLeftExactly()
{
    ProjectState st;
    st.CapacityUnit = 1;
    st.EvapTempUnit = 1;
    st.CondTempUnit = 1;
    st.TempDropUnit = 1;
    st.EvapTemperature = -10.25f;
    st.CondTemperature = 40.07f;
    st.DesignTempDrop = 0.75f;
    st.DesignCapacity = 3.3333f;
    CalcUnits units;
    QVERIFY(ConvertUnitsForCalc(st, 1, units));
    QCOMPARE(st.EvapTemperature, -10.25f);
    QCOMPARE(st.CondTemperature, 40.07f);
    QCOMPARE(st.DesignTempDrop, 0.75f);
    QCOMPARE(st.DesignCapacity, 3.3333f);
    QVERIFY(ConvertUnitsForCalc(st, -1, units));
    QCOMPARE(st.EvapTemperature, -10.25f);
    QCOMPARE(st.DesignCapacity, 3.3333f);
}

void TestUnits::modeMinusOneRestoresValues()
{
    ProjectState st;
    st.CapacityUnit = 2;
    st.EvapTempUnit = 2;
    st.CondTempUnit = 2;
    st.TempDropUnit = 2;
    st.EvapTemperature = 14.3f;
    st.CondTemperature = 104.9f;
    st.DesignTempDrop = 1.7f;
    st.DesignCapacity = 50000.0f;
    CalcUnits units;
    QVERIFY(ConvertUnitsForCalc(st, 1, units));
    QVERIFY(st.EvapTemperature < 0);
    // Converting twice in a row changes nothing more.
    QVERIFY(ConvertUnitsForCalc(st, 1, units));
    QCOMPARE(st.DesignCapacity, float(50000 * 3.968 / 12000));
    QVERIFY(ConvertUnitsForCalc(st, -1, units));
    QCOMPARE(st.EvapTemperature, 14.3f);
    QCOMPARE(st.CondTemperature, 104.9f);
    QCOMPARE(st.DesignTempDrop, 1.7f);
    QCOMPARE(st.DesignCapacity, 50000.0f);
    // Mode 0 does nothing.
    QVERIFY(ConvertUnitsForCalc(st, 0, units));
    QCOMPARE(st.EvapTemperature, 14.3f);
}

void TestUnits::unknownCapacityUnitRefused_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("0") << 0;
    QTest::newRow("5") << 5;
    QTest::newRow("-1") << -1;
}

void TestUnits::unknownCapacityUnitRefused()
{
    QFETCH(int, code);
    ProjectState st;
    st.CapacityUnit = static_cast<qint16>(code);
    st.EvapTempUnit = 2;
    st.EvapTemperature = 14;
    st.DesignCapacity = 1234;
    CalcUnits units;
    QString error;
    QVERIFY(!ConvertUnitsForCalc(st, 1, units, &error));
    QCOMPARE(st.StatusCode, qint16(-1));
    QVERIFY(error.contains(QString::number(code)));
    QCOMPARE(st.DesignCapacity, 1234.0f);
    QCOMPARE(st.EvapTemperature, 14.0f);
    QVERIFY(!units.Converted);
    double tr = 7;
    QVERIFY(!CapacityToTr(10, code, tr));
}

void TestUnits::capacityToTrFactors()
{
    double tr = 0;
    QVERIFY(CapacityToTr(1.0, 3, tr));
    QVERIFY(qAbs(tr - 0.28432) < 1e-5); // 859.8554965 x 3.968 / 12000
    QVERIFY(CapacityToTr(12000.0 / 3.968, 2, tr));
    QVERIFY(qAbs(tr - 1.0) < 1e-12);
    QVERIFY(CapacityToTr(24000, 4, tr));
    QCOMPARE(tr, 2.0);
    QVERIFY(CapacityToTr(5, 1, tr));
    QCOMPARE(tr, 5.0);
}

void TestUnits::budgetOfDesignDropInKelvin_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("drop");
    QTest::newRow("1 K") << 1 << 1.0f;
    QTest::newRow("1.8 F") << 2 << 1.8f;
}

void TestUnits::budgetOfDesignDropInKelvin()
{
    QFETCH(int, unit);
    QFETCH(float, drop);
    ProjectState st;
    st.CapacityUnit = 1;
    st.TempDropUnit = static_cast<qint16>(unit);
    st.DesignTempDrop = drop;
    st.CurrentRecord = 9;
    CalcUnits units;
    QVERIFY(ConvertUnitsForCalc(st, 1, units));
    float budget = 0;
    for (int kind : {1, 2}) {
        budget = -5;
        BudgetFromDesignDrop(kind, st, budget);
        QCOMPARE(budget, 1.0f);
    }
    QCOMPARE(st.CurrentRecord, qint16(0));
    BudgetFromDesignDrop(3, st, budget);
    QCOMPARE(budget, 0.0f);
}

void TestUnits::budgetFromRoute()
{
    ProjectState st;
    st.CapacityUnit = 1;
    st.TempDropUnit = 1;
    st.DesignTempDrop = 1.5f;
    SectionIndexTable index = {
        {"1", "SUCTION  ", "  1/COM", "0", "", "", "-  1-"},
        {"2", "SUCTION  ", "  3/1  ", "0", "", "", "-  3-  1-"},
        {"3", "SUCTION  ", "  5/3  ", "1", "", "", "-  5-  3-  1-"},
        {"4", "SUCTION  ", "  6/3  ", "1", "", "", "-  6-"},
    };
    QVector<CalcRecord> line = {fixtures::section(1, "  1/COM"), fixtures::section(2, "  3/1  "),
                                fixtures::section(3, "  5/3  ", 0, true), fixtures::section(4, "  6/3  ", 0, true)};
    line[0].AvaiTemp = 1.2f;
    line[1].AvaiTemp = 0.8f;

    float budget = 0;
    // Section 5 takes what section 3 left.
    st.StatusCode = 7;
    BudgetFromRoute(1, line[2], st, budget, index, line);
    QCOMPARE(budget, 0.8f);
    QCOMPARE(st.StatusCode, qint16(0));
    QCOMPARE(st.SectionCount, qint16(4));
    // Section 3 takes what section 1 left.
    BudgetFromRoute(1, line[1], st, budget, index, line);
    QCOMPARE(budget, 1.2f);
    // Section 1 starts from the design drop, whatever its route.
    index[0][6].clear();
    BudgetFromRoute(1, line[0], st, budget, index, line);
    QCOMPARE(budget, 1.5f);
    // A section that is the last entry of its route keeps the budget as it was.
    budget = 0.33f;
    BudgetFromRoute(1, line[3], st, budget, index, line);
    QCOMPARE(budget, 0.33f);
    // A section named in two rows whose routes go on to different sections: the first row
    // counts, with a lookup made for the line as with one made for the call.
    index[3][6] = QStringLiteral("-  6-  3-  1-");
    index.append({"5", "SUCTION  ", "  6/3  ", "1", "", "", "-  6-  1-"});
    line.append(fixtures::section(5, "  6/3  ", 0, true));
    const RouteBudgetLookup lookup = MakeRouteBudgetLookup(index, line);
    for (const RouteBudgetLookup* given : {static_cast<const RouteBudgetLookup*>(nullptr), &lookup}) {
        budget = 0.33f;
        BudgetFromRoute(1, line[3], st, budget, index, line, given);
        QCOMPARE(budget, 0.8f);
    }
}

// A route over the design drop: a note up to 1 % of the drop (at least 0.0005 K), a refusal
// beyond, judged in kelvin so that °C and °F agree; the figure shown agrees with the judgement.
void TestUnits::routeExcessJudgedInKelvin_data()
{
    QTest::addColumn<double>("over");   // K
    QTest::addColumn<double>("design"); // K
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");
    // 0.0103 K over 1 K: refused in both; three decimals of °C ("0.010") would read as within 1 %.
    QTest::newRow("0.0103 K over 1 K, C") << 0.0103 << 1.0 << 1 << true << QStringLiteral("0.0103 [ °C ]");
    QTest::newRow("0.0103 K over 1 K, F") << 0.0103 << 1.0 << 2 << true << QStringLiteral("0.019 [ °F ]");
    QTest::newRow("0.0098 K over 1 K, C") << 0.0098 << 1.0 << 1 << false << QStringLiteral("0.010 [ °C ]");
    QTest::newRow("0.0098 K over 1 K, F") << 0.0098 << 1.0 << 2 << false << QStringLiteral("0.018 [ °F ]");
    // 0.0152 K over 1.5 K (2.7 °F): refused; "0.027 °F" would be the line itself.
    QTest::newRow("0.0152 K over 1.5 K, F") << 0.0152 << 1.5 << 2 << true << QStringLiteral("0.0274 [ °F ]");
    // Too small for three decimals: more are shown rather than "0.000".
    QTest::newRow("0.0004 K over 1 K, C") << 0.0004 << 1.0 << 1 << false << QStringLiteral("0.0004 [ °C ]");
    // The line is at least 0.0005 K.
    QTest::newRow("0.00051 K over 0.01 K") << 0.00051 << 0.01 << 1 << true << QStringLiteral("0.001 [ °C ]");
    QTest::newRow("0.0005 K over 0.01 K") << 0.0005 << 0.01 << 1 << false << QStringLiteral("0.0005 [ °C ]");
}

void TestUnits::routeExcessJudgedInKelvin()
{
    QFETCH(double, over);
    QFETCH(double, design);
    QFETCH(int, unit);
    QFETCH(bool, refused);
    QFETCH(QString, text);
    const RouteExcess e = JudgeRouteExcess(over, design, unit);
    QVERIFY(e.Over);
    QCOMPARE(e.Refused, refused);
    QCOMPARE(e.Text, text);
    // The other scale judges alike.
    QCOMPARE(JudgeRouteExcess(over, design, unit == 2 ? 1 : 2).Refused, refused);
    QVERIFY(!JudgeRouteExcess(0, design, unit).Over);
    QVERIFY(!JudgeRouteExcess(-0.1, design, unit).Over);
}

QTEST_GUILESS_MAIN(TestUnits)
#include "test_units.moc"
