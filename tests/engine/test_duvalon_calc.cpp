// The command-line runner of the calculation, run as a reviewer runs it: on a checked-in
// project with the shipped tables, compared with a checked-in expected output; the same
// project entered in °F, checked against its flows worked out here from the table rows.

#include "engine/calctables.h"
#include "engine/conversions.h"
#include "engine/tubeselect.h"
#include "enginefixtures.h"
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <sys/file.h>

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

// The tables of a plant in a program folder, without the work file the engine's own tests size
// from: a work file there is a project Duvalon left unfinished, which a run refuses to replace.
bool writeRunFolder(const TempProgramFolder& folder, const Project& p)
{
    return writeProgramFolder(folder, p) && QFile::remove(folder.file(QStringLiteral("PRNFILE.TMP")));
}

// 10 °F and 100 °F as the calculation takes them (°C to one decimal).
constexpr double kEvapC = -12.2;
constexpr double kCondC = 37.8;

// The sample project with its temperatures in °F: 10 °F evaporating, 100 °F condensing,
// a design drop of 1.8 °F, no partial load.
bool writeFahrenheitProject(const QString& path)
{
    QVector<SectionRecord> recs;
    if (!ReadSectionFile(kData + QStringLiteral("sample404a.dvf"), recs))
        return false;
    for (SectionRecord& r : recs) {
        r.GradEv = r.GradCon = r.GradDrop = 2;
        r.EvapTemp = 10;
        r.CondTemp = 100;
        r.DesignDrop = 1.8f;
        r.MinCapacity = 0;
    }
    return WriteSectionFile(path, recs);
}

// The column at T on the straight line between the rows of the whole degrees below and
// above T (the rows found by their temperature).
double betweenRows(const QVector<RefrigerantRecord>& rows, float RefrigerantRecord::*column, double T)
{
    const double lo = std::floor(T);
    double a = std::nan(""), b = std::nan("");
    for (const RefrigerantRecord& r : rows) {
        if (r.SatTemp == lo)
            a = r.*column;
        if (r.SatTemp == lo + 1)
            b = r.*column;
    }
    return a + (b - a) * (T - lo);
}

// Plants stated in °C whose temperatures are whole degrees in °F as well, sized in both scales.
struct ScalePlant {
    const char* Name;
    Project P;
};

QVector<ScalePlant> scalePlants()
{
    QVector<ScalePlant> plants;
    {
        // R-410A at 0/45 °C (32/113 °F), capacities in RT, two air coolers under risers of
        // 19 m and 10 m.
        Project p;
        p.Refrigerant = QStringLiteral("R-410A");
        p.Evap = 0;
        p.Cond = 45;
        p.CapacityUnit = 1;
        p.Suction = {{1, "COM", 0, false, 15}, {2, "1", 3, true, 25, 19}, {3, "1", 2, true, 15, 10}};
        plants << ScalePlant{"R-410A RT risers", p};
    }
    {
        // R-404A at -10/40 °C (14/104 °F) in kW: a main to a header of two air coolers, one
        // rising 3 m, and a third air cooler rising 4 m.
        Project p;
        p.Suction = {{1, "COM", 0, false, 30, 0, 2}, {2, "1", 0, false, 15, 0, 1}, {3, "2", 12, true, 8, 3, 1},
                     {4, "2", 9, true, 11, 0, 1}, {5, "1", 15, true, 9, 4, 1}};
        plants << ScalePlant{"R-404A kW comb", p};
    }
    {
        // R-134a at 5/50 °C (41/122 °F) in Btu/h.
        Project p;
        p.Refrigerant = QStringLiteral("R-134a");
        p.Evap = 5;
        p.Cond = 50;
        p.CapacityUnit = 4;
        p.Suction = {{1, "COM", 0, false, 20}, {2, "1", 40000, true, 10}, {3, "1", 30000, true, 12, 2}};
        plants << ScalePlant{"R-134a Btu/h", p};
    }
    {
        // R-717 in steel at -20/35 °C (-4/95 °F) in kcal/h.
        Project p;
        p.Refrigerant = QStringLiteral("R-717");
        p.PipeFile = 3;
        p.Evap = -20;
        p.Cond = 35;
        p.CapacityUnit = 2;
        p.Suction = {{1, "COM", 0, false, 25}, {2, "1", 30000, true, 10}, {3, "1", 20000, true, 15, 5}};
        plants << ScalePlant{"R-717 steel kcal/h", p};
    }
    return plants;
}

// The lines of a run's output that do not depend on the temperature scale (the subcooling is
// given in the unit of the condensing temperature).
QStringList scaleFreeLines(const QString& out)
{
    QStringList lines = out.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("Subcooling (")); });
    return lines;
}

// The first row of each shipped refrigerant table: its file and the refrigerant it holds.
QVector<QPair<QString, QString>> shippedRefrigerants(const TempProgramFolder& folder)
{
    QVector<QPair<QString, QString>> found;
    for (int n = 1; n <= 99; ++n) {
        const QString file = QStringLiteral("R%1.tbl").arg(n, 4, 10, QLatin1Char('0'));
        QVector<RefrigerantRecord> rows;
        if (QFile::exists(folder.file(file)) && ReadRefrigerantTable(folder.file(file), rows) && !rows.isEmpty())
            found << qMakePair(file, rows.first().RefKind.trimmed());
    }
    return found;
}

} // namespace

class TestDuvalonCalc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init()
    {
        if (enginefx::OutsideSanitizerSample())
            QSKIP("a case the sanitizer build leaves to the optimised build");
    }
    void sampleProjectWithShippedTables();
    void typicalViscositiesAreSaid();
    void standardOutputHoldsTheTableAlone();
    void exitStatuses();
    void ammoniaOnCopperIsNotSized();
    void dischargeCapacityIsTheOneSized_data();
    void dischargeCapacityIsTheOneSized();
    void fahrenheitVelocitiesFollowTheRowsAroundTheTemperatures();
    void noFlowNoDrop_data();
    void noFlowNoDrop();
    void aRunningDuvalonKeepsItsWorkFiles();
    void aSecondRunNamesTheProgramThatHoldsTheFolder_data();
    void aSecondRunNamesTheProgramThatHoldsTheFolder();
    void pseudoRisersAreSaidAndReportedInUtf8();
    void temperaturesOutsideTheRefrigerantTableAreRefused_data();
    void temperaturesOutsideTheRefrigerantTableAreRefused();
    void controlCharactersOfProjectTextsAreEscaped();
    void fahrenheitDropSizesAsTheSameDropInCelsius_data();
    void fahrenheitDropSizesAsTheSameDropInCelsius();
    void impossiblePartialLoadsAreRefusedByField_data();
    void impossiblePartialLoadsAreRefusedByField();
    void designDropsShownAsZeroAreRefusedByField_data();
    void designDropsShownAsZeroAreRefusedByField();
    void lineBreaksAndCaseOfNamesInMessages();
    void aRouteJustOverTheDropIsJudgedInKelvin();
    void anAllRiserSectionShowsItsPairAtThePartialLoad();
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
    // run says so in one line on standard error.
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    QVERIFY(QFile::remove(folder.file(QStringLiteral("Viscosity.csv"))));
    QVERIFY(folder.write(QStringLiteral("Viscosity.csv"), "refrigerant,temperature_c,liquid_uPa_s,vapour_uPa_s\n"));
    const Run r = runCalc(folder, {kData + QStringLiteral("sample404a.dvf")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("duvalon-calc: No viscosity data for refrigerant R-404A: typical values are "
                                           "used for the friction factor.\n")),
             qPrintable(r.err));
    QCOMPARE(r.err.count(QStringLiteral("No viscosity data")), 1);
    QVERIFY(r.out.startsWith(QStringLiteral("Line\tSection")));
}

