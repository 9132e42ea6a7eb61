// The calculation run end to end: what the user sees, a network worked out by hand, the
// stops of the run, and the sizing order and units that must not change the results.

#include "enginefixtures.h"

#include "engine/calculate.h"
#include "engine/conversions.h"
#include "engine/engineui.h"
#include "engine/sizing.h"
#include "project/sectionfile.h"

#include <QFile>
#include <QtTest>

using namespace enginefx;

namespace {

QVector<SectionRecord> readWork(const TempProgramFolder& folder)
{
    // The read's result is not checked; callers check the size and contents of what comes back.
    QVector<SectionRecord> recs;
    ReadSectionFile(folder.file("PRNFILE.TMP"), recs);
    return recs;
}

// The small network of tests/data/engine/handcalc.py.
Project handNetwork()
{
    Project p;
    Section s1{1, "COM", 0, false, 20};
    Section s2{2, "1", 10, true, 10};
    // Two 90° corners on air cooler 2 raise its pressure drop above that of a bare section.
    s2.Corners90 = 2;
    Section s3{3, "1", 5, true, 15};
    p.Suction = {s1, s2, s3};
    // Liquid section 1 feeds "REC", where suction section 1 feeds "COM".
    Section l1{1, "REC", 0, false, 20};
    l1.GlobeValve = 1;
    Section l2{2, "1", 10, true, 10};
    Section l3{3, "1", 5, true, 15};
    // A 3 m riser on liquid section 3; handComputedNetwork expects it sized with the section's own
    // tube.
    l3.Riser = 3;
    p.Liquid = {l1, l2, l3};
    p.DischargeLength = 5;
    return p;
}

bool close(double actual, double expected, double tolerance = 2e-5)
{
    // Relative tolerance above 1, absolute below: for 8932.072 the allowed gap is 2e-5 × 8932.072
    // ≈ 0.18, for 0.3 it is 2e-5.
    return qAbs(actual - expected) <= tolerance * qMax(1.0, qAbs(expected));
}

// On failure the message names the expression and prints both values with nine significant digits.
#define QCLOSE(actual, expected)                                                                              \
    QVERIFY2(close((actual), (expected)),                                                                     \
             qPrintable(QStringLiteral("%1 is %2, expected %3").arg(QLatin1String(#actual)).arg(double(actual), 0, \
                                                                                                  'g', 9).arg(double(expected), 0, 'g', 9)))

} // namespace

class TestCalculate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void faultyNetworkShowsTheErrorList();
    void handComputedNetwork();
    void fahrenheitProjectGivesTheSameSizes();
    void sameResultsWithAndWithoutTheKwConversion();
    void noTubeLargeEnough();
    void unequalFiveSectionNetwork();
    void sectionsNumberedBelowTheirFeeders();
    void missingTubeTableEndsTheRun();
    void damagedOrEmptyWorkFile();
    void oneSectionProject();
    void staleSideFilesAreEmptiedFirst();
    void sectionsOutOfOrderAreRefused();
};

