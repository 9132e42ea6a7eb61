// The results screens and the results print size the condenser-to-receiver line and work
// out the liquid results with liquid-hammer protection for a project that was calculated
// and saved in another session: here the project is calculated and saved by the
// command-line runner in a process of its own, then opened through the load core into a
// fresh project state, its results judged as the opening judges them.
#include "engine/condreceiver.h"
#include "engine/enginecontext.h"
#include "engine/liquidhammer.h"
#include "engine/storedresults.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);
const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

// duvalon-calc PROJECT --save OUT in the program folder `folder`.
bool calculateAndSave(const TempProgramFolder& folder, const QString& out, QString& output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    p.setProcessEnvironment(env);
    p.start(kProgramDir + QStringLiteral("/duvalon-calc"), {kSample, QStringLiteral("--save"), out});
    if (!p.waitForFinished(60000))
        return false;
    output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Opens a project file as the open dialog does, into a fresh state: its results kept only
// when a calculation with the tables as they now stand gives them again.
bool openProject(ProjectState& st, const QString& path, QString& error)
{
    ResetProjectGlobals(st);
    RefreshAppFolder(st);
    const LoadOutcome outcome = LoadProjectForRun(st, path);
    error = outcome.error;
    if (!outcome.ok)
        return false;
    const StoredResultsVerdict verdict = JudgeStoredResults(st);
    error = verdict.notice;
    return verdict.current;
}

} // namespace

class TestSavedProject : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void auxiliaryResultsOfAnOpenedProject();
};

void TestSavedProject::initTestCase()
{
    QVERIFY2(QFile::exists(kProgramDir + QStringLiteral("/duvalon-calc")), "duvalon-calc is not built");
}

void TestSavedProject::auxiliaryResultsOfAnOpenedProject()
{
    TempProgramFolder folder;
    MessageCapture messages;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    const QString saved = folder.file(QStringLiteral("SAVED.DVF"));
    QString output;
    QVERIFY2(calculateAndSave(folder, saved, output), qPrintable(output));

    ProjectState st;
    QString error;
    QVERIFY2(openProject(st, saved, error), qPrintable(error));
    QVERIFY(!QFile::exists(folder.file(QLatin1String(LiquidHammerFileName))));
    QVector<SectionRecord> work;
    QVERIFY(ReadSectionFile(WorkFilePath(), work));
    QCOMPARE(work.size(), 11);
    QVector<TubeRecord> tubes;
    QVERIFY(ReadTubeTable(folder.file(QStringLiteral("0001.RPT")), tubes));

    // The liquid results with liquid-hammer protection, as the results screens ask for
    // them for R-404A.
    st.HammerMode = -1;
    QVERIFY2(CalculateLiquidHammer(st, &error), qPrintable(error));
    QCOMPARE(st.HammerMode, qint16(0));
    QVERIFY(messages.boxes().isEmpty());
    QVector<SectionRecord> hammer;
    QVERIFY(ReadSectionFile(folder.file(QLatin1String(LiquidHammerFileName)), hammer));
    QCOMPARE(hammer.size(), work.size());
    // The protected line's own totals: less drop, less subcooling than the calculated line.
    QVERIFY(hammer[0].TotalPresDrop > 0 && hammer[0].TotalPresDrop < work[0].TotalPresDrop);
    QVERIFY(hammer[0].SubCooling > 0 && hammer[0].SubCooling < work[0].SubCooling);
    // Worked out over the calculated line, the same routes give the calculation's own totals.
    {
        ProjectState run = st;
        EngineContext ctx(run);
        ctx.loadProjectTables();
        QVector<SectionRecord> again = work;
        SetProtectedLiquidTotals(ctx, again);
        QCOMPARE(again[0].TotalPresDrop, work[0].TotalPresDrop);
        QCOMPARE(again[0].SubCooling, work[0].SubCooling);
    }
    int resized = 0;
    for (int i = 0; i < work.size(); ++i) {
        const SectionRecord& w = work[i];
        SectionRecord h = hammer[i];
        QCOMPARE(h.TotalPresDrop, hammer[0].TotalPresDrop);
        QCOMPARE(h.SubCooling, hammer[0].SubCooling);
        h.TotalPresDrop = w.TotalPresDrop;
        h.SubCooling = w.SubCooling;
        if (w.LineName.trimmed() != QLatin1String("LIQUID") || w.AeroCooler == 0) {
            QCOMPARE(h.toBytes(), w.toBytes());
            continue;
        }
        ++resized;
        // The tube after the section's own in the table, a lower velocity and drop, and
        // the drop left against the budget the section was sized against.
        int own = -1;
        for (int t = 0; t < tubes.size() && own < 0; ++t)
            if (tubes[t].NomiDiameter.trimmed() == w.NomiDiameter.trimmed())
                own = t;
        QVERIFY2(own >= 0 && own + 1 < tubes.size(), qPrintable(w.NomiDiameter));
        QCOMPARE(h.NomiDiameter.trimmed(), tubes[own + 1].NomiDiameter.trimmed());
        QCOMPARE(h.Indiameter, tubes[own + 1].Indiameter);
        QVERIFY(h.Velocity > 0 && h.Velocity < w.Velocity);
        QVERIFY(h.PresDrop > 0 && h.PresDrop < w.PresDrop);
        QVERIFY(std::fabs((double(h.AvaiTemp) + h.PresDrop) - (double(w.AvaiTemp) + w.PresDrop)) < 1e-4);
        QVERIFY(h.KryonWeight > w.KryonWeight);
        if (w.RiserLength != 0)
            QCOMPARE(h.RiserNomiDiameter.trimmed(), h.NomiDiameter.trimmed());
        // The project's other values are those of the work file.
        QCOMPARE(h.Capacity, w.Capacity);
        QCOMPARE(h.CondRecNomi, w.CondRecNomi);
    }
    QCOMPARE(resized, 3);

    // The condenser-to-receiver line of the opened project, as the print sizes it: the
    // size the calculation gave it.
    const QString calculated = work.first().CondRecNomi.trimmed();
    QVERIFY(!calculated.isEmpty());
    QVERIFY2(SizeCondenserReceiverLine(st, &error), qPrintable(error));
    QVector<SectionRecord> after;
    QVERIFY(ReadSectionFile(WorkFilePath(), after));
    for (const SectionRecord& r : after)
        QCOMPARE(r.CondRecNomi.trimmed(), calculated);
}

QTEST_GUILESS_MAIN(TestSavedProject)
#include "test_savedproject.moc"
