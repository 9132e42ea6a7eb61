// The print route form "Print" and the report route of the print dialog, driven by clicks:
// the list password guards the report route; OK and preview on the report route export the
// print database and then run the same report job.
#include "common/ui/dlopbar.h"
#include "platform/appfolder.h"
#include "printing/core/clientlist.h"
#include "printing/frmclpass.h"
#include "printing/frmprint.h"
#include "printing/frmprnr1.h"
#include "printing/printers.h"
#include "printing/printrun.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Answers each new modal window once, with the step for its kind.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;
    // Starts a 5 ms poll at once. The driver must exist before the click that opens a modal
    // window, because that click does not return until the window closes; the timer keeps firing
    // inside the window's own event loop.
    explicit ModalDriver(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start();
    }
    // Counts windows that used up a step, including windows the step ignored because they were of
    // another kind.
    int answered() const { return m_answered; }

private:
    // Answers at most one window per tick. Windows only need to appear in the same order as their
    // steps.
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        // Nothing happens when no modal window is up, when the same window is still open from an
        // earlier tick, or when every step is used. Because m_last is a QPointer, it turns null
        // once its window is destroyed, so a new window at the same address is still answered.
        if (!w || w == m_last || m_steps.isEmpty())
            return;
        m_last = w;
        ++m_answered;
        // takeFirst removes the step before it runs, so each step is spent on exactly one window,
        // even one it does not recognise.
        m_steps.takeFirst()(w);
    }
    QList<Step> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_answered = 0;
};