void TestCalculate::faultyNetworkShowsTheErrorList()
{
    TempProgramFolder folder;
    MessageCapture messages;
    Project p;
    // The first fault row of networkFaults_data: sections 1 and 2 each fed by one section only.
    p.Suction = {{1, "COM"}, {2, "1"}, {3, "2", 5, true}};
    QVector<SectionRecord> work = workRecords(p);
    for (SectionRecord& r : work) {
        r.NomiDiameter = QStringLiteral("7/8");   // results of an earlier run
        r.Velocity = 9;
        r.KryonWeight = 100;
        r.TOTALKRYONWEIGHT = 700;
    }
    QVERIFY(writeProgramFolder(folder, p));
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));

    // Runs twice on the same folder: the second run must list only its own two faults, not the
    // first run's as well.
    for (int run = 0; run < 2; ++run) {
        ProjectState st = stateFor(p);
        st.CalcState = -1;
        HeadlessEngineUi ui;
        CalculateNetwork(st, ui);
        QCOMPARE(st.StatusCode, qint16(-300));
        // The error list is shown once per run and holds the check's 60-character lines.
        QCOMPARE(ui.ErrorListsShown, 1);
        QCOMPARE(ui.Beeps, 5);
        QCOMPARE(ui.ErrorLines.size(), 2); // each run lists its own faults once
        QCOMPARE(ui.ErrorLines[0], QStringLiteral(" Section No : 1 < feeds > ONLY ONE Section ! ").leftJustified(60));
        QVERIFY(!ui.WaitLabelsVisible);
        // ERRFILE.@@@ is removed after its lines are shown.
        QVERIFY(!QFile::exists(folder.file("ERRFILE.@@@")));
        QCOMPARE(st.CalcState, qint16(-1));
        // Results of the earlier run are cleared from every record, although this run stops before
        // sizing.
        for (const SectionRecord& r : readWork(folder)) {
            QVERIFY(r.NomiDiameter.trimmed().isEmpty());
            QCOMPARE(r.Velocity, 0.0f);
            QCOMPARE(r.KryonWeight, 0.0f);
            QCOMPARE(r.TOTALKRYONWEIGHT, 0.0f);
        }
    }
}

void TestCalculate::handComputedNetwork()
{
    TempProgramFolder folder;
    MessageCapture messages;
    const Project p = handNetwork();
    QVERIFY(writeProgramFolder(folder, p));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(0));
    QVERIFY(ui.Messages.isEmpty());
    QCOMPARE(st.CalcState, qint16(10));
    QVERIFY(st.allResultsFlagsSet());
    QVERIFY(!ui.WaitLabelsVisible);
    QVERIFY(ui.ResultsButtonVisible);

    // Values worked out in tests/data/engine/handcalc.py.
    struct Expected {
        float capacity, massFlow, volumeFlow;
        const char* tube;
        float velocity, presDrop, avaiTemp, charge;
    };
    const Expected expected[] = {
        {15, 5.80216646f, 69.6259995f, "2 1/8", 9.85f, 1.46511507f, 0.853488505f, 196.349548f},
        {10, 3.86811113f, 46.4173355f, "1 3/8", 16.03f, 3.28685975f, 0.524802506f, 40.2123871f},
        {5, 1.93405557f, 23.2086678f, "1 3/8", 8.02f, 1.2905277f, 0.724435687f, 60.3185806f},
        {15, 0.0f, 23.8717709f, "1 3/8", 8.25f, 1.14252853f, 0.885747135f, 58.6430664f},
        {15, 5.80216646f, 0.334740371f, "7/8", 0.3f, 1.10055816f, 13.8536615f, 6534.5127f},
        {10, 3.86811113f, 0.223160252f, "1/2", 0.79f, 6.50751543f, 7.34614658f, 816.814087f},
        {5, 1.93405557f, 0.111580126f, "1/2", 0.39f, 2.8139801f, 43.8989296f, 1225.22119f},
    };
    // Density and viscosity of each line's state: suction vapour at -10 °C (5 kg/m³,
    // 9.5 µPa·s), discharge 5 × DischargeRatio with vapour at 40 °C (12 µPa·s), liquid at
    // 40 °C (1040 kg/m³, 120 µPa·s).
    const double rhoMu[][2] = {{5, 9.5}, {5, 9.5}, {5, 9.5}, {5 * 2.91666675, 12}, {1040, 120}, {1040, 120}, {1040, 120}};
    const QVector<SectionRecord> w = readWork(folder);
    QCOMPARE(w.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const Expected& e = expected[i];
        QCLOSE(w[i].Capacity, e.capacity);
        QCLOSE(w[i].MassFlow, e.massFlow);
        QCLOSE(w[i].VolumeFlow, e.volumeFlow);
        QCOMPARE(w[i].NomiDiameter.trimmed(), QLatin1String(e.tube));
        QCLOSE(w[i].Velocity, e.velocity);
        QCLOSE(w[i].PresDrop, e.presDrop);
        QCLOSE(w[i].AvaiTemp, e.avaiTemp);
        QCLOSE(w[i].KryonWeight, e.charge);
        // The Reynolds number of the velocity as it is (the one stored is rounded to 0.01 m/s).
        const double d = w[i].Indiameter / 1000.0, v = 4 * e.volumeFlow / (d * d) / 3.141592654 / 3600;
        // Re = ρ v d / μ, with μ turned from µPa·s into Pa·s by the factor 1e-6.
        QCLOSE(w[i].Reynolds, rhoMu[i][0] * v * d / (rhoMu[i][1] * 1e-6));
        // A loose bound on the friction factor, since it has no hand value of its own here.
        QVERIFY(w[i].LamdaCoef > 0.01f && w[i].LamdaCoef < 0.06f);
    }
    // The liquid riser has the section's tube.
    QCOMPARE(w[6].RiserNomiDiameter.trimmed(), QStringLiteral("1/2"));
    QCOMPARE(w[6].RiserInDiameter, 10.0f);
    // The discharge record has no riser, so its riser tube stays blank.
    QCOMPARE(w[4].RiserNomiDiameter.trimmed(), QString());

    QCLOSE(st.DischargeRatio, 2.91666675f);
    QCLOSE(st.NetworkPresDrop, 7.60807371f);
    QCLOSE(st.NetworkSubCooling, 3.511f);
    QCLOSE(st.NetworkPenalty, 0.475197494f);
    QCLOSE(st.NetworkWeight, 8932.072f);
    // Every record carries the same network totals.
    for (const SectionRecord& r : w) {
        QCLOSE(r.TOTALKRYONWEIGHT, 8932.072f);
        QCLOSE(r.SubCooling, 3.511f);
        QCLOSE(r.TotalPenalty, 0.475197494f);
        QCLOSE(r.TotalPresDrop, 7.60807371f);
    }
    // The working files of the run are gone, the project file of the run stays.
    for (const char* name : {"DATAFILE.SDR", "DATAFILE.LDX", "INDEXFL.@@@", "ERRFILE.@@@", "CALCFILE", "ROADS.@@@"})
        QVERIFY2(!QFile::exists(folder.file(QLatin1String(name))), name);
    QVERIFY(QFile::exists(folder.file("DATAFILE.IDR")));
    QCOMPARE(st.DataModified, qint16(-1));
}

