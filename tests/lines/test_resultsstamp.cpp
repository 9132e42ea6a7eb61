// Whether the results of the open project belong to its data and to the tables they were
// worked out with, across restarts: projects in every capacity unit revived with their
// results, typed capacities kept as typed, a table changed under calculated results, a stamp
// that is no file, a refused run and the export, and the work file a command-line run leaves.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "engine/conversions.h"
#include "entry/frmintro.h"
#include "entry/frmwhatuwannado.h"
#include "printing/dbexport.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "project/tuberecord.h"

#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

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

QString Sqlite3(const QString& db, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {db, sql});
    if (!p.waitForFinished(30000))
        return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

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
        driver.on(QStringLiteral("FrmIntro"), [fahrenheit](QWidget* w) {
            auto* f = static_cast<FrmIntro*>(w);
            TypeInto(f->Text9, fahrenheit ? QStringLiteral("110") : QStringLiteral("43"));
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
        QCOMPARE(before.value(QStringLiteral("SUCTION 1/COM")), QStringLiteral("2 1/8"));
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

        QVERIFY(ChangeBore(QStringLiteral("2 1/8"), 40.0f));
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
            ApplyLoadOutcome(ProgramServices().shell(), out);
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
                QVERIFY2(r.NomiDiameter.trimmed() != QLatin1String("2 1/8") || r.Indiameter == 40.0f,
                         qPrintable(r.NomiDiameter + QStringLiteral(" ") + QString::number(r.Indiameter)));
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
