// Tube selection for one section.
#include "engine/calctables.h"
#include "engine/tubeselect.h"
#include "project/projectstate.h"

#include "calcfixtures.h"

#include <QtTest>

namespace {

// Straight refrigerant table: at -10 °C the vapour density is 5 kg/m³ and the pressure
// 200 kPa rising 10 kPa per kelvin, so a suction section's drop is dp / 10; at 40 °C the
// liquid density is 1040 kg/m³. Viscosities: liquid 200 − 2 t, vapour 10 + 0.05 t µPa·s
// (9.5 µPa·s vapour at -10 °C, 12 at 40 °C, liquid 120 at 40 °C). Tubes of 0.0015 mm roughness.
CalcTables tablesWith(const QVector<TubeRecord>& tubes)
{
    CalcTables t;
    t.TubeFile = QStringLiteral("0001.RPT");
    t.Tubes = tubes;
    t.Refrigerant = fixtures::straightRefrigerant();
    for (int c = -30; c <= 50; ++c)
        t.Viscosity.Rows.append({double(c), 200.0 - 2 * c, 10 + 0.05 * c});
    t.Fittings = fixtures::fittingsFrom({{"7/8", fixtures::columns(12, {{6, 1.5f}})}}, false);
    return t;
}

ProjectState runState()
{
    ProjectState st;
    st.EvapTemperature = -10;
    st.CondTemperature = 40;
    st.DischargeRatio = 2;
    st.TubeAccepted = -1;
    st.CurrentRecord = 3;
    return st;
}

// 4 V / d² / pi / 3600 = velocity: the flow giving `v` m/s in a tube of `dMm` mm.
float flowFor(double v, double dMm)
{
    const double d = dMm / 1000.0;
    return static_cast<float>(v * d * d * 3.141592654 * 3600.0 / 4.0);
}

// The drop (budget - AvaiTemp) of a section sized alone in a one-tube table.
float dropOn(const TubeRecord& tube, CalcRecord rec, int kind, ProjectState st)
{
    const CalcTables t = tablesWith({tube});
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    budget = 1000;
    st.TubeAccepted = -1;
    st.HammerMode = 0;
    if (!SelectTube(kind, rec, st, ctx))
        return -1;
    return budget - rec.AvaiTemp;
}

} // namespace

class TestTubeSelect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void handComputedSuctionSection();
    void velocityRounding_data();
    void velocityRounding();
    void firstTubeWithinBudget();
    void firstSelectionTolerance();
    void liquidMarginAndSilentLastTube();
    void firstLiquidSectionBudget();
    void dischargeUsesRatioAndCondensingState();
    void dropOfHundredWhenPressureFallsBelowZero();
    void hammerProtectionSkipsFirstPassingTube();
    void recheckKeepsRecordsOwnBore();
    void failures();
};

