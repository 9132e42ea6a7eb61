/*
 * Checks the main program's helpers against fixed expectations: message boxes and beeps recorded
 * by MessageCapture, capacity unit factors, the default folder read from "~navo.dvf",
 * name-character checks, path splitting and titles, form centring, folder creation, disk sizes and
 * the installed-programs log of 250-byte records. Each data slot feeds rows through QFETCH to the
 * slot of the same name without "_data". GetDefaultFolder and PlayCommandSound take no folder, yet
 * they find files written into the TempProgramFolder, so each test creates that folder before
 * calling them.
 */
#include "common/helpers.h"
#include "common/mainhelpers.h"
#include "common/systemhelpers.h"
#include "platform/codepage.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The main program's message, unit, folder, name and path helpers.
class TestMainHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A Yes answer gives status 10 and a No gives -1; either way the file stays, and the routine
    // only asks, with four beeps before one box.
    void confirmFileReplaceOnlyAsks()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("PLANT1.DVF"), "old project"));
        MessageCapture capture;
        qint16 status = 0;

        // answerNext sets the answer of the next box, so it must come before the call that shows
        // it.
        capture.answerNext(AnswerYes);
        ConfirmFileReplace(folder.file("PLANT1.DVF"), status);
        QCOMPARE(status, qint16(10));
        QVERIFY(QFile::exists(folder.file("PLANT1.DVF"))); // nothing is deleted
        QCOMPARE(capture.beeps(), 4);
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes().at(0).text, QStringLiteral("!!... File Exists ...!!\r     Replace it ?"));
        QCOMPARE(capture.boxes().at(0).title, QStringLiteral("!! ATTENTION !!"));
        QCOMPARE(capture.boxes().at(0).style, 276);

        capture.answerNext(AnswerNo);
        ConfirmFileReplace(folder.file("PLANT1.DVF"), status);
        QCOMPARE(status, qint16(-1));
    }

    // The "which" column indexes the routines array in informationBoxes, so rows and array entries
    // must stay in the same order.
    void informationBoxes_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("no data at all") << 0 << "!!  NO DATA AT ALL  !!" << "Hint : Open File";
        QTest::newRow("no data present") << 1 << "!!  NO DATA PRESENT  !!" << "Hint : Insert Data";
        QTest::newRow("capacity") << 2 << "!!  Unacceptable value for the < Capacity under Partial Load >  !!\r... It must be below the total Capacity of the Air-Coolers ..." << "Hint : New value";
        QTest::newRow("evaporating") << 3 << "!!  Unacceptable value for < Evaporating Temperature under Partial Load >  !!\r... It must be below the design Evaporating Temperature of the Introductory Data ..." << "Hint : New value";
        QTest::newRow("condensing") << 4 << "!!  Unacceptable value for < Condensing Temperature under Partial Load >  !!\r... It must be below the design Condensing Temperature of the Introductory Data ..." << "Hint : New value";
    }
    void informationBoxes()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        QFETCH(QString, title);
        MessageCapture capture;
        void (*const routines[])() = {NoDataAtAllMessage, NoDataPresentMessage, PartialCapacityMessage,
                                      PartialEvapMessage, PartialCondMessage};
        routines[which]();
        // events() keeps the order of calls, so this also checks that all four beeps come before
        // the box, recorded as "BOX|title|text".
        QCOMPARE(capture.events(), (QStringList{"BEEP", "BEEP", "BEEP", "BEEP", "BOX|" + title + "|" + text}));
        QCOMPARE(capture.boxes().at(0).style, 64);
    }

    // The sound played is ECHO.WAV in the program folder; only the path passed to the player is
    // checked. EmptyProcedure is only called, with nothing checked after it.
    void beepsAndSound()
    {
        TempProgramFolder folder;
        QVERIFY(folder.write(QStringLiteral("ECHO.WAV"), "RIFF"));
        MessageCapture capture;
        BeepTwice();
        QCOMPARE(capture.beeps(), 2);
        PlayCommandSound();
        QCOMPARE(capture.sounds(), QStringList{folder.file("ECHO.WAV")});
        EmptyProcedure(13);
    }

    void capacityFactors_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<float>("expected");
        // Unit codes are 1 RT, 2 kcal/h, 3 kW, 4 Btu/h. 12000 Btu/h per RT over 3.968 Btu/h per
        // kcal/h gives about 3024.19 kcal/h per RT.
        const double kcalhPerRt = 12000.0 / 3.968;
        QTest::newRow("RT to kcal/h") << 1 << 2 << float(kcalhPerRt);
        QTest::newRow("RT to kW") << 1 << 3 << 3.5170951f;
        QTest::newRow("RT to Btu/h") << 1 << 4 << 12000.0f;
        QTest::newRow("kcal/h to RT") << 2 << 1 << float(1.0 / kcalhPerRt);
        QTest::newRow("kcal/h to kW") << 2 << 3 << float(1.0 / 859.8554965);
        QTest::newRow("kcal/h to Btu/h") << 2 << 4 << 3.9679999351501465f;
        QTest::newRow("kW to RT") << 3 << 1 << 0.28432554f;
        QTest::newRow("kW to kcal/h") << 3 << 2 << 859.85546875f;
        // 859.8554965 kcal/h per kW times 3.968 Btu/h per kcal/h gives 3411.9066 Btu/h per kW.
        QTest::newRow("kW to Btu/h") << 3 << 4 << float(3411.9066101119997);
        QTest::newRow("Btu/h to RT") << 4 << 1 << float(1.0 / 12000.0);
        QTest::newRow("Btu/h to kcal/h") << 4 << 2 << float(1.0 / 3.968);
        QTest::newRow("Btu/h to kW") << 4 << 3 << float(1.0 / 3.968 / 859.8554965);
    }
    void capacityFactors()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(float, expected);
        // Starting at -1 makes any row fail if GetCapacityFactor leaves the factor unset.
        float factor = -1.0f;
        GetCapacityFactor(qint16(from), qint16(to), factor);
        QCOMPARE(factor, expected);
    }

    // Equal units (2, 2) and codes outside 1 to 4 (0, 5, -1) leave the factor as passed in rather
    // than setting it to 1 or 0.
    void capacityFactorLeftAloneForEqualOrUnknownUnits()
    {
        for (const auto& pair : {std::pair{2, 2}, std::pair{0, 3}, std::pair{3, 5}, std::pair{-1, 1}}) {
            float factor = 7.5f;
            GetCapacityFactor(qint16(pair.first), qint16(pair.second), factor);
            QCOMPARE(factor, 7.5f);
        }
    }

    // The folder is the quoted first field of the file's first line, with a trailing '/' added
    // when missing; anything after the closing quote, such as ",1", is ignored. Both UTF-8 bytes
    // and CP1253 bytes read as the same Greek text.
    void defaultFolder()
    {
        TempProgramFolder folder;
        QCOMPARE(GetDefaultFolder(), QString()); // missing
        QVERIFY(folder.write(QStringLiteral("~navo.dvf"), ""));
        QCOMPARE(GetDefaultFolder(), QString()); // empty
        QVERIFY(folder.write(QStringLiteral("~navo.dvf"), "\"/home/user/WORK\"\r\n"));
        QCOMPARE(GetDefaultFolder(), QStringLiteral("/home/user/WORK/"));
        QVERIFY(folder.write(QStringLiteral("~navo.dvf"), "\"/home/user/ΜΕΛΕΤΕΣ/\",1\r\n"));
        QCOMPARE(GetDefaultFolder(), QStringLiteral("/home/user/ΜΕΛΕΤΕΣ/"));
        QVERIFY(folder.write(QStringLiteral("~navo.dvf"), "\"/home/" + EncodeCp1253(QStringLiteral("Έργα")) + "\"\r\n"));
        QCOMPARE(GetDefaultFolder(), QStringLiteral("/home/Έργα/"));
        QVERIFY(folder.write(QStringLiteral("~navo.dvf"), "\"\"\r\n"));
        // AddBackslash(QString()) gives "/", so GetDefaultFolder must test for an empty name
        // before adding the slash.
        QCOMPARE(GetDefaultFolder(), QString()); // names no folder: never the root
        // A file that cannot be read answers "".
        QFile::setPermissions(folder.file("~navo.dvf"), QFileDevice::Permissions());
        QFile probe(folder.file("~navo.dvf"));
        // When the file can still be opened with no permissions, the process reads anything and
        // the check is skipped.
        if (!probe.open(QIODevice::ReadOnly)) // root reads anything
            QCOMPARE(GetDefaultFolder(), QString());
        // Owner read and write are restored so the file can be rewritten or removed with the
        // folder.
        QFile::setPermissions(folder.file("~navo.dvf"), QFile::ReadOwner | QFile::WriteOwner);
    }

    // 0 means every character is allowed and -1 means one is not: Latin letters, digits, Greek
    // with its accents, brackets, '/', ':', '«', '»' and 'µ' pass; '#', '&', '"', Cyrillic, '€'
    // and accented Latin fail.
    void nameCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("latin, digits, blanks") << "ACME Cold Stores 2024" << 0;
        QTest::newRow("greek with accents") << "Ψυκτική Αθηνών ΆΈΉΊΌΎΏ άέήίόύώ ϊϋΐΰ" << 0;
        QTest::newRow("signs allowed") << "(A-B) 1/2: «Κ» µ" << 0;
        QTest::newRow("hash") << "Plant #1" << -1;
        QTest::newRow("hash then allowed") << "#A" << -1;
        QTest::newRow("ampersand") << "A & B" << -1;
        QTest::newRow("quote") << "O\"Neil" << -1;
        QTest::newRow("cyrillic") << "Жук" << -1;
        QTest::newRow("euro") << "A€" << -1;
        QTest::newRow("latin accent") << "Müller" << -1;
    }
    void nameCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(CheckNameCharacters(text)), expected);
        // Starting at 99 shows that the two-argument form writes both 0 and -1.
        qint16 status = 99;
        CheckNameCharacters(text, status);
        QCOMPARE(int(status), expected);
    }

    // An empty text writes no status, unlike any text in the rows above, which writes 0 or -1.
    void emptyNameLeavesTheStatus()
    {
        qint16 status = 99;
        CheckNameCharacters(QString(), status);
        QCOMPARE(status, qint16(99));
    }

    // When changed, both outputs become the name after the last '/' without its four-character
    // extension, so "/home/user/PROJECTS/PLANT1.DVF" gives "PLANT1". An empty path or one with no
    // '/' leaves both untouched, and "/a" is shorter than an extension, so it gives "".
    void fileTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("changed");
        QTest::newRow("project file") << "/home/user/PROJECTS/PLANT1.DVF" << "PLANT1" << true;
        QTest::newRow("root") << "/PLANT1.DVF" << "PLANT1" << true;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("no folder") << "PLANT1.DVF" << "" << false;
        QTest::newRow("shorter than an extension") << "/a" << "" << true;
        QTest::newRow("extension only") << "/x/.DVF" << "" << true;
    }
    void fileTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(bool, changed);
        QString projectPath = path;
        QString projectName = QStringLiteral("unchanged");
        ExtractFileTitle(projectPath, projectName);
        if (changed) {
            QCOMPARE(projectPath, title);
            QCOMPARE(projectName, title);
        } else {
            QCOMPARE(projectPath, path);
            QCOMPARE(projectName, QStringLiteral("unchanged"));
        }
    }

    // x is (12000 - 8000) / 2 = 2000, and with the first flag set y is (9000 - 6000) / 2 - 420 =
    // 1080.
    void centringNumbers()
    {
        // A form 6000 twips high on a screen 9000 high, toolbar panel 420 high.
        QCOMPARE(CenteredFormPosition(12000, 9000, 8000, 6000, 420, 0, true, false), QPoint(2000, 1080));
        // With the first flag cleared, y falls below the centre of 1500: 2020 here, and 1920 (1500
        // + 420) when the second flag is set.
        QCOMPARE(CenteredFormPosition(12000, 9000, 8000, 6000, 420, 0, false, false), QPoint(2000, 2020));
        QCOMPARE(CenteredFormPosition(12000, 9000, 8000, 6000, 420, 0, false, true), QPoint(2000, 1920));
        // The sixth argument moves x left by its value, 2000 - 300 = 1700, and with no panel y is
        // the plain centre 1500.
        QCOMPARE(CenteredFormPosition(12000, 9000, 8000, 6000, 0, 300, true, false), QPoint(1700, 1500));
        // Halves go to the even neighbour.
        QCOMPARE(CenteredFormPosition(9001, 9001, 8000, 6000, 0, 0, true, false), QPoint(500, 1500));
        // (9003 - 8000) / 2 = 501.5 rounds up to 502, where 9001 gives 500.5, which rounds down to
        // 500.
        QCOMPARE(CenteredFormPosition(9003, 9003, 8000, 6000, 0, 0, true, false), QPoint(502, 1502));
    }

    // The drive output is empty in every row; the folder keeps its trailing '/', and a path with
    // no '/' is all file name.
    void splitPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("folder and file") << "/DVFILES/PLANT1.DVF" << "/DVFILES/" << "PLANT1.DVF";
        QTest::newRow("root file") << "/PLANT1.DVF" << "/" << "PLANT1.DVF";
        QTest::newRow("file only") << "PLANT1.DVF" << "" << "PLANT1.DVF";
        QTest::newRow("folder only") << "/DVFILES/" << "/DVFILES/" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void splitPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        // Every output starts as "x" so each is seen to be overwritten, even with an empty string.
        QString d = QStringLiteral("x"), f = QStringLiteral("x"), n = QStringLiteral("x");
        SplitPath(path, d, f, n);
        QCOMPARE(d, QString());
        QCOMPARE(f, folder);
        QCOMPARE(n, file);
    }

    void findLastCharacter()
    {
        // The position is one-based, so the last '/' of "A/B/C", at index 3, gives 4; no match and
        // an empty text both give 0.
        QCOMPARE(FindLastCharacter(QStringLiteral("A/B/C"), QStringLiteral("/")), 4);
        QCOMPARE(FindLastCharacter(QStringLiteral("ABC"), QStringLiteral("/")), 0);
        QCOMPARE(FindLastCharacter(QString(), QStringLiteral("/")), 0);
    }

    // -1 means the folders exist afterwards and 0 means they could not be made, which also shows
    // one box with style 0. The part after the last '/' counts as a file name and is never
    // created.
    void createFolderPath()
    {
        TempProgramFolder folder;
        MessageCapture capture;
        qint16 result = 0;
        CreateFolderPath(folder.file("a/b/c/"), result);
        QCOMPARE(result, qint16(-1));
        QVERIFY(QFileInfo(folder.file("a/b/c")).isDir());
        CreateFolderPath(folder.file("d/e/file.dvf"), result); // the last part is a file name
        QCOMPARE(result, qint16(-1));
        QVERIFY(QFileInfo(folder.file("d/e")).isDir());
        QVERIFY(!QFileInfo::exists(folder.file("d/e/file.dvf")));
        QVERIFY(capture.boxes().isEmpty());

        QVERIFY(folder.write(QStringLiteral("plain"), "x"));
        // "plain" is an ordinary file, so no folder can be made below it.
        CreateFolderPath(folder.file("plain/sub/"), result); // a file is in the way
        QCOMPARE(result, qint16(0));
        QCOMPARE(capture.boxes().size(), 1);
        QCOMPARE(capture.boxes().at(0).text, QStringLiteral("!!... Η Δημιουργία του Path, δεν κατέστη δυνατή ...!!"));
        QCOMPARE(capture.boxes().at(0).style, 0);
    }

    // A path on no volume and an empty path both give -1 rather than 0, so callers can tell a
    // failure from a full disk.
    void diskBytes()
    {
        TempProgramFolder folder;
        const qint64 total = GetDiskTotalBytes(folder.path());
        const qint64 free = GetDiskFreeBytes(folder.path());
        QVERIFY(total > 0);
        QVERIFY(free >= 0 && free <= total);
        QCOMPARE(GetDiskFreeBytes(QStringLiteral("/no/such/volume/here")), qint64(-1));
        QCOMPARE(GetDiskTotalBytes(QString()), qint64(-1));
    }

    // Each record is 250 bytes. Logging a name already present rewrites that record in place,
    // which is why "Duvalon" stays first with DUVALON2.EXE; a new name, compared with case, is
    // appended. Names are padded to 30 characters and executables to 20.
    void installedProgramsLog()
    {
        TempProgramFolder folder;
        const QString log = folder.file("logs/NavoProgs.log");
        QVERIFY(LogInstalledProgram(QStringLiteral("Duvalon"), QStringLiteral("DUVALON.EXE"), log));
        QCOMPARE(QFileInfo(log).size(), 250);
        QVERIFY(LogInstalledProgram(QStringLiteral("KANALDEX"), QStringLiteral("KANALDEX.EXE"), log));
        QVERIFY(LogInstalledProgram(QStringLiteral("Duvalon"), QStringLiteral("DUVALON2.EXE"), log));
        QCOMPARE(QFileInfo(log).size(), 500); // rewritten in place
        QVERIFY(LogInstalledProgram(QStringLiteral("DUVALON"), QStringLiteral("X.EXE"), log));
        QCOMPARE(QFileInfo(log).size(), 750); // case counts: a record of its own

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const InstalledProgramRecord first = InstalledProgramRecord::fromBytes(data.constData());
        QCOMPARE(first.ProgramName, QStringLiteral("Duvalon").leftJustified(30));
        QCOMPARE(first.ProgramFolder.trimmed(), AppFolderPathForTest());
        QCOMPARE(first.ProgramExe, QStringLiteral("DUVALON2.EXE").leftJustified(20));
        QCOMPARE(InstalledProgramRecord::fromBytes(data.constData() + 250).ProgramName.trimmed(),
                 QStringLiteral("KANALDEX"));

        // The log of the program lives in the suite's per-user data folder.
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        // Pointing XDG_DATA_HOME into the temp folder moves the default log path there; the old
        // value, or its absence, is put back afterwards so later tests see the environment they
        // had.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.file("home")));
        QCOMPARE(InstalledProgramsLogPath(), folder.file("home/Duvalon/NavoProgs.log"));
        QVERIFY(LogInstalledProgram(QStringLiteral("Duvalon"), QStringLiteral("DUVALON.EXE")));
        QCOMPARE(QFileInfo(folder.file("home/Duvalon/NavoProgs.log")).size(), 250);
        if (oldHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldHome);

        // Over-long texts are cut to the field.
        InstalledProgramRecord r;
        // A 40-character name and a 301-character folder exceed their fields, yet the record still
        // serializes to exactly 250 bytes.
        r.ProgramName = QString(40, QLatin1Char('N'));
        r.ProgramFolder = QStringLiteral("/") + QString(300, QLatin1Char('f'));
        r.ProgramExe = QStringLiteral("DUVALON.EXE");
        QCOMPARE(r.toBytes().size(), 250);
    }

private:
    // The folder field is expected to hold DUVALON_APP_FOLDER with '/' appended; with the variable
    // unset this is "/".
    static QString AppFolderPathForTest()
    {
        return QString::fromLocal8Bit(qgetenv("DUVALON_APP_FOLDER")) + QLatin1Char('/');
    }
};

// QTEST_GUILESS_MAIN runs every slot without a GUI application, and the .moc include supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestMainHelpers)
#include "test_mainhelpers.moc"
