// Saturation properties from the refrigerant table, and the loading of the run's tables.
#include "engine/calctables.h"
#include "engine/properties.h"
#include "project/projectstate.h"
#include "support/testsupport.h"

#include "calcfixtures.h"

#include <QtTest>

class TestProperties : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saturationRowOfWholeDegree_data();
    void saturationRowOfWholeDegree();
    void interpolation();
    void temperatureAtPressure();
    void pressureBelowTheTable();
    void temperatureOffTheTable_data();
    void temperatureOffTheTable();
    void tableWithGap();
    void loadTables();
    void missingTables_data();
    void missingTables();
};

void TestProperties::saturationRowOfWholeDegree_data()
{
    QTest::addColumn<float>("evap");
    QTest::addColumn<int>("row");
    QTest::newRow("-10") << -10.0f << -10;
    QTest::newRow("-9.5") << -9.5f << -10;
    QTest::newRow("-10.5") << -10.5f << -11;
}

void TestProperties::saturationRowOfWholeDegree()
{
    QFETCH(float, evap);
    QFETCH(int, row);
    const RefrigerantTable table = fixtures::straightRefrigerant();
    ProjectState st;
    st.EvapTemperature = evap;
    st.CondTemperature = 40;
    float h = 0, v = 0, p = 0;
    QVERIFY(GetSaturationProperties(table, st, 1, h, v, p));
    QCOMPARE(h, 400.0f + 0.5f * row);
    QCOMPARE(v, 1.0f / (10.0f + 0.5f * row));
    QCOMPARE(p, 300.0f + 10.0f * row);
    QVERIFY(GetSaturationProperties(table, st, 2, h, v, p));
    QCOMPARE(h, 240.0f);
    QCOMPARE(v, 1040.0f);
    QCOMPARE(p, 700.0f);
}

void TestProperties::interpolation()
{
    RefrigerantTable table = fixtures::straightRefrigerant();
    // Make the liquid density curve so that extrapolation and interpolation differ.
    for (RefrigerantRecord& r : table.Rows)
        r.LiqDensity = 1000.0f - 0.1f * r.SatTemp * r.SatTemp;
    auto rho = [](int t) { return 1000.0f - 0.1f * t * t; };
    float v = 0;
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::LiqDensity, 40.0, v));
    QCOMPARE(v, rho(40));
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::LiqDensity, 40.5, v));
    QVERIFY(qAbs(v - (rho(40) + 0.5f * (rho(40) - rho(39)))) < 1e-3);
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, -10.3, v));
    QVERIFY(qAbs(v - 197.0f) < 1e-3);
    // At the first row there is no row below: the line through the first two rows.
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, -19.5, v));
    QVERIFY(qAbs(v - 105.0f) < 1e-3);
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, -20.0, v));
    QCOMPARE(v, 100.0f);
}

void TestProperties::temperatureAtPressure()
{
    RefrigerantTable table = fixtures::straightRefrigerant();
    for (RefrigerantRecord& r : table.Rows)
        if (r.SatTemp == -11)
            r.AbsPres = 250;
        else if (r.SatTemp == -10)
            r.AbsPres = 260;
    float t = 0;
    QVERIFY(TemperatureAtPressure(table, 255, -10, t));
    QCOMPARE(t, -10.5f);
    QVERIFY(TemperatureAtPressure(table, 260, -10, t));
    QCOMPARE(t, -10.0f);
    // Several rows down.
    QVERIFY(TemperatureAtPressure(table, 135, 10, t));
    QCOMPARE(t, -16.5f);
}

void TestProperties::pressureBelowTheTable()
{
    const RefrigerantTable table = fixtures::straightRefrigerant();
    float t = 0;
    // At the first row's pressure: its temperature.
    QVERIFY(TemperatureAtPressure(table, 100, -19, t));
    QCOMPARE(t, -20.0f);
    // Below it the drop is not bounded at the first row: the line of the first two rows
    // carries on.
    QVERIFY(TemperatureAtPressure(table, 80, -20, t));
    QCOMPARE(t, -22.0f);
}

void TestProperties::temperatureOffTheTable_data()
{
    QTest::addColumn<double>("temperature");
    QTest::newRow("above") << 60.0;
    QTest::newRow("fraction above the last row") << 50.3;
    QTest::newRow("below") << -25.0;
}

