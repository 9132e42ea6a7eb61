/*
 * Checks the platform layer the suite runs on: how the program folder is found and created,
 * lookups that ignore letter case, the code page 1253 codec, atomic file writes, the message
 * service with its log and automatic answers, the settings file, the single-instance lock and the
 * exclusive claiming of table numbers. Most slots start with a TempProgramFolder, which makes
 * AppFolderPath, AppFile and SuiteSettings resolve into a fresh folder for as long as it lives.
 * The platform functions read environment variables at call time, so each test sets or unsets them
 * before the calls that depend on them.
 */
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "platform/filelookup.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "platform/tablenumber.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QtTest>

#include <latch>
#include <sys/stat.h>
#include <thread>
#include <vector>

// The Linux layer: program folder, case-insensitive lookup, code page 1253, atomic
// writes, the message service with its log and automatic answers, settings, single instance.
class TestPlatform : public QObject
{
    Q_OBJECT

private:
    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare the same here.
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    // AppFile matches an existing file without regard to case and returns its spelling on disk, so
    // "0005.rpt" resolves to the "0005.RPT" written just before.
    void programFolderFromTheEnvironment()
    {
        TempProgramFolder folder;
        QCOMPARE(AppFolderPath(), folder.path());
        QVERIFY(folder.write(QStringLiteral("0005.RPT"), "x"));
        QCOMPARE(AppFile(QStringLiteral("0005.rpt")), folder.file("0005.RPT"));
        // A file that does not exist yet keeps the spelling asked for.
        QCOMPARE(AppFile(QStringLiteral("PRNFILE.TMP")), folder.file("PRNFILE.TMP"));
    }

    // The target's subfolder "sub" does not exist beforehand, so copyFixture creates it; a fixture
    // that does not exist makes it return false.
    void copiesFixturesIntoTheProgramFolder()
    {
        TempProgramFolder folder;
        QVERIFY(folder.copyFixture(QStringLiteral("platform/fixture.txt"), QStringLiteral("sub/FIXTURE.TXT")));
        QCOMPARE(ReadAll(folder.file("sub/FIXTURE.TXT")), QByteArray("fixture of the test helpers\n"));
        QVERIFY(!folder.copyFixture(QStringLiteral("no/such/fixture.bin"), QStringLiteral("x")));
    }

    void programFolderIsCreatedWhenMissing()
    {
        TempProgramFolder outer;
        // folder.path() already ends in a separator, since "not/yet" is appended directly; two
        // missing levels must both be created, and AppFolderPath adds the trailing separator.
        qputenv("DUVALON_APP_FOLDER", QFile::encodeName(outer.path() + "not/yet"));
        QCOMPARE(AppFolderPath(), outer.path() + "not/yet/");
        QVERIFY(QFileInfo(outer.path() + "not/yet").isDir());
    }

