// The results print end to end: a calculated network printed through the common print run
// with the shipped template onto a PDF printer; the PDF's pages and texts.
#include "engine/calculate.h"
#include "engine/engineui.h"
#include "common/workbook/workbookreader.h"
#include "engine/enginefixtures.h"
#include "platform/codepage.h"
#include "printing/core/clientlist.h"
#include "printing/reportrun.h"
#include "printing/resultsprint.h"
#include "printing/sheet/reporttemplate.h"
#include "project/sectionfile.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The template paths point into the source tree, and each test copies what it needs into its
// temporary program folder, because the print run reads its templates from there.
const QString kTemplateSource = QStringLiteral(DUVALON_SOURCE_DIR "/data/DVLON_RS.dvt");
const QString kDataTemplateSource = QStringLiteral(DUVALON_SOURCE_DIR "/data/DVLON_DT.dvt");

// Returns the SHA-256 of the file's whole contents, or an empty array if the file cannot be
// opened.
QByteArray Checksum(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Waits up to 60 seconds and returns only standard output, decoded as UTF-8. The exit code is
// never looked at, so a tool that fails gives empty or partial text, and the caller's contains
// checks then fail.
QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestResultsPdf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shippedTemplateHasTheResultsPage();
    void calculatedNetworkToPdf();
    void namesWholeInTheSavedWorkbooks();
};

// The print writes into the template's cells by position, so the template's page height must equal
// the rows the filler plans per page. It must also be portrait and at least 8 columns wide, since
// section rows use columns 1 to 8.
void TestResultsPdf::shippedTemplateHasTheResultsPage()
{
    ReportTemplate t;
    QString error;
    QVERIFY2(LoadReportTemplate(kTemplateSource, t, &error), qPrintable(error));
    QCOMPARE(t.rows, ResultsFiller::RowsPerPage);
    QVERIFY(t.columns >= 8);
    QVERIFY(!t.landscape);
    // The cells the print writes: none holds a fixed text, none is hidden inside a merge
    // that begins in another cell.
    QList<QPair<int, int>> written = {{1, 1}, {4, 1}, {6, 1}, {13, 4}, {15, 1}, {17, 1}, {18, 1}, {8, 7}};
    // Rows 9 to 12 carry the header's figures in column 7 and their unit labels in column 8.
    for (int row = 9; row <= 12; ++row)
        written << qMakePair(row, 7) << qMakePair(row, 8);
    // Rows 23 to 55 are the 33 section rows of a page.
    for (int row = 23; row <= 55; ++row)
        for (int col = 1; col <= 8; ++col)
            written << qMakePair(row, col);
    for (const auto& [row, col] : written) {
        const QString where = QStringLiteral("%1,%2").arg(row).arg(col);
        for (const auto& fixed : t.texts)
            QVERIFY2(fixed.row != row || fixed.col != col, qPrintable(where));
        // A merge may only start at a written cell; a written cell lying inside a merge that
        // starts elsewhere would not be seen.
        if (const TemplateRange* m = t.mergeAt(row, col))
            QVERIFY2(m->firstRow == row && m->firstCol == col, qPrintable(where));
    }
}

