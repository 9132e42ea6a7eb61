// The refrigerant editor's tables without widgets: derived values, rows read back, insertion
// with its undo, deletion, the one-degree builder, the unit files and the listing.
#include "common/helpers.h"
#include "reflib/refedits.h"
#include "reflib/reffields.h"
#include "reflib/reftables.h"
#include "reflib/refunits.h"
#include "support/testsupport.h"

#include <QFile>
#include <QtTest>

namespace {

// Exercises the refrigerant table functions through Qt Test, building records in memory with two
// helpers and saving them into temporary folders. initTestCase must run before the other slots: it
// fixes the decimal point and thousands comma that expected texts such as 401.9335 rely on. The
// file cases write a table, change it through the library calls, and check the result by reloading
// it or by comparing raw bytes. The shipped unit files are read from the program folder the build
// names. The row helper subtracts 98.0665 from the absolute pressure to get the gauge pressure,
// and adds the temperature to both enthalpies so rows differ.
RefrigerantRecord row(int t, float p, const QString& name = QStringLiteral("R-TEST"))
{
    RefrigerantRecord r;
    r.TableTitle = QStringLiteral("T ") + name;
    r.RefKind = name;
    r.SatTemp = qint16(t);
    r.AbsPres = p;
    r.GaugePres = float(p - 98.0665);
    r.LiqSpecVol = 0.001f;
    r.VapSpecVol = 0.05f;
    r.LiqDensity = 1000;
    r.VapDensity = 20;
    r.LiqEnthalpy = 200 + t;
    r.VapEnthalpy = 400 + t;
    r.LatentHeat = 200;
    r.LiqEntropy = 1;
    r.VapEntropy = 1.8f;
    return r;
}

// Ten rows at -5 to 4 °C with pressures 200 to 290 and RecordID 1 to 10, so the deletion and
// insertion cases can check renumbering by position.
QVector<RefrigerantRecord> tenRows()
{
    QVector<RefrigerantRecord> rows;
    for (int i = 0; i < 10; ++i) {
        rows << row(-5 + i, 200 + 10 * i);
        rows.last().RecordID = qint16(i + 1);
    }
    return rows;
}

} // namespace

