// Equivalent lengths of fittings.
#include "engine/fittings.h"
#include "support/testsupport.h"

#include "calcfixtures.h"

#include <QtTest>

using fixtures::columns;

// Every slot but the last two builds its table in memory through fixtures::fittingsFrom; those two
// write table files into a temporary program folder and load them with LoadFittingsTable.
class TestFittings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copperBends();
    void steelColumns_data();
    void steelColumns();
    void noRowOrNoCounts();
    void exactSizeWinsOverContained();
    void otherNamesFindTheirRowByBore();
    void riserKey();
    void readsTheFileFormat();
    void damagedFileRefused();
};

void TestFittings::copperBends()
{
    // The padded size "7/8" on the record still finds its row, so the lookup ignores trailing
    // blanks.
    const FittingsTable t = fixtures::fittingsFrom({{"3/4", columns(12, {{6, 9.0f}})},
                                                    {"7/8", columns(12, {{6, 1.5f}})}}, false);
    CalcRecord rec = fixtures::section(1, "  1/COM");
    rec.NomiDiameter = QStringLiteral("7/8         ");
    rec.Corners90 = 2;
    rec.Corners45 = 1;
    // 2 x 1.5 x 1.3 + 1 x 1.5 x 1.3 / 2 = 4.875, rounded half up.
    QCOMPARE(GetFittingsLength(t, rec, 0), 4.88f);
}

void TestFittings::steelColumns_data()
{
    QTest::addColumn<QVector<float>>("values");
    QTest::addColumn<int>("fitting");
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("feet");
    // fitting: position 0..9 of Corners90 ... CheckValve
    QTest::newRow("bend falls back to V5") << columns(16, {{5, 2.0f}}) << 0 << 1 << 2.6f;
    // A long elbow reads V8 or V10 only: V7 and V9 give nothing, and V7 beside V10 is ignored.
    QTest::newRow("long elbow nothing when V7") << columns(16, {{7, 3.0f}, {9, 4.0f}}) << 2 << 1 << 0.0f;
    QTest::newRow("long elbow V8") << columns(16, {{8, 1.2f}}) << 2 << 2 << 2.4f;
    QTest::newRow("long elbow V10") << columns(16, {{10, 0.7f}, {7, 3.0f}}) << 2 << 1 << 0.7f;
    // The check valve reads V4 ahead of V2: 2 × 5.0 × 1.1 = 11.0.
    QTest::newRow("check valve by its own count") << columns(16, {{4, 5.0f}, {2, 8.0f}}) << 9 << 2 << 11.0f;
    QTest::newRow("check valve falls back to V3") << columns(16, {{3, 1.0f}}) << 9 << 1 << 1.1f;
    // A half tee takes the factor 1.2 on V12 (1 × 2.0 × 1.2), while the branching tee and the
    // globe valve take their column unchanged.
    QTest::newRow("tee 1/2 on V12") << columns(16, {{12, 2.0f}}) << 5 << 1 << 2.4f;
    QTest::newRow("branching tee V14") << columns(16, {{14, 3.0f}}) << 7 << 1 << 3.0f;
    QTest::newRow("globe valve V1") << columns(16, {{1, 6.0f}}) << 8 << 1 << 6.0f;
}

void TestFittings::steelColumns()
{
    QFETCH(QVector<float>, values);
    QFETCH(int, fitting);
    QFETCH(int, count);
    QFETCH(float, feet);
    const FittingsTable t = fixtures::fittingsFrom({{"1", values}}, true);
    CalcRecord rec = fixtures::section(1, "  1/COM");
    rec.NomiDiameter = QStringLiteral("1");
    // The fitting column indexes the ten counts in the order noted in steelColumns_data.
    rec.fitting(fitting) = static_cast<qint16>(count);
    QCOMPARE(GetFittingsLength(t, rec, 0), feet);
}

void TestFittings::noRowOrNoCounts()
{
    const FittingsTable t = fixtures::fittingsFrom({{"7/8", columns(12, {{6, 1.5f}})}}, false);
    CalcRecord rec = fixtures::section(1, "  1/COM");
    rec.NomiDiameter = QStringLiteral("7/8");
    // With no counts set, the table is not consulted for a length, and the result is zero.
    QCOMPARE(GetFittingsLength(t, rec, 0), 0.0f); // all counts 0
    rec.Corners90 = 3;
    rec.NomiDiameter = QStringLiteral("5/8");
    // A size with no row gives zero length rather than a failure.
    QCOMPARE(GetFittingsLength(t, rec, 0), 0.0f); // no row
    QCOMPARE(FindFittingsRow(t, QStringLiteral("5/8")), -1);
}

void TestFittings::exactSizeWinsOverContained()
{
    const FittingsTable copper = fixtures::fittingsFrom({{"3/8", columns(12, {{6, 1.0f}})},
                                                         {"7/8", columns(12, {{6, 2.0f}})},
                                                         {"1 3/8", columns(12, {{6, 3.0f}})}}, false);
    CalcRecord rec = fixtures::section(1, "  1/COM");
    rec.Corners90 = 1;
    rec.NomiDiameter = QStringLiteral("1 3/8       ");
    // 1 × 3.0 × 1.3 = 3.9 from row 2, although row 0 ("3/8") comes earlier and is contained in "1
    // 3/8".
    QCOMPARE(GetFittingsLength(copper, rec, 0), 3.9f);
    QCOMPARE(FindFittingsRow(copper, QStringLiteral("1 3/8")), 2);
    // A key no row equals falls back on the first row contained in it.
    QCOMPARE(FindFittingsRow(copper, QStringLiteral("1 7/8")), 1);

    const FittingsTable steel = fixtures::fittingsFrom({{"1/2", columns(16, {{7, 1.0f}})},
                                                        {"2", columns(16, {{7, 5.0f}})}}, true);
    // The blanks around " 2 " are trimmed, so the exact row "2" is found.
    QCOMPARE(FindFittingsRow(steel, QStringLiteral(" 2 ")), 1);
    QCOMPARE(FindFittingsRow(steel, QStringLiteral("1/2")), 0);
}

