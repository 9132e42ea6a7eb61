// What the sizing keeps for a run (the tables' lookups, line states and friction factors)
// answers bit for bit as the lookups and computations it stands for.
#include "engine/calctables.h"
#include "engine/friction.h"
#include "engine/properties.h"
#include "engine/risers.h"
#include "engine/tubeselect.h"
#include "project/projectstate.h"

#include "calcfixtures.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Copper tubes with fittings rows found by equal size text, by a size text within the
// tube's name, and none at all (3/8 and 2 1/8).
CalcTables copperTables()
{
    CalcTables t;
    t.TubeFile = QStringLiteral("0001.RPT");
    t.Tubes = fixtures::copperTubes();
    t.Tubes[1].NomiDiameter = QStringLiteral(" 1/2 CU ");
    t.Refrigerant = fixtures::straightRefrigerant();
    for (int c = -30; c <= 50; ++c)
        t.Viscosity.Rows.append({double(c), 200.0 - 2 * c, 10 + 0.05 * c});
    QVector<QPair<QString, QVector<float>>> rows;
    float feet = 0.5f;
    for (const char* size : {"1/2", "5/8", "3/4", "7/8", "1 1/8", "1 3/8", "1 5/8"}) {
        rows.append({QLatin1String(size), fixtures::columns(12, {{2, feet}, {4, feet * 3}, {6, feet}, {8, feet / 2},
                                                                 {10, feet * 2}, {12, feet / 3}})});
        feet += 0.37f;
    }
    t.Fittings = fixtures::fittingsFrom(rows, false);
    return t;
}

CalcRecord sectionWithFittings(int number, float flow, bool airCooler)
{
    CalcRecord rec = fixtures::section(number, QStringLiteral("  %1/1  ").arg(number), 5, airCooler);
    rec.Length = 23.5f;
    rec.RiserLength = 3;
    rec.VolumeFlow = flow;
    rec.RiserNomiDiameter = QStringLiteral("1 1/8");
    for (int i = 0; i < 10; ++i)
        rec.fitting(i) = static_cast<qint16>(i % 3 + 1);
    rec.Othermm = 40;
    rec.OtherEquim = 2;
    return rec;
}

ProjectState stateAt(float evap, float cond, float ratio)
{
    ProjectState st;
    st.EvapTemperature = evap;
    st.CondTemperature = cond;
    st.DischargeRatio = ratio;
    st.TubeAccepted = -1;
    st.CurrentRecord = 4;
    return st;
}

} // namespace

class TestRunLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frictionMemoAnswersAsTheEquation();
    void indexedTablesSelectAsLookedUpOnes();
    void riserTubeOfEverySize();
    void saturationFromAKeptRow();
};

void TestRunLookups::frictionMemoAnswersAsTheEquation()
{
    // A sequence of the memo's inputs: repeats, a changed Reynolds number, a changed
    // roughness alone, no flow, a failed number in between.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QVector<QPair<double, double>> calls = {
        {105263.16, 7.5e-5}, {105263.16, 7.5e-5}, {105263.17, 7.5e-5}, {105263.17, 0.0},
        {105263.17, 7.5e-5}, {0.0, 7.5e-5},       {nan, 7.5e-5},       {105263.16, 7.5e-5},
        {1500.0, 0.0},       {1500.0, 0.0},       {-1.0, -1.0},        {1500.0, 0.0},
    };
    FrictionFactorMemo memo;
    for (int i = 0; i < calls.size(); ++i) {
        const double expected = ChurchillFrictionFactor(calls[i].first, calls[i].second);
        const double got = memo.factor(calls[i].first, calls[i].second);
        QVERIFY2(sameBits(got, expected), qPrintable(QStringLiteral("call %1").arg(i + 1)));
    }

    // Through the pipe friction, with and without a memo.
    FrictionFactorMemo pipeMemo;
    for (double v : {3.5, 3.5, 7.25, 3.5}) {
        const FrictionResult plain = PipeFriction(v, 26, 40, 6.2, 11.3, 0.0015);
        const FrictionResult kept = PipeFriction(v, 26, 40, 6.2, 11.3, 0.0015, &pipeMemo);
        QVERIFY(sameBits(plain.Factor, kept.Factor));
        QVERIFY(sameBits(plain.PressureDrop, kept.PressureDrop));
    }
}

