// The command-line runner of the calculation, run as a reviewer runs it: on a checked-in
// project with the shipped tables, compared with a checked-in expected output.

#include "enginefixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace enginefx;

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);
const QString kData = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/");

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run runCalc(const TempProgramFolder& folder, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(calcEnvironment(folder));
    p.start(kProgramDir + QStringLiteral("/duvalon-calc"), args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestDuvalonCalc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sampleProjectWithShippedTables();
    void typicalViscositiesAreSaid();
    void exitStatuses();
    void dischargeCapacityIsTheOneSized();
};

void TestDuvalonCalc::initTestCase()
{
    QVERIFY2(QFile::exists(kProgramDir + QStringLiteral("/duvalon-calc")), "duvalon-calc is not built");
}

void TestDuvalonCalc::sampleProjectWithShippedTables()
{
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    const QString saved = folder.file(QStringLiteral("OUT.DVF"));
    const Run r = runCalc(folder, {kData + QStringLiteral("sample404a.dvf"), QStringLiteral("--save"), saved});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QFile expected(kData + QStringLiteral("sample404a.expected"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(r.out, QString::fromUtf8(expected.readAll()));

    // The saved project holds the results; the recent-files list was left alone.
    QVector<SectionRecord> recs;
    QVERIFY(ReadSectionFile(saved, recs));
    QCOMPARE(recs.size(), 11);
    for (const SectionRecord& rec : recs)
        QVERIFY(!rec.NomiDiameter.trimmed().isEmpty());
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("RecentFiles.txt"))));
}

void TestDuvalonCalc::typicalViscositiesAreSaid()
{
    // A viscosity table without rows for R-404A: sized with the typical values, and the
    // output says so in one line before the table.
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    QVERIFY(QFile::remove(folder.file(QStringLiteral("Viscosity.csv"))));
    QVERIFY(folder.write(QStringLiteral("Viscosity.csv"), "refrigerant,temperature_c,liquid_uPa_s,vapour_uPa_s\n"));
    const Run r = runCalc(folder, {kData + QStringLiteral("sample404a.dvf")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(),
             QStringLiteral("No viscosity data for refrigerant R-404A: typical values are used for the friction factor."));
    QCOMPARE(r.out.count(QStringLiteral("No viscosity data")), 1);
    QVERIFY(lines.value(1).startsWith(QStringLiteral("Line\tSection")));
}

void TestDuvalonCalc::exitStatuses()
{
    TempProgramFolder folder;
    QVERIFY(writeProgramFolder(folder, Project()));

    // Network errors: 2, after the list's lines.
    Project faulty;
    faulty.Suction = {{1, "COM"}, {2, "1"}, {3, "2", 5, true}};
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("FAULTY.DVF")), workRecords(faulty)));
    Run r = runCalc(folder, {folder.file(QStringLiteral("FAULTY.DVF"))});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.contains(QStringLiteral(" Section No : 1 < feeds > ONLY ONE Section ! ")));

    // No tube large enough: 3.
    Project huge;
    huge.Suction = {{1, "COM"}, {2, "1", 5000, true}, {3, "1", 5000, true}};
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("HUGE.DVF")), workRecords(huge)));
    r = runCalc(folder, {folder.file(QStringLiteral("HUGE.DVF"))});
    QCOMPARE(r.exitCode, 3);

    // Any other failure: 1 with a message.
    r = runCalc(folder, {folder.file(QStringLiteral("MISSING.DVF"))});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(QFile::remove(folder.file(QStringLiteral("0001.RPT"))));
    Project fine;
    fine.Suction = {{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}};
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("FINE.DVF")), workRecords(fine)));
    r = runCalc(folder, {folder.file(QStringLiteral("FINE.DVF"))});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("0001.RPT")), qPrintable(r.err));
}

void TestDuvalonCalc::dischargeCapacityIsTheOneSized()
{
    // The sample with one air cooler changed from 6 to 4 kW: the coolers now total 18 kW
    // while the discharge record still holds the 20 kW of the older total.
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    QVector<SectionRecord> recs;
    QVERIFY(ReadSectionFile(kData + QStringLiteral("sample404a.dvf"), recs));
    int changed = 0;
    for (SectionRecord& r : recs) {
        if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.SectionName.trimmed() == QLatin1String("5/2")) {
            QCOMPARE(r.Capacity, 6.0f);
            r.Capacity = 4.0f;
            ++changed;
        }
        if (r.LineName.trimmed() == QLatin1String("DISCHARGE"))
            QCOMPARE(r.Capacity, 20.0f);
    }
    QCOMPARE(changed, 1);
    const QString project = folder.file(QStringLiteral("CHANGED.DVF"));
    QVERIFY(WriteSectionFile(project, recs));

    const Run r = runCalc(folder, {project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    auto capacityOf = [&](const QString& line, const QString& section) {
        for (const QString& row : r.out.split(QLatin1Char('\n'))) {
            const QStringList cells = row.split(QLatin1Char('\t'));
            if (cells.size() > 2 && cells[0] == line && cells[1] == section)
                return cells[2];
        }
        return QStringLiteral("(no row)");
    };
    QCOMPARE(capacityOf(QStringLiteral("SUCTION"), QStringLiteral("1/COM")), QStringLiteral("18.000"));
    QCOMPARE(capacityOf(QStringLiteral("DISCHARGE"), QStringLiteral("1/COM")), QStringLiteral("18.000"));
}

QTEST_GUILESS_MAIN(TestDuvalonCalc)
#include "test_duvalon_calc.moc"