void TestResultsPdf::calculatedNetworkToPdf()
{
    // Both tools are needed to read the PDF back, so without them the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");
    TempProgramFolder folder;
    MessageCapture messages;
    QVERIFY(QFile::copy(kTemplateSource, folder.file(QStringLiteral("DVLON_RS.dvt"))));
    enginefx::Project p;
    // The fifth value of section 2 is the 12 m length checked in cell C24 further down.
    p.Suction = {{1, "COM"}, {2, "1", 5, true, 12}, {3, "1", 4, true, 8}};
    QVERIFY(enginefx::writeProgramFolder(folder, p));
    ProjectState st = enginefx::stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    // The calculation must finish with status 0; otherwise its messages and error lines become the
    // failure text.
    QVERIFY2(st.StatusCode == 0, qPrintable((ui.Messages + ui.ErrorLines).join('\n')));
    QVector<SectionRecord> work;
    // The work file the calculation left supplies the section names and tubes the PDF must show.
    QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), work));

    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    const QString path = folder.file(QStringLiteral("results.pdf"));
    pdf.setOutputFileName(path);
    PrintJob job;
    // Kind 2 is the results print; kind 1 gives the data workbook, as in the table in the last
    // test.
    job.printKind = 2;
    job.mode = PrintMode::Print;
    job.printer = &pdf;
    ClientChoice choice;
    choice.SelectedClient = QStringLiteral("Eleni Markou");
    // The print dialog's road and the routine's own name give the same print.
    ReportPrintRun run(st, choice);
    QVERIFY(run.run(job));
    // A clean print raises no message box; any box, or the captured events, are reported on
    // failure.
    QVERIFY2(messages.boxes().isEmpty(), qPrintable(messages.events().join('\n')));

    // This small network prints on exactly four pages, the same count the save message reports
    // below.
    QVERIFY(Run(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))));
    // -layout keeps the table's columns on their lines, and "-" sends the text to standard output.
    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QStringList wanted = {QStringLiteral("Project Manager : Eleni Markou"),
                          QStringLiteral("PRESENTING RESULTS, FOR SUCTION LINES"),
                          QStringLiteral("PRESENTING RESULTS, FOR LIQUID LINES (PROTECTION AGAINST LIQUID HAMMER)"),
                          QStringLiteral("Liquid Line, between CONDENSER and RECEIVER : ") + work[0].CondRecNomi.trimmed(),
                          QStringLiteral("page 4 of 4")};
    for (const SectionRecord& r : work)
        wanted << r.SectionName.trimmed() << r.NomiDiameter.trimmed();
    for (const QString& want : wanted)
        QVERIFY2(text.contains(want), qPrintable(want));
    // The apostrophe that marks a section name as text in the sheet must not reach the printed
    // page.
    QVERIFY(!text.contains(QLatin1Char('\'')));

    // A second run through the routine's own name, saved as the protected workbook.
    job.mode = PrintMode::SaveCopy;
    // SaveCopy writes a workbook to saveTarget instead of painting, so no printer is given.
    job.printer = nullptr;
    job.saveTarget = folder.file(QStringLiteral("ASCII/results_DVR.xlsx"));
    const QByteArray templateBefore = Checksum(folder.file(QStringLiteral("DVLON_RS.dvt")));
    QVERIFY(PrintResultsSheet(job, st, choice));
    // The save confirmation must be the only box; it names the target with native separators.
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes().front().text,
             QStringLiteral("... The < Microsoft Excel > File was written ...\n< %1 >\n... the results, 4 pages ...")
                 .arg(QDir::toNativeSeparators(job.saveTarget)));
    // Saving a copy must leave the program folder's template byte for byte unchanged.
    QCOMPARE(Checksum(folder.file(QStringLiteral("DVLON_RS.dvt"))), templateBefore);
    // An .xlsx file is a zip archive, so unzip -p can print single parts, the sheet XML and its
    // shared strings. Without unzip these checks are skipped.
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        const QString sheet = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), job.saveTarget, QStringLiteral("xl/worksheets/sheet1.xml")});
        const QString strings = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), job.saveTarget, QStringLiteral("xl/sharedStrings.xml")});
        QVERIFY(sheet.contains(QStringLiteral("<sheetProtection")));
        QVERIFY(strings.contains(QStringLiteral("(PROTECTION AGAINST LIQUID HAMMER)")));
        // Lengths are numbers: section 2's 12 m in column C of row 24.
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C24\"[^>]*><v>12</v>"))));
        // Every number as the print wrote it: a charge of 524.69 g is 524.69, never 524.6900000000001.
        static const QRegularExpression number(QStringLiteral("<c r=\"(\\w+)\"(?: s=\"\\d+\")?><v>([^<]*)</v>"));
        int numbers = 0;
        for (auto it = number.globalMatch(sheet); it.hasNext(); ++numbers) {
            const QRegularExpressionMatch m = it.next();
            // The printed text must survive a round trip through 15 significant digits. "524.69"
            // reads back as 524.69 and prints as "524.69", but "524.6900000000001" would print as
            // "524.69" and fail.
            QVERIFY2(QString::number(m.captured(2).toDouble(), 'g', 15) == m.captured(2),
                     qPrintable(m.captured(1) + QStringLiteral(" holds ") + m.captured(2)));
        }
        // More than ten matches shows that the loop checked real numeric cells.
        QVERIFY(numbers > 10);
    }

    // Setting the variable renders the PDF as PNG images at 110 dpi, named with the prefix
    // resultsprint. The tool's result is ignored.
    if (const QByteArray grabs = qgetenv("DUVALON_GRAB_DIR"); !grabs.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), path,
                                                       QString::fromLocal8Bit(grabs) + QStringLiteral("/resultsprint")});
}