// Standard output holds the table alone, header, section rows and totals, whatever the run
// says on the way: a project whose tube system is found under another number (its own number
// missing), a refrigerant without viscosities, a riser folded into a section without an air
// cooler (a warning and its report). Each of those is said on standard error.
void TestDuvalonCalc::standardOutputHoldsTheTableAlone()
{
    TempProgramFolder folder;
    Project p;
    p.Suction = {{1, "COM", 0, false, 20, 4}, {2, "1", 8, true, 10}, {3, "1", 8, true, 10}};
    QVERIFY(writeRunFolder(folder, p));
    QVERIFY(QFile::remove(folder.file(QStringLiteral("Viscosity.csv"))));
    QVERIFY(folder.write(QStringLiteral("Viscosity.csv"), straightViscosity(QStringLiteral("R-22"))));
    QVector<SectionRecord> recs = workRecords(p);
    for (SectionRecord& r : recs) {
        r.PipeType = fourTubes().first().PipeType;
        r.PipeFileNo = -1;
    }
    const QString project = folder.file(QStringLiteral("NOTICES.DVF"));
    QVERIFY(WriteSectionFile(project, recs));
    const Run r = runCalc(folder, {project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    for (const char* said : {"is now number 1 (number -1 is missing)", "No viscosity data for refrigerant R-404A",
                             "!!... ATTENTION ...!!", "report written: "})
        QVERIFY2(r.err.contains(QLatin1String(said)), qPrintable(said + (QStringLiteral("\n") + r.err)));

    const QStringList lines = r.out.split(QLatin1Char('\n'));
    QVERIFY2(lines.first().startsWith(QStringLiteral("Line\tSection\tCapacity (Kw)\t")), qPrintable(r.out));
    const int columns = int(lines.first().split(QLatin1Char('\t')).size());
    QCOMPARE(lines.last(), QString()); // every line ended
    const QStringList totals{QStringLiteral("Total charge (kg)"), QStringLiteral("Liquid pressure drop (kPa)"),
                             QStringLiteral("Subcooling (K)"), QStringLiteral("Suction penalty (K)"),
                             QStringLiteral("Condenser-receiver line")};
    QCOMPARE(lines.size(), 1 + int(recs.size()) + int(totals.size()) + 1);
    for (int i = 1; i <= recs.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), columns);
        QCOMPARE(cells[0], recs[i - 1].LineName.trimmed());
    }
    for (int i = 0; i < totals.size(); ++i)
        QCOMPARE(lines[1 + recs.size() + i].section(QLatin1Char('\t'), 0, 0), totals[i]);
}

void TestDuvalonCalc::exitStatuses()
{
    TempProgramFolder folder;
    QVERIFY(writeRunFolder(folder, Project()));

    // Network errors: 2, after the list's lines on standard error; no table.
    Project faulty;
    faulty.Suction = {{1, "COM"}, {2, "1"}, {3, "2", 5, true}};
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("FAULTY.DVF")), workRecords(faulty)));
    Run r = runCalc(folder, {folder.file(QStringLiteral("FAULTY.DVF"))});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("duvalon-calc: Network errors:\n Section No : 1 < feeds > ONLY ONE Section ! ")),
             qPrintable(r.err));
    QCOMPARE(r.out, QString());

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

void TestDuvalonCalc::ammoniaOnCopperIsNotSized()
{
    // A project file can pair ammonia with a copper tube system (its material renamed since
    // the project was entered): the run refuses it as the introductory form does, and the same
    // plant in steel is sized.
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    Project p;
    p.Refrigerant = QStringLiteral("R-717");
    p.Suction = {{1, "COM"}, {2, "1", 20, true}, {3, "1", 20, true}};
    for (qint16 system : {1, 3}) {
        p.PipeFile = system;
        const QString project = folder.file(QStringLiteral("NH3-%1.DVF").arg(system));
        QVERIFY(WriteSectionFile(project, workRecords(p)));
        const Run r = runCalc(folder, {project});
        if (system == 3) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            continue;
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("No Copper Tubes are permitted with Ammonia")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("\"R-717\"")), qPrintable(r.err));
        QVERIFY2(!r.out.contains(QStringLiteral("SUCTION")), qPrintable(r.out));
    }
}

void TestDuvalonCalc::dischargeCapacityIsTheOneSized_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("cooler");
    QTest::addColumn<float>("kw");
    // Air cooler 3/1 corrected from 8 to 13 kW (the network 25 kW), 5/2 from 6 to 4 kW (18 kW).
    for (int unit : {3, 1, 2, 4}) {
        QTest::addRow("3/1 to 13 kW, unit %d", unit) << unit << QStringLiteral("3/1") << 13.0f;
        QTest::addRow("5/2 to 4 kW, unit %d", unit) << unit << QStringLiteral("5/2") << 4.0f;
    }
}

