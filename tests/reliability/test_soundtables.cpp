// Sound refrigerant tables as a user enters them from a handbook, generated from the saturation
// states of every shipped refrigerant from -60 °C up to 1 K below its critical point
// (tests/data/reliability/sound_states.csv, from make_sound_states.py): printed to 3 to 6
// significant digits, in every unit Kryons' entry offers, the gauge pressure printed to fixed
// decimals from the standard atmosphere or to the table's digits from the technical one, the
// enthalpies in either common reference state (the liquid at 200 kJ/kg at 0 °C, or at 0 at
// -40 °C), rows 1 to 60 K or 1 to 8 °F apart. Each is stored as Kryons stores a typed row
// (ReadRefTexts with the entry's factors), filled out to whole degrees by the one-degree builder
// where its rows are apart, and then read by the check the calculation and Kryons' opening share;
// samples go through duvalon-calc sizing the sample plant and through Kryons' opening. The same
// tables damaged (a pressure 1 % off, a vapour enthalpy 10 % off at 0 °C, a latent heat 1 % off
// beside the reference state's round 200, a typed row 7 % off between rows 30 K apart) are
// refused by row and column.
#include "common/helpers.h"
#include "project/refrigerantrecord.h"
#include "project/tablecheck.h"
#include "reflib/frmrefri.h"
#include "reflib/refedits.h"
#include "reflib/reffields.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// One saturated state, unrounded: °C, kPa, kg/m³, kJ/kg, kJ/(kg·K).
struct State {
    double t, p, rhoL, rhoV, hL, hV, sL, sV;
};

struct Fluid {
    const char* source; // its name in sound_states.csv
    const char* name;
    const char* shipped; // the shipped table of the same refrigerant
};
const Fluid kFluids[] = {{"R22", "R-22", "R0001.tbl"},     {"R134a", "R-134a", "R0002.tbl"},
                         {"R404A", "R-404A", "R0003.tbl"}, {"R507A", "R-507A", "R0004.tbl"},
                         {"R410A", "R-410A", "R0005.tbl"}, {"R407C", "R-407C", "R0006.tbl"},
                         {"Ammonia", "R-717", "R0007.tbl"}};

