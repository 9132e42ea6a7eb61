// Refrigerant tables as they are read. A table as a handbook prints it: every value rounded to
// the digits printed (four or five significant digits, enthalpies to 0.1 or 0.01 kJ/kg), the
// latent heat rounded from the unrounded difference and the gauge pressure from the unrounded
// absolute pressure, so that neither is the difference of the printed figures. Made here from
// real values: the source CSVs of the shipped tables (data/tables) and rows up to near the
// critical point (tests/data/reliability/near_critical.csv, from make_near_critical.py). Each
// must be read by the table check the calculation, Kryons' opening and the workbook import
// share; one each also through duvalon-calc, Kryons and the import. Rows typed into Kryons'
// entry in every unit it offers, with the values it works out, and tables its one-degree
// builder fills out, are read too. A damaged value in the first, a middle or the last row:
// refused by row and column on Kryons' opening and by cell in the import (the same values
// through duvalon-calc are in tests/data/reliability/cases.tsv), and by its box when Kryons
// would store it.
#include "common/helpers.h"
#include "common/workbook/workbookreader.h"
#include "project/refrigerantrecord.h"
#include "project/tablecheck.h"
#include "reflib/frmrefri.h"
#include "reflib/refedits.h"
#include "reflib/refimport.h"
#include "reflib/reffields.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

const QString kSample = QStringLiteral(DUVALON_TEST_DATA) + QStringLiteral("/engine/sample404a.dvf");

struct Digits {
    int significant;     // pressures, volumes, densities
    int enthalpyDecimals; // enthalpies and latent heat
    double atmosphere;   // kPa, of the gauge pressure
};
const Digits kThree{3, 1, 101.325};
const Digits kFour{4, 1, 101.325};
const Digits kFive{5, 2, 98.0665};
const Digits kSix{6, 3, 98.0665};

double significant(double v, int n)
{
    return v == 0 ? 0 : QString::number(v, 'g', n).toDouble();
}
double decimals(double v, int n)
{
    return QString::number(v, 'f', n).toDouble();
}

// One saturated state, unrounded: °C, kPa, kg/m³, kJ/kg, kJ/(kg·K).
struct State {
    int t;
    double p, rhoL, rhoV, hL, hV, sL, sV;
};

QVector<State> readStates(const QString& path, const QString& fluid = QString())
{
    QVector<State> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList head = lines.value(0).split(QLatin1Char(','));
    auto col = [&](const char* name) { return head.indexOf(QLatin1String(name)); };
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(QLatin1Char(','));
        if (!fluid.isEmpty() && c.value(col("fluid")) != fluid)
            continue;
        const bool shipped = col("SatTemp_C") >= 0;
        auto num = [&](const char* shippedName, const char* sourceName) {
            return c.value(col(shipped ? shippedName : sourceName)).toDouble();
        };
        out << State{int(num("SatTemp_C", "t_C")),          num("AbsPres_kPa", "p_kPa"),
                     num("LiqDensity_kg_m3", "rho_liq_kg_m3"), num("VapDensity_kg_m3", "rho_vap_kg_m3"),
                     num("LiqEnthalpy_kJ_kg", "h_liq_kJ_kg"),  num("VapEnthalpy_kJ_kg", "h_vap_kJ_kg"),
                     num("LiqEntropy_kJ_kgK", "s_liq_kJ_kgK"), num("VapEntropy_kJ_kgK", "s_vap_kJ_kgK")};
    }
    return out;
}

QVector<RefrigerantRecord> handbookTable(const QVector<State>& states, const QString& name, int first, int last,
                                         const Digits& d)
{
    QVector<RefrigerantRecord> rows;
    for (const State& s : states) {
        if (s.t < first || s.t > last)
            continue;
        RefrigerantRecord r;
        r.TableTitle = name + QStringLiteral(" HANDBOOK");
        r.RefKind = name;
        r.RecordID = qint16(rows.size() + 1);
        r.SatTemp = qint16(s.t);
        r.AbsPres = float(significant(s.p, d.significant));
        r.GaugePres = float(significant(s.p - d.atmosphere, d.significant));
        r.LiqSpecVol = float(significant(1 / s.rhoL, d.significant));
        r.VapSpecVol = float(significant(1 / s.rhoV, d.significant));
        r.LiqDensity = float(significant(s.rhoL, d.significant));
        r.VapDensity = float(significant(s.rhoV, d.significant));
        r.LiqEnthalpy = float(decimals(s.hL, d.enthalpyDecimals));
        r.VapEnthalpy = float(decimals(s.hV, d.enthalpyDecimals));
        r.LatentHeat = float(decimals(s.hV - s.hL, d.enthalpyDecimals));
        r.LiqEntropy = float(decimals(s.sL, 4));
        r.VapEntropy = float(decimals(s.sV, 4));
        rows << r;
    }
    return rows;
}