void TestDuvalonCalc::dischargeCapacityIsTheOneSized()
{
    // The sample (20 kW) with one air cooler changed, as the air-cooler form stores it (the
    // design capacity of every record the new total), while the discharge record's own
    // capacity still holds the 20 kW of the older total; in each capacity unit, every
    // capacity converted as a change of the unit converts it.
    QFETCH(int, unit);
    QFETCH(QString, cooler);
    QFETCH(float, kw);
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    QVector<SectionRecord> recs;
    QVERIFY(ReadSectionFile(kData + QStringLiteral("sample404a.dvf"), recs));
    const float factor = CapacityFactor(3, unit);
    double coolersKw = 0;
    double carried = 0; // the air coolers in the user's unit, summed here
    for (SectionRecord& r : recs) {
        const QString line = r.LineName.trimmed();
        if (line == QLatin1String("DISCHARGE"))
            QCOMPARE(r.Capacity, 20.0f);
        if (line != QLatin1String("DISCHARGE") && r.SectionName.trimmed() == cooler)
            r.Capacity = kw;
        if (line == QLatin1String("SUCTION") && r.AeroCooler == 1) {
            coolersKw += r.Capacity;
            carried += double(float(double(r.Capacity) * double(factor)));
        }
        r.Capacity = float(double(r.Capacity) * double(factor));
        r.MinCapacity = float(double(r.MinCapacity) * double(factor));
        r.UnitsC = qint16(unit);
    }
    for (SectionRecord& r : recs)
        r.TotalCapacity = float(coolersKw * double(factor));
    const QString project = folder.file(QStringLiteral("CHANGED.DVF"));
    QVERIFY(WriteSectionFile(project, recs));

    const QString savedPath = folder.file(QStringLiteral("SAVED.DVF"));
    const Run r = runCalc(folder, {project, QStringLiteral("--save"), savedPath});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    auto capacityOf = [&](const QString& line, const QString& section) {
        for (const QString& row : r.out.split(QLatin1Char('\n'))) {
            const QStringList cells = row.split(QLatin1Char('\t'));
            if (cells.size() > 2 && cells[0] == line && cells[1] == section)
                return cells[2];
        }
        return QStringLiteral("(no row)");
    };
    // Section 1 carries every air cooler (summed by the run to seven significant digits,
    // printed to three decimals), and the discharge line and liquid section 1 carry what it
    // carries.
    const QString first = capacityOf(QStringLiteral("SUCTION"), QStringLiteral("1/COM"));
    QVERIFY2(qAbs(first.toDouble() - carried) <= 0.0005 + 2e-6 * carried,
             qPrintable(QStringLiteral("%1 printed, %2 carried").arg(first).arg(carried, 0, 'f', 6)));
    QCOMPARE(capacityOf(QStringLiteral("DISCHARGE"), QStringLiteral("1/COM")), first);
    QCOMPARE(capacityOf(QStringLiteral("LIQUID"), QStringLiteral("1/REC")), first);
    // The saved project holds every capacity the run printed.
    QVector<SectionRecord> saved;
    QVERIFY(ReadSectionFile(savedPath, saved));
    QCOMPARE(saved.size(), recs.size());
    for (const SectionRecord& s : saved)
        QCOMPARE(QString::number(double(s.Capacity), 'f', 3),
                 capacityOf(s.LineName.trimmed(), s.SectionName.trimmed()));
}

// Every suction and liquid section's velocity on the tube printed for it is the flow of
// its capacity, Q / (hV(te) − hL(tc)), through that tube's bore, with the enthalpies,
// the vapour volume and the liquid density read between the rows around -12.2 °C and
// 37.8 °C (the rows of -13 °C and 37 °C alone give suction velocities about 2 % high).
void TestDuvalonCalc::fahrenheitVelocitiesFollowTheRowsAroundTheTemperatures()
{
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    const QString project = folder.file(QStringLiteral("FAHRENHEIT.DVF"));
    QVERIFY(writeFahrenheitProject(project));
    const Run r = runCalc(folder, {project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    QVector<RefrigerantRecord> rows;
    QVERIFY(ReadRefrigerantTable(folder.file(QStringLiteral("R0003.tbl")), rows));
    QVector<TubeRecord> tubes;
    QVERIFY(ReadTubeTable(folder.file(QStringLiteral("0001.RPT")), tubes));
    const double hV = betweenRows(rows, &RefrigerantRecord::VapEnthalpy, kEvapC);
    const double vV = betweenRows(rows, &RefrigerantRecord::VapSpecVol, kEvapC);
    const double hL = betweenRows(rows, &RefrigerantRecord::LiqEnthalpy, kCondC);
    const double rhoL = betweenRows(rows, &RefrigerantRecord::LiqDensity, kCondC);

    int checked = 0;
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() < 5 || (c[0] != QLatin1String("SUCTION") && c[0] != QLatin1String("LIQUID")))
            continue;
        double bore = 0;
        for (const TubeRecord& t : tubes)
            if (t.NomiDiameter.trimmed() == c[3])
                bore = t.Indiameter / 1000.0;
        QVERIFY2(bore > 0, qPrintable(line));
        const double massFlow = c[2].toDouble() / (hV - hL); // kg/s of the section's kW
        const double volumeFlow = c[0] == QLatin1String("SUCTION") ? massFlow * vV : massFlow / rhoL;
        const double expected = volumeFlow / (M_PI * bore * bore / 4);
        // The run's capacity factors differ from 1 kW = 1 kJ/s by 0.07 %; the velocity is
        // printed to 0.01 m/s.
        QVERIFY2(std::fabs(c[4].toDouble() - expected) <= 0.002 * expected + 0.006,
                 qPrintable(QStringLiteral("%1: %2 m/s where %3 m/s").arg(line).arg(c[4]).arg(expected)));
        ++checked;
    }
    QCOMPARE(checked, 10);
}

// A tube without flow loses nothing: the saturation temperature read back at the
// line's pressure is the design temperature itself, whole degree or not.
void TestDuvalonCalc::noFlowNoDrop_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("evap");
    QTest::addColumn<float>("cond");
    QTest::newRow("suction, 10 F") << 1 << float(kEvapC) << float(kCondC);
    QTest::newRow("discharge, 100 F") << 2 << float(kEvapC) << float(kCondC);
    QTest::newRow("suction, -40.5 C") << 1 << -40.5f << 30.3f;
    QTest::newRow("discharge, 59.9 C") << 2 << -5.1f << 59.9f;
    QTest::newRow("suction, whole degree") << 1 << -10.0f << 40.0f;
}

void TestDuvalonCalc::noFlowNoDrop()
{
    QFETCH(int, kind);
    QFETCH(float, evap);
    QFETCH(float, cond);
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    ProjectState st;
    st.PipeFileNumber = 1;
    st.RefrigerantName = QStringLiteral("R-404A");
    st.RefrigerantFile = QStringLiteral("R0003.tbl");
    st.EvapTemperature = evap;
    st.CondTemperature = cond;
    st.DischargeRatio = 3;
    CalcTables tables;
    QString error;
    QVERIFY2(LoadCalcTables(st, tables, &error, [&](const QString& name) { return folder.file(name); }),
             qPrintable(error));
    CalcRecord rec;
    rec.Length = 20;
    rec.VolumeFlow = 0;
    for (const TubeRecord& tube : tables.Tubes) {
        TubeTrial trial;
        QVERIFY2(EvaluateTube(kind, rec, tube, st, tables, trial, &error), qPrintable(error));
        QCOMPARE(trial.PresDrop, 0.0f);
        // The pressure is held in single precision: the temperature read back is the
        // design temperature to about 1e-6 K (the results show 0.001 K).
        QVERIFY2(std::fabs(trial.Drop) < 1e-5, qPrintable(QString::number(trial.Drop)));
    }
}

