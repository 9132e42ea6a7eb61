// The print dialog's roads with a fake printer service (printers A and B, default B) and a
// recording print run; the printer list file's layout.
#include "printing/core/clientlist.h"
#include "printing/frmprnr1.h"
#include "printing/printers.h"
#include "printing/printrun.h"
#include "project/defaultfolder.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/sectionrecord.h"
#include "project/workfile.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

namespace {

// PrinterService that reports the installed printers A and B and a settable default. It records
// each printer dialog and save question, and answers them from its public fields, so each test
// picks its road by setting those fields first.
struct FakePrinters : PrinterService
{
    QStringList installedPrinters() const override { return {QStringLiteral("A"), QStringLiteral("B")}; }
    QString systemDefaultPrinter() const override { return defaultPrinter; }
    // The settings are recorded before anything changes, so offered holds what the form passed in.
    // Only an accepted dialog applies copies, A3 and landscape. failed is set to false on every
    // call.
    bool execPrinterDialog(QWidget*, QPrinter& printer, bool* failed) override
    {
        ++dialogs;
        *failed = false;
        offered << SettingsOf(printer);
        if (accept && copies > 0) // copies 0: the user leaves what is offered
            printer.setCopyCount(copies);
        if (accept && a3)
            printer.setPageSize(QPageSize(QPageSize::A3));
        if (accept && landscape)
            printer.setPageOrientation(QPageLayout::Landscape);
        return accept;
    }
    // Only the title is kept. The returned path is saveAnswer, so clearing saveAnswer answers the
    // save question with no file, which the "nofile" road uses.
    QString askSaveFile(QWidget*, const QString& title, const QString&, const QString&) override
    {
        asked << title;
        return saveAnswer;
    }
    // settingsAreKeptForTheNextJobPerPrinter clears this to see which printer the form picks when
    // the service names no default.
    QString defaultPrinter = QStringLiteral("B");
    bool accept = true;
    // Two rather than one, so the print road can tell copies taken from the accepted dialog from
    // the printer's starting count.
    int copies = 2;
    bool a3 = false;
    bool landscape = false;
    QList<PrinterSettings> offered; // what each printer dialog was shown
    int dialogs = 0;
    QStringList asked;
    QString saveAnswer;
};

// PrintRun that accepts every job and keeps it, with its printer name and that printer's output
// file name.
struct RecordingRun : PrintRun
{
    bool run(const PrintJob& job) override
    {
        jobs << job;
        printerNames << job.printerName;
        // A preview job carries no printer, so the pointer is tested and an empty name is stored
        // instead.
        pdfFiles << (job.printer ? job.printer->outputFileName() : QString());
        return true;
    }
    QList<PrintJob> jobs;
    QStringList printerNames;
    QStringList pdfFiles;
};

struct DialogFixture
{
    // The service and the run are installed before any dialog is built, because the dialog reads
    // the printer list and default while it loads.
    DialogFixture()
    {
        SetPrinterService(&printers);
        SetPrintRun(&run);
        // The printer memory outlives single dialogs, so it is reset here; otherwise settings kept
        // by one test would be offered in the next.
        ThePrinterMemory() = PrinterMemory(); // a fresh run of the program
        // A calculated project: its results current, stamped as belonging to its data.
        SectionRecord r;
        r.Thema = QStringLiteral("COLD STORE ABC");
        r.NomiDiameter = QStringLiteral("7/8");
        // Three equal records, each with Thema "COLD STORE ABC", which the dialog shows in
        // TxtThema.
        WriteSectionFile(folder.file("PRNFILE.TMP"), {r, r, r});
        // The stamped work file and CalcDone together present the results as current for the
        // project's data.
        StampCalculatedWorkFile();
        state.CalcState = CalcDone;
        state.ProjectPath = QStringLiteral("/data/P/ABC.DVF");
        state.ProjectFileName = QStringLiteral("ABC.DVF");
        state.ProjectName = QStringLiteral("ABC");
        state.PrintKind = 2;
        state.PrintByExcel = -1;
        folder.write("~navo.dvf", QByteArray());
    }
    // Both hooks point at members of this fixture, so they are cleared before those members are
    // destroyed.
    ~DialogFixture()
    {
        SetPrinterService(nullptr);
        SetPrintRun(nullptr);
    }
    TempProgramFolder folder;
    FakePrinters printers;
    RecordingRun run;
    ProjectState state;
    ClientChoice choice;
    MessageCapture messages;
};

} // namespace