// A tube system and a project title written by another program, a NUL and a byte code page
// 1253 leaves undefined in each: the saved workbooks of the results and of the data hold
// them whole, shown as the messages show them ("\x00", "\x81"), never cut at the NUL.
void TestResultsPdf::namesWholeInTheSavedWorkbooks()
{
    TempProgramFolder folder;
    MessageCapture messages;
    QVERIFY(QFile::copy(kTemplateSource, folder.file(QStringLiteral("DVLON_RS.dvt"))));
    QVERIFY(QFile::copy(kDataTemplateSource, folder.file(QStringLiteral("DVLON_DT.dvt"))));
    // The explicit sizes of 21 and 14 bytes keep the embedded NUL and the bytes after it, which a
    // plain literal would cut off.
    const QString system = DecodeCp1253(QByteArray("COPPER TYPE L \x81X\0 END", 21));
    const QString title = DecodeCp1253(QByteArray("COLD ROOM\0 B \xFF", 14));
    // 21 characters from 21 bytes: each byte decoded to exactly one character and nothing was
    // dropped.
    QCOMPARE(system.size(), 21);
    enginefx::Project p;
    p.Suction = {{1, "COM"}, {2, "1", 5, true, 12}, {3, "1", 4, true, 8}};
    QVector<TubeRecord> tubes = enginefx::fourTubes();
    // The tube table and the section records both carry the same name, so whichever one a print
    // reads, the name is the same.
    for (TubeRecord& t : tubes)
        t.PipeType = system;
    QVERIFY(enginefx::writeProgramFolder(folder, p, tubes));
    QVector<SectionRecord> work = enginefx::workRecords(p);
    for (SectionRecord& r : work) {
        r.PipeType = system;
        r.Thema = title;
    }
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), work));
    ProjectState st = enginefx::stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QVERIFY2(st.StatusCode == 0, qPrintable((ui.Messages + ui.ErrorLines).join('\n')));

    const QString shownSystem = QStringLiteral("COPPER TYPE L \\x81X\\x00 END");
    const QString shownTitle = QStringLiteral("COLD ROOM\\x00 B \\xFF");
    // VisibleText turns the NUL and the undefined byte into escapes, the same form the workbooks
    // must hold.
    QCOMPARE(VisibleText(system), shownSystem); // as a message names it
    ClientChoice choice;
    const struct {
        int kind;
        const char* file;
        int systemColumn; // the cell of the tube system's name in row 13
    } prints[] = {{2, "ASCII/NAMES_DVR.xlsx", 4}, {1, "ASCII/NAMES_DVD.xlsx", 28}};
    for (const auto& print : prints) {
        PrintJob job;
        job.printKind = qint16(print.kind);
        job.mode = PrintMode::SaveCopy;
        job.saveTarget = folder.file(QLatin1String(print.file));
        // A fresh run is built for each print kind, so nothing is carried over from the previous
        // save.
        ReportPrintRun run(st, choice);
        QVERIFY(run.run(job));
        CellGrid grid;
        QString error;
        QVERIFY2(ReadWorkbook(job.saveTarget, grid, &error), qPrintable(error));
        // The grid counts from zero: cell(3, 0) is the title at row 4, column 1, and cell(12, c -
        // 1) is row 13, column c.
        QCOMPARE(grid.cell(3, 0).text, shownTitle);
        QCOMPARE(grid.cell(12, print.systemColumn - 1).text, shownSystem);
    }
}

// Runs the three slots in their declared order under an application object created by QTest.
QTEST_MAIN(TestResultsPdf)
#include "test_resultspdf.moc"