// A handbook in °F: rows every `stepF` °F from -76 to 140 °F (-60 to 60 °C), each state
// between two whole degrees taken on the parabola through the three nearest (ln p for the
// pressure), rounded as handbookTable rounds; `celsius` gets each row's true temperature.
QVector<RefrigerantRecord> fahrenheitTable(const QVector<State>& states, const QString& name, int stepF, const Digits& d,
                                           QVector<double>& celsius)
{
    QVector<State> rounded;
    celsius.clear();
    for (int f = -76; f <= 140; f += stepF) {
        const double c = (f - 32) * 5.0 / 9.0;
        const int i = std::clamp(int(std::floor(c)) - states.first().t, 1, int(states.size()) - 2);
        const double x = c - states[i].t;
        auto at = [&](auto get) {
            const double a = get(states[i - 1]), b = get(states[i]), e = get(states[i + 1]);
            return b + x * (e - a) / 2 + x * x * (e - 2 * b + a) / 2;
        };
        State s{int(std::lround(c)),
                std::exp(at([](const State& t) { return std::log(t.p); })),
                at([](const State& t) { return t.rhoL; }),
                std::exp(at([](const State& t) { return std::log(t.rhoV); })),
                at([](const State& t) { return t.hL; }),
                at([](const State& t) { return t.hV; }),
                at([](const State& t) { return t.sL; }),
                at([](const State& t) { return t.sV; })};
        rounded << s;
        celsius << c;
    }
    QVector<RefrigerantRecord> rows;
    for (const State& s : rounded) {
        QVector<RefrigerantRecord> one = handbookTable({s}, name, -1000, 1000, d);
        one.first().RecordID = qint16(rows.size() + 1);
        rows << one.first();
    }
    return rows;
}

struct Shipped {
    const char* file;
    const char* csv;
    const char* name;
};
const Shipped kShipped[] = {{"R0001.tbl", "refrigerant_R0001_R22.csv", "R-22"},
                            {"R0002.tbl", "refrigerant_R0002_R134a.csv", "R-134a"},
                            {"R0003.tbl", "refrigerant_R0003_R404A.csv", "R-404A"},
                            {"R0004.tbl", "refrigerant_R0004_R507A.csv", "R-507A"},
                            {"R0005.tbl", "refrigerant_R0005_R410A.csv", "R-410A"},
                            {"R0006.tbl", "refrigerant_R0006_R407C.csv", "R-407C"},
                            {"R0007.tbl", "refrigerant_R0007_R717.csv", "R-717"}};

QVector<State> shippedStates(const Shipped& s)
{
    return readStates(QStringLiteral(DUVALON_SOURCE_DIR "/data/tables/") + QLatin1String(s.csv));
}

// The shipped R-404A table (-60 ... 60 °C) as the build wrote it.
QVector<RefrigerantRecord> shippedR404A()
{
    QVector<RefrigerantRecord> rows;
    ReadRefrigerantTable(QStringLiteral(DUVALON_PROGRAM_DIR "/R0003.tbl"), rows);
    return rows;
}

