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
    void saturationPropertiesBetweenRows_data();
    void saturationPropertiesBetweenRows();
    void interpolation();
    void pressureAndTemperatureRoundTrip();
    void temperatureAtPressure();
    void pressureBelowTheTable();
    void temperatureOffTheTable_data();
    void temperatureOffTheTable();
    void tableWithGap();
    void loadTables();
    void missingTables_data();
    void missingTables();
};

namespace {

// The table with curved columns, so that a value read off the wrong pair of rows, or
// carried on past a row, shows.
RefrigerantTable curvedRefrigerant()
{
    RefrigerantTable table = fixtures::straightRefrigerant();
    for (RefrigerantRecord& r : table.Rows) {
        const float t = r.SatTemp;
        r.AbsPres = 300.0f + 10.0f * t + 0.08f * t * t;
        r.LiqDensity = 1000.0f - 0.1f * t * t;
        r.VapEnthalpy = 400.0f + 0.5f * t - 0.01f * t * t;
        r.LiqEnthalpy = 200.0f + t + 0.005f * t * t;
        r.VapDensity = 12.0f + 0.5f * t + 0.002f * t * t;
        r.VapSpecVol = 1.0f / r.VapDensity;
    }
    return table;
}

// The column at T by the straight line between the rows holding the whole degrees below
// and above T, the rows found by their temperature.
double betweenRows(const RefrigerantTable& table, float RefrigerantRecord::*column, double T)
{
    const RefrigerantRecord* lo = nullptr;
    const RefrigerantRecord* hi = nullptr;
    for (const RefrigerantRecord& r : table.Rows) {
        if (r.SatTemp == std::floor(T))
            lo = &r;
        if (r.SatTemp == std::floor(T) + 1)
            hi = &r;
    }
    if (!lo)
        return std::nan("");
    if (T == lo->SatTemp)
        return lo->*column;
    return lo->*column + (double(hi->*column) - double(lo->*column)) * (T - lo->SatTemp);
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 2e-6 * std::max(1.0, std::fabs(b));
}

} // namespace

void TestProperties::saturationPropertiesBetweenRows_data()
{
    QTest::addColumn<float>("evap");
    QTest::addColumn<float>("cond");
    QTest::newRow("whole degrees") << -10.0f << 40.0f;
    QTest::newRow("-9.5 / 40.5") << -9.5f << 40.5f;
    QTest::newRow("-10.5 / 39.2") << -10.5f << 39.2f;
    QTest::newRow("10 F / 100 F") << -12.2f << 37.8f;
    QTest::newRow("first and last rows") << -20.0f << 50.0f;
    QTest::newRow("next to the first and last rows") << -19.7f << 49.9f;
}

// Every value of both modes lies on the line between the two rows around the
// temperature, the row itself at a whole degree.
void TestProperties::saturationPropertiesBetweenRows()
{
    QFETCH(float, evap);
    QFETCH(float, cond);
    const RefrigerantTable table = curvedRefrigerant();
    ProjectState st;
    st.EvapTemperature = evap;
    st.CondTemperature = cond;
    float h = 0, v = 0, p = 0;
    QVERIFY(GetSaturationProperties(table, st, 1, h, v, p));
    QVERIFY2(near(h, betweenRows(table, &RefrigerantRecord::VapEnthalpy, evap)), qPrintable(QString::number(h)));
    QVERIFY2(near(v, betweenRows(table, &RefrigerantRecord::VapSpecVol, evap)), qPrintable(QString::number(v)));
    QVERIFY2(near(p, betweenRows(table, &RefrigerantRecord::AbsPres, evap)), qPrintable(QString::number(p)));
    QVERIFY(GetSaturationProperties(table, st, 2, h, v, p));
    QVERIFY2(near(h, betweenRows(table, &RefrigerantRecord::LiqEnthalpy, cond)), qPrintable(QString::number(h)));
    QVERIFY2(near(v, betweenRows(table, &RefrigerantRecord::LiqDensity, cond)), qPrintable(QString::number(v)));
    QVERIFY2(near(p, betweenRows(table, &RefrigerantRecord::AbsPres, cond)), qPrintable(QString::number(p)));
    // The interpolation of the tube selection gives the same values.
    float x = 0;
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, cond, x));
    QCOMPARE(x, p);
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::VapDensity, evap, x));
    QVERIFY(near(x, betweenRows(table, &RefrigerantRecord::VapDensity, evap)));
    // Whole degrees take their row unchanged.
    if (evap == std::floor(evap)) {
        QVERIFY(GetSaturationProperties(table, st, 1, h, v, p));
        QCOMPARE(p, table.Rows[int(evap) + 20].AbsPres);
    }
}