// Duvalon holds this lock on its program folder while it runs, and its open project lives in
// the work files there: the runner refuses rather than replace them under it.
void TestDuvalonCalc::aRunningDuvalonKeepsItsWorkFiles()
{
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    const QByteArray open("the records of the project open in the running program");
    QVERIFY(folder.write(QStringLiteral("PRNFILE.TMP"), open));
    QVERIFY(AcquireSingleInstance(QStringLiteral("Duvalon")));
    Run r = runCalc(folder, {kData + QStringLiteral("sample404a.dvf")});
    ReleaseSingleInstance();
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral(" is running on the program folder ")), qPrintable(r.err));
    QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), open);

    // The program has ended with its project still open (stopped, not closed): the work file is
    // an unfinished project that its next start offers to restore, and the run keeps it.
    r = runCalc(folder, {kData + QStringLiteral("sample404a.dvf")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("the work file of a project that Duvalon left unfinished")), qPrintable(r.err));
    QCOMPARE(FileBytes(folder.file(QStringLiteral("PRNFILE.TMP"))), open);

    // Once the project is restored and closed, the run goes on as ever.
    QVERIFY(QFile::remove(folder.file(QStringLiteral("PRNFILE.TMP"))));
    r = runCalc(folder, {kData + QStringLiteral("sample404a.dvf")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
}

// The lock of the program folder records the program that holds it, by its executable's name,
// and its process: a second run names it. The holder here is a process under each program's
// name (a copy of "sleep" named "duvalon-calc" or "Duvalon"), its lock written as the
// programs' lock writes it: process id, program, machine, one a line.
void TestDuvalonCalc::aSecondRunNamesTheProgramThatHoldsTheFolder_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("said");
    QTest::newRow("another duvalon-calc")
        << QStringLiteral("duvalon-calc")
        << QStringLiteral("another run, duvalon-calc (process %1), is calculating on the program folder %2");
    QTest::newRow("Duvalon") << QStringLiteral("Duvalon")
                             << QStringLiteral("Duvalon (process %1) is running on the program folder %2");
}

void TestDuvalonCalc::aSecondRunNamesTheProgramThatHoldsTheFolder()
{
    QFETCH(QString, holder);
    QFETCH(QString, said);
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    // The holder keeps its lock file open and locked (flock) while it runs, as a program of the
    // suite does: here flock(1), under the program's name, holding the lock for a sleep.
    QTemporaryDir bin;
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        QSKIP("flock(1) is not installed");
    QVERIFY(bin.isValid());
    QVERIFY(QFile::copy(flock, bin.filePath(holder)));
    const QString lock = folder.file(QStringLiteral("Duvalon.lock"));
    QVERIFY(folder.write(QStringLiteral("Duvalon.lock"), QByteArray()));
    QProcess running;
    running.start(bin.filePath(holder), {QStringLiteral("-o"), lock, QStringLiteral("sleep"), QStringLiteral("30")});
    QVERIFY(running.waitForStarted());
    const QString pid = QString::number(running.processId());
    QVERIFY(QTest::qWaitFor([&] {
        QFile f(lock);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const bool held = ::flock(f.handle(), LOCK_SH | LOCK_NB) != 0;
        return held;
    }));
    // Written in place: the holder's open file keeps its lock.
    QFile content(lock);
    QVERIFY(content.open(QIODevice::WriteOnly | QIODevice::Truncate));
    content.write((pid + QLatin1Char('\n') + holder + QLatin1Char('\n') + QSysInfo::machineHostName()
                   + QLatin1Char('\n'))
                      .toUtf8());
    content.close();
    const Run r = runCalc(folder, {kData + QStringLiteral("sample404a.dvf")});
    running.kill();
    running.waitForFinished();
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(said.arg(pid, folder.path())), qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("Duvalon is running")), qPrintable(r.err));
}