QVector<State> statesOf(const char* fluid)
{
    QVector<State> out;
    QFile f(QStringLiteral(DUVALON_TEST_DATA "/reliability/sound_states.csv"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> c = line.split(',');
        if (c.size() != 9 || c[0] != fluid)
            continue;
        out << State{c[1].toDouble(), c[2].toDouble(), c[3].toDouble(), c[4].toDouble(),
                     c[5].toDouble(), c[6].toDouble(), c[7].toDouble(), c[8].toDouble()};
    }
    return out;
}

// The state at `celsius` between whole degrees: each value on the parabola through the three
// nearest rows, the pressure's and the vapour density's logarithm.
State stateAt(const QVector<State>& s, double celsius)
{
    const int i = std::clamp(int(std::lround(celsius - s.first().t)), 1, int(s.size()) - 2);
    const double x = celsius - s[i].t;
    State out{celsius, 0, 0, 0, 0, 0, 0, 0};
    const std::pair<double State::*, bool> kValues[] = {{&State::p, true},   {&State::rhoL, false}, {&State::rhoV, true},
                                                        {&State::hL, false}, {&State::hV, false},   {&State::sL, false},
                                                        {&State::sV, false}};
    for (const auto& [value, logarithmic] : kValues) {
        double y[3];
        for (int k = 0; k < 3; ++k)
            y[k] = logarithmic ? std::log(s[i - 1 + k].*value) : s[i - 1 + k].*value;
        const double on = y[1] + x * (y[2] - y[0]) / 2 + x * x * (y[2] - 2 * y[1] + y[0]) / 2;
        out.*value = logarithmic ? std::exp(on) : on;
    }
    return out;
}

// The units a table is printed in, with the entry's factors to the table's units
// (data/tables/units.csv), and the decimals its gauge pressure is printed to.
struct Units {
    const char* name;
    float pressure, volume, density, enthalpy;
    int gaugeDecimals;
};
const Units kUnits[] = {{"kPa, m³/kg, kg/m³, kJ/kg", 1, 1, 1, 1, 1},
                        {"kg/cm², m³/kg, kg/m³, kcal/kg", 98.0665f, 1, 1, 4.186833f, 2},
                        {"psi, ft³/lb, lb/ft³, Btu/lb", 6.894757f, 0.06242796f, 16.018463f, 2.326f, 1},
                        {"kg/m², m³/kg, kg/m³, kJ/kg", 0.00980665f, 1, 1, 1, 0}};

struct Print {
    int digits;         // significant, of the pressures, volumes and densities
    bool fixedGauge;    // the gauge pressure to fixed decimals from 101.325 kPa, else to `digits` from 98.0665
    bool ashrae;        // the enthalpies and entropies from the liquid at -40 °C
    const Units* units;
};

QString sig(double v, int n)
{
    return QString::number(QString::number(v, 'g', n).toDouble(), 'f', std::max(0, n - 1 - int(std::floor(std::log10(std::fabs(v))))));
}
QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// The rows typed at `temperatures` (°C, or °F with `fahrenheit`) and stored as the entry stores
// them; `celsius` gets each row's true temperature (for the builder).
QVector<RefrigerantRecord> typedRows(const QVector<State>& states, const QString& name, const QVector<double>& temperatures,
                                     bool fahrenheit, const Print& pr, QVector<double>& celsius)
{
    const Units& u = *pr.units;
    const RefInputFactors f{fahrenheit ? 2.0f : 1.0f, u.pressure, u.pressure, u.volume, u.volume, u.density, u.density,
                            u.enthalpy, u.enthalpy, u.enthalpy, 1, 1};
    const State ref = stateAt(states, -40);
    const double h0 = pr.ashrae ? ref.hL : 0, s0 = pr.ashrae ? ref.sL : 0;
    const int hDecimals = pr.digits <= 4 ? 1 : pr.digits - 3;
    QVector<RefrigerantRecord> rows;
    celsius.clear();
    for (double t : temperatures) {
        const double c = fahrenheit ? (t - 32) * 5 / 9 : t;
        const State s = stateAt(states, c);
        RefBoxTexts x;
        x[0] = QString::number(t);
        x[1] = sig(s.p / u.pressure, pr.digits);
        x[2] = pr.fixedGauge ? fixed((s.p - 101.325) / u.pressure, u.gaugeDecimals)
                             : sig((s.p - 98.0665) / u.pressure, pr.digits);
        x[3] = sig(1 / s.rhoL / u.volume, pr.digits);
        x[4] = sig(1 / s.rhoV / u.volume, pr.digits);
        x[5] = sig(s.rhoL / u.density, pr.digits);
        x[6] = sig(s.rhoV / u.density, pr.digits);
        x[7] = fixed((s.hL - h0) / u.enthalpy, hDecimals);
        x[8] = fixed((s.hV - h0) / u.enthalpy, hDecimals);
        x[9] = fixed((s.hV - s.hL) / u.enthalpy, hDecimals);
        x[10] = fixed(s.sL - s0, 4);
        x[11] = fixed(s.sV - s0, 4);
        RefrigerantRecord r;
        if (!ReadRefTexts(x, int(rows.size()) + 1, name, f, r))
            return {};
        rows << r;
        celsius << c;
    }
    return rows;
}

// One table of the corpus: its label, its rows as stored, whether it holds every whole degree.
struct Table {
    QString label;
    QVector<RefrigerantRecord> rows;
    bool everyDegree = true;
};

// Rows every `step` K from `first` °C (filled out by the builder unless `filled` is false), or
// every `step` °F from -76 °F (always filled: a row typed in °F lies between whole degrees).
Table tableOf(const Fluid& fluid, const QVector<State>& states, const Print& pr, int step, bool fahrenheitRows, bool filled,
              int first = -60)
{
    Table t;
    const double last = states.last().t;
    QVector<double> at;
    if (fahrenheitRows)
        for (double f = -76; (f - 32) * 5 / 9 <= last; f += step)
            at << f;
    else
        for (double c = first; c <= last; c += step)
            at << c;
    QVector<double> celsius;
    const QVector<RefrigerantRecord> typed = typedRows(states, QLatin1String(fluid.name), at, fahrenheitRows, pr, celsius);
    const bool build = fahrenheitRows || (filled && step > 1);
    t.rows = build ? WholeDegreeRows(typed, celsius) : typed;
    t.everyDegree = build || step == 1;
    t.label = QStringLiteral("%1 every %2 %3%4, %5 digits, %6, gauge %7, %8")
                  .arg(QLatin1String(fluid.name))
                  .arg(step)
                  .arg(fahrenheitRows ? QStringLiteral("°F") : QStringLiteral("K"))
                  .arg(build ? QStringLiteral(" filled out") : QString())
                  .arg(pr.digits)
                  .arg(QString::fromUtf8(pr.units->name))
                  .arg(pr.fixedGauge ? QStringLiteral("to fixed decimals") : QStringLiteral("to its digits"))
                  .arg(pr.ashrae ? QStringLiteral("h = 0 at -40 °C") : QStringLiteral("h = 200 at 0 °C"));
    return t;
}

// Every table of the corpus, passed to `each`.
void forEachSoundTable(const std::function<void(const Fluid&, const Table&)>& each)
{
    for (const Fluid& fluid : kFluids) {
        const QVector<State> states = statesOf(fluid.source);
        for (int digits = 3; digits <= 6; ++digits)
            for (const Units& u : kUnits)
                for (bool fixedGauge : {true, false})
                    for (bool ashrae : {false, true}) {
                        const Print pr{digits, fixedGauge, ashrae, &u};
                        for (int step : {1, 2, 5, 10, 30, 60})
                            each(fluid, tableOf(fluid, states, pr, step, false, true));
                        for (int step : {2, 5})
                            each(fluid, tableOf(fluid, states, pr, step, false, false, -58));
                        // Typed in °F, every row the builder fills out lies between two rows typed
                        // between whole degrees, and carries their rounding in its seven digits: to
                        // three digits (0.5 %) that is more than the curve of its neighbours allows,
                        // so °F tables are typed to four digits or more.
                        if (digits >= 4)
                            for (int step : {1, 2, 4, 8})
                                each(fluid, tableOf(fluid, states, pr, step, true, true));
                    }
    }
}

// duvalon-calc on the sample plant (R-404A) with `r404a` as its table, in a program folder of
// the shipped tables: its exit code and what it said.
int calcOn(const QVector<RefrigerantRecord>& r404a, QString& said)
{
    TempProgramFolder folder;
    const QString copy = folder.file(QStringLiteral("CASE.DVF"));
    if (!CopyShippedTables(folder) || !WriteRefrigerantTable(folder.file(QStringLiteral("R0003.tbl")), r404a)
        || !QFile::copy(QStringLiteral(DUVALON_TEST_DATA "/engine/sample404a.dvf"), copy)) {
        said = QStringLiteral("the program folder is not made");
        return -1;
    }
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment(folder));
    p.start(QStringLiteral(DUVALON_PROGRAM_DIR "/duvalon-calc"), {copy});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        said = QStringLiteral("duvalon-calc did not finish");
        return -1;
    }
    said = QString::fromUtf8(p.readAllStandardError());
    return p.readAllStandardOutput().isEmpty() && p.exitCode() == 0 ? -1 : p.exitCode();
}