void TestProperties::temperatureOffTheTable()
{
    QFETCH(double, temperature);
    const RefrigerantTable table = fixtures::straightRefrigerant();
    ProjectState st;
    st.EvapTemperature = static_cast<float>(temperature);
    QString error;
    float a = 0, b = 0, c = 0;
    if (temperature == std::floor(temperature)) {
        QVERIFY(!GetSaturationProperties(table, st, 1, a, b, c, &error));
        QVERIFY2(error.contains(QStringLiteral("R0001.TBL")) && error.contains(QString::number(temperature)),
                 qPrintable(error));
    }
    error.clear();
    QVERIFY(!InterpolateAtTemperature(table, RefrigerantColumn::VapDensity, temperature, a, &error));
    QVERIFY2(error.contains(QStringLiteral("R0001.TBL")), qPrintable(error));
    if (temperature == std::floor(temperature)) {
        error.clear();
        QVERIFY(!TemperatureAtPressure(table, 200, temperature, a, &error));
        QVERIFY(error.contains(QStringLiteral("R0001.TBL")));
    }
}

void TestProperties::tableWithGap()
{
    RefrigerantTable table = fixtures::straightRefrigerant(-12, 10);
    table.Rows.removeAt(2); // -10 missing: the row arithmetic would find -9 there
    ProjectState st;
    st.EvapTemperature = -10;
    QString error;
    float a = 0, b = 0, c = 0;
    QVERIFY(!GetSaturationProperties(table, st, 1, a, b, c, &error));
    QVERIFY2(error.contains(QStringLiteral("-10 °C")) && error.contains(QStringLiteral("R0001.TBL")),
             qPrintable(error));
    QVERIFY(!InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, -9.5, a, &error));
}

namespace {

void writeTables(const TempProgramFolder& dir, bool refrigerant, bool tubes, bool fittings)
{
    if (refrigerant) {
        const RefrigerantTable t = fixtures::straightRefrigerant(-20, 50, "R-134a");
        QVERIFY(WriteRefrigerantTable(dir.file("R0007.TBL"), t.Rows));
    }
    if (tubes)
        QVERIFY(WriteTubeTable(dir.file("0001.RPT"), fixtures::copperTubes()));
    if (fittings)
        QVERIFY(dir.write("COPPER.TBL", fixtures::fittingsRow("7/8", fixtures::columns(12, {{6, 1.5f}}), false)));
}

ProjectState projectOf()
{
    ProjectState st;
    st.PipeFileNumber = 1;
    st.RefrigerantName = QStringLiteral("R-134a");
    st.RefrigerantFile = QStringLiteral("R0007.TBL");
    return st;
}

} // namespace

void TestProperties::loadTables()
{
    TempProgramFolder dir;
    writeTables(dir, true, true, true);
    const ProjectState st = projectOf();
    CalcTables tables;
    QString error;
    QVERIFY2(LoadCalcTables(st, tables, &error), qPrintable(error));
    QCOMPARE(tables.TubeFile, QStringLiteral("0001.RPT"));
    QCOMPARE(tables.Tubes.size(), fixtures::copperTubes().size());
    QCOMPARE(tables.Refrigerant.Rows.size(), 71);
    QCOMPARE(tables.Refrigerant.FileName, QStringLiteral("R0007.TBL"));
    QCOMPARE(tables.Fittings.Rows.size(), 1);
    // The oil-return table of R-134a is named, though missing: reported only when a riser needs it.
    QCOMPARE(tables.SuctionOil.FileName, QStringLiteral("MTOESVRF.134"));
    QVERIFY(tables.SuctionOil.LoadError.contains(QStringLiteral("MTOESVRF.134")));
}

void TestProperties::missingTables_data()
{
    QTest::addColumn<bool>("refrigerant");
    QTest::addColumn<bool>("tubes");
    QTest::addColumn<bool>("fittings");
    QTest::addColumn<QString>("named");
    QTest::newRow("refrigerant") << false << true << true << "R0007.TBL";
    QTest::newRow("tubes") << true << false << true << "0001.RPT";
    QTest::newRow("fittings") << true << true << false << "COPPER.TBL";
}

void TestProperties::missingTables()
{
    QFETCH(bool, refrigerant);
    QFETCH(bool, tubes);
    QFETCH(bool, fittings);
    QFETCH(QString, named);
    TempProgramFolder dir;
    writeTables(dir, refrigerant, tubes, fittings);
    CalcTables tables;
    QString error;
    QVERIFY(!LoadCalcTables(projectOf(), tables, &error));
    QVERIFY2(error.contains(named), qPrintable(error));

    // A damaged table (a length that is not whole rows) is refused the same way.
    if (!fittings) {
        QVERIFY(dir.write("COPPER.TBL", QByteArray(100, '\0')));
        QVERIFY(!LoadCalcTables(projectOf(), tables, &error));
        QVERIFY2(error.contains(named) && error.contains(QStringLiteral("100")), qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestProperties)
#include "test_properties.moc"
