// Whether the results of the open project belong to its data and to the tables they were
// worked out with, across restarts: projects in every capacity unit revived with their
// results, typed capacities kept as typed, a table changed under calculated results, a stamp
// that is no file, a refused run and the export, and the work file a command-line run leaves.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "engine/conversions.h"
#include "entry/frmintro.h"
#include "entry/introdata.h"
#include "entry/frmwhatuwannado.h"
#include "printing/dbexport.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/tuberecord.h"
#include "results/frmsres.h"
#include "results/resultsscreen.h"

#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include <sys/stat.h>

using namespace linesfx;

namespace {

// Opens `path` as the open dialog does and announces it.
bool OpenProject(const QString& path, LoadOutcome* outcome = nullptr)
{
    ProjectState& st = TheState();
    DeleteWorkFiles(st);
    ResetProjectGlobals(st);
    st.ProjectPath = path;
    const LoadOutcome out = LoadProjectCore(st, OpenRoad::Classic);
    if (outcome)
        *outcome = out;
    Q_EMIT ProjectEvents::instance().projectLoaded();
    return out.ok;
}

// "LINE section" -> tube, as duvalon-calc prints them.
QMap<QString, QString> PrintedTubes(const QString& output)
{
    QMap<QString, QString> out;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() == 10 && c[0] != QLatin1String("Line"))
            out.insert(c[0] + QLatin1Char(' ') + c[1], c[3]);
    }
    return out;
}

QMap<QString, QString> WorkTubes(const QVector<SectionRecord>& recs)
{
    QMap<QString, QString> out;
    for (const SectionRecord& r : recs)
        out.insert(r.LineName.trimmed() + QLatin1Char(' ') + r.SectionName.trimmed(), r.NomiDiameter.trimmed());
    return out;
}

// A capacity of the sample (kW) as a user of `unit` types it: RT to the hundredth, kcal/h
// to ten, Btu/h to the thousand (20 kW of coolers are some 68 000 Btu/h).
float Typed(float kw, int unit)
{
    const double v = double(kw) * double(CapacityFactor(3, unit));
    const double step = unit == 1 ? 0.01 : unit == 2 ? 10.0 : unit == 4 ? 1000.0 : 0.001;
    return float(std::round(v / step) * step);
}

// The sample as a project in `unit`, its temperatures in °F when `fahrenheit`
// (−10 °C = 14 °F, +40 °C = 104 °F); the capacities typed (Typed).
QString SampleInUnit(const TempProgramFolder& folder, int unit, bool fahrenheit)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(kSample, recs))
        return QString();
    // The total is what the typed capacities of the air coolers (suction 3, 4 and 5) add up to.
    const float total = Typed(recs[2].Capacity, unit) + Typed(recs[3].Capacity, unit) + Typed(recs[4].Capacity, unit);
    for (SectionRecord& r : recs) {
        r.UnitsC = qint16(unit);
        r.Capacity = r.LineName.trimmed() == QLatin1String("DISCHARGE") ? total : Typed(r.Capacity, unit);
        r.TotalCapacity = total;
        r.MinCapacity = Typed(r.MinCapacity, unit); // the partial load
        if (fahrenheit) {
            r.GradEv = r.GradCon = 2;
            r.EvapTemp = 14;
            r.CondTemp = 104;
        }
    }
    const QString path = folder.file(QStringLiteral("UNIT.DVF"));
    return WriteSectionFile(path, recs) ? path : QString();
}

// The sample in Btu/h with the air coolers 4 and 5 (which feed section 2) at 40 000 and
// 28 500 Btu/h and the cooler 3 at 11 500 Btu/h: section 2 carries 68 500, section 1 80 000.
QString SampleWithTypedSums(const TempProgramFolder& folder)
{
    const QString path = SampleInUnit(folder, 4, false);
    QVector<SectionRecord> recs;
    if (path.isEmpty() || !ReadSectionFile(path, recs))
        return QString();
    const QMap<int, float> coolers{{3, 11500}, {4, 40000}, {5, 28500}};
    for (SectionRecord& r : recs) {
        const int own = r.SectionName.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
        if (r.LineName.trimmed() != QLatin1String("DISCHARGE") && coolers.contains(own))
            r.Capacity = coolers.value(own);
        r.TotalCapacity = 80000;
    }
    recs[recs.size() / 2].Capacity = 80000;
    return WriteSectionFile(path, recs) ? path : QString();
}

