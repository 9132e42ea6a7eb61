/*
 * Tests the workbook reader from several sides: files the project's own WorkbookWriter saved,
 * .xlsx packages built by hand with minizip, legacy .xls fixtures under DUVALON_TEST_DATA, and a
 * comparison of the external duvalon-xlsread program's two reading modes. The helpers in the
 * anonymous namespace work together: twoSheetBook wraps a sheet body in a complete package,
 * kShared supplies its shared strings, and writeZip stores the parts on disk for ReadWorkbook to
 * open. The refusal test is data-driven: refusesWhatItCannotRead_data lists a file name, content
 * and expected message per row, and refusesWhatItCannotRead builds each file and checks the error.
 * The remaining tests cover the cell helpers CellNumber, CellText, CellName, CellDateText and
 * StoredNumberAt.
 */
#include "common/workbook/workbookreader.h"
#include "common/workbook/workbookwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <minizip/zip.h>
#include <sys/stat.h>

namespace {

using Parts = QList<QPair<QString, QByteArray>>;

// Stores each part as a deflated entry, in list order, in a new zip archive at path. It returns
// false if the archive cannot be created or any step fails.
bool writeZip(const QString& path, const Parts& parts)
{
    // QFile::encodeName turns the path into the local 8-bit file name encoding that minizip's C
    // API expects; APPEND_STATUS_CREATE starts a new archive rather than adding to one.
    zipFile z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!z)
        return false;
    // Once ok turns false, the && short-circuits every later minizip call for this and all
    // following entries, while the loop still runs to the end.
    bool ok = true;
    for (const auto& [name, data] : parts) {
        // A zero-initialised zip_fileinfo gives each entry no timestamp and no attributes; the
        // reader only needs the names and data.
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip(z, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(z, data.constData(), unsigned(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    // zipClose is called even after a failure so the handle is always released; the result is true
    // only if both the close and every entry succeeded.
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

// The package's root relationships, shared by every package built here, point the office document
// at xl/workbook.xml.
const QByteArray kRootRels = "<?xml version='1.0'?>\n"
    "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>\n"
    "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument' Target='xl/workbook.xml'/>\n"
    "</Relationships>";

// A workbook of two sheets, the data first and a sheet of notes after it, saved with the notes
// active (as a spreadsheet program saves it when the user looked at them last); `sheet2` is
// the data sheet's XML body (its part is named second in the package).
Parts twoSheetBook(const QByteArray& sheet2, const QByteArray& shared)
{
    // Data is listed first in sheets although its sheetId is 2, and activeTab='1' marks Notes as
    // active. A reader that picks the first listed sheet gets Data, which the tests expect.
    const QByteArray workbook = "<?xml version='1.0'?>\n"
    "<workbook xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main' xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>\n"
    "<bookViews><workbookView activeTab='1'/></bookViews>\n"
    "<sheets><sheet name='Data' sheetId='2' r:id='rId2'/><sheet name='Notes' sheetId='1' r:id='rId1'/></sheets>\n"
    "</workbook>";
    // The targets differ on purpose: rId1 is relative to xl/, rId2 is absolute and holds a '..'
    // segment that must resolve to xl/worksheets/data.xml, and rId3 names the shared strings
    // strings.xml. The reader must follow these relationships, not fixed part names, for the tests
    // to pass.
    const QByteArray rels = "<?xml version='1.0'?>\n"
    "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>\n"
    "<Relationship Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' Target='worksheets/sheet1.xml'/>\n"
    "<Relationship Id='rId2' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet' Target='/xl/worksheets/../worksheets/data.xml'/>\n"
    "<Relationship Id='rId3' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings' Target='strings.xml'/>\n"
    "</Relationships>";
    // The Notes sheet holds one inline text, so any test that reads "not this sheet" shows the
    // wrong sheet was chosen.
    const QByteArray sheet1 = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>\n"
    "<row r='1'><c r='A1' t='inlineStr'><is><t>not this sheet</t></is></c></row></sheetData></worksheet>";
    // Only the opening tags are fixed; the data sheet's part is head + sheet2 + closing tags, so
    // callers pass bare row elements.
    const QByteArray head = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>";
    return {{"_rels/.rels", kRootRels},
            {"xl/workbook.xml", workbook},
            {"xl/_rels/workbook.xml.rels", rels},
            {"xl/worksheets/sheet1.xml", sheet1},
            {"xl/worksheets/data.xml", head + sheet2 + "</sheetData></worksheet>"},
            {"xl/strings.xml", shared}};
}

// Index 0 keeps its leading and trailing spaces through xml:space='preserve'. Index 1 is split
// into two rich-text runs plus a phonetic rPh run. Any t='s' reference above 1 has no string,
// which the "shared string missing" row relies on.
const QByteArray kShared = "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>\n"
    "<si><t xml:space='preserve'>  R-404A  </t></si>\n"
    "<si><r><t>ΧΑΛ</t></r><r><t>ΚΟΣ</t></r><rPh><t>phonetic</t></rPh></si>\n"
    "</sst>";

} // namespace

// A Qt Test class: each private slot is one test. refusesWhatItCannotRead gets its rows from the
// matching _data slot.
class TestWorkbookReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The writer fills four cells on a diagonal, (0,0) to (3,3), of the first sheet and one cell
    // of a second sheet. Reading back must return only the first sheet.
    void readsWhatTheWriterWrote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xlsx");
        WorkbookWriter w(path);
        QVERIFY(w.addSheet("Sheet1"));
        w.writeText(0, 0, QStringLiteral("ΧΑΛΚΟΣ 1/2"));
        w.writeNumber(1, 1, 22.22);
        w.writeFormula(2, 2, QStringLiteral("=B2*2"), 44.44);
        // A leading space and a comma decimal must survive as text; the reader does not turn such
        // text into a number.
        w.writeText(3, 3, QStringLiteral(" 7,5"));
        QVERIFY(w.addSheet("Other"));
        w.writeText(0, 0, QStringLiteral("other sheet"));
        QString why;
        // The package is complete only after close succeeds; why carries the writer's reason into
        // the failure message.
        QVERIFY2(w.close(&why), qPrintable(why));

        CellGrid g;
        QVERIFY2(ReadWorkbook(path, g, &why), qPrintable(why));
        QCOMPARE(g.sheetName, QStringLiteral("Sheet1"));
        QCOMPARE(g.cell(0, 0).kind, WorkbookCell::Kind::Text);
        QCOMPARE(g.cell(0, 0).text, QStringLiteral("ΧΑΛΚΟΣ 1/2"));
        QCOMPARE(g.cell(1, 1).kind, WorkbookCell::Kind::Number);
        QCOMPARE(g.cell(1, 1).number, 22.22);
        QCOMPARE(g.cell(2, 2).number, 44.44); // the formula's saved value
        QCOMPARE(g.cell(3, 3).text, QStringLiteral(" 7,5"));
        // (0,1) was never written, so the grid reports it empty rather than failing.
        QVERIFY(g.cell(0, 1).isEmpty());
        // The counts are the highest written row and column plus one (3 + 1 = 4); the cell on the
        // sheet "Other" does not count.
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.columnCount(), 4);
    }

    // The first sheet, though another was active when saved; every kind of cell, references
    // left out, a formula without value.
    void readsTheFirstSheetAndEveryKindOfCell()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("hand.xlsx");
        // Rows 3 and 4 are absent. Row 5's cells have no r attribute, so they take columns 0, 1
        // and 2 by position. The last row has no r either and becomes row 6. AB counts as column
        // 27 (A=0 … Z=25, AA=26, AB=27). In row 2, t='b' is a truth value, t='e' an error, t='str'
        // a text formula with its saved value, D2 a formula without <v>, and E2 only a style.
        const QByteArray rows = "\n"
    "<row r='1'><c r='A1' t='s'><v>0</v></c><c r='B1' t='s'><v>1</v></c></row>\n"
    "<row r='2'><c r='A2' t='b'><v>1</v></c><c r='B2' t='e'><v>#N/A</v></c><c r='C2' t='str'><f>'a'&amp;'b'</f><v>ab</v></c>\n"
    "  <c r='D2'><f>SUM(A5:A9)</f></c><c r='E2' s='3'/></row>\n"
    "<row r='5'><c><v>-40.5</v></c><c><v>1.5E+2</v></c><c t='inlineStr'><is><r><t>in</t></r><r><t>line</t></r></is></c></row>\n"
    "<row><c r='AB6'><v>7</v></c></row>";
        // The rows become the Data sheet's body in the two-sheet package with kShared as its
        // shared strings.
        QVERIFY(writeZip(path, twoSheetBook(rows, kShared)));
        CellGrid g;
        QString why;
        QVERIFY2(ReadWorkbook(path, g, &why), qPrintable(why));
        // Data is read although the workbook saved Notes as the active tab.
        QCOMPARE(g.sheetName, QStringLiteral("Data"));
        // Shared string 0 keeps the spaces that xml:space='preserve' protects.
        QCOMPARE(g.cell(0, 0).text, QStringLiteral("  R-404A  "));
        QCOMPARE(g.cell(0, 1).text, QStringLiteral("ΧΑΛΚΟΣ")); // runs joined, phonetic hint left out
        QCOMPARE(g.cell(1, 0).kind, WorkbookCell::Kind::Boolean);
        // CellText renders a Boolean cell holding 1 as "TRUE".
        QCOMPARE(CellText(g.cell(1, 0)), QStringLiteral("TRUE"));
        QCOMPARE(g.cell(1, 1).kind, WorkbookCell::Kind::Error);
        QCOMPARE(g.cell(1, 2).text, QStringLiteral("ab"));
        QVERIFY(g.cell(1, 3).isEmpty()); // a formula saved without its value
        QVERIFY(g.cell(1, 4).isEmpty()); // a format only
        QCOMPARE(g.cell(4, 0).number, -40.5);
        // "1.5E+2" is parsed with its exponent: 1.5 × 10² = 150.
        QCOMPARE(g.cell(4, 1).number, 150.0);
        // The two inline runs "in" and "line" are joined into one text.
        QCOMPARE(g.cell(4, 2).text, QStringLiteral("inline"));
        QCOMPARE(g.cell(5, 27).number, 7.0); // row 6 without its number follows row 5
    }