// A damaged value in a row of R-404A: an absolute pressure (its gauge pressure worked out from
// it, as the editor does), a gauge pressure or a vapour enthalpy, and what the refusal names.
void damagedRows()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("cell");
    const QString abs = QStringLiteral("AbsPres"), gauge = QStringLiteral("GaugePres");
    QTest::newRow("first pressure 1e-40") << 0 << abs << 1e-40f << "row 1 (-60 °C), column AbsPres: 9.999946e-41 is off"
                                          << "cell B5 gives 9.999946e-41, which is off";
    QTest::newRow("middle pressure 1e29") << 60 << abs << 1e29f << "row 61 (0 °C), column AbsPres: 1e+29 is off"
                                          << "cell B65 gives 1e+29, which is off";
    QTest::newRow("last pressure 30 % high") << 120 << abs << 3733.5f
                                             << "row 121 (60 °C), column AbsPres: 3733.5 is off"
                                             << "cell B125 gives 3733.5, which is off";
    // 1 % of a saturation pressure is a quarter of a kelvin of its temperature: the first, the
    // sample plant's evaporating row (-10 °C, 430.73 kPa) and the last row.
    QTest::newRow("first pressure 1 % low") << 0 << abs << 46.98243f
                                            << "row 1 (-60 °C), column AbsPres: 46.98243 is off the curve"
                                            << "cell B5 gives 46.98243, which is off the curve";
    QTest::newRow("middle pressure 1 % high") << 50 << abs << 435.0373f
                                              << "row 51 (-10 °C), column AbsPres: 435.0373 is off the curve"
                                              << "cell B55 gives 435.0373, which is off the curve";
    QTest::newRow("last pressure 1 % high") << 120 << abs << 2899.931f
                                            << "row 121 (60 °C), column AbsPres: 2899.931 is off the curve"
                                            << "cell B125 gives 2899.931, which is off the curve";
    // (The import refuses 1e30 by its range, naming the cell.)
    QTest::newRow("first gauge 1e30") << 0 << gauge << 1e30f
                                      << "row 1 (-60 °C), column GaugePres: 1e+30 is not the absolute pressure 47.457 less"
                                      << "cell C5 holds 1e+30";
    QTest::newRow("last gauge sign flipped") << 120 << gauge << -2773.1525f
                                             << "row 121 (60 °C), column GaugePres: -2773.153 is not the absolute"
                                             << "cell C125 gives -2773.153, which is not the absolute";
    // Beside the round liquid enthalpy of the reference state (200 kJ/kg at 0 °C), held to the
    // thousandths its column is given to.
    QTest::newRow("vapour enthalpy beside 200 a tenth high")
        << 60 << QStringLiteral("VapEnthalpy") << 402.3998f
        << "row 61 (0 °C), column LatentHeat: 165.818 is not the difference 202.3998"
        << "cell J65 gives 165.818, which is not the difference 202.3998";
}

QVector<RefrigerantRecord> damaged(int row, const QString& field, float value)
{
    QVector<RefrigerantRecord> rows = shippedR404A();
    if (rows.size() != 121)
        return {};
    if (field == QLatin1String("GaugePres")) {
        rows[row].GaugePres = value;
    } else if (field == QLatin1String("VapEnthalpy")) {
        rows[row].VapEnthalpy = value;
    } else {
        rows[row].AbsPres = value;
        rows[row].GaugePres = float(double(value) - 98.0665);
    }
    return rows;
}

CellGrid workbookOf(const QVector<RefrigerantRecord>& rows, const QString& name)
{
    CellGrid g;
    g.set(0, 0, {WorkbookCell::Kind::Text, 0, name});
    for (int i = 0; i < rows.size(); ++i) {
        const RefrigerantRecord& r = rows[i];
        const double v[12] = {double(r.SatTemp), r.AbsPres,    r.GaugePres,  r.LiqSpecVol, r.VapSpecVol, r.LiqDensity,
                              r.VapDensity,      r.LiqEnthalpy, r.VapEnthalpy, r.LatentHeat, r.LiqEntropy, r.VapEntropy};
        for (int c = 0; c < 12; ++c)
            g.set(4 + i, c, {WorkbookCell::Kind::Number, v[c], {}});
    }
    return g;
}

// duvalon-calc on the sample plant (R-404A) with `r404a` as its table, in a program folder of
// the shipped tables.
struct CalcRun {
    int exitCode = -1;
    QString err;
    QByteArray out;
};
CalcRun calcOn(const QVector<RefrigerantRecord>& r404a)
{
    CalcRun run;
    TempProgramFolder folder;
    if (!CopyShippedTables(folder) || !WriteRefrigerantTable(folder.file(QStringLiteral("R0003.tbl")), r404a)) {
        run.err = QStringLiteral("the shipped tables are not built");
        return run;
    }
    const QString copy = folder.file(QStringLiteral("CASE.DVF"));
    if (!QFile::copy(kSample, copy))
        return run;
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment(folder));
    p.start(QStringLiteral(DUVALON_PROGRAM_DIR "/duvalon-calc"), {copy});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    run.err = QString::fromUtf8(p.readAllStandardError());
    run.out = p.readAllStandardOutput();
    return run;
}