// Every air cooler's capacity of the suction line, as stored.
QVector<float> CoolerCapacities(const QVector<SectionRecord>& recs)
{
    QVector<float> out;
    for (const SectionRecord& r : recs)
        if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.AeroCooler != 0)
            out << r.Capacity;
    return out;
}

// The project's tube table with the bore of `size` changed as the tube library editor saves it.
bool ChangeBore(const QString& size, float bore)
{
    const QString path = AppFile(TubeTableFileName(TheState().PipeFileNumber));
    QVector<TubeRecord> tubes;
    if (!ReadTubeTable(path, tubes))
        return false;
    bool found = false;
    for (TubeRecord& t : tubes) {
        if (t.NomiDiameter.trimmed() != size)
            continue;
        t.Indiameter = bore;
        t.PipeArea = float(3.141592654 * double(bore) * double(bore) / 4.0);
        found = true;
    }
    return found && WriteTubeTable(path, tubes);
}

void BackToTheProgram()
{
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    QApplication::processEvents();
}

// Records every box like MessageCapture and runs `onBox` with each box's title first, while
// the box is up.
class BoxHook : public MessageCapture
{
public:
    std::function<void(const QString& title)> onBox;
    int show(const QString& text, int style, const QString& title) override
    {
        if (onBox)
            onBox(title);
        return MessageCapture::show(text, style, title);
    }
};

} // namespace