// A riser on a suction section that is no air cooler is folded into the section: the run
// says so on standard error as Duvalon says it in its box, names the report, and writes the
// report in UTF-8. The project sizes (status 0) with the section's tube up the riser.
void TestDuvalonCalc::pseudoRisersAreSaidAndReportedInUtf8()
{
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    Project p;
    p.Suction = {{1, "COM", 0, false, 20, 4, 2}, {2, "1", 8, true, 10}, {3, "1", 8, true, 10}};
    QVector<SectionRecord> recs = workRecords(p);
    recs[0].RCorners45 = 2; // the riser's fittings, added to the section's
    const QString project = folder.file(QStringLiteral("PSEUDO.DVF"));
    QVERIFY(WriteSectionFile(project, recs));

    const Run r = runCalc(folder, {project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("duvalon-calc: !!... ATTENTION ...!!\n")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("... < Duvalon Pro >, has CORRECTED those Sections, by Setting Riser's Length "
                                           "to zero ...\n")),
             qPrintable(r.err));
    const QString report = folder.file(QStringLiteral("FAKERISERS.TXT"));
    QVERIFY2(r.err.contains(QStringLiteral("duvalon-calc: report written: %1\n").arg(report)), qPrintable(r.err));
    // The suction section's row: no riser tube.
    QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("\nSUCTION\t1/COM\t[^\n]*\t\t[0-9.]+\t\n"))),
             qPrintable(r.out));

    // The report: the old riser data, UTF-8 ("°" is C2 B0), lines ended by CR LF.
    const QByteArray bytes = FileBytes(report);
    QVERIFY2(bytes.contains("Old Riser's Angles 45\xC2\xB0 : 2\r\n"), bytes.constData());
    QVERIFY(bytes.contains("Old Riser's Length : 4\r\n"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    QVERIFY(!utf8.hasError());
    QVERIFY(text.contains(QStringLiteral("Old Riser's Angles 90° : 0")));
}

// Temperatures outside the refrigerant table (the shipped R-404A table holds every degree
// from -60 °C to +60 °C, -76 °F to 140 °F) and a design drop larger than the table reaches
// below the evaporating temperature (from -10 °C, 50 K; from 14 °F, 90 °F) are refused by
// field, with the limits in the project's unit; at the limits the project is sized.
void TestDuvalonCalc::temperaturesOutsideTheRefrigerantTableAreRefused_data()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("said"); // "" when the project is sized
    const QString table = QStringLiteral("the refrigerant table \"R0003.tbl\"");
    const QString celsiusRange = table + QStringLiteral(", which holds -60 °C to 60 °C");
    const QString fahrenheitRange = table + QStringLiteral(", which holds -76 °F to 140 °F");
    const QString dropC = QStringLiteral("reaches below %1: from the evaporating temperature -10 °C down to its first "
                                         "row -60 °C it turns at most 50 K into a pressure").arg(table);
    QTest::newRow("drop 1e9 K") << false << "DesignDrop" << 1e9f
                                << QStringLiteral("field DesignDrop: the design drop 1e+09 K ") + dropC;
    QTest::newRow("drop 3.4e38 K") << false << "DesignDrop" << 3.4e38f
                                   << QStringLiteral("field DesignDrop: the design drop 3.4e+38 K ") + dropC;
    QTest::newRow("drop 50.1 K") << false << "DesignDrop" << 50.1f
                                 << QStringLiteral("field DesignDrop: the design drop 50.1 K ") + dropC;
    QTest::newRow("drop 50 K, sized") << false << "DesignDrop" << 50.0f << QString();
    QTest::newRow("partial-load evaporating -300 C")
        << false << "MinEvapTemp" << -300.0f
        << QStringLiteral("field MinEvapTemp: the partial-load evaporating temperature -300 °C lies outside ")
               + celsiusRange;
    QTest::newRow("partial-load evaporating -60 C, sized") << false << "MinEvapTemp" << -60.0f << QString();
    // No partial-load condensing temperature below the table's first row is 20 K above an
    // evaporating one within it: that rule refuses it first.
    QTest::newRow("partial-load condensing -61 C")
        << false << "MinCondTemp" << -61.0f
        << QStringLiteral("field MinCondTemp: the partial-load condensing temperature -61 °C is not at least 20 K above "
                          "the partial-load evaporating temperature -15 °C (MinEvapTemp)");
    QTest::newRow("evaporating -61 C")
        << false << "EvapTemp" << -61.0f
        << QStringLiteral("field EvapTemp: the evaporating temperature -61 °C lies outside ") + celsiusRange;
    QTest::newRow("condensing 61 C")
        << false << "CondTemp" << 61.0f
        << QStringLiteral("field CondTemp: the condensing temperature 61 °C lies outside ") + celsiusRange;
    QTest::newRow("condensing 60 C, sized") << false << "CondTemp" << 60.0f << QString();
    // 91 °F of drop are 50.56 K as the calculation takes them; 90 °F are 50 K.
    QTest::newRow("drop 91 F")
        << true << "DesignDrop" << 91.0f
        << QStringLiteral("field DesignDrop: the design drop 91 °F reaches below %1: from the evaporating temperature "
                          "14 °F down to its first row -76 °F it turns at most 90 °F into a pressure")
               .arg(table);
    QTest::newRow("drop 90 F, sized") << true << "DesignDrop" << 90.0f << QString();
    QTest::newRow("partial-load evaporating -77 F")
        << true << "MinEvapTemp" << -77.0f
        << QStringLiteral("field MinEvapTemp: the partial-load evaporating temperature -77 °F lies outside ")
               + fahrenheitRange;
    QTest::newRow("condensing 141 F")
        << true << "CondTemp" << 141.0f
        << QStringLiteral("field CondTemp: the condensing temperature 141 °F lies outside ") + fahrenheitRange;
}

void TestDuvalonCalc::temperaturesOutsideTheRefrigerantTableAreRefused()
{
    QFETCH(bool, fahrenheit);
    QFETCH(QString, field);
    QFETCH(float, value);
    QFETCH(QString, said);
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    QVector<RefrigerantRecord> rows;
    QVERIFY(ReadRefrigerantTable(folder.file(QStringLiteral("R0003.tbl")), rows));
    QCOMPARE(rows.first().SatTemp, qint16(-60)); // the limits of the rows above
    QCOMPARE(rows.last().SatTemp, qint16(60));

    Project p;
    p.Suction = {{1, "COM", 0, false, 20}, {2, "1", 8, true, 10}, {3, "1", 8, true, 10}};
    if (fahrenheit) {
        p.TempUnit = 2;
        p.Evap = 14; // -10 °C
        p.Cond = 104; // 40 °C
        p.Drop = 1.8f;
    }
    QVector<SectionRecord> recs = workRecords(p);
    for (SectionRecord& r : recs) {
        // For the partial-load temperatures, a partial load of half the design capacity, 5 K
        // (9 °F) under each temperature.
        if (field.startsWith(QLatin1String("Min"))) {
            r.MinCapacity = 8;
            r.MinEvapTemp = fahrenheit ? 5 : -15;
            r.MinCondTemp = fahrenheit ? 95 : 35;
        }
        if (field == QLatin1String("DesignDrop"))
            r.DesignDrop = value;
        else if (field == QLatin1String("MinEvapTemp"))
            r.MinEvapTemp = value;
        else if (field == QLatin1String("MinCondTemp"))
            r.MinCondTemp = value;
        else if (field == QLatin1String("EvapTemp"))
            r.EvapTemp = value;
        else
            r.CondTemp = value;
    }
    const QString project = folder.file(QStringLiteral("LIMITS.DVF"));
    QVERIFY(WriteSectionFile(project, recs));
    const Run r = runCalc(folder, {project});
    if (said.isEmpty()) {
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        return;
    }
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("The project cannot be calculated: SUCTION section 1/COM, ") + said + '.'),
             qPrintable(r.err));
    QVERIFY2(!r.out.contains(QStringLiteral("Suction penalty")), qPrintable(r.out));
}

// A tube-system name with an escape sequence, a bell and a NUL in it reaches the terminal
// escaped ("\x1B"), never as the control characters themselves.
void TestDuvalonCalc::controlCharactersOfProjectTextsAreEscaped()
{
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    Project p;
    p.Suction = {{1, "COM", 0, false, 20}, {2, "1", 8, true, 10}, {3, "1", 8, true, 10}};
    QVector<SectionRecord> recs = workRecords(p);
    const QString name = QStringLiteral("\x1B[2J\x1B]0;owned\x07") + QStringLiteral("COPPER") + QChar(0)
        + QStringLiteral("X");
    for (SectionRecord& r : recs)
        r.PipeType = name;
    const QString project = folder.file(QStringLiteral("ESCAPES.DVF"));
    QVERIFY(WriteSectionFile(project, recs));
    const Run r = runCalc(folder, {project});
    QCOMPARE(r.exitCode, 1);
    // The refusal names the system as the project holds it.
    QVERIFY2(r.err.contains(QStringLiteral("\\x1B[2J\\x1B]0;owned\\x07COPPER\\x00X")), qPrintable(r.err));
    for (const QString& output : {r.out, r.err})
        for (QChar c : output)
            QVERIFY2(c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t'),
                     qPrintable(QStringLiteral("control character %1").arg(int(c.unicode()))));
}