    void readsTheLegacyWorkbookFixture()
    {
        CellGrid g;
        QString why;
        // DUVALON_TEST_DATA is a compile-time path to the fixture folder; the legacy .xls must
        // yield the same leading and trailing spaces as the .xlsx shared string.
        QVERIFY2(ReadWorkbook(QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant.xls"), g, &why), qPrintable(why));
        QCOMPARE(g.sheetName, QStringLiteral("Sheet1"));
        QCOMPARE(g.cell(0, 0).text, QStringLiteral("  R-404A  "));
        QCOMPARE(g.cell(3, 0).text, QStringLiteral("t [°C]"));
        QCOMPARE(g.cell(4, 0).number, -40.0);
        QCOMPARE(g.cell(4, 1).number, 131.5);
        QCOMPARE(g.cell(6, 11).number, 1.6013);
        // Seven rows means the last filled row has index 6, the row of (6,11).
        QCOMPARE(g.rowCount(), 7);

        // A heading over merged cells: B4's text, and C4 to L4 blank (one MULBLANK record).
        QVERIFY2(ReadWorkbook(QStringLiteral(DUVALON_TEST_DATA "/workbook/refrigerant-merged.xls"), g, &why),
                 qPrintable(why));
        QCOMPARE(g.cell(3, 1).text, QStringLiteral("Saturated R-404A"));
        for (int c = 2; c <= 11; ++c)
            QVERIFY(g.cell(3, c).isEmpty());
        QCOMPARE(g.cell(4, 1).number, 131.5);
        QCOMPARE(g.rowCount(), 7);
    }

    // A workbook written by another writer than a spreadsheet program (Spreadsheet::WriteExcel,
    // tests/data/workbook/make_other_writer.pl), whose second sheet holds an embedded chart, in
    // which libfreexl finds no worksheet: its first sheet read from the records alone.
    void readsALegacyWorkbookOfAnotherWriter()
    {
        CellGrid g;
        QString why;
        QVERIFY2(ReadWorkbook(QStringLiteral(DUVALON_TEST_DATA "/workbook/tube-otherwriter.xls"), g, &why),
                 qPrintable(why));
        QCOMPARE(g.sheetName, QStringLiteral("Sheet1"));
        QCOMPARE(g.cell(0, 0).text, QStringLiteral("COPPER TYPE L, ANOTHER WRITER"));
        QCOMPARE(g.cell(1, 5).number, 16.0); // the count's formula, as saved
        QCOMPARE(g.cell(4, 5).text, QStringLiteral("[mm²]"));
        QCOMPARE(g.cell(5, 1).text, QStringLiteral("3/8"));
        QCOMPARE(g.cell(5, 3).number, 8.001);
        QCOMPARE(g.cell(20, 0).number, 16.0);
        // The last filled row has index 20, so rowCount is 21.
        QCOMPARE(g.rowCount(), 21);
    }

    // The records alone read every legacy fixture as libfreexl and the records together do,
    // line for line (the reader's third argument "records"): numbers, dates, texts with NULs,
    // formulas of every kind, refusals of a cell, a cell given twice, cells beyond the sheet's
    // DIMENSION record, plain truth values and errors, records that do not add up.
    void theRecordsAloneReadAsTheLibraryDoes()
    {
        // DUVALON_PROGRAM_DIR locates the built command-line reader; without it the test fails at
        // once with a message instead of comparing nothing.
        const QString reader = QStringLiteral(DUVALON_PROGRAM_DIR "/duvalon-xlsread");
        QVERIFY2(QFileInfo(reader).isExecutable(), "duvalon-xlsread is not built");
        QStringList books;
        // Every .xls in both fixture folders is collected except encrypted.xls and any file whose
        // name contains "otherwriter".
        for (const char* folder : {"/workbook/", "/exchange/"})
            for (const QString& name : QDir(QStringLiteral(DUVALON_TEST_DATA) + QLatin1String(folder))
                                           .entryList({QStringLiteral("*.xls")}, QDir::Files))
                if (name != QLatin1String("encrypted.xls") && !name.contains(QLatin1String("otherwriter")))
                    books << QStringLiteral(DUVALON_TEST_DATA) + QLatin1String(folder) + name;
        // A wrong data path would leave the list empty and the loop below would pass without
        // comparing anything; the lower bound catches that.
        QVERIFY(books.size() >= 15);
        // Each run waits up to 30 seconds and returns the exit code, a newline and all standard
        // output. This way both the code and the printed cells must match.
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(reader, args);
            p.waitForFinished(30000);
            return QString::number(p.exitCode()) + QLatin1Char('\n') + QString::fromUtf8(p.readAllStandardOutput());
        };
        for (const QString& book : books) {
            // The first run passes the book and "100000" only; the second run adds "records" and
            // otherwise passes the same arguments.
            const QString library = run({book, QStringLiteral("100000")});
            // make_damaged_xls.py's workbooks, whose records do not add up, are refused by both.
            if (QFileInfo(book).fileName().startsWith(QLatin1String("damaged-")))
                QCOMPARE(library, QStringLiteral("2\nrefused\tdamaged\n"));
            else
                QVERIFY2(library.startsWith(QLatin1String("0\nsheet")) || library.contains(QLatin1String("refused\tcell"))
                             || library.contains(QLatin1String("refused\ttwice\t0\t0")),
                         qPrintable(book + library));
            // The records-only reading must reproduce the library reading exactly, exit code
            // included.
            QCOMPARE(run({book, QStringLiteral("100000"), QStringLiteral("records")}), library);
        }
    }

    // Cells that libfreexl alone would lose or misread: formulas far below the others, beyond
    // the sheet's DIMENSION record, plain truth values and errors, and a text with its
    // formatting runs (make_text_cells.py).
    void readsEveryCellOfADamagedLegacySheet()
    {
        const QString data = QStringLiteral(DUVALON_TEST_DATA "/workbook/");
        CellGrid g;
        QString why;
        QVERIFY2(ReadWorkbook(data + "cells-far.xls", g, &why), qPrintable(why));
        // Row index 255 is the 256th row.
        QCOMPARE(g.cell(255, 0).text, QStringLiteral("NOTE"));
        QCOMPARE(g.cell(512, 3).kind, WorkbookCell::Kind::Boolean);
        // A truth value keeps 1.0 as its number for TRUE, besides its Boolean kind.
        QCOMPARE(g.cell(512, 3).number, 1.0);
        QCOMPARE(g.cell(7, 1).text, QStringLiteral("Cu 15 x 1"));
        // 513 rows because the last cell found sits at row index 512.
        QCOMPARE(g.rowCount(), 513);
        QVERIFY2(ReadWorkbook(data + "cells-boolerr.xls", g, &why), qPrintable(why));
        QCOMPARE(g.cell(2, 2).kind, WorkbookCell::Kind::Boolean);
        QCOMPARE(g.cell(2, 2).number, 1.0);
        QCOMPARE(g.cell(2, 3).kind, WorkbookCell::Kind::Error);
        QCOMPARE(g.cell(2, 3).text, QStringLiteral("#DIV/0!"));
        // A text with its formatting runs (RSTRING), which libfreexl skips.
        QVERIFY2(ReadWorkbook(data + "text-rstring.xls", g, &why), qPrintable(why));
        QCOMPARE(g.cell(5, 1).kind, WorkbookCell::Kind::Text);
        QCOMPARE(g.cell(5, 1).text, QStringLiteral("Cu 8 x 1"));
    }

    // Workbooks a spreadsheet program saved: the value saved with each formula cell, of any
    // kind, and the dates it made of sizes typed as 3/8, alike from .xls and .xlsx.
    void readsFormulaValuesAndDatesAsSaved()
    {
        const QString data = QStringLiteral(DUVALON_TEST_DATA "/workbook/");
        CellGrid g;
        QString why;
        QVERIFY2(ReadWorkbook(data + "formula-values.xls", g, &why), qPrintable(why));
        QCOMPARE(g.cell(0, 0).kind, WorkbookCell::Kind::Text);
        QCOMPARE(g.cell(0, 0).text, QStringLiteral("R-404A"));
        QCOMPARE(g.cell(0, 1).kind, WorkbookCell::Kind::Error);
        QCOMPARE(g.cell(0, 1).text, QStringLiteral("#DIV/0!"));
        QCOMPARE(g.cell(0, 2).kind, WorkbookCell::Kind::Boolean);
        QCOMPARE(g.cell(0, 2).number, 1.0);
        QCOMPARE(g.cell(0, 3).text, QStringLiteral("αβ").repeated(3000)); // runs on in CONTINUE records

        // Each book exists in both formats; the two readings must agree in size and in every cell.
        for (const char* book : {"refrigerant-formulas", "tube-dates"}) {
            CellGrid xls, xlsx;
            QVERIFY2(ReadWorkbook(data + book + ".xls", xls, &why), qPrintable(why));
            QVERIFY2(ReadWorkbook(data + book + ".xlsx", xlsx, &why), qPrintable(why));
            QCOMPARE(xls.rowCount(), xlsx.rowCount());
            QCOMPARE(xls.columnCount(), xlsx.columnCount());
            for (int r = 0; r < xls.rowCount(); ++r)
                for (int c = 0; c < xls.columnCount(); ++c) {
                    const WorkbookCell &a = xls.cell(r, c), &b = xlsx.cell(r, c);
                    // The label joins the book's name and the cell name, such as "tube-dates B6".
                    // It is kept in a QByteArray so its constData stays valid while QVERIFY2 uses
                    // it.
                    const QByteArray at = (QString::fromLatin1(book) + ' ' + CellName(r, c)).toUtf8();
                    // Kind, date flag and text must match exactly; only the number gets a
                    // tolerance.
                    QVERIFY2(a.kind == b.kind && a.date == b.date && a.text == b.text, at.constData());
                    // The allowed gap is relative: for 131.5 it is about 1.3e-10. For a number of
                    // 0 the gap must be exactly 0.
                    QVERIFY2(qAbs(a.number - b.number) <= 1e-12 * qAbs(a.number), at.constData());
                }
        }
        QVERIFY(ReadWorkbook(data + "refrigerant-formulas.xls", g, &why));
        QCOMPARE(g.cell(4, 9).kind, WorkbookCell::Kind::Number); // J5 =I5-H5
        // Binary floating point makes the saved difference only close to 336.9 − 148.4, so a small
        // absolute tolerance is used.
        QVERIFY(qAbs(g.cell(4, 9).number - (336.9 - 148.4)) < 1e-9);
        QVERIFY(qAbs(g.cell(4, 4).number - 1 / 6.94) < 1e-12);     // E5 =1/G5
        QVERIFY(qAbs(g.cell(4, 2).number - (131.5 - 98.0665)) < 1e-9); // C5 =B5-98.0665

        QVERIFY(ReadWorkbook(data + "tube-dates.xls", g, &why));
        // Rows 5 to 7 of column B hold sizes that the spreadsheet program turned into dates. Each
        // cell must carry the date flag, keep the serial day number as its number, and render
        // through CellDateText as the listed text.
        const struct { int row; const char* date; double number; } dates[] = {
            {5, "2026-03-08", 46089}, {6, "2026-07-16", 46219}, {7, "2026-01-02", 46024}};
        for (const auto& d : dates) {
            QVERIFY(g.cell(d.row, 1).date);
            QCOMPARE(g.cell(d.row, 1).number, d.number);
            QCOMPARE(CellDateText(g.cell(d.row, 1)), QString::fromLatin1(d.date));
        }
        QVERIFY(!g.cell(5, 2).date); // the outer diameter beside it is a number
        QCOMPARE(g.cell(5, 2).number, 9.52);
    }

    void refusesWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "" for no file; "zip:..." a package of sheet rows
        QTest::addColumn<QString>("why");

        // The encrypted fixture's whole content becomes the row's data, so the test writes a copy
        // under the name enc.xls.
        QFile enc(QStringLiteral(DUVALON_TEST_DATA "/workbook/encrypted.xls"));
        QVERIFY(enc.open(QIODevice::ReadOnly));
        // An encrypted .xlsx: a compound file with the streams of an encrypted package.
        QByteArray ooxml("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        // The name is UTF-16 with a NUL after each letter, so the size of 32 must be given;
        // without it QByteArray would stop at the first NUL.
        ooxml += QByteArray(500, '\0') + QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);

        // An empty content creates no file, so the reader finds nothing to open.
        QTest::newRow("missing") << "gone.xlsx" << QByteArray() << "cannot be opened";
        QTest::newRow("text") << "notes.xlsx" << QByteArray("t;p\n-40;131.5\n") << "is not a workbook";
        // "zip-cut" is a sentinel that refusesWhatItCannotRead turns into a package cut to half
        // its length.
        QTest::newRow("truncated") << "cut.xlsx" << QByteArray("zip-cut") << "damaged";
        QTest::newRow("xls with password") << "enc.xls" << enc.readAll() << "protected by a password";
        QTest::newRow("xlsx with password") << "enc.xlsx" << ooxml << "protected by a password";
        // Index 9 is past the two strings in kShared.
        QTest::newRow("shared string missing")
            << "s.xlsx" << QByteArray("zip:<row r='1'><c r='A1' t='s'><v>9</v></c></row>") << "shared string";
        // 2000000 is past the last row, 1048576.
        QTest::newRow("row beyond the sheet")
            << "r.xlsx" << QByteArray("zip:<row r='2000000'><c><v>1</v></c></row>") << "out of range";
        // Digits before letters do not form a reference.
        QTest::newRow("bad reference") << "c.xlsx" << QByteArray("zip:<row r='1'><c r='1A'><v>1</v></c></row>")
                                       << "not valid";
        // A truth value is 0 or 1; any other is no value a writer saves, never FALSE.
        for (const char* truth : {"2", "TRUE", "-1"})
            QTest::newRow((QByteArray("truth value ") + truth).constData())
                << "b.xlsx" << QByteArray("zip:<row r='1'><c r='A1' t='b'><v>") + truth + "</v></c></row>"
                << QStringLiteral("cell A1 holds the truth value \"%1\", which is neither 0 (FALSE) nor 1 (TRUE)")
                       .arg(QLatin1String(truth));
        // The sheet's limits: columns A to XFD, rows 1 to 1048576.
        QTest::newRow("column past XFD") << "x.xlsx" << QByteArray("zip:<row r='1'><c r='XFE1'><v>1</v></c></row>")
                                         << "the cell reference \"XFE1\" is not valid";
        QTest::newRow("row past 1048576") << "y.xlsx"
                                          << QByteArray("zip:<row r='1'><c r='A1048577'><v>1</v></c></row>")
                                          << "the cell reference \"A1048577\" is not valid";
        // The stored <v> value only takes a dot decimal, so "1,5" is refused with the cell named.
        QTest::newRow("bad number") << "n.xlsx" << QByteArray("zip:<row r='1'><c r='A1'><v>1,5</v></c></row>")
                                    << "cell A1";
        // The <v> is never closed before </c>, so the XML is malformed and the package counts as
        // damaged.
        QTest::newRow("damaged xml") << "x.xlsx" << QByteArray("zip:<row r='1'><c r='A1'><v>1</c></row>")
                                     << "damaged";
        // 65 nested <b> elements inside the text go deeper than the reader allows.
        QTest::newRow("nested deeper than any workbook")
            << "deep.xlsx"
            << QByteArray("zip:<row r='1'><c r='A1' t='inlineStr'><is><t>") + QByteArray("<b>").repeated(65)
                   + QByteArray("</b>").repeated(65) + "</t></is></c></row>"
            << "nested deeper than in any workbook";
        // 100000 levels inside a value must get the same refusal as the shallower nesting inside a
        // text.
        QTest::newRow("value nested deeper than any workbook")
            << "deepv.xlsx" << QByteArray("zip:<row r='1'><c r='A1'><v>") + QByteArray("<b>").repeated(100000)
                   + QByteArray("</b>").repeated(100000) + "</v></c></row>"
            << "nested deeper than in any workbook";
        QTest::newRow("non-ASCII column letter")
            << "e.xlsx" << QByteArray("zip:<row r='6'><c r='E\xC3\x89" "6'><v>1</v></c></row>")
            << QString::fromUtf8("the cell reference \"E\xC3\x89" "6\" is not valid");
        // "fifo" and "folder" are sentinels; the reader must name the kind of file that is not a
        // regular file.
        QTest::newRow("named pipe") << "pipe.xlsx" << QByteArray("fifo") << "is not a regular file (it is a named pipe)";
        QTest::newRow("folder") << "folder.xlsx" << QByteArray("folder") << "is not a regular file (it is a folder)";
    }