void TestFittings::otherNamesFindTheirRowByBore()
{
    // Rows in the shipped order, longest text first. A size of another name takes the row of
    // the nearest standard bore (schedule 40: 3/8 12.52 mm, 1 26.64 mm, 2 52.50 mm), never a
    // row whose text its name happens to hold ("DN10" holds "10" and "1").
    const FittingsTable steel = fixtures::fittingsFrom({{"10", columns(16, {{7, 9.0f}})},
                                                        {"1", columns(16, {{7, 2.0f}})},
                                                        {"3/8", columns(16, {{7, 1.0f}})},
                                                        {"2", columns(16, {{7, 5.0f}})}}, true);
    // 12.5 mm lies nearest 3/8 (12.52 mm), so row 2 is chosen, not row 0 or row 1, whose texts
    // "DN10" holds.
    QCOMPARE(FindFittingsRow(steel, QStringLiteral("DN10"), 12.5), 2);
    QCOMPARE(FindFittingsRow(steel, QStringLiteral("DN50"), 53.1), 3);
    QCOMPARE(FindFittingsRow(steel, QStringLiteral("DN25"), 26.6), 1);
    QCOMPARE(FindFittingsRow(steel, QStringLiteral("DN10")), -1); // no bore, no whole size in the name
    // An exact name match is taken before the bore, even though 12.5 mm is nearer the 3/8 bore.
    QCOMPARE(FindFittingsRow(steel, QStringLiteral("1"), 12.5), 1); // a name the table holds keeps its row
    CalcRecord rec = fixtures::section(1, "  1/COM");
    rec.Corners90 = 1;
    rec.NomiDiameter = QStringLiteral("DN10");
    rec.Indiameter = 12.5f;
    // The record's Indiameter serves as the bore: the row is 3/8, giving 1 × 1.0 in V7 × 1.3 =
    // 1.3, where the first row would have given 11.7.
    QCOMPARE(GetFittingsLength(steel, rec, 0), 1.3f);
}

void TestFittings::riserKey()
{
    const FittingsTable t = fixtures::fittingsFrom({{"7/8", columns(12, {{6, 1.0f}})},
                                                    {"1 1/8", columns(12, {{6, 2.0f}})}}, false);
    CalcRecord rec = fixtures::section(1, "  1/COM");
    rec.Corners90 = 1;
    rec.NomiDiameter = QStringLiteral("7/8");
    rec.RiserNomiDiameter = QStringLiteral("1 1/8");
    QCOMPARE(GetFittingsLength(t, rec, 0), 1.3f);
    // The third argument chooses the key: 0 reads NomiDiameter (1.0 × 1.3), and -1 reads
    // RiserNomiDiameter (2.0 × 1.3).
    QCOMPARE(GetFittingsLength(t, rec, -1), 2.6f);
}

void TestFittings::readsTheFileFormat()
{
    TempProgramFolder dir;
    QByteArray data = fixtures::fittingsRow("3/8", columns(12, {{6, 1.0f}}), false)
        + fixtures::fittingsRow("7/8", columns(12, {{6, 1.5f}, {12, 4.25f}}), false);
    // Two copper rows make 124 bytes, so each copper row takes 62 bytes on disk.
    QCOMPARE(data.size(), 124);
    QVERIFY(dir.write("COPPER.TBL", data));
    FittingsTable t;
    QString error;
    QVERIFY2(LoadFittingsTable(dir.file("COPPER.TBL"), false, t, &error), qPrintable(error));
    QCOMPARE(t.Rows.size(), 2);
    QCOMPARE(t.Rows[1].SizeText, QStringLiteral("7/8"));
    QCOMPARE(t.Rows[1].V[6], 1.5f);
    // V is indexed by column number, so copper rows reach V[12] and steel rows V[16].
    QCOMPARE(t.Rows[1].V[12], 4.25f);

    QVERIFY(dir.write("FERROUS.TBL", fixtures::fittingsRow("1", columns(16, {{16, 7.5f}}), true)));
    QVERIFY(LoadFittingsTable(dir.file("FERROUS.TBL"), true, t, &error));
    // Loading into the same table leaves the ferrous row at index 0.
    QCOMPARE(t.Rows[0].V[16], 7.5f);
    // The name function maps true to COPPER.TBL, while the loader here reads COPPER.TBL with
    // false.
    QCOMPARE(FittingsTableFileName(true), QStringLiteral("COPPER.TBL"));
    QCOMPARE(FittingsTableFileName(false), QStringLiteral("FERROUS.TBL"));
}

void TestFittings::damagedFileRefused()
{
    TempProgramFolder dir;
    // 61 bytes is one byte short of a whole copper row.
    QVERIFY(dir.write("COPPER.TBL", QByteArray(61, '\0')));
    FittingsTable t;
    QString error;
    QVERIFY(!LoadFittingsTable(dir.file("COPPER.TBL"), false, t, &error));
    QVERIFY2(error.contains(QStringLiteral("COPPER.TBL")), qPrintable(error));
    // FERROUS.TBL was never written; a missing file is refused and named in the error as well.
    QVERIFY(!LoadFittingsTable(dir.file("FERROUS.TBL"), true, t, &error));
    QVERIFY2(error.contains(QStringLiteral("FERROUS.TBL")), qPrintable(error));
}

// The suite runs without a GUI application object.
QTEST_GUILESS_MAIN(TestFittings)
#include "test_fittings.moc"