    void seedsTheDataFolderWithShippedFiles()
    {
        TempProgramFolder shipped;
        QTemporaryDir user;
        QVERIFY(shipped.write(QStringLiteral("0005.RPT"), "tubes"));
        QVERIFY(shipped.write(QStringLiteral("R404A.TBL"), "shipped"));
        QVERIFY(shipped.write(QStringLiteral("Duvalon"), "program"));
        // Only the owner may read and execute this file, so it is marked as a program and not as
        // data.
        QFile::setPermissions(shipped.file("Duvalon"), QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(shipped.write(QStringLiteral("Duvalon.ini"), "[x]"));
        QFile own(user.path() + "/r404a.tbl");
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("edited by the user");
        own.close();

        // Data files are copied, but a file the user already has under another letter case
        // (r404a.tbl against R404A.TBL) is left alone and not added a second time; the executable
        // file and the .ini file are never copied.
        SeedProgramFolder(shipped.path(), user.path());
        QCOMPARE(ReadAll(user.path() + "/0005.RPT"), QByteArray("tubes"));
        QCOMPARE(ReadAll(user.path() + "/r404a.tbl"), QByteArray("edited by the user"));
        QVERIFY(!QFile::exists(user.path() + "/R404A.TBL"));
        QVERIFY(!QFile::exists(user.path() + "/Duvalon"));
        QVERIFY(!QFile::exists(user.path() + "/Duvalon.ini"));
    }

    void findsFilesWithoutRegardToCase()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("Tables/R404A.TBL"), "x"));
        QVERIFY(folder.write(QStringLiteral("Tables/r134a.tbl"), "x"));
        QVERIFY(folder.write(QStringLiteral("Tables/notes.txt"), "x"));
        QVERIFY(folder.write(QStringLiteral("Tables/sub.tbl/inner.txt"), "x"));

        // Every component of the path is matched without regard to case ("tables" finds "Tables"),
        // and the answer is the spelling on disk; no match, or an empty path, gives an empty
        // string.
        QCOMPARE(FindFileNoCase(folder.file("tables/r404a.tbl")), folder.file("Tables/R404A.TBL"));
        QCOMPARE(FindFileNoCase(folder.file("TABLES/R134A.TBL")), folder.file("Tables/r134a.tbl"));
        QCOMPARE(FindFileNoCase(folder.file("Tables/R407C.TBL")), QString());
        QCOMPARE(FindFileNoCase(QString()), QString());
        // Only files are listed, so the folder "sub.tbl" is left out even though it matches; the
        // names are ordered without regard to case, which puts "r134a.tbl" before "R404A.TBL".
        QCOMPARE(ListFilesNoCase(folder.file("tables"), QStringLiteral("*.TBL")),
                 (QStringList{QStringLiteral("r134a.tbl"), QStringLiteral("R404A.TBL")}));
        // Each '?' stands for exactly one character, and the pattern ignores case as well.
        QCOMPARE(ListFilesNoCase(folder.file("Tables"), QStringLiteral("R4??A.tbl")),
                 QStringList{QStringLiteral("R404A.TBL")});
        QVERIFY(ListFilesNoCase(folder.file("nowhere"), QStringLiteral("*")).isEmpty());
    }

    void codePage1253()
    {
        // Every defined code decodes to its character and encodes back to itself; the
        // undefined ones survive a round trip without counting as characters of the page.
        QByteArray all;
        // Every byte value must decode to exactly one character and encode back to itself. The
        // undefined codes therefore still decode to characters that can be told apart, even though
        // Cp1253Char reports them as U+FFFD.
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const QString text = DecodeCp1253(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(EncodeCp1253(text), all);
        const int undefined[] = {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98,
                                 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF};
        // For each undefined code the decoded character is not counted as a character of the page,
        // so Cp1253Code gives -1.
        for (int code : undefined) {
            QCOMPARE(Cp1253Char(code), QChar(0xFFFD));
            QCOMPARE(Cp1253Code(text.at(code)), -1);
        }

        // Covers the accented capitals, the forms with both accent and diaeresis, the final sigma
        // and the non-Greek signs the page holds; ok stays true only if every character is
        // encodable.
        const QString greek = QStringLiteral("Αθήνα ΆΈΉΊΌΎΏ ΐΰ άέήίόύώ ς €«»µ½");
        bool ok = false;
        const QByteArray bytes = EncodeCp1253(greek, &ok);
        QVERIFY(ok);
        QCOMPARE(DecodeCp1253(bytes), greek);
        QCOMPARE(Cp1253Code(QChar(0x0391)), 0xC1); // Α
        QCOMPARE(Cp1253Code(QChar(0x03CE)), 0xFE); // ώ
        QCOMPARE(Cp1253Code(QChar(0x0386)), 0xA2); // Ά
        QCOMPARE(Cp1253Code(QChar(0x20AC)), 0x80); // €
        QCOMPARE(Cp1253Code(QChar(0x00B5)), 0xB5); // µ
        // ASCII characters keep their own codes.
        QCOMPARE(Cp1253Code(QChar('A')), 65);

        // A character outside the page becomes '?' and sets ok to false, but encoding goes on, so
        // the euro sign after it still gives 0x80.
        const QByteArray refused = EncodeCp1253(QStringLiteral("aЖb€ü"), &ok);
        QVERIFY(!ok);
        QCOMPARE(refused, QByteArray("a?b\x80?"));
        QCOMPARE(Cp1253Code(QChar(0x0416)), -1);
        QCOMPARE(Cp1253Code(QChar(0x00FC)), -1);
    }

    void atomicWriteKeepsTheOldFileOnFailure()
    {
        TempProgramFolder folder;
        const QString path = folder.file("data.bin");
        QVERIFY(WriteFileAtomically(path, "first"));
        QCOMPARE(ReadAll(path), QByteArray("first"));
        QVERIFY(WriteFileAtomically(path, "second"));
        QCOMPARE(ReadAll(path), QByteArray("second"));

        QString error;
        // A missing parent folder is not created; the call fails and fills in the error text.
        QVERIFY(!WriteFileAtomically(folder.file("missing/folder/data.bin"), "x", &error));
        QVERIFY(!error.isEmpty());

        // A folder that cannot be written: the old file stays as it was.
        QDir().mkpath(folder.file("locked"));
        QVERIFY(WriteFileAtomically(folder.file("locked/old.bin"), "old"));
        // old.bin itself stays writable; only the folder loses write permission. A refusal
        // therefore shows that the write needs a new entry in the folder, and the old contents
        // must survive it.
        QFile::setPermissions(folder.file("locked"), QFile::ReadOwner | QFile::ExeOwner);
        const bool refused = !WriteFileAtomically(folder.file("locked/old.bin"), "new");
        // Write permission comes back before any check can end the test early, so the folder is
        // writable again whatever the outcome.
        QFile::setPermissions(folder.file("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (refused) // root may write anywhere
            QCOMPARE(ReadAll(folder.file("locked/old.bin")), QByteArray("old"));
    }

    void messageLogAndAutomaticAnswers()
    {
        TempProgramFolder folder;
        const QString log = folder.file("messages.log");
        // Every message call appends to this log; clearing the auto-answer variable makes the
        // headless defaults apply to the first two boxes.
        qputenv("DUVALON_MESSAGE_LOG", QFile::encodeName(log));
        qunsetenv("DUVALON_AUTO_ANSWER");

        // The headless default answers No to Yes/No boxes and OK to the others.
        QCOMPARE(MsgBox(QStringLiteral("!!... File Exists ...!!\r     Replace it ?"), MsgStopYesNo,
                        QStringLiteral("!! ATTENTION !!")),
                 int(AnswerNo));
        QCOMPARE(MsgBox(QStringLiteral("line 1\nline 2"), MsgInformation, QStringLiteral("Hint")), int(AnswerOk));
        // A beep and a sound make no box; they are logged as BEEP and SOUND lines.
        Beep();
        PlaySoundFile(QStringLiteral("/x/echo.wav"));

        qputenv("DUVALON_AUTO_ANSWER", "YES");
        {
            // When the auto-answer variable is set it decides first, so the capture receives no
            // box, yet every box is still logged. Its value is read without regard to case ("YES",
            // "no").
            MessageCapture capture; // not reached: the environment answers
            qputenv("DUVALON_AUTO_ANSWER", "YES");
            QCOMPARE(MsgBox(QStringLiteral("Save?"), MsgStopYesNo, QStringLiteral("Q")), int(AnswerYes));
            QCOMPARE(MsgBox(QStringLiteral("Done"), MsgExclamation, QStringLiteral("T")), int(AnswerOk));
            QVERIFY(capture.boxes().isEmpty());
        }
        qputenv("DUVALON_AUTO_ANSWER", "no");
        QCOMPARE(MsgBox(QStringLiteral("Save?"), MsgYesNo, QStringLiteral("Q")), int(AnswerNo));
        qunsetenv("DUVALON_AUTO_ANSWER");
        qunsetenv("DUVALON_MESSAGE_LOG");

        // Each entry is one line of kind, title and text split by '|'. A "\r" or "\n" inside the
        // text is written as the two characters "\n", so one box never spans several lines. The
        // final newline leaves an empty last element.
        const QList<QByteArray> lines = ReadAll(log).split('\n');
        const QList<QByteArray> expected = {
            "BOX|!! ATTENTION !!|!!... File Exists ...!!\\n     Replace it ?",
            "BOX|Hint|line 1\\nline 2",
            "BEEP",
            "SOUND|/x/echo.wav",
            "BOX|Q|Save?",
            "BOX|T|Done",
            "BOX|Q|Save?",
            "",
        };
        QCOMPARE(lines, expected);
    }

    void captureAnswersAsTold()
    {
        MessageCapture capture;
        // answerNext applies to the next box only. The second Yes/No box falls back to No until
        // setYesNoAnswer gives a standing answer.
        capture.answerNext(AnswerYes);
        QCOMPARE(MsgBox(QStringLiteral("a"), MsgStopYesNo, QStringLiteral("t")), int(AnswerYes));
        QCOMPARE(MsgBox(QStringLiteral("b"), MsgStopYesNo, QStringLiteral("t")), int(AnswerNo));
        capture.setYesNoAnswer(AnswerYes);
        QCOMPARE(MsgBox(QStringLiteral("c"), MsgYesNo, QStringLiteral("t")), int(AnswerYes));
        Beep();
        // A beep is counted apart from the boxes, so only the three boxes are recorded, each with
        // its text and style.
        QCOMPARE(capture.boxes().size(), 3);
        QCOMPARE(capture.boxes().at(1).text, QStringLiteral("b"));
        QCOMPARE(capture.boxes().at(1).style, int(MsgStopYesNo));
        QCOMPARE(capture.beeps(), 1);
    }

    void styleValues()
    {
        // MsgStopYesNo combines several parts into one style value; these helpers take the parts
        // back out, and MessageAsksYesNo tells a Yes/No box from an informational one.
        QCOMPARE(MessageButtons(MsgStopYesNo), 4);
        QCOMPARE(MessageIcon(MsgStopYesNo), 16);
        QCOMPARE(MessageDefaultButton(MsgStopYesNo), 1);
        QVERIFY(MessageAsksYesNo(MsgStopYesNo));
        QVERIFY(!MessageAsksYesNo(MsgInformation));
    }

    void settingsLiveInTheProgramFolder()
    {
        TempProgramFolder folder;
        // Separate SuiteSettings() calls share the same values, since a value set through one call
        // is read through another, and the file lands in the current program folder.
        SuiteSettings().setValue(QStringLiteral("Sound/On"), -1);
        SuiteSettings().sync();
        QCOMPARE(SuiteSettings().fileName(), folder.file("Duvalon.ini"));
        QVERIFY(QFile::exists(folder.file("Duvalon.ini")));
        QCOMPARE(SuiteSettings().value(QStringLiteral("Sound/On")).toInt(), -1);
        {
            // A nested program folder moves SuiteSettings to that folder's own file, which does
            // not have the key.
            TempProgramFolder other; // another program folder: its own file
            QVERIFY(!SuiteSettings().contains(QStringLiteral("Sound/On")));
        }
    }

    // Settings whose file is no file (a named pipe, a folder, a link that leads nowhere): read
    // as the defaults without opening it, a value set is kept in memory, and a write fails
    // without replacing what is there (a named pipe would block the read and the write).
    void settingsThatAreNoFileAreNeitherReadNorReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("named pipe");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("dangling link") << QStringLiteral("dangling link");
    }

    void settingsThatAreNoFileAreNeitherReadNorReplaced()
    {
        QFETCH(QString, kind);
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("Duvalon.ini"));
        const QByteArray bytes = QFile::encodeName(path);
        // Puts something that is not a regular file at the exact path of the settings file before
        // any settings call.
        if (kind == QLatin1String("named pipe"))
            QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(QFile::link(folder.file(QStringLiteral("gone/Duvalon.ini")), path));
        // The problem text starts with the native form of the path, followed by a fixed phrase.
        QVERIFY(SettingsFileProblem().startsWith(QDir::toNativeSeparators(path) + QStringLiteral(", the settings of the suite, ")));
        QCOMPARE(DefaultOwnerName(), QStringLiteral("Project Manager"));
        SuiteSettings().setValue(QStringLiteral("Printing/DefaultOwnerName"), QStringLiteral("M. Duval"));
        SuiteSettings().sync();
        // sync reports an access error instead of writing, but the value set stays in memory, so
        // DefaultOwnerName returns it and no longer the default.
        QCOMPARE(SuiteSettings().status(), QSettings::AccessError);
        QCOMPARE(DefaultOwnerName(), QStringLiteral("M. Duval"));
        struct stat st {};
        // lstat, not stat, so the link itself is examined and not its missing target.
        QCOMPARE(::lstat(bytes.constData(), &st), 0);
        QVERIFY(kind == QLatin1String("named pipe")  ? S_ISFIFO(st.st_mode)
                : kind == QLatin1String("folder")    ? S_ISDIR(st.st_mode) && QDir(path).isEmpty()
                                                     : S_ISLNK(st.st_mode));
        // The dangling link's target folder must not be created by any of the calls above.
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("gone"))));
    }

    void unwritableSettingsDoNotStopTheProgram()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("Duvalon.ini"), "[Sound]\nOn=-1\n"));
        // A read-only settings file; the test passes as long as the failed sync returns without
        // ending the program.
        QFile::setPermissions(folder.file("Duvalon.ini"), QFile::ReadOwner);
        SuiteSettings().setValue(QStringLiteral("Sound/On"), 0);
        SuiteSettings().sync(); // fails quietly
        QVERIFY(true);
    }

    void singleInstance()
    {
        TempProgramFolder folder;
        QVERIFY(AcquireSingleInstance(QStringLiteral("Duvalon")));
        QVERIFY(QFile::exists(folder.file("Duvalon.lock")));
        QLockFile other(folder.file("Duvalon.lock"));
        // A zero timeout makes the second lock fail at once instead of waiting for the holder.
        QVERIFY(!other.tryLock(0)); // a second run finds it taken
        ReleaseSingleInstance();
        QVERIFY(other.tryLock(0));
        other.unlock();
        // A folder where no lock can be made does not keep the program from starting, and
        // that is said.
        qputenv("DUVALON_APP_FOLDER", "/proc/duvalon-no-such-folder");
        QString problem;
        // Acquiring still returns true when the lock file cannot be made, so the program can
        // start. The reason goes into problem, HoldsSingleInstance is false, and releasing
        // afterwards must do no harm.
        QVERIFY(AcquireSingleInstance(QStringLiteral("Duvalon"), &problem));
        QVERIFY2(problem.contains(QStringLiteral("Duvalon.lock cannot be created")), qPrintable(problem));
        QVERIFY(!HoldsSingleInstance());
        ReleaseSingleInstance();
    }

    // A new table's number: the first free one in any letter case, created exclusively (the
    // file made at once, so a second claim, or another program's, moves on to the next).
    void tableNumbersTakenExclusively()
    {
        TempProgramFolder folder;
        // Names in any letter case take their numbers: ".rpt" files 1 and 2, and prefix R with
        // ".tbl" number 1.
        QVERIFY(folder.write(QStringLiteral("0001.rpt"), "x"));
        QVERIFY(folder.write(QStringLiteral("0002.RPT"), "x"));
        QVERIFY(folder.write(QStringLiteral("r0001.TBL"), "x"));
        // A link to nothing holds its name too: creating it would write through the link.
        QVERIFY(QFile::link(folder.file(QStringLiteral("gone")), folder.file(QStringLiteral("0003.rpt"))));
        const QString dir = folder.path();
        // FirstFreeTableName only looks and creates nothing, so the claim just after it gets the
        // same 0004 and creates it as a regular file without following the dangling link.
        QCOMPARE(FirstFreeTableName(dir, QString(), QStringLiteral(".rpt")), QStringLiteral("0004.rpt"));
        QCOMPARE(ClaimFreeTableName(dir, QString(), QStringLiteral(".rpt")), QStringLiteral("0004.rpt"));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("gone"))));
        QVERIFY(QFileInfo(folder.file(QStringLiteral("0004.rpt"))).isFile());
        // The file just claimed takes its number, so the next claim moves on to 0005.
        QCOMPARE(ClaimFreeTableName(dir, QString(), QStringLiteral(".rpt")), QStringLiteral("0005.rpt"));
        QCOMPARE(FirstFreeTableName(dir, QStringLiteral("R"), QStringLiteral(".tbl")), QStringLiteral("R0002.tbl"));
        // The fourth argument is the number the search starts from.
        QCOMPARE(FirstFreeTableName(dir, QStringLiteral("R"), QStringLiteral(".tbl"), 9999), QStringLiteral("R9999.tbl"));
        // Given back while still empty; a written table stays.
        ReleaseClaimedTable(folder.file(QStringLiteral("0005.rpt")));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("0005.rpt"))));
        ReleaseClaimedTable(folder.file(QStringLiteral("0001.rpt")));
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("0001.rpt"))));
        // A folder that refuses every new file is said, not passed over 9999 times in silence.
        QString why;
        // Starting at 1 in a folder where no file can be created, the claim gives an empty name;
        // the reason names the failure to create, not a lack of free numbers.
        QCOMPARE(ClaimFreeTableName(QStringLiteral("/proc/"), QString(), QStringLiteral(".rpt"), 1, &why), QString());
        QVERIFY(!why.isEmpty() && !why.contains(QStringLiteral("no table number")));
    }

    // Claimers started at the same moment on the same folder (two programs of the suite each
    // adding a table) all see the same first free number: each still gets a number of its own.
    void tableNumberClaimsRaceForTheSameNumber()
    {
        TempProgramFolder folder;
        const QString dir = folder.path();
        constexpr int kClaimers = 8;
        constexpr int kRounds = 30;
        QStringList all;
        for (int round = 0; round < kRounds; ++round) {
            // All eight threads block in arrive_and_wait until the last arrives, so the claims
            // start together and see the same first free number.
            std::latch start(kClaimers);
            std::vector<QString> names(kClaimers);
            std::vector<std::thread> claimers;
            for (int c = 0; c < kClaimers; ++c)
                claimers.emplace_back([&, c] {
                    start.arrive_and_wait();
                    names[c] = ClaimFreeTableName(dir, QString(), QStringLiteral(".rpt"));
                });
            for (std::thread& t : claimers)
                t.join();
            for (const QString& name : names) {
                QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("round %1").arg(round)));
                QVERIFY2(!all.contains(name), qPrintable(QStringLiteral("%1 claimed twice in round %2").arg(name).arg(round)));
                all << name;
            }
        }
        // Every claimed number is a file of the folder, and the numbers run without a gap.
        QCOMPARE(QDir(dir).entryList({QStringLiteral("*.rpt")}, QDir::Files).size(), kClaimers * kRounds);
        QCOMPARE(FirstFreeTableName(dir, QString(), QStringLiteral(".rpt")), TableFileName(QString(), kClaimers * kRounds + 1, QStringLiteral(".rpt")));
    }
};

// Runs the slots under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