void TestCalculate::fahrenheitProjectGivesTheSameSizes()
{
    // 14 °F = −10 °C, 104 °F = 40 °C, a drop of 1.8 °F = 1 K.
    TempProgramFolder folder;
    MessageCapture messages;
    Project p = handNetwork();
    // TempUnit 2 gives the temperatures below in °F.
    p.TempUnit = 2;
    p.Evap = 14;
    p.Cond = 104;
    p.Drop = 1.8f;
    QVERIFY(writeProgramFolder(folder, p));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(0));
    // The user's values are back after the run, and in every record.
    QCOMPARE(st.EvapTemperature, 14.0f);
    QCOMPARE(st.CondTemperature, 104.0f);
    QCOMPARE(st.DesignTempDrop, 1.8f);
    const QVector<SectionRecord> w = readWork(folder);
    const char* tubes[] = {"2 1/8", "1 3/8", "1 3/8", "1 3/8", "7/8", "1/2", "1/2"};
    const float velocities[] = {9.85f, 16.03f, 8.02f, 8.25f, 0.3f, 0.79f, 0.39f};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(w[i].NomiDiameter.trimmed(), QLatin1String(tubes[i]));
        QCLOSE(w[i].Velocity, velocities[i]);
        // Every record is stamped with the user's °F values.
        QCOMPARE(w[i].EvapTemp, 14.0f);
        QCOMPARE(w[i].CondTemp, 104.0f);
    }
    QCLOSE(w[0].AvaiTemp, 0.853488505f);         // kelvin
    QCLOSE(st.NetworkPenalty, 0.475197494f);     // kelvin, not converted twice
    // A temperature difference is scaled by 9/5 only: 3.511 K × 1.8 = 6.3198 °F.
    QCLOSE(st.NetworkSubCooling, 3.511f * 9 / 5); // a difference in °F
}