void TestProperties::interpolation()
{
    const RefrigerantTable table = curvedRefrigerant();
    auto rho = [](int t) { return 1000.0 - 0.1 * float(t) * float(t); };
    float v = 0;
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::LiqDensity, 40.0, v));
    QCOMPARE(v, float(rho(40)));
    // Halfway between the rows of 40 and 41 (never carried on from 39 past 40).
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::LiqDensity, 40.5, v));
    QVERIFY(qAbs(v - (rho(40) + 0.5 * (rho(41) - rho(40)))) < 1e-3);
    // At the first row and next to it.
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::LiqDensity, -19.5, v));
    QVERIFY(qAbs(v - (rho(-20) + 0.5 * (rho(-19) - rho(-20)))) < 1e-3);
    QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::LiqDensity, -20.0, v));
    QCOMPARE(v, float(rho(-20)));
}

// A pressure read at a temperature gives that temperature back, whole degree or not,
// searching from the row of the temperature itself or from higher up.
void TestProperties::pressureAndTemperatureRoundTrip()
{
    const RefrigerantTable table = curvedRefrigerant();
    for (double T = -20.0; T <= 50.0; T += 0.37) {
        float p = 0, t = 0;
        QVERIFY(InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, T, p));
        QVERIFY(TemperatureAtPressure(table, p, T, t));
        QVERIFY2(std::fabs(t - T) < 2e-5, qPrintable(QStringLiteral("%1 gives %2").arg(T).arg(t)));
        QVERIFY(TemperatureAtPressure(table, p, 50.0, t));
        QVERIFY2(std::fabs(t - T) < 2e-5, qPrintable(QStringLiteral("%1 gives %2").arg(T).arg(t)));
    }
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
    QTest::newRow("fraction below the first row") << -20.3;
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
    QVERIFY(!GetSaturationProperties(table, st, 1, a, b, c, &error));
    QVERIFY2(error.contains(QStringLiteral("R0001.TBL")) && error.contains(QString::number(temperature)),
             qPrintable(error));
    error.clear();
    QVERIFY(!InterpolateAtTemperature(table, RefrigerantColumn::VapDensity, temperature, a, &error));
    QVERIFY2(error.contains(QStringLiteral("R0001.TBL")), qPrintable(error));
    error.clear();
    QVERIFY(!TemperatureAtPressure(table, 200, temperature, a, &error));
    QVERIFY(error.contains(QStringLiteral("R0001.TBL")));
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

    // Two rows only, at -19 and 45 °C: a temperature between them is named as missing from the
    // table, never as lying outside it; reading the table names every degree missing.
    const RefrigerantTable full = fixtures::straightRefrigerant(-19, 45);
    table.Rows = {full.Rows.first(), full.Rows.last()};
    for (double t : {-10.0, -9.5, 44.0}) {
        error.clear();
        QVERIFY(!InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, t, a, &error));
        QVERIFY2(error.contains(QStringLiteral("has no row for the degrees -18 to 44 °C")) && !error.contains("outside"),
                 qPrintable(error));
    }
    TempProgramFolder dir;
    QVERIFY(WriteRefrigerantTable(dir.file("R0009.tbl"), table.Rows));
    RefrigerantTable read;
    QVERIFY(!LoadRefrigerantTable(dir.file("R0009.tbl"), read, &error));
    QVERIFY2(error.startsWith(QStringLiteral("R-404A in the refrigerant table \"R0009.tbl\" has no row for -18 … 44 °C "
                                             "(its row 1 holds -19 °C, row 2 45 °C)")),
             qPrintable(error));
    QVERIFY(read.Rows.isEmpty());
}

namespace {

void writeTables(const TempProgramFolder& dir, bool refrigerant, bool tubes, bool fittings)
{
    if (refrigerant) {
        const RefrigerantTable t = fixtures::straightRefrigerant(-19, 50, "R-134a");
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
    QCOMPARE(tables.Refrigerant.Rows.size(), 70);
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
