// Results with liquid-hammer protection: liquid end sections one tube size larger.
#include "engine/liquidhammer.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "support/testsupport.h"

#include "auxfixtures.h"

#include <QtTest>

namespace {

bool fuzzy(double a, double b)
{
    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
}

// A sized project: suction 1 fed by air coolers 2 and 3, the discharge, liquid 1 (no air
// cooler), liquid 2 (air cooler, sized on the 3rd tube, with a riser), liquid 3 (air
// cooler, on the last tube). Tables in the program folder.
struct Project {
    TempProgramFolder folder;
    ProjectState st;
    QVector<SectionRecord> work;

    Project()
    {
        work << auxfix::section(1, "SUCTION", "  1/COM") << auxfix::section(2, "SUCTION", "  2/1", true)
             << auxfix::section(3, "SUCTION", "  3/1", true) << auxfix::section(4, "DISCHARGE", "  1/COM")
             << auxfix::section(5, "LIQUID", "  1/REC") << auxfix::section(6, "LIQUID", "  2/1", true)
             << auxfix::section(7, "LIQUID", "  3/1", true);
        const QVector<TubeRecord> t = auxfix::tubes();
        auto size = [&](SectionRecord& r, int tube, float flow, float avai, float drop) {
            r.NomiDiameter = recordio::fitText(t[tube].NomiDiameter, 12);
            r.Indiameter = t[tube].Indiameter;
            r.OutDiameter = t[tube].OutDiameter;
            r.PipeArea = t[tube].PipeArea;
            r.VolumeFlow = flow;
            r.Velocity = 1.0f;
            r.LamdaCoef = 0.004f;
            r.AvaiTemp = avai;
            r.PresDrop = drop;
            r.KryonWeight = 123;
        };
        for (int i = 0; i < 4; ++i)
            size(work[i], 3, 10.0f + i, 0.5f, 0.2f);
        size(work[4], 4, 1.2f, 20, 8);
        size(work[5], 2, 0.5f, 30, 12);
        work[5].Length = 15;
        work[5].RiserLength = 3;
        work[5].Corners90 = 2;
        work[5].Othermm = 100;
        work[5].RCorners90 = 7; // the riser's counts, at the section's tube
        size(work[6], 4, 0.7f, 25, 3);
        work[6].Length = 9;
        for (SectionRecord& r : work)
            r.CondRecNomi = recordio::fitText(QStringLiteral("1/2"), 12);

        st.RefrigerantName = QStringLiteral("R-TEST");
        st.PipeFileNumber = 1;
        st.EvapTemperature = -10;
        st.CondTemperature = 40;
        st.EvapTempUnit = 1;
        st.CondTempUnit = 1;
        st.HammerMode = -1;
        WriteRefrigerantTable(folder.file("R0001.TBL"), auxfix::refrigerantRows());
        WriteTubeTable(folder.file("0001.RPT"), auxfix::tubes());
        folder.write("COPPER.TBL", auxfix::fittingsFile());
    }

    bool writeWork() { return WriteSectionFile(folder.file("PRNFILE.TMP"), work) && auxfix::vouchForResults(st); }
    QVector<SectionRecord> results() const
    {
        QVector<SectionRecord> out;
        ReadSectionFile(folder.file("PRNFILE_HMR.TMP"), out);
        return out;
    }
};

// Liquid section on tube `tube` of the fixture table: velocity and pressure drop as the
// sizing works them out (its whole length and its own and its riser's fittings, the riser
// being of the section's tube; Darcy–Weisbach with the typical liquid viscosity, 40 °C).
struct Expected {
    double v, L, dp;
};
Expected liquidOn(const SectionRecord& s, int tube)
{
    const TubeRecord t = auxfix::tubes()[tube];
    const double fittingsFeet =
        std::floor((s.Corners90 + (s.RiserLength > 0 ? s.RCorners90 : 0)) * auxfix::cornerFeet(t.NomiDiameter) * 1.3 * 100
                   + 0.5)
        / 100;
    Expected e;
    e.v = auxfix::velocity(s.VolumeFlow, t.Indiameter);
    e.L = s.OtherEquim + fittingsFeet * 0.3048 + double(s.Length);
    e.dp = auxfix::frictionDrop(auxfix::exactVelocity(s.VolumeFlow, t.Indiameter), auxfix::kTypicalLiquidMu, e.L, t.Indiameter, auxfix::liqDensity(40)) + s.Othermm * 0.0098065;
    return e;
}

} // namespace

class TestLiquidHammer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endSectionTakesTheNextTube();
    void largestStaysLargest();
    void othersCopiedUnchanged();
    void noAirCoolersGivesTheWorkFile();
    void fahrenheitCondensing();
    void tubeFoundBySize();
    void firstLiquidSectionBudget();
    void missingTableWritesNothing();
};

