// The tube system as a workbook: the export, the import as a new system, what the import
// refuses, and the window FrmXL_RW driven from the tube window's button. With
// DUVALON_GRAB_DIR set the window is saved as FrmXL_RW.png.
#include "common/helpers.h"
#include "common/ui/workbookdialog.h"
#include "common/workbook/workbookreader.h"
#include "common/workbook/workbookwriter.h"
#include "support/testsupport.h"
#include "support/tubeimportwindow.h"
#include "tubelib/frmtube.h"
#include "tubelib/frmxl_rw.h"
#include "tubelib/tubetables.h"
#include "tubelib/tubexchange.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <minizip/unzip.h>
#include <unistd.h>

namespace {

TubeRecord tube(int n, const QString& nominal, float out, float in, float area)
{
    TubeRecord t;
    t.PipeType = QStringLiteral("ΧΑΛΚΟΣ ΤΕΣΤ");
    t.RecordNumber = qint16(n);
    t.Material = QStringLiteral("ΧΑΛΚΟΣ");
    t.NomiDiameter = nominal;
    t.OutDiameter = out;
    t.Indiameter = in;
    t.PipeArea = area;
    t.PipeWeight = 0.125f * float(n) + 0.01f;
    t.Roughness = 0.0015f;
    t.SpecGrav = 8940.5f;
    return t;
}

// Five tubes; the second area is a published one, not the formula's (95.03).
QVector<TubeRecord> fiveTubes()
{
    return {tube(1, "3/8", 9.52f, 7.9f, 49.02f), tube(2, "1/2 ", 12.7f, 11.0f, 95.0f),
            tube(3, "5/8", 15.87f, 13.84f, 150.44f), tube(4, "3/4", 19.05f, 16.92f, 224.85f),
            tube(5, "7/8", 22.22f, 19.94f, 312.28f)};
}

QString grabDir()
{
    return qEnvironmentVariable("DUVALON_GRAB_DIR");
}

QStringList folderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray zipPart(const QString& path, const char* part)
{
    unzFile z = unzOpen64(QFile::encodeName(path).constData());
    QByteArray out;
    if (z && unzLocateFile(z, part, 2) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[4096];
        int n;
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0)
            out.append(buf, n);
        unzCloseCurrentFile(z);
    }
    if (z)
        unzClose(z);
    return out;
}

// A grid as the importer sees it: row 2 of the heading and tube rows from row 6.
CellGrid grid(const QVariantList& row2, const QList<QVariantList>& tubes, const QString& name = "NEW SYSTEM")
{
    CellGrid g;
    auto put = [&](int r, int c, const QVariant& v) {
        if (!v.isValid())
            return;
        if (v.typeId() == QMetaType::QString)
            g.set(r, c, {WorkbookCell::Kind::Text, 0, v.toString()});
        else
            g.set(r, c, {WorkbookCell::Kind::Number, v.toDouble(), {}});
    };
    put(0, 0, name);
    for (int c = 0; c < row2.size(); ++c)
        put(1, c, row2[c]);
    for (int i = 0; i < tubes.size(); ++i)
        for (int c = 0; c < tubes[i].size(); ++c)
            put(5 + i, c, tubes[i][c]);
    return g;
}

const QVariant E; // an empty cell

// The area the sheet's formula =ROUND(D*D*3.141592654/4,2) gives for a bore.
double sheetArea(double d)
{
    return std::round(d * d * 3.141592654 / 4 * 100) / 100;
}

// The workbook `from` saved again as a spreadsheet program saves it after the user's edits:
// texts in the shared strings, numbers as numbers, and the formulas of F2 (the count), F (the
// area, where the export wrote the formula) and H (area / 1000) with the values the program
// works out for the edited cells. With `notesActive` a second sheet of notes follows the table
// and is the active one, as a spreadsheet program saves a workbook last looked at there.
bool resaveAsSpreadsheet(const QString& from, const QString& to, const std::function<void(CellGrid&)>& edit,
                         bool notesActive = false)
{
    CellGrid exported;
    if (!ReadWorkbook(from, exported))
        return false;
    CellGrid g = exported;
    edit(g);
    WorkbookWriter w(to);
    if (!w.addSheet(QStringLiteral("Sheet1")))
        return false;
    int tubes = 0;
    for (int r = 0; r < g.rowCount(); ++r) {
        const bool tubeRow = r >= 5 && g.cell(r, 0).kind == WorkbookCell::Kind::Number;
        tubes += tubeRow;
        // A published area was exported as a number, which the sheet keeps.
        const bool formula = exported.cell(r, 5).number == sheetArea(exported.cell(r, 3).number);
        const double area = formula ? sheetArea(g.cell(r, 3).number) : g.cell(r, 5).number;
        for (int c = 0; c < g.columnCount(); ++c) {
            const WorkbookCell& cell = g.cell(r, c);
            const QString row = QString::number(r + 1);
            if (tubeRow && c == 5 && formula)
                w.writeFormula(r, c, QStringLiteral("=ROUND(D%1*D%1*3.141592654/4,2)").arg(row), area);
            else if (tubeRow && c == 7)
                w.writeFormula(r, c, QStringLiteral("=F%1/1000").arg(row), area / 1000);
            else if (r == 1 && c == 5)
                continue; // the count, below
            else if (cell.kind == WorkbookCell::Kind::Text)
                w.writeText(r, c, cell.text);
            else if (cell.kind == WorkbookCell::Kind::Number)
                w.writeNumber(r, c, cell.number);
        }
    }
    w.writeFormula(1, 5, QStringLiteral("=COUNT(A6:A1048576)"), tubes);
    if (notesActive) {
        if (!w.addSheet(QStringLiteral("Notes")))
            return false;
        w.writeText(0, 0, QStringLiteral("Bores checked against the catalogue."));
        w.activateSheet();
    }
    return w.close();
}

// The tube rows' diameters (columns C and D) divided by 25.4, as a spreadsheet turns them to inches.
void diametersToInches(CellGrid& g)
{
    for (int r = 5; r < g.rowCount(); ++r)
        for (int c : {2, 3})
            if (WorkbookCell cell = g.cell(r, c); cell.kind == WorkbookCell::Kind::Number) {
                cell.number /= 25.4;
                g.set(r, c, cell);
            }
}

void setText(CellGrid& g, const QString& cellName, const QString& text)
{
    const int col = cellName[0].unicode() - 'A';
    const int row = cellName.mid(1).toInt() - 1;
    g.set(row, col, text.isNull() ? WorkbookCell{} : WorkbookCell{WorkbookCell::Kind::Text, 0, text});
}

} // namespace

