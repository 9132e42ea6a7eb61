#pragma once
// Small synthetic projects and tables for the calculation tests, written into a
// temporary program folder.

#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/refrigerantrecord.h"
#include "project/sectionfile.h"
#include "project/sectionrecord.h"
#include "project/tuberecord.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <QHash>
#include <QTest>
#include <algorithm>

#include <sys/statvfs.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QVector>

#include <array>

namespace enginefx {

// In the sanitizer build, the long tests of the calculation that include this check every
// third case of each of their tables (the first always, and every test without a table):
// the optimised pass checks every case, and the sanitizers look for faults of memory and
// arithmetic on the roads the sample takes. True where the current case is left out.
inline bool OutsideSanitizerSample()
{
#ifdef DUVALON_SANITIZED_BUILD
    static QHash<QByteArray, int> seen;
    return seen[QByteArray(QTest::currentTestFunction())]++ % 3 != 0;
#else
    return false;
#endif
}

// A refrigerant table from `first` to `last` °C, one row a degree, with straight-line
// properties: AbsPres 300 + 10 t kPa, VapDensity 10 + 0.5 t kg/m³, VapSpecVol its
// inverse, LiqDensity 1200 − 4 t kg/m³, LiqEnthalpy 200 + t, VapEnthalpy 400 + 0.5 t kJ/kg.
inline QVector<RefrigerantRecord> straightRefrigerant(const QString& kind = QStringLiteral("R-404A"), int first = -30,
                                                      int last = 50)
{
    QVector<RefrigerantRecord> rows;
    // Only the rows whose straight lines give a vapour density (above -20 °C): a table with a
    // row no refrigerant can hold is refused when it is read.
    for (int t = std::max(first, -19); t <= last; ++t) {
        RefrigerantRecord r;
        r.TableTitle = QStringLiteral("Synthetic test refrigerant");
        r.RefKind = kind;
        r.RecordID = qint16(rows.size() + 1);
        r.SatTemp = qint16(t);
        r.AbsPres = 300.0f + 10.0f * float(t);
        r.GaugePres = r.AbsPres - 101.325f;
        r.VapDensity = 10.0f + 0.5f * float(t);
        r.VapSpecVol = 1.0f / r.VapDensity;
        r.LiqDensity = 1200.0f - 4.0f * float(t);
        r.LiqSpecVol = 1.0f / r.LiqDensity;
        r.LiqEnthalpy = 200.0f + float(t);
        r.VapEnthalpy = 400.0f + 0.5f * float(t);
        r.LatentHeat = r.VapEnthalpy - r.LiqEnthalpy;
        rows << r;
    }
    return rows;
}

// "Viscosity.csv" for the straight refrigerant: liquid 200 − 2 t, vapour 10 + 0.05 t µPa·s.
inline QByteArray straightViscosity(const QString& kind = QStringLiteral("R-404A"), int first = -30, int last = 50)
{
    QByteArray text = "refrigerant,temperature_c,liquid_uPa_s,vapour_uPa_s\n";
    for (int t = first; t <= last; ++t)
        text += QStringLiteral("%1,%2,%3,%4\n").arg(kind).arg(t).arg(200 - 2 * t).arg(10 + 0.05 * t).toUtf8();
    return text;
}

inline TubeRecord tube(const QString& nominal, float inside)
{
    TubeRecord t;
    t.PipeType = QStringLiteral("Synthetic copper tubes");
    t.Material = QStringLiteral("ΧΑΛΚΟΣ");
    t.NomiDiameter = nominal;
    t.Indiameter = inside;
    t.OutDiameter = inside + 2.0f;
    t.PipeArea = inside * inside * 3.141592654f / 4.0f;
    t.PipeWeight = 0.5f;
    t.Roughness = 0.0015f;
    t.SpecGrav = 8900;
    return t;
}

// Four copper tubes with round bores.
inline QVector<TubeRecord> fourTubes()
{
    return {tube(QStringLiteral("1/2"), 10.0f), tube(QStringLiteral("7/8"), 20.0f), tube(QStringLiteral("1 3/8"), 32.0f),
            tube(QStringLiteral("2 1/8"), 50.0f)};
}

// A row of "COPPER.TBL" (62 bytes): Integer, text 7, size text 5, V1..V12.
inline QByteArray copperRow(const QString& size, const std::array<float, 13>& v)
{
    QByteArray row(62, '\0');
    recordio::putInt(row.data(), 0, 1);
    recordio::putText(row.data(), 2, 7, QStringLiteral("COPPER"));
    recordio::putText(row.data(), 9, 5, size);
    for (int i = 1; i <= 12; ++i)
        recordio::putSingle(row.data(), 14 + 4 * (i - 1), v[i]);
    return row;
}

// "COPPER.TBL" with one row per tube of fourTubes(): 90° bends V6 = 1, 90° elbows
// V8 = 2, tees V10 = 3, globe valves V2 = 10 feet, the same at every size.
inline QByteArray copperTable()
{
    std::array<float, 13> v{};
    v[2] = 10;
    v[6] = 1;
    v[8] = 2;
    v[10] = 3;
    QByteArray data;
    for (const char* size : {"1/2", "7/8", "1 3/8", "2 1/8"})
        data += copperRow(QString::fromLatin1(size), v);
    return data;
}

struct Section {
    int Own = 1;
    QString Link;              // "COM", "REC" or a number
    float Capacity = 0;
    bool AirCooler = false;
    float Length = 10;
    float Riser = 0;
    qint16 Corners90 = 0;
    qint16 GlobeValve = 0;
};

struct Project {
    QString Refrigerant = QStringLiteral("R-404A");
    qint16 PipeFile = 1;
    float Evap = -10;
    float Cond = 40;
    float Drop = 1;
    qint16 CapacityUnit = 3;
    qint16 TempUnit = 1;
    float DischargeLength = 5;
    QVector<Section> Suction;
    QVector<Section> Liquid;   // empty: the suction sections mirrored
};

inline SectionRecord record(const Project& p, const Section& s, const QString& line, int number)
{
    SectionRecord r = SectionRecord::blank();
    r.RecordNumber = qint16(number);
    r.Thema = QStringLiteral("Test project");
    r.LineName = line;
    r.SectionName = MakeSectionName(s.Own, s.Link);
    r.Capacity = s.Capacity;
    r.Length = s.Length;
    r.RiserLength = s.Riser;
    r.Corners90 = s.Corners90;
    r.GlobeValve = s.GlobeValve;
    r.RefKind = p.Refrigerant;
    r.PipeType = QString(); // no system name stored: the project goes by its system number
    r.PipeFileNo = p.PipeFile;
    r.EvapTemp = p.Evap;
    r.CondTemp = p.Cond;
    r.DesignDrop = p.Drop;
    r.UnitsC = p.CapacityUnit;
    r.GradEv = p.TempUnit;
    r.GradCon = p.TempUnit;
    r.GradDrop = p.TempUnit;
    r.AeroCooler = s.AirCooler ? 1 : 0;
    return r;
}

// The work file of the project: suction sections, the discharge section, liquid sections.
inline QVector<SectionRecord> workRecords(const Project& p)
{
    QVector<SectionRecord> recs;
    float total = 0;
    for (const Section& s : p.Suction)
        if (s.AirCooler)
            total += s.Capacity;
    int n = 0;
    for (const Section& s : p.Suction)
        recs << record(p, s, QStringLiteral("SUCTION"), ++n);
    Section d;
    d.Own = 1;
    d.Link = QStringLiteral("COM");
    d.Capacity = total;
    d.Length = p.DischargeLength;
    recs << record(p, d, QStringLiteral("DISCHARGE"), ++n);
    const QVector<Section>& liquid = p.Liquid.isEmpty() ? p.Suction : p.Liquid;
    for (Section s : liquid) {
        if (s.Link == QLatin1String("COM"))
            s.Link = QStringLiteral("REC");
        recs << record(p, s, QStringLiteral("LIQUID"), ++n);
    }
    for (SectionRecord& r : recs)
        r.TotalCapacity = total;
    return recs;
}

// Writes the tables (refrigerant "R0001.TBL", its "Viscosity.csv", tubes "0001.RPT",
// "COPPER.TBL") and the work file.
inline bool writeProgramFolder(const TempProgramFolder& folder, const Project& p,
                               const QVector<TubeRecord>& tubes = fourTubes())
{
    QString err;
    return WriteRefrigerantTable(folder.file(QStringLiteral("R0001.TBL")), straightRefrigerant(p.Refrigerant), &err)
        && WriteTubeTable(folder.file(TubeTableFileName(p.PipeFile)), tubes, &err)
        && folder.write(QStringLiteral("COPPER.TBL"), copperTable())
        && folder.write(QStringLiteral("Viscosity.csv"), straightViscosity(p.Refrigerant))
        && WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), workRecords(p), &err);
}