void TestCalculate::sameResultsWithAndWithoutTheKwConversion()
{
    // Runs the hand network in RT with every entered capacity divided by 3.5, either plain or
    // inside ConvertCapacitiesToKw and ConvertCapacitiesBack.
    auto run = [](bool wrap, QVector<SectionRecord>& out, ProjectState& st) {
        TempProgramFolder folder;
        MessageCapture messages;
        Project p = handNetwork();
        p.CapacityUnit = 1; // RT
        for (Section& s : p.Suction)
            s.Capacity /= 3.5f;
        for (Section& s : p.Liquid)
            s.Capacity /= 3.5f;
        QVERIFY(writeProgramFolder(folder, p));
        st = stateFor(p);
        HeadlessEngineUi ui;
        if (wrap)
            QVERIFY(ConvertCapacitiesToKw(st));
        CalculateNetwork(st, ui);
        if (wrap)
            QVERIFY(ConvertCapacitiesBack(st));
        QCOMPARE(st.StatusCode, qint16(0));
        // Both ways leave the capacity unit at 1.
        QCOMPARE(st.CapacityUnit, qint16(1));
        out = readWork(folder);
    };
    QVector<SectionRecord> plain, wrapped;
    ProjectState a, b;
    run(false, plain, a);
    run(true, wrapped, b);
    QCOMPARE(plain.size(), wrapped.size());
    // Sizes, flows and drops must match exactly; capacities only closely, since the wrapped run
    // converts them there and back.
    for (int i = 0; i < plain.size(); ++i) {
        QCOMPARE(plain[i].NomiDiameter, wrapped[i].NomiDiameter);
        QCOMPARE(plain[i].Velocity, wrapped[i].Velocity);
        QCOMPARE(plain[i].PresDrop, wrapped[i].PresDrop);
        QCOMPARE(plain[i].AvaiTemp, wrapped[i].AvaiTemp);
        QCOMPARE(plain[i].MassFlow, wrapped[i].MassFlow);
        QCOMPARE(plain[i].RiserNomiDiameter, wrapped[i].RiserNomiDiameter);
        QCOMPARE(plain[i].UnitsC, qint16(1));
        QCLOSE(plain[i].Capacity, wrapped[i].Capacity);
    }
    // Capacities stay in RT in the work file: section 1 carries both air coolers.
    QCLOSE(plain[0].Capacity, 15.0 / 3.5);
    QCOMPARE(plain[1].Capacity, 10.0f / 3.5f);
    QCOMPARE(a.NetworkWeight, b.NetworkWeight);
}

void TestCalculate::noTubeLargeEnough()
{
    TempProgramFolder folder;
    MessageCapture messages;
    Project p = handNetwork();
    for (Section& s : p.Suction)
        s.Capacity *= 100; // 1500 kW through 2 1/8 at most
    QVERIFY(writeProgramFolder(folder, p));
    QVector<SectionRecord> work = workRecords(p);
    for (SectionRecord& r : work)
        r.NomiDiameter = QStringLiteral("7/8");
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));
    ProjectState st = stateFor(p);
    // CalcState and DataModified are set first, to show that a run stopped this way leaves them as
    // they were.
    st.CalcState = -1;
    st.DataModified = 0;
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(-1951));
    QVERIFY(ui.WaitLabelsVisible);
    QVERIFY(ui.Messages.isEmpty());
    QCOMPARE(st.CalcState, qint16(-1));
    QVERIFY(!st.allResultsFlagsSet());
    QCOMPARE(st.DataModified, qint16(0));
    // The evaporating temperature is back at the project's value after the stop.
    QCOMPARE(st.EvapTemperature, -10.0f);
    // The old "7/8" tubes are cleared from the work file.
    for (const SectionRecord& r : readWork(folder))
        QVERIFY(r.NomiDiameter.trimmed().isEmpty());
    // Discharge and liquid lines are left unsized.
    QVector<CalcRecord> ddr;
    // The staged discharge file is still in the folder and its record has no tube.
    QVERIFY(ReadCalcFile(folder.file("DATAFILE.DDR"), ddr));
    QVERIFY(ddr[0].NomiDiameter.trimmed().isEmpty());
}

