// No figure a calculation of the project as it stands would not give, in any output: a saved
// project whose last section names no tube while the others hold figures (opened from its
// file, or revived from the work file), and a Calc that failed on a full disk with the old
// figures still in the work file, each read by every output of results — the results
// button and the four screens, Print Results, the print dialog on a results print, the
// results print run (preview, PDF, workbook copy), the print database of Print Data through
// Program Facilities, the condenser-to-receiver line and the results with liquid-hammer
// protection.

#include "lines/linesfixture.h"
#include "support/fulldisk.h"

#include "engine/condreceiver.h"
#include "engine/liquidhammer.h"
#include "platform/appfolder.h"
#include "printing/core/clientlist.h"
#include "printing/frmprint.h"
#include "printing/frmprnr1.h"
#include "printing/printers.h"
#include "printing/reportrun.h"
#include "printing/resultsprint.h"
#include "project/forms/frmrecfiles_s.h"
#include "project/recentfiles.h"
#include "project/saveproject.h"
#include "results/frmdres.h"
#include "results/frmlres.h"
#include "results/frmlres_oldkryon.h"
#include "results/frmsres.h"
#include "results/resultsscreen.h"

#include <QPrinter>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>


using namespace linesfx;

namespace {

// The rows of the print database that hold any figure of a calculation.
QString RowsWithFigures(const QString& db)
{
    const QStringList texts = {"SecondRiserNomi", "NomiDiameter", "RiserNomiDiameter", "CondRecNomi"};
    const QStringList numbers = {"RiserInDiameter", "MassFlow",    "VolumeFlow",    "SecondRiserIn", "OutDiameter",
                                 "Indiameter",      "PipeArea",    "PipeWeight",    "Roughness",     "Velocity",
                                 "Reynolds",        "LamdaCoef",   "RCoef",         "PresDrop",      "AvaiTemp",
                                 "KryonWeight",     "SubCooling",  "TotalPenalty",  "TotalPresDrop", "TOTALKRYONWEIGHT"};
    QStringList any;
    for (const QString& t : texts)
        any << QStringLiteral("trim(coalesce(%1, '')) <> ''").arg(t);
    for (const QString& n : numbers)
        any << QStringLiteral("coalesce(%1, 0) <> 0").arg(n);
    return Sqlite3(db, QStringLiteral("select count(*) from \"My_Table Data\" where ") + any.join(QStringLiteral(" or ")));
}

// The print run's endings, recorded: none may be reached without results.
struct RecordingOutputs : ReportOutputs
{
    void preview(const ReportSheetModel&, QWidget*) override { ++reached; }
    bool print(const ReportSheetModel&, QPrinter&, QString*) override
    {
        ++reached;
        return true;
    }
    bool save(const ReportSheetModel&, const QString&, QString*) override
    {
        ++reached;
        return true;
    }
    int reached = 0;
};

// One printer whose settings dialog the user accepts at once.
struct OnePrinter : PrinterService
{
    QStringList installedPrinters() const override { return {QStringLiteral("Office")}; }
    QString systemDefaultPrinter() const override { return QStringLiteral("Office"); }
    bool execPrinterDialog(QWidget*, QPrinter&, bool* failed) override
    {
        *failed = false;
        return true;
    }
    QString askSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

bool SaysNoResults(const MessageCapture& capture)
{
    return BoxTexts(capture).join(QLatin1Char('\n')).contains(QStringLiteral("! NO RESULTS !"));
}

} // namespace

class TestNoResultsOffered : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