class TestFrmPrnr1 : public QObject
{
    Q_OBJECT
private slots:
    // Checks the freshly loaded dialog: its title names the Excel route and the combo lists A, B
    // and the PDF device with default B selected. The combo and the workbook option stay locked
    // away until Shift+Esc reveals them.
    void loadShowsTitleAndDefaultPrinter()
    {
        DialogFixture f;
        FrmPRNR1 d(f.state, f.choice);
        QCOMPARE(d.windowTitle(), QStringLiteral("Program < Duvalon Pro > - RESULTS PRINTING (via MS Excel)"));
        QCOMPARE(d.TxtThema->text(), QStringLiteral("COLD STORE ABC"));
        QCOMPARE(d.Cbo_Printers->count(), 3); // A, B and the PDF device
        QCOMPARE(d.Cbo_Printers->currentText(), QStringLiteral("B"));
        QVERIFY(!d.Cbo_Printers->isEnabled());
        QVERIFY(d.Chk_XL->isHidden());
        d.show();
        // When DUVALON_GRAB_DIR is set, a picture of the shown dialog is saved there; otherwise
        // the test only checks.
        const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
        if (!dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/FrmPRNR1.png"));
    }

    // Each row names one road; roads() branches on that text.
    void roads_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("print on the chosen printer") << "print";
        QTest::newRow("printer dialog cancelled") << "cancel";
        QTest::newRow("preview") << "preview";
        QTest::newRow("save the workbook") << "save";
        QTest::newRow("save dialog cancelled unticks") << "nofile";
    }
    // Every road must leave the dialog open, let Esc close it as Rejected, and leave the project
    // path unchanged once the dialog is gone.
    void roads()
    {
        QFETCH(QString, road);
        DialogFixture f;
        const QString pathBefore = f.state.ProjectPath;
        // With no project file name, ticking the workbook option has to ask where to save.
        if (road == QLatin1String("nofile"))
            f.state.ProjectFileName.clear();
        {
            // The inner scope destroys the dialog before the final path check, so anything written
            // back on destruction is covered too.
            FrmPRNR1 d(f.state, f.choice);
            d.show();
            if (road == QLatin1String("print")) {
                QTest::mouseClick(d.CmdOK, Qt::LeftButton);
                // One printer dialog and one job, sent to default B with the two copies the dialog
                // returned; the dialog stays open afterwards.
                QCOMPARE(f.printers.dialogs, 1);
                QCOMPARE(f.run.jobs.size(), 1);
                QCOMPARE(f.run.jobs.first().mode, PrintMode::Print);
                QCOMPARE(f.run.printerNames.first(), QStringLiteral("B"));
                QCOMPARE(f.run.jobs.first().copies, 2);
                QVERIFY(d.isVisible());
            } else if (road == QLatin1String("cancel")) {
                // A refused printer dialog must produce no job, leave StatusCode at 0 and keep the
                // wait label hidden.
                f.printers.accept = false;
                QTest::mouseClick(d.CmdOK, Qt::LeftButton);
                QCOMPARE(f.printers.dialogs, 1);
                QVERIFY(f.run.jobs.isEmpty());
                QCOMPARE(f.state.StatusCode, qint16(0));
                QVERIFY(d.LblWait->isHidden());
                QVERIFY(d.isVisible());
            } else if (road == QLatin1String("preview")) {
                // Preview skips the printer dialog and sends a job with a null printer.
                QTest::mouseClick(d.CmdPreView, Qt::LeftButton);
                QCOMPARE(f.printers.dialogs, 0);
                QCOMPARE(f.run.jobs.first().mode, PrintMode::Preview);
                QVERIFY(f.run.jobs.first().printer == nullptr);
            } else {
                // Reveal the option: the shipped list has no password, so nothing is asked.
                WriteClientList(f.folder.file("CLIENTS.NAV"), {QStringLiteral("X")}, ClientListKey());
                // Shift+Esc reveals the workbook option because CLIENTS.NAV now exists;
                // shiftEscWithoutListDoesNothing covers the opposite.
                QTest::keyClick(&d, Qt::Key_Escape, Qt::ShiftModifier);
                QVERIFY(!d.Chk_XL->isHidden());
                if (road == QLatin1String("nofile")) {
                    // An empty answer means no file was chosen: the option unticks itself, the
                    // question was titled "Save", and the printer combo is usable again.
                    f.printers.saveAnswer.clear();
                    d.Chk_XL->click();
                    QVERIFY(!d.Chk_XL->isChecked());
                    QCOMPARE(f.printers.asked, QStringList{QStringLiteral("Save")});
                    QVERIFY(d.Cbo_Printers->isEnabled());
                } else {
                    d.Chk_XL->click();
                    // Ticking fills Txt21 with the project name and aims the workbook at
                    // ASCII/ABC_DVR.xlsx under the program folder.
                    QCOMPARE(d.Txt21->text(), QStringLiteral("ABC"));
                    const QString target = f.folder.path() + QStringLiteral("ASCII/ABC_DVR.xlsx");
                    QCOMPARE(d.saveTarget(), target);
                    // A file already at the target adds a second box naming it. The two queued Yes
                    // answers cover both the creation question and that box.
                    QVERIFY(f.folder.write("ASCII/ABC_DVR.xlsx", "old"));
                    f.messages.answerNext(AnswerYes);
                    f.messages.answerNext(AnswerYes);
                    QTest::mouseClick(d.CmdOK, Qt::LeftButton);
                    QCOMPARE(f.messages.boxes().size(), 2);
                    QVERIFY(f.messages.boxes().at(0).text.contains(QStringLiteral("is about to be created")));
                    QVERIFY(f.messages.boxes().at(1).text.contains(target));
                    QCOMPARE(f.printers.dialogs, 0); // the save needs no printer
                    QCOMPARE(f.run.jobs.first().mode, PrintMode::SaveCopy);
                    QCOMPARE(f.run.jobs.first().saveTarget, target);
                }
            }
            // Esc closes the dialog as Cancel does.
            QVERIFY(d.isVisible());
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        // No road may change the project path.
        QCOMPARE(f.state.ProjectPath, pathBefore);
    }

    // The workbook question takes Yes on Enter (its first button is the default), and a No
    // says that no workbook was written.
    void workbookQuestionDefaultsToYes()
    {
        // One No is queued. The first box takes it, and its default button, index 0, is the first
        // one. The second box reports that nothing was written, and no job runs.
        DialogFixture f;
        WriteClientList(f.folder.file("CLIENTS.NAV"), {QStringLiteral("X")}, ClientListKey());
        FrmPRNR1 d(f.state, f.choice);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape, Qt::ShiftModifier);
        d.Chk_XL->click();
        f.messages.answerNext(AnswerNo);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        QCOMPARE(f.messages.boxes().size(), 2);
        QVERIFY(f.messages.boxes().at(0).text.contains(QStringLiteral("is about to be created")));
        QCOMPARE(MessageDefaultButton(f.messages.boxes().at(0).style), 0);
        QCOMPARE(f.messages.boxes().at(1).text, QStringLiteral("... The < Microsoft Excel > File was NOT written ..."));
        QVERIFY(f.run.jobs.isEmpty());
        d.close();
    }