void TestLiquidHammer::endSectionTakesTheNextTube()
{
    Project p;
    QVERIFY(p.writeWork());
    // An older, longer results file is replaced whole.
    QVERIFY(p.folder.write("PRNFILE_HMR.TMP", QByteArray(20 * 470, 'x')));
    QString error;
    QVERIFY2(CalculateLiquidHammer(p.st, &error), qPrintable(error));
    QCOMPARE(p.st.HammerMode, qint16(0));
    QCOMPARE(QFileInfo(p.folder.file("PRNFILE_HMR.TMP")).size(), qint64(7 * 470));

    const SectionRecord r = p.results()[5];
    const TubeRecord fourth = auxfix::tubes()[3];
    QCOMPARE(r.NomiDiameter.trimmed(), fourth.NomiDiameter);
    QCOMPARE(r.Indiameter, fourth.Indiameter);
    QCOMPARE(r.OutDiameter, fourth.OutDiameter);
    QCOMPARE(r.PipeArea, fourth.PipeArea);
    const Expected e = liquidOn(p.work[5], 3);
    QVERIFY(fuzzy(r.Velocity, e.v));
    QVERIFY(r.LamdaCoef > 0.01f && r.LamdaCoef < 0.06f);
    QVERIFY2(fuzzy(r.PresDrop, e.dp), qPrintable(QStringLiteral("%1 %2").arg(r.PresDrop).arg(e.dp)));
    // Its own budget: the one it was sized against (30 + 12), less the new drop.
    QVERIFY(fuzzy(r.AvaiTemp, 42 - e.dp));
    // The riser has the section's tube; the charge is that of the larger bore.
    QCOMPARE(r.RiserNomiDiameter.trimmed(), fourth.NomiDiameter);
    QCOMPARE(r.RiserInDiameter, fourth.Indiameter);
    const double grams = 15 * 1000.0 * fourth.PipeArea * 1e-9 * auxfix::liqDensity(40) * 1000;
    QVERIFY(fuzzy(r.KryonWeight, grams));
}

void TestLiquidHammer::largestStaysLargest()
{
    Project p;
    QVERIFY(p.writeWork());
    QString error;
    QVERIFY2(CalculateLiquidHammer(p.st, &error), qPrintable(error));
    const SectionRecord r = p.results()[6];
    QCOMPARE(r.NomiDiameter.trimmed(), auxfix::tubes().last().NomiDiameter);
    const Expected e = liquidOn(p.work[6], 4);
    QVERIFY(fuzzy(r.PresDrop, e.dp));
    QVERIFY(fuzzy(r.AvaiTemp, 28 - e.dp));
}

void TestLiquidHammer::othersCopiedUnchanged()
{
    Project p;
    QVERIFY(p.writeWork());
    QVERIFY(CalculateLiquidHammer(p.st));
    const QVector<SectionRecord> out = p.results();
    QCOMPARE(out.size(), p.work.size());
    // Every record carries the protected line's own totals: its largest route drop (air
    // coolers 2 and 3 through section 1), and the subcooling that drop needs.
    const float drop = float(std::max(double(out[4].PresDrop) + double(out[5].PresDrop),
                                      double(out[4].PresDrop) + double(out[6].PresDrop)));
    for (const SectionRecord& r : out) {
        QVERIFY(fuzzy(r.TotalPresDrop, drop));
        QCOMPARE(r.SubCooling, out[0].SubCooling);
    }
    QVERIFY(out[0].SubCooling > 0);
    for (int i : {0, 1, 2, 3, 4}) {
        SectionRecord r = out[i];
        r.TotalPresDrop = p.work[i].TotalPresDrop;
        r.SubCooling = p.work[i].SubCooling;
        QCOMPARE(r.toBytes(), p.work[i].toBytes());
    }
    // The resized section differs only in its results.
    SectionRecord r = out[5];
    const SectionRecord& w = p.work[5];
    r.NomiDiameter = w.NomiDiameter;
    r.Indiameter = w.Indiameter;
    r.OutDiameter = w.OutDiameter;
    r.PipeArea = w.PipeArea;
    r.PipeWeight = w.PipeWeight;
    r.Roughness = w.Roughness;
    r.Velocity = w.Velocity;
    r.Reynolds = w.Reynolds;
    r.LamdaCoef = w.LamdaCoef;
    r.PresDrop = w.PresDrop;
    r.AvaiTemp = w.AvaiTemp;
    r.RiserNomiDiameter = w.RiserNomiDiameter;
    r.RiserInDiameter = w.RiserInDiameter;
    r.KryonWeight = w.KryonWeight;
    r.TotalPresDrop = w.TotalPresDrop;
    r.SubCooling = w.SubCooling;
    QCOMPARE(r.toBytes(), w.toBytes());
    // The work file itself is not changed.
    QVector<SectionRecord> again;
    QVERIFY(ReadSectionFile(p.folder.file("PRNFILE.TMP"), again));
    QCOMPARE(again[5].toBytes(), w.toBytes());
}