void TestCalculate::unequalFiveSectionNetwork()
{
    TempProgramFolder folder;
    MessageCapture messages;
    Project p;
    p.Suction = {{1, "COM", 0, false, 20}, {2, "1", 0, false, 12}, {3, "1", 8, true, 9}, {4, "2", 6, true, 7},
                 {5, "2", 5, true, 6}};
    QVERIFY(writeProgramFolder(folder, p));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(0));
    const QVector<SectionRecord> w = readWork(folder);
    // Air coolers 3, 4 and 5 carry 8, 6 and 5; section 2 carries 6 + 5 = 11; section 1 carries 8 +
    // 11 = 19.
    const float carried[] = {19, 11, 8, 6, 5};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(w[i].Capacity, carried[i]);       // suction
        // The liquid twin sits at index 6 + i: five suction records and the discharge record come
        // first.
        QCOMPARE(w[6 + i].Capacity, carried[i]);   // liquid twin
        QVERIFY(!w[i].NomiDiameter.trimmed().isEmpty());
        QVERIFY(!w[6 + i].NomiDiameter.trimmed().isEmpty());
    }
    // The discharge record at index 5 carries the whole 19.
    QCOMPARE(w[5].Capacity, 19.0f);
}

void TestCalculate::sectionsNumberedBelowTheirFeeders()
{
    // Outward: 1/COM, 2/1, 3/2 feed each other; air coolers 4/3, 5/3, 6/2, 7/1.
    // Inward: the same plant with sections 2 and 3 swapped: 2 feeds 3, which feeds 1.
    const QVector<Section> outward = {{1, "COM", 0, false, 20}, {2, "1", 0, false, 12}, {3, "2", 0, false, 8},
                                      {4, "3", 3, true, 6},     {5, "3", 4, true, 7},    {6, "2", 5, true, 9},
                                      {7, "1", 6, true, 11}};
    const QVector<Section> inward = {{1, "COM", 0, false, 20}, {2, "3", 0, false, 8}, {3, "1", 0, false, 12},
                                     {4, "2", 3, true, 6},     {5, "2", 4, true, 7},  {6, "3", 5, true, 9},
                                     {7, "1", 6, true, 11}};
    auto run = [](const QVector<Section>& sections) {
        TempProgramFolder folder;
        MessageCapture messages;
        Project p;
        p.Suction = sections;
        writeProgramFolder(folder, p);
        ProjectState st = stateFor(p);
        HeadlessEngineUi ui;
        CalculateNetwork(st, ui);
        QVector<SectionRecord> w = readWork(folder);
        // A blank record added at the end carries the status code in PresDrop, so the lambda
        // returns both in one vector.
        w.append(SectionRecord::blank());
        w.last().PresDrop = st.StatusCode;
        return w;
    };
    const QVector<SectionRecord> a = run(outward);
    const QVector<SectionRecord> b = run(inward);
    QCOMPARE(a.last().PresDrop, 0.0f);
    QCOMPARE(b.last().PresDrop, 0.0f);
    // Outward section 2 is inward record 3 and outward section 3 is inward record 2; all others
    // keep their place.
    const int map[] = {0, 2, 1, 3, 4, 5, 6}; // inward record of each outward section
    // Seven suction records and one discharge record come before the liquid records at 8.
    for (int line : {0, 8}) {                // suction records, liquid records
        for (int i = 0; i < 7; ++i) {
            const SectionRecord& x = a[line + i];
            const SectionRecord& y = b[line + map[i]];
            QCOMPARE(y.Capacity, x.Capacity);
            QCOMPARE(y.NomiDiameter, x.NomiDiameter);
            QCOMPARE(y.Velocity, x.Velocity);
            QCOMPARE(y.PresDrop, x.PresDrop);
            QCOMPARE(y.AvaiTemp, x.AvaiTemp);
            QVERIFY(x.AvaiTemp > 0);
        }
    }
}

