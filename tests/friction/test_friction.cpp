// The friction of the sizing: Churchill's friction factor against Colebrook–White and
// the laminar law, a published chart point and the ammonia mass flow on the shipped
// tables, and a refrigerant without viscosity rows.

#include "enginefixtures.h"

#include "engine/calctables.h"
#include "engine/calculate.h"
#include "engine/enginecontext.h"
#include "engine/engineui.h"
#include "engine/flows.h"
#include "engine/friction.h"
#include "engine/tubeselect.h"
#include "engine/units.h"
#include "engine/viscosity.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace enginefx;

namespace {

const QString kProgramDir = QStringLiteral(DUVALON_PROGRAM_DIR);

// Colebrook–White, 1/√f = −2 log10(ε/(3.7 D) + 2.51/(Re √f)), solved by fixed-point
// iteration until f changes by less than 1e-10.
double colebrook(double re, double rr)
{
    double f = 0.02;
    for (int i = 0; i < 500; ++i) {
        const double next = 1.0 / std::pow(-2.0 * std::log10(rr / 3.7 + 2.51 / (re * std::sqrt(f))), 2);
        if (std::fabs(next - f) < 1e-10)
            return next;
        f = next;
    }
    return f;
}

QByteArray programBytes(const QString& name)
{
    QFile f(kProgramDir + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped tables of one refrigerant and the copper type L tubes.
bool shippedTables(const QString& refrigerantFile, const QString& name, CalcTables& t)
{
    QString error;
    if (!LoadRefrigerantTable(kProgramDir + QLatin1Char('/') + refrigerantFile, t.Refrigerant, &error)
        || !ReadTubeTable(kProgramDir + QStringLiteral("/0001.RPT"), t.Tubes, &error)
        || !LoadFittingsTable(kProgramDir + QStringLiteral("/COPPER.TBL"), false, t.Fittings, &error)
        || !ParseViscosityTable(programBytes(QStringLiteral("Viscosity.csv")), QStringLiteral("Viscosity.csv"), name,
                                t.Viscosity, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    t.TubeFile = QStringLiteral("0001.RPT");
    return !t.Viscosity.typical();
}

// Mass and volume flow of one suction section of `kw` kW, as the run computes them.
bool flowsOf(const CalcTables& t, const QString& name, double kw, double evap, double cond, CalcRecord& suction)
{
    CalcRecord rec;
    rec.RecordNumber = 1;
    rec.SectionName = QStringLiteral("  1/COM");
    rec.LineName = QStringLiteral("SUCTION  ");
    rec.Capacity = float(kw);
    rec.AeroCooler = 1;
    QVector<CalcRecord> sdr = {rec}, ldr = {rec};
    CalcRecord discharge = rec;
    CalcUnits units;
    units.SectionUnit = 3; // kW
    ProjectState st;
    st.RefrigerantName = name;
    st.EvapTemperature = float(evap);
    st.CondTemperature = float(cond);
    if (!ComputeFlows(st, t, units, sdr, ldr, discharge))
        return false;
    suction = sdr[0];
    return true;
}

} // namespace

class TestFriction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void churchillAgainstColebrook_data();
    void churchillAgainstColebrook();
    void laminarFlowIs64OverRe();
    void publishedChartPoint();
    void ammoniaFlowIsTheEnergyBalance();
    void refrigerantWithoutViscosityRows();
    void damagedViscosityTableRefused_data();
    void damagedViscosityTableRefused();
    void noSilentFriction();
    void memoAnswersAsComputed();
};

void TestFriction::churchillAgainstColebrook_data()
{
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("rr");
    QTest::addColumn<double>("tolerance");
    // Within 1 % from Re 1e4 up. Between 4e3 and 1e4 Churchill's turbulent term lies up
    // to 1.7 % (smooth) and 2.0 % (ε/D 1e-3) above Colebrook–White, as published for the
    // equation: 2 % there.
    for (double rr : {0.0, 1e-5, 1e-3}) {
        for (double re : {4e3, 6e3, 1e4, 2e4, 5e4, 1e5, 3e5, 1e6, 3e6, 1e7}) {
            const QByteArray name = QStringLiteral("Re %1, eps/D %2").arg(re).arg(rr).toLatin1();
            QTest::newRow(name.constData()) << re << rr << (re < 1e4 ? 0.02 : 0.01);
        }
    }
}

void TestFriction::churchillAgainstColebrook()
{
    QFETCH(double, re);
    QFETCH(double, rr);
    QFETCH(double, tolerance);
    const double f = ChurchillFrictionFactor(re, rr);
    const double c = colebrook(re, rr);
    QVERIFY2(std::fabs(f / c - 1) < tolerance, qPrintable(QStringLiteral("%1 against %2").arg(f).arg(c)));
}

void TestFriction::laminarFlowIs64OverRe()
{
    for (double re : {10.0, 100.0, 500.0, 1000.0, 1500.0, 1999.0})
        QVERIFY2(std::fabs(ChurchillFrictionFactor(re, 1e-3) * re / 64 - 1) < 2e-3, qPrintable(QString::number(re)));
    // No flow, no friction.
    QCOMPARE(ChurchillFrictionFactor(0, 0), 0.0);
    QCOMPARE(PipeFriction(0, 20, 10, 5, 10, 0.0015).PressureDrop, 0.0);
    // dp = f (L/D) rho v² / 2: laminar, f = 64/Re = 64 mu / (rho v D).
    const FrictionResult lam = PipeFriction(0.1, 10, 2, 1000, 1000, 0);
    QCOMPARE(lam.Reynolds, 1000.0);
    QVERIFY(std::fabs(lam.PressureDrop - 0.064 * 200 * 1000 * 0.01 / 2 / 1000) < 1e-9);
}

void TestFriction::publishedChartPoint()
{
    // The case of a published chart of R-134a line drops: 25 TR = 87.92 kW, evaporating
    // -40 °C (-40 °F), condensing 37.8 °C (100 °F), 30.48 m (100 ft) of 2 5/8" type L, no
    // fittings. Worked out here on the basis the sizing uses, saturated vapour leaving the
    // air cooler (the chart's own 5.5 psi per 100 ft is for vapour at 65 °F there: less flow
    // for the same capacity and a lighter gas, not the same quantity).
    // By hand, shipped R-134a table and viscosity: hV(-40) = 374.003 kJ/kg,
    // hL(37.8) = 251.953 + 0.8 x 1.480 = 253.137 kJ/kg, m = 87.92 / 120.866 = 0.72742 kg/s;
    // rho = 2.7695 kg/m³, mu = 9.269 µPa·s, D = 62.611 mm (A = 3.0788e-3 m²):
    // v = 0.72742 / 2.7695 / 3.0788e-3 = 85.31 m/s, Re = 2.7695 x 85.31 x 0.062611 / 9.269e-6
    // = 1.596e6, eps/D = 0.0015 / 62.611 = 2.4e-5: Churchill f = 0.01148 (Colebrook 0.01145);
    // dp = 0.01148 x (30.48 / 0.062611) x 2.7695 x 85.31² / 2 = 56.3 kPa = 8.17 psi.
    CalcTables t;
    QVERIFY(shippedTables(QStringLiteral("R0002.tbl"), QStringLiteral("R-134a"), t));
    CalcRecord rec;
    QVERIFY(flowsOf(t, QStringLiteral("R-134a"), 87.92, -40, 37.8, rec));
    rec.Length = 30.48f;
    ProjectState st;
    st.EvapTemperature = -40;
    st.CondTemperature = 37.8f;
    const TubeRecord* tube = nullptr;
    for (const TubeRecord& tr : t.Tubes)
        if (tr.NomiDiameter.trimmed() == QLatin1String("2 5/8"))
            tube = &tr;
    QVERIFY(tube);
    TubeTrial trial;
    QString error;
    QVERIFY2(EvaluateTube(1, rec, *tube, st, t, trial, &error), qPrintable(error));
    // The liquid enthalpy at 37.8 °C lies between the rows of 37 and 38 °C, as by hand.
    QVERIFY2(std::fabs(trial.PresDrop / 56.3 - 1) < 0.005, qPrintable(QString::number(trial.PresDrop)));
    QVERIFY(std::fabs(trial.Reynolds / 1.596e6 - 1) < 0.02);
    QVERIFY(std::fabs(trial.LamdaCoef - 0.01148f) < 1e-4);
}

void TestFriction::ammoniaFlowIsTheEnergyBalance()
{
    // R-717, 100 kW at -10 °C / 35 °C: Q / (hV − hL) = 100 / (1450.274 − 365.880) kg/s
    // = 5.533 kg/min (the run's TR factors round it by 0.08 %).
    CalcTables t;
    QVERIFY(shippedTables(QStringLiteral("R0007.tbl"), QStringLiteral("R-717"), t));
    CalcRecord rec;
    QVERIFY(flowsOf(t, QStringLiteral("R-717"), 100, -10, 35, rec));
    QVERIFY2(std::fabs(rec.MassFlow / (100.0 * 60 / (1450.274 - 365.880)) - 1) < 2e-3, qPrintable(QString::number(rec.MassFlow)));
}

void TestFriction::refrigerantWithoutViscosityRows()
{
    // The same network three times: with rows for its refrigerant that hold the typical
    // values, without rows for it, and without the table. The last two take the typical
    // values and say so once.
    Project p;
    p.Suction = {{1, "COM"}, {2, "1", 6, true, 12}, {3, "1", 4, true, 8}};
    auto rowsOf = [](const QString& name, double liquid, double vapour) {
        QByteArray text;
        for (int t = -30; t <= 50; ++t)
            text += QStringLiteral("%1,%2,%3,%4\n").arg(name).arg(t).arg(liquid).arg(vapour).toUtf8();
        return text;
    };
    const QByteArray header = QByteArray(kViscosityHeader) + '\n';
    struct Case {
        QByteArray table;
        QString notice;
    };
    const QString noData =
        QStringLiteral("No viscosity data for refrigerant R-404A: typical values are used for the friction factor.");
    const Case cases[] = {
        {header + rowsOf(QStringLiteral("R-22"), 300, 20) + rowsOf(QStringLiteral("R-404A"), 150, 11), QString()},
        {header + rowsOf(QStringLiteral("R-22"), 300, 20), noData},
        {QByteArray(), noData},
    };
    QVector<SectionRecord> first;
    for (const Case& c : cases) {
        TempProgramFolder folder;
        MessageCapture messages;
        QVERIFY(writeProgramFolder(folder, p));
        if (c.table.isEmpty())
            QVERIFY(QFile::remove(folder.file(QStringLiteral("Viscosity.csv"))));
        else
            QVERIFY(folder.write(QStringLiteral("Viscosity.csv"), c.table));
        ProjectState st = stateFor(p);
        HeadlessEngineUi ui;
        CalculateNetwork(st, ui);
        QCOMPARE(st.StatusCode, qint16(0));
        if (c.notice.isEmpty()) {
            QVERIFY(ui.Messages.isEmpty());
        } else {
            QCOMPARE(ui.Messages.size(), 1);
            QCOMPARE(ui.Notices.size(), 1);
            QVERIFY2(ui.Notices[0].startsWith(c.notice), qPrintable(ui.Notices[0]));
            QVERIFY(ui.Notices[0].endsWith(noData));
        }
        QVector<SectionRecord> w;
        QVERIFY(ReadSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), w));
        if (first.isEmpty()) {
            first = w;
            continue;
        }
        QCOMPARE(w.size(), first.size());
        for (int i = 0; i < w.size(); ++i) {
            QCOMPARE(w[i].NomiDiameter, first[i].NomiDiameter);
            QCOMPARE(w[i].PresDrop, first[i].PresDrop);
            QCOMPARE(w[i].Reynolds, first[i].Reynolds);
        }
    }
}

void TestFriction::damagedViscosityTableRefused_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("message");
    const QString table = QStringLiteral("The table \"Viscosity.csv\", ");
    QTest::newRow("denormal") << QByteArray("R-404A,-30,150,4.9e-324\n")
                              << table + QStringLiteral("row 2, column vapour_uPa_s: 4.940656e-324 is below 1.");
    QTest::newRow("huge") << QByteArray("R-404A,-30,1e300,11\n")
                          << table + QStringLiteral("row 2, column liquid_uPa_s: 1e+300 is above 10000.");
    QTest::newRow("below absolute zero") << QByteArray("R-404A,-1e300,150,11\n")
                                         << table + QStringLiteral("row 2, column temperature_c: -1e+300 is below -273.15.");
    QTest::newRow("far above") << QByteArray("R-404A,1e12,150,11\n")
                               << table + QStringLiteral("row 2, column temperature_c: 1e+12 is above 32767.");
    QTest::newRow("not a number") << QByteArray("R-404A,-30,150,11\nR-404A,-29,abc,11\n")
                                  << table + QStringLiteral("row 3, column liquid_uPa_s: \"abc\" is not a number.");
    QTest::newRow("nan") << QByteArray("R-404A,-30,nan,11\n")
                         << table + QStringLiteral("row 2, column liquid_uPa_s: nan is not a finite number.");
    QTest::newRow("fraction of a degree") << QByteArray("R-404A,-30.5,150,11\n")
                                          << table + QStringLiteral("row 2, column temperature_c: -30.5 is not a whole degree.");
    QTest::newRow("another refrigerant's row") << QByteArray("R-22,-30,0,11\nR-404A,-30,150,11\n")
                                               << table + QStringLiteral("row 2, column liquid_uPa_s: 0 is below 1.");
    QTest::newRow("falling") << QByteArray("R-22,-30,300,11\nR-22,-31,300,11\n")
                             << table + QStringLiteral("row 3, column temperature_c: -31 does not rise above the -30 "
                                                       "of the row of R-22 before it.");
    QTest::newRow("fields") << QByteArray("R-404A,-30,150\n")
                            << table + QStringLiteral("row 2: 3 fields where 4 are expected.");
}

