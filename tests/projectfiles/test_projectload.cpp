// Loading project files into the work file: current layout, older layout, broken files.
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "support/testsupport.h"

#include <QtTest>

namespace {

// Reads a fixture's bytes from the test data folder; the tests copy them into a temporary program
// folder, and some alter a copy before writing it back.
QByteArray fixture(const QString& name)
{
    return FileBytes(QStringLiteral(DUVALON_TEST_DATA "/projectfiles/") + name);
}

} // namespace

// Each test makes its own TempProgramFolder, so no file written by one test is seen by another.
// MessageCapture collects the message boxes a load raises, which lets the tests count them and
// read their text.
class TestProjectLoad : public QObject
{
    Q_OBJECT

private:
    // A program folder holding the tube table and a projects folder with the fixture.
    QString prepare(TempProgramFolder& app, const char* fixture, const QString& asName = QString())
    {
        // The tube table is written first, beside the projects folder. The older-layout tests show
        // that the converted pipe title comes from this file when it is present.
        app.write(QStringLiteral("0007.RPT"), ::fixture(QStringLiteral("0007.RPT")));
        // asName lets a test store a fixture under another name, as the small-letter extension
        // test does with alpha.dvf.
        const QString name = asName.isEmpty() ? QString::fromLatin1(fixture) : asName;
        // `::fixture` is spelled out because the parameter named fixture hides the helper inside
        // this method.
        app.write(QStringLiteral("projects/") + name, ::fixture(QString::fromLatin1(fixture)));
        return app.file(QStringLiteral("projects/") + name);
    }

    LoadOutcome load(ProjectState& st, const QString& path, OpenRoad road)
    {
        // Globals are reset before each load, so a state left by an earlier step cannot leak into
        // the result.
        ResetProjectGlobals(st);
        // LoadProjectCore takes the file to open from the state, not from a parameter, so the path
        // must be set before the call.
        st.ProjectPath = path;
        return LoadProjectCore(st, road);
    }

private Q_SLOTS:
    void currentLayoutLoadsByteForByte()
    {
        TempProgramFolder app;
        MessageCapture messages;
        const QString path = prepare(app, "current.DVF");
        ProjectState st;
        const LoadOutcome out = load(st, path, OpenRoad::ProjectList);

        QVERIFY(out.ok);
        QVERIFY(messages.boxes().isEmpty());
        // The whole work file is compared with the project file, so any rewrite of even one byte
        // during a current-layout load fails here.
        QCOMPARE(FileBytes(WorkFilePath()), FileBytes(path));
        QCOMPARE(st.SectionCount, qint16(3));
        QCOMPARE(st.SectionCount2, qint16(3));
        QCOMPARE(st.CoolerCount, qint16(2));
        QCOMPARE(st.TotalCoolerCapacity, 30.0f);
        // The expected weight is a plain sum of seven figures. The load therefore adds up the
        // weights over the records rather than taking any single record's value.
        QCOMPARE(st.NetworkWeight, 310.0f + 120.5f + 140.25f + 95.0f + 2100.0f + 800.0f + 950.0f);
        QCOMPARE(st.NetworkSubCooling, 3.5f); // the last liquid record's
        QCOMPARE(st.DataPresent, qint16(-1));
        QCOMPARE(st.CalcState, qint16(CalcDone));
        QVERIFY(out.hasResults);
        QCOMPARE(st.StatusCode, qint16(0));
        // The title keeps its full fixed width of 78 characters, padding included. Only the
        // trimmed text is compared on the next line.
        QCOMPARE(st.ProjectTitle.size(), 78);
        QCOMPARE(st.ProjectTitle.trimmed(), QStringLiteral("Ψυκτικοί θάλαμοι Λαχαναγοράς - Cold rooms"));
        QCOMPARE(st.RefrigerantName, QStringLiteral("R-404A"));
        QCOMPARE(st.PipeFileNumber, qint16(7));
        QCOMPARE(st.DesignCapacity, 30.0f);
        QCOMPARE(st.EvapTemperature, -10.0f);
        QCOMPARE(st.CondTemperature, 40.0f);
        QCOMPARE(st.CapacityUnit, qint16(3));
        QCOMPARE(st.PipeTypeTitle, QStringLiteral("ΧΑΛΚΟΣ ASTM B280 (ACR) - Copper tubes for refrigeration"));
        QCOMPARE(st.ProjectPath, path);
        QCOMPARE(st.ProjectFileName, QStringLiteral("current.DVF"));
        // The folder is compared with the path of "projects/", so it keeps its trailing separator.
        QCOMPARE(st.ProjectFolder, app.file(QStringLiteral("projects/")));
        QVERIFY(!st.ProjectFileDate.isEmpty());
        QVERIFY(!st.ProjectFileTime.isEmpty());
        // The pattern is set to *.DVF after a load. The small-letter test shows this happens even
        // when it held another pattern beforehand.
        QCOMPARE(st.FilePattern, QStringLiteral("*.DVF"));
        // A load from the project list puts the path first in the recent files. Compare
        // recentRoadDoesNotPushTheList.
        QCOMPARE(ReadRecentFiles().value(0), path);
    }