class TestResultsStamp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;

    void calculate() { CalculateByKeys(m_menu); }

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
    }
    void cleanup() { LeaveTheSample(m_folder); }

    // A project in RT, kcal/h or Btu/h (and °F) recalculated by a correction, then the program
    // killed and started again: the revival shows its results, which are those duvalon-calc
    // gives, and the work file is left as the run wrote it, the typed capacities unchanged.
    void revivalKeepsTheResultsOfEveryUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<bool>("viscosityTable");
        QTest::newRow("RT") << 1 << false << true;
        QTest::newRow("kcal/h") << 2 << false << true;
        QTest::newRow("Btu/h") << 4 << false << true;
        QTest::newRow("Btu/h, °F") << 4 << true << true;
        QTest::newRow("kW, °F") << 3 << true << true;
        // Typical viscosities: a table the run found missing, and still missing.
        QTest::newRow("kW, no viscosity table") << 3 << false << false;
    }
    void revivalKeepsTheResultsOfEveryUnit()
    {
        QFETCH(int, unit);
        QFETCH(bool, fahrenheit);
        QFETCH(bool, viscosityTable);
        if (!viscosityTable)
            QVERIFY(QFile::remove(m_folder->file(QStringLiteral("Viscosity.csv"))));
        const QString project = SampleInUnit(*m_folder, unit, fahrenheit);
        QVERIFY(!project.isEmpty());
        QVERIFY(OpenProject(project));
        const QVector<float> typed = CoolerCapacities(WorkRecords());
        QCOMPARE(typed.size(), 3);

        // The condensing temperature corrected: the correction recalculates the project.
        MessageCapture capture;
        ModalDriver driver;
        // The form shows a °F project in °C too.
        driver.on(QStringLiteral("FrmIntro"), [](QWidget* w) {
            auto* f = static_cast<FrmIntro*>(w);
            TypeInto(f->Text9, QStringLiteral("43"));
            f->SSCmd2->click();
        });
        m_menu->findChild<QAction*>(QStringLiteral("Mnu_PRCOR_Intro"))->trigger();
        QApplication::processEvents();
        QVERIFY(driver.ran(QStringLiteral("FrmIntro")));
        QCOMPARE(TheState().CalcState, qint16(CalcDone));
        QCOMPARE(TheState().CapacityUnit, qint16(unit));
        const QVector<SectionRecord> calculated = WorkRecords();
        QVERIFY(calculated.last().hasResult());
        QCOMPARE(CoolerCapacities(calculated), typed); // not 39 999.996 for 40 000
        const QByteArray work = WorkBytes();

        // Killed here; the next start revives the project.
        const QMap<QString, QByteArray> left = FilesLeft(*m_folder);
        RestartAfterKill(*m_folder, left);
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        QCOMPARE(TheState().CalcState, qint16(CalcDone));
        QVERIFY(!menu->SSCmdResPres->isHidden());
        QVERIFY(menu->Shape1->isHidden());
        QCOMPARE(WorkBytes(), work);

        // The same sizes as the command-line run of the same data.
        const QString copy = m_folder->file(QStringLiteral("REVIVED.DVF"));
        QVERIFY(QFile::copy(WorkFilePath(), copy));
        QString printed;
        QCOMPARE(RunCalcBeside(*m_folder, {copy}, &printed), 0);
        QCOMPARE(PrintedTubes(printed), WorkTubes(WorkRecords()));
    }

    // The command-line run keeps typed capacities as typed in the file it saves.
    void savedCapacitiesStayAsTyped_data()
    {
        QTest::addColumn<int>("unit");
        QTest::newRow("RT") << 1;
        QTest::newRow("kcal/h") << 2;
        QTest::newRow("Btu/h") << 4;
    }
    void savedCapacitiesStayAsTyped()
    {
        QFETCH(int, unit);
        const QString project = SampleInUnit(*m_folder, unit, unit == 4);
        QVERIFY(!project.isEmpty());
        QVector<SectionRecord> before;
        QVERIFY(ReadSectionFile(project, before));
        const QString saved = m_folder->file(QStringLiteral("SAVED.DVF"));
        QString printed;
        QCOMPARE(RunCalcBeside(*m_folder, {project, QStringLiteral("--save"), saved}, &printed), 0);
        QVector<SectionRecord> after;
        QVERIFY(ReadSectionFile(saved, after));
        QVERIFY(after.last().hasResult());
        QCOMPARE(CoolerCapacities(after), CoolerCapacities(before));
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after[i].TotalCapacity, before[i].TotalCapacity);
    }

    // A tube's bore changed in the tube table under a calculated project: when the program
    // regains the focus, at the revival after a kill and when the saved project is opened,
    // the results are no longer shown as current, the user is told, and Calc is there.
    void changedTubeTableMakesTheProjectOneToCalculate_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("focus") << QStringLiteral("focus");
        QTest::newRow("revival") << QStringLiteral("revival");
        QTest::newRow("open") << QStringLiteral("open");
    }
    void changedTubeTableMakesTheProjectOneToCalculate()
    {
        QFETCH(QString, road);
        calculate();
        const QMap<QString, QString> before = WorkTubes(WorkRecords());
        QCOMPARE(before.value(QStringLiteral("SUCTION 1/COM")), QStringLiteral("1 5/8"));
        QVERIFY(!m_menu->SSCmdCalc->isHidden()); // offered with results too
        const QString saved = m_folder->file(QStringLiteral("CALCULATED.DVF"));
        QVERIFY(QFile::copy(WorkFilePath(), saved));

        // Unchanged tables: nothing happens when the program comes back.
        {
            MessageCapture capture;
            BackToTheProgram();
            QCOMPARE(capture.boxes().size(), 0);
            QCOMPARE(TheState().CalcState, qint16(CalcDone));
        }

        QVERIFY(ChangeBore(QStringLiteral("1 5/8"), 36.0f));
        MessageCapture capture;
        FrmBsMnu* menu = m_menu;
        if (road == QLatin1String("focus")) {
            BackToTheProgram();
        } else if (road == QLatin1String("revival")) {
            RestartAfterKill(*m_folder, FilesLeft(*m_folder));
            MDIFrm* main = BringUpMainWindow();
            ReviveAnswer answer;
            answer.yes = true;
            answer.arm();
            ClickBackground(main);
            menu = Forms().Menu;
            QVERIFY(menu);
        } else {
            LoadOutcome out;
            QVERIFY(OpenProject(saved, &out));
            ApplyLoadOutcome(ProgramServices().shell(), TheState(), out);
        }
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(!menu->SSCmdCalc->isHidden());
        QVERIFY(!menu->Shape1->isHidden());
        QVERIFY(menu->SSCmdResPres->isHidden());
        QVERIFY(!WorkRecords().last().hasResult());
        const QString said = BoxTexts(capture).join(QLatin1Char('\n'));
        QVERIFY2(said.contains(TubeTableFileName(TheState().PipeFileNumber)), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("changed since the project was calculated")), qPrintable(said));

        // Calc sizes it with the table as it now stands.
        m_menu = menu;
        calculate();
        for (const SectionRecord& r : WorkRecords())
            if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.SectionName.trimmed() == QLatin1String("1/COM"))
                QVERIFY2(r.NomiDiameter.trimmed() != QLatin1String("1 5/8") || r.Indiameter == 36.0f,
                         qPrintable(r.NomiDiameter + QStringLiteral(" ") + QString::number(r.Indiameter)));
    }

    // The tube table saved (in the tube library editor) while the run waits on its "Friction
    // factor" message, after it has read its tables: the results were worked out with the
    // table as it was, so they are not current; back in the program they are dropped and
    // said, and Calc sizes with the table as it now stands.
    void tableSavedWhileTheRunWaitsOnAMessage()
    {
        // Without viscosities of its own the run says it takes typical ones.
        QVERIFY(QFile::remove(AppFile(QStringLiteral("Viscosity.csv"))));
        {
            BoxHook hook;
            bool saved = false;
            hook.onBox = [&saved](const QString& title) {
                if (title == QLatin1String("Friction factor") && !saved)
                    saved = ChangeBore(QStringLiteral("1 5/8"), 36.0f);
            };
            QTest::keyClick(m_menu, Qt::Key_F9, Qt::ControlModifier); // Calc, with this hook on the boxes
            QVERIFY(saved);
            QCOMPARE(TheState().CalcState, qint16(CalcDone));
        }
        // Sized with the table as the run read it: the main's 1 5/8 of its old bore.
        const auto mainSection = [] {
            for (const SectionRecord& r : WorkRecords())
                if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.SectionName.trimmed() == QLatin1String("1/COM"))
                    return r;
            return SectionRecord();
        };
        QCOMPARE(mainSection().NomiDiameter.trimmed(), QStringLiteral("1 5/8"));
        QVERIFY(mainSection().Indiameter != 36.0f);
        const ResultsCheck check = CheckWorkFileResults(WorkRecords());
        QCOMPARE(check.state, ResultsCheck::TablesChanged);
        QCOMPARE(check.table, TubeTableFileName(TheState().PipeFileNumber));

        MessageCapture capture;
        BackToTheProgram();
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(m_menu->SSCmdResPres->isHidden());
        QVERIFY(!WorkRecords().last().hasResult());
        const QString said = BoxTexts(capture).join(QLatin1Char('\n'));
        QVERIFY2(said.contains(QStringLiteral("changed since the project was calculated")), qPrintable(said));
        calculate();
        const SectionRecord now = mainSection();
        QVERIFY2(now.NomiDiameter.trimmed() != QLatin1String("1 5/8") || now.Indiameter == 36.0f,
                 qPrintable(now.NomiDiameter + QStringLiteral(" ") + QString::number(now.Indiameter)));
    }

    // A stamp cut short (after its first line, before its end line) or of an earlier form
    // vouches for nothing: after a table change the revived project is one to calculate.
    void stampThatIsNotWholeMatchesNothing_data()
    {
        QTest::addColumn<int>("keep"); // lines kept; -1: the earlier form (data digest, then tables)
        QTest::newRow("first line") << 1;
        QTest::newRow("all but the end line") << -2;
        QTest::newRow("earlier form") << -1;
    }
    void stampThatIsNotWholeMatchesNothing()
    {
        QFETCH(int, keep);
        calculate();
        const QString stamp = m_folder->file(QStringLiteral("PRNFILE.CLC"));
        QList<QByteArray> lines = FileBytes(stamp).split('\n');
        QVERIFY(lines.size() > 3);
        lines.removeLast(); // after the last LF
        if (keep == -1)
            lines = lines.mid(1, lines.size() - 2); // no form line, no count, no end line
        if (keep == -1 && lines.size() > 1)
            lines.removeAt(1);
        else if (keep == -2)
            lines.removeLast();
        else
            lines = lines.mid(0, keep);
        QVERIFY(m_folder->write(QStringLiteral("PRNFILE.CLC"), lines.join('\n') + '\n'));
        QVERIFY(ChangeBore(QStringLiteral("1 5/8"), 33.5f));
        RestartAfterKill(*m_folder, FilesLeft(*m_folder));
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(menu->SSCmdResPres->isHidden());
        m_menu = menu;
    }

    // The sample's tube system 1 ("COPPER TUBE ASTM B88 TYPE L …") given another number, and a
    // steel system in its place: the project is sized with its own system, found by name, and
    // says so; with its system nowhere, or its table missing, it is not sized and the message
    // names the system once.
    void tubeSystemFoundByName_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("renumbered") << QStringLiteral("renumbered") << 0
                                    << QStringLiteral("is now number 9 (number 1 holds \"STEEL PIPE");
        QTest::newRow("steel in its place") << QStringLiteral("replaced") << 1
                                            << QStringLiteral("tube system 1 is now \"STEEL PIPE");
        QTest::newRow("table missing") << QStringLiteral("missing") << 1
                                       << QStringLiteral("The tube table \"0001.RPT\" of the project's tube system "
                                                         "\"COPPER TUBE ASTM B88 TYPE L");
    }
    void tubeSystemFoundByName()
    {
        QFETCH(QString, change);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        const QString project = m_folder->file(QStringLiteral("SAMPLE.DVF"));
        QString asShipped;
        QCOMPARE(RunCalcBeside(*m_folder, {project}, &asShipped), 0);

        const QString own = m_folder->file(QStringLiteral("0001.RPT"));
        if (change == QLatin1String("renumbered"))
            QVERIFY(QFile::copy(own, m_folder->file(QStringLiteral("0009.RPT"))));
        QVERIFY(QFile::remove(own));
        if (change != QLatin1String("missing"))
            QVERIFY(QFile::copy(m_folder->file(QStringLiteral("0003.RPT")), own));

        QString printed, errors;
        QCOMPARE(RunCalcBeside(*m_folder, {project}, &printed, &errors), exitCode);
        QVERIFY2((printed + errors).contains(said), qPrintable(printed + errors));
        if (exitCode == 0)
            QCOMPARE(PrintedTubes(printed), PrintedTubes(asShipped));
        else
            QCOMPARE(errors.count(QStringLiteral("0001.RPT")), change == QLatin1String("missing") ? 1 : 0);

        // The menu's Calc says the same before it sizes anything.
        MessageCapture capture;
        QTest::keyClick(m_menu, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(TheState().CalcState, qint16(exitCode == 0 ? CalcDone : CalcNeeded));
        QVERIFY2(BoxTexts(capture).join(QLatin1Char('\n')).contains(said), qPrintable(BoxTexts(capture).join('\n')));
        if (exitCode == 0)
            QCOMPARE(WorkTubes(WorkRecords()), PrintedTubes(asShipped));
    }

    // A Calc refused because the project's tube system is gone from its table (renamed in
    // KANALDEX) leaves no result: no size in the work file, nothing for Print Results, and
    // none offered after a kill and the revival.
    void refusedRunForAGoneTubeSystemLeavesNoResult()
    {
        calculate();
        const QString table = m_folder->file(QStringLiteral("0001.RPT"));
        QVector<TubeRecord> tubes;
        QVERIFY(ReadTubeTable(table, tubes));
        for (TubeRecord& t : tubes)
            t.PipeType = t.PipeType.trimmed() + QStringLiteral(" RENAMED");
        QVERIFY(WriteTubeTable(table, tubes));

        MessageCapture capture;
        QTest::keyClick(m_menu, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY2(BoxTexts(capture).join(QLatin1Char('\n')).contains(QStringLiteral("The project cannot be calculated")),
                 qPrintable(BoxTexts(capture).join(QLatin1Char('\n'))));
        QVERIFY(m_menu->SSCmdResPres->isHidden());
        for (const SectionRecord& r : WorkRecords()) {
            QVERIFY2(r.NomiDiameter.trimmed().isEmpty(), qPrintable(r.SectionName + r.NomiDiameter));
            QVERIFY(r.CondRecNomi.trimmed().isEmpty());
        }
        MessageCapture printing;
        m_menu->Mnu_Prn_Results->trigger();
        QCOMPARE(BoxTexts(printing), QStringList{QStringLiteral("! ATTENTION !|! NO RESULTS !")});

        RestartAfterKill(*m_folder, FilesLeft(*m_folder));
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        QVERIFY(menu->SSCmdResPres->isHidden());
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
    }

    // Capacities a section carries are the sums of the typed ones, after Calc in Duvalon, in
    // the work file, on the suction screen, in the results print and in the database export;
    // the saved file keeps them; a unit change RT -> Btu/h converts the figures as shown.
    void carriedCapacitiesAreTheTypedSums()
    {
        const QString project = SampleWithTypedSums(*m_folder);
        QVERIFY(!project.isEmpty());
        QVERIFY(OpenProject(project));
        calculate();
        // Sections 1 and 2 of the suction and the liquid line, by their own numbers, as Duvalon
        // and as duvalon-calc --save leave them.
        const QString saved = m_folder->file(QStringLiteral("SAVED.DVF"));
        QCOMPARE(RunCalcBeside(*m_folder, {project, QStringLiteral("--save"), saved}), 0);
        QVector<SectionRecord> fromCalc;
        QVERIFY(ReadSectionFile(saved, fromCalc));
        for (const QVector<SectionRecord>& recs : {WorkRecords(), fromCalc}) {
            for (const SectionRecord& r : recs) {
                const int own = r.SectionName.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
                if (r.LineName.trimmed() != QLatin1String("DISCHARGE") && (own == 1 || own == 2))
                    QCOMPARE(double(r.Capacity), own == 1 ? 80000.0 : 68500.0); // exact, not fuzzy
                QCOMPARE(double(r.TotalCapacity), 80000.0);
            }
        }

        MessageCapture capture;
        m_menu->SSCmdResPres->click();
        FrmSRes* screen = LoadedResultsScreens().S;
        QVERIFY(screen);
        QCOMPARE(screen->Text4->text(), QStringLiteral("80,000.0"));

        if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
            QVERIFY(QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/DVLNMSTR.sqlite"),
                                m_folder->file(QStringLiteral("DVLNMSTR.sqlite"))));
            const PrintExportResult exported = ExportPrintDatabase(TheState(), QStringLiteral("Ann"), {});
            QVERIFY2(exported.ok, qPrintable(exported.error));
            QCOMPARE(Sqlite3(exported.file, QStringLiteral("select group_concat(Capacity, ' ') from \"My_Table Data\" "
                                                           "where trim(SectionName) = '2/1'")),
                     QStringLiteral("68500.0 68500.0"));
        }

        // The unit of the typed figures changed: 2.4 RT become 28 800 Btu/h.
        ProjectState& st = TheState();
        QVector<SectionRecord> recs = WorkRecords();
        for (SectionRecord& r : recs) {
            r.UnitsC = 1;
            r.Capacity = 2.4f;
        }
        QVERIFY(WriteSectionFile(WorkFilePath(), recs));
        st.CapacityUnit = 1;
        QVERIFY(ChangeCapacityUnit(st, 4));
        for (const SectionRecord& r : WorkRecords())
            QCOMPARE(double(r.Capacity), 28800.0);
    }

    // A results stamp that is no small regular file matches nothing: the revival goes on at
    // once and the project is one to calculate.
    void stampThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
        QTest::newRow("4 GB file") << QStringLiteral("huge");
        QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
    }
    void stampThatIsNoFile()
    {
        QFETCH(QString, kind);
        calculate();
        RestartAfterKill(*m_folder, FilesLeft(*m_folder));
        const QString stamp = m_folder->file(QStringLiteral("PRNFILE.CLC"));
        QVERIFY(QFile::remove(stamp));
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(stamp).constData(), 0600), 0);
        } else if (kind == QLatin1String("huge")) {
            QFile f(stamp);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(4) << 30)); // sparse: no room taken
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), stamp));
        }
        FrmBsMnu* menu = BringUpRevivedProject();
        QVERIFY(menu);
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(menu->SSCmdResPres->isHidden());
        QVERIFY(!menu->SSCmdCalc->isHidden());
    }

    // A stamp that cannot be written: the run says so and its results are not current.
    void stampThatCannotBeWritten()
    {
        QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("PRNFILE.CLC")))); // a folder in its place
        MessageCapture capture;
        QTest::keyClick(m_menu, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(!m_menu->Shape1->isHidden());
        QVERIFY(m_menu->SSCmdResPres->isHidden());
        const QString said = BoxTexts(capture).join(QLatin1Char('\n'));
        QVERIFY2(said.contains(QStringLiteral("PRNFILE.CLC")), qPrintable(said));
    }

    // A refused run leaves no size of the condenser-to-receiver line for the export.
    void refusedRunLeavesNoSizeInTheExport()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("sqlite3 (scripts/deps) reads the export");
        QVERIFY(QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/DVLNMSTR.sqlite"), m_folder->file(QStringLiteral("DVLNMSTR.sqlite"))));
        // The refrigerant's table gone: the run is refused.
        for (const QString& name : QDir(m_folder->path()).entryList({QStringLiteral("R0*.tbl")}))
            QFile::remove(m_folder->file(name));
        MessageCapture capture;
        QTest::keyClick(m_menu, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(!capture.boxes().isEmpty());
        const PrintExportResult exported = ExportPrintDatabase(TheState(), QStringLiteral("Ann"), {});
        QVERIFY2(exported.ok, qPrintable(exported.error));
        QCOMPARE(Sqlite3(exported.file, QStringLiteral("select count(*) from \"My_Table Data\" where trim(coalesce(CondRecNomi, '')) <> ''")),
                 QStringLiteral("0"));
        QVERIFY(WorkRecords().first().CondRecNomi.trimmed().isEmpty());
    }

    // A command-line run leaves nothing that the next start takes for an unfinished project.
    void commandLineRunLeavesNoUnfinishedProject()
    {
        ResetShell();
        DeleteWorkFiles(TheState());
        QVERIFY(QFile::copy(kSample, m_folder->file(QStringLiteral("RUN.DVF"))));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DUVALON_APP_FOLDER"), m_folder->path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DUVALON_PROGRAM_DIR) + QStringLiteral("/duvalon-calc"),
                {m_folder->file(QStringLiteral("RUN.DVF"))});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("PRNFILE.TMP"))));

        MDIFrm* main = BringUpMainWindow();
        ReviveAnswer answer;
        answer.yes = true;
        answer.arm();
        ClickBackground(main);
        QCOMPARE(answer.asked, 0);
        QVERIFY(Forms().Menu);
    }
};

QTEST_MAIN(TestResultsStamp)
#include "test_resultsstamp.moc"
