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
#include <QDateTime>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);
const QString kData = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/reliability/");
const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run runCalc(const QString& programFolder, const QStringList& args, const QString& outputFile = QString(),
            int waitMs = 120000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), programFolder);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    p.setProcessEnvironment(env);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(kProgramDir + QStringLiteral("/duvalon-calc"), args);
    Run r;
    if (!p.waitForFinished(waitMs))
        return r; // hung: the process is killed as `p` goes

    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Run runCalc(const TempProgramFolder& folder, const QStringList& args, const QString& outputFile = QString(),
            int waitMs = 120000)
{
    return runCalc(folder.path(), args, outputFile, waitMs);
}

// A small tmpfs mounted for a test and unmounted after it (needs root): isValid() false
// where none can be mounted.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& size)
    {
        m_mounted = m_dir.isValid()
                 && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                                QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_dir.path()})
                        == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool isValid() const { return m_mounted; }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    bool resize(const QString& size) const
    {
        return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,size=") + size, m_dir.path()}) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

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
            const float v = value == QLatin1String("least") ? (ok = true, std::numeric_limits<float>::denorm_min())
                          : value == QLatin1String("nan") ? std::nanf("")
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

    // A file that is no table or no lock, under a shipped table's name or as the program's
    // lock, never hangs a start nor is read without end: the run names it and goes on (a
    // table's name) or stops (the lock). A lock left by no live process is taken over.
    void startUpWithFilesThatAreNoTables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString table = QStringLiteral("0002.RPT");
        const QString lock = QStringLiteral("Duvalon.lock");
        QTest::newRow("pipe as table") << table << "pipe" << 0 << "0002.RPT is not a regular file (it is a named pipe)";
        QTest::newRow("zero as table") << table << "zero" << 0 << "0002.RPT is not a regular file (it is a device)";
        QTest::newRow("huge as table") << table << "huge" << 0 << "0002.RPT is too large for a table";
        QTest::newRow("pipe as lock") << lock << "pipe" << 1 << "Duvalon.lock is not a regular file (it is a named pipe)";
        QTest::newRow("zero as lock") << lock << "zero" << 1 << "Duvalon.lock is not a regular file (it is a device)";
        QTest::newRow("huge as lock") << lock << "huge" << 1 << "Duvalon.lock is no lock of the suite";
        QTest::newRow("empty old lock") << lock << "empty" << 0 << "";
        QTest::newRow("lock of an ended process") << lock << "dead" << 0 << "";
        QTest::newRow("link to nothing as lock") << lock << "dangling" << 0 << "";
        QTest::newRow("link to a file as lock") << lock << "link" << 1 << "Duvalon.lock is a link to ";
        QTest::newRow("lock of another machine") << lock << "foreign" << 1
                                                 << "Duvalon.lock was written by duvalon-calc (process 4242) on the machine "
                                                    "\"elsewhere-host\", which shares this program folder";
    }
    void startUpWithFilesThatAreNoTables()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TempProgramFolder folder;
        QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
        const QString path = folder.file(name);
        QFile::remove(path);
        const QByteArray bytes = QFile::encodeName(path);
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("dangling") || kind == QLatin1String("link")) {
            // A link to nothing is taken over without a file made where it pointed.
            if (kind == QLatin1String("link"))
                QVERIFY(folder.write(QStringLiteral("elsewhere"), "1\nduvalon-calc\nhost\n"));
            QVERIFY(QFile::link(folder.file(QStringLiteral("elsewhere")), path));
        } else if (kind == QLatin1String("huge")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 30)); // sparse
        } else {
            // Empty, two days old (a power cut right after a start), or the lock of a
            // process that has ended.
            QByteArray content;
            if (kind == QLatin1String("foreign"))
                content = "4242\nduvalon-calc\nelsewhere-host\n";
            if (kind == QLatin1String("dead")) {
                QProcess gone;
                gone.start(QStringLiteral("true"));
                QVERIFY(gone.waitForFinished());
                content = QByteArray::number(gone.processId()) + "\nduvalon-calc\n" + QSysInfo::machineHostName().toUtf8() + "\n";
            }
            QVERIFY(folder.write(name, content));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
        const QString project = folder.file(QStringLiteral("CASE.DVF"));
        QVERIFY(QFile::copy(kSample, project));
        const Run r = runCalc(folder, {project}, QString(), 30000);
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        if (exitCode == 0) {
            QVERIFY(r.out.contains(QStringLiteral("Total charge (kg)")));
        } else {
            QVERIFY2(r.err.contains(QStringLiteral(" and start again.")), qPrintable(r.err));
            QVERIFY(!r.err.contains(QStringLiteral("is running")));
        }
        // What was found is left where it was, as it was.
        const QFileInfo after(path);
        if (kind == QLatin1String("pipe") || kind == QLatin1String("zero"))
            QVERIFY(after.isSymLink() || !after.isFile());
        if (kind == QLatin1String("huge"))
            QCOMPARE(after.size(), qint64(1) << 30);
        if (kind == QLatin1String("dangling"))
            QVERIFY(!after.exists() && !after.isSymLink() && !QFileInfo::exists(folder.file(QStringLiteral("elsewhere"))));
        if (kind == QLatin1String("link"))
            QCOMPARE(FileBytes(folder.file(QStringLiteral("elsewhere"))), QByteArray("1\nduvalon-calc\nhost\n"));
        if (kind == QLatin1String("foreign"))
            QCOMPARE(FileBytes(path), QByteArray("4242\nduvalon-calc\nelsewhere-host\n"));
    }

    // The project saved by a run sizes again to the very figures of that run.
    void savedProjectSizesToTheSameFigures()
    {
        TempProgramFolder folder;
        QVERIFY(CopyShippedTables(folder));
        const QString saved = folder.file(QStringLiteral("SAVED.DVF"));
        const Run first = runCalc(folder, {kData + QStringLiteral("reload-last-digit-differs.dvf"), QStringLiteral("--save"), saved});
        QCOMPARE(first.exitCode, 0);
        const Run again = runCalc(folder, {saved});
        QCOMPARE(again.exitCode, 0);
        // The figures from the table's header on; the first run may say more before it (the
        // riser it folded into its section).
        const auto figures = [](const QString& out) { return out.mid(out.indexOf(QStringLiteral("Line\tSection"))); };
        QVERIFY(first.out.contains(QStringLiteral("Line\tSection")));
        QCOMPARE(figures(again.out), figures(first.out));
    }

    // A name whose bytes are no UTF-8 reaches the file system unchanged, or is refused: a
    // run never writes another file and says it saved.
    void namesThatAreNotUtf8()
    {
        TempProgramFolder folder;
        QVERIFY(CopyShippedTables(folder));
        const QByteArray dir = QFile::encodeName(folder.path());
        const QByteArray bad = dir + "sav\xE9" "d.dvf";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // QProcess passes arguments as UTF-8: the raw bytes go through the shell.
        const QByteArray calc = QFile::encodeName(kProgramDir + QStringLiteral("/duvalon-calc"));
        const QByteArray sample = QFile::encodeName(kSample);
        const QByteArray named = "\"$(printf '" + dir + "sav\\351d.dvf')\"";
        const QByteArray runs[] = {"exec '" + calc + "' '" + sample + "' --save " + named,
                                   "cp '" + sample + "' " + named + " && exec '" + calc + "' " + named};
        for (const QByteArray& script : runs) {
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(script)});
            QVERIFY(p.waitForFinished(120000));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QCOMPARE(p.exitCode(), 1);
            QVERIFY2(err.contains(QStringLiteral("sav\\xE9d.dvf is not valid in the system's encoding")), qPrintable(err));
            // Nothing written under the name's look-alike.
            QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("sav\uFFFDd.dvf"))));
            if (script == runs[0])
                QVERIFY(::access(bad.constData(), F_OK) != 0); // nor under the name itself
        }
        QCOMPARE(::unlink(bad.constData()), 0);
    }

    // A save onto a nearly full disk, where the system writes part of the file and then has no
    // room: the message gives the system's cause, never "Unknown error". Needs a small tmpfs
    // (run as root); skipped where none can be mounted.
    void saveOntoANearlyFullDiskGivesTheCause()
    {
        const SmallDisk disk(QStringLiteral("64k"));
        if (!disk.isValid())
            QSKIP("no tmpfs can be mounted here");
        const QDir mountPoint(disk.path());
        const QByteArray mp = QFile::encodeName(disk.path());
        // Leave one page free: the project's 5,170 bytes are then written in part.
        struct statvfs vfs {};
        QCOMPARE(::statvfs(mp.constData(), &vfs), 0);
        const qint64 free = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
        QVERIFY(free > 8192);
        {
            QFile filler(mountPoint.filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            QCOMPARE(filler.write(QByteArray(int(free - 4096), 'x')), free - 4096);
        }
        TempProgramFolder folder;
        QVERIFY(CopyShippedTables(folder));
        const QString target = mountPoint.filePath(QStringLiteral("OUT.DVF"));
        const Run r = runCalc(folder, {kSample, QStringLiteral("--save"), target});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("No space left on device")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(target));
    }

    // A first start on a nearly full disk copies what fits and names what did not; no table is
    // left behind empty, and a later start with room completes the folder and sizes the
    // project. Needs a small tmpfs (run as root); skipped where none can be mounted.
    void firstStartOnAFullDiskIsRepairedLater()
    {
        const SmallDisk disk(QStringLiteral("64k"));
        if (!disk.isValid())
            QSKIP("no tmpfs can be mounted here");
        const auto emptyFiles = [&disk] {
            QStringList empty;
            for (const QFileInfo& fi : QDir(disk.path()).entryInfoList(QDir::Files | QDir::Hidden))
                if (fi.size() == 0)
                    empty << fi.fileName();
            return empty;
        };
        const Run full = runCalc(disk.path(), {kSample});
        QCOMPARE(full.exitCode, 1);
        QVERIFY2(full.err.contains(QStringLiteral("a shipped table could not be copied into the program folder")), qPrintable(full.err));
        QVERIFY2(emptyFiles().isEmpty(), qPrintable(emptyFiles().join(QLatin1Char(' '))));
        QVERIFY(disk.resize(QStringLiteral("16m")));
        const Run room = runCalc(disk.path(), {kSample});
        QVERIFY2(room.exitCode == 0, qPrintable(room.err));
        QVERIFY(room.out.contains(QStringLiteral("Total charge (kg)")));
        QVERIFY2(!room.err.contains(QStringLiteral("could not be copied")), qPrintable(room.err));
        QVERIFY2(emptyFiles().isEmpty(), qPrintable(emptyFiles().join(QLatin1Char(' '))));
        // Every shipped table is there whole.
        for (const QString& table : {QStringLiteral("COPPER.TBL"), QStringLiteral("MTOESVRF.404"), QStringLiteral("Material.mtr"),
                                     QStringLiteral("R0003.tbl"), QStringLiteral("Viscosity.csv")})
            QCOMPARE(FileBytes(disk.path() + table), FileBytes(kProgramDir + QLatin1Char('/') + table));
    }

    // An empty file under a shipped table's name (a copy cut short before the checked copy)
    // holds nothing of the user's: the next start copies the table over it.
    void emptyShippedTableIsCopiedAgain()
    {
        TempProgramFolder folder;
        QVERIFY(CopyShippedTables(folder));
        for (const QString& table : {QStringLiteral("COPPER.TBL"), QStringLiteral("MTOESVRF.404")})
            QVERIFY(folder.write(table, QByteArray()));
        const Run r = runCalc(folder, {kSample});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Total charge (kg)")));
        QCOMPARE(FileBytes(folder.file(QStringLiteral("COPPER.TBL"))), FileBytes(kProgramDir + QStringLiteral("/COPPER.TBL")));
    }

    // A huge file under the name of a table the calculation reads is refused by its size, with
    // the table's name, before anything of it is read (a sparse file of 4 GB).
    void hugeTablesRefusedBeforeReading_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("fittings") << "COPPER.TBL" << "The fittings table \"COPPER.TBL\" is damaged: its length (4294967296 bytes)";
        QTest::newRow("oil return") << "MTOESVRF.404" << "The oil-return table \"MTOESVRF.404\" is damaged: its length (4294967296 bytes)";
        QTest::newRow("viscosity") << "Viscosity.csv" << "The table \"Viscosity.csv\" is damaged: its length (4294967296 bytes)";
    }
    void hugeTablesRefusedBeforeReading()
    {
        QFETCH(QString, table);
        QFETCH(QString, message);
        TempProgramFolder folder;
        QVERIFY(CopyShippedTables(folder));
        {
            QFile f(folder.file(table));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(qint64(4) << 30));
        }
        const Run r = runCalc(folder, {kSample}, QString(), 60000);
        QVERIFY2(r.exitCode == 1, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(QFileInfo(folder.file(table)).size(), qint64(4) << 30);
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