    void anyNonZeroCoolerMarkCounts()
    {
        TempProgramFolder app;
        MessageCapture messages;
        QByteArray bytes = ::fixture(QStringLiteral("current.DVF"));
        // The second record begins at byte 470. The byte at offset 468 inside it is the cooler
        // mark, as the existing comment states.
        bytes[470 + 468] = 2; // record 2 (an air cooler) marked 2 instead of 1
        app.write(QStringLiteral("projects/marks.DVF"), bytes);
        ProjectState st;
        QVERIFY(load(st, app.file(QStringLiteral("projects/marks.DVF")), OpenRoad::ProjectList).ok);
        QCOMPARE(st.CoolerCount, qint16(2));
        QCOMPARE(st.TotalCoolerCapacity, 30.0f);
        // The load counts the changed mark but does not normalise it, so the work file still holds
        // the 2.
        QCOMPARE(FileBytes(WorkFilePath()), bytes); // the mark is kept as it stands
    }

    // A project without tubes was never calculated (or not sized): it must be calculated;
    // no road reports a tube system too small, which only a calculation can tell.
    void projectWithoutTubesMustBeCalculatedOnEveryRoad_data()
    {
        QTest::addColumn<int>("road");
        QTest::newRow("list") << int(OpenRoad::ProjectList);
        QTest::newRow("recent") << int(OpenRoad::Recent);
        QTest::newRow("classic") << int(OpenRoad::Classic);
    }
    // This runs once for each row of the _data method, that is, once per road.
    void projectWithoutTubesMustBeCalculatedOnEveryRoad()
    {
        QFETCH(int, road);
        TempProgramFolder app;
        MessageCapture messages;
        const QString path = prepare(app, "noresults.DVF");
        ProjectState st;
        const LoadOutcome out = load(st, path, OpenRoad(road));
        QVERIFY(out.ok);
        // A project without tubes loads without error (StatusCode 0) but is flagged as needing a
        // calculation and reports no results.
        QCOMPARE(st.CalcState, qint16(CalcNeeded));
        QVERIFY(!out.hasResults);
        QCOMPARE(st.StatusCode, qint16(0));
        QCOMPARE(st.SectionCount, qint16(1));
        QCOMPARE(st.CoolerCount, qint16(1));
    }

    void olderLayoutConvertedInPlaceFromTheList()
    {
        TempProgramFolder app;
        MessageCapture messages;
        const QString path = prepare(app, "older.DVF");
        // An old stamp, to the second, that the conversion must keep.
        const QDateTime stamp(QDate(2009, 3, 17), QTime(14, 25, 36));
        {
            // The QFile lives in its own block, so it is closed before the load opens the same
            // path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        ProjectState st;
        const LoadOutcome out = load(st, path, OpenRoad::ProjectList);
        QVERIFY(out.ok);
        QVERIFY(out.converted);
        // After conversion the file holds exactly five records of 470 bytes each.
        QCOMPARE(QFileInfo(path).size(), qint64(5 * 470));
        // The conversion restores the original modification time, to the second.
        QCOMPARE(QFileInfo(path).lastModified(), stamp);
        QCOMPARE(FileBytes(WorkFilePath()), FileBytes(path));

        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(path, recs));
        QCOMPARE(recs.size(), 5);
        // Every converted record carries the 78-wide pipe title, the tube file number 7 and the
        // evaporating temperature.
        for (const SectionRecord& r : recs) {
            QCOMPARE(r.PipeType.size(), 78);
            QCOMPARE(r.PipeType.trimmed(), QStringLiteral("ΧΑΛΚΟΣ ASTM B280 (ACR) - Copper tubes for refrigeration"));
            QCOMPARE(r.PipeFileNo, qint16(7));
            QCOMPARE(r.EvapTemp, -10.0f);
        }
        // Per-record values such as the cooler flag, capacity, weight and diameter survive the
        // conversion at their own positions.
        QCOMPARE(recs.at(1).AeroCooler, qint16(1));
        QCOMPARE(recs.at(1).Capacity, 9.5f);
        QCOMPARE(recs.at(4).KryonWeight, 700.0f);
        QCOMPARE(recs.at(4).NomiDiameter.trimmed(), QStringLiteral("7/8"));
        // Only two sections are counted even though the file holds five records.
        QCOMPARE(st.SectionCount, qint16(2));
        QCOMPARE(st.NetworkSubCooling, 2.75f);
        // No temporary file is left beside it.
        QCOMPARE(QDir(app.file(QStringLiteral("projects"))).entryList(QDir::Files).size(), 1);
    }