void TestTubeSelect::handComputedSuctionSection()
{
    // d = 20 mm, v = 10 m/s, L = 10 m, rho = 5 kg/m³, mu = 9.5 µPa·s, roughness 0.0015 mm:
    // Re = 5 x 10 x 0.02 / 9.5e-6 = 105263.16; Churchill, eps/D = 7.5e-5:
    //   A = [-2.457 ln((7/Re)^0.9 + 0.27 x 7.5e-5)]^16 = [-2.457 ln(1.94246e-4)]^16 = 20.99847^16,
    //   B = (37530/Re)^16 = 0.35653^16 (negligible), (8/Re)^12 negligible:
    //   f = 8 x A^(-1/8) = 8 / 20.99847^2 = 0.0181432 (Colebrook-White: 0.018207, -0.35 %).
    // dp = f (L/d) rho v² / 2 = 0.0181432 x 500 x 5 x 100 / 2 / 1000 = 2.2679 kPa, drop 0.22679 K.
    const CalcTables t = tablesWith({fixtures::tube("7/8", 20)});
    ProjectState st = runState();
    float budget = 1;
    CalcRecord rec = fixtures::section(3, "  3/1  ", 5, true);
    rec.Length = 12;
    rec.RiserLength = 2;
    rec.VolumeFlow = flowFor(10, 20);
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    float charged = -1;
    ctx.Charge = [&](const CalcRecord& r, int kind) {
        charged = r.Indiameter;
        return kind * 100.0f;
    };
    QVERIFY(SelectTube(1, rec, st, ctx));
    QCOMPARE(rec.Velocity, 10.0f);
    QVERIFY(qAbs(rec.Reynolds - 105263.16f) < 0.1f);
    QVERIFY(qAbs(rec.LamdaCoef - 0.0181432f) < 1e-6);
    QVERIFY(qAbs(rec.PresDrop - 2.2679047f) < 1e-5);
    QVERIFY(qAbs(rec.AvaiTemp - (1 - 0.22679047f)) < 1e-5);
    QCOMPARE(rec.NomiDiameter, fixtures::tube("7/8", 20).NomiDiameter);
    QCOMPARE(rec.Indiameter, 20.0f);
    QCOMPARE(rec.PipeArea, fixtures::tube("7/8", 20).PipeArea);
    QCOMPARE(rec.KryonWeight, 100.0f);
    QCOMPARE(charged, 20.0f);
    QCOMPARE(st.TubeAccepted, qint16(-1));
    // A suction section's riser is sized apart: its fields stay.
    QVERIFY(rec.RiserNomiDiameter.trimmed().isEmpty());

    // The same arithmetic for one tube, as the auxiliary sizings use it.
    CalcRecord fresh = fixtures::section(3, "  3/1  ", 5, true);
    fresh.Length = 12;
    fresh.RiserLength = 2;
    fresh.VolumeFlow = flowFor(10, 20);
    TubeTrial trial;
    QVERIFY(EvaluateTube(1, fresh, fixtures::tube("7/8", 20), st, t, trial));
    QCOMPARE(trial.Velocity, 10.0f);
    QCOMPARE(trial.EquivLength, 10.0);
    QCOMPARE(trial.Density, 5.0);
    QCOMPARE(trial.PresDrop, rec.PresDrop);
    QVERIFY(qAbs(trial.Drop - 0.22679047f) < 1e-5);

    // Two 90° bends at 1.5 ft add 2 x 1.5 x 1.3 ft = 3.9 ft = 1.18872 m of length.
    CalcRecord bends = fixtures::section(3, "  3/1  ", 5, true);
    bends.Length = 10;
    bends.Corners90 = 2;
    bends.VolumeFlow = flowFor(10, 20);
    budget = 1;
    QVERIFY(SelectTube(1, bends, st, ctx));
    QVERIFY(qAbs(bends.PresDrop - 2.2679047f * (10 + 1.18872f) / 10) < 1e-5);
}

void TestTubeSelect::velocityRounding_data()
{
    QTest::addColumn<double>("velocity");
    QTest::addColumn<float>("stored");
    QTest::newRow("1.234") << 1.234 << 1.23f;
    QTest::newRow("1.236") << 1.236 << 1.24f;
    QTest::newRow("zero flow") << 0.0 << 0.0f;
}

void TestTubeSelect::velocityRounding()
{
    QFETCH(double, velocity);
    QFETCH(float, stored);
    const CalcTables t = tablesWith({fixtures::tube("7/8", 20)});
    ProjectState st = runState();
    float budget = 5;
    CalcRecord rec = fixtures::section(3, "  3/1  ", 5, true);
    rec.Length = 10;
    rec.Othermm = 100;
    rec.VolumeFlow = flowFor(velocity, 20);
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    QVERIFY(SelectTube(1, rec, st, ctx));
    QCOMPARE(rec.Velocity, stored);
    if (velocity == 0)
        QCOMPARE(rec.PresDrop, static_cast<float>(100 * 0.0098065));
}

void TestTubeSelect::firstTubeWithinBudget()
{
    const QVector<TubeRecord> tubes = fixtures::copperTubes();
    CalcRecord rec = fixtures::section(3, "  3/1  ", 5, false);
    rec.Length = 30;
    rec.VolumeFlow = flowFor(15, 20);
    const ProjectState base = runState();
    // The drops of tubes 4 and 5; a budget between them takes tube 5.
    const float drop4 = dropOn(tubes[3], rec, 1, base);
    const float drop5 = dropOn(tubes[4], rec, 1, base);
    QVERIFY(drop4 > drop5 && drop5 > 0);
    const CalcTables t = tablesWith(tubes);
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    ProjectState st = base;
    budget = (drop4 + drop5) / 2;
    QVERIFY(SelectTube(1, rec, st, ctx));
    QCOMPARE(rec.Indiameter, tubes[4].Indiameter);
    QVERIFY(qAbs(rec.AvaiTemp - (budget - drop5)) < 1e-4);
}