void TestCalculate::missingTubeTableEndsTheRun()
{
    TempProgramFolder folder;
    MessageCapture messages;
    Project p = handNetwork();
    p.TempUnit = 2;
    p.Evap = 14;
    p.Cond = 104;
    p.Drop = 1.8f;
    QVERIFY(writeProgramFolder(folder, p));
    // Removing the tube table makes the run stop while the temperatures are still converted to °C.
    QVERIFY(QFile::remove(folder.file("0001.RPT")));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(-1));
    QCOMPARE(ui.Messages.size(), 1);
    // The single message names the missing file.
    QVERIFY2(ui.Messages[0].contains(QStringLiteral("0001.RPT")), qPrintable(ui.Messages[0]));
    QVERIFY(!ui.WaitLabelsVisible);
    // The user's °F value is handed back even after the early stop.
    QCOMPARE(st.EvapTemperature, 14.0f);
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes()[0].style, 16);
}

void TestCalculate::damagedOrEmptyWorkFile()
{
    TempProgramFolder folder;
    MessageCapture messages;
    Project p = handNetwork();
    QVERIFY(writeProgramFolder(folder, p));
    // A file of blanks with a length the reader refuses.
    QByteArray damaged(470 * 7 + 3, ' ');
    QVERIFY(folder.write(QStringLiteral("PRNFILE.TMP"), damaged));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(-1));
    QCOMPARE(ui.Messages.size(), 1);
    QVERIFY(ui.Messages[0].contains(QStringLiteral("PRNFILE.TMP")));
    QFile f(folder.file(QStringLiteral("PRNFILE.TMP")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The run must not rewrite the damaged file.
    QCOMPARE(f.readAll(), damaged); // left as it was
    f.close();

    // No work file at all: nothing to size, and the list says so.
    QVERIFY(QFile::remove(folder.file(QStringLiteral("PRNFILE.TMP"))));
    HeadlessEngineUi ui2;
    // StatusCode is cleared so the -300 below comes from this run.
    st.StatusCode = 0;
    CalculateNetwork(st, ui2);
    QCOMPARE(st.StatusCode, qint16(-300));
    QCOMPARE(ui2.ErrorLines,
             QStringList{QStringLiteral(" There are NO Suction Sections in the Network ! ").leftJustified(60)});
}

void TestCalculate::oneSectionProject()
{
    TempProgramFolder folder;
    MessageCapture messages;
    Project p;
    p.Refrigerant = QStringLiteral("R-TEST"); // no oil-return table: the riser stays unsized
    Section only{1, "COM", 12, true, 25};
    only.Riser = 3;
    p.Suction = {only};
    QVERIFY(writeProgramFolder(folder, p));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QVERIFY2(st.StatusCode == 0, qPrintable(ui.Messages.join(QLatin1Char('\n'))));
    QCOMPARE(ui.ErrorListsShown, 0);
    const QVector<SectionRecord> w = readWork(folder);
    // One record each for the suction, discharge and liquid lines.
    QCOMPARE(w.size(), 3);
    for (const SectionRecord& r : w) {
        QVERIFY(!r.NomiDiameter.trimmed().isEmpty());
        // Every record carries the single section's 12.
        QCOMPARE(r.Capacity, 12.0f);
        QVERIFY(r.AvaiTemp > 0);
    }
}

void TestCalculate::staleSideFilesAreEmptiedFirst()
{
    // Files left by an interrupted earlier run: an error list of a network since corrected,
    // routes and air-cooler lists of another network.
    TempProgramFolder folder;
    MessageCapture messages;
    const Project p = handNetwork();
    QVERIFY(writeProgramFolder(folder, p));
    // Each stale file is given contents that would show up in the results or the error list if it
    // were read.
    QVERIFY(folder.write(QStringLiteral("ERRFILE.@@@"), "\" Section No : 9 < feeds > ONLY ONE Section ! \"\r\n"));
    QVERIFY(folder.write(QStringLiteral("ROADS.@@@"), "\"-7-4-1-\"\r\n"));
    QVERIFY(folder.write(QStringLiteral("TMP.@@@"), QByteArray(140 * 5, '\x01')));
    QVERIFY(folder.write(QStringLiteral("FEEDERS.1"), QByteArray(20 * 9, '\x01')));
    QVERIFY(folder.write(QStringLiteral("COOLERS.1"), QByteArray(20 * 9, '\x01')));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(0));
    QCOMPARE(ui.ErrorListsShown, 0);
    // All are removed, and no stale error list is shown.
    for (const char* name : {"ERRFILE.@@@", "ROADS.@@@", "TMP.@@@", "FEEDERS.1", "COOLERS.1"})
        QVERIFY2(!QFile::exists(folder.file(QLatin1String(name))), name);
    // The same results as in a clean folder.
    const QVector<SectionRecord> w = readWork(folder);
    QCOMPARE(w[0].NomiDiameter.trimmed(), QStringLiteral("2 1/8"));
    QCLOSE(st.NetworkPenalty, 0.475197494f);
}