    void olderLayoutReadButNotRewrittenOnOtherRoads_data()
    {
        QTest::addColumn<int>("road");
        QTest::newRow("classic") << int(OpenRoad::Classic);
        QTest::newRow("recent") << int(OpenRoad::Recent);
    }
    // On the classic and recent roads the older file is only read. It is left byte-for-byte
    // unchanged, while the work file is still readable as five section records.
    void olderLayoutReadButNotRewrittenOnOtherRoads()
    {
        QFETCH(int, road);
        TempProgramFolder app;
        MessageCapture messages;
        const QString path = prepare(app, "older.DVF");
        const QByteArray before = FileBytes(path);
        ProjectState st;
        const LoadOutcome out = load(st, path, OpenRoad(road));
        QVERIFY(out.ok);
        QVERIFY(!out.converted);
        QCOMPARE(FileBytes(path), before);
        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(WorkFilePath(), recs));
        QCOMPARE(recs.size(), 5);
        QCOMPARE(recs.first().PipeType.trimmed(),
                 QStringLiteral("ΧΑΛΚΟΣ ASTM B280 (ACR) - Copper tubes for refrigeration"));
    }

    void olderLayoutWithoutTubeTableKeepsItsOwnTitle()
    {
        TempProgramFolder app;
        MessageCapture messages;
        const QString path = prepare(app, "older.DVF");
        // With the tube table removed, the conversion has no table to take a title from.
        QVERIFY(QFile::remove(app.file(QStringLiteral("0007.RPT"))));
        ProjectState st;
        QVERIFY(load(st, path, OpenRoad::ProjectList).ok);
        QVector<SectionRecord> recs;
        QVERIFY(ReadSectionFile(path, recs));
        // The old title, 50 characters wide, is padded to the new width of 78.
        QCOMPARE(recs.first().PipeType, QStringLiteral("COPPER (OLD TITLE, 50 CHARACTERS WIDE)").leftJustified(78));
        // The load does not recreate the tube table.
        QVERIFY(!QFileInfo::exists(app.file(QStringLiteral("0007.RPT"))));
        // Without the table, the state's pipe title stays empty.
        QVERIFY(st.PipeTypeTitle.isEmpty());
    }

    void brokenFileRefusedOnEveryRoad_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fixture");
        // The list and recent roads report in Greek, and the classic road reports in English, as
        // the rows below pair them.
        const QString greek = QStringLiteral("... Ελλιπές Σύνολο Αρχείων Μελέτης ...");
        const QString english = QStringLiteral("... Insufficient number of Files ...");
        QTest::newRow("list truncated") << int(OpenRoad::ProjectList) << greek << "truncated.DVF";
        QTest::newRow("classic truncated") << int(OpenRoad::Classic) << english << "truncated.DVF";
        QTest::newRow("recent truncated") << int(OpenRoad::Recent) << greek << "truncated.DVF";
        // An empty fixture name means no project file is written at all, so the load meets a
        // missing file.
        QTest::newRow("list missing") << int(OpenRoad::ProjectList) << greek << "";
    }
    void brokenFileRefusedOnEveryRoad()
    {
        QFETCH(int, road);
        QFETCH(QString, text);
        QFETCH(QString, fixture);
        TempProgramFolder app;
        MessageCapture messages;
        // The default path points at a file that is never created. Only rows that name a fixture
        // replace it.
        QString path = app.file(QStringLiteral("projects/gone.DVF"));
        QByteArray before;
        if (!fixture.isEmpty()) {
            path = prepare(app, fixture.toLatin1().constData());
            before = FileBytes(path);
        }
        // A work file partly written by an earlier step must not survive a failed load.
        QVERIFY(app.write(QStringLiteral("PRNFILE.TMP"), QByteArray(470, ' ')));
        // Both temporary files must be gone after the failed load, whatever their content.
        QVERIFY(app.write(QStringLiteral("DATARES.TMP"), "x"));

        ProjectState st;
        const LoadOutcome out = load(st, path, OpenRoad(road));
        QVERIFY(!out.ok);
        // A failed load leaves the status set to StatusFailed, no data present and the path
        // cleared, so no half-loaded project remains.
        QCOMPARE(st.StatusCode, qint16(StatusFailed));
        QCOMPARE(st.DataPresent, qint16(0));
        QVERIFY(st.ProjectPath.isEmpty());
        // Exactly one message box is raised per failure.
        QCOMPARE(messages.boxes().size(), 1);
        // The road's text, then the file and the cause.
        QVERIFY(messages.boxes().first().text.startsWith(text));
        // The box text includes the load's own error, so the user sees the cause after the road's
        // text.
        QVERIFY(messages.boxes().first().text.contains(out.error));
        QVERIFY(!out.error.isEmpty());
        // The box uses the stop style.
        QCOMPARE(messages.boxes().first().style, int(MsgStop));
        QVERIFY(!QFileInfo::exists(app.file(QStringLiteral("PRNFILE.TMP"))));
        QVERIFY(!QFileInfo::exists(app.file(QStringLiteral("DATARES.TMP"))));
        if (!fixture.isEmpty())
            QCOMPARE(FileBytes(path), before);
        // The probe agrees independently that the file is invalid.
        QCOMPARE(ProbeProjectFile(path).layout, ProjectFileLayout::Invalid);
    }

    // The probe tells the layouts apart without loading. The truncated fixture fits neither
    // layout.
    void probeTellsLayouts()
    {
        TempProgramFolder app;
        QCOMPARE(ProbeProjectFile(prepare(app, "current.DVF")).layout, ProjectFileLayout::Current);
        QCOMPARE(ProbeProjectFile(prepare(app, "older.DVF")).layout, ProjectFileLayout::Older);
        QCOMPARE(ProbeProjectFile(prepare(app, "truncated.DVF")).layout, ProjectFileLayout::Invalid);
        // A length that both record sizes divide is of the current layout.
        // (Blank records are no project: the cause shows they were read as 221 records of 470 bytes.)
        app.write(QStringLiteral("both.DVF"), QByteArray(470 * 221, ' '));
        const ProjectFileProbe both = ProbeProjectFile(app.file(QStringLiteral("both.DVF")));
        QCOMPARE(both.layout, ProjectFileLayout::Invalid);
        // QVERIFY2 prints the whole error when the expected phrase is missing.
        QVERIFY2(both.error.contains(QStringLiteral("(110 suction sections")), qPrintable(both.error));
        app.write(QStringLiteral("empty.DVF"), QByteArray());
        // A zero-length file is reported as invalid rather than as either layout.
        QCOMPARE(ProbeProjectFile(app.file(QStringLiteral("empty.DVF"))).layout, ProjectFileLayout::Invalid);
    }

    void smallLetterExtensionKeepsTheRealName()
    {
        TempProgramFolder app;
        MessageCapture messages;
        // The fixture is stored under a small-letter extension to check that the real name is
        // kept.
        const QString path = prepare(app, "current.DVF", QStringLiteral("alpha.dvf"));
        ProjectState st;
        // A different pattern is set before loading, to show that the load overwrites it.
        st.FilePattern = QStringLiteral("*.TBL");
        QVERIFY(load(st, path, OpenRoad::Recent).ok);
        QCOMPARE(st.ProjectPath, path);
        QVERIFY(QFileInfo::exists(st.ProjectPath));
        QCOMPARE(st.ProjectFileName, QStringLiteral("alpha.dvf"));
        // The project name is the file name without its extension.
        QCOMPARE(st.ProjectName, QStringLiteral("alpha"));
        QCOMPARE(st.FilePattern, QStringLiteral("*.DVF"));
    }

    void recentRoadDoesNotPushTheList()
    {
        TempProgramFolder app;
        MessageCapture messages;
        const QString path = prepare(app, "current.DVF");
        QVERIFY(WriteRecentFiles({QStringLiteral("/x/a.DVF"), path}));
        ProjectState st;
        // Globals are reset by hand instead of through load(), which would reset OpenedFromRecent
        // after it is set.
        ResetProjectGlobals(st);
        st.OpenedFromRecent = -1;
        st.ProjectPath = path;
        QVERIFY(LoadProjectCore(st, OpenRoad::Recent).ok);
        // On the recent road the list keeps its order; the loaded path stays second.
        QCOMPARE(ReadRecentFiles(), (QStringList{QStringLiteral("/x/a.DVF"), path}));
    }
};

// Runs the tests without a GUI. The .moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestProjectLoad)
#include "test_projectload.moc"
