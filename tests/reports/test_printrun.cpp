// The common print run with the data print: the template check, the work file, the owner
// name, and the three endings through fake and real outputs (preview window, PDF through
// the printer road, the saved protected workbook), with failures reported to the user.
#include "printing/core/clientlist.h"
#include "printing/reportrun.h"
#include "printing/reports.h"
#include "printing/sheet/reportrender.h"
#include "printing/sheet/reporttemplate.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "reportfixtures.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Drives the data print from start to end against a temporary program folder that holds the
// template and a work file, and checks what PrintDataSheet, RunReport and ReportPrintRun return
// and report. Each test builds a Setup, which seeds the folder, shows a wait label on an owner
// widget and collects message boxes, then asks it for a PrintJob in one mode. FakeOutputs records
// preview and print calls, reads the copy settings the run puts on the printer and can make prints
// fail on demand, while its save still writes the real workbook. Runs without FakeOutputs go
// through a real QPrinter writing PDF, and the poppler and unzip tools inspect the resulting
// files.
const QString kTemplateSource = QStringLiteral(DUVALON_SOURCE_DIR "/data/DVLON_DT.dvt");

class FakeOutputs : public ReportOutputs
{
public:
    // Counts the call and records the sheet's page count and A1 text, so a test can check what
    // would have been shown.
    void preview(const ReportSheetModel& sheet, QWidget*) override
    {
        ++previews;
        look(sheet);
    }
    // Records the copy count and collate flag that the run set on the printer before any failure
    // is decided, so a retry shows up as a second entry in copies.
    bool print(const ReportSheetModel& sheet, QPrinter& printer, QString* error) override
    {
        copies << printer.copyCount();
        collated = printer.collateCopies();
        look(sheet);
        // failPrints is read and then lowered, so a value of 2 fails the first two calls and lets
        // the third one succeed.
        if (failPrints-- > 0) {
            *error = QStringLiteral("the printer is out of paper");
            return false;
        }
        return true;
    }
    // Records the target and then lets the base class write the workbook, so save tests still get
    // a real file on disk.
    bool save(const ReportSheetModel& sheet, const QString& path, QString* error) override
    {
        saved << path;
        look(sheet);
        return ReportOutputs::save(sheet, path, error);
    }
    // Keeps only the last sheet seen, so a test that runs several jobs through one object reads
    // the most recent one.
    void look(const ReportSheetModel& sheet)
    {
        pages = sheet.pageCount();
        a1 = sheet.value(1, 1).toString();
    }

    int previews = 0;
    QList<int> copies;
    bool collated = false;
    QStringList saved;
    // Number of upcoming print calls that fail with an out-of-paper error.
    int failPrints = 0;
    int pages = 0;
    QString a1;
};

// The data print, asking for one more try when printing fails.
class RetryingFiller : public ReportFiller
{
public:
    // Forwards every layout call to the data filler made from the project state, so
    // retryFailedPrintOnce is the only way it differs from the data print.
    explicit RetryingFiller(ProjectState& st) : m_inner(MakeDataFiller(st)) {}
    QString templateBase() const override { return m_inner->templateBase(); }
    QString copySuffix() const override { return m_inner->copySuffix(); }
    int rowsPerPage() const override { return m_inner->rowsPerPage(); }
    int extraPages(int n) const override { return m_inner->extraPages(n); }
    void writeHeader(ReportSheet& s, const SectionRecord& r, const QString& c) override { m_inner->writeHeader(s, r, c); }
    void writeRecord(ReportSheet& s, int i, int n, const SectionRecord& r) override { m_inner->writeRecord(s, i, n, r); }
    // When this is true, the run tries once more after a failed print, and failedPrintIsReported
    // shows that the second try asks for one copy.
    bool retryFailedPrintOnce() const override { return true; }

private:
    std::unique_ptr<ReportFiller> m_inner;
};