void TestLiquidHammer::noAirCoolersGivesTheWorkFile()
{
    Project p;
    for (SectionRecord& r : p.work)
        r.AeroCooler = 0;
    QVERIFY(p.writeWork());
    // No tables needed when nothing is resized.
    QFile::remove(p.folder.file("R0001.TBL"));
    QFile::remove(p.folder.file("0001.RPT"));
    QString error;
    QVERIFY2(CalculateLiquidHammer(p.st, &error), qPrintable(error));
    QFile a(p.folder.file("PRNFILE.TMP"));
    QFile b(p.folder.file("PRNFILE_HMR.TMP"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QCOMPARE(p.st.HammerMode, qint16(0));
}

void TestLiquidHammer::fahrenheitCondensing()
{
    Project c;
    QVERIFY(c.writeWork());
    QVERIFY(CalculateLiquidHammer(c.st));
    Project f;
    QVERIFY(f.writeWork());
    f.st.CondTemperature = 104; // 40 °C
    f.st.CondTempUnit = 2;
    f.st.EvapTemperature = 14;  // -10 °C
    f.st.EvapTempUnit = 2;
    QString error;
    QVERIFY2(CalculateLiquidHammer(f.st, &error), qPrintable(error));
    // The same sizes; the subcooling in the condensing temperature's unit.
    SectionRecord fr = f.results()[5];
    const SectionRecord cr = c.results()[5];
    QVERIFY(fuzzy(fr.SubCooling, cr.SubCooling * 9 / 5));
    fr.SubCooling = cr.SubCooling;
    QCOMPARE(fr.toBytes(), cr.toBytes());
    // The project's own values are left in its units.
    QCOMPARE(f.st.CondTemperature, 104.0f);
}

void TestLiquidHammer::tubeFoundBySize()
{
    const QVector<TubeRecord> t = auxfix::tubes();
    QCOMPARE(NextLargerTubeIndex(t, QStringLiteral("7/8         "), 20.0f), 3);
    // A bore that no tube has exactly (a table edited since): the nearest tube by size.
    QCOMPARE(NextLargerTubeIndex(t, QStringLiteral("0.875"), 19.94f), 3);
    QCOMPARE(NextLargerTubeIndex(t, QStringLiteral("1 3/8"), 32.0f), 4);
    QCOMPARE(NextLargerTubeIndex(t, QString(), 0.0f), -1);
    QCOMPARE(NextLargerTubeIndex({}, QStringLiteral("7/8"), 20.0f), -1);

    Project p;
    p.work[5].NomiDiameter = recordio::fitText(QStringLiteral("DN20"), 12);
    p.work[5].Indiameter = 19.94f;
    QVERIFY(p.writeWork());
    QVERIFY(CalculateLiquidHammer(p.st));
    QCOMPARE(p.results()[5].NomiDiameter.trimmed(), t[3].NomiDiameter);
}

void TestLiquidHammer::firstLiquidSectionBudget()
{
    // A one-section project: liquid section 1 is the air cooler; its budget is the
    // allowance of the first liquid section for the new tube plus its riser's head.
    Project p;
    QVector<SectionRecord> w;
    w << auxfix::section(1, "SUCTION", "  1/COM", true) << auxfix::section(2, "DISCHARGE", "  1/COM")
      << p.work[5];
    w[2].RecordNumber = 3;
    w[2].SectionName = QStringLiteral("  1/REC");
    p.work = w;
    QVERIFY(p.writeWork());
    QVERIFY(CalculateLiquidHammer(p.st));
    const SectionRecord r = p.results()[2];
    const Expected e = liquidOn(p.work[2], 3);
    const double head = 3 * auxfix::liqDensity(40) / 10000 * 98.0665;
    QVERIFY2(fuzzy(r.AvaiTemp, e.L * 45.25 / 100 + head - e.dp),
             qPrintable(QStringLiteral("%1 %2").arg(r.AvaiTemp).arg(e.L * 45.25 / 100 + head - e.dp)));
}

void TestLiquidHammer::missingTableWritesNothing()
{
    Project p;
    QVERIFY(p.writeWork());
    QFile::remove(p.folder.file("COPPER.TBL"));
    QString error;
    QVERIFY(!CalculateLiquidHammer(p.st, &error));
    QVERIFY2(error.contains(QStringLiteral("COPPER.TBL")), qPrintable(error));
    QVERIFY(!QFile::exists(p.folder.file("PRNFILE_HMR.TMP")));
    QCOMPARE(p.st.HammerMode, qint16(0));
}

QTEST_GUILESS_MAIN(TestLiquidHammer)
#include "test_liquidhammer.moc"
