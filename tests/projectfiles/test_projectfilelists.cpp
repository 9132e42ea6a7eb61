// The lists behind the project-file forms: recent files, the project list by title,
// the default folder settings file and the copy checks.
#include "common/helpers.h"
#include "project/defaultfolder.h"
#include "project/projectcopy.h"
#include "project/projectlist.h"
#include "project/projectstate.h"
#include "project/recentfiles.h"
#include "project/workfile.h"
#include "support/testsupport.h"

#include <QtTest>

namespace {

// Reads a fixture from the projectfiles folder of the test data; DUVALON_TEST_DATA is a string
// literal joined to the folder name at compile time.
QByteArray fixture(const QString& name)
{
    return FileBytes(QStringLiteral(DUVALON_TEST_DATA "/projectfiles/") + name);
}

// Builds the paths P<from>.DVF through P<to>.DVF with both ends included: paths(1, 3) gives P1, P2
// and P3, and a range whose from is above its to gives an empty list.
QStringList paths(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("/data/projects/P%1.DVF").arg(i);
    return out;
}

} // namespace

class TestProjectFileLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before every test function, so separators changed by one test (countText
    // sets ',' and '.') never carry over into the next.
    void init() { Separators() = NumberSeparators{}; }

    // ---- recent files ----

    void pushOntoMissingListCreatesOneLine()
    {
        TempProgramFolder app;
        // The fresh program folder has no list file yet, so this push has to create it.
        AddToRecentFiles(QStringLiteral("/data/Μελέτη 1.DVF"));
        QCOMPARE(ReadRecentFiles(), QStringList{QStringLiteral("/data/Μελέτη 1.DVF")});
        // Quoted, CR LF, code page 1253.
        QCOMPARE(FileBytes(RecentFilesPath()), QByteArray("\"/data/\xcc\xe5\xeb\xdd\xf4\xe7 1.DVF\"\r\n"));
    }

    void pushKeepsAtMost26Lines()
    {
        TempProgramFolder app;
        // The list is written newest first, so P1 stands at the top and P26 at the bottom as the
        // oldest.
        QVERIFY(WriteRecentFiles(paths(1, 26)));
        AddToRecentFiles(QStringLiteral("/new/N.DVF"));
        const QStringList list = ReadRecentFiles();
        QCOMPARE(list.size(), 26);
        QCOMPARE(list.first(), QStringLiteral("/new/N.DVF"));
        // Trace: 26 entries plus N.DVF make 27, one over the limit, so P26 at the bottom goes and
        // P1..P25 move down one place behind N.DVF.
        QCOMPARE(list.mid(1), paths(1, 25)); // the oldest is dropped
    }

    void pushOfListedPathMovesItUp()
    {
        TempProgramFolder app;
        QVERIFY(WriteRecentFiles(paths(1, 10)));
        // The spaces around the path are trimmed before the list is searched, so this matches P7
        // and moves it rather than adding a second entry.
        AddToRecentFiles(QStringLiteral("  /data/projects/P7.DVF "));
        QStringList expected{QStringLiteral("/data/projects/P7.DVF")};
        expected += paths(1, 6);
        expected += paths(8, 10);
        QCOMPARE(ReadRecentFiles(), expected);
        // The case of letters counts: another spelling is another entry.
        AddToRecentFiles(QStringLiteral("/data/projects/p7.dvf"));
        // Ten entries plus the differently cased p7.dvf make eleven.
        QCOMPARE(ReadRecentFiles().size(), 11);
    }

    void moveToTopAndRemove()
    {
        TempProgramFolder app;
        QVERIFY(WriteRecentFiles(paths(1, 5)));
        // Positions count from 1: entry 3 (P3) goes to the top and P1, P2 slide down behind it,
        // with P4 and P5 left in place.
        QVERIFY(MakeFirstInStack(3));
        QCOMPARE(ReadRecentFiles(), (QStringList{paths(3, 3).first(), paths(1, 1).first(), paths(2, 2).first(),
                                                 paths(4, 4).first(), paths(5, 5).first()}));
        // Entry 2 of the reordered list is P1, so P3, P2, P4, P5 remain.
        QVERIFY(RemoveRecentEntry(2));
        QCOMPARE(ReadRecentFiles(), (QStringList{paths(3, 3).first(), paths(2, 2).first(), paths(4, 4).first(),
                                                 paths(5, 5).first()}));
        // Position 9 is past the four entries, so the call returns false and the list keeps its
        // size.
        QVERIFY(!RemoveRecentEntry(9));
        QCOMPARE(ReadRecentFiles().size(), 4);
        // No file of this name may be left in the program folder after the rewrites.
        QVERIFY(!QFileInfo::exists(app.file(QStringLiteral("RecentFiles.@@@"))));

        // Removing the last entry leaves an empty list file.
        QVERIFY(WriteRecentFiles({QStringLiteral("/a/ONLY.DVF")}));
        // The list file is kept at zero bytes rather than deleted.
        QVERIFY(RemoveRecentEntry(1));
        QVERIFY(QFileInfo::exists(RecentFilesPath()));
        QCOMPARE(QFileInfo(RecentFilesPath()).size(), qint64(0));
    }

    void listReadingToleratesForeignLines()
    {
        TempProgramFolder app;
        // Blank lines, a line without quotes, a missing final line end.
        app.write(QStringLiteral("RecentFiles.txt"), "\"/a/A.DVF\"\r\n\r\n/b/B.DVF\r\n\"/c/C.DVF\"");
        // Blank lines are skipped, the quotes are optional, and the last line counts even without
        // CR LF.
        QCOMPARE(ReadRecentFiles(),
                 (QStringList{QStringLiteral("/a/A.DVF"), QStringLiteral("/b/B.DVF"), QStringLiteral("/c/C.DVF")}));
    }

    void splitsPaths()
    {
        QString drive, folder, name;
        // The folder keeps its trailing slash and the name keeps its extension.
        S_FileData(QStringLiteral("/home/u/PROJECTS/ALPHA.DVF"), drive, folder, name);
        QCOMPARE(folder, QStringLiteral("/home/u/PROJECTS/"));
        QCOMPARE(name, QStringLiteral("ALPHA.DVF"));
        // A file at the root gives "/" as its folder; on these paths without a drive letter, drive
        // stays empty.
        S_FileData(QStringLiteral("/ALPHA.DVF"), drive, folder, name);
        QCOMPARE(folder, QStringLiteral("/"));
        QCOMPARE(name, QStringLiteral("ALPHA.DVF"));
        QVERIFY(drive.isEmpty());
    }

    void titleOfMissingFileCreatesNothing()
    {
        TempProgramFolder app;
        const QString path = app.file(QStringLiteral("gone.DVF"));
        // A missing file gives a null title, and the lookup must not leave an empty file behind.
        QCOMPARE(ProjectFileTitle(path), QString());
        QVERIFY(!QFileInfo::exists(path));
    }

    // ---- the project list ----

    void studiesFileListsEveryProjectFile()
    {
        TempProgramFolder app;
        const QString folder = app.file(QStringLiteral("DVFILES/"));
        // a.dvf and B.DVF hold the same fixture and so the same title; the lower-case extension is
        // still listed.
        app.write(QStringLiteral("DVFILES/B.DVF"), fixture(QStringLiteral("current.DVF")));
        app.write(QStringLiteral("DVFILES/a.dvf"), fixture(QStringLiteral("current.DVF"))); // same title
        app.write(QStringLiteral("DVFILES/C.DVF"), fixture(QStringLiteral("older.DVF")));
        // Not a project file, so it stays out of the list of three.
        app.write(QStringLiteral("DVFILES/notes.txt"), "x");
        // No settings file: the list falls back on the program's "DVFILES/".
        QCOMPARE(ProjectListFolder(), folder);

        // Builds the entries and also writes the studies file that ReadStudiesFile reads back
        // below.
        const QVector<StudyEntry> entries = MakeCurrentStudiesFile(ProjectListFolder());
        QCOMPARE(entries.size(), 3);
        // Putting a.dvf ahead of B.DVF rules out a plain byte order, in which 'B' would come
        // before 'a'.
        QCOMPARE(entries.at(0).fileName, QStringLiteral("a.dvf"));
        QCOMPARE(entries.at(1).fileName, QStringLiteral("B.DVF"));
        QCOMPARE(entries.at(0).title, entries.at(1).title);
        // Twin titles stay apart through their full paths.
        QVERIFY(entries.at(0).path() != entries.at(1).path());
        QCOMPARE(entries.at(2).title.trimmed(), QStringLiteral("Ψυκτικοί θάλαμοι Λαχαναγοράς - Cold rooms"));

        const QByteArray std = FileBytes(StudiesFilePath());
        // Each record takes 526 bytes on disk, one per listed file.
        QCOMPARE(std.size(), 3 * 526);
        const QVector<StudyRecord> recs = ReadStudiesFile();
        QCOMPARE(recs.size(), 3);
        // StudyNumber counts from 1, so the third record holds 3.
        QCOMPARE(recs.at(2).StudyNumber, qint16(3));
        QCOMPARE(recs.at(1).StudyFileName.trimmed(), QStringLiteral("B.DVF"));
        // The file name and folder are stored padded to fixed widths, hence trimmed() before
        // comparing.
        QCOMPARE(recs.at(1).StudyFolder.trimmed(), folder);
        // The title field always has 120 characters, padded whatever the title's length.
        QCOMPARE(recs.at(1).StudyTitle.size(), 120);
        // 508 + 18 = 526, so the last 18 bytes of the second record are all zero.
        QCOMPARE(std.mid(526 + 508, 18), QByteArray(18, '\0'));
        // Checks raw bytes at a fixed offset in the second record, which pins the on-disk layout
        // and its code page rather than only what is read back.
        QCOMPARE(std.mid(526 + 2, 12), QByteArray("\xd8\xf5\xea\xf4\xe9\xea\xef\xdf \xe8\xdc\xeb"));
    }

    void longFolderKeptWholeInMemory()
    {
        TempProgramFolder app;
        // 8 + 121 + 121 characters below the program folder, so the full folder is well over 264
        // characters.
        const QString deep = QStringLiteral("DVFILES/") + QString(120, QLatin1Char('d')) + QLatin1Char('/')
            + QString(120, QLatin1Char('e')) + QLatin1Char('/');
        app.write(deep + QStringLiteral("X.DVF"), fixture(QStringLiteral("current.DVF")));
        const QVector<StudyEntry> entries = MakeCurrentStudiesFile(app.file(deep));
        QCOMPARE(entries.size(), 1);
        // The entry keeps the whole folder, so path() still points at a file that exists.
        QVERIFY(entries.first().folder.size() > 264);
        QVERIFY(QFileInfo::exists(entries.first().path()));
        // Only the record on disk is cut to its 264-character field.
        QCOMPARE(ReadStudiesFile().first().StudyFolder.size(), 264);
    }

    void emptyOrMissingFolderGivesEmptyList()
    {
        TempProgramFolder app;
        // Without a settings file and without a "DVFILES/" folder, the folder is empty rather than
        // a guess.
        QCOMPARE(ProjectListFolder(), QString()); // no settings file, no "DVFILES/"
        QVERIFY(MakeCurrentStudiesFile(QString()).isEmpty());
        // An empty folder gives a studies file of zero bytes.
        QCOMPARE(QFileInfo(StudiesFilePath()).size(), qint64(0));
        QDir().mkpath(app.file(QStringLiteral("Empty")));
        // Once the settings file names a folder, ProjectListFolder returns it as written, trailing
        // slash included.
        QVERIFY(WriteDefaultFolderFile(app.file(QStringLiteral("Empty/"))));
        QCOMPARE(ProjectListFolder(), app.file(QStringLiteral("Empty/")));
        QVERIFY(MakeCurrentStudiesFile(ProjectListFolder()).isEmpty());
    }

    void countText()
    {
        // Zero shows as an empty text, not "0".
        QCOMPARE(StudyCountText(0), QString());
        QCOMPARE(StudyCountText(7), QStringLiteral("7"));
        // Grouped once, a count would read two ways when typed ("1,234": 1234 or 1.234).
        QCOMPARE(StudyCountText(1234), QStringLiteral("1234"));
        // Seven digits are grouped with the thousands character; four digits are not.
        QCOMPARE(StudyCountText(1234567), QStringLiteral("1,234,567"));
        Separators().DecimalChar = ',';
        Separators().ThousandsChar = '.';
        // With ',' as the decimal character, five digits stay ungrouped while seven use the '.'
        // thousands character.
        QCOMPARE(StudyCountText(12345), QStringLiteral("12345"));
        QCOMPARE(StudyCountText(1234567), QStringLiteral("1.234.567"));
        // ThousandsChar stays '.', but init restores both before the next test.
        Separators().DecimalChar = '.';
    }

    void checkBeforeOpenAsksAndDeletesNoProjectFile()
    {
        TempProgramFolder app;
        MessageCapture messages;
        app.write(QStringLiteral("PRNFILE.TMP"), fixture(QStringLiteral("current.DVF")));
        app.write(QStringLiteral("DVFILES/ALPHA.DVF"), fixture(QStringLiteral("current.DVF")));
        ProjectState st;
        // -1 is the set value and 0 the cleared one, as every check on these fields below reads
        // them.
        st.DataPresent = -1;
        st.ProjectPath = app.file(QStringLiteral("DVFILES/ALPHA.DVF"));

        // Unchanged since it was opened: it stays in its file, nothing to ask.
        {
            // A copy, so the later steps start from the unchanged state.
            ProjectState saved = st;
            CheckBeforeOpen(saved);
            QVERIFY(messages.boxes().isEmpty());
            QCOMPARE(saved.StatusCode, qint16(0));
            QVERIFY(QFileInfo::exists(app.file(QStringLiteral("DVFILES/ALPHA.DVF"))));
            // PRNFILE.TMP is written again so the steps below start with the same file as before
            // this block.
            app.write(QStringLiteral("PRNFILE.TMP"), fixture(QStringLiteral("current.DVF")));
        }

        st.DataModified = -1;
        messages.answerNext(AnswerNo);
        // Present and modified, answered No: the open is refused with StatusFailed, and the open
        // data and the work file are kept.
        CheckBeforeOpen(st);
        QCOMPARE(st.StatusCode, qint16(StatusFailed));
        QCOMPARE(st.DataPresent, qint16(-1));
        QVERIFY(QFileInfo::exists(WorkFilePath()));

        // Unsaved changes: one question, and the project file stays whatever the answer.
        st.StatusCode = 0;
        // Not present but modified: still one question, and the answer No again fails the open.
        st.DataPresent = 0;
        st.DataModified = -1;
        messages.clear();
        messages.answerNext(AnswerNo);
        CheckBeforeOpen(st);
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(st.StatusCode, qint16(StatusFailed));
        QVERIFY(QFileInfo::exists(app.file(QStringLiteral("DVFILES/ALPHA.DVF"))));

        st.StatusCode = 0;
        st.DataPresent = -1;
        messages.clear();
        messages.answerNext(AnswerYes);
        // Agreed: the project stays open until the list closes without another opened.
        QVERIFY(CheckBeforeOpen(st));
        QCOMPARE(messages.boxes().size(), 1); // asked once only
        QCOMPARE(st.StatusCode, qint16(0));
        QCOMPARE(st.DataPresent, qint16(-1));
        QVERIFY(QFileInfo::exists(WorkFilePath()));
        // Only now are DataPresent and CalcState cleared and the work file deleted; the project
        // file on disk stays.
        DropOpenProject(st);
        QCOMPARE(st.DataPresent, qint16(0));
        QCOMPARE(st.CalcState, qint16(0));
        QVERIFY(!QFileInfo::exists(WorkFilePath()));
        QVERIFY(QFileInfo::exists(app.file(QStringLiteral("DVFILES/ALPHA.DVF"))));

        // Nothing present, nothing changed: the title is cleared, nothing asked.
        ProjectState fresh;
        fresh.ProjectTitle = QStringLiteral("T");
        messages.clear();
        // With neither flag set, the call returns false and only clears the title.
        QVERIFY(!CheckBeforeOpen(fresh));
        QVERIFY(messages.boxes().isEmpty());
        QVERIFY(fresh.ProjectTitle.isEmpty());
    }

    // ---- the default folder ----

    void newFolderTreeMadeOnce()
    {
        TempProgramFolder app;
        const QString work = app.file(QStringLiteral("Work"));
        // A fresh folder: the whole tree down to DVFILES/ASCII is made in one call.
        const NewFolderOutcome out = ApplyNewDefaultFolder(work);
        QCOMPARE(out.status, NewFolderStatus::Done);
        QCOMPARE(out.boxText, work + QLatin1Char('/'));
        QVERIFY(QFileInfo(work + QStringLiteral("/DVFILES/ASCII")).isDir());
        // The settings file holds one quoted line ending in CR LF: the chosen folder with
        // "/DVFILES/" appended.
        QCOMPARE(FileBytes(DefaultFolderFilePath()), ("\"" + work + "/DVFILES/\"\r\n").toUtf8());
        QCOMPARE(DefaultProjectFolder(), work + QStringLiteral("/DVFILES/"));

        // Choosing the default folder itself (any case) does not nest a second "DVFILES".
        for (const QString& again : {work + QStringLiteral("/DVFILES/"), work + QStringLiteral("/dvfiles")}) {
            // Choosing Work/DVFILES (in either case) is taken as choosing Work, so boxText and
            // recorded match the first call.
            const NewFolderOutcome same = ApplyNewDefaultFolder(again);
            QCOMPARE(same.status, NewFolderStatus::Done);
            QCOMPARE(same.boxText, work + QLatin1Char('/'));
            QCOMPARE(same.recorded, work + QStringLiteral("/DVFILES/"));
        }
        // Neither spelling may have gained a nested "DVFILES" folder.
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/DVFILES/DVFILES")));
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/dvfiles/DVFILES")));
    }

    void refusedFoldersRecordNothing()
    {
        TempProgramFolder app;
        // A known settings file whose bytes must survive each refused choice below.
        QVERIFY(WriteDefaultFolderFile(QStringLiteral("/old/DVFILES/")));
        const QByteArray before = FileBytes(DefaultFolderFilePath());

        // Blanks alone count as no choice at all (Nothing), not as a failure.
        QCOMPARE(ApplyNewDefaultFolder(QStringLiteral("   ")).status, NewFolderStatus::Nothing);
        // A relative name fails without any folder being made.
        QCOMPARE(ApplyNewDefaultFolder(QStringLiteral("relative/name")).status, NewFolderStatus::Failed);
        app.write(QStringLiteral("plainfile"), "x");
        const NewFolderOutcome under = ApplyNewDefaultFolder(app.file(QStringLiteral("plainfile/sub")));
        QCOMPARE(under.status, NewFolderStatus::Failed);
        // Even on failure, boxText shows the typed folder with a trailing slash.
        QCOMPARE(under.boxText, app.file(QStringLiteral("plainfile/sub/")));
        // A name the settings file cannot hold in its code page.
        QCOMPARE(ApplyNewDefaultFolder(app.file(QStringLiteral("名前"))).status, NewFolderStatus::Failed);
        // No refused choice touched the settings file.
        QCOMPARE(FileBytes(DefaultFolderFilePath()), before);
    }

    // ---- copy checks ----

    void spaceChecks_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("expected");
        // Every row asks for 500 bytes, the figure passed to CheckCopySpace.
        QTest::newRow("fits") << qint64(1000) << qint64(500) << true << int(SpaceCheck::Ok);
        // Free space equal to the need is enough.
        QTest::newRow("exact") << qint64(500) << qint64(500) << true << int(SpaceCheck::Ok);
        // Both totals fail here and the result is VolumeTooSmall, so the size of the volume is
        // judged before its free space.
        QTest::newRow("small volume") << qint64(400) << qint64(400) << true << int(SpaceCheck::VolumeTooSmall);
        // One byte short of the 500.
        QTest::newRow("low space") << qint64(10000) << qint64(499) << true << int(SpaceCheck::NotEnoughFree);
        // A volume that is not ready reports VolumeTooSmall whatever its figures.
        QTest::newRow("unreadable") << qint64(10000) << qint64(10000) << false << int(SpaceCheck::VolumeTooSmall);
    }
    void spaceChecks()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, free);
        QFETCH(bool, ready);
        QFETCH(int, expected);
        VolumeInfo v;
        v.totalBytes = total;
        v.freeBytes = free;
        v.ready = ready;
        QCOMPARE(int(CheckCopySpace(v, 500)), expected);
    }

    void progressTexts()
    {
        // Like StudyCountText, the bar text groups seven digits but not four.
        QCOMPARE(BarValueText(1000, 4000), QStringLiteral("1000 από < 4000 >"));
        QCOMPARE(BarValueText(1000000, 4000000), QStringLiteral("1,000,000 από < 4,000,000 >"));
        QCOMPARE(PercentText(1000, 4000), QStringLiteral("25 %"));
        QCOMPARE(PercentText(4000, 4000), QStringLiteral("100 %"));
        // A part of a whole percent shows two decimals; 25 and 100 show none.
        QCOMPARE(PercentText(1, 3), QStringLiteral("33.33 %"));
        QCOMPARE(PercentText(0, 0), QStringLiteral("0 %")); // no division by a zero total
        // The destination is the chosen folder with "NAVO-TELMARO/DVFILES/" appended.
        QCOMPARE(CopyDestinationFolder(QStringLiteral("/media/u/KEY")), QStringLiteral("/media/u/KEY/NAVO-TELMARO/DVFILES/"));
    }

    void copyOneFile()
    {
        TempProgramFolder app;
        app.write(QStringLiteral("src/A.DVF"), fixture(QStringLiteral("current.DVF")));
        const QString source = app.file(QStringLiteral("src/A.DVF"));
        const QString dest = app.file(QStringLiteral("dst/NAVO-TELMARO/DVFILES/"));

        // The destination folder does not exist yet, and the copy does not make it.
        QCOMPARE(CopyProjectFile(source, dest), CopyFileStatus::NoFolder);
        QVERIFY(MakeFolderPath(dest));
        // An older file of the same name in the destination must be replaced.
        app.write(QStringLiteral("dst/NAVO-TELMARO/DVFILES/A.DVF"), "old copy");
        QCOMPARE(CopyProjectFile(source, dest), CopyFileStatus::Copied);
        QCOMPARE(FileBytes(dest + QStringLiteral("A.DVF")), fixture(QStringLiteral("current.DVF")));
        // Hidden files are counted too, so any leftover file besides A.DVF would fail this.
        QCOMPARE(QDir(dest).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left

        // Onto itself: skipped, the file untouched.
        QCOMPARE(CopyProjectFile(source, app.file(QStringLiteral("src/"))), CopyFileStatus::SkippedSame);
        // Copying into the source's own folder returns SkippedSame and the source keeps its bytes.
        QCOMPARE(FileBytes(source), fixture(QStringLiteral("current.DVF")));

        // A folder in the way of the copy: reported, nothing replaced.
        QDir().mkpath(app.file(QStringLiteral("dst2/A.DVF")));
        QString error;
        // The error text is filled in through the optional pointer, and the folder in the way
        // stays a folder.
        QCOMPARE(CopyProjectFile(source, app.file(QStringLiteral("dst2")), &error), CopyFileStatus::Failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(app.file(QStringLiteral("dst2/A.DVF"))).isDir());
    }
};

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestProjectFileLists)
#include "test_projectfilelists.moc"
