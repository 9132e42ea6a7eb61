// The print database export: rows and owner of the export, the table's columns, texts and
// numbers as stored, and the failures that must leave the previous database in place.
#include "platform/appfolder.h"
#include "platform/codepage.h"
#include "printing/dbexport.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <optional>

namespace {

const QString kShippedMaster = QStringLiteral(DUVALON_PROGRAM_DIR "/DVLNMSTR.sqlite");

// The table's columns, in their order, as the report writers outside the program expect them.
const QStringList kColumns = {
    "RecordNumber", "Client", "Thema", "Units", "LineName", "SectionName", "Capacity", "Length", "RiserLength",
    "MassFlow", "VolumeFlow", "Corners90", "Corners45", "ElbowsRadiusL", "ElbowsRadiusM", "TeeOnRun", "TeeOnRun12",
    "TeeOnRun14", "TeeThrough", "GlobeValve", "CheckValve", "Othermm", "OtherEquim", "RiserNomiDiameter",
    "RiserInDiameter", "RCorners90", "RCorners45", "RElbowsRadiusL", "RElbowsRadiusM", "RTeeOnRun", "RTeeOnRun12",
    "RTeeOnRun14", "RTeeThrough", "RGlobeValve", "RCheckValve", "ROthermm", "ROtherEquim", "RefKind", "PipeType",
    "PipeFileNo", "TotalCapacity", "MinCapacity", "MinEvapTemp", "MinCondTemp", "EvapTemp", "CondTemp", "DesignDrop",
    "UnitsC", "GradEv", "GradCon", "GradDrop", "Coolers", "SecondRiserNomi", "SecondRiserIn", "SubCooling",
    "TotalPenalty", "TotalPresDrop", "TOTALKRYONWEIGHT", "CondRecNomi", "NomiDiameter", "OutDiameter", "Indiameter",
    "PipeArea", "PipeWeight", "Roughness", "Velocity", "Reynolds", "LamdaCoef", "RCoef", "PresDrop", "AvaiTemp",
    "KryonWeight", "AeroCooler"};

// One open connection for reading a database in the test.
struct Reader
{
    explicit Reader(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        ok = db.open();
    }
    ~Reader() { QSqlDatabase::removeDatabase(QStringLiteral("reader")); }
    QSqlDatabase db() const { return QSqlDatabase::database(QStringLiteral("reader")); }
    QStringList columns() const
    {
        QStringList names;
        QSqlQuery q(db());
        q.exec(QStringLiteral("PRAGMA table_info(\"My_Table Data\")"));
        while (q.next())
            names << q.value(1).toString();
        return names;
    }
    bool ok = false;
};

// A work record with a sized condenser-to-receiver line (so nothing is sized first).
SectionRecord Record(int n, const QString& section)
{
    SectionRecord r = SectionRecord::blank();
    r.RecordNumber = qint16(n);
    r.Thema = QStringLiteral("COLD STORE");
    r.LineName = QStringLiteral("SUCTION");
    r.SectionName = section;
    r.Length = 12.5f;
    r.CondRecNomi = QStringLiteral("1/2");
    r.Client = QStringLiteral("stale owner");
    return r;
}

// The condenser-to-receiver size record 1 of the work file holds, trimmed.
QString WorkRecordsCondRec()
{
    QVector<SectionRecord> recs;
    return ReadSectionFile(WorkFilePath(), recs) && !recs.isEmpty() ? recs.first().CondRecNomi.trimmed() : QString();
}

struct ExportFixture
{
    ExportFixture()
    {
        QFile::copy(kShippedMaster, folder.file("DVLNMSTR.sqlite"));
    }
    bool writeWork(const QVector<SectionRecord>& recs) const { return WriteSectionFile(folder.file("PRNFILE.TMP"), recs); }
    // As a calculation leaves the work file: its results current, stamped as the data's.
    bool writeCalculated(const QVector<SectionRecord>& recs)
    {
        state.CalcState = CalcDone;
        return writeWork(recs) && StampCalculatedWorkFile();
    }
    QStringList leftovers() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.part"), QStringLiteral("*-journal")}, QDir::Files);
    }
    TempProgramFolder folder;
    ProjectState state;
    MessageCapture messages;
};

} // namespace

class TestDbExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(kShippedMaster), "the build writes the master print database");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(), "sqlite3 (scripts/deps)");
    }

    // The shipped master: the empty table with the 73 columns, and seeded into a program folder.
    void shippedMaster()
    {
        {
            Reader master(kShippedMaster);
            QVERIFY(master.ok);
            QCOMPARE(master.columns(), kColumns);
            QCOMPARE(PrintDatabaseColumns(), kColumns);
        }
        QCOMPARE(Sqlite3(kShippedMaster, QStringLiteral("select count(*) from \"My_Table Data\"")), QStringLiteral("0"));
        // A fresh program folder gets it with the other shipped files.
        QTemporaryDir fresh;
        const SeedReport seeded = SeedProgramFolder(QStringLiteral(DUVALON_PROGRAM_DIR), fresh.path());
        QVERIFY(seeded.copied.contains(QStringLiteral("DVLNMSTR.sqlite")));
        QCOMPARE(FileBytes(fresh.filePath(QStringLiteral("DVLNMSTR.sqlite"))), FileBytes(kShippedMaster));
    }

    // A project whose condenser-to-receiver line is not sized: sized first, every row carries
    // it; one owner on every row; a second export holds only its own rows.
    void exportTwiceKeepsTheSecondOnly()
    {
        ExportFixture f;
        QVERIFY(CopyShippedTables(f.folder));
        QVERIFY(f.folder.copyFixture(QStringLiteral("engine/sample404a.dvf"), QStringLiteral("PRNFILE.TMP")));
        QVector<SectionRecord> work;
        QVERIFY(ReadSectionFile(f.folder.file("PRNFILE.TMP"), work));
        QVERIFY(work.first().CondRecNomi.trimmed().isEmpty());
        // Sized as a calculation that predates the condenser-to-receiver line left it.
        for (SectionRecord& r : work)
            r.NomiDiameter = QStringLiteral("7/8");
        QVERIFY(f.writeCalculated(work));

        // What an export cut short left behind goes with the next one.
        QVERIFY(f.folder.write("PRNFILE.a1B2c3.part", "half a database"));
        QVERIFY(f.folder.write("PRNFILE.a1B2c3.part-journal", "journal"));
        QList<int> steps;
        const PrintExportResult first =
            ExportPrintDatabase(f.state, QStringLiteral("Ann"), [&](int done, int count) { steps << done * 100 + count; });
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(f.leftovers().isEmpty());
        QCOMPARE(first.rows, 11);
        QCOMPARE(steps.size(), 11);
        QCOMPARE(steps.last(), 1111);
        const QString db = f.folder.file("PRNFILE.sqlite");
        QCOMPARE(first.file, db);
        QCOMPARE(Sqlite3(db, QStringLiteral("select count(*), count(distinct Client) from \"My_Table Data\"")),
                 QStringLiteral("11|1"));
        QCOMPARE(Sqlite3(db, QStringLiteral("select distinct Client from \"My_Table Data\"")), QStringLiteral("Ann"));
        // The sized line, in the work file and on every row.
        QVERIFY(ReadSectionFile(f.folder.file("PRNFILE.TMP"), work));
        const QString sized = work.first().CondRecNomi;
        QVERIFY(!sized.trimmed().isEmpty());
        QCOMPARE(Sqlite3(db, QStringLiteral("select count(distinct CondRecNomi), quote(min(CondRecNomi)) from \"My_Table Data\"")),
                 QStringLiteral("1|'%1'").arg(sized));
        QCOMPARE(Sqlite3(db, QStringLiteral("select group_concat(RecordNumber) from \"My_Table Data\"")),
                 QStringLiteral("1,2,3,4,5,6,7,8,9,10,11"));

        QVERIFY(f.writeWork({Record(1, QStringLiteral("  1/COM")), Record(2, QStringLiteral("  2/1  "))}));
        const PrintExportResult second = ExportPrintDatabase(f.state, QStringLiteral("Bob"));
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(Sqlite3(db, QStringLiteral("select count(*), count(distinct Client), min(Client) from \"My_Table Data\"")),
                 QStringLiteral("2|1|Bob"));
        QVERIFY(f.leftovers().isEmpty());
        QVERIFY(f.messages.boxes().isEmpty());
    }

    // Texts with all their characters (Greek through the code page, quotes, trailing blanks),
    // the owner name as given, numbers as numbers.
    void textsAndNumbersAsStored()
    {
        ExportFixture f;
        SectionRecord r = Record(1, QStringLiteral("  1/COM"));
        r.Thema = QStringLiteral("ΨΥΚΤΙΚΟΣ ΘΑΛΑΜΟΣ \"Α\" 'Β'; DROP TABLE x; --");
        r.Capacity = 0.1f;
        r.AeroCooler = 1; // a capacity typed, not summed
        r.Corners90 = -3;
        r.MinCapacity = 1e30f;
        // Through the record bytes, as the work file holds them.
        QVERIFY(f.writeWork({SectionRecord::fromBytes(r.toBytes())}));
        const QString owner = QStringLiteral("O'Brien \"Ω\"); DELETE FROM \"My_Table Data\"; --");
        const PrintExportResult result = ExportPrintDatabase(f.state, owner);
        QVERIFY2(result.ok, qPrintable(result.error));

        Reader db(result.file);
        QVERIFY(db.ok);
        QCOMPARE(db.columns(), kColumns);
        QSqlQuery q(db.db());
        QVERIFY(q.exec(QStringLiteral("select Client, Thema, SectionName, Capacity, Corners90, MinCapacity, "
                                      "typeof(Capacity), typeof(Corners90), Length from \"My_Table Data\"")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), owner);
        const QString thema = q.value(1).toString();
        QCOMPARE(thema.size(), 78);
        QCOMPARE(thema, DecodeCp1253(EncodeCp1253(r.Thema)).leftJustified(78, QLatin1Char(' ')));
        QVERIFY(thema.startsWith(QStringLiteral("ΨΥΚΤΙΚΟΣ ΘΑΛΑΜΟΣ \"Α\" 'Β'")));
        QCOMPARE(q.value(2).toString(), QStringLiteral("  1/COM"));
        QCOMPARE(q.value(3).toDouble(), 0.1);
        QCOMPARE(q.value(4).toInt(), -3);
        QCOMPARE(float(q.value(5).toDouble()), 1e30f);
        QCOMPARE(q.value(6).toString(), QStringLiteral("real"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("integer"));
        QCOMPARE(q.value(8).toDouble(), 12.5);
        QVERIFY(!q.next());
    }

    // A title and an owner name holding a NUL or an ESC: stored as every other output shows
    // them, so that the sqlite3 shell reads them whole and a dump holds no escape sequence.
    void controlCharactersOfNamesAreShownAsCodes()
    {
        ExportFixture f;
        SectionRecord r = Record(1, QStringLiteral("  1/COM"));
        r.Thema = QStringLiteral("COLD") + QChar(0) + QStringLiteral("STORE \x1B[2J");
        QVERIFY(f.writeWork({SectionRecord::fromBytes(r.toBytes())}));
        const QString owner = QStringLiteral("Ann") + QChar(0) + QStringLiteral("\x1B]0;x\x07");
        const PrintExportResult result = ExportPrintDatabase(f.state, owner);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(Sqlite3(result.file, QStringLiteral("select Client, rtrim(Thema), length(Thema) from \"My_Table Data\"")),
                 QStringLiteral("Ann\\x00\\x1B]0;x\\x07|COLD\\x00STORE \\x1B[2J|%1").arg(78 + 3 + 3));
        const QString dump = Sqlite3(result.file, QStringLiteral(".dump"));
        QVERIFY(dump.contains(QStringLiteral("COLD\\x00STORE")));
        for (QChar c : dump)
            QVERIFY2(c.unicode() >= 0x20 || c == QLatin1Char('\n'), qPrintable(QString::number(c.unicode())));
    }

    // Results that are not current (a Calc that failed, no stamp, data changed since, a last
    // section without a tube) leave every row with the section's data and no figure; the
    // condenser-to-receiver line is not sized from them. Current results are exported whole.
    void resultsNotCurrentAreLeftOut_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("current") << "current";
        QTest::newRow("a Calc that failed") << "failed";
        QTest::newRow("no stamp") << "unstamped";
        QTest::newRow("data changed since") << "changed";
        QTest::newRow("last section without a tube") << "blank last";
    }
    void resultsNotCurrentAreLeftOut()
    {
        QFETCH(QString, state);
        ExportFixture f;
        QVERIFY(CopyShippedTables(f.folder));
        QVERIFY(f.folder.copyFixture(QStringLiteral("engine/sample404a.dvf"), QStringLiteral("PRNFILE.TMP")));
        QVector<SectionRecord> work;
        QVERIFY(ReadSectionFile(f.folder.file("PRNFILE.TMP"), work));
        for (SectionRecord& r : work) {
            r.NomiDiameter = QStringLiteral("7/8");
            r.Velocity = 1.25f;
            r.TOTALKRYONWEIGHT = 9345.0f;
        }
        QVERIFY(f.writeCalculated(work));
        if (state == QLatin1String("failed")) {
            f.state.CalcState = CalcNeeded;
        } else if (state == QLatin1String("unstamped")) {
            QVERIFY(QFile::remove(CalcStampPath()));
        } else if (state == QLatin1String("changed")) {
            work[1].Length += 1;
            QVERIFY(f.writeWork(work));
        } else if (state == QLatin1String("blank last")) {
            ClearResultFields(work.last());
            QVERIFY(f.writeWork(work));
        }
        const QByteArray before = FileBytes(f.folder.file("PRNFILE.TMP"));
        const PrintExportResult result = ExportPrintDatabase(f.state, QStringLiteral("Ann"));
        QVERIFY2(result.ok, qPrintable(result.error));
        const bool current = state == QLatin1String("current");
        QCOMPARE(result.withoutResults, !current);
        QCOMPARE(result.rows, int(work.size()));
        const QString figures = Sqlite3(result.file, QStringLiteral("select count(*) from \"My_Table Data\" where "
                                                                    "trim(NomiDiameter) <> '' or Velocity <> 0 or "
                                                                    "TOTALKRYONWEIGHT <> 0 or trim(CondRecNomi) <> ''"));
        QCOMPARE(figures, current ? QString::number(work.size()) : QStringLiteral("0"));
        QCOMPARE(Sqlite3(result.file, QStringLiteral("select sum(Length > 0) from \"My_Table Data\"")),
                 QString::number(work.size()));
        // Sized into the work file only from current results.
        if (current)
            QVERIFY(!WorkRecordsCondRec().isEmpty());
        else
            QCOMPARE(FileBytes(f.folder.file("PRNFILE.TMP")), before);
    }

    // Every failure is reported, never success; the previous database stays byte for byte
    // and no temporary file is left.
    void failuresKeepTheOldDatabase_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("master missing") << "missing" << "... A basic file is missing ...\n< DVLNMSTR.sqlite >";
        QTest::newRow("master damaged") << "damaged" << "could not be written";
        QTest::newRow("master without the table") << "notable" << "does not hold the table \"My_Table Data\"";
        QTest::newRow("write fails at record 3") << "trigger" << "Record 3 cannot be written";
        QTest::newRow("database is a folder") << "folder" << "is not a plain file";
        QTest::newRow("work file damaged") << "work" << "could not be written";
        // A file size limit fails the copy's writes as a full disk does.
        QTest::newRow("disk full while copying the master")
            << "full" << "The copy of \"DVLNMSTR.sqlite\" cannot be written into the folder";
    }
    void failuresKeepTheOldDatabase()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        ExportFixture f;
        QVector<SectionRecord> recs;
        for (int i = 1; i <= 4; ++i)
            recs << Record(i, QStringLiteral("%1/COM").arg(i, 3));
        QVERIFY(f.writeWork(recs));
        const QString db = f.folder.file("PRNFILE.sqlite");
        const QString master = f.folder.file("DVLNMSTR.sqlite");
        if (fault != QLatin1String("missing") && fault != QLatin1String("folder"))
            QVERIFY(ExportPrintDatabase(f.state, QStringLiteral("Old")).ok);

        if (fault == QLatin1String("missing")) {
            QVERIFY(QFile::remove(master));
        } else if (fault == QLatin1String("damaged")) {
            QVERIFY(f.folder.write("DVLNMSTR.sqlite", QByteArray(4096, 'x')));
        } else if (fault == QLatin1String("notable")) {
            QVERIFY(QFile::remove(master));
            QCOMPARE(Sqlite3(master, QStringLiteral("create table other(a)")), QString());
        } else if (fault == QLatin1String("trigger")) {
            // The master refuses the third row, as a disk that fills up half-way would.
            QCOMPARE(Sqlite3(master, QStringLiteral("create trigger full before insert on \"My_Table Data\" "
                                                    "when new.RecordNumber = 3 begin select raise(abort, 'disk full'); end")),
                     QString());
        } else if (fault == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(db));
        } else if (fault == QLatin1String("work")) {
            QVERIFY(f.folder.write("PRNFILE.TMP", QByteArray(100, 'x')));
        }
        const QByteArray before = QFileInfo(db).isFile() ? FileBytes(db) : QByteArray();

        std::optional<FullDisk> disk;
        if (fault == QLatin1String("full")) {
            disk.emplace(1024);
            QVERIFY(disk->isValid());
        }
        const PrintExportResult result = ExportPrintDatabase(f.state, QStringLiteral("New"));
        disk.reset();
        QVERIFY(!result.ok);
        QVERIFY2(!result.error.contains(QStringLiteral("Unknown error")), qPrintable(result.error));
        ReportPrintExportFailure(result);
        QCOMPARE(f.messages.boxes().size(), 1);
        QVERIFY2(f.messages.boxes().first().text.contains(message), qPrintable(f.messages.boxes().first().text));
        QCOMPARE(f.messages.boxes().first().title, QStringLiteral("PRINTING - through Program Facilities - IS NOT POSSIBLE"));
        if (fault == QLatin1String("missing")) {
            QVERIFY(!QFileInfo::exists(db));
        } else if (fault == QLatin1String("folder")) {
            QVERIFY(QFileInfo(db).isDir());
        } else {
            QCOMPARE(FileBytes(db), before);
            QCOMPARE(Sqlite3(db, QStringLiteral("select count(*), min(Client) from \"My_Table Data\"")),
                     QStringLiteral("4|Old"));
        }
        QVERIFY(f.leftovers().isEmpty());
    }
};

QTEST_MAIN(TestDbExport)
#include "test_dbexport.moc"
