// The tube editor's table work without its window: listing, the name of a new table,
// insertion with its undo, deletion, the entry checks, the change lines and the materials.
#include "common/helpers.h"
#include "platform/codepage.h"
#include "platform/tablenumber.h"
#include "support/testsupport.h"
#include "tubelib/materials.h"
#include "tubelib/tubeedits.h"
#include "tubelib/tubefields.h"
#include "tubelib/tubetables.h"

#include <QFile>
#include <QtTest>

namespace {

// Builds one copper tube record for the tests; the area and weight are derived from the bore and
// the position, so expected values elsewhere can be worked out from these inputs.
TubeRecord tube(const QString& system, int n, const QString& nominal, float out, float in)
{
    TubeRecord t;
    t.PipeType = system;
    t.RecordNumber = qint16(n);
    t.Material = QStringLiteral("ΧΑΛΚΟΣ");
    t.NomiDiameter = nominal;
    t.OutDiameter = out;
    t.Indiameter = in;
    // Area is the bore's circle area rounded half up to two decimals: for a 13.8 bore, 13.8 x 13.8
    // x 3.141592654 / 4 = 149.5698, which gives 149.57, the value later expected from
    // TubeRecordTexts.
    t.PipeArea = float(std::floor(double(in) * in * 3.141592654 / 4 * 100 + 0.5) / 100);
    // Weight grows with the position, so record 3 weighs 1.5, the "From" value in the expected
    // change line for the weight.
    t.PipeWeight = 0.5f * n;
    t.Roughness = 0.0015f;
    t.SpecGrav = 8940;
    return t;
}

// Five sizes with outer and inner diameters that rise strictly, so records 2 and 4 can serve as
// valid neighbours of a record at position 3 in the entry checks.
QVector<TubeRecord> fiveTubes(const QString& system = QStringLiteral("FIVE"))
{
    return {tube(system, 1, "3/8", 9.52f, 7.9f), tube(system, 2, "1/2", 12.7f, 10.9f),
            tube(system, 3, "5/8", 15.87f, 13.8f), tube(system, 4, "3/4", 19.05f, 16.9f),
            tube(system, 5, "7/8", 22.22f, 19.9f)};
}

} // namespace

// Exercises the tube table functions straight on files in a temporary program folder, each test
// starting from tables it writes itself.
class TestTubeTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test; the expected texts below ("1,256.64", "8,940.0") assume a dot
    // for decimals and a comma for grouping.
    void initTestCase() { SetDotSeparators(); }
    void listsValidTablesWhateverTheCase();
    void newTableTakesFirstFreeNumber();
    void insertThenCancelGivesTheTableBack();
    void cancelNeedsItsOwnUndoCopy();
    void undoLeftAtAStopIsSettledAtTheNextStart();
    void cancelSurvivesTheRefrigerantEditorsCleanUp();
    void deleteRemovesByPosition();
    void storeCarriesRoughnessOrDensity();
    void entryChecks_data();
    void entryChecks();
    void changeCodeAndLines();
    void areaFromInnerDiameter();
    void materialNames_data();
    void materialNames();
    void materialListGrowsOnlyWithNewNames();
};

void TestTubeTables::listsValidTablesWhateverTheCase()
{
    TempProgramFolder dir;
    QVERIFY(SaveTubeFile(dir.file("0001.rpt"), fiveTubes("ONE")));
    QVERIFY(SaveTubeFile(dir.file("0002.RPT"), fiveTubes("TWO")));
    QVERIFY(SaveTubeFile(dir.file("0004.rpt"), fiveTubes("FOUR")));
    // A record-sized file of blanks and an empty file are both listed as files but yield no system
    // name, hence five files and three systems.
    QVERIFY(dir.write("0005.rpt", QByteArray(300, ' ')));
    QVERIFY(dir.write("0006.rpt", QByteArray())); // empty: no system to show

    const TubeFileListing l = ListTubeSystems(dir.path());
    QCOMPARE(l.Files.size(), 5);
    QCOMPARE(l.Systems, QStringList({"ONE", "TWO", "FOUR"}));
    // The index counts systems, not files, and the name comes back with the case it has on disk.
    QCOMPARE(l.fileOfSystem(1), QStringLiteral("0002.RPT"));
    // Looking up by system name ignores surrounding blanks but not letter case.
    QCOMPARE(FindTubeFileOfSystem(l, "  FOUR "), QStringLiteral("0004.rpt"));
    QCOMPARE(FindTubeFileOfSystem(l, "four"), QString()); // letter case counts
    // Looking up by file name ignores case: "0002.rpt" finds the file stored as "0002.RPT".
    QCOMPARE(SystemIndexOfFile(l, "0002.rpt"), 1);
    QVERIFY(TubeSystemNameTaken(l, "TWO"));
    // The third argument leaves that file out of the search, so a table keeping its own name is
    // not a clash.
    QVERIFY(!TubeSystemNameTaken(l, "TWO", "0002.rpt"));
    QVERIFY(!TubeSystemNameTaken(l, "Two"));
}

