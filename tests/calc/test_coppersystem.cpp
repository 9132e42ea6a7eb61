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
    void ammoniaOnCopperIsRefused_data();
    void ammoniaOnCopperIsRefused();
};

namespace {

// The tables of a calculation of `refrigerant` (a straight synthetic table) over tube system
// `number`, whose tubes are `tubes` of `material`, with a one-row fittings table of each kind.
ProjectState loadTables(TempProgramFolder& dir, int number, QVector<TubeRecord> tubes, const QString& material,
                        const QString& refrigerant, CalcTables& tables, QString& error, bool& loaded)
{
    for (TubeRecord& t : tubes)
        t.Material = material;
    ProjectState st;
    st.PipeFileNumber = qint16(number);
    st.RefrigerantName = refrigerant;
    st.RefrigerantFile = QStringLiteral("R0001.TBL");
    loaded = WriteTubeTable(dir.file(TubeTableFileName(number)), tubes)
        && WriteRefrigerantTable(dir.file(st.RefrigerantFile), fixtures::straightRefrigerant(-19, 50, refrigerant).Rows)
        && dir.write("COPPER.TBL", fixtures::fittingsRow("7/8", fixtures::columns(12, {{6, 1.5f}}), false))
        && dir.write("FERROUS.TBL", fixtures::fittingsRow("1", fixtures::columns(16, {{6, 1.5f}}), true))
        && LoadCalcTables(st, tables, &error);
    return st;
}

} // namespace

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
    // The Greek names in the cases and numbers they are written in.
    QTest::newRow("copper, genitive") << 1 << "ΣΩΛΗΝΑΣ ΧΑΛΚΟΥ" << true;
    QTest::newRow("copper adjective, plural") << 1 << "Χάλκινοι σωλήνες" << true;
    QTest::newRow("copper adjective, feminine") << 1 << "ΧΑΛΚΙΝΗ" << true;
    QTest::newRow("steel, accusative") << 3 << "ΧΑΛΥΒΑ" << false;
    QTest::newRow("steel, genitive plural") << 3 << "ΣΩΛΗΝΕΣ ΧΑΛΥΒΩΝ" << false;
    QTest::newRow("steel adjective, neuter plural") << 3 << "χαλύβδινα" << false;
    QTest::newRow("iron, genitive") << 3 << "ΣΙΔΗΡΟΥ" << false;
    // A denied kind beside the kind the name says.
    QTest::newRow("non-ferrous copper") << 3 << "NON-FERROUS COPPER" << true;
    QTest::newRow("iron-free copper") << 3 << "Copper, iron-free" << true;
}

void TestCopperSystem::materialDecides()
{
    QFETCH(int, number);
    QFETCH(QString, material);
    QFETCH(bool, copper);
    TempProgramFolder dir;
    CalcTables tables;
    QString error;
    bool loaded = false;
    const ProjectState st = loadTables(dir, number, fixtures::steelTubes(), material, QStringLiteral("R-22"), tables,
                                       error, loaded);
    QVERIFY2(loaded, qPrintable(error));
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
    // A name that denies a kind is never that kind.
    QTest::newRow("non-ferrous") << "NON-FERROUS";
    QTest::newRow("non-ferrous, lower case") << "non-ferrous";
    QTest::newRow("non ferrous metal") << "Non ferrous metal";
    QTest::newRow("iron-free") << "IRON-FREE";
    QTest::newRow("non-ferrous steel") << "NON-FERROUS STEEL";
    QTest::newRow("not copper") << "NOT COPPER";
}

void TestCopperSystem::materialOfNoKnownKindIsRefused()
{
    QFETCH(QString, material);
    TempProgramFolder dir;
    CalcTables tables;
    QString error;
    bool loaded = true;
    loadTables(dir, 1, fixtures::copperTubes(), material, QStringLiteral("R-22"), tables, error, loaded);
    QVERIFY(!loaded);
    QCOMPARE(error, QStringLiteral("The tube system \"Synthetic copper\" is of the material \"%1\", which is known "
                                   "neither as copper nor as steel, so its fittings and oil-return tables cannot be "
                                   "chosen. Give the system a material whose name says copper (ΧΑΛΚΟΣ, ΧΑΛΚΙΝΟΣ, "
                                   "COPPER, CU) or steel (ΧΑΛΥΒΑΣ, ΧΑΛΥΒΔΙΝΟΣ, ΣΙΔΗΡΟΣ, ΣΙΔΕΡΟ, STEEL, IRON, "
                                   "FERROUS, INOX) with \"Material Change\" in KANALDEX.")
                        .arg(material));
}

void TestCopperSystem::ammoniaOnCopperIsRefused_data()
{
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<QString>("material");
    QTest::addColumn<bool>("refused");
    QTest::newRow("R-717 on copper") << "R-717" << "ΧΑΛΚΟΣ" << true;
    QTest::newRow("ammonia of another name on copper") << "NH3 (R717)" << "COPPER" << true;
    QTest::newRow("R-717 on steel") << "R-717" << "ΧΑΛΥΒΑΣ" << false;
    QTest::newRow("R-22 on copper") << "R-22" << "ΧΑΛΚΟΣ" << false;
}

void TestCopperSystem::ammoniaOnCopperIsRefused()
{
    // However the project came to pair them (a material renamed since the project was
    // entered), the calculation never sizes ammonia in copper tubes.
    QFETCH(QString, refrigerant);
    QFETCH(QString, material);
    QFETCH(bool, refused);
    TempProgramFolder dir;
    CalcTables tables;
    QString error;
    bool loaded = false;
    loadTables(dir, 1, fixtures::copperTubes(), material, refrigerant, tables, error, loaded);
    QVERIFY2(loaded == !refused, qPrintable(error));
    if (refused)
        QCOMPARE(error, QStringLiteral("!!  No Copper Tubes are permitted with Ammonia  !!\nThe refrigerant \"%1\" is "
                                       "ammonia and the tube system \"Synthetic copper\" is of copper (material "
                                       "\"%2\"), so the project is not sized. Choose a steel tube system in the "
                                       "introductory data.")
                            .arg(refrigerant, material));
}

QTEST_GUILESS_MAIN(TestCopperSystem)
#include "test_coppersystem.moc"
