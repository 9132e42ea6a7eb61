// The report page templates: the shipped data-print template, the refusal of damaged
// ones (file, line and cause in the message), the sheet model's page copies and looks,
// and number formats in the user's locale.
#include "printing/sheet/reportrender.h"
#include "printing/sheet/reportsheetmodel.h"
#include "printing/sheet/reporttemplate.h"
#include "platform/appfolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests the parser and loader of report page templates, the sheet model built from them, and the
// number formatting used both on screen and in saved workbooks. Templates come either from the
// shipped data-print file or from short texts passed through Parse under the name T.dvt. Refusal
// cases check that the message names the file and part of the cause, and that the target template
// is left untouched. Locale cases set the default QLocale around a single call and restore it
// before comparing, and the workbook cases save a real xlsx file and read it back with unzip.
const QString kShipped = QStringLiteral(DUVALON_SOURCE_DIR "/data/DVLON_DT.dvt");

// Parses text under the name T.dvt, logs any error as a warning and returns the template either
// way, so a broken text shows up both in the log and in later checks.
ReportTemplate Parse(const QString& text)
{
    ReportTemplate t;
    QString error;
    if (!ParseReportTemplate(text, QStringLiteral("T.dvt"), t, &error))
        qWarning("%s", qPrintable(error));
    return t;
}

} // namespace

class TestReportTemplate : public QObject
{
    Q_OBJECT
private slots:
    void shippedDataTemplateReads()
    {
        ReportTemplate t;
        QString error;
        QVERIFY2(LoadReportTemplate(kShipped, t, &error), qPrintable(error));
        QCOMPARE(t.name, QStringLiteral("DVLON_DT"));
        QCOMPARE(t.rows, 35);
        QCOMPARE(t.columns, 48);
        QVERIFY(t.landscape);
        // The cells the data print writes are not hidden inside a merge.
        for (int col : {1, 2, 6, 11, 14, 15, 16, 20, 22, 29, 33, 35, 39, 41, 48})
            for (int row : {17, 32}) {
                // mergeAt returns null outside any merge; inside one, only its top-left cell is
                // allowed. Each listed column is checked on rows 17 and 32.
                const TemplateRange* m = t.mergeAt(row, col);
                QVERIFY2(!m || (m->firstRow == row && m->firstCol == col), qPrintable(QStringLiteral("%1,%2").arg(row).arg(col)));
            }
        // The same rule for single header cells, given as row and column pairs.
        for (auto [row, col] : {std::pair{1, 1}, {4, 1}, {6, 1}, {8, 28}, {9, 28}, {11, 28}, {13, 28}, {9, 29}, {12, 29}}) {
            const TemplateRange* m = t.mergeAt(row, col);
            QVERIFY(!m || (m->firstRow == row && m->firstCol == col));
        }
        // The free fittings' headings carry their units.
        QStringList texts;
        for (const auto& f : t.texts)
            texts << f.text;
        QVERIFY(texts.contains(QStringLiteral("Other loss [mm WC]")));
        QVERIFY(texts.contains(QStringLiteral("Other loss [eq. m]")));
        QVERIFY(texts.contains(QStringLiteral("Length [m]")));
        // Column 6 on row 17 carries a two-decimal format and a thin right border.
        QCOMPARE(t.look(17, 6).numberFormat, QStringLiteral("0.00"));
        QCOMPARE(t.look(17, 6).right, CellFormat::Border::Thin);
        QCOMPARE(t.look(32, 1).bottom, CellFormat::Border::Medium); // the table's frame
    }