// A damaged viscosity table stops the run with its file, row and column: sizing on with
// typical or absurd values would put wrong friction into every tube.
void TestFriction::damagedViscosityTableRefused()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, message);
    ViscosityTable t;
    QString error;
    QVERIFY(!ParseViscosityTable(QByteArray(kViscosityHeader) + '\n' + rows, QStringLiteral("Viscosity.csv"),
                                 QStringLiteral("R-404A"), t, &error));
    QCOMPARE(error, message);
    QVERIFY(t.typical());

    Project p;
    p.Suction = {{1, "COM"}, {2, "1", 6, true, 12}, {3, "1", 4, true, 8}};
    TempProgramFolder folder;
    MessageCapture messages;
    QVERIFY(writeProgramFolder(folder, p));
    QVERIFY(folder.write(QStringLiteral("Viscosity.csv"), QByteArray(kViscosityHeader) + '\n' + rows));
    ProjectState st = stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(-1));
    QCOMPARE(ui.Messages.size(), 1);
    QVERIFY2(ui.Messages[0].contains(message), qPrintable(ui.Messages[0]));
}

// With flow the friction factor is a positive finite number, or the run stops with the
// values that gave none; without flow the drop is 0.
void TestFriction::noSilentFriction()
{
    struct Case {
        double velocity, bore, density, viscosity;
        bool stops;
    };
    const Case cases[] = {
        {5, 20, 10, 4.9e-324, true}, // the viscosity underflows to 0 in Pa·s
        {5, 20, 10, 1e300, true},    // Re of 1e-295: an endless laminar factor
        {5, 20, 0, 11, true},
        {5, 0, 10, 11, true},
        {std::nan(""), 20, 10, 11, true},
        {0, 20, 10, 4.9e-324, false},
        {0, 0, 10, 11, false},
        {5, 20, 10, 11, false},
    };
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1 m/s, %2 mm, %3 kg/m³, %4 µPa·s")
                                 .arg(c.velocity)
                                 .arg(c.bore)
                                 .arg(c.density)
                                 .arg(c.viscosity);
        try {
            const FrictionResult r = PipeFriction(c.velocity, c.bore, 10, c.density, c.viscosity, 0.0015);
            QVERIFY2(!c.stops, qPrintable(what));
            QVERIFY2(c.velocity == 0 ? r.PressureDrop == 0 : r.Factor > 0 && std::isfinite(r.PressureDrop),
                     qPrintable(what));
        } catch (const CalcFailure& failure) {
            QVERIFY2(c.stops, qPrintable(what + QStringLiteral(": ") + failure.Message));
            QVERIFY2(failure.Message.startsWith(QStringLiteral("No friction can be worked out for ")),
                     qPrintable(failure.Message));
        }
    }
}

