// A new refrigerant table from a workbook: the rows as stored, the rounding of the
// temperatures, the name, what is refused, the new table's number, the legacy .xls fixture,
// and the import started from the refrigerant window. With DUVALON_GRAB_DIR set the window
// is saved while it shows the notice of the import (FrmRefri_import.png).
#include "common/helpers.h"
#include "common/ui/workbookdialog.h"
#include "common/workbook/workbookreader.h"
#include "common/workbook/workbookwriter.h"
#include "reflib/frmrefri.h"
#include "reflib/refimport.h"
#include "reflib/reftables.h"
#include "project/tablecheck.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// A workbook of rows 5 to 4 + count at first, first + 1, ... °C with values that pass the
// table checks (test values, not property data).
CellGrid workbook(const QString& name, int count, double first = -40, double step = 1)
{
    CellGrid g;
    g.set(0, 0, {WorkbookCell::Kind::Text, 0, name});
    g.set(3, 0, {WorkbookCell::Kind::Text, 0, QStringLiteral("t [°C]")});
    for (int i = 0; i < count; ++i) {
        const int r = 4 + i;
        const double t = first + i * step;
        const double v[12] = {t, 130.0 + i, 31.9335 + i, 1 / (1287.0 - i), 1 / (6.9 + i * 0.1), 1287.0 - i, 6.9 + i * 0.1,
                              148.0 + i, 337 + i * 0.5, 189 - i * 0.5, 0.79 + i * 0.005, 1.6};
        for (int c = 0; c < 12; ++c)
            g.set(r, c, {WorkbookCell::Kind::Number, v[c], {}});
    }
    return g;
}

QByteArray bytes(const RefrigerantRecord& r, int offset, int width)
{
    return r.toBytes().mid(offset, width);
}

// Writes a workbook file from a grid (texts and numbers as they are).
bool writeBook(const QString& path, const CellGrid& g)
{
    WorkbookWriter w(path);
    if (!w.addSheet(QStringLiteral("Sheet1")))
        return false;
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c) {
            const WorkbookCell& x = g.cell(r, c);
            if (x.kind == WorkbookCell::Kind::Number)
                w.writeNumber(r, c, x.number);
            else if (x.kind == WorkbookCell::Kind::Text)
                w.writeText(r, c, x.text);
        }
    return w.close();
}