    // The sample calculated, and saved with its last record's results cleared, as a project
    // saved after a section was added (or written by another program) holds it.
    QString SaveWithABlankLastRecord()
    {
        QVector<SectionRecord> recs = WorkRecords();
        if (recs.isEmpty())
            return {};
        ClearResultFields(recs.last());
        const QString path = m_folder->file(QStringLiteral("DVFILES/BLANKLAST.DVF"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        return WriteSectionFile(path, recs) ? path : QString();
    }

    // Brings the project into the state of `scenario`; the boxes said on the way in *said.
    void Arrange(const QString& scenario, QString* said)
    {
        CalculateByKeys(m_menu);
        const QVector<SectionRecord> calculated = WorkRecords();
        QVERIFY(calculated.first().TOTALKRYONWEIGHT > 0);
        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes);
        if (scenario == QLatin1String("blank last record, opened")) {
            const QString path = SaveWithABlankLastRecord();
            QVERIFY(!path.isEmpty());
            const QByteArray saved = FileBytes(path);
            QVERIFY(WriteRecentFiles({path}));
            RecallFirstRecentFile(m_menu);
            QCOMPARE(QDir::cleanPath(TheState().ProjectPath), QDir::cleanPath(path));
            // Opening changes no project file.
            QCOMPARE(FileBytes(path), saved);
        } else if (scenario == QLatin1String("blank last record, revived")) {
            QVector<SectionRecord> recs = calculated;
            ClearResultFields(recs.last());
            QVERIFY(WriteSectionFile(WorkFilePath(), recs));
            RestartAfterKill(*m_folder, FilesLeft(*m_folder));
            MDIFrm* main = BringUpMainWindow();
            ReviveAnswer answer;
            answer.yes = true;
            answer.arm();
            ClickBackground(main);
            m_menu = Forms().Menu;
            QVERIFY(m_menu);
        } else {
            {
                FullDisk disk(1024);
                QVERIFY(disk.isValid());
                QTest::keyClick(m_menu, Qt::Key_F9, Qt::ControlModifier);
            }
            QVERIFY2(BoxTexts(capture).join(QLatin1Char('\n')).contains(QStringLiteral("cannot be written")),
                     qPrintable(BoxTexts(capture).join(QLatin1Char('\n'))));
            // What the issue found: the failed run could not write the work file back, so it
            // still holds the old figures; only the judgement keeps them from every output.
            QCOMPARE(WorkRecords().last().NomiDiameter, calculated.last().NomiDiameter);
            QCOMPARE(WorkRecords().first().TOTALKRYONWEIGHT, calculated.first().TOTALKRYONWEIGHT);
        }
        *said = BoxTexts(capture).join(QLatin1Char('\n'));
    }

    static QStringList Scenarios()
    {
        return {QStringLiteral("blank last record, opened"), QStringLiteral("blank last record, revived"),
                QStringLiteral("Calc failed on a full disk")};
    }

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
        // The report templates, the master print database and a project-manager list
        // without a password, as the program folder holds them.
        for (const char* name : {"DVLON_DT.dvt", "DVLON_RS.dvt", "DVLNMSTR.sqlite"})
            QVERIFY(QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/") + QLatin1String(name), m_folder->file(QLatin1String(name))));
        QVERIFY(WriteClientList(m_folder->file(QStringLiteral("CLIENTS.NAV")), {QStringLiteral("Ann")}, ClientListKey()));
    }
    void cleanup()
    {
        CloseResultsScreens();
        LeaveTheSample(m_folder);
    }

    // Each road leaves a project to calculate: its results are held as not current, no stamp
    // vouches for them, the menu offers Calc and no results; the opening says why.
    void eachRoadLeavesAProjectToCalculate_data()
    {
        QTest::addColumn<QString>("scenario");
        for (const QString& s : Scenarios())
            QTest::newRow(qPrintable(s)) << s;
    }
    void eachRoadLeavesAProjectToCalculate()
    {
        QFETCH(QString, scenario);
        QString said;
        Arrange(scenario, &said);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(!QFile::exists(CalcStampPath()));
        QVERIFY(m_menu->SSCmdResPres->isHidden());
        QVERIFY(!m_menu->SSCmdCalc->isHidden());
        if (scenario == QLatin1String("blank last record, opened")) {
            // The opening judged them and says why they are not shown: the section with no tube.
            QVERIFY2(said.contains(QStringLiteral("The results stored in the project are not shown")), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("is none in the file")), qPrintable(said));
        } else if (scenario == QLatin1String("blank last record, revived")) {
            QVERIFY2(said.contains(QStringLiteral("its last section holds no tube")), qPrintable(said));
        }
    }