// Shows Kryons' window and chooses the refrigerant `name` in its list, as a click does; false
// when the list does not hold it.
bool openIn(FrmRefri& w, const QString& name)
{
    w.show();
    const int i = w.CboKryon->findText(name);
    if (i < 0)
        return false;
    w.CboKryon->setCurrentIndex(i);
    emit w.CboKryon->activated(i);
    return true;
}

} // namespace

class TestRefrigerantReads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Seven refrigerants, three ranges, two precisions, and two fluids up to near their
    // critical points: every table read. The tables hold what the check must allow: latent
    // heats one unit of their last digit off the difference of the printed enthalpies.
    void everyHandbookTableIsRead()
    {
        int tables = 0, latentOff = 0;
        auto check = [&](const QVector<RefrigerantRecord>& rows, const QString& label) {
            QVERIFY2(rows.size() > 30, qPrintable(label));
            QCOMPARE(CheckRefrigerantTableAsRead(label, rows), QString());
            for (const RefrigerantRecord& r : rows)
                latentOff += std::fabs(double(r.LatentHeat) - (double(r.VapEnthalpy) - double(r.LiqEnthalpy))) > 0.002;
            ++tables;
        };
        const int ranges[3][2] = {{-60, 60}, {-50, 0}, {-20, 50}};
        for (const Shipped& s : kShipped) {
            const QVector<State> states = shippedStates(s);
            for (const auto& range : ranges)
                for (const Digits& d : {kThree, kFour, kFive, kSix})
                    check(handbookTable(states, QLatin1String(s.name), range[0], range[1], d),
                          QStringLiteral("%1 %2…%3 °C, %4 digits")
                              .arg(QLatin1String(s.name))
                              .arg(range[0])
                              .arg(range[1])
                              .arg(d.significant));
        }
        QCOMPARE(tables, 84);
        const QString nearCritical = QStringLiteral(DUVALON_TEST_DATA "/reliability/near_critical.csv");
        for (const char* fluid : {"R134a", "R407C"})
            for (const Digits& d : {kThree, kFour, kFive, kSix})
                check(handbookTable(readStates(nearCritical, QLatin1String(fluid)), QLatin1String(fluid), -60, 200, d),
                      QStringLiteral("%1 to near critical, %2 digits").arg(QLatin1String(fluid)).arg(d.significant));
        QVERIFY2(latentOff > 500, qPrintable(QString::number(latentOff)));
    }

    // A round value is held to the digits its column is given to around it, not to its own
    // shortest text; and a rule allows the rounding of the digits its values are given to.
    void roundValuesAreHeldToTheirColumn()
    {
        QVector<RefrigerantRecord> r134a;
        QVERIFY(ReadRefrigerantTable(QStringLiteral(DUVALON_PROGRAM_DIR "/R0002.tbl"), r134a));
        QCOMPARE(r134a.size(), 121);
        const QString file = QStringLiteral("R0002.tbl");
        // At 0 °C the liquid enthalpy is the reference state's round 200 kJ/kg, its neighbours
        // given to thousandths: a latent heat a quarter high is refused.
        QCOMPARE(r134a[60].LiqEnthalpy, 200.0f);
        QVector<RefrigerantRecord> latent = r134a;
        latent[60].LatentHeat *= 1.25f;
        QString said = CheckRefrigerantTableAsRead(file, latent);
        QVERIFY2(said.contains(QStringLiteral("row 61 (0 °C), column LatentHeat: 248.2538 is not the difference")),
                 qPrintable(said));
        // A round absolute pressure of 1000 kPa at 40 °C, between 989.602 and 1044.133 kPa: its
        // gauge pressure worked out from it is read, one 400 kPa off is not.
        RefrigerantRecord round = r134a[100];
        round.AbsPres = 1000;
        round.GaugePres = float(1000 - 98.0665);
        QCOMPARE(CheckRefrigerantRowAmong(file, 101, round, &r134a[99], &r134a[101]), QString());
        round.GaugePres += 400;
        said = CheckRefrigerantRowAmong(file, 101, round, &r134a[99], &r134a[101]);
        QVERIFY2(said.contains(QStringLiteral("column GaugePres: 1301.933 is not the absolute pressure 1000 less")),
                 qPrintable(said));
        // Printed to three significant digits, 0.000711 m³/kg and 1410 kg/m³ are each other's
        // inverse within the rounding of both (0.25 % apart, allowed 0.42 %); 0.000705 is not.
        RefrigerantRecord three = r134a[100];
        three.LiqSpecVol = 0.000711f;
        three.LiqDensity = 1410;
        QCOMPARE(CheckRefrigerantRowAmong(file, 101, three, nullptr, nullptr), QString());
        three.LiqSpecVol = 0.000705f;
        said = CheckRefrigerantRowAmong(file, 101, three, nullptr, nullptr);
        QVERIFY2(said.contains(QStringLiteral("column LiqSpecVol: 0.000705 is not the inverse of the liquid's density 1410")),
                 qPrintable(said));
    }

    // R-22 typed into the entry of a new refrigerant as a handbook in each unit prints it (five
    // significant digits), in every unit of pressure, gauge pressure, volume, density and
    // enthalpy, volumes or densities typed: with the gauge pressure, the partner of each volume
    // and the latent heat worked out as the entry's boxes work them out, every table is read.
    void rowsTypedInEveryUnitAreRead()
    {
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
        const float pressure[] = {1, 98.0665f, 0.00980665f, 6.894757f};
        const float volume[] = {1, 0.06242796f};
        const float density[] = {1, 16.018463f};
        const float enthalpy[] = {1, 4.186833f, 2.326f};
        const QVector<State> states = shippedStates(kShipped[0]);
        auto typed = [](double v, float factor) { return NumberToText(significant(v / double(factor), 5)); };
        int tables = 0;
        for (float fa : pressure)
            for (float fg : pressure)
                for (float fv : volume)
                    for (float fd : density)
                        for (float fh : enthalpy)
                            for (bool volumesTyped : {true, false}) {
#ifdef DUVALON_SANITIZED_BUILD
                                // Under the sanitizers every third combination: the optimised
                                // pass reads them all.
                                if (tables++ % 3 != 0)
                                    continue;
#else
                                ++tables;
#endif
                                const RefInputFactors f{1, fa, fg, fv, fv, fd, fd, fh, fh, fh, 1, 1};
                                QVector<RefrigerantRecord> rows;
                                for (const State& st : states) {
                                    RefBoxTexts t;
                                    t[0] = QString::number(st.t);
                                    t[1] = typed(st.p, fa);
                                    t[2] = GaugeTextFor(t[1], fa, fg);
                                    if (volumesTyped) {
                                        t[3] = typed(1 / st.rhoL, fv);
                                        t[4] = typed(1 / st.rhoV, fv);
                                        QVERIFY(ReciprocalTextFor(t[3], t[5], fv, fd));
                                        QVERIFY(ReciprocalTextFor(t[4], t[6], fv, fd));
                                    } else {
                                        t[5] = typed(st.rhoL, fd);
                                        t[6] = typed(st.rhoV, fd);
                                        QVERIFY(ReciprocalTextFor(t[5], t[3], fd, fv));
                                        QVERIFY(ReciprocalTextFor(t[6], t[4], fd, fv));
                                    }
                                    t[7] = typed(st.hL, fh);
                                    t[8] = typed(st.hV, fh);
                                    t[9] = LatentTextFor(t[7], t[8], true);
                                    t[10] = typed(st.sL, 1);
                                    t[11] = typed(st.sV, 1);
                                    RefrigerantRecord r;
                                    QVERIFY(ReadRefTexts(t, int(rows.size()) + 1, QStringLiteral("R-TYPED"), f, r));
                                    rows << r;
                                }
                                const QString label = QStringLiteral("R0009.tbl (factors %1 %2 %3 %4 %5, %6 typed)")
                                                          .arg(fa).arg(fg).arg(fv).arg(fd).arg(fh)
                                                          .arg(volumesTyped ? QStringLiteral("volumes")
                                                                            : QStringLiteral("densities"));
                                QCOMPARE(CheckRefrigerantTableAsRead(label, rows), QString());
                            }
        QCOMPARE(tables, 384);
    }

    // A table typed every 5 … 60 K (the shipped values at those degrees, to seven digits or as a
    // handbook prints them) and filled out to whole degrees by the one-degree builder, whose straight lines bend where two meet: read, for
    // every shipped refrigerant.
    void tablesFilledOutByTheBuilderAreRead()
    {
        for (const Shipped& s : kShipped)
            for (int step : {5, 10, 20, 30, 60})
                for (const Digits& d : {Digits{7, 3, 98.0665}, kFour, kFive}) {
                    const QVector<RefrigerantRecord> shipped =
                        handbookTable(shippedStates(s), QLatin1String(s.name), -60, 60, d);
                    QVector<RefrigerantRecord> typed;
                    for (const RefrigerantRecord& r : shipped)
                        if ((r.SatTemp + 60) % step == 0)
                            typed << r;
                    const QVector<RefrigerantRecord> filled = OneDegreeRows(typed);
                    QCOMPARE(filled.size(), 121);
                    const QString label =
                        QStringLiteral("%1 every %2 K, %3 digits").arg(QLatin1String(s.name)).arg(step).arg(d.significant);
                    QCOMPARE(CheckRefrigerantTableAsRead(label, filled), QString());
                }
    }

    // R-404A typed every 10 K with the sample plant's evaporating row (-10 °C) 2 % or 41 % high,
    // filled out by the builder, which bends its straight lines there: duvalon-calc refuses it by
    // that row, held to the rows typed 10 K on each side.
    void aTypedRowOffAmongTheBuildersIsRefused()
    {
        for (double factor : {1.02, 1.41}) {
            QVector<RefrigerantRecord> typed;
            for (const RefrigerantRecord& r : shippedR404A())
                if ((r.SatTemp + 60) % 10 == 0)
                    typed << r;
            QCOMPARE(typed.size(), 13);
            typed[5].AbsPres = float(double(typed[5].AbsPres) * factor);
            const QVector<RefrigerantRecord> filled = OneDegreeRows(typed);
            const CalcRun run = calcOn(filled);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(QStringLiteral("The table \"R0003.tbl\", row 51 (-10 °C), column AbsPres: %1 is off "
                                                     "the curve of the saturation pressures around it: ")
                                          .arg(QString::number(double(filled[50].AbsPres), 'g', 7))),
                     qPrintable(run.err));
            if (factor < 1.1)
                QVERIFY2(run.err.contains(QStringLiteral("300.18 kPa at -20 °C and 600.273 kPa at 0 °C give about 430.1 kPa")),
                         qPrintable(run.err));
        }
    }

    // A handbook in °F typed every 1 … 8 °F (four and five digits) and filled out to whole °C
    // by the builder, whose straight lines meet between two whole degrees: read, for every
    // shipped refrigerant.
    void fahrenheitTablesFilledOutAreRead()
    {
        int tables = 0;
        for (const Shipped& s : kShipped)
            for (int step : {1, 2, 4, 5, 8})
                for (const Digits& d : {kFour, kFive}) {
                    QVector<double> celsius;
                    const QVector<RefrigerantRecord> typed =
                        fahrenheitTable(shippedStates(s), QLatin1String(s.name), step, d, celsius);
                    const QVector<RefrigerantRecord> filled = WholeDegreeRows(typed, celsius);
                    QVERIFY(filled.size() >= 119); // -60 °C up to the last whole degree typed around
                    const QString label = QStringLiteral("%1 every %2 °F, %3 digits")
                                              .arg(QLatin1String(s.name))
                                              .arg(step)
                                              .arg(d.significant);
                    QCOMPARE(CheckRefrigerantTableAsRead(label, filled), QString());
                    ++tables;
                }
        QCOMPARE(tables, 70);
    }

    // duvalon-calc sizes the sample on R-404A as a handbook prints it, in both precisions.
    void duvalonCalcSizesOnAHandbookTable()
    {
        for (const Digits& d : {kFour, kFive}) {
            const Shipped& r404a = kShipped[2];
            const CalcRun run =
                calcOn(handbookTable(shippedStates(r404a), QLatin1String(r404a.name), -60, 60, d));
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QVERIFY2(!run.out.isEmpty(), qPrintable(run.err));
        }
    }

    // duvalon-calc refuses the sample on R-404A with a damaged value (the gauge pressure worked
    // out from a damaged absolute one), naming its row and column, and sizes nothing.
    void duvalonCalcRefusesADamagedRow_data() { damagedRows(); }
    void duvalonCalcRefusesADamagedRow()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(float, value);
        QFETCH(QString, named);
        const CalcRun run = calcOn(damaged(row, field, value));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("The table \"R0003.tbl\", ") + named), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // Kryons opens R-22 as a handbook prints it without a word.
    void kryonsOpensAHandbookTableWithoutAWord()
    {
        TempProgramFolder dir;
        MessageCapture msgs;
        const Shipped& r22 = kShipped[0];
        QVERIFY(WriteRefrigerantTable(dir.file(QLatin1String(r22.file)),
                                      handbookTable(shippedStates(r22), QLatin1String(r22.name), -60, 60, kFour)));
        FrmRefri w;
        QVERIFY(openIn(w, QStringLiteral("R-22")));
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        QCOMPARE(w.openTablePath(), dir.file(QLatin1String(r22.file)));
    }

    // The workbook import takes R-407C as a handbook prints it, row for row.
    void theWorkbookImportTakesAHandbookTable()
    {
        const Shipped& r407c = kShipped[5];
        const QVector<RefrigerantRecord> printed =
            handbookTable(shippedStates(r407c), QLatin1String(r407c.name), -60, 60, kFour);
        const CellGrid g = workbookOf(printed, QStringLiteral("R-407C"));
        QVector<RefrigerantRecord> rows;
        QString why;
        QVERIFY2(RefrigerantRowsFromWorkbook(g, QStringLiteral("r407c.xlsx"), rows, nullptr, &why), qPrintable(why));
        QCOMPARE(rows.size(), printed.size());
        QCOMPARE(rows.last().LatentHeat, printed.last().LatentHeat);
    }

    // Kryons opening a table with a damaged value says it by row and column, shows the table as
    // it is, and writes nothing.
    void kryonsSaysADamagedRow_data() { damagedRows(); }
    void kryonsSaysADamagedRow()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(float, value);
        QFETCH(QString, named);
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0003.tbl"));
        QVERIFY(WriteRefrigerantTable(path, damaged(row, field, value)));
        const QByteArray before = FileBytes(path);
        FrmRefri w;
        QVERIFY(openIn(w, QStringLiteral("R-404A")));
        QCOMPARE(msgs.boxes().size(), 1);
        const QString said = msgs.boxes().first().text;
        QVERIFY2(said.startsWith(QStringLiteral("The table \"R0003.tbl\", ") + named), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("nothing in it was changed")));
        QCOMPARE(w.openTablePath(), path);
        w.close();
        QCOMPARE(FileBytes(path), before);
    }

    // A first-row pressure typed a tenth of what it is, or 1 % off, is refused as the row is
    // stored, by its box, and the table keeps its row.
    void kryonsRefusesStoringAPressureOffTheCurve_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a tenth") << QStringLiteral("3.75");
        QTest::newRow("1 % low") << QStringLiteral("37.13");
    }
    void kryonsRefusesStoringAPressureOffTheCurve()
    {
        QFETCH(QString, typed);
        TempProgramFolder dir;
        MessageCapture msgs;
        const QString path = dir.file(QStringLiteral("R0001.tbl"));
        QVERIFY(QFile::copy(QStringLiteral(DUVALON_PROGRAM_DIR "/R0001.tbl"), path));
        const QByteArray before = FileBytes(path);
        FrmRefri w;
        QVERIFY(openIn(w, QStringLiteral("R-22")));
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.boxes().value(0).text));
        w.ChkAutoSave->setChecked(true);
        w.Box[1]->setFocus();
        w.Box[1]->selectAll();
        QTest::keyClicks(w.Box[1], typed);
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        QCOMPARE(msgs.boxes().size(), 1);
        const QString said = msgs.boxes().first().text;
        QVERIFY2(said.startsWith(QStringLiteral("The table \"R0001.tbl\", row 1, \"")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral(": %1 is off the curve of the saturation pressures after it").arg(typed)),
                 qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("The row is not stored.")));
        QCOMPARE(FileBytes(path), before);
    }

    // The workbook import refuses the same values by their cells, and keeps no rows.
    void theImportRefusesADamagedRowByCell_data() { damagedRows(); }
    void theImportRefusesADamagedRowByCell()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(float, value);
        QFETCH(QString, cell);
        QVector<RefrigerantRecord> rows;
        QString why;
        QVERIFY(!RefrigerantRowsFromWorkbook(workbookOf(damaged(row, field, value), QStringLiteral("R-404X")),
                                             QStringLiteral("r404x.xlsx"), rows, nullptr, &why));
        QVERIFY2(why.contains(cell), qPrintable(why));
        QVERIFY(rows.isEmpty());
    }
};

QTEST_MAIN(TestRefrigerantReads)
#include "test_refrigerantreads.moc"
