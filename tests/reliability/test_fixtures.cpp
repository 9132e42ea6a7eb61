// The table of damaged inputs (tests/data/reliability/cases.tsv): each project or
// damaged table through the command-line runner, with the exit status and the message
// it must give. Also: refusals by size before reading, the runner's --save checks, and
// the load roads' refusal that names file and cause and leaves the open project alone.

#include "platform/messages.h"
#include "platform/regularfile.h"
#include "printing/core/clientlist.h"
#include "project/projectcheck.h"
#include "project/projectload.h"
#include "project/projectstate.h"
#include "project/workfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);
const QString kData = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/reliability/");
const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run runCalc(const TempProgramFolder& folder, const QStringList& args, const QString& outputFile = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    p.setProcessEnvironment(env);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(kProgramDir + QStringLiteral("/duvalon-calc"), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

int rowLength(const QString& table)
{
    if (table.endsWith(QLatin1String(".RPT"), Qt::CaseInsensitive))
        return 146;
    if (table.startsWith(QLatin1Char('R')) && table.endsWith(QLatin1String(".tbl"), Qt::CaseInsensitive))
        return 133;
    if (table.compare(QLatin1String("COPPER.TBL"), Qt::CaseInsensitive) == 0)
        return 62;
    if (table.compare(QLatin1String("FERROUS.TBL"), Qt::CaseInsensitive) == 0)
        return 78;
    if (table.startsWith(QLatin1String("MTOE"), Qt::CaseInsensitive))
        return 104;
    return 0;
}

// Puts the single-precision `value` at `offset` within row `row` (from 1) of the table.
bool patchTable(const QString& path, int rowLen, int row, int offset, float value)
{
    QFile f(path);
    if (rowLen <= 0 || !f.open(QIODevice::ReadWrite) || qint64(row) * rowLen > f.size())
        return false;
    char bytes[4];
    std::memcpy(bytes, &value, 4); // the tables are little-endian, as this machine
    return f.seek(qint64(row - 1) * rowLen + offset) && f.write(bytes, 4) == 4 && f.flush();
}

} // namespace

class TestFixtures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kProgramDir + QStringLiteral("/duvalon-calc")), "duvalon-calc is not built");
    }

    void damagedInputs_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QFile f(kData + QStringLiteral("cases.tsv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        int cases = 0;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList c = line.split(QLatin1Char('\t'));
            QVERIFY2(c.size() == 8, qPrintable(line));
            QTest::newRow(qPrintable(c[0])) << c[1] << c[2] << c[3].toInt() << c[4].toInt() << c[5] << c[6].toInt()
                                            << c[7];
            ++cases;
        }
        QVERIFY(cases > 20);
    }
    void damagedInputs()
    {
        QFETCH(QString, project);
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(int, offset);
        QFETCH(QString, value);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        if (table.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
            QVERIFY(QFile::remove(folder.file(table)));
            QVERIFY2(QFile::copy(kData + value, folder.file(table)), qPrintable(value));
        } else if (table != QLatin1String("-")) {
            bool ok = false;
            const float v = value == QLatin1String("nan") ? std::nanf("")
                          : value == QLatin1String("inf") ? INFINITY
                          : value == QLatin1String("-inf") ? -INFINITY
                                                           : (ok = true, value.toFloat(&ok));
            QVERIFY2(ok || !std::isfinite(v), qPrintable(value));
            QVERIFY2(patchTable(folder.file(table), rowLength(table), row, offset, v), qPrintable(table));
        }
        // The project is copied so that the run can never touch the checked-in file.
        const QString copy = folder.file(QStringLiteral("CASE.DVF"));
        QVERIFY(QFile::copy(kData + project, copy));
        const QByteArray before = FileBytes(copy);
        const Run r = runCalc(folder, {copy});
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        if (exitCode != 0)
            QVERIFY2(r.err.contains(QStringLiteral("duvalon-calc: ")), qPrintable(r.err));
        QCOMPARE(FileBytes(copy), before);
    }

    // Results that cannot be written (a full disk) are a failure, not a success.
    void resultsOntoAFullDiskFail()
    {
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("no /dev/full on this system");
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString copy = folder.file(QStringLiteral("CASE.DVF"));
        QVERIFY(QFile::copy(kSample, copy));
        const Run full = runCalc(folder, {copy}, QStringLiteral("/dev/full"));
        QCOMPARE(full.exitCode, 1);
        QVERIFY2(full.err.contains(QStringLiteral("duvalon-calc: the results could not be written")), qPrintable(full.err));
        const Run fine = runCalc(folder, {copy});
        QCOMPARE(fine.exitCode, 0);
        QVERIFY(fine.out.contains(QStringLiteral("Total charge (kg)")));
    }

    // A refused load says why in one sentence, with one full stop at its end.
    void loadRefusalEndsInOneFullStop()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString copy = folder.file(QStringLiteral("CASE.DVF"));
        QVERIFY(QFile::copy(kData + QStringLiteral("random_bytes.dvf"), copy));
        const Run r = runCalc(folder, {copy});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.trimmed().endsWith(QLatin1Char('.')) && !r.err.contains(QStringLiteral("..")), qPrintable(r.err));
    }

    // Readers open regular files only: a named pipe would block them, a folder or a device is
    // no data file. Each is refused with what was found, at once.
    void readersTakeRegularFilesOnly()
    {
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString pipe = folder.file(QStringLiteral("PIPE.DVF"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(QDir().mkdir(folder.file(QStringLiteral("FOLDER.DVF"))));
        QCOMPARE(NotRegularFileCause(pipe), QStringLiteral("is not a regular file (it is a named pipe)"));
        QCOMPARE(NotRegularFileCause(QStringLiteral("/dev/null")), QStringLiteral("is not a regular file (it is a device)"));
        QCOMPARE(NotRegularFileCause(folder.file(QStringLiteral("FOLDER.DVF"))),
                 QStringLiteral("is not a regular file (it is a folder)"));
        QCOMPARE(NotRegularFileCause(kSample), QString());
        QCOMPARE(NotRegularFileCause(folder.file(QStringLiteral("NONE.DVF"))), QString());

        // The project-manager list as a named pipe: read at once, refused with the cause.
        const QString list = folder.file(QStringLiteral("CLIENTS.NAV"));
        QCOMPARE(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
        const ClientListRead read = ReadClientList(list, DefaultClientListKey());
        QVERIFY(read.exists && !read.ok);
        QVERIFY2(read.error.contains(QStringLiteral("is not a regular file (it is a named pipe)")), qPrintable(read.error));

        // A pipe, a folder or a device given as the project.
        const struct {
            QString path, found;
        } projects[] = {{pipe, QStringLiteral("named pipe")},
                        {folder.file(QStringLiteral("FOLDER.DVF")), QStringLiteral("folder")},
                        {QStringLiteral("/dev/zero"), QStringLiteral("device")}};
        for (const auto& p : projects) {
            const Run r = runCalc(folder, {p.path});
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(QStringLiteral("is not a regular file (it is a %1)").arg(p.found)), qPrintable(r.err));
        }
    }

    // A file longer than the largest project is refused by its size before it is read.
    void oversizedProjectRefusedBySize()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("HUGE.DVF"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(qint64(MaxProjectRecords + 2) * 470 * 50)); // sparse: nothing to read
        f.close();
        const ProjectFileProbe probe = ProbeProjectFile(path);
        QCOMPARE(probe.layout, ProjectFileLayout::Invalid);
        QVERIFY2(probe.error.contains(QStringLiteral("more than the 1999 records")), qPrintable(probe.error));
        const Run r = runCalc(folder, {path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("more than the 1999 records")), qPrintable(r.err));
        // The largest project itself is within bounds: only the records' content decides.
        QVERIFY(f.resize(qint64(MaxProjectRecords) * 470));
        QVERIFY(!ProbeProjectFile(path).error.contains(QStringLiteral("more than")));
    }

    void saveTargetsRefused()
    {
        TempProgramFolder folder;
        QVERIFY(CopyShippedTables(folder));
        // No name: refused, nothing sized and saved in silence.
        Run r = runCalc(folder, {kSample, QStringLiteral("--save"), QString()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("--save needs the name")), qPrintable(r.err));
        // A device: the save fails and says so.
        r = runCalc(folder, {kSample, QStringLiteral("--save"), QStringLiteral("/dev/full")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("cannot be saved to /dev/full")), qPrintable(r.err));
        // A sound save still works and holds the results.
        const QString out = folder.file(QStringLiteral("OUT.DVF"));
        r = runCalc(folder, {kSample, QStringLiteral("--save"), out});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(FileBytes(out).size(), 11 * 470);
    }

    // The load roads refuse a damaged file before anything is cleared: the message names
    // the road's text, the file and the cause.
    void loadRefusalNamesFileAndCause()
    {
        TempProgramFolder folder;
        MessageCapture messages;
        const QString path = folder.file(QStringLiteral("NOISE.DVF"));
        QVERIFY(QFile::copy(kData + QStringLiteral("random_bytes.dvf"), path));
        const ProjectFileProbe probe = ProbeProjectFile(path);
        QCOMPARE(probe.layout, ProjectFileLayout::Invalid);
        ShowLoadFailure(OpenRoad::Classic, path, probe.error);
        QCOMPARE(messages.boxes().size(), 1);
        const QString text = messages.boxes().last().text;
        QVERIFY(text.startsWith(QStringLiteral("... Insufficient number of Files ...")));
        QVERIFY(text.contains(path));
        QVERIFY(text.contains(probe.error));

        // The load core refuses it too, with its cause.
        ProjectState st;
        st.ProjectPath = path;
        const LoadOutcome out = LoadProjectCore(st, OpenRoad::ProjectList);
        QVERIFY(!out.ok);
        QCOMPARE(out.error, probe.error);
        QVERIFY(messages.boxes().last().text.contains(probe.error));
    }

    void soundFilesPass()
    {
        QVector<SectionRecord> recs;
        const QByteArray bytes = FileBytes(kSample);
        for (int i = 0; i + 470 <= bytes.size(); i += 470)
            recs.append(SectionRecord::fromBytes(bytes.constData() + i));
        QCOMPARE(CheckProjectRecords(recs), QString());
        QCOMPARE(CheckProjectValues(recs, ProjectCheck::Calculation), QString());
    }
};

QTEST_GUILESS_MAIN(TestFixtures)
#include "test_fixtures.moc"
