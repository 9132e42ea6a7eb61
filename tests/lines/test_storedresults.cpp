// The results a saved project brings with it, judged when it is opened through the menu:
// kept only when a calculation with the tables as they now stand gives them again, else
// dropped, said (naming the table or the field) and shown, printed and exported nowhere.
// Results screens close when their results are dropped and no button brings them back; a
// revived work file whose results were dropped is still the project file it came from.

#include "linesfixture.h"

#include "app/commandlayer.h"
#include "engine/calculate.h"
#include "platform/appfolder.h"
#include "project/forms/frmrecfiles_s.h"
#include "project/recentfiles.h"
#include "project/refrigerantrecord.h"
#include "project/saveproject.h"
#include "project/tuberecord.h"
#include "results/frmdres.h"
#include "results/frmlres.h"
#include "results/frmlres_oldkryon.h"
#include "results/frmsres.h"
#include "results/resultsscreen.h"

#include <QGuiApplication>
#include <QMap>
#include <QTableWidget>
#include <QtTest>

using namespace linesfx;

namespace {

// "LINE section" -> tube, as duvalon-calc prints them and as the work file holds them.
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

QMap<QString, QString> WorkTubes()
{
    QMap<QString, QString> out;
    for (const SectionRecord& r : WorkRecords())
        out.insert(r.LineName.trimmed() + QLatin1Char(' ') + r.SectionName.trimmed(), r.NomiDiameter.trimmed());
    return out;
}

void BackToTheProgram()
{
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    QApplication::processEvents();
}

// Every tube of the project's tube table with the roughness `roughness`, as the tube library
// editor's "Changing ALL Records" saves it.
bool ChangeEveryRoughness(float roughness, int system = TheState().PipeFileNumber)
{
    const QString path = AppFile(TubeTableFileName(system));
    QVector<TubeRecord> tubes;
    if (!ReadTubeTable(path, tubes))
        return false;
    for (TubeRecord& t : tubes)
        t.Roughness = roughness;
    return WriteTubeTable(path, tubes);
}

// A tube inserted into the project's tube table just below `size`, with a bore half-way
// between its neighbours, as the tube library editor inserts a record; the records numbered
// again.
bool InsertTubeBelow(const QString& size)
{
    const QString path = AppFile(TubeTableFileName(TheState().PipeFileNumber));
    QVector<TubeRecord> tubes;
    if (!ReadTubeTable(path, tubes))
        return false;
    for (int i = 1; i < tubes.size(); ++i) {
        if (tubes[i].NomiDiameter.trimmed() != size)
            continue;
        TubeRecord t = tubes[i];
        t.NomiDiameter = QStringLiteral("NEW");
        t.Indiameter = (tubes[i - 1].Indiameter + tubes[i].Indiameter) / 2;
        t.OutDiameter = (tubes[i - 1].OutDiameter + tubes[i].OutDiameter) / 2;
        t.PipeArea = float(3.141592654 * double(t.Indiameter) * double(t.Indiameter) / 4.0);
        tubes.insert(i, t);
        for (int n = 0; n < tubes.size(); ++n)
            tubes[n].RecordNumber = qint16(n + 1);
        return WriteTubeTable(path, tubes);
    }
    return false;
}

// The vapour density of the refrigerant's row at `temperature` raised by 3 %, as the
// refrigerant library editor saves a corrected value.
bool ChangeVapourDensity(int temperature)
{
    const QString path = AppFile(TheState().RefrigerantFile);
    QVector<RefrigerantRecord> rows;
    if (TheState().RefrigerantFile.isEmpty() || !ReadRefrigerantTable(path, rows))
        return false;
    bool found = false;
    for (RefrigerantRecord& r : rows)
        if (r.SatTemp == temperature) {
            r.VapDensity *= 1.03f;
            r.VapSpecVol = 1.0f / r.VapDensity;
            found = true;
        }
    return found && WriteRefrigerantTable(path, rows);
}

// The evaporating temperature of every record of a project file changed outside the program.
bool ChangeEvapTemp(const QString& project, float temperature)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(project, recs))
        return false;
    for (SectionRecord& r : recs)
        r.EvapTemp = temperature;
    return WriteSectionFile(project, recs);
}