void TestTubeTables::newTableTakesFirstFreeNumber()
{
    TempProgramFolder dir;
    // An empty folder with a count of zero gives the first number.
    QCOMPARE(NewTubeFileName(dir.path(), 0), QStringLiteral("0001.rpt"));
    QVERIFY(SaveTubeFile(dir.file("0001.rpt"), fiveTubes()));
    QVERIFY(SaveTubeFile(dir.file("0002.RPT"), fiveTubes()));
    QVERIFY(SaveTubeFile(dir.file("0004.rpt"), fiveTubes()));
    QVERIFY(dir.write("0005.rpt", QByteArray(300, ' ')));
    // Four listed files: 0005 by the count, taken; 0003 is the first free one.
    QCOMPARE(NewTubeFileName(dir.path(), 4), QStringLiteral("0003.rpt"));
    // "0003.RPT" in upper case takes number 3 as well.
    QVERIFY(dir.write("0003.RPT", QByteArray()));
    // Number six, one past the count, is free here, so it is taken directly.
    QCOMPARE(NewTubeFileName(dir.path(), 5), QStringLiteral("0006.rpt"));
    // With a count of two, number three is taken; every number up to five is used on disk, so the
    // first free one is six again.
    QCOMPARE(NewTubeFileName(dir.path(), 2), QStringLiteral("0006.rpt"));
}