QStringList folderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestRefImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Separators().DecimalChar = '.';
    }

    void rowsFiveToHundredGiveNinetySixRows()
    {
        QVector<RefrigerantRecord> rows;
        QString why;
        bool filled = true;
        QVERIFY2(RefrigerantRowsFromWorkbook(workbook(QStringLiteral("  R-404A  "), 96), "b", rows, &filled, &why),
                 qPrintable(why));
        QVERIFY(!filled);
        QCOMPARE(rows.size(), 96);
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].RecordID, qint16(i + 1));
            QCOMPARE(rows[i].SatTemp, qint16(-40 + i));
        }
        const RefrigerantRecord& r = rows[2];
        // The columns by field: I is the vapour enthalpy, J the latent heat.
        QCOMPARE(r.AbsPres, 132.f);
        QCOMPARE(r.GaugePres, 33.9335f);
        QCOMPARE(r.VapEnthalpy, 338.f);
        QCOMPARE(r.LatentHeat, 188.f);
        QCOMPARE(r.VapEntropy, 1.6f);
        QCOMPARE(bytes(r, 78, 7), QByteArray("R-404A "));
        QCOMPARE(bytes(r, 0, 78), QByteArray("R-404A").leftJustified(78, ' '));
    }

    void temperaturesRoundToTheEvenDegree()
    {
        const struct {
            double in, out;
        } cases[] = {{-40.5, -40}, {-39.5, -40}, {-0.5, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {-38.49, -38}, {-38.51, -39}};
        for (const auto& c : cases)
            QVERIFY2(RoundTemperature(c.in) == c.out, qPrintable(QString::number(c.in)));
    }

    void aLongNameKeepsSevenCharacters()
    {
        QVector<RefrigerantRecord> rows;
        QVERIFY(RefrigerantRowsFromWorkbook(workbook(QStringLiteral(" R-404A-LONG "), 2), "b", rows));
        QCOMPARE(bytes(rows[0], 78, 7), QByteArray("R-404A-"));
        QCOMPARE(rows[0].TableTitle, QStringLiteral("R-404A-LONG"));
    }

    // Steps of more than one degree are filled out to every whole degree.
    void gapsAreFilledOut()
    {
        QVector<RefrigerantRecord> rows;
        bool filled = false;
        QString why;
        QVERIFY2(RefrigerantRowsFromWorkbook(workbook("R-22", 3, -40, 2), "b", rows, &filled, &why), qPrintable(why));
        QVERIFY(filled);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[1].SatTemp, qint16(-39));
        QCOMPARE(rows[1].AbsPres, 130.5f);
        QCOMPARE(rows[4].RecordID, qint16(5));
    }

    void cellsThatCannotBeTaken_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("text value") << 6 << 4 << QVariant("0,13 m3") << "cell E7 holds \"0,13 m3\", which is not a number";
        QTest::newRow("text temperature") << 5 << 0 << QVariant("-39 C") << "cell A6 holds \"-39 C\"";
        QTest::newRow("falling") << 6 << 0 << QVariant(-41.0) << "cell A7 gives -41 °C, which does not rise above the -39";
        QTest::newRow("equal after rounding") << 5 << 0 << QVariant(-39.5) << "cell A6 gives -40 °C";
        QTest::newRow("below absolute zero") << 4 << 0 << QVariant(-300.0) << "cell A5 holds a temperature out of range";
        QTest::newRow("empty pressure") << 5 << 1 << QVariant() << "cell B6 is empty; it must hold a number";
        QTest::newRow("out of float range") << 5 << 7 << QVariant(1e39) << "cell H6 holds a number out of range";
        QTest::newRow("no name") << 0 << 0 << QVariant("   ") << "cell A1 holds no name";
        QTest::newRow("no first temperature") << 4 << 0 << QVariant()
                                              << "cell A5 is empty while cell B5 beside it holds a value of the table: a "
                                                 "refrigerant table ends at its first empty row, so fill the row or "
                                                 "delete it";
        // Row 6 holds liquid 149 and vapour 337.5 kJ/kg, latent 188.5; density 1286, volume 1/1286.
        QTest::newRow("vapour enthalpy below liquid") << 5 << 8 << QVariant(100.0)
                                                      << "cell I6 gives 100, which is not above the liquid's enthalpy 149";
        QTest::newRow("latent heat not the difference")
            << 5 << 9 << QVariant(189.7) << "cell J6 gives 189.7, which is not the difference 188.5";
        QTest::newRow("volume not the density's inverse")
            << 5 << 5 << QVariant(1250.0) << "cell D6 gives 0.000777605, which is not the inverse of the liquid's density 1250 in cell F6";
    }

    void cellsThatCannotBeTaken()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        CellGrid g = workbook("R-22", 4);
        if (!value.isValid())
            g.set(row, col, {});
        else if (value.typeId() == QMetaType::QString)
            g.set(row, col, {WorkbookCell::Kind::Text, 0, value.toString()});
        else
            g.set(row, col, {WorkbookCell::Kind::Number, value.toDouble(), {}});
        QVector<RefrigerantRecord> rows;
        QString why;
        QVERIFY(!RefrigerantRowsFromWorkbook(g, "b.xlsx", rows, nullptr, &why));
        QVERIFY2(why.contains(message), qPrintable(why));
        QVERIFY(rows.isEmpty());
    }

    // The rows end at the first wholly empty row, as the tube import's do: an empty temperature
    // with a value beside it or below it (in columns A to L) is refused by its cell, never the
    // end of a shorter table; empty rows after the last one end it.
    void anEmptyTemperatureInsideTheTableIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message"); // empty: taken, with `rows` rows
        QTest::addColumn<int>("rows");
        QTest::newRow("A6 emptied") << "A6" << "cell A6 is empty while cell B6 beside it holds a value" << 0;
        QTest::newRow("A6 blanks") << "A6 blanks" << "cell A6 is empty while cell B6 beside it holds a value" << 0;
        QTest::newRow("row 6 emptied") << "row 6" << "cell A6 is empty while cell A7 below it holds a value" << 0;
        QTest::newRow("row 6 emptied but L7") << "row 6, A7:K7"
                                               << "cell A6 is empty while cell L7 below it holds a value" << 0;
        QTest::newRow("A6 a formula without its value") << "A6 formula" << "cell A6 holds a formula saved without its value" << 0;
        QTest::newRow("a formula without its value below the table")
            << "F9 formula" << "cell A8 is empty while cell F9 below it holds a value" << 0;
        QTest::newRow("a note in M6, past the table") << "row 6, row 7, M6" << QString() << 1;
        QTest::newRow("empty rows after the last") << "row 7" << QString() << 2;
        QTest::newRow("no temperature at all") << "row 5, row 6, row 7" << "starts no row: the workbook holds no temperature"
                                               << 0;
    }
    void anEmptyTemperatureInsideTheTableIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(int, rows);
        CellGrid g = workbook("R-22", 3);
        for (const QString& part : change.split(QStringLiteral(", "))) {
            if (part.startsWith(QLatin1String("row "))) {
                for (int c = 0; c < 12; ++c)
                    g.set(part.mid(4).toInt() - 1, c, {});
            } else if (part == QLatin1String("A7:K7")) {
                for (int c = 0; c < 11; ++c)
                    g.set(6, c, {});
            } else if (part == QLatin1String("A6")) {
                g.set(5, 0, {});
            } else if (part == QLatin1String("A6 blanks")) {
                g.set(5, 0, {WorkbookCell::Kind::Text, 0, QStringLiteral("   ")});
            } else if (part == QLatin1String("A6 formula")) {
                g.set(5, 0, {});
                g.setFormulaWithoutValue(5, 0);
            } else if (part == QLatin1String("F9 formula")) {
                g.setFormulaWithoutValue(8, 5);
            } else if (part == QLatin1String("M6")) {
                g.set(5, 12, {WorkbookCell::Kind::Text, 0, QStringLiteral("from the maker's table")});
            }
        }
        QVector<RefrigerantRecord> out;
        QString why;
        QCOMPARE(RefrigerantRowsFromWorkbook(g, "b.xlsx", out, nullptr, &why), message.isEmpty());
        QVERIFY2(why.contains(message), qPrintable(why));
        QCOMPARE(out.size(), rows);
    }

    // The same through Kryons' window, from a legacy workbook whose A6 was emptied (B6:L6 and row
    // 7 kept): the import names the cell, writes no table and leaves the program folder as it
    // was; never "read into the new refrigerant table R0009.tbl (1 rows)".
    void theWindowRefusesAnEmptyTemperatureInsideTheTable()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        MessageCapture messages;
        SetWorkbookChooser([](WorkbookDialogKind, const QString&, const QString&) {
            return QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant-gap.xls");
        });
        FrmRefri w;
        w.show();
        const QStringList before = folderFiles(folder.path());
        const int listed = w.CboKryon->count();
        messages.answerNext(AnswerYes);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        SetWorkbookChooser({});
        QCOMPARE(messages.boxes().size(), 2); // the question and the refusal
        const QString said = messages.boxes()[1].text;
        QVERIFY2(said.contains(QStringLiteral("The workbook \"refrigerant-gap.xls\" cannot be taken: on its sheet "
                                              "\"Sheet1\", cell A6 is empty while cell B6 beside it holds a value of "
                                              "the table: a refrigerant table ends at its first empty row, so fill "
                                              "the row or delete it."))
                     && !said.contains(QStringLiteral("read into")),
                 qPrintable(said));
        QVERIFY(!QFile::exists(folder.file("R0009.tbl")));
        QCOMPARE(folderFiles(folder.path()), before);
        QCOMPARE(w.CboKryon->count(), listed);
    }

    // A value cell left empty inside the table is refused by its cell, never stored as 0: each
    // column B to L of a row, in the grid a workbook gives, and through the files (an .xlsx the
    // writer made, a legacy .xls with C6 left empty); no table is written.
    void anEmptyValueCellIsRefusedByItsCell()
    {
        for (int col = 1; col <= 11; ++col) {
            CellGrid g = workbook(QStringLiteral("R-EMPTY"), 3);
            g.set(5, col, WorkbookCell{});
            QVector<RefrigerantRecord> rows;
            QString why;
            QVERIFY(!RefrigerantRowsFromWorkbook(g, QStringLiteral("e.xlsx"), rows, nullptr, &why));
            QVERIFY2(why.contains(QStringLiteral("cell %1 is empty; it must hold a number").arg(CellName(5, col))),
                     qPrintable(why));
            QVERIFY(rows.isEmpty());
        }
        TempProgramFolder folder;
        CellGrid g = workbook(QStringLiteral("R-EMPTY"), 3);
        g.set(5, 7, WorkbookCell{});
        const QString xlsx = folder.file(QStringLiteral("empty.xlsx"));
        QVERIFY(writeBook(xlsx, g));
        const QString xls = QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant-empty-value.xls");
        for (const auto& [path, cell] : {std::pair{xlsx, QStringLiteral("H6")}, std::pair{xls, QStringLiteral("C6")}}) {
            const QStringList before = folderFiles(folder.path());
            RefImport res;
            QString why;
            QVERIFY(!ImportRefrigerantWorkbook(folder.path(), path, ListRefrigerantTables(folder.path()), res, &why));
            QVERIFY2(why.contains(QStringLiteral("cell %1 is empty; it must hold a number").arg(cell)), qPrintable(why));
            QCOMPARE(folderFiles(folder.path()), before);
        }
    }

    // The shipped tables keep the rule of a stored row (no false refusal); a workbook with its
    // enthalpy columns swapped is refused by the first cell that breaks it.
    void shippedTablesPassAndSwappedEnthalpiesAreRefused()
    {
        for (int n = 1; n <= 8; ++n) {
            const QString name = QStringLiteral("R%1.tbl").arg(n, 4, 10, QLatin1Char('0'));
            QVector<RefrigerantRecord> rows;
            QVERIFY(LoadRefTable(QStringLiteral(DUVALON_PROGRAM_DIR "/") + name, rows));
            QCOMPARE(CheckRefrigerantTable(name, rows), QString());
        }
        TempProgramFolder folder;
        RefImport result;
        QString why;
        QVERIFY(!ImportRefrigerantWorkbook(folder.path(),
                                           QStringLiteral(DUVALON_TEST_DATA "/reliability/refrigerant-enthalpy-columns-swapped.xlsx"),
                                           ListRefrigerantTables(folder.path()), result, &why));
        QVERIFY2(why.contains(QStringLiteral("cell J5 gives 331.342, which is not the difference 86.986")), qPrintable(why));
        QVERIFY(ListRefrigerantTables(folder.path()).Files.isEmpty());
    }

    // The new table's number, a refused import leaving no file, a duplicate name.
    void importsAsANewTable()
    {
        TempProgramFolder folder;
        auto table = [&](const char* file, const QString& name) {
            QVector<RefrigerantRecord> rows;
            QVERIFY(RefrigerantRowsFromWorkbook(workbook(name, 2), "b", rows));
            QVERIFY(SaveRefTable(folder.file(QString::fromLatin1(file)), rows));
        };
        table("R0001.tbl", "R-22");
        table("R0002.tbl", "R-134a");
        table("R0004.TBL", "R-407C");
        QVERIFY(writeBook(folder.file("r404a.xlsx"), workbook(QStringLiteral("  R-404A  "), 96)));
        CellGrid bad = workbook("R-507", 5);
        bad.set(6, 4, {WorkbookCell::Kind::Text, 0, QStringLiteral("n/a")});
        QVERIFY(writeBook(folder.file("bad.xlsx"), bad));
        QVERIFY(writeBook(folder.file("dup.xlsx"), workbook(QStringLiteral("R-134a"), 5)));
        const QStringList before = folderFiles(folder.path());

        RefImport res;
        QString why;
        QVERIFY(!ImportRefrigerantWorkbook(folder.path(), folder.file("bad.xlsx"), ListRefrigerantTables(folder.path()),
                                           res, &why));
        QVERIFY2(why.contains(QStringLiteral("cell E7 holds \"n/a\"")), qPrintable(why));
        QVERIFY(!ImportRefrigerantWorkbook(folder.path(), folder.file("dup.xlsx"), ListRefrigerantTables(folder.path()),
                                           res, &why));
        QVERIFY2(why.contains(QStringLiteral("A refrigerant named < R-134a > is in the library already")), qPrintable(why));
        QCOMPARE(folderFiles(folder.path()), before);

        // Three valid tables: R0004 is taken, so the first free number.
        QVERIFY2(ImportRefrigerantWorkbook(folder.path(), folder.file("r404a.xlsx"), ListRefrigerantTables(folder.path()),
                                           res, &why),
                 qPrintable(why));
        QCOMPARE(res.FileName, QStringLiteral("R0003.tbl"));
        QCOMPARE(res.Name, QStringLiteral("R-404A"));
        QCOMPARE(RefRowCount(folder.file(res.FileName)), 96);
    }

    void readsTheLegacyWorkbookAndRefusesAProtectedOne()
    {
        TempProgramFolder folder;
        RefImport res;
        QString why;
        QVERIFY2(ImportRefrigerantWorkbook(folder.path(), QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant.xls"),
                                           ListRefrigerantTables(folder.path()), res, &why),
                 qPrintable(why));
        QCOMPARE(res.FileName, QStringLiteral("R0001.tbl"));
        QVector<RefrigerantRecord> rows;
        QVERIFY(LoadRefTable(folder.file(res.FileName), rows));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(bytes(rows[0], 78, 7), QByteArray("R-404A "));
        QCOMPARE(rows[2].SatTemp, qint16(-38));
        QCOMPARE(rows[0].LiqSpecVol, 0.000777f);

        // The same with a heading over merged cells B4:L4 (a MULBLANK record after B4).
        TempProgramFolder merged;
        QVERIFY2(ImportRefrigerantWorkbook(merged.path(), QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant-merged.xls"),
                                           ListRefrigerantTables(merged.path()), res, &why),
                 qPrintable(why));
        QVector<RefrigerantRecord> mergedRows;
        QVERIFY(LoadRefTable(merged.file(res.FileName), mergedRows));
        QCOMPARE(mergedRows.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(mergedRows[i].toBytes(), rows[i].toBytes());

        QVERIFY(!ImportRefrigerantWorkbook(folder.path(), QStringLiteral(DUVALON_TEST_DATA "/workbook/encrypted.xls"),
                                           ListRefrigerantTables(folder.path()), res, &why));
        QVERIFY2(why.contains(QStringLiteral("protected by a password")), qPrintable(why));
        QCOMPARE(folderFiles(folder.path()), QStringList{QStringLiteral("R0001.tbl")});
    }

    // Workbooks a spreadsheet program saved: formulas for the gauge pressures, the volumes and
    // the latent heats import from an .xls as from an .xlsx, with the values saved with them;
    // a density the program turned into a date is refused by its cell, alike from both.
    void formulasAndDatesAsASpreadsheetSavedThem()
    {
        const QString data = QStringLiteral(DUVALON_TEST_DATA "/workbook/");
        QVector<RefrigerantRecord> tables[2];
        for (int i = 0; i < 2; ++i) {
            TempProgramFolder folder;
            RefImport res;
            QString why;
            QVERIFY2(ImportRefrigerantWorkbook(folder.path(), data + (i ? "refrigerant-formulas.xlsx"
                                                                        : "refrigerant-formulas.xls"),
                                               ListRefrigerantTables(folder.path()), res, &why),
                     qPrintable(why));
            QVERIFY(LoadRefTable(folder.file(res.FileName), tables[i]));
        }
        QCOMPARE(tables[0].size(), 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(tables[0][r].toBytes(), tables[1][r].toBytes());
        QCOMPARE(tables[0][0].LatentHeat, float(336.9 - 148.4));  // J5 =I5-H5
        QCOMPARE(tables[0][1].VapSpecVol, float(1 / 7.215));      // E6 =1/G6
        QCOMPARE(tables[0][2].GaugePres, float(142.8 - 98.0665)); // C7 =B7-98.0665

        TempProgramFolder folder;
        QStringList refusals;
        for (const char* book : {"refrigerant-date.xls", "refrigerant-date.xlsx"}) {
            RefImport res;
            QString why;
            QVERIFY(!ImportRefrigerantWorkbook(folder.path(), data + book, ListRefrigerantTables(folder.path()), res,
                                               &why));
            QVERIFY(folderFiles(folder.path()).isEmpty());
            refusals << why.replace(QLatin1String(book), QStringLiteral("BOOK"));
        }
        QCOMPARE(refusals[0], refusals[1]);
        QVERIFY2(refusals[0].contains(QStringLiteral("cell G6 holds the date 2026-07-01 (the number 46204), which a "
                                                     "spreadsheet program made of what was typed")),
                 qPrintable(refusals[0]));
    }

    // A name holding a NUL (a formula's text) is refused by its cell alike from both kinds,
    // never cut to "R-404A" (tests/data/workbook/make_text_cells.py).
    void aNameNoBoxTakesIsRefusedFromBothKinds()
    {
        TempProgramFolder folder;
        QStringList refusals;
        for (const char* book : {"refrigerant-nul.xls", "refrigerant-nul.xlsx"}) {
            RefImport res;
            QString why;
            QVERIFY(!ImportRefrigerantWorkbook(folder.path(), QStringLiteral(DUVALON_TEST_DATA "/workbook/") + book,
                                               ListRefrigerantTables(folder.path()), res, &why));
            QVERIFY(folderFiles(folder.path()).isEmpty());
            refusals << why.replace(QLatin1String(book), QStringLiteral("BOOK"));
        }
        QCOMPARE(refusals[0], refusals[1]);
        QVERIFY2(refusals[0].contains(QStringLiteral("cell A1 holds a NUL character after \"R-404A\"")),
                 qPrintable(refusals[0]));
    }

    // A workbook as a spreadsheet program saves it, imported from the refrigerant window: the
    // table is read from the first sheet though a sheet of notes was active, and a refusal of
    // the name names the sheet, the cell and which limit the name broke.
    void theWindowReadsTheFirstSheetAndSaysWhyANameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: imported
        QTest::newRow("notes sheet active") << "R-404A" << QString();
        QTest::newRow("a name of 205 characters")
            << QString(205, QLatin1Char('R'))
            << "The workbook \"book.xlsx\" cannot be taken: on its sheet \"Sheet1\", cell A1 holds a name of 205 "
               "characters, and a table holds at most 78: shorten it and save the workbook again.";
        QTest::newRow("a character no table holds")
            << "R-404A Ø"
            << "The workbook \"book.xlsx\" cannot be taken: on its sheet \"Sheet1\", cell A1 holds a name with the "
               "character \"Ø\" (U+00D8), which a table cannot hold (a table keeps its texts in the Greek code page "
               "windows-1253): replace it and save the workbook again.";
        QTest::newRow("both")
            << QStringLiteral("Ø").repeated(80)
            << "cell A1 holds a name of 80 characters, and a table holds at most 78, and with the character \"Ø\" "
               "(U+00D8), which a table cannot hold (a table keeps its texts in the Greek code page windows-1253): "
               "shorten it, replace the character and save the workbook again.";
    }
    void theWindowReadsTheFirstSheetAndSaysWhyANameIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TempProgramFolder folder;
        const QString path = folder.file("book.xlsx");
        {
            const CellGrid g = workbook(name, 3);
            WorkbookWriter w(path);
            QVERIFY(w.addSheet(QStringLiteral("Sheet1")));
            for (int r = 0; r < g.rowCount(); ++r)
                for (int c = 0; c < g.columnCount(); ++c) {
                    const WorkbookCell& x = g.cell(r, c);
                    if (x.kind == WorkbookCell::Kind::Number)
                        w.writeNumber(r, c, x.number);
                    else if (x.kind == WorkbookCell::Kind::Text)
                        w.writeText(r, c, x.text);
                }
            QVERIFY(w.addSheet(QStringLiteral("Notes")));
            w.writeText(0, 0, QStringLiteral("Values from the maker's table."));
            w.activateSheet();
            QVERIFY(w.close());
        }
        MessageCapture messages;
        SetWorkbookChooser([&](WorkbookDialogKind, const QString&, const QString&) { return path; });
        FrmRefri w;
        w.show();
        messages.answerNext(AnswerYes);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        SetWorkbookChooser({});
        QCOMPARE(messages.boxes().size(), 2); // the question and the outcome
        const QString said = messages.boxes()[1].text;
        if (message.isEmpty()) {
            QVERIFY2(said.contains(QStringLiteral("read into the new refrigerant table R0001.tbl (3 rows)")),
                     qPrintable(said));
            QCOMPARE(w.CboKryon->count(), 1);
        } else {
            QVERIFY2(said.contains(message), qPrintable(said));
            QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.tbl")}, QDir::Files), QStringList());
        }
    }

    // Yes to the question of the new-refrigerant button: the file dialog, the import, the
    // notice in a box (which the message log keeps), and the new refrigerant chosen in the
    // list and shown in the window.
    // A legacy workbook that another writer made (Spreadsheet::WriteExcel, a notes sheet with a
    // chart after the table: tests/data/workbook/make_other_writer.pl), imported from the
    // refrigerant window: R-404A from -40 to -30 °C, every value as the shipped table has it.
    void aLegacyWorkbookOfAnotherWriterIsImported()
    {
        TempProgramFolder folder;
        MessageCapture messages;
        SetWorkbookChooser([](WorkbookDialogKind, const QString&, const QString&) {
            return QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant-otherwriter.xls");
        });
        FrmRefri w;
        w.show();
        messages.answerNext(AnswerYes);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        SetWorkbookChooser({});
        QCOMPARE(messages.boxes().size(), 2);
        QVERIFY2(messages.boxes()[1].text.contains(QStringLiteral("The workbook refrigerant-otherwriter.xls was read "
                                                                  "into the new refrigerant table R0001.tbl (11 rows).")),
                 qPrintable(messages.boxes()[1].text));
        QVector<RefrigerantRecord> imported, shipped;
        QVERIFY(LoadRefTable(folder.file("R0001.tbl"), imported));
        QVERIFY(LoadRefTable(QStringLiteral(DUVALON_PROGRAM_DIR "/R0003.tbl"), shipped));
        QCOMPARE(imported.size(), 11);
        const int first = -40 - shipped.first().SatTemp;
        for (int i = 0; i < imported.size(); ++i) {
            QCOMPARE(imported[i].RefKind.trimmed(), QStringLiteral("R-404A"));
            // Every value, from the absolute pressure on (offset 89), as the shipped row holds it.
            QCOMPARE(bytes(imported[i], 87, 46), bytes(shipped[first + i], 87, 46));
        }
    }

    void theWindowImportsAWorkbook()
    {
        TempProgramFolder folder;
        MessageCapture messages;
        QString start;
        SetWorkbookChooser([&](WorkbookDialogKind kind, const QString& f, const QString& filter) {
            start = f;
            return kind == WorkbookDialogKind::Open && filter == QStringLiteral("Special Files (*.xlsx *.xls)")
                       ? QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant.xls")
                       : QString();
        });
        FrmRefri w;
        w.show();
        QCOMPARE(w.CboKryon->count(), 0);
        messages.answerNext(AnswerYes);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QCOMPARE(start, folder.path() + QStringLiteral("XLFiles/"));
        QCOMPARE(messages.boxes().size(), 2); // the question and the notice
        QVERIFY2(messages.boxes()[1].text.startsWith(QStringLiteral("Καταχωρήθηκε το Ψυκτικό Μέσον : R-404A\n\nThe "
                                                                    "workbook refrigerant.xls was read into the new "
                                                                    "refrigerant table R0001.tbl (3 rows).")),
                 qPrintable(messages.boxes()[1].text));
        QVERIFY(w.LblWait->isHidden());
        QCOMPARE(w.importedFile(), QStringLiteral("R0001.tbl"));
        QCOMPARE(w.CboKryon->count(), 1);
        QCOMPARE(w.CboKryon->itemText(0), QStringLiteral("R-404A"));
        QCOMPARE(w.CboKryon->currentIndex(), 0);
        QCOMPARE(w.currentRecord(), 1);
        QCOMPARE(w.LblTotal->text(), QStringLiteral("3"));
        QVERIFY2(w.FrameTTL->title().contains(QStringLiteral("R-404A")), qPrintable(w.FrameTTL->title()));
        const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
        if (!dir.isEmpty())
            w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/FrmRefri_import.png"));

        // The same again: refused with a message, nothing written.
        messages.answerNext(AnswerYes);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QCOMPARE(messages.boxes().size(), 4);
        QVERIFY(messages.boxes()[3].text.contains(QStringLiteral("in the library already")));
        QVERIFY(!QFile::exists(folder.file("R0002.tbl")));

        // A cancelled dialog: nothing more happens.
        SetWorkbookChooser([](WorkbookDialogKind, const QString&, const QString&) { return QString(); });
        messages.answerNext(AnswerYes);
        QTest::mouseClick(w.CmdNewKryon, Qt::LeftButton);
        QCOMPARE(messages.boxes().size(), 5);
        QVERIFY(w.LblWait->isHidden());
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.tbl")}, QDir::Files),
                 (QStringList{QStringLiteral("R0001.tbl")}));
        SetWorkbookChooser({});
    }
};

QTEST_MAIN(TestRefImport)
#include "test_refimport.moc"
