// A fresh program folder: the shipped tables it lacks come from the installation's data
// (never over a file the user has), the default project folder is made on first use,
// and a folder that cannot be written is said with its name and the cause.
#include "app/commandlayer.h"
#include "app/frmbsmnu.h"
#include "platform/appfolder.h"
#include "project/defaultfolder.h"
#include "project/programfolder.h"
#include "project/projectlist.h"
#include "project/forms/projectcommands.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/workfile.h"
#include "project/refrigerantrecord.h"
#include "project/tuberecord.h"
#include "../app/shellfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);

bool Write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// duvalon-calc on the sample project with `folder` as the program folder; started through
// `asUser` (a command and its arguments that run it as another user) when given.
const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

// `shipped` names the installation's data when given (the executables' folder otherwise).
int RunCalc(const QString& folder, QString* output, const QStringList& asUser = {}, const QString& project = kSample,
            const QString& shipped = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_SHIPPED_FOLDER"));
    if (!shipped.isEmpty())
        env.insert(QStringLiteral("DUVALON_SHIPPED_FOLDER"), shipped);
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList run{kProgramDir + QStringLiteral("/duvalon-calc"), project};
    const QStringList command = asUser + run;
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The tables of `folder` by name.
QStringList Tables(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.rpt"), QStringLiteral("R*.tbl")}, QDir::Files, QDir::Name);
}

// The figures of a duvalon-calc output: the sections' lines and the totals.
QStringList Figures(const QString& output)
{
    QStringList out;
    for (const QString& line : output.split(QLatin1Char('\n')))
        for (const char* start : {"SUCTION\t", "DISCHARGE\t", "LIQUID\t", "Total charge", "Liquid pressure drop",
                                  "Subcooling", "Suction penalty", "Condenser-receiver line"})
            if (line.startsWith(QLatin1String(start)))
                out << line;
    return out;
}

// Every record of the table at `path` (records of `size` bytes) with the float at `offset`
// multiplied by `scale`, or set to `value` when it is not 0.
bool EditTable(const QString& path, int size, int offset, double scale, float value)
{
    QByteArray bytes = FileBytes(path);
    if (bytes.isEmpty() || bytes.size() % size != 0)
        return false;
    for (qsizetype at = offset; at + 4 <= bytes.size(); at += size) {
        float f;
        std::memcpy(&f, bytes.constData() + at, 4);
        f = value != 0 ? value : float(f * scale);
        std::memcpy(bytes.data() + at, &f, 4);
    }
    return Write(path, bytes);
}

// Puts something of `kind` at `path` in place of a file: "link elsewhere" (a link to `outside`,
// which gets `bytes`), "named pipe", "folder", "link to /dev/zero", or a file of `bytes`.
bool PutInPlace(const QString& path, const QString& kind, const QByteArray& bytes, const QString& outside = {})
{
    if (kind == QLatin1String("link elsewhere"))
        return Write(outside, bytes) && QFile::link(outside, path);
    if (kind == QLatin1String("named pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path + QStringLiteral("/inside"));
    if (kind == QLatin1String("link to /dev/zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    return Write(path, bytes);
}

// What is at `path`, without following a link: "link to X", "named pipe", "folder", or its bytes.
QString WhatIsAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("named pipe");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    return QString::fromLatin1(FileBytes(path).toHex());
}

QByteArray RandomBytes(int size)
{
    QRandomGenerator random(68);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ResetShell(); }

    void seedsWhatTheListNamesAndNothingElse()
    {
        QTemporaryDir shipped, target;
        const QString from = shipped.path() + QLatin1Char('/');
        const QString to = target.path() + QLatin1Char('/');
        QVERIFY(Write(from + "Shipped.lst", "0001.RPT\nR0003.tbl\n\nCOPPER.TBL\nNOSUCH.TBL\n../escape\n"));
        QVERIFY(Write(from + "0001.RPT", "tubes"));
        QVERIFY(Write(from + "R0003.tbl", "shipped R-404A"));
        QVERIFY(Write(from + "COPPER.TBL", "fittings"));
        QVERIFY(Write(from + "Duvalon.pdf", "%PDF manual"));
        // Left in the installation folder by an earlier run there: never copied.
        QVERIFY(Write(from + "PRNFILE.TMP", QByteArray(470, 'x')));
        QVERIFY(Write(from + "~navo.dvf", "\"/x/DVFILES/\"\r\n"));
        QVERIFY(Write(from + "R0009.tbl", "made by the user of that folder"));
        // The user's own edit of a shipped table stays.
        QVERIFY(Write(to + "r0003.TBL", "edited by the user"));

        const SeedReport report = SeedProgramFolder(from, to);
        QCOMPARE(report.failed, QStringList());
        QCOMPARE(report.copied, (QStringList{"0001.RPT", "COPPER.TBL", "Duvalon.pdf"}));
        QCOMPARE(FileBytes(to + "0001.RPT"), QByteArray("tubes"));
        QCOMPARE(FileBytes(to + "r0003.TBL"), QByteArray("edited by the user"));
        QVERIFY(!QFile::exists(to + "R0003.tbl"));
        QCOMPARE(FileBytes(to + "Duvalon.pdf"), QByteArray("%PDF manual"));
        for (const char* name : {"PRNFILE.TMP", "~navo.dvf", "R0009.tbl", "Shipped.lst", "escape"})
            QVERIFY2(!QFile::exists(to + name), name);

        // Seeding again copies nothing; a table deleted since comes back.
        QVERIFY(QFile::remove(to + "COPPER.TBL"));
        QCOMPARE(SeedProgramFolder(from, to).copied, QStringList{"COPPER.TBL"});
    }

    // The build's program folder carries the list of what it ships.
    void theBuildListsItsShippedTables()
    {
        const QStringList names = ShippedDataFiles(kProgramDir);
        for (const char* name : {"0001.RPT", "R0003.tbl", "COPPER.TBL", "FERROUS.TBL", "MTOESVRF.404", "Material.mtr"})
            QVERIFY2(names.contains(QString::fromLatin1(name), Qt::CaseInsensitive), name);
        QVERIFY(QFileInfo::exists(kProgramDir + QStringLiteral("/Shipped.lst")));
    }

    // The road of the issue: an empty program folder, then a calculation of an R-404A
    // project. The runner seeds the folder on start and sizes the project.
    void anEmptyProgramFolderIsSeededOnStart()
    {
        QTemporaryDir empty;
        QString output;
        QCOMPARE(RunCalc(empty.path(), &output), 0);
        QVERIFY2(!output.contains(QStringLiteral("R-404A\"")), qPrintable(output));
        for (const char* name : {"0001.RPT", "R0003.tbl", "COPPER.TBL", "MTOESVRF.404"})
            QVERIFY2(QFileInfo::exists(empty.path() + QLatin1Char('/') + QLatin1String(name)), name);

        // A table the user changed is never replaced by the shipped one.
        const QString mtr = empty.path() + QStringLiteral("/Material.mtr");
        QVERIFY(Write(mtr, "\"MY OWN\"\r\n"));
        QCOMPARE(RunCalc(empty.path(), &output), 0);
        QCOMPARE(FileBytes(mtr), QByteArray("\"MY OWN\"\r\n"));
    }

    // A refrigerant imported into a folder before the shipped tables were copied in took the
    // name of the shipped R-404A table: the shipped table is still made available, under a
    // free number, and projects of R-404A size again. The user's table stays as it is.
    void aShippedTableWhoseNameATableOfTheUserHoldsStaysAvailable()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QVector<RefrigerantRecord> own;
        QVERIFY(ReadRefrigerantTable(kProgramDir + QStringLiteral("/R0003.tbl"), own));
        for (RefrigerantRecord& r : own) {
            r.RefKind = QStringLiteral("R-USER");
            r.TableTitle = QStringLiteral("MY OWN REFRIGERANT");
        }
        QVERIFY(WriteRefrigerantTable(dir + QStringLiteral("R0003.tbl"), own));
        const QByteArray mine = FileBytes(dir + QStringLiteral("R0003.tbl"));

        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QCOMPARE(FileBytes(dir + QStringLiteral("R0003.tbl")), mine);
        QCOMPARE(FileBytes(dir + QStringLiteral("R0009.tbl")), FileBytes(kProgramDir + QStringLiteral("/R0003.tbl")));
        // Once available, the shipped table is not copied again.
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("R0010.tbl")));
    }

    // A table of the user's that the run may not read (another user's file, mode 000): it is
    // named and the run refused; the shipped table never stands in for it under a new number.
    void anUnreadableTableIsNamedAndNeverStoodInFor()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QStringList asUser;
        // The project in the test's own folder, which the other user may read.
        const QString project = dir + QStringLiteral("SAMPLE.DVF");
        QVERIFY(QFile::copy(kSample, project));
        if (::geteuid() == 0) {
            // Root reads any file: the run goes as the user "nobody", the table stays root's.
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()
                || QProcess::execute(QStringLiteral("id"), {QStringLiteral("nobody")}) != 0)
                QSKIP("run as root, without setpriv or the user nobody to run the calculation as another user");
            asUser = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
                                 QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"), QStringLiteral("--")};
            if (QProcess::execute(QStringLiteral("getent"), {QStringLiteral("group"), QStringLiteral("nogroup")}) != 0)
                asUser[2] = QStringLiteral("--regid=65534");
            QVERIFY(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("65534"), folder.path()}) == 0);
            QVERIFY(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("0"), dir + QStringLiteral("R0003.tbl")}) == 0);
            if (QProcess::execute(asUser.first(), asUser.mid(1) + QStringList{QStringLiteral("test"), QStringLiteral("-x"),
                                                                              kProgramDir + QStringLiteral("/duvalon-calc")})
                != 0)
                QSKIP("the user nobody cannot reach the built duvalon-calc (a build folder closed to other users)");
        }
        QVERIFY(QFile::setPermissions(dir + QStringLiteral("R0003.tbl"), QFileDevice::Permissions()));
        const QStringList before = Tables(dir);

        QVERIFY(RunCalc(folder.path(), &output, asUser, project) != 0);
        QFile::setPermissions(dir + QStringLiteral("R0003.tbl"), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY2(output.contains(QStringLiteral("R0003.tbl cannot be read")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("No refrigerant table of the program folder holds the refrigerant "
                                                "\"R-404A\"")),
                 qPrintable(output));
        QCOMPARE(Tables(dir), before);
    }

    // A shipped tube system renamed in the tube library editor is the user's table now: the
    // next start makes no fresh copy of the shipped one beside it, and the project made on the
    // old name is not sized on a copy behind the user's back. A shipped table deleted since
    // comes back, and the start says so.
    void aRenamedShippedSystemGetsNoTwinAndARestoredTableIsSaid()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QVERIFY2(!output.contains(QStringLiteral("copied into the program folder")), qPrintable(output));
        QVector<TubeRecord> tubes;
        QVERIFY(ReadTubeTable(dir + QStringLiteral("0001.RPT"), tubes));
        const QString shippedName = tubes.first().PipeType.trimmed();
        for (TubeRecord& t : tubes)
            t.PipeType = QStringLiteral("OUR OWN COPPER L");
        QVERIFY(WriteTubeTable(dir + QStringLiteral("0001.RPT"), tubes));
        const QByteArray renamed = FileBytes(dir + QStringLiteral("0001.RPT"));
        const QStringList before = Tables(dir);

        QVERIFY(RunCalc(folder.path(), &output) != 0);
        QCOMPARE(Tables(dir), before);
        QCOMPARE(FileBytes(dir + QStringLiteral("0001.RPT")), renamed);
        QVERIFY2(output.contains(shippedName), qPrintable(output));

        QVERIFY(QFile::remove(dir + QStringLiteral("R0003.tbl")));
        RunCalc(folder.path(), &output);
        QCOMPARE(FileBytes(dir + QStringLiteral("R0003.tbl")), FileBytes(kProgramDir + QStringLiteral("/R0003.tbl")));
        QVERIFY2(output.contains(QStringLiteral("a shipped table was copied into the program folder, with its values as "
                                                "shipped: R0003.tbl")),
                 qPrintable(output));
        QCOMPARE(Tables(dir), before);
    }

    // A shipped table the user edited and then gave another file name is the user's version
    // of it: the next start does not copy the shipped one back beside it but says which file
    // holds its system, and the project is sized on the user's table, as it is while the
    // edited table keeps its name. A copy of the shipped table put back by hand is one table
    // too many of that system or refrigerant: the calculation names both and uses neither.
    void aRenamedShippedTableIsNotStoodInFor_data()
    {
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<int>("recordSize");
        QTest::addColumn<int>("offset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("holds");
        // The roughness of every tube, 0.0015 mm as shipped, made 0.05 mm.
        QTest::newRow("tube system 1") << "0001.RPT" << "0009.RPT" << 146 << 138 << 1.0 << 0.05f
                                       << "the tube system of that name";
        // The absolute pressure of R-404A, 5 % more on every row, its gauge pressure following it
        // (the table still holds what a refrigerant can).
        QTest::newRow("R-404A") << "R0003.tbl" << "R0009.tbl" << 133 << 89 << 1.05 << 0.0f
                                << "the refrigerant of that name";
    }

    void aRenamedShippedTableIsNotStoodInFor()
    {
        QFETCH(QString, shipped);
        QFETCH(QString, renamed);
        QFETCH(int, recordSize);
        QFETCH(int, offset);
        QFETCH(double, scale);
        QFETCH(float, value);
        QFETCH(QString, holds);
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        const QStringList asShipped = Figures(output);
        QVERIFY2(asShipped.contains(QStringLiteral("Total charge (kg)\t9.345")), qPrintable(output));

        // The user's table under its own name.
        QVERIFY(EditTable(dir + shipped, recordSize, offset, scale, value));
        if (recordSize == RefrigerantRecord::Size) {
            QVector<RefrigerantRecord> rows;
            QVERIFY(ReadRefrigerantTable(dir + shipped, rows));
            for (RefrigerantRecord& r : rows)
                r.GaugePres = float(double(r.AbsPres) - 98.0665);
            QVERIFY(WriteRefrigerantTable(dir + shipped, rows));
        }
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        const QStringList usersTable = Figures(output);
        QVERIFY2(usersTable != asShipped && !usersTable.isEmpty(), qPrintable(output));

        // Renamed: nothing comes back beside it, the start says where the system is, and the
        // project is sized on the user's table.
        QVERIFY(QFile::rename(dir + shipped, dir + renamed));
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QCOMPARE(Figures(output), usersTable);
        QVERIFY(!QFileInfo::exists(dir + shipped));
        QVERIFY2(output.contains(QStringLiteral("a shipped table was kept out of the program folder: %1, the shipped ")
                                     .arg(shipped)),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral(", was not copied back: %1 holds %2 (your version of it)").arg(renamed, holds)),
                 qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("copied into the program folder")), qPrintable(output));
        // Said once; the project is still sized on the user's table.
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QVERIFY2(!output.contains(QStringLiteral("kept out")), qPrintable(output));
        QCOMPARE(Figures(output), usersTable);
        QVERIFY(!QFileInfo::exists(dir + shipped));

        // The shipped table put back by hand beside the user's: both named, neither used.
        QVERIFY(QFile::copy(kProgramDir + QLatin1Char('/') + shipped, dir + shipped));
        QCOMPARE(RunCalc(folder.path(), &output), 1);
        QVERIFY2(output.contains(QStringLiteral("tables: %1, %2. The project cannot tell which one").arg(shipped, renamed)),
                 qPrintable(output));
        QVERIFY2(Figures(output).isEmpty(), qPrintable(output));

        // Taken away again, the editors' start (in this process) says it once more, in a box.
        QVERIFY(QFile::remove(dir + shipped));
        MessageCapture capture;
        qputenv("DUVALON_APP_FOLDER", QFile::encodeName(folder.path()));
        qputenv("DUVALON_SHIPPED_FOLDER", QFile::encodeName(kProgramDir));
        TellProgramFolderProblems(PrepareSuiteProgramFolder());
        qunsetenv("DUVALON_SHIPPED_FOLDER");
        qunsetenv("DUVALON_APP_FOLDER");
        QVERIFY(!QFileInfo::exists(dir + shipped));
        const QStringList boxes = BoxTexts(capture);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QStringLiteral("!! Shipped Tables were not copied into the Program's Folder"))
                     && boxes.first().contains(QStringLiteral("%1 holds %2").arg(renamed, holds)),
                 qPrintable(boxes.first()));
    }

    // A tube table whose tubes run largest first: the calculation tries the tubes in table
    // order, so it would give every section the largest tube. It is refused with its file
    // and row.
    void aReversedTubeTableIsRefusedWithItsRow()
    {
        QTemporaryDir folder;
        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        const QString path = folder.path() + QStringLiteral("/0001.RPT");
        const QByteArray bytes = FileBytes(path);
        QCOMPARE(bytes.size() % 146, 0);
        QByteArray reversed;
        for (qsizetype at = bytes.size() - 146; at >= 0; at -= 146)
            reversed += bytes.mid(at, 146);
        QVERIFY(Write(path, reversed));
        QCOMPARE(RunCalc(folder.path(), &output), 1);
        QVERIFY2(output.contains(QStringLiteral("The table \"0001.RPT\", row 2, column Indiameter: 148.463 is not above "
                                                "the inner diameter 196.215 of the tube before it")),
                 qPrintable(output));
    }

    // The folder's record of the shipped tables it was given, damaged or replaced by
    // something that is no file of the program's: the start names it and moves it aside as it
    // is (a link is never followed: the file it leads to is neither read nor written), and
    // writes a sound record. Every shipped table counts as given before: one the user deleted
    // comes back and is said, and the shipped tube system the user renamed gets no twin.
    void aDamagedSeededRecordIsNamedAndSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause");
        QTest::newRow("link to a file elsewhere") << "link elsewhere" << QByteArray("precious user data\n")
                                                  << "is a link (to %1), not a file";
        QTest::newRow("named pipe") << "named pipe" << QByteArray() << "is not a regular file (it is a named pipe)";
        QTest::newRow("folder") << "folder" << QByteArray() << "is not a regular file (it is a folder)";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero" << QByteArray() << "is a link (to /dev/zero), not a file";
        QTest::newRow("empty") << "file" << QByteArray() << "is empty";
        QTest::newRow("random bytes") << "file" << RandomBytes(3000) << "holds a line that names no table";
    }

    void aDamagedSeededRecordIsNamedAndSetAside()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        QTemporaryDir folder, elsewhere;
        const QString dir = folder.path() + QLatin1Char('/');
        const QString outside = elsewhere.path() + QStringLiteral("/notes.txt");
        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QVERIFY(QFileInfo(dir + "Seeded.lst").isFile());
        QVector<TubeRecord> tubes;
        QVERIFY(ReadTubeTable(dir + QStringLiteral("0001.RPT"), tubes));
        for (TubeRecord& t : tubes)
            t.PipeType = QStringLiteral("OUR OWN COPPER L");
        QVERIFY(WriteTubeTable(dir + QStringLiteral("0001.RPT"), tubes));
        QVERIFY(QFile::remove(dir + "R0002.tbl"));
        const QStringList tables = Tables(dir);
        QVERIFY(QFile::remove(dir + "Seeded.lst"));
        QVERIFY(PutInPlace(dir + "Seeded.lst", kind, bytes, outside));
        const QString before = WhatIsAt(dir + "Seeded.lst");

        RunCalc(folder.path(), &output);
        QVERIFY2(output.contains(QStringLiteral("duvalon-calc: %1, the program folder's record of the shipped tables it "
                                                "was given, %2")
                                     .arg(dir + "Seeded.lst", cause.contains(QLatin1String("%1")) ? cause.arg(outside) : cause)),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("moved aside as Seeded.lst.kept and a new record was written")),
                 qPrintable(output));
        QCOMPARE(WhatIsAt(dir + "Seeded.lst.kept"), before);
        if (kind == QLatin1String("link elsewhere"))
            QCOMPARE(FileBytes(outside), bytes);
        QVERIFY(QFileInfo(dir + "Seeded.lst").isFile() && !QFileInfo(dir + "Seeded.lst").isSymLink());
        // The deleted table back and said; no twin of the renamed system.
        QCOMPARE(FileBytes(dir + "R0002.tbl"), FileBytes(kProgramDir + "/R0002.tbl"));
        QVERIFY2(output.contains(QStringLiteral("a shipped table was copied into the program folder, with its values as "
                                                "shipped: R0002.tbl")),
                 qPrintable(output));
        QStringList expected = QStringList(tables) << QStringLiteral("R0002.tbl");
        expected.sort();
        QStringList now = Tables(dir);
        now.sort();
        QCOMPARE(now, expected);

        // The record is sound again: the next start says nothing of it.
        RunCalc(folder.path(), &output);
        QVERIFY2(!output.contains(QStringLiteral("Seeded.lst")), qPrintable(output));
        QCOMPARE(WhatIsAt(dir + "Seeded.lst.kept"), before);
        QVERIFY(!QFileInfo::exists(dir + "Seeded.lst.kept2"));
    }

    // The editors' start (and Duvalon's) says the damaged lists in a box, naming each, and
    // leaves the folder as duvalon-calc's start does.
    void theStartSaysTheDamagedListsInABox()
    {
        QTemporaryDir installation;
        const QString from = installation.path() + QLatin1Char('/');
        for (const QString& name : ShippedDataFiles(kProgramDir))
            QVERIFY(QFile::copy(kProgramDir + QLatin1Char('/') + name, from + name));
        QVERIFY(Write(from + "Shipped.lst", ""));
        TempProgramFolder folder;
        QVERIFY(PutInPlace(folder.file("Seeded.lst"), QStringLiteral("named pipe"), {}));
        MessageCapture capture;
        qputenv("DUVALON_SHIPPED_FOLDER", QFile::encodeName(from));
        TellProgramFolderProblems(PrepareSuiteProgramFolder());
        qunsetenv("DUVALON_SHIPPED_FOLDER");
        // Every shipped table taken as given before: those copied in are named as back.
        QCOMPARE(capture.boxes().size(), 2);
        QVERIFY(capture.boxes().last().text.contains(QStringLiteral("\rR0003.tbl\r")));
        const QString text = capture.boxes().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("!! Lists of the Program were found damaged !!\r"))
                     && text.contains(QStringLiteral("%1Shipped.lst is empty").arg(from))
                     && text.contains(QStringLiteral("%1, the program folder's record of the shipped tables it was "
                                                     "given, is not a regular file (it is a named pipe)")
                                          .arg(folder.file("Seeded.lst"))),
                 qPrintable(text));
        QCOMPARE(WhatIsAt(folder.file("Seeded.lst.kept")), QStringLiteral("named pipe"));
        QVERIFY(QFileInfo(folder.file("Seeded.lst")).isFile());
        QCOMPARE(FileBytes(folder.file("R0003.tbl")), FileBytes(from + "R0003.tbl"));
        QCOMPARE(FileBytes(folder.file("Viscosity.csv")), FileBytes(from + "Viscosity.csv"));
    }

    // A refrigerant of the user's holding R-404A put as "R0001.tbl" into an empty folder
    // before the first start: the shipped R-22 whose file name it holds comes in under a
    // number no shipped table has, and the shipped R-404A is kept out, said. Once the user's
    // table is gone, R-404A comes back under its own name, and what holds R-22 is named as the
    // shipped copy it is.
    void aShippedTableKeptOutForATableOfTheUsersComesBackOnceItIsGone()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QVector<RefrigerantRecord> own;
        QVERIFY(ReadRefrigerantTable(kProgramDir + QStringLiteral("/R0003.tbl"), own));
        for (RefrigerantRecord& r : own)
            r.TableTitle = QStringLiteral("MY OWN R-404A");
        QVERIFY(WriteRefrigerantTable(dir + QStringLiteral("R0001.tbl"), own));

        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QCOMPARE(FileBytes(dir + "R0009.tbl"), FileBytes(kProgramDir + "/R0001.tbl"));
        QVERIFY(!QFileInfo::exists(dir + "R0003.tbl"));
        QVERIFY2(output.contains(QStringLiteral("R0009.tbl: the shipped refrigerant \"R-22\" (shipped as R0001.tbl, a "
                                                "name a table of yours holds)")),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("R0003.tbl, the shipped refrigerant \"R-404A\", was not copied in: "
                                                "R0001.tbl holds the refrigerant of that name (your version of it)")),
                 qPrintable(output));

        QVERIFY(QFile::remove(dir + "R0001.tbl"));
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QCOMPARE(FileBytes(dir + "R0003.tbl"), FileBytes(kProgramDir + "/R0003.tbl"));
        QVERIFY2(Figures(output).contains(QStringLiteral("Total charge (kg)\t9.345")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("with its values as shipped: R0003.tbl: the shipped refrigerant "
                                                "\"R-404A\", kept out while R0001.tbl held it")),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("R0001.tbl, the shipped refrigerant \"R-22\", was not copied back: "
                                                "R0009.tbl holds the refrigerant of that name (a copy of the shipped "
                                                "table, with its values as shipped)")),
                 qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("your version")), qPrintable(output));
        QVERIFY(!QFileInfo::exists(dir + "R0001.tbl"));
        QVERIFY(!QFileInfo::exists(dir + "R0010.tbl"));
        // Said once.
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QVERIFY2(!output.contains(QStringLiteral("shipped table was")), qPrintable(output));
    }

    // A tube system of the user's put as "0004.rpt" before the first start keeps the shipped
    // 0001.RPT out. Once it is deleted, the start that copies 0001.RPT back names it as it was
    // spelled, also where an earlier start recorded it in capitals ("0001.RPT>0004.RPT").
    void aDeletedTableIsNamedAsItWasSpelled_data()
    {
        QTest::addColumn<bool>("recordedInCapitals");
        QTest::newRow("recorded as spelled") << false;
        QTest::newRow("recorded in capitals") << true;
    }

    void aDeletedTableIsNamedAsItWasSpelled()
    {
        QFETCH(bool, recordedInCapitals);
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QVERIFY(Write(dir + "0004.rpt", FileBytes(kProgramDir + "/0001.RPT")));
        QVERIFY(EditTable(dir + "0004.rpt", 146, 134, 1.01, 0)); // the user's weights
        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QVERIFY(!QFileInfo::exists(dir + "0001.RPT"));
        QVERIFY2(output.contains(QStringLiteral("was not copied in: 0004.rpt holds the tube system of that name (your "
                                                "version of it)")),
                 qPrintable(output));
        QVERIFY2(FileBytes(dir + "Seeded.lst").contains("0001.RPT>0004.rpt\n"), FileBytes(dir + "Seeded.lst").constData());
        if (recordedInCapitals) {
            QVERIFY(Write(dir + "Seeded.lst", FileBytes(dir + "Seeded.lst").replace("0001.RPT>0004.rpt", "0001.RPT>0004.RPT")));
            QCOMPARE(RunCalc(folder.path(), &output), 0);
            QVERIFY2(!output.contains(QStringLiteral("was not copied in")), qPrintable(output)); // said once
            QVERIFY(FileBytes(dir + "Seeded.lst").contains("0001.RPT>0004.rpt\n"));
        }
        QVERIFY(QFile::remove(dir + "0004.rpt"));
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QCOMPARE(FileBytes(dir + "0001.RPT"), FileBytes(kProgramDir + "/0001.RPT"));
        QVERIFY2(output.contains(QStringLiteral("kept out while 0004.rpt held it")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("0004.RPT")), qPrintable(output));
    }

    // The same folder as an earlier start left it: the shipped R-22 copied in as "R0003.tbl",
    // the name of the shipped R-404A. Once the user's R0001.tbl is gone, R-404A comes in
    // under a free number, and no message calls the shipped copy of R-22 the user's.
    void aShippedCopyUnderAnotherShippedNameIsNamedAsWhatItIs()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QByteArray seeded;
        for (const QString& name : ShippedDataFiles(kProgramDir)) {
            if (name.compare(QLatin1String("R0001.tbl"), Qt::CaseInsensitive) != 0
                && name.compare(QLatin1String("R0003.tbl"), Qt::CaseInsensitive) != 0)
                QVERIFY(QFile::copy(kProgramDir + QLatin1Char('/') + name, dir + name));
            if (name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".tbl"), Qt::CaseInsensitive))
                if (name.startsWith(QLatin1Char('0')) || name.startsWith(QLatin1Char('R')))
                    seeded += name.toUpper().toLatin1() + '\n';
        }
        QVERIFY(QFile::copy(kProgramDir + "/R0001.tbl", dir + "R0003.tbl"));
        QVERIFY(Write(dir + "Seeded.lst", seeded));
        const QByteArray r22 = FileBytes(dir + "R0003.tbl");

        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QCOMPARE(FileBytes(dir + "R0009.tbl"), FileBytes(kProgramDir + "/R0003.tbl"));
        QCOMPARE(FileBytes(dir + "R0003.tbl"), r22);
        QVERIFY2(Figures(output).contains(QStringLiteral("Total charge (kg)\t9.345")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("R0009.tbl: the shipped refrigerant \"R-404A\" (shipped as R0003.tbl, a "
                                                "name the shipped refrigerant \"R-22\" holds, copied there at an "
                                                "earlier start)")),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("R0001.tbl, the shipped refrigerant \"R-22\", was not copied back: "
                                                "R0003.tbl holds the refrigerant of that name (a copy of the shipped "
                                                "table, with its values as shipped)")),
                 qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("your version")), qPrintable(output));
    }

    // Two tube tables of one number whose names differ only in letter case ("0001.RPT" beside
    // an edited "0001.rpt"): the calculation names both and sizes on neither, as it does two
    // refrigerant tables of one refrigerant.
    void tubeTablesOfOneNumberInTwoSpellingsAreRefused()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QVERIFY(QFile::copy(dir + "0001.RPT", dir + "0001.rpt"));
        QVERIFY(EditTable(dir + "0001.rpt", 146, 138, 1.0, 0.05f));
        QCOMPARE(RunCalc(folder.path(), &output), 1);
        QVERIFY2(output.contains(QStringLiteral("is held by 2 tube tables whose file names differ only in letter case: "
                                                "0001.RPT, 0001.rpt")),
                 qPrintable(output));
        QVERIFY2(Figures(output).isEmpty(), qPrintable(output));
    }

    // The installation's list of its shipped files damaged: the start names it, and a fresh
    // program folder still gets every shipped file this program knows, so the project is
    // sized on the shipped values.
    void aDamagedInstallationListIsNamedAndTheFolderStillComplete_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause");
        QTest::newRow("empty") << "file" << QByteArray() << "is empty";
        QTest::newRow("random bytes") << "file" << RandomBytes(3000)
                                 << "holds bytes that are no file names (it is damaged)";
        QTest::newRow("missing") << "none" << QByteArray() << "is missing";
        QTest::newRow("named pipe") << "named pipe" << QByteArray() << "is not a regular file (it is a named pipe)";
        QTest::newRow("folder") << "folder" << QByteArray() << "is not a regular file (it is a folder)";
    }

    void aDamagedInstallationListIsNamedAndTheFolderStillComplete()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        QTemporaryDir installation, folder;
        const QString from = installation.path() + QLatin1Char('/');
        const QStringList shipped = ShippedDataFiles(kProgramDir);
        for (const QString& name : shipped)
            QVERIFY(QFile::copy(kProgramDir + QLatin1Char('/') + name, from + name));
        if (kind != QLatin1String("none"))
            QVERIFY(PutInPlace(from + "Shipped.lst", kind, bytes));

        QString output;
        QCOMPARE(RunCalc(folder.path(), &output, {}, kSample, from), 0);
        QVERIFY2(output.contains(QStringLiteral("duvalon-calc: The list of the shipped files %1Shipped.lst %2: the "
                                                "program folder was completed from the shipped files this program "
                                                "knows by name")
                                     .arg(from, cause)),
                 qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("Broken filename")), qPrintable(output));
        QVERIFY2(Figures(output).contains(QStringLiteral("Total charge (kg)\t9.345")), qPrintable(output));
        for (const QString& name : shipped)
            QVERIFY2(FileBytes(folder.path() + QLatin1Char('/') + name) == FileBytes(from + name), qPrintable(name));
        QVERIFY(!QFileInfo::exists(folder.path() + "/Shipped.lst"));
    }

    // A shipped table that every calculation reads missing from the program folder (a link
    // to nothing in its place, or deleted while Duvalon runs: it would size on typical viscosities): no figures from other values,
    // duvalon-calc and Duvalon's Calc refuse, naming the file.
    void noCalculationOnAFolderMissingAShippedDataFile()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QLatin1Char('/');
        QString output;
        QCOMPARE(RunCalc(folder.path(), &output), 0);
        QVERIFY(QFile::remove(dir + "Viscosity.csv"));
        QVERIFY(QFile::link(dir + "gone.csv", dir + "Viscosity.csv"));
        QCOMPARE(RunCalc(folder.path(), &output), 1);
        QVERIFY2(output.contains(QStringLiteral("the shipped data file \"Viscosity.csv\" is missing from the program "
                                                "folder %1, and the calculation reads it")
                                     .arg(dir)),
                 qPrintable(output));
        QVERIFY2(Figures(output).isEmpty(), qPrintable(output));

        TempProgramFolder program;
        qputenv("DUVALON_SHIPPED_FOLDER", QFile::encodeName(kProgramDir));
        TellProgramFolderProblems(PrepareSuiteProgramFolder());
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        QVERIFY(QFile::copy(kSample, program.file(QStringLiteral("SAMPLE.DVF"))));
        ProjectState& st = TheState();
        DeleteWorkFiles(st);
        ResetProjectGlobals(st);
        st.ProjectPath = program.file(QStringLiteral("SAMPLE.DVF"));
        QVERIFY(LoadProjectCore(st, OpenRoad::Classic).ok);
        Q_EMIT ProjectEvents::instance().projectLoaded();
        QVERIFY(QFile::remove(program.file(QStringLiteral("Viscosity.csv"))));
        MessageCapture capture;
        QTest::keyClick(menu, Qt::Key_F9, Qt::ControlModifier);
        qunsetenv("DUVALON_SHIPPED_FOLDER");
        const QString said = BoxTexts(capture).join(QLatin1Char('\n'));
        QVERIFY2(said.contains(QStringLiteral("the shipped data file \"Viscosity.csv\" is missing from the program folder")),
                 qPrintable(said));
        QVERIFY(TheState().CalcState != qint16(CalcDone));
        QVERIFY(!QFileInfo::exists(program.file(QStringLiteral("Viscosity.csv"))));
    }

    void defaultProjectFolderMadeOnFirstUse()
    {
        TempProgramFolder folder;
        MessageCapture capture;
        FrmBsMnu* menu = BringUpMenuForm();
        QVERIFY(menu);
        const QString projects = folder.file(QStringLiteral("DVFILES"));
        QVERIFY(QFileInfo(projects).isDir());
        QVERIFY(QFileInfo(projects + QStringLiteral("/ASCII")).isDir());
        QCOMPARE(ProjectListFolder(), projects + QLatin1Char('/'));
        QVERIFY(capture.boxes().isEmpty());
    }

    void defaultProjectFolderThatCannotBeMade()
    {
        TempProgramFolder folder;
        // A file where the folder should be.
        QVERIFY(folder.write(QStringLiteral("DVFILES"), "not a folder"));
        QString where, why;
        QCOMPARE(EnsureDefaultProjectFolder(&where, &why), DefaultFolderMade::NoneRecorded);

        MessageCapture capture;
        QVERIFY(BringUpMenuForm());
        QCOMPARE(capture.boxes().size(), 1);
        const MessageCapture::Box box = capture.boxes().first();
        QVERIFY(box.text.startsWith(QStringLiteral("!! The Default Folder of the Projects cannot be created !!\r")));
        QVERIFY(box.text.contains(folder.file(QStringLiteral("DVFILES/"))));
        QVERIFY(box.text.contains(QStringLiteral("A file of that name is in the way.")));

        // A recorded folder on a volume that is not there is left alone, without a word.
        QVERIFY(WriteDefaultFolderFile(QStringLiteral("/no/such/volume/DVFILES/")));
        QCOMPARE(EnsureDefaultProjectFolder(&where, &why), DefaultFolderMade::NotReachable);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/no/such/volume")));
    }

    void aFolderThatCannotBeWrittenIsNamedWithItsCause()
    {
        TempProgramFolder folder;
        QString unwritable = folder.file(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(unwritable));
        QFile::setPermissions(unwritable, QFile::ReadOwner | QFile::ExeOwner);
        QString cause;
        if (FolderIsWritable(unwritable, &cause))
            unwritable = QStringLiteral("/proc"); // run as root: permission bits do not stop it
        qputenv("DUVALON_APP_FOLDER", QFile::encodeName(unwritable));
        const ProgramFolderReport report = PrepareProgramFolder();
        QFile::setPermissions(folder.file(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!report.writable);
        QVERIFY(!report.cause.isEmpty());
        QVERIFY(report.seed.copied.isEmpty());
        const QString text = ProgramFolderNotWritableText(report);
        QVERIFY(text.startsWith(QStringLiteral("!! The Program's Folder cannot be written !!\r")));
        QVERIFY(text.contains(QDir::toNativeSeparators(unwritable)));
        QVERIFY(text.contains(report.cause));
    }
};

QTEST_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