// A design drop typed in °F is the budget it says: the plant sizes exactly as the same plant
// in °C, tube for tube, with the same status, whatever drop (0.27 °F is 0.15 K; a drop
// rounded to 0.1 K would size 0.27, 0.30 and 0.36 °F alike and hold no route to 0.15 K).
void TestDuvalonCalc::fahrenheitDropSizesAsTheSameDropInCelsius_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<float>("dropF");
    const QVector<ScalePlant> plants = scalePlants();
    for (int i = 0; i < plants.size(); ++i)
        for (float drop : {0.27f, 0.30f, 0.36f, 0.45f})
            QTest::addRow("%s, %.2f F", plants[i].Name, double(drop)) << i << drop;
}

void TestDuvalonCalc::fahrenheitDropSizesAsTheSameDropInCelsius()
{
    QFETCH(int, plant);
    QFETCH(float, dropF);
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    Project c = scalePlants()[plant].P;
    c.Drop = float(double(dropF) * 5.0 / 9.0); // 0.15, 0.1666667, 0.2, 0.25 K
    Project f = c;
    f.TempUnit = 2;
    f.Evap = c.Evap * 1.8f + 32;
    f.Cond = c.Cond * 1.8f + 32;
    f.Drop = dropF;
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("C.DVF")), workRecords(c)));
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("F.DVF")), workRecords(f)));
    const Run inC = runCalc(folder, {folder.file(QStringLiteral("C.DVF"))});
    const Run inF = runCalc(folder, {folder.file(QStringLiteral("F.DVF"))});
    QVERIFY2(inC.exitCode == 0 || inC.exitCode == 3 || inC.exitCode == 4, qPrintable(inC.err));
    QVERIFY2(inF.exitCode == inC.exitCode, qPrintable(QStringLiteral("exit %1 in F, %2 in C\n%3\n%4")
                                                          .arg(inF.exitCode)
                                                          .arg(inC.exitCode)
                                                          .arg(inF.err, inC.err)));
    QCOMPARE(scaleFreeLines(inF.out), scaleFreeLines(inC.out));
    if (inC.exitCode != 0)
        return;
    // Sized: no route loses more than the design drop, in either scale.
    for (const QString& line : inC.out.split(QLatin1Char('\n'))) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.value(0) == QLatin1String("SUCTION"))
            QVERIFY2(cells.value(6).toDouble() >= 0 || inC.err.contains(QStringLiteral("slightly more")),
                     qPrintable(line));
    }
}

// A partial load is a plant running too: its condensing temperature at least 20 K above its
// evaporating one, as the design pair's, or the project is refused by the field at fault, on
// every shipped refrigerant (-10/+40 °C, or 14/104 °F, at the design load).
void TestDuvalonCalc::impossiblePartialLoadsAreRefusedByField_data()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<float>("evap");
    QTest::addColumn<float>("cond");
    QTest::addColumn<QString>("said"); // "" when the project is sized
    QTest::newRow("-15 C over -30 C")
        << false << -30.0f << -15.0f
        << QStringLiteral("the partial-load condensing temperature -15 °C is not at least 20 K above the partial-load "
                          "evaporating temperature -30 °C (MinEvapTemp)");
    QTest::newRow("-15 C over -15 C")
        << false << -15.0f << -15.0f
        << QStringLiteral("the partial-load condensing temperature -15 °C is not at least 20 K above the partial-load "
                          "evaporating temperature -15 °C (MinEvapTemp)");
    QTest::newRow("19.9 K apart")
        << false << -20.0f << -0.1f
        << QStringLiteral("the partial-load condensing temperature -0.1 °C is not at least 20 K above the partial-load "
                          "evaporating temperature -20 °C (MinEvapTemp)");
    QTest::newRow("5 F over -22 F")
        << true << -22.0f << 5.0f
        << QStringLiteral("the partial-load condensing temperature 5 °F is not at least 20 K above the partial-load "
                          "evaporating temperature -22 °F (MinEvapTemp)");
    QTest::newRow("20 K apart, sized") << false << -20.0f << 0.0f << QString();
    QTest::newRow("36 F apart, sized") << true << -4.0f << 32.0f << QString();
}

void TestDuvalonCalc::impossiblePartialLoadsAreRefusedByField()
{
    QFETCH(bool, fahrenheit);
    QFETCH(float, evap);
    QFETCH(float, cond);
    QFETCH(QString, said);
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    const auto refrigerants = shippedRefrigerants(folder);
    QVERIFY(refrigerants.size() >= 8);
    for (const auto& [file, refrigerant] : refrigerants) {
        Project p;
        p.Refrigerant = refrigerant;
        p.PipeFile = refrigerant == QLatin1String("R-717") ? 3 : 1;
        p.Suction = {{1, "COM", 0, false, 20}, {2, "1", 8, true, 10}, {3, "1", 8, true, 10}};
        if (fahrenheit) {
            p.TempUnit = 2;
            p.Evap = 14;
            p.Cond = 104;
            p.Drop = 1.8f;
        }
        QVector<SectionRecord> recs = workRecords(p);
        for (SectionRecord& r : recs) {
            r.MinCapacity = 8;
            r.MinEvapTemp = evap;
            r.MinCondTemp = cond;
        }
        const QString project = folder.file(QStringLiteral("PARTIAL.DVF"));
        QVERIFY(WriteSectionFile(project, recs));
        const Run r = runCalc(folder, {project});
        const QString context = file + QStringLiteral(" (") + refrigerant + QStringLiteral("): ") + r.err;
        if (said.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(context));
            continue;
        }
        QVERIFY2(r.exitCode == 1, qPrintable(context));
        QVERIFY2(r.err.contains(QStringLiteral("The project cannot be calculated: SUCTION section 1/COM, field "
                                               "MinCondTemp: ")
                                + said + QLatin1Char('.')),
                 qPrintable(context));
        QVERIFY2(!r.out.contains(QStringLiteral("Suction penalty")), qPrintable(r.out));
    }
}