    void noOutputOffersAFigure_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("output");
        const QStringList scenarios = Scenarios();
        // Every road that shows, prints or writes a result figure (found by the readers of
        // the work file's result fields and of the files worked out from them).
        const QStringList outputs = {
            QStringLiteral("results button"),        QStringLiteral("suction screen"),
            QStringLiteral("discharge screen"),      QStringLiteral("liquid screen"),
            QStringLiteral("liquid hammer screen"),  QStringLiteral("Print Results"),
            QStringLiteral("results print dialog"),  QStringLiteral("results print run"),
            QStringLiteral("data print database"),   QStringLiteral("condenser-receiver line"),
            QStringLiteral("liquid hammer results")};
        for (const QString& s : scenarios)
            for (const QString& o : outputs)
                QTest::newRow(qPrintable(s + QStringLiteral(": ") + o)) << s << o;
    }
    void noOutputOffersAFigure()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, output);
        QString said;
        Arrange(scenario, &said);
        if (QTest::currentTestFailed())
            return;
        ProjectState& st = TheState();
        MessageCapture capture;

        if (output == QLatin1String("results button")) {
            m_menu->SSCmdResPres->click(); // hidden: what its command does all the same
            QApplication::processEvents();
            QVERIFY2(SaysNoResults(capture), qPrintable(BoxTexts(capture).join('\n')));
        } else if (output.endsWith(QLatin1String("screen"))) {
            // What the screens' buttons call to show one another.
            bool shown = true;
            if (output == QLatin1String("suction screen"))
                shown = ShowSuctionScreen(nullptr);
            else if (output == QLatin1String("discharge screen"))
                shown = ShowDischargeScreen(nullptr);
            else
                shown = ShowLiquidScreen(nullptr, output == QLatin1String("liquid hammer screen"));
            QVERIFY(!shown);
            QVERIFY2(SaysNoResults(capture), qPrintable(BoxTexts(capture).join('\n')));
        } else if (output == QLatin1String("Print Results")) {
            m_menu->Mnu_Prn_Results->trigger();
            QCOMPARE(BoxTexts(capture), QStringList{QStringLiteral("! ATTENTION !|! NO RESULTS !")});
        } else if (output == QLatin1String("results print dialog")) {
            // The print dialog on a results print (reached before the results went): Preview
            // and OK say so and neither export nor print.
            st.PrintKind = 2;
            st.PrintByProgram = -1; // the report route: an export would come first
            RecordingOutputs outputs;
            ReportPrintRun run(st, TheClientChoice(), &outputs);
            OnePrinter printers;
            SetPrintRun(&run);
            SetPrinterService(&printers);
            {
                FrmPRNR1 dialog(st, TheClientChoice());
                dialog.show();
                Click(dialog.CmdPreView);
                Click(dialog.CmdOK);
            }
            SetPrinterService(nullptr);
            SetPrintRun(nullptr);
            QCOMPARE(outputs.reached, 0);
            QCOMPARE(capture.boxes().size(), 2);
            QVERIFY2(SaysNoResults(capture), qPrintable(BoxTexts(capture).join('\n')));
            QVERIFY(!QFile::exists(AppFile(QStringLiteral("PRNFILE.sqlite"))));
        } else if (output == QLatin1String("results print run")) {
            // The results print itself, in each of its endings.
            ClientChoice choice;
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            const QString pdfPath = m_folder->file(QStringLiteral("results.pdf"));
            pdf.setOutputFileName(pdfPath);
            const QString copy = m_folder->file(QStringLiteral("ASCII/BLANK_DVR.xlsx"));
            for (PrintMode mode : {PrintMode::Preview, PrintMode::Print, PrintMode::SaveCopy}) {
                PrintJob job;
                job.printKind = 2;
                job.mode = mode;
                job.printer = mode == PrintMode::Print ? &pdf : nullptr;
                job.saveTarget = copy;
                RecordingOutputs outputs;
                QVERIFY(!PrintResultsSheet(job, st, choice, &outputs));
                QCOMPARE(outputs.reached, 0);
                // And through the real endings: no PDF, no workbook.
                QVERIFY(mode == PrintMode::Preview || !PrintResultsSheet(job, st, choice));
            }
            QVERIFY(!QFile::exists(pdfPath));
            QVERIFY(!QFile::exists(copy));
            QCOMPARE(capture.boxes().size(), 5);
            for (const auto& box : capture.boxes())
                QVERIFY2(box.text.contains(QStringLiteral("! NO RESULTS !")), qPrintable(box.text));
            QVERIFY(!QFile::exists(AppFile(QStringLiteral("PRNFILE_HMR.TMP"))));
        } else if (output == QLatin1String("data print database")) {
            if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
                QSKIP("sqlite3 (scripts/deps) reads the export");
            // Print Data, the route "Printing, through Program Facilities", Preview.
            ModalDriver driver;
            PrintDataToTheDatabase(m_menu->Mnu_Prn_Data, driver);
            QVERIFY(driver.ran(QStringLiteral("FrmPrint")));
            QVERIFY(driver.ran(QStringLiteral("ReportPreview")));
            const QString db = AppFile(QStringLiteral("PRNFILE.sqlite"));
            QVERIFY(QFile::exists(db));
            // Every section's data, no figure of any calculation.
            QCOMPARE(Sqlite3(db, QStringLiteral("select count(*), sum(Length > 0) from \"My_Table Data\"")),
                     QStringLiteral("%1|%1").arg(WorkRecords().size()));
            QCOMPARE(RowsWithFigures(db), QStringLiteral("0"));
            const QString boxes = BoxTexts(capture).join(QLatin1Char('\n'));
            QVERIFY2(boxes.contains(QStringLiteral("without results: the project holds no results now")), qPrintable(boxes));
        } else if (output == QLatin1String("condenser-receiver line")) {
            // A work file that holds no size yet, as an older one: none is worked out from
            // figures no calculation gave.
            QVector<SectionRecord> recs = WorkRecords();
            for (SectionRecord& r : recs)
                r.CondRecNomi = QString(12, QLatin1Char(' '));
            QVERIFY(WriteSectionFile(WorkFilePath(), recs));
            const QByteArray before = WorkBytes();
            QString why;
            QVERIFY2(SizeCondenserReceiverLine(st, &why), qPrintable(why));
            QCOMPARE(WorkBytes(), before);
        } else if (output == QLatin1String("liquid hammer results")) {
            QString why;
            QVERIFY(!CalculateLiquidHammer(st, &why));
            QVERIFY2(why.contains(NoResultsText()), qPrintable(why));
            QVERIFY(!QFile::exists(AppFile(QLatin1String(LiquidHammerFileName))));
        }
        const ResultsScreens& s = LoadedResultsScreens();
        QVERIFY(!s.S && !s.D && !s.L && !s.O);
    }
};

QTEST_MAIN(TestNoResultsOffered)
#include "test_noresultsoffered.moc"