void TestRunLookups::indexedTablesSelectAsLookedUpOnes()
{
    // The same sections sized with the tables as loaded for a run (lookups made once, line
    // states and friction factors kept) and as put together by hand (everything looked up
    // and computed on every call): every record and budget must come out byte-equal, also
    // after the temperatures change between two selections.
    CalcTables indexed = copperTables();
    IndexCalcTables(indexed);
    QVERIFY(indexed.indexed());
    const CalcTables plain = copperTables();
    QVERIFY(!plain.indexed());
    // " 1/2 CU " (11 mm) and "3/8" (8 mm, no row of its own): the row of the nearest bore, 1/2.
    QCOMPARE(indexed.fittingsRowOfTube(1), 0);
    QCOMPARE(indexed.fittingsRowOfTube(0), 0);

    struct Step {
        int kind;
        float evap, cond, ratio;
        float flow;
        qint16 riserMode;
        qint16 recheckMode;
    };
    const QVector<Step> steps = {
        {1, -10, 40, 2, 2.5f, 0, 0},    {1, -10, 40, 2, 2.5f, 0, 0},   {1, -10, 40, 2, 1.1f, -1, 0},
        {3, -10, 40, 2, 0.08f, 0, 0},   {2, -10, 40, 2, 0.9f, 0, 0},   {1, -12.5f, 40, 2, 2.5f, 0, 0},
        {2, -12.5f, 40, 2.5f, 0.9f, 0, 0}, {3, -12.5f, 35, 2.5f, 0.08f, 0, 0}, {1, -12.5f, 35, 2.5f, 2.5f, 0, -7},
        {1, -10, 40, 2, 2.5f, 0, 0},
    };
    for (int i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        CalcRecord recA = sectionWithFittings(4, s.flow, i % 2 == 0);
        if (s.recheckMode == -7) {
            TakeTubeData(indexed.Tubes[5], recA);
            recA.Velocity = 1.75f;
        }
        CalcRecord recB = recA;
        ProjectState stA = stateAt(s.evap, s.cond, s.ratio);
        float budgetA = s.kind == 3 ? 20 : 0.6f;
        float budgetB = budgetA;
        ProjectState stB = stA;
        SelectionContext ctxA;
        ctxA.Tables = &indexed;
        ctxA.RiserMode = s.riserMode;
        ctxA.RecheckMode = s.recheckMode;
        ctxA.DropBudget = &budgetA;
        SelectionContext ctxB = ctxA;
        ctxB.Tables = &plain;
        ctxB.DropBudget = &budgetB;
        const bool okA = SelectTube(s.kind, recA, stA, ctxA);
        const bool okB = SelectTube(s.kind, recB, stB, ctxB);
        const QString at = QStringLiteral("step %1").arg(i + 1);
        QVERIFY2(okA && okB, qPrintable(at));
        QVERIFY2(recA.toBytes() == recB.toBytes(), qPrintable(at));
        QVERIFY2(!recA.NomiDiameter.trimmed().isEmpty(), qPrintable(at));
        QVERIFY2(sameBits(budgetA, budgetB)
                     && stA.StatusCode == stB.StatusCode,
                 qPrintable(at));
    }

    // One tube evaluated alone (the auxiliary sizings): a tube of the table and a copy of
    // it that is no record of the table give the same trial.
    const ProjectState st = stateAt(-10, 40, 2);
    for (int kind = 1; kind <= 3; ++kind) {
        for (int i = 0; i < indexed.Tubes.size(); ++i) {
            const CalcRecord rec = sectionWithFittings(4, kind == 3 ? 0.08f : 2.5f, true);
            const TubeRecord copy = indexed.Tubes[i];
            TubeTrial a, b;
            QVERIFY(EvaluateTube(kind, rec, indexed.Tubes[i], st, indexed, a));
            QVERIFY(EvaluateTube(kind, rec, copy, st, indexed, b));
            QVERIFY(sameBits(a.EquivLength, b.EquivLength) && a.Velocity == b.Velocity && a.LamdaCoef == b.LamdaCoef
                    && a.PresDrop == b.PresDrop && a.Drop == b.Drop);
        }
    }
}

void TestRunLookups::riserTubeOfEverySize()
{
    // Every size code, a code of no size and a size the tables lack, on a copper and a
    // steel system: the tube found once is the tube found on the spot.
    QVector<int> codes = RiserSizeCodes();
    codes << 0 << 999;
    for (const QVector<TubeRecord>& tubes : {fixtures::copperTubes(), fixtures::steelTubes()}) {
        CalcTables t;
        t.Tubes = tubes;
        IndexCalcTables(t);
        for (int code : codes) {
            const int found = t.riserTubeOfSize(code);
            QCOMPARE(found, RiserTubeIndex(code, tubes));
            CalcRecord rec = CalcRecord::blank();
            QVERIFY(FindRiserTube(code, rec, ProjectState(), tubes));
            QCOMPARE(rec.RiserNomiDiameter, tubes[found].NomiDiameter);
        }
    }
    CalcTables empty;
    IndexCalcTables(empty);
    QCOMPARE(empty.riserTubeOfSize(78), -1);
}

// The saturation temperature searched from the row kept for the design temperature is the
// one searched from scratch, below, inside and above the table, and with the same message
// where there is none.
void TestRunLookups::saturationFromAKeptRow()
{
    const RefrigerantTable table = fixtures::straightRefrigerant();
    for (double T : {-10.0, -9.5, 0.0, 40.0, 49.99}) {
        int row = -1;
        QVERIFY(SaturationStartRow(table, T, row));
        for (double p = -50.0; p <= 900.0; p += 3.7) {
            float kept = 0, fresh = 0;
            QString keptWhy, freshWhy;
            const bool a = TemperatureAtPressureFromRow(table, p, T, row, kept, &keptWhy);
            const bool b = TemperatureAtPressure(table, p, T, fresh, &freshWhy);
            QCOMPARE(a, b);
            QCOMPARE(keptWhy, freshWhy);
            if (a)
                QVERIFY(sameBits(kept, fresh));
        }
    }
    // No row for a temperature outside the table: the search from scratch says why.
    int row = 7;
    QVERIFY(!SaturationStartRow(table, 80.0, row));
    float t = 0;
    QString keptWhy, freshWhy;
    QCOMPARE(TemperatureAtPressureFromRow(table, 500.0, 80.0, -1, t, &keptWhy),
             TemperatureAtPressure(table, 500.0, 80.0, t, &freshWhy));
    QCOMPARE(keptWhy, freshWhy);
    QVERIFY(!keptWhy.isEmpty());
    QCOMPARE(TemperatureAtPressureFromRow(table, std::numeric_limits<double>::quiet_NaN(), 0.0, 20, t, &keptWhy),
             false);
}

QTEST_GUILESS_MAIN(TestRunLookups)
#include "test_runlookups.moc"