void TestTubeSelect::firstSelectionTolerance()
{
    const QVector<TubeRecord> tubes = fixtures::copperTubes();
    CalcRecord rec = fixtures::section(1, "  1/COM", 5, false);
    rec.Length = 100;
    rec.VolumeFlow = flowFor(40, 50); // too much even for the largest tube
    const float last = dropOn(tubes.last(), rec, 1, runState());
    QVERIFY(last > 2);
    const CalcTables t = tablesWith(tubes);
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;

    // First section of the run: the largest tube's drop is the budget + 0.5: taken.
    ProjectState st = runState();
    st.TubeAccepted = 0;
    budget = last - 0.5f;
    CalcRecord taken = rec;
    QVERIFY(SelectTube(1, taken, st, ctx));
    QCOMPARE(st.StatusCode, qint16(0));
    QCOMPARE(st.TubeAccepted, qint16(-1));
    QCOMPARE(taken.Indiameter, tubes.last().Indiameter);

    // ... the budget + 1.5: -1951 and the exchange record unchanged.
    st = runState();
    st.TubeAccepted = 0;
    budget = last - 1.5f;
    CalcRecord refused = rec;
    QVERIFY(SelectTube(1, refused, st, ctx));
    QCOMPARE(st.StatusCode, qint16(-1951));
    QCOMPARE(st.TubeAccepted, qint16(0));
    QVERIFY(refused == rec);

    // A later section, the budget + 5 on the largest tube: taken without a status.
    st = runState();
    st.TubeAccepted = -1;
    budget = last - 5;
    CalcRecord later = rec;
    QVERIFY(SelectTube(1, later, st, ctx));
    QCOMPARE(st.StatusCode, qint16(0));
    QCOMPARE(later.Indiameter, tubes.last().Indiameter);
    QVERIFY(later.AvaiTemp < -4);
}

void TestTubeSelect::liquidMarginAndSilentLastTube()
{
    // No flow: every tube gives dp = Othermm x 0.0098065 = 10.5027615 kPa.
    const CalcTables t = tablesWith(fixtures::copperTubes());
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    CalcRecord rec = fixtures::section(2, "  2/1  ", 5, false);
    rec.LineName = QStringLiteral("LIQUID   ");
    rec.Othermm = 1071;

    ProjectState st = runState();
    budget = 12;
    CalcRecord withoutCooler = rec;
    QVERIFY(SelectTube(3, withoutCooler, st, ctx));
    // 10.5 + 2 > 12 fails on every tube: the last one is taken silently.
    QCOMPARE(withoutCooler.Indiameter, t.Tubes.last().Indiameter);
    QCOMPARE(withoutCooler.LamdaCoef, 0.0f); // no flow, no friction
    QVERIFY(qAbs(withoutCooler.AvaiTemp - (12 - 10.5027615f)) < 1e-4);
    QCOMPARE(st.StatusCode, qint16(0));

    CalcRecord withCooler = rec;
    withCooler.AeroCooler = 1;
    QVERIFY(SelectTube(3, withCooler, st, ctx));
    QCOMPARE(withCooler.Indiameter, t.Tubes.first().Indiameter);
}

void TestTubeSelect::firstLiquidSectionBudget()
{
    // Budget of the liquid section at the receiver: L x 45.25 / 100 over its whole length
    // (the riser is the section's own tube) + the riser's static head (2 m x 1040 kg/m³ /
    // 10000 x 98.0665).
    const CalcTables t = tablesWith({fixtures::tube("7/8", 20)});
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    ProjectState st = runState();
    st.CurrentRecord = 1;
    budget = 0;
    CalcRecord rec = fixtures::section(1, "  1/REC", 5, false);
    rec.Length = 12;
    rec.RiserLength = 2;
    rec.VolumeFlow = flowFor(0.5, 20);
    QVERIFY(SelectTube(3, rec, st, ctx));
    const float expected = static_cast<float>(12 * 45.25 / 100 + 2 * 1040.0 / 10000 * 98.0665);
    QVERIFY(qAbs(budget - expected) < 1e-4);
    QVERIFY(qAbs(rec.AvaiTemp - (expected - rec.PresDrop)) < 1e-4);
    // The riser of a liquid section has the section's tube.
    QCOMPARE(rec.RiserNomiDiameter, rec.NomiDiameter);
    QCOMPARE(rec.RiserInDiameter, 20.0f);
}