    void workbookGoesToTheDefaultFoldersWorkbookFolder()
    {
        DialogFixture f;
        WriteClientList(f.folder.file("CLIENTS.NAV"), {QStringLiteral("X")}, ClientListKey());
        // The default folder chosen as the folder window does it: its tree holds the folder.
        QCOMPARE(ApplyNewDefaultFolder(f.folder.file("Work")).status, NewFolderStatus::Done);
        const QString projects = f.folder.file("Work/DVFILES/");
        // Choosing the default folder creates DVFILES holding exactly one folder, ASCII.
        QCOMPARE(QDir(projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("ASCII")});
        // Each call builds a new dialog, reveals and ticks the workbook option, answers Yes once
        // and clicks OK. It returns the last job's save target, or an empty string when no job
        // ran.
        auto saveThrough = [&] {
            FrmPRNR1 d(f.state, f.choice);
            d.show();
            QTest::keyClick(&d, Qt::Key_Escape, Qt::ShiftModifier);
            d.Chk_XL->click();
            f.messages.answerNext(AnswerYes);
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
            d.close();
            return f.run.jobs.isEmpty() ? QString() : f.run.jobs.last().saveTarget;
        };
        QCOMPARE(saveThrough(), projects + QStringLiteral("ASCII/ABC_DVR.xlsx"));

        // A folder an older version made as "Ascii" is found and used: never a second one.
        QVERIFY(QDir(projects).rename(QStringLiteral("ASCII"), QStringLiteral("Ascii")));
        // The target follows the existing folder's spelling, and the folder count stays at one.
        QCOMPARE(saveThrough(), projects + QStringLiteral("Ascii/ABC_DVR.xlsx"));
        QCOMPARE(QDir(projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Ascii")});
        // Choosing the same default folder again makes no second folder either.
        QCOMPARE(ApplyNewDefaultFolder(f.folder.file("Work")).status, NewFolderStatus::Done);
        QCOMPARE(QDir(projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Ascii")});
    }

    void workbookOptionShowsItsWholeCaption()
    {
        DialogFixture f;
        WriteClientList(f.folder.file("CLIENTS.NAV"), {QStringLiteral("X")}, ClientListKey());
        FrmPRNR1 d(f.state, f.choice);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(d.Chk_XL->isVisible());
        QCOMPARE(d.Chk_XL->text(), QStringLiteral("Creation of < Microsoft Excel > File"));
        // Room for the indicator and every character of the caption, inside the window.
        QVERIFY2(d.Chk_XL->width() >= d.Chk_XL->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(d.Chk_XL->width()).arg(d.Chk_XL->sizeHint().width())));
        // The whole checkbox must lie inside the dialog, not only be wide enough.
        QVERIFY(d.rect().contains(d.Chk_XL->geometry()));
        const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
        if (!dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/FrmPRNR1-workbook-option.png"));
    }

    // Without CLIENTS.NAV, Shift+Esc neither reveals the option nor shows any message.
    void shiftEscWithoutListDoesNothing()
    {
        DialogFixture f;
        FrmPRNR1 d(f.state, f.choice);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(d.Chk_XL->isHidden());
        QVERIFY(f.messages.boxes().isEmpty());
    }

    void pdfDeviceAsksForTheFile()
    {
        DialogFixture f;
        FrmPRNR1 d(f.state, f.choice);
        d.show();
        // With the combo usable, choose the PDF device.
        WriteClientList(f.folder.file("CLIENTS.NAV"), {QStringLiteral("X")}, ClientListKey());
        QTest::keyClick(&d, Qt::Key_Escape, Qt::ShiftModifier);
        // Ticking and then unticking the option leaves the printer combo enabled, so another
        // device can be chosen.
        d.Chk_XL->click();
        d.Chk_XL->click();
        QVERIFY(d.Cbo_Printers->isEnabled());
        const int pdf = d.Cbo_Printers->findText(PdfDeviceName());
        d.Cbo_Printers->setCurrentIndex(pdf);
        // The PDF device skips the printer dialog and asks for a file titled "PDF file". The
        // chosen path becomes the output file of the job's printer.
        f.printers.saveAnswer = f.folder.file("out.pdf");
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
        QCOMPARE(f.printers.dialogs, 0);
        QCOMPARE(f.printers.asked.last(), QStringLiteral("PDF file"));
        QCOMPARE(f.run.jobs.size(), 1);
        QCOMPARE(f.run.pdfFiles.last(), f.folder.file("out.pdf"));
        // After the job the combo shows the default printer again.
        QCOMPARE(d.Cbo_Printers->currentText(), QStringLiteral("B"));
    }

    // Printer settings accepted in one dialog are remembered per printer name and offered by the
    // next dialog for that printer only.
    void settingsAreKeptForTheNextJobPerPrinter()
    {
        DialogFixture f;
        {
            // The first job: three copies of A3, landscape. (Both sides and colour are
            // settings of a real printer that the PDF output under the fake leaves out.)
            FrmPRNR1 d(f.state, f.choice);
            d.show();
            f.printers.copies = 3;
            f.printers.a3 = true;
            f.printers.landscape = true;
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
            QCOMPARE(f.run.jobs.size(), 1);
            QCOMPARE(f.run.jobs.last().copies, 3);
            // The first dialog offered one copy; the three in the job came from the accepted
            // dialog.
            QCOMPARE(f.printers.offered.last().copies, 1);
            d.close();
        }
        // With copies 0 and the switches off, the second dialog returns just what it was offered,
        // so three copies, A3 and landscape can only come from the remembered settings.
        f.printers.copies = 0;
        f.printers.a3 = false;
        f.printers.landscape = false;
        {
            // The next print dialog offers them again for the same printer.
            FrmPRNR1 d(f.state, f.choice);
            d.show();
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
            // dialogs counts across both dialog objects because the fixture lives through the
            // whole test.
            QCOMPARE(f.printers.dialogs, 2);
            const PrinterSettings next = f.printers.offered.last();
            QCOMPARE(next.copies, 3);
            QCOMPARE(next.pageSize.id(), QPageSize::A3);
            QCOMPARE(next.orientation, QPageLayout::Landscape);
            QCOMPARE(f.run.jobs.last().copies, 3);
            QCOMPARE(f.run.printerNames.last(), QStringLiteral("B"));
            // Another printer starts from its own settings.
            WriteClientList(f.folder.file("CLIENTS.NAV"), {QStringLiteral("X")}, ClientListKey());
            QTest::keyClick(&d, Qt::Key_Escape, Qt::ShiftModifier);
            d.Chk_XL->click();
            d.Chk_XL->click();
            // A has never been printed on, so it is offered one copy, a page other than A3, and
            // portrait.
            d.Cbo_Printers->setCurrentIndex(d.Cbo_Printers->findText(QStringLiteral("A")));
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
            QCOMPARE(f.run.printerNames.last(), QStringLiteral("A"));
            QCOMPARE(f.printers.offered.last().copies, 1);
            QVERIFY(f.printers.offered.last().pageSize.id() != QPageSize::A3);
            QCOMPARE(f.printers.offered.last().orientation, QPageLayout::Portrait);
            d.close();
        }
        {
            // With no default printer to read, the next dialog offers the printer last chosen.
            f.printers.defaultPrinter.clear();
            FrmPRNR1 d(f.state, f.choice);
            // With no default printer, the combo preselects A, the printer chosen last, before the
            // dialog is shown.
            QCOMPARE(d.Cbo_Printers->currentText(), QStringLiteral("A"));
            d.show();
            QTest::mouseClick(d.CmdOK, Qt::LeftButton);
            QCOMPARE(f.run.printerNames.last(), QStringLiteral("A"));
        }
    }

    void printerRecordLayout()
    {
        // The trailing NUL is part of the ports text, and the round trip must keep it byte for
        // byte.
        const QByteArray ports = QByteArray("winspool,Ne01:,15,45") + '\0';
        const PrinterRecord r = MakePrinterRecord(1, QStringLiteral("Laser 5"), ports);
        // ColonPos and DeviceText are derived from the ports text: here 15 and "winspool,Ne01:".
        QCOMPARE(r.ColonPos, 15);
        QCOMPARE(r.DeviceText, QStringLiteral("winspool,Ne01:"));
        const QByteArray slot = PrinterRecordBytes(r);
        // Every record serialises to a slot of exactly kPrinterRecordLength bytes, whatever the
        // name's length.
        QCOMPARE(slot.size(), kPrinterRecordLength);
        const PrinterRecord back = PrinterRecordFromBytes(slot);
        QCOMPARE(back.PrinterName, QStringLiteral("Laser 5"));
        QCOMPARE(back.PortsText, ports);
        QCOMPARE(back.ColonPos, 15);
        // With no colon in the ports text, ColonPos falls back to 1 and DeviceText stays empty.
        QCOMPARE(MakePrinterRecord(1, QStringLiteral("X"), "nocolon").ColonPos, 1);
        QVERIFY(MakePrinterRecord(1, QStringLiteral("X"), "nocolon").DeviceText.isEmpty());
    }
};

// QTEST_MAIN is used because these tests build and show widgets.
QTEST_MAIN(TestFrmPrnr1)
#include "test_frmprnr1.moc"