SectionRecord MainSection()
{
    for (const SectionRecord& r : WorkRecords())
        if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.SectionName.trimmed() == QLatin1String("1/COM"))
            return r;
    return SectionRecord::blank();
}

} // namespace

class TestStoredResults : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    FrmBsMnu* m_menu = nullptr;
    QString m_saved; // the sample calculated and saved, first on the recent-files list

private Q_SLOTS:
    void init()
    {
        m_menu = StartOnTheSample(m_folder);
        QVERIFY2(m_menu, "the shipped tables are not built, or the sample did not load");
        CalculateByKeys(m_menu);
        QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("DVFILES"))));
        m_saved = m_folder->file(QStringLiteral("DVFILES/CALC.DVF"));
        QVERIFY(WriteProjectFile(m_saved));
        QVERIFY(WriteRecentFiles({m_saved}));
    }
    void cleanup() { LeaveTheSample(m_folder); }

    // The saved, calculated project opened again: with the tables as they were, or changed in
    // a way no calculation of it feels, its results stay (byte for byte, those of
    // duvalon-calc); after a change to a table the calculation reads that changes them, or to
    // a value it refuses, they are dropped and the message names the table or the field;
    // nothing offers them, and Calc gives the results duvalon-calc gives.
    void openedProjectKeepsOnlyTheResultsACalcGives_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named"); // empty: the results are kept
        QTest::newRow("tables as they were") << QStringLiteral("none") << QString();
        // A tube too small for the section it is inserted beside: a calculation gives the same.
        QTest::newRow("tube inserted that no section takes") << QStringLiteral("insert") << QString();
        QTest::newRow("tube roughness (tube table)") << QStringLiteral("roughness") << QStringLiteral("0001.RPT");
        QTest::newRow("vapour density (refrigerant table)") << QStringLiteral("density") << QStringLiteral("*.tbl");
        QTest::newRow("viscosity data file gone") << QStringLiteral("viscosity") << QStringLiteral("Viscosity.csv");
        QTest::newRow("evaporating temperature -70 in the file") << QStringLiteral("evap") << QStringLiteral("EvapTemp");
    }
    void openedProjectKeepsOnlyTheResultsACalcGives()
    {
        QFETCH(QString, change);
        QFETCH(QString, named);
        const QByteArray savedBytes = FileBytes(m_saved);
        QString table = named;
        if (change == QLatin1String("insert")) {
            QVERIFY(InsertTubeBelow(MainSection().NomiDiameter.trimmed()));
        } else if (change == QLatin1String("roughness")) {
            QVERIFY(ChangeEveryRoughness(0.05f));
        } else if (change == QLatin1String("density")) {
            table = TheState().RefrigerantFile;
            QVERIFY(ChangeVapourDensity(-10));
        } else if (change == QLatin1String("viscosity")) {
            QVERIFY(QFile::remove(AppFile(QStringLiteral("Viscosity.csv"))));
        } else if (change == QLatin1String("evap")) {
            QVERIFY(ChangeEvapTemp(m_saved, -70.0f));
        }

        MessageCapture capture;
        capture.setYesNoAnswer(AnswerYes);
        RecallFirstRecentFile(m_menu);
        QCOMPARE(TheState().DataPresent, qint16(-1));
        QCOMPARE(QDir::cleanPath(TheState().ProjectPath), QDir::cleanPath(m_saved));
        const QString said = BoxTexts(capture).join(QLatin1Char('\n'));
        // The judging calculation leaves none of its files behind.
        QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("DATAFILE.*"), QStringLiteral("*.@@@")}),
                 QStringList());

        if (named.isEmpty()) {
            QVERIFY2(!said.contains(QStringLiteral("results")), qPrintable(said));
            QCOMPARE(TheState().CalcState, qint16(CalcDone));
            QVERIFY(!m_menu->SSCmdResPres->isHidden());
            QVERIFY(m_menu->Shape1->isHidden());
            QCOMPARE(WorkBytes(), savedBytes);
            QCOMPARE(CheckWorkFileResults(WorkRecords()).state, ResultsCheck::Current);
            QString printed;
            QCOMPARE(RunCalcBeside(*m_folder, {m_saved}, &printed), 0);
            QCOMPARE(WorkTubes(), PrintedTubes(printed));
            return;
        }
        QVERIFY2(said.contains(QStringLiteral("The results stored in the project are not shown")), qPrintable(said));
        QVERIFY2(said.contains(table), qPrintable(said));
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(m_menu->SSCmdResPres->isHidden());
        QVERIFY(!m_menu->SSCmdCalc->isHidden());
        QVERIFY(!m_menu->Shape1->isHidden());
        QVERIFY(!WorkRecords().last().hasResult());
        QVERIFY(!QFile::exists(CalcStampPath()));
        QVERIFY(!QFile::exists(AppFile(QStringLiteral("FAKERISERS.TXT"))));
        // The project file itself is left as it is.
        if (change != QLatin1String("evap"))
            QCOMPARE(FileBytes(m_saved), savedBytes);

        MessageCapture printing;
        m_menu->Mnu_Prn_Results->trigger();
        QCOMPARE(BoxTexts(printing), QStringList{QStringLiteral("! ATTENTION !|! NO RESULTS !")});

        if (change == QLatin1String("evap")) {
            // The refusal duvalon-calc gives the file.
            QString errors;
            QCOMPARE(RunCalcBeside(*m_folder, {m_saved}, nullptr, &errors), 1);
            const QString refusal = errors.section(QStringLiteral("The project cannot be calculated: "), 1).trimmed();
            QVERIFY2(!refusal.isEmpty(), qPrintable(errors));
            QVERIFY2(said.contains(refusal.chopped(1)), qPrintable(said + QLatin1Char('\n') + errors));
            return;
        }
        CalculateByKeys(m_menu);
        QString printed;
        QCOMPARE(RunCalcBeside(*m_folder, {m_saved}, &printed), 0);
        QCOMPARE(WorkTubes(), PrintedTubes(printed));
    }

    // The suction and discharge screens up (each loaded) when every tube's roughness is
    // changed: back in the program they close with the message, and after Calc the screens
    // show the new sizes, those of duvalon-calc.
    void screensCloseWhenTheirResultsAreDropped()
    {
        m_menu->SSCmdResPres->click();
        FrmSRes* suction = LoadedResultsScreens().S;
        QVERIFY(suction);
        Click(suction->SSCommand1); // Discharge Line
        FrmDRes* discharge = LoadedResultsScreens().D;
        QVERIFY(discharge);
        SaveGrab(discharge, QStringLiteral("FrmDRes-calculated.png"));
        Click(discharge->SSCommand1); // SUCTION Line
        QVERIFY(suction->isVisible());
        const QString before = MainSection().NomiDiameter.trimmed();

        // Rough enough that section 1 takes another tube, so old figures cannot pass for new.
        QVERIFY(ChangeEveryRoughness(0.5f));
        MessageCapture capture;
        BackToTheProgram();
        QVERIFY2(BoxTexts(capture).join(QLatin1Char('\n')).contains(TubeTableFileName(TheState().PipeFileNumber)),
                 qPrintable(BoxTexts(capture).join(QLatin1Char('\n'))));
        QApplication::processEvents();
        QVERIFY(!LoadedResultsScreens().S);
        QVERIFY(!LoadedResultsScreens().D);
        QVERIFY(m_menu->isVisible());
        QVERIFY(m_menu->SSCmdResPres->isHidden());

        CalculateByKeys(m_menu);
        QVERIFY(MainSection().NomiDiameter.trimmed() != before);
        QString printed;
        QCOMPARE(RunCalcBeside(*m_folder, {m_saved}, &printed), 0);
        QCOMPARE(WorkTubes(), PrintedTubes(printed));
        m_menu->SSCmdResPres->click();
        suction = LoadedResultsScreens().S;
        QVERIFY(suction);
        QCOMPARE(suction->fpSpread1->item(0, 0)->text(), QStringLiteral("1/COM"));
        QCOMPARE(suction->fpSpread1->item(0, 3)->text(), MainSection().NomiDiameter.trimmed());
        CloseResultsScreens();
    }

    // Results gone from the work file while a screen is up: no button brings figures back,
    // neither of a screen loaded before (the discharge screen's SUCTION Line, Liquid Line
    // from the suction screen) nor a screen filled from the emptied work file (the discharge
    // screen, with a condenser-receiver size no calculation gave); every screen closes.
    void buttonsBringBackNoDroppedResults_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("suction: Discharge Line") << QStringLiteral("discharge");
        QTest::newRow("discharge: SUCTION Line") << QStringLiteral("suction");
        QTest::newRow("suction: Liquid Line") << QStringLiteral("liquid");
    }
    void buttonsBringBackNoDroppedResults()
    {
        QFETCH(QString, button);
        m_menu->SSCmdResPres->click();
        FrmSRes* suction = LoadedResultsScreens().S;
        QVERIFY(suction);
        QPushButton* pressed = suction->SSCommand1;
        if (button != QLatin1String("discharge")) {
            Click(suction->SSCommand1);
            FrmDRes* discharge = LoadedResultsScreens().D;
            QVERIFY(discharge);
            pressed = discharge->SSCommand1;
            if (button == QLatin1String("liquid")) {
                Click(discharge->SSCommand1);
                pressed = suction->SSCommand2;
            }
        }

        QVERIFY(ClearResults(TheState()));
        MessageCapture capture;
        Click(pressed);
        QApplication::processEvents();
        QVERIFY2(BoxTexts(capture).join(QLatin1Char('\n')).contains(QStringLiteral("! NO RESULTS !")),
                 qPrintable(BoxTexts(capture).join(QLatin1Char('\n'))));
        const ResultsScreens& s = LoadedResultsScreens();
        QVERIFY(!s.S && !s.D && !s.L && !s.O);
    }

    // Opened from its file, then the program killed and a table changed: the revival drops
    // the results and says so, and says that the project is the one of its file, which leaving
    // the program then does not ask to save.
    void revivedProjectWithDroppedResultsIsItsSavedFile()
    {
        MessageCapture opening;
        opening.setYesNoAnswer(AnswerYes);
        RecallFirstRecentFile(m_menu);
        QCOMPARE(TheState().CalcState, qint16(CalcDone));
        const int system = TheState().PipeFileNumber;

        RestartAfterKill(*m_folder, FilesLeft(*m_folder));
        QVERIFY(ChangeEveryRoughness(0.05f, system));
        MessageCapture capture;
        MDIFrm* main = BringUpMainWindow();
        ReviveAnswer answer;
        answer.yes = true;
        answer.arm();
        ClickBackground(main);
        FrmBsMnu* menu = Forms().Menu;
        QVERIFY(menu);
        m_menu = menu;
        QCOMPARE(TheState().CalcState, qint16(CalcNeeded));
        QVERIFY(menu->SSCmdResPres->isHidden());
        const QString said = BoxTexts(capture).join(QLatin1Char('\n'));
        QVERIFY2(said.contains(QStringLiteral("It is the same as its Project File")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("not saved yet")), qPrintable(said));
        QVERIFY2(said.contains(TubeTableFileName(TheState().PipeFileNumber)), qPrintable(said));
        QCOMPARE(TheState().DataModified, qint16(0));
        QCOMPARE(QDir::cleanPath(TheState().ProjectPath), QDir::cleanPath(m_saved));
    }
};

QTEST_MAIN(TestStoredResults)
#include "test_storedresults.moc"