void TestTubeSelect::dischargeUsesRatioAndCondensingState()
{
    // Discharge: density 5 x DischargeRatio 2 = 10, vapour viscosity at 40 °C 12 µPa·s,
    // pressure 700 kPa at 40 °C, also 10 kPa/K: Re = 10 x 10 x 0.02 / 12e-6 = 166666.7,
    // Churchill f = 0.0167003, dp = 0.0167003 x 500 x 10 x 100 / 2 / 1000 = 4.175081 kPa.
    const CalcTables t = tablesWith({fixtures::tube("7/8", 20)});
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    ProjectState st = runState();
    budget = 1;
    CalcRecord rec = fixtures::section(1, "  1/COM", 5, false);
    rec.RiserLength = 3;
    rec.Length = 13;
    rec.VolumeFlow = flowFor(10, 20);
    QVERIFY(SelectTube(2, rec, st, ctx));
    QVERIFY(qAbs(rec.Reynolds - 166666.67f) < 0.1f);
    QVERIFY(qAbs(rec.PresDrop - 4.175081f) < 1e-5);
    QVERIFY(qAbs(rec.AvaiTemp - (1 - 0.4175081f)) < 1e-5);
    QCOMPARE(rec.RiserNomiDiameter, rec.NomiDiameter);
}

void TestTubeSelect::dropOfHundredWhenPressureFallsBelowZero()
{
    const CalcTables t = tablesWith({fixtures::tube("7/8", 20)});
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    CalcRecord rec = fixtures::section(3, "  3/1  ", 5, true);
    rec.Othermm = 30000; // 294 kPa against 200 kPa of saturation pressure
    ProjectState st = runState();
    budget = 100;
    QVERIFY(SelectTube(1, rec, st, ctx));
    QCOMPARE(rec.AvaiTemp, 0.0f);
}

void TestTubeSelect::hammerProtectionSkipsFirstPassingTube()
{
    const QVector<TubeRecord> tubes = {fixtures::tube("3/8", 6), fixtures::tube("1/2", 8), fixtures::tube("5/8", 12),
                                       fixtures::tube("3/4", 16), fixtures::tube("7/8", 20)};
    CalcRecord rec = fixtures::section(4, "  4/2  ", 5, true);
    rec.Length = 20;
    rec.VolumeFlow = flowFor(1.5, 8);
    const float dp2 = dropOn(tubes[1], rec, 3, runState());
    const float dp3 = dropOn(tubes[2], rec, 3, runState());
    QVERIFY(dp2 > dp3);
    const CalcTables t = tablesWith(tubes);
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;

    struct Case {
        qint16 hammer;
        int tube; // index of the tube taken
        qint16 after;
    };
    // Tubes 3, 4 and 5 pass: without protection tube 3, with it tube 4; a transient -2
    // left over from an earlier section does not carry over.
    for (const Case& c : {Case{0, 2, 0}, Case{-1, 3, -1}, Case{-2, 3, -1}}) {
        ProjectState st = runState();
        st.HammerMode = c.hammer;
        budget = (dp2 + dp3) / 2;
        CalcRecord r = rec;
        QVERIFY(SelectTube(3, r, st, ctx));
        QCOMPARE(r.Indiameter, tubes[c.tube].Indiameter);
        QCOMPARE(st.HammerMode, c.after);
    }
    // Only the last tube passes: there is no second one, the last is taken and the
    // protection is ready for the next section.
    const float dp4 = dropOn(tubes[3], rec, 3, runState());
    const float dp5 = dropOn(tubes[4], rec, 3, runState());
    ProjectState st = runState();
    st.HammerMode = -1;
    budget = (dp4 + dp5) / 2;
    CalcRecord r = rec;
    QVERIFY(SelectTube(3, r, st, ctx));
    QCOMPARE(r.Indiameter, tubes[4].Indiameter);
    QCOMPARE(st.HammerMode, qint16(-1));
}