void TestCalculate::sectionsOutOfOrderAreRefused()
{
    // The discharge record between two suction records: the results would go back into the
    // wrong records and mix one section's entered data into another's.
    TempProgramFolder folder;
    MessageCapture messages;
    const Project p = handNetwork();
    QVERIFY(writeProgramFolder(folder, p));
    QVector<SectionRecord> work = workRecords(p);
    // Moves the discharge record to index 1: S1, D, S2, S3, L1, L2, L3.
    work.move(3, 1); // S1, D, S2, S3, L1, L2, L3
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(-300));
    QCOMPARE(ui.ErrorLines,
             QStringList{QStringLiteral(" Sections are NOT in the order Suction, Discharge, Liquid ! ").leftJustified(60)});
    // Every record keeps its own entered data.
    const QVector<SectionRecord> after = readWork(folder);
    QCOMPARE(after.size(), work.size());
    for (int i = 0; i < work.size(); ++i) {
        QCOMPARE(after[i].LineName.trimmed(), work[i].LineName.trimmed());
        QCOMPARE(after[i].SectionName.trimmed(), work[i].SectionName.trimmed());
        QCOMPARE(after[i].Length, work[i].Length);
        QCOMPARE(after[i].Corners90, work[i].Corners90);
    }

    // A record of no line kind is refused the same way.
    work = workRecords(p);
    // A blank line name at index 5 (L2) makes that record of no line kind.
    work[5].LineName = QStringLiteral("         ");
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));
    HeadlessEngineUi ui2;
    st.StatusCode = 0;
    CalculateNetwork(st, ui2);
    QCOMPARE(st.StatusCode, qint16(-300));
    // contains, not equality: the order line only has to be among the faults listed.
    QVERIFY(ui2.ErrorLines.contains(
        QStringLiteral(" Sections are NOT in the order Suction, Discharge, Liquid ! ").leftJustified(60)));
}

QTEST_GUILESS_MAIN(TestCalculate)
#include "test_calculate.moc"