class TestTubeExchange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Separators().DecimalChar = '.';
    }

    void exportThenImportGivesTheSameTable()
    {
        TempProgramFolder from;
        const QVector<TubeRecord> tubes = fiveTubes();
        const QString book = from.file("copper.xlsx");
        QString why;
        QVERIFY2(WriteTubeWorkbook(book, tubes, &why), qPrintable(why));

        // The sheet as any spreadsheet reads it: texts in the shared strings, numbers as numbers.
        QVERIFY(zipPart(book, "xl/sharedStrings.xml").contains("ΧΑΛΚΟΣ ΤΕΣΤ"));
        CellGrid g;
        QVERIFY2(ReadWorkbook(book, g, &why), qPrintable(why));
        QCOMPARE(g.sheetName, QStringLiteral("Sheet1"));
        QCOMPARE(g.cell(0, 0).text, QStringLiteral("ΧΑΛΚΟΣ ΤΕΣΤ"));
        // The material a trimmed text, the density a number the sheet computes with: in the
        // sheet's XML, C2 points into the shared strings (t="s") and H2 holds its value.
        const QByteArray sheet = zipPart(book, "xl/worksheets/sheet1.xml");
        QVERIFY2(QRegularExpression(QStringLiteral("<c r=\"C2\"[^>]* t=\"s\"")).match(QString::fromUtf8(sheet)).hasMatch(),
                 sheet.constData());
        QVERIFY2(QRegularExpression(QStringLiteral("<c r=\"H2\"( s=\"\\d+\")?><v>8940.5</v></c>"))
                     .match(QString::fromUtf8(sheet))
                     .hasMatch(),
                 sheet.constData());
        QVERIFY(zipPart(book, "xl/sharedStrings.xml").contains("<t>ΧΑΛΚΟΣ</t>"));
        QCOMPARE(g.cell(1, 2).kind, WorkbookCell::Kind::Text);
        QCOMPARE(g.cell(1, 2).text, QStringLiteral("ΧΑΛΚΟΣ"));
        QCOMPARE(g.cell(1, 7).kind, WorkbookCell::Kind::Number);
        QCOMPARE(g.cell(1, 7).number, 8940.5);
        QCOMPARE(g.cell(4, 3).text, QStringLiteral("[mm]")); // the unit row the import reads
        QCOMPARE(g.cell(1, 5).kind, WorkbookCell::Kind::Number);
        QCOMPARE(g.cell(1, 5).number, 5.0);
        QCOMPARE(g.cell(9, 2).number, 22.22);  // the float's decimal form, not 22.2199993
        QCOMPARE(g.cell(6, 5).number, 95.0);   // the table's own area
        QCOMPARE(g.cell(6, 7).number, 0.095);
        QCOMPARE(g.cell(6, 1).text, QStringLiteral("1/2"));
        QVERIFY(g.cell(10, 0).isEmpty());

        TempProgramFolder to;
        QString file;
        QVERIFY2(ImportTubeWorkbook(to.path(), book, &file, &why), qPrintable(why));
        QCOMPARE(file, QStringLiteral("0001.rpt"));
        QVector<TubeRecord> back;
        QVERIFY(LoadTubeFile(to.file(file), back));
        QVector<TubeRecord> want = tubes;
        want[1].NomiDiameter = QStringLiteral("1/2"); // the exported text is trimmed
        QCOMPARE(TubeFileBytes(back), TubeFileBytes(want));

        // A damaged table is not exported; the workbook already there stays.
        QVector<TubeRecord> broken = tubes;
        broken[3].PipeWeight = std::numeric_limits<float>::quiet_NaN();
        QVERIFY(!WriteTubeWorkbook(book, broken, &why));
        QVERIFY2(why.contains(QStringLiteral("Tube 4")), qPrintable(why));
        QVERIFY(ReadWorkbook(book, g));
        QCOMPARE(g.cell(8, 6).number, 0.51);
    }

    // H2 is a number whatever the user's decimal character; a workbook of earlier versions,
    // whose material and density were texts after a blank (" 8940,5" with the decimal comma),
    // gives the same table.
    void theDensityIsANumberAndOldTextsStillImport()
    {
        TempProgramFolder folder;
        Separators().DecimalChar = ',';
        QVERIFY(WriteTubeWorkbook(folder.file("b.xlsx"), fiveTubes()));
        CellGrid g;
        QVERIFY(ReadWorkbook(folder.file("b.xlsx"), g));
        QCOMPARE(g.cell(1, 7).kind, WorkbookCell::Kind::Number);
        QCOMPARE(g.cell(1, 7).number, 8940.5);
        QVector<TubeRecord> now;
        QVERIFY(TubesFromWorkbook(g, "b", now));
        QCOMPARE(now[0].SpecGrav, 8940.5f);
        QCOMPARE(now[0].Material, QStringLiteral("ΧΑΛΚΟΣ"));

        QVERIFY(resaveAsSpreadsheet(folder.file("b.xlsx"), folder.file("old.xlsx"), [](CellGrid& old) {
            setText(old, "C2", QStringLiteral(" ΧΑΛΚΟΣ"));
            setText(old, "H2", QStringLiteral(" 8940,5"));
        }));
        QVERIFY(ReadWorkbook(folder.file("old.xlsx"), g));
        QCOMPARE(g.cell(1, 7).text, QStringLiteral(" 8940,5"));
        QVector<TubeRecord> old;
        QString why;
        QVERIFY2(TubesFromWorkbook(g, "old", old, &why), qPrintable(why));
        QCOMPARE(TubeFileBytes(old), TubeFileBytes(now));
    }

    // A workbook exported, then edited in a spreadsheet program: its unit row (row 5) says
    // what the numbers are. Units other than the export's are refused by their cell; a bore
    // below 1 mm (a diameter in inches under a row still saying mm) by its cell; the units
    // spelled otherwise are the export's, and a cell naming none (empty, or a heading
    // without brackets) leaves the export's.
    void theUnitRowIsRead_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<QStringList>("units"); // cell=text pairs of row 5; an empty text clears the cell
        QTest::addColumn<QString>("message");   // empty: taken
        QTest::newRow("diameters in inches, said in C5 and D5")
            << true << QStringList{"C5=[in]", "D5=[in]"}
            << "cell C5 names the unit \"[in]\" where the outer diameters are read in [mm]: convert the column to "
               "[mm], write [mm] in the cell and save again";
        QTest::newRow("inner diameters said in inches") << true << QStringList{"D5=[inch]"}
                                                        << "cell D5 names the unit \"[inch]\" where the inner diameters";
        QTest::newRow("weights in lb/ft") << false << QStringList{"G5=[lb/ft]"} << "cell G5 names the unit \"[lb/ft]\"";
        QTest::newRow("areas in in²") << false << QStringList{"F5=[in²]"} << "cell F5 names the unit \"[in²]\"";
        QTest::newRow("diameters in inches, row 5 still mm")
            << true << QStringList{}
            << "cell D6 holds an inner diameter of 0.311024 mm, and no tube has a bore below 1 mm";
        QTest::newRow("a heading names its unit in brackets")
            << true << QStringList{"C5=Out", "D5=Inner (in)"} << "cell D5 names the unit \"Inner (in)\"";
        QTest::newRow("units spelled otherwise")
            << false << QStringList{"C5=[ MM ]", "D5=Inner (mm)", "F5=[mm2]", "G5=[Kg/m]", "I5=(mm)"} << QString();
        // A sheet laid out by hand, its headings in row 5.
        QTest::newRow("headings") << false << QStringList{"C5=Out", "D5=In", "F5=Area", "G5=Weight", "I5=Roughness"}
                                  << QString();
        QTest::newRow("no unit row") << false << QStringList{"C5=", "D5=", "F5=", "G5=", "H5=", "I5="} << QString();
    }

    void theUnitRowIsRead()
    {
        QFETCH(bool, inches);
        QFETCH(QStringList, units);
        QFETCH(QString, message);
        TempProgramFolder folder;
        QVERIFY(WriteTubeWorkbook(folder.file("export.xlsx"), fiveTubes()));
        QVERIFY(resaveAsSpreadsheet(folder.file("export.xlsx"), folder.file("edited.xlsx"), [&](CellGrid& g) {
            if (inches)
                diametersToInches(g);
            for (const QString& u : units)
                setText(g, u.section('=', 0, 0), u.section('=', 1).isEmpty() ? QString() : u.section('=', 1));
        }));
        const QStringList before = folderFiles(folder.path());
        QString why, file;
        const bool taken = ImportTubeWorkbook(folder.path(), folder.file("edited.xlsx"), &file, &why);
        if (message.isEmpty()) {
            QVERIFY2(taken, qPrintable(why));
            QVector<TubeRecord> back;
            QVERIFY(LoadTubeFile(folder.file(file), back));
            QCOMPARE(back.size(), 5);
            QCOMPARE(back[0].OutDiameter, 9.52f);
            QCOMPARE(back[4].Indiameter, 19.94f);
            return;
        }
        QVERIFY(!taken);
        QVERIFY2(why.contains(message) && why.contains(QStringLiteral("edited.xlsx")), qPrintable(why));
        QCOMPARE(folderFiles(folder.path()), before);
    }

    void anImportIsRefusedWithoutLeavingAFile()
    {
        TempProgramFolder folder;
        QVERIFY(SaveTubeFile(folder.file("0001.rpt"), fiveTubes()));
        // Same name as the table of the folder.
        QVERIFY(WriteTubeWorkbook(folder.file("same.xlsx"), fiveTubes()));
        // A text where the outer diameter of the second tube belongs.
        WorkbookWriter w(folder.file("text.xlsx"));
        QVERIFY(w.addSheet("Sheet1"));
        w.writeText(0, 0, QStringLiteral("OTHER"));
        w.writeText(1, 2, QStringLiteral("CU"));
        w.writeNumber(1, 5, 2);
        w.writeText(1, 7, QStringLiteral(" 8940"));
        for (int r = 5; r < 7; ++r) {
            w.writeNumber(r, 0, r - 4);
            w.writeText(r, 1, QStringLiteral("1/2"));
            w.writeNumber(r, 3, 10.9);
            w.writeNumber(r, 5, 93.31);
            w.writeNumber(r, 6, 0.3);
            w.writeNumber(r, 8, 0.0015);
        }
        w.writeNumber(5, 2, 12.7);
        w.writeText(6, 2, QStringLiteral("12,7 mm"));
        QVERIFY(w.close());
        // The largest tube first: the calculation would give every section the largest tube.
        QVector<TubeRecord> reversed = fiveTubes();
        std::reverse(reversed.begin(), reversed.end());
        for (TubeRecord& t : reversed)
            t.PipeType = QStringLiteral("REVERSED");
        QVERIFY(WriteTubeWorkbook(folder.file("reversed.xlsx"), reversed));
        // No density: the editor would refuse every later store of the table.
        QVector<TubeRecord> light = fiveTubes();
        for (TubeRecord& t : light) {
            t.PipeType = QStringLiteral("LIGHT");
            t.SpecGrav = 0;
        }
        QVERIFY(WriteTubeWorkbook(folder.file("light.xlsx"), light));
        // A metric size of 14 characters: cut to the record's 12, two sizes would read alike.
        QVector<TubeRecord> metric = fiveTubes();
        for (TubeRecord& t : metric)
            t.PipeType = QStringLiteral("METRIC");
        metric[1].NomiDiameter = QStringLiteral("Cu 11.1 x 0.80");
        QVERIFY(WriteTubeWorkbook(folder.file("metric.xlsx"), metric));
        // The same size in an .xls saved by a spreadsheet program (tests/data/exchange/make_longsize.sh).
        QVERIFY(folder.copyFixture(QStringLiteral("exchange/longsize.xls"), QStringLiteral("longsize.xls")));
        const QStringList before = folderFiles(folder.path());

        const struct {
            const char* book;
            const char* message;
        } cases[] = {
            {"same.xlsx", "ANOTHER PIPES' SYSTEM HAS THE NAME \"ΧΑΛΚΟΣ ΤΕΣΤ\" ALREADY."},
            {"text.xlsx", "cell C7 holds \"12,7 mm\", which is not a number"},
            {"missing.xlsx", "cannot be opened"},
            // Both diameters below the tube before: both are named.
            {"reversed.xlsx", "cell D7 holds 16.92, which is not above the inner diameter 19.94 of the tube before it, "
                              "and the outer diameter 19.05 is not above its 22.22 either: "
                              "the tubes run from the smallest to the largest"},
            {"light.xlsx", "cell H2 holds 0, which is not above 0"},
            {"metric.xlsx", "cell B7 holds the nominal diameter \"Cu 11.1 x 0.80\" of 14 characters: a nominal "
                            "diameter has at most 12 characters"},
            {"longsize.xls", "cell B7 holds the nominal diameter \"Cu 11.1 x 0.80\" of 14 characters: a nominal "
                             "diameter has at most 12 characters"},
        };
        for (const auto& c : cases) {
            QString why, file;
            QVERIFY(!ImportTubeWorkbook(folder.path(), folder.file(c.book), &file, &why));
            QVERIFY2(why.contains(QString::fromUtf8(c.message)), qPrintable(why));
            QVERIFY(file.isEmpty());
            QCOMPARE(folderFiles(folder.path()), before);
        }
    }

    // Sizes typed as 3/8, 7/16 ... that the spreadsheet program saved as dates: refused by
    // their cell with the same words from an .xls as from an .xlsx, nothing written.
    void sizesSavedAsDatesAreRefusedFromBothKinds()
    {
        TempProgramFolder folder;
        const QStringList before = folderFiles(folder.path());
        QStringList refusals;
        for (const char* book : {"tube-dates.xls", "tube-dates.xlsx"}) {
            QString why, file;
            QVERIFY(!ImportTubeWorkbook(folder.path(), QStringLiteral(DUVALON_TEST_DATA "/workbook/") + book, &file,
                                        &why));
            QVERIFY(file.isEmpty());
            QCOMPARE(folderFiles(folder.path()), before);
            refusals << why.replace(QLatin1String(book), QStringLiteral("BOOK"));
        }
        QCOMPARE(refusals[0], refusals[1]);
        QVERIFY2(refusals[0].contains(QStringLiteral(
                     "cell B6 holds the date 2026-03-08 (the number 46089), which a spreadsheet program made of "
                     "what was typed, while a nominal diameter is written as text")),
                 qPrintable(refusals[0]));
    }

    // Texts no box of the window takes (a NUL, a tab, a line break, a control character) and
    // a count of tubes that is not whole: refused by their cell with the same words from an
    // .xls as from an .xlsx, nothing written (tests/data/workbook/make_text_cells.py).
    void cellsNoBoxTakesAreRefusedFromBothKinds_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("message");
        QTest::newRow("NUL in a formula's text")
            << "text-nul" << "cell B7 holds a NUL character after \"Cu 10\", which cannot be typed into the window's box";
        QTest::newRow("NUL in a text") << "text-nul-shared" << "cell B6 holds a NUL character after \"Cu 8\"";
        QTest::newRow("tab in a size") << "text-tab" << "cell B6 holds a tab after \"Cu 8\"";
        QTest::newRow("line break in the name") << "text-newline" << "cell A1 holds a line break after \"METRIC\"";
        QTest::newRow("control character as the material")
            << "text-control" << "cell C2 holds the control character U+0001 at the start of its text";
        QTest::newRow("2.5 tubes") << "count-half" << "cell F2 gives 2.5, which is not a whole number of tubes";
    }

    void cellsNoBoxTakesAreRefusedFromBothKinds()
    {
        QFETCH(QString, book);
        QFETCH(QString, message);
        TempProgramFolder folder;
        const QStringList before = folderFiles(folder.path());
        QStringList refusals;
        for (const QString& name : {book + QStringLiteral(".xls"), book + QStringLiteral(".xlsx")}) {
            QString why, file;
            QVERIFY(!ImportTubeWorkbook(folder.path(), QStringLiteral(DUVALON_TEST_DATA "/workbook/") + name, &file, &why));
            QVERIFY(file.isEmpty());
            QCOMPARE(folderFiles(folder.path()), before);
            refusals << why.replace(name, QStringLiteral("BOOK"));
        }
        QCOMPARE(refusals[0], refusals[1]);
        QVERIFY2(refusals[0].contains(message), qPrintable(refusals[0]));
    }

    // The values an .xls saved with its formula cells, as saved: a text flagged as a rich text
    // (with phonetic data too) is its characters alone; a value of no kind a workbook holds
    // makes the cell unreadable, never an empty cell whose area would be worked out.
    void legacyFormulaValuesAreTakenAsSaved()
    {
        TempProgramFolder folder;
        const QString data = QStringLiteral(DUVALON_TEST_DATA "/workbook/");
        QString why, file;
        QVERIFY2(ImportTubeWorkbook(folder.path(), data + "text-rich.xls", &file, &why), qPrintable(why));
        QVector<TubeRecord> recs;
        QVERIFY(LoadTubeFile(folder.file(file), recs));
        QCOMPARE(recs.size(), 3);
        QCOMPARE(recs[0].PipeType.trimmed(), QStringLiteral("METRIC COPPER"));
        QCOMPARE(recs[2].Material.trimmed(), QStringLiteral("ΧΑΛΚΟΣ"));

        const QStringList before = folderFiles(folder.path());
        QVERIFY(!ImportTubeWorkbook(folder.path(), data + "formula-unknown.xls", &file, &why));
        QVERIFY2(why.contains(QStringLiteral("cell F6 cannot be read")), qPrintable(why));
        QCOMPARE(folderFiles(folder.path()), before);
    }

    void cellsThatCannotBeTaken_data()
    {
        QTest::addColumn<QVariantList>("row2");
        QTest::addColumn<QVariantList>("tube");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QVariantList row2{E, E, " CU", E, E, 1, E, " 8940"};
        // A, B, C, D, E, F, G, H, I
        const QVariantList good{1, "1/2", 12.7, 10.9, E, 93.31, 0.3, E, 0.0015};
        auto with = [](QVariantList l, int i, const QVariant& v) {
            l[i] = v;
            return l;
        };
        QTest::newRow("count is text") << with(row2, 5, "five") << good << "N" << "cell F2 holds \"five\"";
        QTest::newRow("count too large") << with(row2, 5, 40000) << good << "N" << "cell F2 must give the number";
        QTest::newRow("count negative") << with(row2, 5, -1) << good << "N" << "cell F2 must give the number";
        QTest::newRow("density is text") << with(row2, 7, " heavy") << good << "N" << "cell H2 holds \" heavy\"";
        QTest::newRow("no name") << row2 << good << "  " << "cell A1 holds no name";
        QTest::newRow("name not storable") << row2 << good << "管" << "cell A1 holds a name";
        QTest::newRow("number is text") << row2 << with(good, 0, "one") << "N" << "cell A6 holds \"one\"";
        QTest::newRow("no nominal") << row2 << with(good, 1, E) << "N" << "cell B6 holds no nominal";
        QTest::newRow("bore above outside") << row2 << with(good, 3, 13.0) << "N" << "cell D6 holds an inner";
        QTest::newRow("no outside") << row2 << with(good, 2, E) << "N" << "cell C6 is empty; it must hold a number";
        QTest::newRow("area is text") << row2 << with(good, 5, "#N/A") << "N" << "cell F6 holds \"#N/A\"";
        QTest::newRow("weight out of float range") << row2 << with(good, 6, 1e300) << "N" << "cell G6 holds a number out";
        QTest::newRow("count 0") << with(row2, 5, 0) << good << "N"
                                 << "cell F2 gives 0 tubes, while row 6 holds a 1st tube: the tubes run from row 6 to "
                                    "row 6 (1 tube)";
        QTest::newRow("count above the rows") << with(row2, 5, 2) << good << "N"
                                              << "cell F2 gives 2 tubes, while row 7 holds none: the tubes run from "
                                                 "row 6 to row 6 (1 tube)";
        QTest::newRow("no material") << with(row2, 2, "  ") << good << "N" << "cell C2 holds no material of the tubes";
        QTest::newRow("material left out") << with(row2, 2, E) << good << "N" << "cell C2 holds no material";
        // Cells a spreadsheet program changed on the way, or left empty: never a silent value.
        QTest::newRow("size taken for a date") << row2 << with(good, 1, 46089) << "N"
                                               << "cell B6 holds the number 46089 where a nominal diameter is written as text";
        QTest::newRow("size taken for a number") << row2 << with(good, 1, 8.625) << "N" << "cell B6 holds the number 8.625";
        QTest::newRow("no roughness") << row2 << with(good, 8, E) << "N" << "cell I6 is empty; it must hold a number";
        QTest::newRow("no weight") << row2 << with(good, 6, E) << "N" << "cell G6 is empty; it must hold a number";
        QTest::newRow("no density") << with(row2, 7, E) << good << "N" << "cell H2 is empty; it must hold a number";
    }

    void cellsThatCannotBeTaken()
    {
        QFETCH(QVariantList, row2);
        QFETCH(QVariantList, tube);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QVector<TubeRecord> recs;
        QString why;
        QVERIFY(!TubesFromWorkbook(grid(row2, {tube}, name), QStringLiteral("b.xlsx"), recs, &why));
        QVERIFY2(why.contains(message) && why.contains(QStringLiteral("b.xlsx")), qPrintable(why));
        QVERIFY(recs.isEmpty());
    }

    // Rows are read down to the first empty cell A and numbered by their position; an area
    // saved without its value is worked out from the bore; F2 saved without its value counts
    // the rows.
    void rowsAreTakenByPosition()
    {
        const QList<QVariantList> rows{{10, "3/8", 9.52, 7.9, E, 49.02, 0.2, E, 0.0015},
                                       {7, "1/2", 12.7, 10.9, E, E, 0.3, E, 0.0015},
                                       {30, "5/8", "15.87", 13.8, E, 149.57, 0.4, E, 0.0015}};
        for (const QVariant& count : {QVariant(3), QVariant()}) {
            QVector<TubeRecord> recs;
            QString why;
            QVERIFY2(TubesFromWorkbook(grid({E, E, " CU ", E, E, count, E, " 8940"}, rows, "  SYS  "), "b", recs, &why),
                     qPrintable(why));
            QCOMPARE(recs.size(), 3);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(recs[i].RecordNumber, qint16(i + 1));
                QCOMPARE(recs[i].PipeType, QStringLiteral("SYS"));
                QCOMPARE(recs[i].Material, QStringLiteral("CU"));
                QCOMPARE(recs[i].SpecGrav, 8940.f);
            }
            QCOMPARE(recs[1].PipeArea, TubeAreaForInner(10.9f));
            QCOMPARE(recs[1].PipeArea, 93.31f);
            QCOMPARE(recs[2].OutDiameter, 15.87f);
        }
    }

    // A count in F2 that is not the number of tube rows is refused, naming F2, the count and
    // the row: fewer would leave the tubes below behind, more would take a missing row for
    // the end. Edited in a spreadsheet program (F2 typed over its formula, a 17th tube added
    // below a count typed by hand) and imported from the tube window: said, nothing written.
    void aCountThatIsNotTheRowsIsRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("extraRow");
        QTest::addColumn<QString>("message");
        QTest::newRow("F2 5 on 16 tubes") << 5 << false
                                          << "cell F2 gives 5 tubes, while row 11 holds a 6th tube: the tubes run "
                                             "from row 6 to row 21 (16 tubes); make F2 give the number of tube rows";
        QTest::newRow("a 17th tube below F2 16") << 16 << true
                                                 << "cell F2 gives 16 tubes, while row 22 holds a 17th tube: the tubes "
                                                    "run from row 6 to row 22 (17 tubes)";
        QTest::newRow("F2 7 on 16 tubes") << 7 << false
                                          << "cell F2 gives 7 tubes, while row 13 holds an 8th tube: the tubes run "
                                             "from row 6 to row 21 (16 tubes)";
        QTest::newRow("F2 18 on 16 tubes") << 18 << false
                                           << "cell F2 gives 18 tubes, while row 22 holds none: the tubes run from "
                                              "row 6 to row 21 (16 tubes); make F2 give the number of tube rows, or "
                                              "fill the missing rows";
    }

    // The article before an ordinal goes by the sound of the number said.
    void ordinalsTakeTheirArticle()
    {
        const struct {
            int n;
            const char* said;
        } cases[] = {{1, "a 1st"},       {2, "a 2nd"},       {8, "an 8th"},       {11, "an 11th"},
                     {17, "a 17th"},     {18, "an 18th"},    {21, "a 21st"},      {80, "an 80th"},
                     {83, "an 83rd"},    {89, "an 89th"},    {90, "a 90th"},      {100, "a 100th"},
                     {108, "a 108th"},   {111, "a 111th"},   {800, "an 800th"},   {899, "an 899th"},
                     {1100, "a 1100th"}, {8000, "an 8000th"}, {11000, "an 11000th"}, {18500, "an 18500th"},
                     {19000, "a 19000th"}, {80000, "an 80000th"}};
        for (const auto& c : cases)
            QCOMPARE(OrdinalWithArticle(c.n), QString::fromLatin1(c.said));
    }

    void aCountThatIsNotTheRowsIsRefused()
    {
        QFETCH(int, count);
        QFETCH(bool, extraRow);
        QFETCH(QString, message);
        TempProgramFolder folder;
        MessageCapture messages;
        QVector<TubeRecord> shipped;
        QVERIFY(LoadTubeFile(QStringLiteral(DUVALON_PROGRAM_DIR "/0001.RPT"), shipped));
        QCOMPARE(shipped.size(), 16);
        QVERIFY(SaveTubeFile(folder.file("0001.rpt"), shipped));
        QVERIFY(QDir().mkpath(folder.file("XLFiles")));
        QVERIFY(WriteTubeWorkbook(folder.file("XLFiles/system1.xlsx"), shipped));
        // The spreadsheet program's save: F2 typed over (a number, no formula), the name changed.
        const QString chosen = folder.file("XLFiles/edited.xlsx");
        CellGrid g;
        QVERIFY(ReadWorkbook(folder.file("XLFiles/system1.xlsx"), g));
        setText(g, "A1", QStringLiteral("SYSTEM ONE EDITED"));
        if (extraRow)
            for (int c = 0; c <= 8; ++c) {
                WorkbookCell cell = g.cell(20, c);
                if (c == 0)
                    cell.number = 17;
                else if (c == 2 || c == 3)
                    cell.number += 30;
                g.set(21, c, cell);
            }
        g.set(1, 5, WorkbookCell{WorkbookCell::Kind::Number, double(count), {}});
        WorkbookWriter w(chosen);
        QVERIFY(w.addSheet(QStringLiteral("Sheet1")));
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c < g.columnCount(); ++c) {
                const WorkbookCell& cell = g.cell(r, c);
                if (cell.kind == WorkbookCell::Kind::Text)
                    w.writeText(r, c, cell.text);
                else if (cell.kind == WorkbookCell::Kind::Number)
                    w.writeNumber(r, c, cell.number);
            }
        QVERIFY(w.close());
        const QStringList before = folderFiles(folder.path());

        FrmTube w2;
        w2.show();
        ImportThroughTubeWindow(w2, chosen);
        QCOMPARE(messages.boxes().size(), 1);
        const QString said = messages.boxes()[0].text;
        QVERIFY2(said.startsWith(QStringLiteral("The workbook \"edited.xlsx\" cannot be taken: on its sheet \"Sheet1\", ")),
                 qPrintable(said));
        QVERIFY2(said.contains(message), qPrintable(said));
        QCOMPARE(folderFiles(folder.path()), before);
        QCOMPARE(w2.CboKind->count(), 1);
    }

    // An empty row inside the table is refused by its cell A, whatever F2 says; empty rows
    // after the last tube end the table.
    void aGapInsideTheTableIsRefused()
    {
        const QVariantList first{1, "3/8", 9.52, 7.9, E, 49.02, 0.2, E, 0.0015};
        const QVariantList third{3, "5/8", 15.87, 13.8, E, 149.57, 0.4, E, 0.0015};
        const QVariantList cleared{E, "1/2", 12.7, 10.9, E, 93.31, 0.3, E, 0.0015}; // A7 cleared
        for (const QVariant& count : {QVariant(3), QVariant(2), QVariant()}) {
            for (const QVariantList& gap : {QVariantList(), cleared}) {
                QVector<TubeRecord> recs;
                QString why;
                QVERIFY(!TubesFromWorkbook(grid({E, E, "CU", E, E, count, E, "8940"}, {first, gap, third}), "b", recs,
                                           &why));
                // The value that shows the gap stands below the empty cell, or beside it.
                const QString where = gap.isEmpty() ? QStringLiteral("cell A8 below it") : QStringLiteral("cell B7 beside it");
                QVERIFY2(why.contains(QStringLiteral("cell A7 is empty while ") + where), qPrintable(why));
            }
        }
        QVector<TubeRecord> recs;
        QVERIFY(TubesFromWorkbook(grid({E, E, "CU", E, E, E, E, "8940"}, {first, {}, {}}), "b", recs));
        QCOMPARE(recs.size(), 1);

        // A7 a formula saved without its value: no empty cell, refused as that formula.
        CellGrid formula = grid({E, E, "CU", E, E, E, E, "8940"}, {first, cleared, third});
        formula.setFormulaWithoutValue(6, 0);
        QString why;
        QVERIFY(!TubesFromWorkbook(formula, "b", recs, &why));
        QVERIFY2(why.contains(QStringLiteral("cell A7 holds a formula saved without its value")), qPrintable(why));

        // As many tubes as a table holds, and empty rows after them: the whole table. (Each a
        // size of its own, the diameters rising by 0.05 mm, the areas worked out.)
        QList<QVariantList> full;
        auto tubeRow = [](int n) {
            return QVariantList{n, QStringLiteral("T%1").arg(n), 10 + n * 0.05, 9 + n * 0.05, E, E, 0.2, E, 0.0015};
        };
        for (int i = 1; i <= 32767; ++i)
            full << tubeRow(i);
        QVERIFY2(TubesFromWorkbook(grid({E, E, "CU", E, E, E, E, "8940"}, full), "b", recs, &why), qPrintable(why));
        QCOMPARE(recs.size(), 32767);
        full << tubeRow(32768);
        QVERIFY(!TubesFromWorkbook(grid({E, E, "CU", E, E, E, E, "8940"}, full), "b", recs, &why));
        QVERIFY2(why.contains(QStringLiteral("cell A32773 starts a tube beyond the 32767")), qPrintable(why));
    }

    // Every shipped tube table through a workbook and back, byte for byte: with the areas'
    // values saved, and with the formulas saved without them (the importer works each area
    // out as the sheet's ROUND does).
    void everyShippedTableRoundTrips()
    {
        TempProgramFolder dir;
        for (const char* name : {"0001.RPT", "0002.RPT", "0003.RPT"}) {
            QVector<TubeRecord> shipped;
            QVERIFY(LoadTubeFile(QStringLiteral(DUVALON_PROGRAM_DIR "/") + QLatin1String(name), shipped));
            const QString book = dir.file(QStringLiteral("t.xlsx"));
            QString why;
            QVERIFY2(WriteTubeWorkbook(book, shipped, &why), qPrintable(why));
            CellGrid g;
            QVERIFY2(ReadWorkbook(book, g, &why), qPrintable(why));
            QVector<TubeRecord> back;
            QVERIFY2(TubesFromWorkbook(g, "t.xlsx", back, &why), qPrintable(why));
            QCOMPARE(TubeFileBytes(back), TubeFileBytes(shipped));
            for (int i = 0; i < shipped.size(); ++i) {
                g.set(5 + i, 5, {});
                g.setFormulaWithoutValue(5 + i, 5);
            }
            QVERIFY2(TubesFromWorkbook(g, "t.xlsx", back, &why), qPrintable(why));
            for (int i = 0; i < shipped.size(); ++i)
                QVERIFY2(back[i].PipeArea == shipped[i].PipeArea,
                         qPrintable(QStringLiteral("%1 record %2: %3 for %4").arg(QLatin1String(name)).arg(i + 1)
                                        .arg(back[i].PipeArea).arg(shipped[i].PipeArea)));
        }
    }

    // A text of the table that a workbook cell would not give back as it is (a NUL, written by
    // another program, would end the name there; a tab the import refuses): the export names it
    // and writes nothing, from the window as from the exchange itself, so that no export and
    // import makes a system of another name.
    void textsNoCellHoldsAreNotExported()
    {
        TempProgramFolder folder;
        MessageCapture messages;
        const QString nul(QChar(u'\0'));
        QVector<TubeRecord> named = fiveTubes();
        for (TubeRecord& t : named)
            t.PipeType = QStringLiteral("COPPER TYPE L ") + nul + QStringLiteral("X END");
        QVERIFY(SaveTubeFile(folder.file("0001.rpt"), named));
        QVector<TubeRecord> stored;
        QVERIFY(LoadTubeFile(folder.file("0001.rpt"), stored));
        QCOMPARE(stored.first().PipeType.trimmed(), named.first().PipeType); // the table keeps the NUL

        InstallTubeExchange();
        const QString chosen = folder.file("XLFiles/named.xlsx");
        SetWorkbookChooser([&](WorkbookDialogKind, const QString&, const QString&) { return chosen; });
        FrmTube w;
        w.show();
        w.CboKind->setCurrentIndex(0);
        Q_EMIT w.CboKind->activated(0);
        QTimer::singleShot(0, [&] {
            auto* x = qobject_cast<FrmXL_RW*>(QApplication::activeModalWidget());
            QVERIFY(x);
            QVERIFY(x->Opt1->isChecked());
            QTest::mouseClick(x->CmdGo, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdMakeXL, Qt::LeftButton);
        SetWorkbookChooser({});
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes()[0].text,
                 QStringLiteral("The name of the tube system holds a NUL character after \"COPPER TYPE L\", which a "
                                "workbook cell cannot hold as the table does: the workbook is not written. Give the "
                                "system a name without it (Name Change) and export it again."));
        QVERIFY(!QFile::exists(chosen));

        QVector<TubeRecord> material = fiveTubes();
        for (TubeRecord& t : material)
            t.Material = QStringLiteral("CU") + nul;
        QVector<TubeRecord> size = fiveTubes();
        size[2].NomiDiameter = QStringLiteral("5/8\tL");
        const struct {
            const QVector<TubeRecord>& records;
            const char* message;
        } cases[] = {{material, "The material of the tube system holds a NUL character after \"CU\""},
                     {size, "The nominal diameter of tube 3 holds a tab after \"5/8\""}};
        for (const auto& c : cases) {
            QString why;
            QVERIFY(!WriteTubeWorkbook(chosen, c.records, &why));
            QVERIFY2(why.startsWith(QString::fromUtf8(c.message)), qPrintable(why));
            QVERIFY(!QFile::exists(chosen));
        }
    }

    // A legacy workbook that another writer made (Spreadsheet::WriteExcel, a notes sheet with
    // a chart after the table: tests/data/workbook/make_other_writer.pl), imported from the tube
    // window: the tubes of shipped system 1 it holds, every value as the shipped table has it.
    void aLegacyWorkbookOfAnotherWriterIsImported()
    {
        TempProgramFolder folder;
        MessageCapture messages;
        const QString book = QStringLiteral(DUVALON_TEST_DATA "/workbook/tube-otherwriter.xls");
        InstallTubeExchange();
        SetWorkbookChooser([&](WorkbookDialogKind, const QString&, const QString&) { return book; });
        FrmTube w;
        w.show();
        QTimer::singleShot(0, [&] {
            auto* x = qobject_cast<FrmXL_RW*>(QApplication::activeModalWidget());
            QVERIFY(x);
            QVERIFY(x->Opt2->isChecked());
            QTest::mouseClick(x->CmdGo, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdMakeXL, Qt::LeftButton);
        SetWorkbookChooser({});
        QCOMPARE(messages.boxes().size(), 1);
        QVERIFY2(messages.boxes()[0].text.contains(QStringLiteral("read into the new tube table 0001.rpt: the tube "
                                                                  "system \"COPPER TYPE L, ANOTHER WRITER\" (16 tubes)")),
                 qPrintable(messages.boxes()[0].text));
        QVector<TubeRecord> imported, shipped;
        QVERIFY(LoadTubeFile(folder.file("0001.rpt"), imported));
        QVERIFY(LoadTubeFile(QStringLiteral(DUVALON_PROGRAM_DIR "/0001.RPT"), shipped));
        for (TubeRecord& t : shipped) {
            t.PipeType = QStringLiteral("COPPER TYPE L, ANOTHER WRITER");
            t.Material = QStringLiteral("COPPER");
        }
        QCOMPARE(TubeFileBytes(imported), TubeFileBytes(shipped));
    }

    void theNewTableTakesTheFirstFreeNumber()
    {
        TempProgramFolder folder;
        for (const char* n : {"0001.RPT", "0002.rpt", "0004.rpt"})
            QVERIFY(folder.write(QString::fromLatin1(n), QByteArray()));
        QCOMPARE(FreeTubeFileName(folder.path()), QStringLiteral("0003.rpt"));

        // Every number taken. A name takes its number whatever file it names: the 9,999 names
        // are links to one empty file (no file written for each), in a folder kept in memory
        // where the system has one, so the case costs a fraction of a second on any disk.
        const QString shm = QStringLiteral("/dev/shm");
        QTemporaryDir full(QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm + QStringLiteral("/tubes-XXXXXX")
                                                                                 : QString());
        QVERIFY(full.isValid());
        const QString dir = full.path() + QLatin1Char('/');
        QVERIFY(QFile(dir + "taken").open(QIODevice::WriteOnly));
        const QByteArray taken = QFile::encodeName(dir + "taken");
        for (int n = 1; n <= 9999; ++n)
            QVERIFY(::link(taken.constData(), QFile::encodeName(dir + QStringLiteral("%1.rpt").arg(n, 4, 10, QLatin1Char('0'))).constData()) == 0);
        QCOMPARE(FreeTubeFileName(dir), QString());
        QVERIFY(WriteTubeWorkbook(folder.file("book.xlsx"), fiveTubes()));
        const QStringList before = folderFiles(dir);
        QString why;
        QVERIFY(!ImportTubeWorkbook(dir, folder.file("book.xlsx"), nullptr, &why));
        QVERIFY2(why.contains(QStringLiteral("No table number from 0001 to 9999 is free")), qPrintable(why));
        QCOMPARE(folderFiles(dir), before);
    }

    // Workbooks edited in a spreadsheet program, imported from the tube window: the table is
    // read from the first sheet though a sheet of notes was active when saved, and a refusal
    // names the sheet with the cell, a cell beside the empty one as beside it, and what of a
    // name failed.
    void theWindowReadsTheFirstSheetAndSaysWhereAndWhy_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("notesActive");
        QTest::addColumn<QString>("message"); // empty: imported
        QTest::newRow("notes sheet active") << "" << true << QString();
        QTest::newRow("a size beside an empty number")
            << "A8" << true
            << "cannot be taken: on its sheet \"Sheet1\", cell A8 is empty while cell B8 beside it holds a tube's value";
        QTest::newRow("a name of 205 characters")
            << "long" << false
            << "cannot be taken: on its sheet \"Sheet1\", cell A1 holds a name of 205 characters, and a table holds at "
               "most 78: shorten it and save the workbook again.";
        QTest::newRow("a character no table holds")
            << "Ø" << false
            << "cannot be taken: on its sheet \"Sheet1\", cell A1 holds a name with the character \"Ø\" (U+00D8), "
               "which a table cannot hold (a table keeps its texts in the Greek code page windows-1253): replace it "
               "and save the workbook again.";
    }
    void theWindowReadsTheFirstSheetAndSaysWhereAndWhy()
    {
        QFETCH(QString, edit);
        QFETCH(bool, notesActive);
        QFETCH(QString, message);
        TempProgramFolder folder;
        MessageCapture messages;
        QVERIFY(SaveTubeFile(folder.file("0001.rpt"), fiveTubes()));
        QVERIFY(QDir().mkpath(folder.file("XLFiles")));
        QVERIFY(WriteTubeWorkbook(folder.file("XLFiles/copper.xlsx"), fiveTubes()));
        const QString chosen = folder.file("XLFiles/edited.xlsx");
        QVERIFY(resaveAsSpreadsheet(folder.file("XLFiles/copper.xlsx"), chosen,
                                    [&](CellGrid& g) {
                                        setText(g, "A1", QStringLiteral("COPPER EDITED"));
                                        if (edit == QLatin1String("A8"))
                                            setText(g, "A8", QString());
                                        else if (edit == QLatin1String("long"))
                                            setText(g, "A1", QString(205, QLatin1Char('C')));
                                        else if (!edit.isEmpty())
                                            setText(g, "A1", QStringLiteral("CU ") + edit + QStringLiteral(" 12"));
                                    },
                                    notesActive));
        InstallTubeExchange();
        SetWorkbookChooser([&](WorkbookDialogKind, const QString&, const QString&) { return chosen; });
        FrmTube w;
        w.show();
        QTimer::singleShot(0, [&] {
            auto* x = qobject_cast<FrmXL_RW*>(QApplication::activeModalWidget());
            QVERIFY(x);
            QTest::mouseClick(x->Opt2, Qt::LeftButton);
            QTest::mouseClick(x->CmdGo, Qt::LeftButton);
        });
        QTest::mouseClick(w.CmdMakeXL, Qt::LeftButton);
        SetWorkbookChooser({});
        QCOMPARE(messages.boxes().size(), 1);
        const QString said = messages.boxes()[0].text;
        if (message.isEmpty()) {
            QVERIFY2(said.contains(QStringLiteral("read into the new tube table 0002.rpt")), qPrintable(said));
            QCOMPARE(w.CboKind->count(), 2);
        } else {
            QVERIFY2(said.contains(message), qPrintable(said));
            QVERIFY(!QFile::exists(folder.file("0002.rpt")));
        }
    }

    // The tube window's button opens FrmXL_RW; the export writes the open system, the import
    // adds a new one to the list and leaves the open system open.
    void theWindowExportsAndImports()
    {
        TempProgramFolder folder;
        MessageCapture messages;
        QVERIFY(SaveTubeFile(folder.file("0001.rpt"), fiveTubes()));
        InstallTubeExchange();
        QString chosen;
        int dialogs = 0;
        SetWorkbookChooser([&](WorkbookDialogKind kind, const QString& start, const QString& filter) {
            ++dialogs;
            if (start != folder.path() + QStringLiteral("XLFiles/") || !QDir(start).exists())
                return QString();
            if (filter != (kind == WorkbookDialogKind::Save ? QStringLiteral("Special Files (*.xlsx)")
                                                             : QStringLiteral("Special Files (*.xlsx *.xls)")))
                return QString();
            return chosen;
        });
        FrmTube w;
        w.show();

        // Nothing opened yet: the import only.
        bool looked = false;
        QTimer::singleShot(0, [&] {
            auto* x = qobject_cast<FrmXL_RW*>(QApplication::activeModalWidget());
            QVERIFY(x);
            QVERIFY(!x->Opt1->isEnabled());
            QVERIFY(x->Opt2->isChecked());
            QVERIFY(x->LblWait->isHidden());
            looked = true;
            x->close();
        });
        w.CmdMakeXL->click();
        QVERIFY(looked);

        w.CboKind->setCurrentIndex(0);
        Q_EMIT w.CboKind->activated(0);
        QCOMPARE(w.TubeFileName, QStringLiteral("0001.rpt"));

        // Export; a cancelled dialog first leaves the window open.
        chosen.clear();
        looked = false;
        QTimer::singleShot(0, [&] {
            auto* x = qobject_cast<FrmXL_RW*>(QApplication::activeModalWidget());
            QVERIFY(x);
            QCOMPARE(x->windowTitle(), QStringLiteral("PIPES DATA (MS EXCEL WRITE / READ)"));
            QVERIFY(x->Opt1->isChecked());
            if (!grabDir().isEmpty())
                x->grab().save(grabDir() + QStringLiteral("/FrmXL_RW.png"));
            x->CmdGo->click();
            QVERIFY(x->isVisible());
            chosen = folder.file("XLFiles/copper.xlsx");
            x->CmdGo->click();
            looked = true;
        });
        w.CmdMakeXL->click();
        QVERIFY(looked);
        QCOMPARE(dialogs, 2);
        QVERIFY(QFile::exists(chosen));
        // The export says where the workbook went.
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes()[0].text,
                 QStringLiteral("The tube system \"%1\" (5 tubes) was written to the workbook %2.")
                     .arg(fiveTubes().first().PipeType.trimmed(), QDir::toNativeSeparators(chosen)));
        messages.clear();

        // The button, the import option and Go On: the chooser answers `chosen`.
        auto importChosen = [&] {
            QTimer::singleShot(0, [&] {
                auto* x = qobject_cast<FrmXL_RW*>(QApplication::activeModalWidget());
                QVERIFY(x);
                x->Opt2->setChecked(true);
                x->CmdGo->click();
            });
            w.CmdMakeXL->click();
        };

        // A changed copy under a new name, imported.
        QVector<TubeRecord> changed = fiveTubes();
        for (TubeRecord& t : changed)
            t.PipeType = QStringLiteral("ΧΑΛΚΟΣ ΤΕΣΤ 2");
        changed[2].Indiameter = 14.0f;
        changed[2].PipeArea = TubeAreaForInner(14.0f);
        QVERIFY(WriteTubeWorkbook(folder.file("XLFiles/changed.xlsx"), changed));
        chosen = folder.file("XLFiles/changed.xlsx");
        importChosen();
        // The import names the new table and its system.
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes()[0].text,
                 QStringLiteral("The workbook %1 was read into the new tube table 0002.rpt: the tube system "
                                "\"ΧΑΛΚΟΣ ΤΕΣΤ 2\" (5 tubes).")
                     .arg(QDir::toNativeSeparators(chosen)));
        messages.clear();
        QCOMPARE(w.CboKind->count(), 2);
        QCOMPARE(w.CboKind->itemText(1), QStringLiteral("ΧΑΛΚΟΣ ΤΕΣΤ 2"));
        QCOMPARE(w.TubeFileName, QStringLiteral("0001.rpt"));
        QCOMPARE(w.CboKind->currentIndex(), 0);
        QVector<TubeRecord> back;
        QVERIFY(LoadTubeFile(folder.file("0002.rpt"), back));
        QCOMPARE(back[2].Indiameter, 14.0f);
        QCOMPARE(back[2].PipeArea, 153.94f);

        // The export turned to inches in a spreadsheet program: refused by its unit cell, said,
        // nothing written.
        QVERIFY(resaveAsSpreadsheet(folder.file("XLFiles/copper.xlsx"), folder.file("XLFiles/inches.xlsx"),
                                    [](CellGrid& g) {
                                        setText(g, "A1", QStringLiteral("COPPER IN INCHES"));
                                        diametersToInches(g);
                                        setText(g, "C5", QStringLiteral("[in]"));
                                        setText(g, "D5", QStringLiteral("[in]"));
                                    }));
        chosen = folder.file("XLFiles/inches.xlsx");
        importChosen();
        QCOMPARE(messages.boxes().size(), 1);
        QVERIFY2(messages.boxes()[0].text.contains(QStringLiteral("cell C5 names the unit \"[in]\"")),
                 qPrintable(messages.boxes()[0].text));
        QVERIFY(!QFile::exists(folder.file("0003.rpt")));
        QCOMPARE(w.CboKind->count(), 2);
        messages.clear();
        chosen = folder.file("XLFiles/changed.xlsx");

        // The same workbook again: refused, said, nothing written.
        importChosen();
        QCOMPARE(messages.boxes().size(), 1);
        QVERIFY(messages.boxes()[0].text.contains(QStringLiteral("ALREADY")));
        QVERIFY(!QFile::exists(folder.file("0003.rpt")));
        SetWorkbookChooser({});
    }
};

QTEST_MAIN(TestTubeExchange)
#include "test_tubexchange.moc"