// A design drop the forms show as 0.00 (below 0.005 of its unit) is refused by its field, as
// a drop of 0 is, rather than sent on to the sizing to be blamed on the tubes or the risers.
void TestDuvalonCalc::designDropsShownAsZeroAreRefusedByField_data()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<float>("drop");
    QTest::addColumn<QString>("said"); // "" when the drop is taken
    QTest::newRow("1e-45 K") << false << 1e-45f
                             << QStringLiteral("the design drop 1.401298e-45 K shows as 0.00; it must be at least "
                                               "0.005 K");
    QTest::newRow("1e-30 K") << false << 1e-30f
                             << QStringLiteral("the design drop 1e-30 K shows as 0.00; it must be at least 0.005 K");
    QTest::newRow("1e-6 K") << false << 1e-6f
                            << QStringLiteral("the design drop 1e-06 K shows as 0.00; it must be at least 0.005 K");
    QTest::newRow("0.0049 K") << false << 0.0049f
                              << QStringLiteral("the design drop 0.0049 K shows as 0.00; it must be at least 0.005 K");
    QTest::newRow("0.0049 F") << true << 0.0049f
                              << QStringLiteral("the design drop 0.0049 °F shows as 0.00; it must be at least 0.005 °F");
    QTest::newRow("0 K") << false << 0.0f << QStringLiteral("the design drop is 0; it must be above 0");
    QTest::newRow("0.005 K, taken") << false << 0.005f << QString();
    QTest::newRow("0.005 F, taken") << true << 0.005f << QString();
}

void TestDuvalonCalc::designDropsShownAsZeroAreRefusedByField()
{
    QFETCH(bool, fahrenheit);
    QFETCH(float, drop);
    QFETCH(QString, said);
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    Project p;
    p.Suction = {{1, "COM", 0, false, 20}, {2, "1", 8, true, 10}, {3, "1", 8, true, 10}};
    if (fahrenheit) {
        p.TempUnit = 2;
        p.Evap = 14;
        p.Cond = 104;
    }
    p.Drop = drop;
    const QString project = folder.file(QStringLiteral("DROP.DVF"));
    QVERIFY(WriteSectionFile(project, workRecords(p)));
    const Run r = runCalc(folder, {project});
    if (said.isEmpty()) {
        // Taken: whatever the sizing makes of so small a drop, the field is not refused.
        QVERIFY2(!r.err.contains(QStringLiteral("field DesignDrop")), qPrintable(r.err));
        QVERIFY2(r.exitCode != 1, qPrintable(r.err));
        return;
    }
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("The project cannot be calculated: SUCTION section 1/COM, field DesignDrop: ")
                            + said + QLatin1Char('.')),
             qPrintable(r.err));
}

// The names of the data reach the terminal with every control character escaped, line breaks
// included, on standard output and standard error, and with their letters as they are: a
// refrigerant named with a screen-clearing escape and a line break in it, and a tube system
// titled with line breaks.
void TestDuvalonCalc::lineBreaksAndCaseOfNamesInMessages()
{
    TempProgramFolder folder;
    // Seven characters, all the record holds.
    const QString refrigerant = QStringLiteral("\x1B[2J\r\nr");
    const QString shownRefrigerant = QStringLiteral("\\x1B[2J\\x0D\\x0Ar");
    Project p;
    p.Refrigerant = refrigerant;
    p.Suction = {{1, "COM", 0, false, 20}, {2, "1", 8, true, 10}, {3, "1", 8, true, 10}};
    QVERIFY(writeRunFolder(folder, p));
    // No viscosities of that refrigerant: the run says so on standard error, naming it.
    QVERIFY(QFile::remove(folder.file(QStringLiteral("Viscosity.csv"))));
    QVERIFY(folder.write(QStringLiteral("Viscosity.csv"), straightViscosity(QStringLiteral("R-22"))));
    const QString project = folder.file(QStringLiteral("NAMES.DVF"));
    QVERIFY(WriteSectionFile(project, workRecords(p)));
    Run r = runCalc(folder, {project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("duvalon-calc: No viscosity data for refrigerant ") + shownRefrigerant
                            + QStringLiteral(": typical values are used for the friction factor.\n")),
             qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("duvalon-calc: \"") + shownRefrigerant
                            + QStringLiteral("\" has no oil-return table: ")),
             qPrintable(r.err));
    QVERIFY(r.out.startsWith(QStringLiteral("Line\tSection")));

    // No table holds it: the refusal on standard error names it.
    QVERIFY(QFile::remove(folder.file(QStringLiteral("R0001.TBL"))));
    r = runCalc(folder, {project});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("holds the refrigerant \"") + shownRefrigerant + QLatin1Char('"')),
             qPrintable(r.err));

    // A tube system titled over three lines, which no table holds.
    QVector<SectionRecord> recs = workRecords(p);
    for (SectionRecord& rec : recs)
        rec.PipeType = QStringLiteral("Copper\r\nType L\rby Hand");
    QVERIFY(WriteSectionFile(project, recs));
    r = runCalc(folder, {project});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("\"Copper\\x0D\\x0AType L\\x0Dby Hand\"")), qPrintable(r.err));
    // One line of standard error for the one refusal.
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    for (const QString& output : {r.out, r.err})
        for (QChar c : output)
            QVERIFY2(c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t'),
                     qPrintable(QStringLiteral("control character %1").arg(int(c.unicode()))));
}

// The sample (R-404A, -10/+40 °C, a partial load at -15/+35 °C) at design drops given in °C
// and the same drops given in °F: one judgement in both scales. At 0.13 K (0.234 °F) every
// route is held; at 0.019 K (0.0342 °F) the riser of air cooler 3/1 alone loses more, and the
// refusal gives the same excess in both scales (to the digits shown).
void TestDuvalonCalc::aRouteJustOverTheDropIsJudgedInKelvin()
{
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    const QRegularExpression excess(QStringLiteral("exceeds the design drop by ([0-9.]+) \\[ °([CF]) \\]"));
    for (const double kelvin : {0.13, 0.019}) {
        int exits[2] = {-1, -1};
        double over[2] = {-1, -1};
        for (const bool fahrenheit : {false, true}) {
            QVector<SectionRecord> recs;
            QVERIFY(ReadSectionFile(kData + QStringLiteral("sample404a.dvf"), recs));
            for (SectionRecord& r : recs) {
                QCOMPARE(r.MinEvapTemp, -15.0f);
                if (fahrenheit) {
                    r.GradEv = r.GradCon = r.GradDrop = 2;
                    r.EvapTemp = 14;
                    r.CondTemp = 104;
                    r.MinEvapTemp = 5;
                    r.MinCondTemp = 95;
                }
                r.DesignDrop = float(fahrenheit ? kelvin * 1.8 : kelvin);
            }
            const QString project = folder.file(QStringLiteral("OVER.DVF"));
            QVERIFY(WriteSectionFile(project, recs));
            const Run r = runCalc(folder, {project});
            exits[fahrenheit] = r.exitCode;
            const QRegularExpressionMatch m = excess.match(r.err);
            if (m.hasMatch()) {
                QCOMPARE(m.captured(2), fahrenheit ? QStringLiteral("F") : QStringLiteral("C"));
                over[fahrenheit] = m.captured(1).toDouble() / (fahrenheit ? 1.8 : 1.0);
            }
        }
        QCOMPARE(exits[0], exits[1]);
        QCOMPARE(exits[0], kelvin > 0.1 ? 0 : 4);
        if (exits[0] == 4) {
            QVERIFY(over[0] > 0 && over[1] > 0);
            QVERIFY2(std::abs(over[0] - over[1]) <= 0.0006, qPrintable(QStringLiteral("%1 K against %2 K").arg(over[0]).arg(over[1])));
        }
    }
}