void TestTubeTables::insertThenCancelGivesTheTableBack()
{
    TempProgramFolder dir;
    const QString table = dir.file("0001.rpt");
    QVERIFY(SaveTubeFile(table, fiveTubes()));
    const QByteArray before = FileBytes(table);

    PendingTubeInsertion pending;
    QString error;
    // Inserting at position 1 adds a copy of the first record and renumbers all records from 1; an
    // undo copy of the table is written in the folder and remembered in pending.
    QVERIFY2(InsertTubeRecord(dir.path(), table, 1, pending, &error), qPrintable(error));
    QVERIFY(pending.isPending());
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(table, recs));
    QCOMPARE(recs.size(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(recs[i].RecordNumber, qint16(i + 1));
    QCOMPARE(recs[0].NomiDiameter.trimmed(), QStringLiteral("3/8")); // a copy of the old first record
    QCOMPARE(recs[1].NomiDiameter.trimmed(), QStringLiteral("3/8"));
    QCOMPARE(recs[5].NomiDiameter.trimmed(), QStringLiteral("7/8"));

    // A deletion in between changes nothing for the undo.
    QVERIFY(DeleteTubeRecord(table, 3));
    QVERIFY2(CancelTubeInsertion(dir.path(), table, pending, &error), qPrintable(error));
    QCOMPARE(FileBytes(table), before);
    QVERIFY(!pending.isPending());
    // A successful cancel also removes the undo file and clears the pending state.
    QVERIFY(!QFile::exists(dir.file(TubeUndoFileName())));

    // Inserting at the last record copies the one before it; keeping it removes the undo copy.
    QVERIFY(InsertTubeRecord(dir.path(), table, 5, pending));
    QVERIFY(LoadTubeFile(table, recs));
    QCOMPARE(recs[4].NomiDiameter.trimmed(), QStringLiteral("3/4"));
    QCOMPARE(recs[5].NomiDiameter.trimmed(), QStringLiteral("7/8"));
    KeepTubeInsertion(dir.path(), pending);
    QVERIFY(!pending.isPending());
    QVERIFY(!QFile::exists(dir.file(TubeUndoFileName())));
    // With nothing pending, cancel fails and leaves the table alone.
    QVERIFY(!CancelTubeInsertion(dir.path(), table, pending));
    // Six records remain after keeping the insertion; the size checks in these tests count 146
    // bytes per record.
    QCOMPARE(FileBytes(table).size(), 6 * 146);
}

void TestTubeTables::cancelNeedsItsOwnUndoCopy()
{
    TempProgramFolder dir;
    const QString one = dir.file("0001.rpt");
    const QString two = dir.file("0002.rpt");
    QVERIFY(SaveTubeFile(one, fiveTubes("ONE")));
    QVERIFY(SaveTubeFile(two, fiveTubes("TWO")));
    const QByteArray twoBefore = FileBytes(two);

    PendingTubeInsertion pending;
    QVERIFY(InsertTubeRecord(dir.path(), one, 2, pending));
    const QByteArray oneAfter = FileBytes(one);
    // Another table is never overwritten by the undo copy.
    QString error;
    // Cancel refuses a table other than the one the insertion went into; the pending state
    // survives the refusal, so the calls below can still try.
    QVERIFY(!CancelTubeInsertion(dir.path(), two, pending, &error));
    QCOMPARE(FileBytes(two), twoBefore);
    // An undo copy that was replaced meanwhile is not put back.
    QVERIFY(dir.write(TubeUndoFileName(), twoBefore));
    QVERIFY(!CancelTubeInsertion(dir.path(), one, pending, &error));
    // The error names the undo file so the user knows which file blocked the cancel.
    QVERIFY2(error.contains(TubeUndoFileName()), qPrintable(error));
    QCOMPARE(FileBytes(one), oneAfter);
    // A missing one neither.
    QVERIFY(QFile::remove(dir.file(TubeUndoFileName())));
    QVERIFY(!CancelTubeInsertion(dir.path(), one, pending));
    QCOMPARE(FileBytes(one), oneAfter);
}

// An undo file left by a run that stopped during an insertion: the table is put back when it
// still holds what the insertion wrote; a table changed since is left as it is and the undo
// file kept aside, as is an undo file of no known form, never written back.
namespace {
// Runs the start-up recovery on the test folder and returns its message, empty when there was
// nothing to settle.
QString recover(const TempProgramFolder& dir)
{
    return RecoverTubeInsertion(dir.path());
}
} // namespace

void TestTubeTables::undoLeftAtAStopIsSettledAtTheNextStart()
{
    TempProgramFolder dir;
    const QString table = dir.file("0001.rpt");
    QVERIFY(SaveTubeFile(table, fiveTubes()));
    const QByteArray before = FileBytes(table);
    // With no undo file, recovery has nothing to report.
    QCOMPARE(recover(dir), QString());

    PendingTubeInsertion pending;
    QVERIFY(InsertTubeRecord(dir.path(), table, 2, pending));
    // The insertion is left pending, as if the program had stopped; recovery finds the table still
    // as the insertion wrote it, so it puts the old table back.
    QCOMPARE(recover(dir),
             QStringLiteral("An insertion into the table \"0001.rpt\" was left unfinished when KANALDEX last stopped: "
                            "the table is as it was before the insertion."));
    QCOMPARE(FileBytes(table), before);
    QVERIFY(!QFile::exists(dir.file(TubeUndoFileName())));

    QVERIFY(InsertTubeRecord(dir.path(), table, 2, pending));
    // Deleting a record makes the table match neither the inserted nor the original state, so
    // recovery must not write anything.
    QVERIFY(DeleteTubeRecord(table, 5));
    const QByteArray changed = FileBytes(table);
    const QByteArray undo = FileBytes(dir.file(TubeUndoFileName()));
    QCOMPARE(recover(dir),
             QStringLiteral("The undo file \"KANALDEX.UND\" left by KANALDEX names the table \"0001.rpt\", which holds "
                            "neither what the insertion wrote nor the table from before it (changed since, or not the "
                            "table of the insertion): nothing was written. The table the insertion went into is "
                            "unknown: no tube table of KANALDEX that can be read holds what it wrote. The undo file is "
                            "kept as \"KANALDEX.UND.kept\" for you to look at."));
    QCOMPARE(FileBytes(table), changed);
    QVERIFY(!QFile::exists(dir.file(TubeUndoFileName())));
    // The undo file is renamed aside byte for byte, not deleted, so its content can still be
    // inspected.
    QCOMPARE(FileBytes(dir.file("KANALDEX.UND.kept")), undo);
    // Removed so the later comparison can only match a copy kept by the next recovery.
    QVERIFY(QFile::remove(dir.file("KANALDEX.UND.kept")));

    QVERIFY(dir.write(TubeUndoFileName(), before)); // a bare copy names no table
    QCOMPARE(recover(dir), QStringLiteral("The undo file \"KANALDEX.UND\" left by KANALDEX is of no form KANALDEX "
                                          "knows (damaged, or written by hand): no table was changed. The undo file "
                                          "is kept as \"KANALDEX.UND.kept\" for you to look at."));
    // An undo file of unknown form never touches the table.
    QCOMPARE(FileBytes(table), changed);
    QVERIFY(!QFile::exists(dir.file(TubeUndoFileName())));
    QCOMPARE(FileBytes(dir.file("KANALDEX.UND.kept")), before);
}

// The undo copy must not be among the scratch files another editor deletes, or a pending cancel
// would lose its data.
void TestTubeTables::cancelSurvivesTheRefrigerantEditorsCleanUp()
{
    TempProgramFolder dir;
    const QString table = dir.file("0001.rpt");
    QVERIFY(SaveTubeFile(table, fiveTubes()));
    const QByteArray before = FileBytes(table);
    PendingTubeInsertion pending;
    QVERIFY(InsertTubeRecord(dir.path(), table, 3, pending));
    // The refrigerant editor removes its scratch files when it starts and when it closes.
    for (const char* name : {"TMP.@@@", "TMP.TMP", "NEW.@@@", "NEW.NEW", "MONADES.@@@"})
        QFile::remove(dir.file(QLatin1String(name)));
    // Cancel still finds its undo file and restores the table.
    QVERIFY(CancelTubeInsertion(dir.path(), table, pending));
    QCOMPARE(FileBytes(table), before);
}

void TestTubeTables::deleteRemovesByPosition()
{
    TempProgramFolder dir;
    const QString table = dir.file("0001.rpt");
    QVector<TubeRecord> recs = fiveTubes();
    // Stored numbers that do not follow the positions: two records carry 3.
    recs[1].RecordNumber = 3;
    recs[2].RecordNumber = 3;
    QVERIFY(SaveTubeFile(table, recs));
    // Position 3 is the third record (5/8), not the records whose stored number is 3; the 1/2
    // record, numbered 3 too, stays.
    QVERIFY(DeleteTubeRecord(table, 3));
    QVERIFY(LoadTubeFile(table, recs));
    QCOMPARE(recs.size(), 4);
    QStringList sizes;
    for (int i = 0; i < recs.size(); ++i) {
        sizes << recs[i].NomiDiameter.trimmed();
        // After deletion the stored numbers are rewritten to follow the positions 1 to 4.
        QCOMPARE(recs[i].RecordNumber, qint16(i + 1));
    }
    QCOMPARE(sizes, QStringList({"3/8", "1/2", "3/4", "7/8"}));
    // Position 5 lies past the four records, so nothing is deleted.
    QVERIFY(!DeleteTubeRecord(table, 5));
    QVERIFY(DeleteTubeRecord(table, 4));
    QCOMPARE(FileBytes(table).size(), 3 * 146);
}

void TestTubeTables::storeCarriesRoughnessOrDensity()
{
    TempProgramFolder dir;
    const QString table = dir.file("0001.rpt");
    QVERIFY(SaveTubeFile(table, fiveTubes()));
    TubeRecord r = fiveTubes()[2];
    r.Roughness = 0.05f;
    r.SpecGrav = 7850;
    // Storing at position 3 with roughness chosen to carry writes the new roughness into every
    // record, while the new density lands only in record 3.
    QVERIFY(StoreTubeRecord(table, 3, r, false, TubeCarry::Roughness));
    QVector<TubeRecord> recs;
    QVERIFY(LoadTubeFile(table, recs));
    for (const TubeRecord& t : recs)
        QCOMPARE(t.Roughness, 0.05f);
    QCOMPARE(recs[2].SpecGrav, 7850.0f);
    QCOMPARE(recs[0].SpecGrav, 8940.0f); // only the last changed field travels
    r.PipeType = QStringLiteral("RENAMED");
    // Position 6 on a five-record table appends; afterwards every record carries the new system
    // name and the density, which is now the field chosen to carry.
    QVERIFY(StoreTubeRecord(table, 6, r, true, TubeCarry::Density));
    QVERIFY(LoadTubeFile(table, recs));
    QCOMPARE(recs.size(), 6);
    for (const TubeRecord& t : recs) {
        QCOMPARE(t.SpecGrav, 7850.0f);
        QCOMPARE(t.PipeType.trimmed(), QStringLiteral("RENAMED"));
    }
    // Position 8 would leave a gap after six records, so the store fails.
    QVERIFY(!StoreTubeRecord(table, 8, r, false, TubeCarry::None));
    // A new table is made by its first record.
    QVERIFY(StoreTubeRecord(dir.file("0002.rpt"), 1, r, false, TubeCarry::None));
    QCOMPARE(FileBytes(dir.file("0002.rpt")).size(), 146);
}

void TestTubeTables::entryChecks_data()
{
    QTest::addColumn<QString>("nominal");
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("roughness");
    QTest::addColumn<QString>("density");
    QTest::addColumn<int>("field");
    // TubeField::None marks a row where no field is flagged.
    const int ok = int(TubeField::None);
    // The previous tube is 1/2 (12.7/10.9), the next 3/4 (19.05/16.9).
    QTest::newRow("fine") << "5/8" << "15.87" << "13.8" << "0.4" << "0.0015" << "8940" << ok;
    // Zero roughness is accepted while a negative one is refused below.
    QTest::newRow("smooth tube") << "5/8" << "15.87" << "13.8" << "0.4" << "0" << "8940" << ok;
    // A nominal of blanks counts as missing.
    QTest::newRow("no nominal") << " " << "15.87" << "13.8" << "0.4" << "0" << "8940" << int(TubeField::Nominal);
    // Reusing the previous tube's nominal is refused.
    QTest::newRow("nominal of previous") << "1/2" << "15.87" << "13.8" << "0.4" << "0" << "8940"
                                         << int(TubeField::Nominal);
    QTest::newRow("zero outer") << "5/8" << "0" << "13.8" << "0.4" << "0" << "8940" << int(TubeField::Outer);
    QTest::newRow("empty outer") << "5/8" << "" << "13.8" << "0.4" << "0" << "8940" << int(TubeField::Outer);
    QTest::newRow("two separators") << "5/8" << "15.8.7" << "13.8" << "0.4" << "0" << "8940"
                                    << int(TubeField::Outer);
    QTest::newRow("zero inner") << "5/8" << "15.87" << "0" << "0.4" << "0" << "8940" << int(TubeField::Inner);
    QTest::newRow("inner = outer") << "5/8" << "15.87" << "15.87" << "0.4" << "0" << "8940" << int(TubeField::Inner);
    // An inner diameter equal to the previous tube's 10.9 is not rising, so it is flagged.
    QTest::newRow("inner below previous") << "5/8" << "15.87" << "10.9" << "0.4" << "0" << "8940"
                                          << int(TubeField::Inner);
    // The outer 18 fits below the next tube's 19.05, but the inner 17 exceeds its 16.9.
    QTest::newRow("inner above next") << "5/8" << "18" << "17" << "0.4" << "0" << "8940" << int(TubeField::Inner);
    // An outer equal to the previous 12.7 is not rising.
    QTest::newRow("outer not rising") << "5/8" << "12.7" << "11" << "0.4" << "0" << "8940" << int(TubeField::Outer);
    QTest::newRow("zero weight") << "5/8" << "15.87" << "13.8" << "0" << "0" << "8940" << int(TubeField::Weight);
    QTest::newRow("negative roughness") << "5/8" << "15.87" << "13.8" << "0.4" << "-0.1" << "8940"
                                        << int(TubeField::Roughness);
    QTest::newRow("letters for density") << "5/8" << "15.87" << "13.8" << "0.4" << "0" << "abc"
                                         << int(TubeField::Density);
    // With comma grouping "1,500" could be one and a half or fifteen hundred, so the weight is
    // refused rather than guessed.
    QTest::newRow("weight reads two ways") << "5/8" << "15.87" << "13.8" << "1,500" << "0" << "8940"
                                           << int(TubeField::Weight);
    QTest::newRow("inner reads two ways") << "5/8" << "15.87" << "13,843" << "0.4" << "0" << "8940"
                                          << int(TubeField::Inner);
}

void TestTubeTables::entryChecks()
{
    QFETCH(QString, nominal);
    QFETCH(QString, outer);
    QFETCH(QString, inner);
    QFETCH(QString, weight);
    QFETCH(QString, roughness);
    QFETCH(QString, density);
    QFETCH(int, field);
    // The area text is derived from the typed bore, as the form would show it, so the area never
    // disagrees with the inner diameter.
    TubeFormTexts t{nominal, outer, inner, AreaTextForInner(inner), weight, roughness, density};
    TubeRecord rec;
    // Reading succeeds for every row, even those the check rejects; reading texts and judging them
    // are separate steps.
    QVERIFY(ReadTubeTexts(t, 3, QStringLiteral("FIVE"), rec));
    const QVector<TubeRecord> five = fiveTubes();
    // Records 2 and 4 are passed as the neighbours of position 3, giving the previous and next
    // limits the rows rely on.
    const TubeCheck check = CheckTubeRecord(t, rec, &five[1], &five[3]);
    QCOMPARE(int(check.Field), field);
    // A message is given exactly when a field is flagged.
    QCOMPARE(check.Message.isEmpty(), field == int(TubeField::None));
}

void TestTubeTables::changeCodeAndLines()
{
    TubeRecord shown = fiveTubes()[2];
    shown.Roughness = 0.05f;
    // The snapshot keeps the shown texts; its fourth entry is the area.
    const TubeShownValues snap = TubeSnapshot(shown);
    TubeFormTexts t = TubeRecordTexts(shown);
    QCOMPARE(t.Area, QStringLiteral("149.57"));
    QCOMPARE(snap[3], QStringLiteral("149.57"));
    // Density is shown with grouping and one decimal.
    QCOMPARE(t.Density, QStringLiteral("8,940.0"));

    TubeRecord rec = shown;
    t.Outer = QStringLiteral("15.870"); // the same number in another form
    QVERIFY(ReadTubeTexts(t, 3, QStringLiteral("FIVE"), rec));
    // The change code compares values, not texts, so "15.870" against the shown 15.87 counts as no
    // change.
    QCOMPARE(TubeChangeCode(snap, rec), 0);
    QVERIFY(TubeChangeLines(snap, rec).isEmpty());

    t.Roughness = QStringLiteral(".06");
    t.Weight = QStringLiteral("2");
    t.Nominal = QStringLiteral("5/8 type L LONG");
    QVERIFY(ReadTubeTexts(t, 3, QStringLiteral("FIVE"), rec));
    // The nominal is cut to its first 12 characters: "5/8 type L LONG" becomes "5/8 type L L".
    QCOMPARE(rec.NomiDiameter, QStringLiteral("5/8 type L L"));
    // Three fields changed here, nominal, weight and roughness, and this is the code expected for
    // them.
    QCOMPARE(TubeChangeCode(snap, rec), -6);
    // The lines follow the field order and quote the old value as it was shown (".05") and the new
    // one as formatted ("0.06").
    QCOMPARE(TubeChangeLines(snap, rec),
             QStringList({"NOMINAL DIAMETER -> From [ 5/8 ], became [ 5/8 type L L ]",
                          "PIPE's WEIGHT -> From [ 1.5 ], became [ 2 ]",
                          "PIPE's ROUGHNESS -> From [ .05 ], became [ 0.06 ]"}));

    // The area box is read as well, so clearing it alone makes the whole read fail.
    t.Area.clear(); // an empty area box cannot be read
    QVERIFY(!ReadTubeTexts(t, 3, QStringLiteral("FIVE"), rec));
}

void TestTubeTables::areaFromInnerDiameter()
{
    // 40 mm: 40² x 3.141592654 / 4 = 1256.6370616: shown and stored as 1256.64.
    QCOMPARE(AreaTextForInner(QStringLiteral("40")), QStringLiteral("1,256.64"));
    TubeFormTexts t{"1 5/8", "41.27", "40", AreaTextForInner("40"), "1", "0", "8940"};
    TubeRecord rec;
    QVERIFY(ReadTubeTexts(t, 1, QStringLiteral("X"), rec));
    // The stored area is the rounded 1256.64, not the exact 1256.6370616.
    QCOMPARE(rec.PipeArea, 1256.64f);
    // An empty bore gives zero area rather than a failure.
    QCOMPARE(AreaTextForInner(QString()), QStringLiteral("0.00"));

    // The area is worked out from the bore as the store reads it: where "," groups, "13,843"
    // reads two ways and shows no area of 13843 (150,504,784.00); where a narrow space groups
    // (fr_FR), "13.843" reads two ways the same way and "13,843" is the bore 13.843.
    QCOMPARE(AreaTextForInner(QStringLiteral("13,843")), QStringLiteral("0.00"));
    // The default locale switches to French; LearnSeparators must follow so the readers pick up
    // its separators.
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    LearnSeparators();
    // Under French grouping "13.843" may mean 13843 or 13.843, so no area is shown.
    QCOMPARE(AreaTextForInner(QStringLiteral("13.843")), QStringLiteral("0,00"));
    // Here the comma is the decimal point: 13.843 x 13.843 x 3.141592654 / 4 = 150.5047, shown as
    // 150,50.
    QCOMPARE(AreaTextForInner(QStringLiteral("13,843")), QStringLiteral("150,50"));
    // "13.8" has no three-digit group after the dot, so it reads only as 13.8 and gives 149,57.
    QCOMPARE(AreaTextForInner(QStringLiteral("13.8")), QStringLiteral("149,57"));
    const TubeFormTexts fr{"1/2", "15,87", "13.843", AreaTextForInner("13.843"), "0,4", "0", "8940"};
    TubeRecord frRec;
    QVERIFY(ReadTubeTexts(fr, 3, QStringLiteral("FIVE"), frRec));
    // Null neighbours switch off the previous and next limits, so only the reading of the bore
    // itself can be flagged.
    const TubeCheck c = CheckTubeRecord(fr, frRec, nullptr, nullptr);
    // The C locale is restored before any compare, since a failing QCOMPARE returns at once and
    // would leave French separators for the tests that follow.
    QLocale::setDefault(QLocale::c());
    LearnSeparators();
    QCOMPARE(int(c.Field), int(TubeField::Inner));
    QCOMPARE(c.Message, QStringLiteral("The Inner Diameter \"13.843\" reads two ways: 13843 where \".\" groups thousands, "
                                       "13,843 where it is the decimal point: type 13843 or 13,843."));
}

void TestTubeTables::materialNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The trailing blank is trimmed, letters raised to capitals and the accent dropped.
    QTest::newRow("copper with a blank") << "χαλκός " << "ΧΑΛΚΟΣ";
    QTest::newRow("capital with tonos") << "Άλφα" << "ΑΛΦΑ";
    QTest::newRow("every tonos") << "άέήίόύώ" << "ΑΕΗΙΟΥΩ";
    // Capitalised letters with dialytika keep it; only the tonos is removed.
    QTest::newRow("dialytika kept") << "ϊϋ" << "ΪΫ";
    // Latin names are trimmed and raised to capitals as well.
    QTest::newRow("latin") << "  steel  " << "STEEL";
}