void TestTubeSelect::recheckKeepsRecordsOwnBore()
{
    const CalcTables t = tablesWith(fixtures::copperTubes());
    SectionIndexTable index = {{"1", "SUCTION  ", "  1/COM", "0", "", "", "-  1-"},
                               {"2", "SUCTION  ", "  2/1  ", "1", "", "", "-  2-  1-"}};
    QVector<CalcRecord> line = {fixtures::section(1, "  1/COM"), fixtures::section(2, "  2/1  ", 5, true)};
    line[0].AvaiTemp = 0.6f;
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    ctx.Tables = &t;
    ctx.Index = &index;
    ctx.LineRecords = &line;

    // The record keeps its 7/8 tube (20 mm), whatever tube was tried last.
    CalcRecord rec = line[1];
    rec.Length = 10;
    rec.NomiDiameter = QStringLiteral("7/8");
    rec.Indiameter = 20;
    rec.Roughness = 0.0015f;
    rec.Velocity = 10;
    rec.PresDrop = 3;
    rec.VolumeFlow = flowFor(10, 20);
    ProjectState st = runState();
    ctx.RecheckMode = -7;
    budget = 0.1f;
    QVERIFY(SelectTube(1, rec, st, ctx));
    QCOMPARE(rec.Indiameter, 20.0f);
    QCOMPARE(rec.NomiDiameter, QStringLiteral("7/8"));
    QVERIFY(qAbs(rec.PresDrop - 2.2679047f) < 1e-5);
    // The budget is the drop left at the section it feeds.
    QCOMPARE(budget, 0.6f);
    QVERIFY(qAbs(rec.AvaiTemp - (0.6f - 0.22679047f)) < 1e-5);

    // Liquid: the remaining drop moves by the change of the pressure drop.
    CalcRecord liquid = rec;
    liquid.PresDrop = 2;
    liquid.AvaiTemp = 5;
    budget = 30;
    QVERIFY(SelectTube(3, liquid, st, ctx));
    // Liquid at 40 °C: Re = 1040 x 10 x 0.02 / 120e-6 = 1733333, Churchill f = 0.0125342,
    // dp = 0.0125342 x 500 x 1040 x 100 / 2 / 1000 = 325.8894 kPa.
    const float dp = 325.8894f;
    QVERIFY(qAbs(liquid.PresDrop - dp) < 1e-3);
    QVERIFY(qAbs(liquid.AvaiTemp - (5 + 2 - dp)) < 1e-4);
}

void TestTubeSelect::failures()
{
    float budget = 0;
    SelectionContext ctx;
    ctx.DropBudget = &budget;
    CalcRecord rec = fixtures::section(1, "  1/COM", 5, false);
    rec.Length = 5;
    rec.VolumeFlow = 1;
    const CalcRecord before = rec;
    QString error;

    // No tube in the table.
    CalcTables empty = tablesWith({});
    ctx.Tables = &empty;
    ProjectState st = runState();
    QVERIFY(!SelectTube(1, rec, st, ctx, &error));
    QCOMPARE(st.StatusCode, qint16(-1));
    QVERIFY(error.contains(QStringLiteral("0001.RPT")));

    // A tube without inside diameter.
    CalcTables zero = tablesWith({fixtures::tube("3/8", 0)});
    ctx.Tables = &zero;
    st = runState();
    QVERIFY(!SelectTube(1, rec, st, ctx, &error));
    QVERIFY(error.contains(QStringLiteral("0001.RPT")));

    // An evaporating temperature off the refrigerant table.
    CalcTables t = tablesWith(fixtures::copperTubes());
    ctx.Tables = &t;
    st = runState();
    st.EvapTemperature = -30;
    QVERIFY(!SelectTube(1, rec, st, ctx, &error));
    QCOMPARE(st.StatusCode, qint16(-1));
    QVERIFY2(error.contains(QStringLiteral("R0001.TBL")) && error.contains(QStringLiteral("-30")), qPrintable(error));
    QVERIFY(rec == before);

    // No drop budget to size within: refused, not sized against a stray value.
    st = runState();
    ctx.DropBudget = nullptr;
    QVERIFY(!SelectTube(1, rec, st, ctx, &error));
    QCOMPARE(st.StatusCode, qint16(-1));
    QVERIFY(error.contains(QStringLiteral("drop budget")));
    QVERIFY(rec == before);
}

QTEST_GUILESS_MAIN(TestTubeSelect)
#include "test_tubeselect.moc"