// A click on a radio button's indicator.
void Click(QRadioButton* option)
{
    // Clicks 8 pixels in from the left edge, halfway down, to land on the indicator rather than
    // the label; a 20-pixel-high button is clicked at (8, 10).
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

// Records the password box's title into titles, so a test can tell whether the box appeared at
// all. titles must outlive the driver that holds this step.
ModalDriver::Step TypePassword(const QString& text, QStringList* titles)
{
    return [text, titles](QWidget* w) {
        auto* box = qobject_cast<FrmCLPass*>(w);
        if (!box)
            return;
        *titles << box->windowTitle();
        QTest::keyClicks(box->TxtPass, text);
        QTest::mouseClick(box->CmdOK, Qt::LeftButton);
    };
}

// Picks the report route and confirms, closing the route form; any other modal window is left
// alone.
ModalDriver::Step ChooseReportRoute()
{
    return [](QWidget* w) {
        auto* form = qobject_cast<FrmPrint*>(w);
        if (!form)
            return;
        Click(form->OptProgram);
        QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    };
}

// Does nothing unless DUVALON_GRAB_DIR is set. When it is set, the screenshot is saved under that
// folder with the given name.
void Grab(QWidget* w, const QString& name)
{
    const QByteArray dir = qgetenv("DUVALON_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
}

// Offers one printer, "Office", as both installed and default. It accepts the printer dialog
// without showing it and clears the failure flag. A save-file question gets an empty name.
struct NoPrinters : PrinterService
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

// Runs no report. It logs each job's mode and whether PRNFILE.sqlite existed in the program folder
// at that moment, which shows whether the export came before the job. It always reports success.
struct RecordingRun : PrintRun
{
    bool run(const PrintJob& job) override
    {
        modes << int(job.mode);
        databaseThere << QFileInfo::exists(AppFile(QStringLiteral("PRNFILE.sqlite")));
        return true;
    }
    QList<int> modes; // PrintMode values
    QList<bool> databaseThere;
};

// A record that already carries both a condenser-to-receiver size and a nominal diameter.
SectionRecord Record(int n)
{
    SectionRecord r = SectionRecord::blank();
    r.RecordNumber = qint16(n);
    r.Thema = QStringLiteral("COLD STORE");
    r.CondRecNomi = QStringLiteral("5/8");
    r.NomiDiameter = QStringLiteral("7/8");
    return r;
}

// Installs its own printer service and print run for the length of a test. The destructor sets
// both back to nullptr, so no later test reaches members that have already been destroyed. folder
// is declared first, so it is built first and removed last.
struct RouteFixture
{
    RouteFixture()
    {
        SetPrinterService(&printers);
        SetPrintRun(&run);
        state.PrintKind = 2;
        // The spreadsheet route as chosen: -1 on the chosen flag, 0 on the other, which is how the
        // tests read both flags back.
        state.PrintByExcel = -1;
        state.PrintByProgram = 0;
        // A calculated project: its results current, stamped as belonging to its data.
        WriteSectionFile(folder.file("PRNFILE.TMP"), {Record(1), Record(2), Record(3)});
        // The stamp is taken after the records are written, so it matches them; writing after
        // stamping would leave the results not current.
        StampCalculatedWorkFile();
        state.CalcState = CalcDone;
        // Without the master in the folder, the export on the report route fails with "A basic
        // file is missing".
        QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/DVLNMSTR.sqlite"), folder.file("DVLNMSTR.sqlite"));
    }
    ~RouteFixture()
    {
        SetPrinterService(nullptr);
        SetPrintRun(nullptr);
    }
    // An empty password writes the list with no password set. The "none" rows never call this, so
    // no list file exists.
    void writeList(const QString& password)
    {
        WriteClientList(folder.file("CLIENTS.NAV"), {QStringLiteral("Ann"), QStringLiteral("Bob")}, ClientListKey());
        if (!password.isEmpty())
            SetClientListPassword(ClientPasswordPath(), password);
    }
    TempProgramFolder folder;
    NoPrinters printers;
    RecordingRun run;
    ProjectState state;
    ClientChoice choice;
    MessageCapture messages;
};

} // namespace

class TestFrmPrint : public QObject
{
    Q_OBJECT
private slots:
    // Choosing the report route: the list password decides; a refusal keeps the spreadsheet
    // route and the form open; the spreadsheet route needs no password.
    void reportRouteNeedsTheListPassword_data()
    {
        QTest::addColumn<QString>("list");  // "none" no list file, "" a list without password, else its password
        QTest::addColumn<QString>("route"); // "report" or "excel"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("reportRoute");
        QTest::newRow("no password: passes, nothing asked") << "" << "report" << "" << false << true;
        QTest::newRow("right password") << "s3cret" << "report" << "s3cret" << true << true;
        QTest::newRow("wrong password") << "s3cret" << "report" << "guess" << true << false;
        QTest::newRow("no answer") << "s3cret" << "report" << "" << true << false;
        QTest::newRow("no list: refused, nothing asked") << "none" << "report" << "" << false << false;
        QTest::newRow("spreadsheet route asks nothing") << "s3cret" << "excel" << "" << false << false;
    }
    void reportRouteNeedsTheListPassword()
    {
        QFETCH(QString, list);
        QFETCH(QString, route);
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        QFETCH(bool, reportRoute);
        RouteFixture f;
        if (list != QLatin1String("none"))
            f.writeList(list);

        FrmPrint form(f.state, f.choice);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.OptExcel->isChecked()); // the print commands' preset
        QStringList titles;
        // Built before the OK click because the password box is modal. On rows where no box
        // appears, the step is simply never used.
        ModalDriver driver({TypePassword(typed, &titles)});
        Click(route == QLatin1String("report") ? form.OptProgram : form.OptExcel);
        QTest::mouseClick(form.CmdOK, Qt::LeftButton);

        // titles is filled only if an FrmCLPass window appeared, so an empty list proves nothing
        // was asked.
        QCOMPARE(titles, asked ? QStringList{QStringLiteral("AUTHENTICATION")} : QStringList());
        QCOMPARE(f.state.PrintByProgram, qint16(reportRoute ? -1 : 0));
        QCOMPARE(f.state.PrintByExcel, qint16(reportRoute ? 0 : -1));
        // Refused: the form stays open on the spreadsheet route; otherwise it has closed.
        const bool refused = route == QLatin1String("report") && !reportRoute;
        QCOMPARE(form.isVisible(), refused);
        if (refused)
            QVERIFY(form.OptExcel->isChecked());
        QVERIFY(f.messages.boxes().isEmpty());
        // The typed password is kept nowhere in the program folder.
        if (!typed.isEmpty())
            for (const QString& name : QDir(f.folder.path()).entryList(QDir::Files)) {
                // Checks every plain file in the program folder for the UTF-8 bytes of the typed
                // password. Subfolders are not searched.
                QFile file(f.folder.file(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(typed.toUtf8()), qPrintable(name));
            }
    }

    void lookOfTheForm()
    {
        RouteFixture f;
        FrmPrint form(f.state, f.choice);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Print"));
        QCOMPARE(form.OptProgram->text(), QStringLiteral("Printing, through Program Facilities"));
        QCOMPARE(form.OptExcel->text(), QStringLiteral("Printing, through < MS Excel >"));
        Grab(&form, QStringLiteral("FrmPrint.png"));
        // Cancel changes nothing.
        Click(form.OptProgram);
        QTest::mouseClick(form.CmdCancel, Qt::LeftButton);
        QCOMPARE(f.state.PrintByProgram, qint16(0));
        QCOMPARE(f.state.PrintByExcel, qint16(-1));
    }

    // From the print dialog: the added button opens the route form; on the report route,
    // preview and OK export the print database before the report job runs.
    void printDialogReportRoute()
    {
        RouteFixture f;
        f.writeList(QString());
        FrmPRNR1 dialog(f.state, f.choice);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Grab(&dialog, QStringLiteral("FrmPRNR1-route.png"));
        {
            // The inner scope destroys the driver, and its timer with it, before the dialog's
            // later clicks.
            ModalDriver driver({ChooseReportRoute()});
            QTest::mouseClick(dialog.Cmd_Route, Qt::LeftButton);
            // Exactly one modal window, the route form, opened and was answered.
            QCOMPARE(driver.answered(), 1);
        }
        QCOMPARE(f.state.PrintByProgram, qint16(-1));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Program < Duvalon Pro > - RESULTS PRINTING (via Program Facilities)"));

        // Preview exports first, then runs the job; databaseThere being true shows the file was
        // there when the job started.
        QTest::mouseClick(dialog.CmdPreView, Qt::LeftButton);
        QCOMPARE(f.run.modes, QList<int>{int(PrintMode::Preview)});
        QCOMPARE(f.run.databaseThere, QList<bool>{true});
        QCOMPARE(f.messages.boxes().size(), 1); // where the database is, once per dialog
        QVERIFY(f.messages.boxes().first().text.contains(QStringLiteral("PRNFILE.sqlite")));
        QVERIFY(f.messages.boxes().first().text.contains(QStringLiteral("3 records")));
        QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
        QCOMPARE(f.run.modes, (QList<int>{int(PrintMode::Preview), int(PrintMode::Print)}));
        // The second export, by OK, shows no second location box.
        QCOMPARE(f.messages.boxes().size(), 1);
        QVERIFY(dialog.LblWait->isHidden());
        QVERIFY(dialog.DLOpbar1->isHidden());

        // A failed export is said, and no report runs.
        QVERIFY(QFile::remove(f.folder.file("DVLNMSTR.sqlite")));
        QTest::mouseClick(dialog.CmdPreView, Qt::LeftButton);
        QCOMPARE(f.run.modes.size(), 2);
        QCOMPARE(f.messages.boxes().size(), 2);
        QVERIFY(f.messages.boxes().last().text.contains(QStringLiteral("A basic file is missing")));
        QVERIFY(dialog.LblWait->isHidden());

        // Back to the spreadsheet route: no export.
        ModalDriver back({[](QWidget* w) {
            if (auto* form = qobject_cast<FrmPrint*>(w)) {
                Click(form->OptExcel);
                QTest::mouseClick(form->CmdOK, Qt::LeftButton);
            }
        }});
        QTest::mouseClick(dialog.Cmd_Route, Qt::LeftButton);
        QCOMPARE(f.state.PrintByExcel, qint16(-1));
        // On the spreadsheet route the job still runs, as the third one, but no box appears, so no
        // export took place.
        QTest::mouseClick(dialog.CmdPreView, Qt::LeftButton);
        QCOMPARE(f.run.modes.size(), 3);
        QCOMPARE(f.messages.boxes().size(), 2);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Program < Duvalon Pro > - RESULTS PRINTING (via MS Excel)"));
    }
};

// QTEST_MAIN builds the QApplication that the forms and modal windows need.
QTEST_MAIN(TestFrmPrint)
#include "test_frmprint.moc"
