// Copper or not is decided by the tube system's material, whatever number its table has:
// the fittings table, the R-22 oil-return tables and the riser size texts follow it. The
// material is known by its usual names in Greek or English; one of no known kind is refused,
// never sized as steel.
#include "calcfixtures.h"
#include "engine/calctables.h"
#include "engine/fittings.h"
#include "engine/risers.h"
#include "project/projectstate.h"
#include "support/testsupport.h"

#include <QtTest>

class TestCopperSystem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void materialDecides_data();
    void materialDecides();
    void materialOfNoKnownKindIsRefused_data();
    void materialOfNoKnownKindIsRefused();
};

void TestCopperSystem::materialDecides_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("material");
    QTest::addColumn<bool>("copper");
    QTest::newRow("copper numbered 5") << 5 << "ΧΑΛΚΟΣ" << true;
    QTest::newRow("copper with blanks") << 7 << "  ΧΑΛΚΟΣ " << true;
    QTest::newRow("steel numbered 1") << 1 << "ΧΑΛΥΒΑΣ" << false;
    QTest::newRow("lower case with accent") << 2 << "χαλκός" << true;
    QTest::newRow("renamed in English") << 1 << "COPPER" << true;
    QTest::newRow("chemical symbol with a grade") << 1 << "Cu-DHP (EN 12735)" << true;
    QTest::newRow("copper tube in words") << 1 << "COPPER TUBE ACR" << true;
    QTest::newRow("steel in English") << 2 << "CARBON STEEL" << false;
    QTest::newRow("Greek adjective") << 3 << "ΧΑΛΥΒΔΙΝΟΣ ΣΩΛΗΝΑΣ" << false;
}

void TestCopperSystem::materialDecides()
{
    QFETCH(int, number);
    QFETCH(QString, material);
    QFETCH(bool, copper);
    TempProgramFolder dir;
    QVector<TubeRecord> tubes = fixtures::steelTubes();
    for (TubeRecord& t : tubes)
        t.Material = material;
    QVERIFY(WriteTubeTable(dir.file(TubeTableFileName(number)), tubes));
    QVERIFY(WriteRefrigerantTable(dir.file("R0001.TBL"), fixtures::straightRefrigerant(-20, 50, "R-22").Rows));
    QVERIFY(dir.write("COPPER.TBL", fixtures::fittingsRow("7/8", fixtures::columns(12, {{6, 1.5f}}), false)));
    QVERIFY(dir.write("FERROUS.TBL", fixtures::fittingsRow("1", fixtures::columns(16, {{6, 1.5f}}), true)));

    ProjectState st;
    st.PipeFileNumber = qint16(number);
    st.RefrigerantName = QStringLiteral("R-22");
    st.RefrigerantFile = QStringLiteral("R0001.TBL");
    CalcTables tables;
    QString error;
    QVERIFY2(LoadCalcTables(st, tables, &error), qPrintable(error));
    QCOMPARE(IsCopperTubeSystem(tables.Tubes), copper);
    QCOMPARE(tables.Fittings.FileName, copper ? QStringLiteral("COPPER.TBL") : QStringLiteral("FERROUS.TBL"));
    QCOMPARE(tables.Fittings.Steel, !copper);
    QCOMPARE(tables.SuctionOil.FileName, copper ? QStringLiteral("MTOESVRC.022") : QStringLiteral("MTOESVRF.022"));
    QCOMPARE(tables.DischargeOil.FileName, copper ? QStringLiteral("MTOEDVRC.022") : QString());

    // The riser of code 158 (1 5/8 copper, 1 1/2 steel): only the steel text is in this table;
    // the copper texts from 1 5/8 up are not, so a copper system takes its last tube.
    CalcRecord rec = CalcRecord::blank();
    QVERIFY(FindRiserTube(158, rec, st, tables.Tubes));
    QCOMPARE(rec.RiserNomiDiameter.trimmed(), copper ? QStringLiteral("2 1/2") : QStringLiteral("1 1/2"));
}

void TestCopperSystem::materialOfNoKnownKindIsRefused_data()
{
    QTest::addColumn<QString>("material");
    QTest::newRow("another metal") << "ΑΛΟΥΜΙΝΙΟ";
    QTest::newRow("both kinds named") << "COPPER CLAD STEEL";
    QTest::newRow("a word only holding a name") << "CUPRONICKEL";
    QTest::newRow("empty") << "";
}

void TestCopperSystem::materialOfNoKnownKindIsRefused()
{
    QFETCH(QString, material);
    TempProgramFolder dir;
    QVector<TubeRecord> tubes = fixtures::copperTubes();
    for (TubeRecord& t : tubes)
        t.Material = material;
    QVERIFY(WriteTubeTable(dir.file(TubeTableFileName(1)), tubes));
    QVERIFY(WriteRefrigerantTable(dir.file("R0001.TBL"), fixtures::straightRefrigerant(-20, 50, "R-22").Rows));
    QVERIFY(dir.write("COPPER.TBL", fixtures::fittingsRow("7/8", fixtures::columns(12, {{6, 1.5f}}), false)));
    QVERIFY(dir.write("FERROUS.TBL", fixtures::fittingsRow("1", fixtures::columns(16, {{6, 1.5f}}), true)));
    ProjectState st;
    st.PipeFileNumber = 1;
    st.RefrigerantName = QStringLiteral("R-22");
    st.RefrigerantFile = QStringLiteral("R0001.TBL");
    CalcTables tables;
    QString error;
    QVERIFY(!LoadCalcTables(st, tables, &error));
    QCOMPARE(error, QStringLiteral("The tube system \"Synthetic copper\" is of the material \"%1\", which is known "
                                   "neither as copper nor as steel, so its fittings and oil-return tables cannot be "
                                   "chosen. Give the system a material whose name says copper (ΧΑΛΚΟΣ, ΧΑΛΚΙΝΟΣ, "
                                   "COPPER, CU) or steel (ΧΑΛΥΒΑΣ, ΧΑΛΥΒΔΙΝΟΣ, ΣΙΔΗΡΟΣ, ΣΙΔΕΡΟ, STEEL, IRON, "
                                   "FERROUS, INOX) with \"Material Change\" in KANALDEX.")
                        .arg(material));
}

QTEST_GUILESS_MAIN(TestCopperSystem)
#include "test_coppersystem.moc"