// SHA-256 of the whole file, or an empty array when the file cannot be opened; used to show that
// the template is left byte for byte unchanged.
QByteArray Checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Starts a tool, waits up to a minute and returns its standard output as UTF-8; a tool that does
// not start gives an empty string, so the callers' contains checks fail rather than pass.
QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPrintRun : public QObject
{
    Q_OBJECT

    // A program folder with the template and a work file of S suction sections.
    struct Setup
    {
        TempProgramFolder folder;
        ProjectState st;
        ClientChoice choice;
        QWidget owner;
        // Owned by owner as its Qt parent; the tests check after each run that the label is hidden
        // again.
        QLabel* wait = nullptr;
        // Collects the message boxes a run shows; tests that run several jobs on one Setup clear
        // it between runs.
        MessageCapture messages;

        // Copies the shipped template unless withTemplate is false, writes a work file of s
        // sections, and shows the wait label so that a run has something to hide when it ends.
        Setup(int s, bool withTemplate = true)
        {
            if (withTemplate)
                QFile::copy(kTemplateSource, folder.file(QStringLiteral("DVLON_DT.dvt")));
            WriteSectionFile(WorkFilePath(), MakeProject(s));
            wait = new QLabel(QStringLiteral("... Please, Wait ..."), &owner);
            wait->setObjectName(QStringLiteral("LblWait"));
            owner.show();
            wait->show();
        }
        // Print kind 1 is the kind every test here runs, and unknownPrintKindIsNotAvailable shows
        // that 0 is refused; callers then add the printer, the copies or the save target.
        PrintJob job(PrintMode mode)
        {
            PrintJob j;
            j.printKind = 1;
            j.mode = mode;
            j.owner = &owner;
            return j;
        }
    };

private slots:
    void templateMissingGivesOnlyTheMessage()
    {
        // Without a template, all three modes must stop with the same exact message, before any
        // output, any change to the client name, or the creation of any save folder.
        Setup s(2, false);
        s.st.ClientName = QStringLiteral("before");
        FakeOutputs out;
        for (PrintMode mode : {PrintMode::Preview, PrintMode::Print, PrintMode::SaveCopy}) {
            // Shown again on each pass because the previous run hid it.
            s.wait->show();
            s.messages.clear();
            PrintJob job = s.job(mode);
            job.saveTarget = s.folder.file(QStringLiteral("ASCII/X_DVD.xlsx"));
            QVERIFY(!PrintDataSheet(job, s.st, s.choice, &out));
            QCOMPARE(s.messages.boxes().size(), 1);
            QCOMPARE(s.messages.boxes().front().text, QStringLiteral("... A basic file is missing ..."));
            QCOMPARE(s.messages.boxes().front().title, QStringLiteral("PRINTING - through Microsoft Excel - IS NOT POSSIBLE"));
            QCOMPARE(s.messages.boxes().front().style, 48);
            QVERIFY(!s.wait->isVisible());
        }
        // The sum of the three counts is zero only if no mode reached any output.
        QCOMPARE(out.previews + int(out.copies.size()) + int(out.saved.size()), 0);
        QCOMPARE(s.st.ClientName, QStringLiteral("before"));
        // The save target's folder is not created when the run stops at the template check.
        QVERIFY(!QFileInfo::exists(s.folder.file(QStringLiteral("ASCII"))));
    }

    void badInputsAreReportedAndNothingIsWritten_data()
    {
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<bool>("workFile");
        QTest::addColumn<QString>("says");
        // Each row spoils one input and gives part of the expected message: a merge reaching row
        // 99 on a page of 35 rows, a page 57 rows high where the report needs 35, and a work file
        // that was deleted.
        QTest::newRow("damaged template") << QByteArray("template DVLON_DT\nrows 35\ncolumns 48\nmerge A1:A99\n") << true
                                          << "DVLON_DT.dvt\" is damaged (line 4)";
        QTest::newRow("wrong page height") << QByteArray("template DVLON_DT\nrows 57\ncolumns 48\n") << true
                                           << "the report needs 35";
        QTest::newRow("no work file") << QByteArray() << false << "work file cannot be read";
    }
    void badInputsAreReportedAndNothingIsWritten()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(bool, workFile);
        QFETCH(QString, says);
        Setup s(2);
        // An empty text keeps the shipped template that Setup copied.
        if (!templateText.isEmpty())
            QVERIFY(s.folder.write(QStringLiteral("DVLON_DT.dvt"), templateText));
        if (!workFile)
            QVERIFY(QFile::remove(WorkFilePath()));
        FakeOutputs out;
        PrintJob job = s.job(PrintMode::SaveCopy);
        job.saveTarget = s.folder.file(QStringLiteral("ASCII/X_DVD.xlsx"));
        QVERIFY(!PrintDataSheet(job, s.st, s.choice, &out));
        QCOMPARE(s.messages.boxes().size(), 1);
        QVERIFY2(s.messages.boxes().front().text.contains(says), qPrintable(s.messages.boxes().front().text));
        // Saving is the mode under test, so a refused input must neither reach save nor leave a
        // file at the target.
        QVERIFY(out.saved.isEmpty());
        QVERIFY(!QFileInfo::exists(job.saveTarget));
        QVERIFY(!s.wait->isVisible());
    }

    void ownerNameAndEndings()
    {
        // Seventeen sections give five pages; the chosen name appears in A1 and is stored as the
        // client name.
        Setup s(17);
        FakeOutputs out;
        s.choice.SelectedClient = QStringLiteral("Ann Engineer");
        QVERIFY(PrintDataSheet(s.job(PrintMode::Preview), s.st, s.choice, &out));
        QCOMPARE(out.previews, 1);
        QCOMPARE(out.pages, 5);
        QCOMPARE(out.a1, QStringLiteral("Project Manager : Ann Engineer"));
        QCOMPARE(s.st.ClientName, QStringLiteral("Ann Engineer"));
        QVERIFY(!s.wait->isVisible());

        // Copies 0 prints one copy, collated.
        QPrinter printer;
        // One PrintJob is reused, and only copies changes between the two prints.
        PrintJob job = s.job(PrintMode::Print);
        job.printer = &printer;
        job.copies = 0;
        QVERIFY(PrintDataSheet(job, s.st, s.choice, &out));
        job.copies = 3;
        QVERIFY(PrintDataSheet(job, s.st, s.choice, &out));
        // A request for 0 copies reaches the printer as 1, and 3 as 3.
        QCOMPARE(out.copies, (QList<int>{1, 3}));
        QVERIFY(out.collated);
        QVERIFY(s.messages.boxes().isEmpty());

        // Without a chosen name the default owner name is printed.
        s.choice.SelectedClient.clear();
        // With an empty choice the stored client name falls back to DefaultClientName.
        QVERIFY(PrintDataSheet(s.job(PrintMode::Preview), s.st, s.choice, &out));
        QCOMPARE(s.st.ClientName, DefaultClientName());
    }

    void failedPrintIsReported()
    {
        Setup s(2);
        QPrinter printer;
        PrintJob job = s.job(PrintMode::Print);
        job.printer = &printer;
        job.copies = 2;

        // The data print reports the failure at once.
        FakeOutputs once;
        // With one failure the data print makes a single attempt and returns false, and its one
        // message carries the printer's error.
        once.failPrints = 1;
        QVERIFY(!PrintDataSheet(job, s.st, s.choice, &once));
        QCOMPARE(once.copies.size(), 1);
        QCOMPARE(s.messages.boxes().size(), 1);
        QVERIFY(s.messages.boxes().front().text.contains(QStringLiteral("out of paper")));

        // A filler that retries: one more attempt with one copy; a message when both fail.
        for (int failures : {1, 2}) {
            s.messages.clear();
            FakeOutputs out;
            out.failPrints = failures;
            RetryingFiller filler(s.st);
            // With copies 2, the first attempt asks for 2 and the retry for 1; one failure is
            // recovered without a message, while two give false and one message.
            QCOMPARE(RunReport(filler, job, s.st, s.choice, &out), failures == 1);
            QCOMPARE(out.copies, (QList<int>{2, 1}));
            QCOMPARE(s.messages.boxes().size(), failures == 1 ? 0 : 1);
        }
        // Reads the box left by the last pass, where both attempts failed.
        QVERIFY(s.messages.boxes().front().text.contains(QStringLiteral("second attempt")));

        // The real road: a PDF that cannot be written.
        s.messages.clear();
        // A path under folders that do not exist, so the PDF cannot be opened for writing.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(s.folder.file(QStringLiteral("no/such/folder/out.pdf")));
        job.printer = &pdf;
        // No outputs object is passed, so the QPrinter itself has to produce the file.
        QVERIFY(!PrintDataSheet(job, s.st, s.choice));
        QCOMPARE(s.messages.boxes().size(), 1);
        QVERIFY(s.messages.boxes().front().text.contains(QStringLiteral("could not be printed")));
    }

    void pdfThroughThePrinterRoad()
    {
        // Skips instead of failing when the poppler tools are missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");
        Setup s(17);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        const QString path = s.folder.file(QStringLiteral("data.pdf"));
        pdf.setOutputFileName(path);
        PrintJob job = s.job(PrintMode::Print);
        job.printer = &pdf;
        ReportPrintRun run(s.st, s.choice);
        // The run must succeed and show no message box at all.
        QVERIFY(run.run(job));
        QVERIFY(s.messages.boxes().isEmpty());
        // The expression needs whitespace, then exactly 5, then the line end, so 15 or 50 pages
        // would not match.
        QVERIFY(Run(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+5\\n"))));
        // -layout keeps the columns in their places and - sends the text to standard output, which
        // Run returns.
        const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // Labels of the first and last sections, the page headings, the units and the footer of
        // the fifth page must all survive into the PDF text.
        for (const char* want : {"S001", "S017", "D001", "L001", "L017", "Project Manager :", "Cold store Αθήνα",
                                 "Presenting Data for DISCHARGE LINE", "[mm WC]", "page 5 of 5"})
            QVERIFY2(text.contains(QString::fromUtf8(want)), want);
        // Only when the grab directory variable is set, the PDF is also rendered to PNG at 110 dpi
        // for viewing; the tool's result is not checked.
        if (const QByteArray grabs = qgetenv("DUVALON_GRAB_DIR"); !grabs.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), path,
                                                           QString::fromLocal8Bit(grabs) + QStringLiteral("/dataprint")});
    }

    void pdfOnAFullDiskKeepsTheOldFile()
    {
        // A file size limit makes every write past 4 KB fail as on a full disk.
        Setup s(17);
        const QString path = s.folder.file(QStringLiteral("data.pdf"));
        const QByteArray old = "%PDF-1.4 the report printed last week\n%%EOF\n";
        QVERIFY(s.folder.write(QStringLiteral("data.pdf"), old));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        PrintJob job = s.job(PrintMode::Print);
        job.printer = &pdf;
        // The old limit is restored below before any check, so a failing check cannot leave the
        // rest of the test run under the small limit.
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of the signal
        // ending the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        // Only the soft limit is lowered, so setrlimit with before can raise it back.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool printed = PrintDataSheet(job, s.st, s.choice);
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!printed);
        // The old bytes show that the new PDF went to a separate file that never replaced the
        // target.
        QCOMPARE(FileBytes(path), old);
        // No *.part file may be left; QDir::Hidden is needed because the temporary names start
        // with a dot.
        QCOMPARE(QDir(s.folder.path()).entryList({QStringLiteral("*.part")}, QDir::Hidden | QDir::Files), QStringList());
        QCOMPARE(s.messages.boxes().size(), 1);
        const QString text = s.messages.boxes().front().text;
        // The device's own cause, not a guess.
        QVERIFY2(text.contains(path) && text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))
                     && text.contains(QStringLiteral("kept unchanged")), qPrintable(text));

        // Without the limit the same print replaces the old file, and the temporary file of
        // an earlier print that was killed half-way goes with it.
        QVERIFY(s.folder.write(QStringLiteral(".data.pdf.a1B2c3.part"), "%PDF-1.4 half a report"));
        // A leftover for another target must survive, while the one named after data.pdf is
        // removed.
        QVERIFY(s.folder.write(QStringLiteral(".other.pdf.a1B2c3.part"), "another target's"));
        s.messages.clear();
        const bool again = PrintDataSheet(job, s.st, s.choice);
        // On failure, the message text is shown to explain why.
        QVERIFY2(again, qPrintable(s.messages.boxes().isEmpty() ? QString() : s.messages.boxes().front().text));
        // More than 4096 bytes shows that this write went past the old limit.
        QVERIFY(FileBytes(path).startsWith("%PDF") && FileBytes(path).size() > 4096);
        QCOMPARE(QDir(s.folder.path()).entryList({QStringLiteral("*.part")}, QDir::Hidden | QDir::Files),
                 QStringList{QStringLiteral(".other.pdf.a1B2c3.part")});
    }

    void savedWorkbook()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        Setup s(17);
        const QString tpl = s.folder.file(QStringLiteral("DVLON_DT.dvt"));
        // Taken before the run, to show that saving never writes into the template.
        const QByteArray before = Checksum(tpl);
        PrintJob job = s.job(PrintMode::SaveCopy);
        job.saveTarget = s.folder.file(QStringLiteral("ASCII/ABC_DVD.xlsx"));
        // An existing file at the target must be replaced, not cause the save to fail.
        QVERIFY(s.folder.write(QStringLiteral("ASCII/ABC_DVD.xlsx"), "an older copy"));
        ReportPrintRun run(s.st, s.choice);
        QVERIFY(run.run(job));
        // One box says that the workbook was written, where, and what it holds.
        QCOMPARE(s.messages.boxes().size(), 1);
        // The path appears with the platform's separators, and the page count matches the five
        // pages of 17 sections.
        QCOMPARE(s.messages.boxes().front().text,
                 QStringLiteral("... The < Microsoft Excel > File was written ...\n< %1 >\n... the project's data, 5 "
                                "pages ...")
                     .arg(QDir::toNativeSeparators(job.saveTarget)));
        QCOMPARE(Checksum(tpl), before);
        // unzip -p prints one member of the archive to standard output; the three members are the
        // first sheet, the shared strings and the workbook.
        const QString sheet = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), job.saveTarget, QStringLiteral("xl/worksheets/sheet1.xml")});
        const QString strings = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), job.saveTarget, QStringLiteral("xl/sharedStrings.xml")});
        const QString book = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), job.saveTarget, QStringLiteral("xl/workbook.xml")});
        // The sheet is protected, but without a password attribute.
        QVERIFY(sheet.contains(QStringLiteral("<sheetProtection")));
        QVERIFY(!sheet.contains(QStringLiteral("password=")));
        // Four breaks split five pages of 35 rows; the first falls at row 35 and the last at 140,
        // which is 4 × 35.
        QVERIFY(sheet.contains(QStringLiteral("<rowBreaks count=\"4\"")));
        QVERIFY(sheet.contains(QStringLiteral("<brk id=\"35\"")) && sheet.contains(QStringLiteral("<brk id=\"140\"")));
        QVERIFY(sheet.contains(QStringLiteral("paperSize=\"9\"")) && sheet.contains(QStringLiteral("orientation=\"landscape\"")));
        // The print area spans 48 columns, A to AV, and 5 × 35 = 175 rows.
        QVERIFY(book.contains(QStringLiteral("_xlnm.Print_Area")) && book.contains(QStringLiteral("$A$1:$AV$175")));
        // Numbers as numbers: suction 17 stands in row 17 of page 2 (sheet row 52).
        QVERIFY(sheet.contains(QStringLiteral("<c r=\"A52\" s=\"")));
        QVERIFY(QRegularExpression(QStringLiteral("<c r=\"A52\" s=\"\\d+\"><v>17</v>")).match(sheet).hasMatch());
        // The same holds for a number with decimals: 17.25 in F52 is written as a bare value with
        // no text type.
        QVERIFY(QRegularExpression(QStringLiteral("<c r=\"F52\" s=\"\\d+\"><v>17.25</v>")).match(sheet).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("<c r=\"AB12\" s=\"\\d+\"><v>1.2</v>")).match(sheet).hasMatch());
        // Every merge of the template on each of the five pages.
        ReportTemplate t;
        QVERIFY(LoadReportTemplate(tpl, t));
        // Each page copy repeats every merge of the template, so the count is five times the
        // template's.
        QVERIFY(sheet.contains(QStringLiteral("<mergeCells count=\"%1\"").arg(5 * t.merges.size())));
        // A merge on row 52, which is row 17 of the second page, shows that the copies keep the
        // template's merges 35 rows down.
        QVERIFY(sheet.contains(QStringLiteral("<mergeCell ref=\"B52:E52\"/>")));
        for (const char* want : {"S017", "Project Manager : ", "Presenting Data for LIQUID LINES", "Other loss [eq. m]"})
            QVERIFY2(strings.contains(QString::fromUtf8(want)), want);
        // Any older copy in the grab directory is removed first, because QFile::copy does not
        // overwrite an existing file.
        if (const QByteArray grabs = qgetenv("DUVALON_GRAB_DIR"); !grabs.isEmpty()) {
            QFile::remove(QString::fromLocal8Bit(grabs) + QStringLiteral("/dataprint.xlsx"));
            QFile::copy(job.saveTarget, QString::fromLocal8Bit(grabs) + QStringLiteral("/dataprint.xlsx"));
        }
    }

    void failedSaveIsReported()
    {
        Setup s(2);
        // A file named blocker stands where a folder would be needed, so the first target's folder
        // cannot exist.
        QVERIFY(s.folder.write(QStringLiteral("blocker"), "a file where a folder should be"));
        // mkpath makes a folder with the target's own name, so the second target cannot be written
        // as a file.
        QVERIFY(QDir().mkpath(s.folder.file(QStringLiteral("ASCII/X_DVD.xlsx"))));
        for (const QString& target : {s.folder.file(QStringLiteral("blocker/X_DVD.xlsx")),
                                      s.folder.file(QStringLiteral("ASCII/X_DVD.xlsx"))}) {
            s.messages.clear();
            PrintJob job = s.job(PrintMode::SaveCopy);
            job.saveTarget = target;
            QVERIFY(!PrintDataSheet(job, s.st, s.choice));
            QCOMPARE(s.messages.boxes().size(), 1);
            // Either wording passes for either target.
            QVERIFY2(s.messages.boxes().front().text.contains(QStringLiteral("not saved"))
                         || s.messages.boxes().front().text.contains(QStringLiteral("could not be saved")),
                     qPrintable(s.messages.boxes().front().text));
        }
        // The folder in the target's place is left as it was.
        QVERIFY(QFileInfo(s.folder.file(QStringLiteral("ASCII/X_DVD.xlsx"))).isDir());
    }

    void previewShowsThePages()
    {
        Setup s(16);
        // Stays at -1 if no preview dialog is found, so the final compare fails.
        int shown = -1;
        // The zero timer fires once the event loop turns, which happens inside the modal preview
        // while run waits for it to close.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
                // Lays the pages out before counting them.
                view->updatePreview();
                shown = view->pageCount();
            }
            // Closing the dialog lets run return, and a rejected preview still counts as success.
            dialog->reject();
        });
        ReportPrintRun run(s.st, s.choice);
        QVERIFY(run.run(s.job(PrintMode::Preview)));
        // Sixteen sections give three pages.
        QCOMPARE(shown, 3);
    }

    void unknownPrintKindIsNotAvailable()
    {
        Setup s(1);
        ReportPrintRun run(s.st, s.choice);
        PrintJob job = s.job(PrintMode::Preview);
        // 0 is not a kind the run offers, so it shows one message and returns false.
        job.printKind = 0;
        QVERIFY(!run.run(job));
        QCOMPARE(s.messages.boxes().size(), 1);
        QVERIFY(s.messages.boxes().front().text.contains(QStringLiteral("not available")));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets, the printer and the preview dialog need.
QTEST_MAIN(TestPrintRun)
#include "test_printrun.moc"