// The memo of a tube gives every factor as it is computed, for flows met in any order and
// however many; a flow that gives no factor stops the run each time it is met.
void TestFriction::memoAnswersAsComputed()
{
    FrictionFactorMemo memo;
    QVector<double> velocities;
    for (int i = 1; i <= 3000; ++i)
        velocities << 0.01 * i;
    for (int pass = 0; pass < 2; ++pass) {
        for (double v : velocities) {
            const FrictionResult kept = PipeFriction(v, 20, 10, 10, 11, 0.0015, &memo);
            const FrictionResult own = PipeFriction(v, 20, 10, 10, 11, 0.0015);
            QVERIFY2(kept.Factor == own.Factor && kept.PressureDrop == own.PressureDrop, qPrintable(QString::number(v)));
        }
        std::reverse(velocities.begin(), velocities.end());
    }
    for (int i = 0; i < 2; ++i) {
        bool stopped = false;
        try {
            PipeFriction(5, 20, 10, 10, 1e300, 0.0015, &memo);
        } catch (const CalcFailure&) {
            stopped = true;
        }
        QVERIFY(stopped);
        PipeFriction(1, 20, 10, 10, 11, 0.0015, &memo);
    }
}

QTEST_GUILESS_MAIN(TestFriction)
#include "test_friction.moc"