// Air coolers on a floor above their header (an R-22 plant in °F and RT, its air coolers'
// sections rising their whole length), sized without a partial load and with one of 11.2 % and
// of 12 RT. A section that is all riser (10/2: no run, no fittings) shows the wider tube of the
// pair it rises as at the partial load (the pair is the whole section), in the table and the
// saved project; a section with a fitting of its own (9/3, a bend at its foot in its own tube)
// keeps its full-load tube, as wide as its pair, and so does every section with a run.
void TestDuvalonCalc::anAllRiserSectionShowsItsPairAtThePartialLoad()
{
    TempProgramFolder folder;
    QVERIFY2(CopyShippedTables(folder), "the shipped tables are not built");
    const QString project = kData + QStringLiteral("allriserpartial.dvf");
    QVector<SectionRecord> recs;
    QVERIFY(ReadSectionFile(project, recs));
    QVERIFY(recs.first().MinCapacity > 0);
    // The suction sections that are all riser.
    QSet<QString> allRiser;
    for (const SectionRecord& r : recs) {
        const bool fittings = r.Corners90 || r.Corners45 || r.ElbowsRadiusL || r.ElbowsRadiusM || r.TeeOnRun
            || r.TeeOnRun12 || r.TeeOnRun14 || r.TeeThrough || r.GlobeValve || r.CheckValve || r.Othermm || r.OtherEquim;
        if (r.LineName.trimmed() == QLatin1String("SUCTION") && r.AeroCooler && r.RiserLength > 0
            && r.RiserLength >= r.Length && !fittings)
            allRiser << r.SectionName.trimmed();
    }
    QCOMPARE(allRiser, QSet<QString>({QStringLiteral("10/2")}));
    const auto withPartialLoad = [&](const QString& name, float minCapacity) {
        QVector<SectionRecord> changed = recs;
        for (SectionRecord& r : changed)
            r.MinCapacity = minCapacity;
        const QString file = folder.file(name);
        return WriteSectionFile(file, changed) ? file : QString();
    };
    const QString fullLoad = withPartialLoad(QStringLiteral("FULL.DVF"), 0);
    const QString twelve = withPartialLoad(QStringLiteral("TWELVE.DVF"), 12);
    QVERIFY(!fullLoad.isEmpty() && !twelve.isEmpty());
    const QString saved = folder.file(QStringLiteral("SAVED.DVF"));
    const Run full = runCalc(folder, {fullLoad});
    QVERIFY2(full.exitCode == 0, qPrintable(full.err));
    // The suction rows by section: tube, riser, second riser.
    const auto suctionRows = [](const QString& out) {
        QMap<QString, QStringList> rows;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() >= 10 && f[0] == QLatin1String("SUCTION"))
                rows.insert(f[1], {f[3], f[7], f[9]});
        }
        return rows;
    };
    // A copper size in inches ("2 1/8"); 0 for none.
    const auto inches = [](const QString& size) {
        double v = 0;
        for (const QString& part : size.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList f = part.split(QLatin1Char('/'));
            v += f.size() == 2 ? f[0].toDouble() / f[1].toDouble() : f[0].toDouble();
        }
        return v;
    };
    const QMap<QString, QStringList> without = suctionRows(full.out);
    struct Case {
        QString file;
        QStringList tenTwo, nineThree; // tube, riser, second riser
    };
    const Case cases[] = {
        {project, {"2 1/8", "1 1/8", "2 1/8"}, {"1 5/8", "1 1/8", "1 3/8"}},
        {twelve, {"2 1/8", "1 5/8", "2 1/8"}, {"1 5/8", "1 3/8", "1 1/8"}},
    };
    for (const Case& c : cases) {
        const Run partial = runCalc(folder, {c.file, QStringLiteral("--save"), saved});
        QVERIFY2(partial.exitCode == 0, qPrintable(partial.err));
        const QMap<QString, QStringList> withPartial = suctionRows(partial.out);
        QCOMPARE(withPartial.keys(), without.keys());
        QCOMPARE(withPartial.value(QStringLiteral("10/2")), c.tenTwo);
        QCOMPARE(withPartial.value(QStringLiteral("9/3")), c.nineThree);
        for (auto it = withPartial.cbegin(); it != withPartial.cend(); ++it) {
            const QString where = it.key() + QStringLiteral(": ") + it.value().join(QLatin1Char('|'))
                + QStringLiteral(" against ") + without.value(it.key()).join(QLatin1Char('|'));
            const double widerRiser = std::max(inches(it.value()[1]), inches(it.value()[2]));
            if (allRiser.contains(it.key()))
                QVERIFY2(inches(it.value()[0]) == widerRiser, qPrintable(where));
            else
                QVERIFY2(inches(it.value()[0]) >= inches(without.value(it.key())[0]) && inches(it.value()[0]) >= widerRiser,
                         qPrintable(where));
        }
        QVector<SectionRecord> sized;
        QVERIFY(ReadSectionFile(saved, sized));
        bool found = false;
        for (const SectionRecord& r : sized)
            if (r.LineName.trimmed().compare(QLatin1String("SUCTION"), Qt::CaseInsensitive) == 0
                && r.SectionName.trimmed() == QLatin1String("10/2")) {
                QCOMPARE(r.NomiDiameter.trimmed(), c.tenTwo.first());
                found = true;
            }
        QVERIFY(found);
    }
}

DUVALON_ENGINE_TEST_MAIN(TestDuvalonCalc)
#include "test_duvalon_calc.moc"