    void refusesWhatItCannotRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The part after "zip:" is the Data sheet's row XML.
        if (content.startsWith("zip:")) {
            QVERIFY(writeZip(path, twoSheetBook(content.mid(4), kShared)));
        } else if (content == "zip-cut") {
            QVERIFY(writeZip(path, twoSheetBook("<row/>", kShared)));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Halving the file removes the end of the archive, where a zip keeps its central
            // directory, so the package is damaged.
            QVERIFY(f.resize(f.size() / 2));
        } else if (content == "fifo") {
            // mkfifo makes a named pipe at the path, owner-only read and write; this is POSIX
            // only.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (content == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        CellGrid g;
        // The grid starts with one number so that the check below proves a failed read leaves it
        // with no rows.
        g.set(0, 0, {WorkbookCell::Kind::Number, 1, {}});
        QString error;
        QVERIFY(!ReadWorkbook(path, g, &error));
        // Each refusal must name the file and contain the row's expected phrase.
        QVERIFY2(error.contains(name) && error.contains(why), qPrintable(error));
        QCOMPARE(g.rowCount(), 0);
    }

    // A formula with an empty value (as openpyxl writes every formula) is a formula without
    // a saved value: an empty cell the import can tell apart; an empty value alone is empty.
    void formulaWithoutValue()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.xlsx");
        // D2 holds 12, F2 a formula with an empty <v>, G2 a formula with its saved 36, and H2 an
        // empty <v> with no formula.
        QVERIFY(writeZip(path, twoSheetBook("<row r='2'><c r='D2'><v>12</v></c><c r='F2'><f>D2*2</f><v></v></c>"
                                            "<c r='G2'><f>D2*3</f><v>36</v></c><c r='H2'><v></v></c></row>",
                                            kShared)));
        CellGrid g;
        QString why;
        QVERIFY2(ReadWorkbook(path, g, &why), qPrintable(why));
        // (1,5) is F2. It reads as empty, but the grid still marks it as a formula without value.
        QVERIFY(g.cell(1, 5).isEmpty() && g.isFormulaWithoutValue(1, 5));
        QCOMPARE(g.cell(1, 6).number, 36.0);
        QVERIFY(!g.isFormulaWithoutValue(1, 6));
        QVERIFY(g.cell(1, 7).isEmpty() && !g.isFormulaWithoutValue(1, 7));
        double v = 0;
        // Even with 0.0 rather than std::nullopt as the sixth argument, F2 is refused and the
        // message tells it from an empty cell.
        QVERIFY(!StoredNumberAt(g, 1, 5, "f.xlsx", '.', 0.0, v, &why));
        QVERIFY2(why.contains("cell F2 holds a formula saved without its value"), qPrintable(why));
        // With std::nullopt, the plain empty H2 is refused as empty.
        QVERIFY(!StoredNumberAt(g, 1, 7, "f.xlsx", '.', std::nullopt, v, &why));
        QVERIFY2(why.contains("cell H2 is empty"), qPrintable(why));
    }

    void readsNumbersOnlyWhereTheyAreNumbers()
    {
        using K = WorkbookCell::Kind;
        // want holds the number CellNumber must return for the given decimal character; an empty
        // optional means the cell is not a number.
        struct Case {
            WorkbookCell cell;
            QChar decimal;
            std::optional<double> want;
        } cases[] = {
            {{K::Number, 12.5, {}}, '.', 12.5},
            {{K::Text, 0, " 12.5 "}, '.', 12.5},
            {{K::Text, 0, " 1,5"}, ',', 1.5},
            {{K::Text, 0, "1.5"}, ',', 1.5},      // a dot is always a decimal point
            {{K::Text, 0, "1.234,5"}, ',', {}},   // no thousands separators
            {{K::Text, 0, "-3e2"}, '.', -300.0},
            {{K::Text, 0, "12abc"}, '.', {}},
            {{K::Text, 0, "inf"}, '.', {}},
            {{K::Text, 0, "1e400"}, '.', {}},
            {{K::Text, 0, "   "}, '.', {}},
            {{K::Boolean, 1, {}}, '.', {}},
            {{K::Error, 0, "#DIV/0!"}, '.', {}},
            {{}, '.', {}},
        };
        // Comparing optionals checks presence and value together: a number where none is wanted
        // fails just as a missing one does.
        for (const Case& c : cases)
            QVERIFY2(CellNumber(c.cell, c.decimal) == c.want, qPrintable(c.cell.text));
        // 0.1f widens to the double nearest that float, and CellText prints enough digits to give
        // back that exact double, so the float's error shows.
        QCOMPARE(CellText({K::Number, 0.1f, {}}), QStringLiteral("0.10000000149011612"));
        // 22.22 is printed in its shortest form that reads back as the same double.
        QCOMPARE(CellText({K::Number, 22.22, {}}), QStringLiteral("22.22"));
    }

    void namesCells()
    {
        // Rows and columns are zero-based: (1,5) is column F, row 2. After Z (25) the letters roll
        // over to AA (26) and AB (27).
        QCOMPARE(CellName(0, 0), QStringLiteral("A1"));
        QCOMPARE(CellName(1, 5), QStringLiteral("F2"));
        QCOMPARE(CellName(129, 11), QStringLiteral("L130"));
        QCOMPARE(CellName(0, 25), QStringLiteral("Z1"));
        QCOMPARE(CellName(0, 26), QStringLiteral("AA1"));
        QCOMPARE(CellName(9, 27), QStringLiteral("AB10"));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "test_workbookreader.moc"
