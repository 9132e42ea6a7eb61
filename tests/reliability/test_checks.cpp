// The value and table checks themselves: temperatures far off any table, a non-finite
// pressure, the result backstop, the structure of a project and the table rows that the
// library editors check before they store.

#include "../calc/calcfixtures.h"

#include "engine/calcfiles.h"
#include "engine/properties.h"
#include "project/projectcheck.h"
#include "project/projectstate.h"
#include "project/tablecheck.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Reads the sample project as fixed-size records. A tail shorter than one record is dropped rather
// than read past the end. If the file cannot be opened, the result is empty: resultBackstop checks
// for that, while the other tests index it directly.
QVector<SectionRecord> sample()
{
    QFile f(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"));
    QVector<SectionRecord> recs;
    if (!f.open(QIODevice::ReadOnly))
        return recs;
    const QByteArray bytes = f.readAll();
    for (int i = 0; i + SectionRecord::Size <= bytes.size(); i += SectionRecord::Size)
        recs.append(SectionRecord::fromBytes(bytes.constData() + i));
    return recs;
}

} // namespace

class TestChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Compared in floating point before any conversion to a row index.
    void temperatureFarOffTheTable_data()
    {
        // Each row gives the temperature to try and the text the message must show for it, as the
        // number is printed; 3e9, for example, shows as "3e+09 °C".
        QTest::addColumn<double>("temperature");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1e10") << 1e10 << QStringLiteral("1e+10 °C");
        QTest::newRow("-1e10") << -1e10 << QStringLiteral("-1e+10 °C");
        // 3e9 is above the largest int (about 2.1e9), so this row fails if the value is turned
        // into a row index before the range check.
        QTest::newRow("3e9 (above any int)") << 3e9 << QStringLiteral("3e+09 °C");
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << QStringLiteral("inf °C");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan °C");
    }
    void temperatureFarOffTheTable()
    {
        QFETCH(double, temperature);
        QFETCH(QString, shown);
        const RefrigerantTable table = fixtures::straightRefrigerant();
        ProjectState st;
        // The state holds floats: 1e10 and 3e9 stay finite as float, and infinity and NaN pass
        // through unchanged, so every row reaches the check still out of range.
        st.EvapTemperature = float(temperature);
        st.CondTemperature = float(temperature);
        float h = 0, second = 0, p = 0, value = 0, t = 0;
        QString error;
        QVERIFY(!GetSaturationProperties(table, st, 1, h, second, p, &error));
        QVERIFY2(error.contains(shown) && error.contains(QStringLiteral("lies outside")), qPrintable(error));
        QVERIFY(!InterpolateAtTemperature(table, RefrigerantColumn::AbsPres, temperature, value, &error));
        QVERIFY2(error.contains(shown), qPrintable(error));
        // Here the pressure 400 is finite, so the fault lies in the temperature argument, and the
        // message must name that temperature.
        QVERIFY(!TemperatureAtPressure(table, 400, temperature, t, &error));
        QVERIFY2(error.contains(shown), qPrintable(error));
    }

    void nonFinitePressureIsNamedAsThePressure()
    {
        const RefrigerantTable table = fixtures::straightRefrigerant();
        float t = 0;
        QString error;
        // The temperature 10 is ordinary and the pressure is NaN. The message must start with the
        // pressure, and the next check rules out a temperature range complaint.
        QVERIFY(!TemperatureAtPressure(table, std::nan(""), 10, t, &error));
        QVERIFY2(error.startsWith(QStringLiteral("The pressure nan kPa")), qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("°C lies outside")));
    }

    // A run that would report a non-finite number fails: the check it makes at the end.
    void resultBackstop()
    {
        QVector<SectionRecord> recs = sample();
        QVERIFY(!recs.isEmpty());
        // The untouched sample gives an empty string, meaning no complaint; the two checks below
        // compare against this baseline.
        QCOMPARE(CheckResultValues(recs), QString());
        // Record 7 is the eighth record. The message names it by its section, "LIQUID section
        // 2/1", and by the field, and prints infinity as "inf".
        recs[7].Velocity = std::numeric_limits<float>::infinity();
        QCOMPARE(CheckResultValues(recs), QStringLiteral("LIQUID section 2/1, field Velocity: inf is not a finite number."));
        // Entered values are not results: a NaN length is the value check's.
        recs = sample();
        // Length is an entered value: the result check passes over its NaN, while the value check
        // in Load mode reports it.
        recs[1].Length = std::nanf("");
        QCOMPARE(CheckResultValues(recs), QString());
        QVERIFY(CheckProjectValues(recs, ProjectCheck::Load).contains(QStringLiteral("field Length: nan")));
    }

    void resultsClearedBeforeARun()
    {
        // at() gives a const reference that is copied into r, so the edits below change only this
        // copy.
        SectionRecord r = sample().at(2);
        r.RiserNomiDiameter = QStringLiteral("7/8");
        r.RiserInDiameter = std::nanf("");
        r.MassFlow = r.VolumeFlow = 5;
        // Result fields go back to blank or zero: the diameter text (compared trimmed, so padding
        // is allowed), the NaN diameter and both flows.
        ClearResultFields(r);
        QCOMPARE(r.RiserNomiDiameter.trimmed(), QString());
        QCOMPARE(r.RiserInDiameter, 0.0f);
        QCOMPARE(r.MassFlow, 0.0f);
        QCOMPARE(r.VolumeFlow, 0.0f);
        QVERIFY(r.RiserLength > 0); // entered values stay
    }

    void structureOfAProject()
    {
        const QVector<SectionRecord> good = sample();
        QCOMPARE(CheckProjectStructure(good), QString());
        QVERIFY(CheckProjectStructure({}).contains(QStringLiteral("no section records")));
        QVERIFY(CheckProjectStructure(good.mid(0, 10)).contains(QStringLiteral("odd number")));
        // One suction section: "  1/COM", "  1/COM", "  1/REC".
        QVector<SectionRecord> one = {good[0], good[5], good[6]};
        one[1].RecordNumber = 2;
        one[2].RecordNumber = 3;
        QCOMPARE(CheckProjectStructure(one), QString());
        // A third name repeating "  1/COM" breaks the own/fed form that the check requires.
        one[2].SectionName = QStringLiteral("  1/COM");
        QVERIFY(CheckProjectStructure(one).contains(QStringLiteral("not of the form own/fed")));
        // The largest project passes by its count; one section more does not.
        QVector<SectionRecord> big(MaxProjectRecords + 2, good[0]);
        QVERIFY(CheckProjectStructure(big).contains(QStringLiteral("2001 records, more than the 1999 of the largest project")));
    }

    // The checks the editors run before they store a row.
    void tableRows()
    {
        TubeRecord t = fixtures::tube(QStringLiteral("7/8"), 20);
        QCOMPARE(CheckTubeRow(QStringLiteral("0001.RPT"), 4, t), QString());
        // 1e30 is above the column's bound of 2000 and prints as "1e+30". The file name and row 4
        // appear only in the message.
        t.Indiameter = 1e30f;
        QCOMPARE(CheckTubeRow(QStringLiteral("0001.RPT"), 4, t),
                 QStringLiteral("The table \"0001.RPT\", row 4, column Indiameter: 1e+30 is above 2000."));
        t = fixtures::tube(QStringLiteral("7/8"), 20);
        // 30 is within the column's bound but larger than this tube's outer diameter: a rule that
        // compares two columns.
        t.Indiameter = 30;
        QVERIFY(CheckTubeRow(QStringLiteral("0001.RPT"), 4, t).contains(QStringLiteral("larger than the outer diameter")));
        t = fixtures::tube(QStringLiteral("7/8"), 20);
        t.Roughness = -1;
        QVERIFY(CheckTubeRow(QStringLiteral("0001.RPT"), 4, t).contains(QStringLiteral("column Roughness: -1 is below 0")));

        RefrigerantTable r = fixtures::straightRefrigerant(-10, 10);
        QCOMPARE(CheckRefrigerantTable(QStringLiteral("R0001.TBL"), r.Rows), QString());
        // Rows count from 0 and the message counts from 1. With the fixture starting at -10 °C,
        // Rows[3] is "row 4" at -7 °C, so the rows are 1 °C apart.
        r.Rows[3].LiqDensity = -1;
        QCOMPARE(CheckRefrigerantTable(QStringLiteral("R0001.TBL"), r.Rows),
                 QStringLiteral("The table \"R0001.TBL\", row 4 (-7 °C), column LiqDensity: -1 is not above 0."));
        // The finite check ignores the negative density set above; only non-finite values count.
        // Rows[5] is row 6, at -5 °C.
        QCOMPARE(CheckRefrigerantValuesFinite(QStringLiteral("R0001.TBL"), r.Rows), QString());
        r.Rows[5].VapEnthalpy = std::nanf("");
        QVERIFY(CheckRefrigerantValuesFinite(QStringLiteral("R0001.TBL"), r.Rows)
                    .contains(QStringLiteral("row 6 (-5 °C), column VapEnthalpy: nan")));

        // The twelve values are columns V1 to V12, so fittings[11] is V12, and 20000 is above its
        // bound of 10000.
        float fittings[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QCOMPARE(CheckFittingsRow(QStringLiteral("COPPER.TBL"), 2, fittings, 12), QString());
        fittings[11] = 20000;
        QCOMPARE(CheckFittingsRow(QStringLiteral("COPPER.TBL"), 2, fittings, 12),
                 QStringLiteral("The table \"COPPER.TBL\", row 2, column V12: 20000 is above 10000."));

        // Only the first two values are set; the other 24 are zero, and the row passes. oil[1] is
        // column V2.
        float oil[26] = {-10, 14};
        QCOMPARE(CheckOilReturnRow(QStringLiteral("MTOESVRF.404"), 1, oil, 26), QString());
        oil[1] = 1e10f;
        QVERIFY(CheckOilReturnRow(QStringLiteral("MTOESVRF.404"), 1, oil, 26).contains(QStringLiteral("column V2")));
    }
};

// Runs the cases without a GUI; the moc include supplies the Q_OBJECT code.
QTEST_GUILESS_MAIN(TestChecks)
#include "test_checks.moc"