// The environment duvalon-calc runs in for a test: the program folder, which the test fills
// with the tables it wants (nothing is seeded from the build), and the C locale.
inline QProcessEnvironment calcEnvironment(const TempProgramFolder& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVALON_APP_FOLDER"), folder.path());
    env.insert(QStringLiteral("DUVALON_SHIPPED_FOLDER"), folder.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("DUVALON_MESSAGE_LOG"));
    return env;
}

} // namespace enginefx

namespace enginefx {

// The project state as a load leaves it for the project.
inline ProjectState stateFor(const Project& p)
{
    ProjectState st;
    st.RefrigerantName = p.Refrigerant;
    st.PipeFileNumber = p.PipeFile;
    st.EvapTemperature = p.Evap;
    st.CondTemperature = p.Cond;
    st.DesignTempDrop = p.Drop;
    st.CapacityUnit = p.CapacityUnit;
    st.EvapTempUnit = p.TempUnit;
    st.CondTempUnit = p.TempUnit;
    st.TempDropUnit = p.TempUnit;
    float total = 0;
    for (const Section& s : p.Suction)
        if (s.AirCooler)
            total += s.Capacity;
    st.DesignCapacity = total;
    st.DesignCapacityText = QString::number(total);
    st.TotalCoolerCapacity = total;
    st.SectionCount = qint16(p.Suction.size());
    st.SectionCount2 = st.SectionCount;
    st.DataPresent = -1;
    return st;
}

} // namespace enginefx

namespace enginefx {

// The test's program folders (temporary folders) on a memory file system where there is one:
// every calculation writes its work files through synced saves (fdatasync before the rename),
// and on a disk busy with the other tests of a parallel run each of those waits for the disk, a
// hundred milliseconds and more (engine_test_duvalon_calc: 2 s of work took two minutes). In
// memory they take no time. A TMPDIR given to the test is kept, and so is the disk where the
// memory file system does not let a program be started from it (a test starts one from a
// temporary folder). Called before the first folder is made.
inline void ProgramFoldersInMemory()
{
    struct statvfs fs;
    if (!qEnvironmentVariableIsSet("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable()
        && statvfs("/dev/shm", &fs) == 0 && !(fs.f_flag & ST_NOEXEC))
        qputenv("TMPDIR", "/dev/shm");
}

} // namespace enginefx

// QTEST_GUILESS_MAIN for the engine's tests, their program folders in memory.
#define DUVALON_ENGINE_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char** argv)                                                                             \
    {                                                                                                           \
        enginefx::ProgramFoldersInMemory();                                                                     \
        QCoreApplication app(argc, argv);                                                                       \
        TestObject tc;                                                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                                                              \
        return QTest::qExec(&tc, argc, argv);                                                                   \
    }