    void aFreshProgramFolderIsSeededWithTheTemplates()
    {
        QTemporaryDir from, to;
        // Returns true only when the file opened and every byte was written.
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(write(from.filePath(QStringLiteral("Shipped.lst")), "0001.RPT\n"));
        QVERIFY(write(from.filePath(QStringLiteral("0001.RPT")), QByteArray(146, ' ')));
        QVERIFY(QFile::copy(kShipped, from.filePath(QStringLiteral("DVLON_DT.dvt"))));
        // The target already holds a DVLON_RS.dvt whose content differs from the one in the source
        // folder.
        QVERIFY(write(to.filePath(QStringLiteral("DVLON_RS.dvt")), "kept"));
        QVERIFY(write(from.filePath(QStringLiteral("DVLON_RS.dvt")), "shipped"));
        // Copies from the first folder into the second and lists the names it copied.
        const SeedReport seeded = SeedProgramFolder(from.path(), to.path());
        QVERIFY(seeded.copied.contains(QStringLiteral("DVLON_DT.dvt")));
        QVERIFY(!seeded.copied.contains(QStringLiteral("DVLON_RS.dvt"))); // never over a file
        ReportTemplate t;
        // The copied template loads, so it arrived complete.
        QVERIFY(LoadReportTemplate(to.filePath(QStringLiteral("DVLON_DT.dvt")), t));
    }