// The row of `rows` at `celsius`, from 0; -1 when none is.
int rowAt(const QVector<RefrigerantRecord>& rows, int celsius)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].SatTemp == celsius)
            return i;
    return -1;
}

QString named(const QVector<RefrigerantRecord>& rows, int i, const char* column)
{
    return QStringLiteral("row %1 (%2 °C), column %3: ").arg(i + 1).arg(rows[i].SatTemp).arg(QLatin1String(column));
}

} // namespace

class TestSoundTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
        for (const Fluid& f : kFluids)
            QVERIFY2(statesOf(f.source).size() > 120, f.source);
    }

    // A value is held to the digits it is printed to, a round figure's zeros to its column's:
    // the gauge pressure -8.4 kPa beside 92.97 kPa (a handbook's gauge to 0.1 kPa from 101.325)
    // alone and among its column's tenths; the latent heat 228.33 beside the enthalpies 223.4 and
    // -5 of a column printed to tenths (the liquid's 0 at -40 °C); enthalpies typed in Kryons'
    // entry in kcal/kg to 0.1, stored to seven digits in kJ/kg, whose latent heat 48.5 beside
    // 47.8 and 96.2 a handbook rounds from the unrounded difference. Each is read, and refused
    // a little further off.
    void aValueIsHeldToItsOwnDigits_data()
    {
        QTest::addColumn<float>("gauge");
        QTest::addColumn<float>("liquid");
        QTest::addColumn<float>("vapour");
        QTest::addColumn<float>("latent");
        QTest::addColumn<bool>("among");
        QTest::addColumn<QString>("refused");
        const float kcal = 4.186833f;
        for (bool among : {false, true}) {
            const char* where = among ? " among tenths" : " alone";
            QTest::newRow(qPrintable(QStringLiteral("gauge -8.4") + QLatin1String(where)))
                << -8.4f << -5.0f << 223.4f << 228.4f << among << QString();
            QTest::newRow(qPrintable(QStringLiteral("gauge -8.6") + QLatin1String(where)))
                << -8.6f << -5.0f << 223.4f << 228.4f << among << QStringLiteral("GaugePres");
        }
        QTest::newRow("latent 228.33 beside -5") << -8.4f << -5.0f << 223.4f << 228.33f << true << QString();
        QTest::newRow("latent 228.2 beside -5") << -8.4f << -5.0f << 223.4f << 228.2f << true << QStringLiteral("LatentHeat");
        QTest::newRow("kcal/kg latent 48.5") << -8.4f << 47.8f * kcal << 96.2f * kcal << 48.5f * kcal << false << QString();
        QTest::newRow("kcal/kg latent 48.6") << -8.4f << 47.8f * kcal << 96.2f * kcal << 48.6f * kcal << false
                                             << QStringLiteral("LatentHeat");
    }
    void aValueIsHeldToItsOwnDigits()
    {
        QFETCH(float, gauge);
        QFETCH(float, liquid);
        QFETCH(float, vapour);
        QFETCH(float, latent);
        QFETCH(bool, among);
        QFETCH(QString, refused);
        auto row = [](int t, float p, float g, float hL, float hV, float hLatent) {
            RefrigerantRecord x;
            x.SatTemp = qint16(t);
            x.AbsPres = p;
            x.GaugePres = g;
            x.LiqDensity = 1311.8f;
            x.LiqSpecVol = 0.0007623f;
            x.VapDensity = 4.882f;
            x.VapSpecVol = 0.2048f;
            x.LiqEnthalpy = hL;
            x.VapEnthalpy = hV;
            x.LatentHeat = hLatent;
            x.LiqEntropy = 0.7487f;
            x.VapEntropy = 1.6461f;
            return x;
        };
        const RefrigerantRecord r = row(-48, 92.97f, gauge, liquid, vapour, latent);
        const RefrigerantRecord before = row(-49, 88.47f, -12.9f, liquid - 1.3f, vapour - 0.6f, latent + 0.7f);
        const RefrigerantRecord after = row(-47, 97.61f, -3.7f, liquid + 1.2f, vapour + 0.6f, latent - 0.6f);
        const QString said = CheckRefrigerantRowAmong(QStringLiteral("R0003.tbl"), 13, r, among ? &before : nullptr,
                                                      among ? &after : nullptr);
        if (refused.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.contains(QStringLiteral("row 13 (-48 °C), column %1: ").arg(refused)), qPrintable(said));
    }

    // Every table of the corpus is read, as stored, by the check the calculation and Kryons'
    // opening share (Kryons opens a table with its degrees still apart).
    void everySoundTableIsRead()
    {
        int tables = 0, refused = 0;
        QStringList first;
        forEachSoundTable([&](const Fluid&, const Table& t) {
#ifdef DUVALON_SANITIZED_BUILD
            // Under the sanitizers every third table: the optimised pass reads them all.
            if (tables++ % 3 != 0)
                return;
#else
            ++tables;
#endif
            const QString said = t.rows.size() < 3 ? QStringLiteral("%1: not made").arg(t.label)
                                                   : CheckRefrigerantTableAsRead(t.label, t.rows, t.everyDegree);
            if (!said.isEmpty() && ++refused <= 10)
                first << said;
            if (!said.isEmpty() && qEnvironmentVariableIsSet("SOUND_ALL"))
                qWarning("%s", qPrintable(said));
        });
        QVERIFY2(refused == 0, qPrintable(QStringLiteral("%1 of %2 tables refused:\n").arg(refused).arg(tables)
                                          + first.join(QLatin1Char('\n'))));
        QCOMPARE(tables, 7 * 4 * 4 * 2 * 2 * 8 + 7 * 3 * 4 * 2 * 2 * 4);
    }

    // Tables as the user's handbook gives them, through duvalon-calc sizing the sample plant:
    // R-404A in every unit, at three and at six digits, typed every 5 K or every 4 °F and
    // filled out, in either reference state.
    void duvalonCalcSizesOnSoundTables()
    {
        const Fluid& r404a = kFluids[2];
        const QVector<State> states = statesOf(r404a.source);
        int runs = 0;
        for (const Units& u : kUnits)
            for (int digits : {3, 6}) {
                const bool fahrenheit = runs % 2 == 1;
                const Print pr{digits, digits == 3, runs % 4 >= 2, &u};
                const Table t = tableOf(r404a, states, pr, fahrenheit ? 4 : 5, fahrenheit, true);
                QString said;
                const int code = calcOn(t.rows, said);
                QVERIFY2(code == 0, qPrintable(t.label + QStringLiteral(": ") + said));
                ++runs;
            }
        QCOMPARE(runs, 8);
    }

    // Kryons opens a sound table of each refrigerant without a word, its degrees filled out or
    // still apart.
    void kryonsOpensSoundTablesWithoutAWord()
    {
        int opened = 0;
        for (const Fluid& fluid : kFluids) {
            const QVector<State> states = statesOf(fluid.source);
            const Print pr{opened % 4 + 3, opened % 2 == 0, opened % 3 == 0, &kUnits[opened % 4]};
            const Table t = tableOf(fluid, states, pr, 5, false, opened % 2 == 1);
            TempProgramFolder dir;
            MessageCapture msgs;
            QVERIFY(WriteRefrigerantTable(dir.file(QLatin1String(fluid.shipped)), t.rows));
            FrmRefri w;
            w.show();
            const int i = w.CboKryon->findText(QLatin1String(fluid.name));
            QVERIFY2(i >= 0, fluid.name);
            w.CboKryon->setCurrentIndex(i);
            emit w.CboKryon->activated(i);
            QVERIFY2(msgs.boxes().isEmpty(), qPrintable(t.label + QStringLiteral(": ") + msgs.boxes().value(0).text));
            QCOMPARE(w.openTablePath(), dir.file(QLatin1String(fluid.shipped)));
            ++opened;
        }
    }

    // The same tables damaged are refused by the row and the column of the damage: a pressure 1 %
    // off in the first, a middle or the last row (its gauge pressure moved with it); the vapour
    // enthalpy 10 % off at 0 °C; the latent heat 1 % off at 0 °C, beside the reference state's
    // round 200 kJ/kg; a typed row 7 % off between typed rows 30 K apart, filled out by the
    // builder, and 15 % off 60 K apart.
    void damagedTablesAreRefusedByRowAndColumn()
    {
        int cases = 0;
        QStringList missed;
        auto expect = [&](const Table& t, QVector<RefrigerantRecord> rows, const QString& what, const QString& name,
                          const QString& orWhat = QString()) {
            const QString said = CheckRefrigerantTableAsRead(t.label, rows, t.everyDegree);
            ++cases;
            if (!said.contains(what) && (orWhat.isEmpty() || !said.contains(orWhat)))
                missed << QStringLiteral("%1, %2: expected \"%3\", said \"%4\"").arg(t.label, name, what, said);
        };
        for (const Fluid& fluid : kFluids) {
            const QVector<State> states = statesOf(fluid.source);
            for (int digits : {4, 5, 6})
                for (const Units* u : {&kUnits[0], &kUnits[2]}) {
                    const Print pr{digits, false, false, u};
                    // To 60 °C, as the shipped tables.
                    Table t = tableOf(fluid, states, pr, 1, false, true);
                    t.rows.resize(rowAt(t.rows, 60) + 1);
                    const int n = int(t.rows.size());
                    for (int i : {0, n / 2, n - 1})
                        for (double by : {1.01, 0.99}) {
                            QVector<RefrigerantRecord> rows = t.rows;
                            const double atmosphere = double(rows[i].AbsPres) - double(rows[i].GaugePres);
                            rows[i].AbsPres = float(double(rows[i].AbsPres) * by);
                            rows[i].GaugePres = float(double(rows[i].AbsPres) - atmosphere);
                            // The last row off, or the row before it: the last row's pressure
                            // lies where the curve of those two puts it (either mended leaves the
                            // other on its curve), and where the rows' digits leave the two alike
                            // either may be named.
                            expect(t, rows, named(rows, i, "AbsPres"), QStringLiteral("pressure × %1 in row %2").arg(by).arg(i + 1),
                                   i == n - 1 ? named(rows, i - 1, "AbsPres") : QString());
                        }
                    const int zero = rowAt(t.rows, 0);
                    QVector<RefrigerantRecord> rows = t.rows;
                    rows[zero].VapEnthalpy = float(double(rows[zero].VapEnthalpy) * 1.1);
                    expect(t, rows, named(rows, zero, "LatentHeat"), QStringLiteral("vapour enthalpy 10 % high at 0 °C"));
                    rows = t.rows;
                    if (u == &kUnits[0])
                        QCOMPARE(rows[zero].LiqEnthalpy, 200.0f);
                    rows[zero].LatentHeat = float(double(rows[zero].LatentHeat) * 1.01);
                    expect(t, rows, named(rows, zero, "LatentHeat"), QStringLiteral("latent heat 1 % high beside 200"));
                    for (int step : {30, 60}) {
                        const double by = step == 30 ? 1.07 : 1.15;
                        Table wide = tableOf(fluid, states, pr, step, false, false);
                        const int i = int(wide.rows.size()) / 2;
                        const int celsius = wide.rows[i].SatTemp;
                        wide.rows[i].AbsPres = float(double(wide.rows[i].AbsPres) * by);
                        wide.rows[i].GaugePres = float(double(wide.rows[i].AbsPres) - 98.0665);
                        const QVector<RefrigerantRecord> filled = OneDegreeRows(wide.rows);
                        wide.everyDegree = true;
                        expect(wide, filled, named(filled, rowAt(filled, celsius), "AbsPres"),
                               QStringLiteral("typed row at %1 °C × %2").arg(celsius).arg(by));
                    }
                }
        }
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 damaged tables not refused so:\n").arg(missed.size()).arg(cases)
                                              + missed.mid(0, 10).join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSoundTables)
#include "test_soundtables.moc"