void TestTubeTables::materialNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(NormaliseMaterialName(typed), stored);
}

void TestTubeTables::materialListGrowsOnlyWithNewNames()
{
    TempProgramFolder dir;
    // Without a material file, the list is empty.
    QVERIFY(ReadMaterialList(dir.path()).isEmpty());
    // The file holds one quoted name in single-byte text, ended by CR LF.
    QVERIFY(dir.write("Material.mtr", "\"\xd7\xc1\xcb\xca\xcf\xd3\"\r\n"));
    QCOMPARE(ReadMaterialList(dir.path()), QStringList({"ΧΑΛΚΟΣ"}));
    // After trimming, the name matches the stored entry, so the call succeeds without adding: the
    // file stays at 10 bytes, two quotes, six name bytes and CR LF.
    QVERIFY(AddMaterialIfNew(dir.path(), " ΧΑΛΚΟΣ "));
    QCOMPARE(FileBytes(dir.file("Material.mtr")).size(), 10);
    // The lower-case name is not normalised here and differs from the stored capitals, so it is
    // added; the repeated call succeeds without adding it twice.
    QVERIFY(AddMaterialIfNew(dir.path(), "χαλκός"));
    QVERIFY(AddMaterialIfNew(dir.path(), "χαλκός"));
    QCOMPARE(ReadMaterialList(dir.path()), QStringList({"ΧΑΛΚΟΣ", "χαλκός"}));
    // The new name is appended in the same quoted form with CR LF, encoded in code page 1253.
    QCOMPARE(FileBytes(dir.file("Material.mtr")), QByteArray("\"\xd7\xc1\xcb\xca\xcf\xd3\"\r\n\"") +
                                                   EncodeCp1253(QStringLiteral("χαλκός")) + "\"\r\n");
}

// Runs the tests without a window, as the table functions need none.
QTEST_GUILESS_MAIN(TestTubeTables)
#include "test_tubetables.moc"