// Each private slot is a separate test case, and initTestCase runs before the others.
class TestRefTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The expected texts below are written with a point and a comma, so the separators are set
        // before any case runs.
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
    }

    void derivedValues()
    {
        // box text in, derived text out
        QCOMPARE(GaugeTextFor(QStringLiteral("0")), QStringLiteral("-98.0665"));
        // 500 - 98.0665 = 401.9335. Trailing zeros are dropped, so 98.0665 gives 0.
        QCOMPARE(GaugeTextFor(QStringLiteral("500")), QStringLiteral("401.9335"));
        QCOMPARE(GaugeTextFor(QStringLiteral("98.0665")), QStringLiteral("0"));
        // Unlike the typed 0 above, an empty box gives 0 and not -98.0665.
        QCOMPARE(GaugeTextFor(QString()), QStringLiteral("0"));
        QString out;
        // On success the reciprocal is written into out: 1/0.5 = 2.
        QVERIFY(ReciprocalTextFor(QStringLiteral("0.5"), out));
        QCOMPARE(out, QStringLiteral("2"));
        QVERIFY(ReciprocalTextFor(QStringLiteral("3"), out));
        QCOMPARE(out, QStringLiteral(".3333333")); // below 1: seven significant digits
        QVERIFY(ReciprocalTextFor(QStringLiteral("20"), out));
        // 1/20 = .05; a result below 1 is shown without its leading zero.
        QCOMPARE(out, QStringLiteral(".05"));
        // Zero and empty text are refused with false.
        QVERIFY(!ReciprocalTextFor(QStringLiteral("0"), out));
        QVERIFY(!ReciprocalTextFor(QString(), out));
        // Vapour minus liquid enthalpy: 405.5 - 200 = 205.5. The flag makes no difference when few
        // decimals are needed.
        QCOMPARE(LatentTextFor(QStringLiteral("200"), QStringLiteral("405.5"), false), QStringLiteral("205.5"));
        QCOMPARE(LatentTextFor(QStringLiteral("200"), QStringLiteral("405.5"), true), QStringLiteral("205.5"));
        // The flag sets the precision: 1.1234567 becomes 1.123457 with six decimals without it,
        // and 1.1235 with four when it is set.
        QCOMPARE(LatentTextFor(QStringLiteral("0"), QStringLiteral("1.1234567"), false), QStringLiteral("1.123457"));
        QCOMPARE(LatentTextFor(QStringLiteral("0"), QStringLiteral("1.1234567"), true), QStringLiteral("1.1235"));
        // In an entry's units the gauge pressure is worked out in kPa and shown in the box's
        // unit: 2 kg/cm² abs is 1 kg/cm² gauge (not 2 - 98.0665).
        QCOMPARE(GaugeTextFor(QStringLiteral("2"), 98.0665f, 98.0665f), QStringLiteral("1"));
        // 1 ft³/lb of vapour is 1 lb/ft³ shown in lb/ft³ (factors 0.062428 and 16.02 agree to 1e-4).
        QVERIFY(ReciprocalTextFor(QStringLiteral("1"), out, 0.062428f, 16.02f));
        // Compared as a number within 1e-3 because the two factors are not exact inverses.
        QVERIFY(qAbs(TextToNumber(out) - 1.0) < 1e-3);
    }

    void readBackAndChanges()
    {
        RefrigerantRecord r = row(25, 1000);
        // The row becomes box texts plus a snapshot of the shown values. Untouched texts read back
        // must match that snapshot.
        RefBoxTexts t = RefRecordTexts(r);
        const RefShownValues shown = RefSnapshot(r);
        RefrigerantRecord back = r;
        // The second argument becomes the RecordID of the row read back.
        QVERIFY(ReadRefTexts(t, 3, QString(), UnitFactors(), back));
        QVERIFY(!RefRowChanged(shown, back));
        QCOMPARE(back.RecordID, qint16(3));
        // rounding of typed temperatures: a half to the even neighbour
        const struct { const char* typed; int stored; } temps[] = {{"20.5", 20}, {"21.5", 22}, {"-0.5", 0}, {"26", 26}};
        // Each case reuses the same record and changes only box 0, the temperature.
        for (const auto& c : temps) {
            t[0] = QString::fromLatin1(c.typed);
            QVERIFY(ReadRefTexts(t, 3, QString(), UnitFactors(), back));
            QCOMPARE(int(back.SatTemp), c.stored);
        }
        t[0] = QStringLiteral("26");
        t[7] = QStringLiteral("201.5");  // liquid enthalpy 225 -> 201.5
        t[3] = QStringLiteral("0.0010"); // the same value written otherwise: no change
        QVERIFY(ReadRefTexts(t, 3, QString(), UnitFactors(), back));
        // Only values that differ are listed, each as field name, old shown value and new value.
        // The rewritten box 3 does not appear.
        QCOMPARE(RefChangeLines(shown, back),
                 QStringList({QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ -> Από [ 25 ], έγινε [ 26 ]"),
                              QStringLiteral("ΕΝΘΑΛΠΙΑ ΥΓΡΟΥ -> Από [ 225 ], έγινε [ 201.5 ]")}));
        // a value below 1 keeps the seven digits a float holds (a vapour volume typed as
        // .3525347 is stored so, not as .352535); above 1, six decimals
        r.LiqEntropy = 0.1234567f;
        r.VapSpecVol = 0.3525347f;
        const RefShownValues shown2 = RefSnapshot(r);
        back = r;
        QVERIFY(ReadRefTexts(RefRecordTexts(r), 1, QString(), UnitFactors(), back));
        QVERIFY(!RefRowChanged(shown2, back));
        QCOMPARE(back.LiqEntropy, 0.1234567f);
        QCOMPARE(back.VapSpecVol, 0.3525347f);
        t = RefRecordTexts(r);
        t[11] = QStringLiteral("1.12345678");
        QVERIFY(ReadRefTexts(t, 1, QString(), UnitFactors(), back));
        QCOMPARE(back.VapEntropy, 1.123457f);
        // a value no float holds is refused, the row unchanged
        t = RefRecordTexts(r);
        // A 1 followed by fifty zeros is 1e50, beyond the range of a float.
        t[1] = QStringLiteral("1") + QString(50, QLatin1Char('0'));
        RefrigerantRecord keep = r;
        // Parsed into a copy to show that the refused call leaves the pressure as it was.
        QVERIFY(!ReadRefTexts(t, 1, QString(), UnitFactors(), keep));
        QCOMPARE(keep.AbsPres, r.AbsPres);
    }

    void entryUnitsAndChecks()
    {
        // (F - 32) * 5 / 9 and then rounded: 0 F is -17.8 and becomes -18, -38 F is -38.9 and
        // becomes -39. 38.3 F and 40.1 F land near 3.5 and 4.5 and are stored as 3 and 4.
        const struct { double f; int c; } fahrenheit[] = {{32, 0}, {50, 10}, {0, -18}, {100, 38}, {-40, -40},
                                                          {-38, -39}, {-35, -37}, {38.3, 3}, {40.1, 4}, {40.28, 5}};
        for (const auto& c : fahrenheit)
            QCOMPARE(int(FahrenheitToWholeCelsius(c.f)), c.c);
        RefInputFactors f = UnitFactors();
        // A temperature factor of 2, the second unit in Temper.dat, makes -38 read as Fahrenheit.
        // The enthalpy box is scaled by 4.186833, Enthalp.dat's second unit.
        f[0] = 2;
        f[7] = 4.186833f;
        RefBoxTexts t = RefRecordTexts(row(0, 500));
        t[0] = QStringLiteral("-38");
        t[7] = QStringLiteral("100");
        RefrigerantRecord r;
        QVERIFY(ReadRefTexts(t, 1, QStringLiteral("R-NEW"), f, r));
        QCOMPARE(int(r.SatTemp), -39);
        // 100 times the factor, worked in double, rounded by RoundR6 and stored as a float.
        QCOMPARE(r.LiqEnthalpy, float(RoundR6(double(float(100 * double(4.186833f))))));
        // The title comes from the name argument and not from the box texts.
        QCOMPARE(r.TableTitle, QStringLiteral("ΘΕΡΜΟΔΥΝΑΜΙΚΕΣ ΙΔΙΟΤΗΤΕΣ R-NEW"));
        // the checks of a new row: rise, two separators, zeros the main program divides by
        RefrigerantRecord last = r;
        // With a previous row equal to r the temperature does not rise, so box 1 is reported.
        // Without a previous row every check passes and the box is 0.
        QCOMPARE(CheckNewRefRow(t, r, &last).box, 1);
        QCOMPARE(CheckNewRefRow(t, r, nullptr).box, 0);
        RefBoxTexts bad = t;
        // Boxes are reported one-based: a zero at index 4 is box 5.
        bad[4] = QStringLiteral("0");
        QCOMPARE(CheckNewRefRow(bad, r, nullptr).box, 5);
        bad = t;
        bad[1] = QStringLiteral("1.2.3");
        QCOMPARE(CheckNewRefRow(bad, r, nullptr).box, 2);
    }

    void deleteAndInsertWithUndo()
    {
        TempProgramFolder dir;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(SaveRefTable(path, tenRows()));
        // Deleting ID 3 moves the later rows up and renumbers them, so the temperature jumps from
        // -4 to -2 at index 2.
        QVERIFY(DeleteRefRow(path, 3));
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows.size(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(int(rows[i].RecordID), i + 1);
            QCOMPARE(int(rows[i].SatTemp), i < 2 ? -5 + i : -4 + i);
        }
        // Only nine rows remain, so ID 10 cannot be deleted.
        QVERIFY(!DeleteRefRow(path, 10));

        // Bytes kept so the undo can be shown to restore the file exactly.
        const QByteArray before = FileBytes(path);
        PendingRefInsertion pending;
        // Inserting at 5 places a copy of rows[3] there and pushes the last ID to 10. pending
        // keeps what the cancel needs.
        QVERIFY(InsertRefRow(dir.path(), path, 5, rows[3], QStringLiteral("R-TEST"), pending));
        QVERIFY(LoadRefTable(path, rows));
        QCOMPARE(rows.size(), 10);
        QCOMPARE(int(rows[4].RecordID), 5);
        QCOMPARE(rows[4].SatTemp, rows[3].SatTemp); // a copy of the row before it
        QCOMPARE(int(rows[9].RecordID), 10);
        // the undo belongs to its own table only
        PendingRefInsertion other = pending;
        // A cancel aimed at another table is refused. It is run on a copy so the real cancel below
        // gets the original pending state.
        QVERIFY(!CancelRefInsertion(dir.path(), dir.file(QStringLiteral("R0002.tbl")), other));
        QVERIFY(CancelRefInsertion(dir.path(), path, pending));
        QCOMPARE(FileBytes(path), before);
        // After the cancel, no undo file is left in the folder.
        QVERIFY(!QFile::exists(dir.file(RefUndoFileName())));
    }

    void oneDegreeBuilder()
    {
        // (-10, 100) and (-5, 150): 110 ... 140 between them
        QVector<RefrigerantRecord> rows = OneDegreeRows({row(-10, 100), row(-5, 150)});
        QCOMPARE(rows.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(int(rows[i].SatTemp), -10 + i);
            QCOMPARE(rows[i].AbsPres, float(100 + 10 * i));
            QCOMPARE(rows[i].GaugePres, float(RoundR6(100 + 10 * i - 98.0665)));
            QCOMPARE(int(rows[i].RecordID), i + 1);
        }
        // rows at 0, 2 and 5: six rows numbered 1 to 6, the name of the upper row
        rows = OneDegreeRows({row(0, 100, QStringLiteral("LOW")), row(2, 120, QStringLiteral("MID")),
                              row(5, 150, QStringLiteral("TOP"))});
        QCOMPARE(rows.size(), 6);
        QCOMPARE(int(rows.last().RecordID), 6);
        QCOMPARE(int(rows.last().SatTemp), 5);
        // Row 1 (1 °C) lies below the given row at 2 and takes MID. Row 3 (3 °C) lies below 5 and
        // takes TOP.
        QCOMPARE(rows[1].RefKind, QStringLiteral("MID"));
        QCOMPARE(rows[3].RefKind, QStringLiteral("TOP"));
        // a gap across 0 °C
        rows = OneDegreeRows({row(-2, 100), row(3, 150)});
        QCOMPARE(rows.size(), 6);
        QCOMPARE(int(rows[2].SatTemp), 0);
        // The built rows pass. The raw two-row input, a 5-degree step, fails.
        QVERIFY(RisesByOneDegree(rows));
        QVERIFY(!RisesByOneDegree({row(-2, 100), row(3, 150)}));
    }

    void listingAndNames()
    {
        TempProgramFolder dir;
        // Two real tables, a 270-byte blank file and a table under another kind of name.
        QVERIFY(SaveRefTable(dir.file(QStringLiteral("R0001.tbl")), {row(0, 1, QStringLiteral("R-22")), row(1, 2)}));
        QVERIFY(dir.write(QStringLiteral("R0002.tbl"), QByteArray(270, ' ')));
        QVERIFY(SaveRefTable(dir.file(QStringLiteral("R0004.TBL")), {row(0, 1, QStringLiteral("R-22"))}));
        QVERIFY(SaveRefTable(dir.file(QStringLiteral("COPPER.TBL")), {row(0, 1, QStringLiteral("NOTREF"))}));
        const RefFileListing l = ListRefrigerantTables(dir.path());
        // COPPER.TBL is left out, while R0004.TBL is kept despite its upper-case extension.
        QCOMPARE(l.Files, QStringList({QStringLiteral("R0001.tbl"), QStringLiteral("R0002.tbl"), QStringLiteral("R0004.TBL")}));
        // Three files give only two names: the blank R0002.tbl contributes none.
        QCOMPARE(l.Names, QStringList({QStringLiteral("R-22"), QStringLiteral("R-22")}));
        // The first file holding the name is returned, and the match is case-sensitive.
        QCOMPARE(FindRefrigerantTable(l, QStringLiteral("R-22")), QStringLiteral("R0001.tbl"));
        QCOMPARE(FindRefrigerantTable(l, QStringLiteral("r-22")), QString());
        // two listed tables: R0003 is free
        QCOMPARE(NewRefFileName(dir.path(), 2), QStringLiteral("R0003.tbl"));
        // four listed would give R0005... R0004 is taken in upper case; 3 listed gives 0004 -> first free 0003
        QCOMPARE(NewRefFileName(dir.path(), 3), QStringLiteral("R0003.tbl"));
        QCOMPARE(RefFrameTitle(QStringLiteral("R-22")).size(), 54);
        QVERIFY(RefFrameTitle(QStringLiteral("R-404A")).startsWith(QStringLiteral(" Θερμοδυναμικά Χαρ/κά ")));
    }

    void shippedUnitFiles()
    {
        // The folder comes from a build macro naming where the unit files ship.
        const QString dir = QStringLiteral(DUVALON_PROGRAM_DIR) + QLatin1Char('/');
        const QByteArray temper = FileBytes(dir + QStringLiteral("Temper.dat"));
        // The label is stored as the single byte \xb0 before C, so the file uses a one-byte code
        // page rather than UTF-8.
        QCOMPARE(temper.size(), 92);
        QVERIFY(temper.contains(QByteArray("[ \xb0" "C ]")));
        // Each file's row count and second factor. The first factor is checked as 1 for every
        // file.
        const struct { const char* file; int rows; float second; } files[] = {
            {"Temper.dat", 2, 2},         {"Pressa.dat", 4, 98.0665f}, {"Pressg.dat", 4, 98.0665f},
            {"SpecVol.dat", 2, 0.06242796f}, {"Densit.dat", 2, 16.018463f},  {"Enthalp.dat", 3, 4.186833f},
            {"Entrop.dat", 3, 4.186833f}};
        for (const auto& f : files) {
            QVector<UnitRecord> units;
            QVERIFY2(ReadUnitFile(dir + QLatin1String(f.file), units), f.file);
            QCOMPARE(units.size(), f.rows);
            QCOMPARE(units[0].UnitFactor, 1.0f);
            QCOMPARE(units[1].UnitFactor, f.second);
            // UnitIndex must run 1, 2, 3 in file order.
            for (int i = 0; i < units.size(); ++i)
                QCOMPARE(int(units[i].UnitIndex), i + 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestRefTables)
#include "test_reftables.moc"