    void damagedTemplatesAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says");
        const QString head = QStringLiteral("template X\nrows 4\ncolumns 3\n");
        QTest::newRow("empty") << QString() << QStringLiteral("is empty");
        QTest::newRow("no name") << QStringLiteral("rows 4\n") << QStringLiteral("line 1");
        QTest::newRow("no page size") << QStringLiteral("template X\n") << QStringLiteral("\"rows\" and \"columns\"");
        QTest::newRow("cell before the page") << QStringLiteral("template X\ntext A1 \"a\"\n") << QStringLiteral("line 2");
        // D is the fourth column of a page with three columns.
        QTest::newRow("cell outside the page") << head + QStringLiteral("text D1 \"a\"\n") << QStringLiteral("line 4");
        // A5 lies below the page's four rows.
        QTest::newRow("range outside") << head + QStringLiteral("merge A1:A5\n") << QStringLiteral("does not lie within");
        QTest::newRow("unknown statement") << head + QStringLiteral("colour A1 red\n") << QStringLiteral("not a template statement");
        QTest::newRow("unknown look") << head + QStringLiteral("apply A1 bold\n") << QStringLiteral("not defined above");
        QTest::newRow("bad property") << head + QStringLiteral("look a sparkle\n") << QStringLiteral("not a property");
        QTest::newRow("bad colour") << head + QStringLiteral("look a fill=red\n") << QStringLiteral("not a colour");
        QTest::newRow("bad size") << head + QStringLiteral("look a size=x\n") << QStringLiteral("not a number");
        QTest::newRow("negative width") << head + QStringLiteral("width A -2\n") << QStringLiteral("not a number");
        QTest::newRow("open quote") << head + QStringLiteral("text A1 \"abc\n") << QStringLiteral("not closed");
        // The two merges share cell B2.
        QTest::newRow("overlapping merges") << head + QStringLiteral("merge A1:B2\nmerge B2:C3\n") << QStringLiteral("overlaps");
        QTest::newRow("rows twice") << head + QStringLiteral("rows 5\n") << QStringLiteral("given twice");
        // Refused by the count of its looks before anything is built (20,000 looks took minutes).
        QString many = head;
        // Each look has its own name, l0 to l19999, and the sizes cycle from 6 to 55.
        for (int i = 0; i < 20000; ++i)
            many += QStringLiteral("look l%1 size=%2\n").arg(i).arg(6 + i % 50);
        QTest::newRow("20,000 looks") << many << QStringLiteral("it defines 20000 looks, more than the 500");
        // Fewer named looks, but frames that make each row's cells look different.
        QString frames = QStringLiteral("template X\nrows 500\ncolumns 4\n");
        // Each row has its own size, rising by 0.05 per row, so no two rows share a look, and the
        // thin and medium frames give each row's cells different borders.
        for (int i = 0; i < 500; ++i)
            frames += QStringLiteral("look l%1 size=%2 bold\napply A%3:D%3 l%1\nframe A%3:D%3 thin\nframe B%3:C%3 medium\n")
                          .arg(i)
                          .arg(6 + i * 0.05)
                          .arg(i + 1);
        // 500 named looks stay within the limit of 500, so it is the combined looks that get this
        // template refused.
        QTest::newRow("frames of too many looks") << frames << QStringLiteral("more than 2000 different looks");
    }
    void damagedTemplatesAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, says);
        ReportTemplate t;
        // A name set beforehand shows that a refused parse leaves the template as it was.
        t.name = QStringLiteral("kept");
        QString error;
        QVERIFY(!ParseReportTemplate(text, QStringLiteral("T.dvt"), t, &error));
        // The message must name the file in quotes as well as give the cause.
        QVERIFY2(error.contains(says) && error.contains(QStringLiteral("\"T.dvt\"")), qPrintable(error));
        QCOMPARE(t.name, QStringLiteral("kept")); // unchanged
    }

    void binaryOrMissingFileIsRefused()
    {
        QTemporaryDir dir;
        ReportTemplate t;
        QString error;
        // A file that does not exist.
        QVERIFY(!LoadReportTemplate(dir.filePath(QStringLiteral("none.dvt")), t, &error));
        QVERIFY(error.contains(QStringLiteral("cannot be read")));
        QFile f(dir.filePath(QStringLiteral("bin.dvt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The explicit length 14 covers the 11 bytes of "template X\n" plus a zero byte and two
        // more bytes; without it, construction from a C string would stop at the zero byte.
        f.write(QByteArray("template X\n\0\xff\xfe", 14));
        f.close();
        QVERIFY(!LoadReportTemplate(f.fileName(), t, &error));
        QVERIFY(error.contains(QStringLiteral("not UTF-8 text")));
    }

    void looksFramesAndMerges()
    {
        // Look b takes a's settings and adds italic and a thin border. A1:C2 gets a and row 3 gets
        // b, the frame draws a thick outline around A1:C4, mergerows joins A:B on rows 3 and 4
        // separately, and B1 holds text with escaped quotes.
        const ReportTemplate t = Parse(QStringLiteral(
            "template X\nrows 4\ncolumns 3\n"
            "look a font=\"Liberation Serif\" size=9 bold fill=#DCE6F1 format=\"#,##0.0\" align=right\n"
            "look b based=a italic border=thin\n"
            "apply A1:C2 a\napply 3:3 b\nframe A1:C4 thick\nmergerows A3:B4\n"
            "text B1 \"say \\\"hi\\\"\" b\nwidth A:B 3\nheight 2 20\n"));
        QCOMPARE(t.look(1, 1).fontName, QStringLiteral("Liberation Serif"));
        // The frame draws only the outer edge: row 1 gets a thick top, but its bottom lies inside
        // the frame and has no border.
        QCOMPARE(t.look(1, 1).top, CellFormat::Border::Thick);
        QCOMPARE(t.look(1, 1).bottom, CellFormat::Border::None);
        QCOMPARE(t.look(1, 2).italic, true);      // the text's look
        QCOMPARE(t.look(3, 2).bold, true);        // based on a
        QCOMPARE(t.look(3, 2).left, CellFormat::Border::Thin);
        QCOMPARE(t.look(4, 3).right, CellFormat::Border::Thick);
        // Row 4 has no look applied, so it has no fill.
        QCOMPARE(t.look(4, 2).fill.isValid(), false);
        // mergerows makes one merge per row, so there are two.
        QCOMPARE(t.merges.size(), 2);
        QVERIFY(t.mergeAt(4, 2) && t.mergeAt(4, 2)->firstRow == 4 && t.mergeAt(4, 2)->firstCol == 1);
        QCOMPARE(t.texts.front().text, QStringLiteral("say \"hi\""));
        // Column C keeps the default width of 8.43.
        QCOMPARE(t.columnWidths, (QVector<double>{3, 3, 8.43}));
        // Heights are indexed from 0, so index 1 is row 2.
        QCOMPARE(t.rowHeights.at(1), 20.0);
    }

    void pageCopiesCarryValuesLooksAndBreaks()
    {
        // A page of three rows and two columns with a heading, a number look on B2 and a merge on
        // row 3.
        ReportSheetModel m(Parse(QStringLiteral("template X\nrows 3\ncolumns 2\nlook n format=\"0.000\"\n"
                                                "apply B2 n\ntext A1 \"Head\"\nmerge A3:B3\n")));
        m.setText(2, 1, QStringLiteral("'001/COM"));
        m.setNumber(2, 2, 1.5);
        // After copies 1 and 2, the pages start at rows 4 and 7.
        m.copyFirstPageTo(1);
        m.copyFirstPageTo(2);
        // Written after the copies, so only the first page changes.
        m.setText(2, 1, QStringLiteral("written after the copies"));
        m.setNumber(5, 2, 7);
        // Clears the heading copied onto page 2.
        m.clearCell(4, 1);
        m.setNumber(1, 9, 1); // outside the columns
        QCOMPARE(m.pageCount(), 3);
        // Each break is the first row of a later page.
        QCOMPARE(m.pageBreaks(), (QVector<int>{4, 7}));
        QCOMPARE(m.value(7, 1).toString(), QStringLiteral("Head"));
        QCOMPARE(m.value(4, 1).isValid(), false);
        QCOMPARE(m.value(8, 1).toString(), QStringLiteral("001/COM")); // the apostrophe only marks text
        QCOMPARE(m.value(8, 2).toDouble(), 1.5);
        QCOMPARE(m.value(5, 2).toDouble(), 7.0);
        QCOMPARE(m.look(8, 2).numberFormat, QStringLiteral("0.000"));
        TemplateRange r;
        QVERIFY(m.mergeAt(9, 2, &r));
        // The merge A3:B3 appears on row 9, which is row 3 of the third page.
        QCOMPARE(r, (TemplateRange{9, 1, 9, 2}));
        // Only the write to column 9 was counted as ignored.
        QCOMPARE(m.ignoredWrites(), 1);
        m.setText(11, 1, QStringLiteral("below the copies"));
        // Row 11 falls on a fourth page, so writing there adds one page.
        QCOMPARE(m.pageCount(), 4);
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped") << "en_US" << 12345.67 << "#,##0.0" << "12,345.7";
        QTest::newRow("grouped de") << "de_DE" << 12345.67 << "#,##0.0" << "12.345,7";
        QTest::newRow("three decimals") << "en_US" << 1234.5 << "0.000" << "1234.500";
        QTest::newRow("three decimals de") << "de_DE" << 0.25 << "0.000" << "0,250";
        // 2.5 with no decimals rounds up to 3.
        QTest::newRow("whole") << "en_US" << 2.5 << "0" << "3";
        // A value that rounds to zero shows no minus sign.
        QTest::newRow("negative zero") << "en_US" << -0.01 << "0.0" << "0.0";
        QTest::newRow("general whole") << "en_US" << 12000.0 << "General" << "12000";
        QTest::newRow("general fraction") << "de_DE" << -10.5 << "" << "-10,5";
        QTest::newRow("percent") << "en_US" << 0.125 << "0.0%" << "12.5%";
        // A format that is not handled shows the plain number.
        QTest::newRow("unknown format") << "en_US" << 1.5 << "mm:ss" << "1.5";
        // A whole number grouped once would read two ways ("12,500" is 12.5 where "," is the
        // decimal point): shown plain, as the program shows every figure; grouped twice or with
        // its decimals it reads one way and keeps its grouping.
        QTest::newRow("whole, grouped once") << "en_US" << 12500.0 << "#,##0" << "12500";
        QTest::newRow("whole, grouped once de") << "de_DE" << 12500.0 << "#,##0" << "12500";
        QTest::newRow("whole, four digits") << "en_US" << 1500.4 << "#,##0" << "1500";
        QTest::newRow("whole, negative") << "de_DE" << -2250.0 << "#,##0" << "-2250";
        QTest::newRow("whole, with a text") << "en_US" << 12500.0 << "#,##0\" kg\"" << "12500 kg";
        // Rounding first gives 1000000, which is grouped twice and so keeps its separators.
        QTest::newRow("whole, rounds to seven digits") << "en_US" << 999999.6 << "#,##0" << "1,000,000";
        QTest::newRow("whole, grouped twice") << "en_US" << 1234567.0 << "#,##0" << "1,234,567";
        QTest::newRow("whole, below a thousand") << "en_US" << 999.0 << "#,##0" << "999";
        // The French group separator is the narrow no-break space U+202F.
        QTest::newRow("whole, grouped by a space") << "fr_FR" << 12500.0 << "#,##0" << QStringLiteral("12\u202F500");
        QTest::newRow("decimals keep the grouping") << "en_US" << 12500.0 << "#,##0.0" << "12,500.0";
    }
    void numberFormats()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        // Saved and restored before the compare, so a failure does not leave later rows running
        // under this locale.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString got = FormatCellNumber(value, format);
        QLocale::setDefault(before);
        QCOMPARE(got, shown);
    }

    // The saved workbook keeps a number cell a number; only a whole-number format that groups
    // thousands shows its digits plain there (the spreadsheet would group 12500 as "12,500").
    void workbookFormatOfAWholeGroupedNumber_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("saved");
        QTest::newRow("whole grouped") << "#,##0" << "0";
        // Grouping is dropped from the number part, while the quoted texts stay as they are.
        QTest::newRow("with texts") << "\"< \"#,##0\" kg\"" << "\"< \"0\" kg\"";
        // Each section of the format loses its grouping.
        QTest::newRow("negative part") << "#,##0;-#,##0" << "0;-0";
        QTest::newRow("decimals") << "#,##0.0" << "#,##0.0";
        QTest::newRow("plain") << "0" << "0";
        QTest::newRow("general") << "General" << "General";
        QTest::newRow("none") << "" << "";
    }
    void workbookFormatOfAWholeGroupedNumber()
    {
        QFETCH(QString, format);
        QFETCH(QString, saved);
        QCOMPARE(WorkbookNumberFormat(format), saved);
    }

    void savedWorkbookShowsAWholeNumberPlain()
    {
        // A1 uses the whole-number grouped format and B1 the grouped one with two decimals.
        ReportSheetModel m(Parse(QStringLiteral("template X\nrows 2\ncolumns 2\nlook n format=\"#,##0\"\n"
                                                "look w format=\"#,##0.00\"\napply A1 n\napply B1 w\n")));
        m.setNumber(1, 1, 12500);
        m.setNumber(1, 2, 12500.25);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("X.xlsx"));
        QString error;
        // Saved before the unzip check, so the save itself is still tested when the rest is
        // skipped.
        QVERIFY2(SaveReportWorkbook(m, path, &error), qPrintable(error));
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (unzip.isEmpty())
            QSKIP("unzip is not installed");
        const auto part = [&](const char* name) {
            QProcess p;
            // -p prints one member of the archive to standard output.
            p.start(unzip, {QStringLiteral("-p"), path, QString::fromLatin1(name)});
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const QString sheet = part("xl/worksheets/sheet1.xml");
        const QString styles = part("xl/styles.xml");
        // Both cells numbers (no text type), with their values.
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A1\" s=\"\\d+\"><v>12500</v></c>"))),
                 qPrintable(sheet));
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B1\" s=\"\\d+\"><v>12500.25</v></c>"))),
                 qPrintable(sheet));
        // The whole number's format has no grouping; the one with decimals keeps its own.
        QVERIFY2(styles.contains(QStringLiteral("formatCode=\"0\"")), qPrintable(styles));
        // The grouped whole-number format must not appear anywhere among the styles.
        QVERIFY2(!styles.contains(QStringLiteral("formatCode=\"#,##0\"")), qPrintable(styles));
        QVERIFY2(styles.contains(QStringLiteral("formatCode=\"#,##0.00\"")), qPrintable(styles));
    }
};

// No QApplication is needed here, so the tests run under the GUI-less main.
QTEST_GUILESS_MAIN(TestReportTemplate)
#include "test_reporttemplate.moc"
