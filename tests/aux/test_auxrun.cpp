// The auxiliary steps in their place in a whole calculation: partial-load risers,
// pseudo-risers and the condenser-to-receiver line, through CalculateNetwork.
#include "engine/calculate.h"
#include "engine/conversions.h"
#include "engine/engineui.h"
#include "engine/pseudorisers.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "support/testsupport.h"

#include "auxfixtures.h"

#include <QtTest>

namespace {

// An oil-return table for "R-404A" on copper: 7/8 from 0.5 TR, 1 1/8 from 1 TR, larger
// sizes far above, 1 K per 100 ft everywhere; rows from -40 to 120 °F.
QByteArray oilTable()
{
    QByteArray data;
    for (int f = -40; f <= 120; f += 20) {
        QByteArray row(104, '\0');
        recordio::putSingle(row.data(), 4 * 1, float(f)); // V2
        for (int size = 0; size < 12; ++size) {
            const float minimum = size == 0 ? 0.5f : size == 1 ? 1.0f : 50.0f * size;
            recordio::putSingle(row.data(), 4 * (2 + 2 * size), minimum); // V3, V5, ...
            recordio::putSingle(row.data(), 4 * (3 + 2 * size), 1.0f);    // V4, V6, ...
        }
        data += row;
    }
    return data;
}

// Suction section 1 (no air cooler, with a pseudo-riser) fed by air coolers 2 (5 kW, a
// riser of 3 m) and 3 (3 kW); the discharge; the liquid twins. In kW, or in RT.
struct Project {
    TempProgramFolder folder;
    ProjectState st;
    HeadlessEngineUi ui;

    explicit Project(float partialKw, int unit = 3)
    {
        ui.ForwardToMessageService = false;
        const double f = unit == 1 ? 1 / 3.517 : 1.0;
        QVector<SectionRecord> w;
        w << auxfix::section(1, "SUCTION", "  1/COM") << auxfix::section(2, "SUCTION", "  2/1", true)
          << auxfix::section(3, "SUCTION", "  3/1", true) << auxfix::section(4, "DISCHARGE", "  1/COM")
          << auxfix::section(5, "LIQUID", "  1/REC") << auxfix::section(6, "LIQUID", "  2/1", true)
          << auxfix::section(7, "LIQUID", "  3/1", true);
        const float caps[] = {0, 5, 3, 8, 0, 5, 3};
        const float lengths[] = {10, 6, 8, 12, 10, 6, 8};
        for (int i = 0; i < w.size(); ++i) {
            SectionRecord& r = w[i];
            r.RefKind = recordio::fitText(QStringLiteral("R-404A"), 7);
            r.UnitsC = qint16(unit);
            r.Capacity = float(caps[i] * f);
            r.Length = lengths[i];
            r.Corners90 = 2;
            r.TotalCapacity = float(8 * f);
            r.MinCapacity = float(partialKw * f);
            r.MinEvapTemp = -15;
            r.MinCondTemp = 30;
            r.EvapTemp = -10;
            r.CondTemp = 40;
            r.DesignDrop = 1;
            r.Coolers = qint16(i == 1 || i == 5 ? 1 : i == 2 || i == 6 ? 2 : 0);
        }
        w[0].RiserLength = 3;  // a pseudo-riser
        w[0].RCorners90 = 1;
        w[1].RiserLength = 3;  // the air cooler's riser
        w[1].RCorners90 = 2;
        w[3].RiserLength = 2;
        WriteSectionFile(folder.file("PRNFILE.TMP"), w);
        WriteRefrigerantTable(folder.file("R0001.TBL"), auxfix::refrigerantRows(-40, 60, "R-404A"));
        WriteTubeTable(folder.file("0001.RPT"), auxfix::tubes());
        folder.write("COPPER.TBL", auxfix::fittingsFile());
        folder.write("MTOESVRF.404", oilTable());
        folder.write("Viscosity.csv", auxfix::typicalViscosityFile(QStringLiteral("R-404A")));

        st.RefrigerantName = QStringLiteral("R-404A");
        st.PipeFileNumber = 1;
        st.DesignCapacity = float(8 * f);
        st.DesignCapacityText = QString::number(st.DesignCapacity);
        st.PartialCapacity = float(partialKw * f);
        st.PartialEvapTemp = -15;
        st.PartialCondTemp = 30;
        st.EvapTemperature = -10;
        st.CondTemperature = 40;
        st.DesignTempDrop = 1;
        st.CapacityUnit = qint16(unit);
        st.EvapTempUnit = st.CondTempUnit = st.TempDropUnit = 1;
        st.CoolerCount = 2;
        st.TotalCoolerCapacity = float(8 * f);
    }

    // As the "Calc" button runs it, or wrapped in the kW conversion as the data-entry commands do.
    void calculate(bool convert = false)
    {
        st.StatusCode = 0;
        st.TubeAccepted = 0;
        if (convert)
            QVERIFY(ConvertCapacitiesToKw(st));
        CalculateNetwork(st, ui);
        if (convert)
            QVERIFY(ConvertCapacitiesBack(st));
    }

    QVector<SectionRecord> work() const
    {
        QVector<SectionRecord> w;
        ReadSectionFile(folder.file("PRNFILE.TMP"), w);
        return w;
    }
};

} // namespace

class TestAuxRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullLoadRiserWithoutPartialData();
    void partialLoadRiserInTheResults();
    void sameRiserWhateverCommandRanIt();
    void pseudoRiserFoldedOnce();
    void condenserReceiverLineInTheResults();
};

void TestAuxRun::fullLoadRiserWithoutPartialData()
{
    Project p(0);
    p.calculate();
    QCOMPARE(p.st.StatusCode, qint16(0));
    const QVector<SectionRecord> w = p.work();
    // 5 kW (1.42 TR) takes 1 1/8 by the oil-return table (from 1 TR), but the section first
    // came out 7/8 beside it. A 7/8 riser loses so much that the section needs 1 1/8 with it:
    // the section and its riser are sized together, and 1 1/8 takes the riser that returns the
    // oil, 1 1/8 (never a narrower one); the route stays within the drop.
    QCOMPARE(w[1].RiserNomiDiameter.trimmed(), QStringLiteral("1 1/8"));
    QCOMPARE(w[1].NomiDiameter.trimmed(), QStringLiteral("1 1/8"));
    QVERIFY(w[1].AvaiTemp >= 0);
    QVERIFY(w[1].SecondRiserNomi.trimmed().isEmpty());
}

void TestAuxRun::partialLoadRiserInTheResults()
{
    Project p(4);
    p.calculate();
    QCOMPARE(p.st.StatusCode, qint16(0));
    const QVector<SectionRecord> w = p.work();
    // Half the load: 2.5 kW (0.71 TR) returns the oil in a 7/8 riser (from 0.5 TR), not in
    // 1 1/8 (from 1 TR); the section is sized at full load with that riser.
    QCOMPARE(w[1].RiserNomiDiameter.trimmed(), QStringLiteral("7/8"));
    QCOMPARE(w[1].RiserInDiameter, 20.0f);
    QVERIFY(w[1].AvaiTemp >= 0);
    QVERIFY(w[1].hasResult());
}

void TestAuxRun::sameRiserWhateverCommandRanIt()
{
    Project plain(4, 1);
    plain.calculate(false);
    QCOMPARE(plain.st.StatusCode, qint16(0));
    Project wrapped(4, 1);
    wrapped.calculate(true);
    QCOMPARE(wrapped.st.StatusCode, qint16(0));
    QCOMPARE(wrapped.work()[1].RiserNomiDiameter, plain.work()[1].RiserNomiDiameter);
    QCOMPARE(plain.work()[1].RiserNomiDiameter.trimmed(), QStringLiteral("7/8"));
}

void TestAuxRun::pseudoRiserFoldedOnce()
{
    Project p(4);
    // A main line of 20 m: no tube that lifts the oil up its riser keeps the routes within the
    // design drop (with 10 m the lightest line takes the 1 1/8, which lifts it).
    {
        QVector<SectionRecord> w = p.work();
        w[0].Length = 20;
        QVERIFY(WriteSectionFile(p.folder.file("PRNFILE.TMP"), w));
    }
    p.calculate();
    QCOMPARE(p.st.StatusCode, qint16(0));
    QVector<SectionRecord> w = p.work();
    // The entered 20 m already hold the riser: the length stays, the riser goes.
    QCOMPARE(w[0].Length, 20.0f);
    QCOMPARE(w[0].RiserLength, 0.0f);
    QCOMPARE(w[0].Corners90, qint16(3));
    QCOMPARE(w[0].RCorners90, qint16(0));
    QVERIFY(w[0].hasResult());
    const QString report = p.folder.file(QLatin1String(PseudoRiserReportName));
    QCOMPARE(p.ui.Reports, QStringList{report});
    // Before it, the run names the section whose tube cannot lift the oil up the folded
    // riser: 8 kW (2.27 TR) in a tube wider than 1 1/8, where the table asks 50 TR from 1 3/8 up.
    QVERIFY2(w[0].Indiameter > 20, qPrintable(w[0].NomiDiameter));
    QCOMPARE(p.ui.Messages.size(), 2);
    QVERIFY2(p.ui.Messages.first().startsWith(QStringLiteral("Main-line risers|"))
                 && p.ui.Messages.first().contains(QStringLiteral("Section 1/COM, tube ") + w[0].NomiDiameter.trimmed()),
             qPrintable(p.ui.Messages.first()));
    QVERIFY(p.ui.Messages.last().startsWith(QStringLiteral("!!... ATTENTION ...!!|")));
    QVERIFY(!p.ui.WaitLabelsVisible);
    // The discharge and the air cooler keep their risers.
    QCOMPARE(w[1].RiserLength, 3.0f);
    QCOMPARE(w[3].RiserLength, 2.0f);

    // The next calculations find nothing to correct, keep every length as entered and,
    // on an unchanged project, give the same results every time.
    QFile::remove(report);
    p.ui.Reports.clear();
    p.ui.Messages.clear();
    QVector<QByteArray> previous;
    for (int run = 2; run <= 3; ++run) {
        p.calculate();
        QCOMPARE(p.st.StatusCode, qint16(0));
        QVERIFY(p.ui.Reports.isEmpty());
        QVERIFY(p.ui.Messages.isEmpty());
        QVERIFY(!QFile::exists(report));
        const QVector<SectionRecord> again = p.work();
        QCOMPARE(again.size(), w.size());
        QVector<QByteArray> bytes;
        for (int i = 0; i < again.size(); ++i) {
            QCOMPARE(again[i].Length, w[i].Length);
            bytes << again[i].toBytes();
        }
        if (!previous.isEmpty())
            QCOMPARE(bytes, previous);
        previous = bytes;
    }
}

void TestAuxRun::condenserReceiverLineInTheResults()
{
    Project p(4);
    p.calculate();
    QCOMPARE(p.st.StatusCode, qint16(0));
    const QVector<SectionRecord> w = p.work();
    const QString size = w[0].CondRecNomi.trimmed();
    QVERIFY(!size.isEmpty());
    for (const SectionRecord& r : w)
        QCOMPARE(r.CondRecNomi.trimmed(), size);
    // 0.5 m/s at the first liquid section's flow.
    const QVector<TubeRecord> tubes = auxfix::tubes();
    const double area = w[4].VolumeFlow / 3600.0 / 0.5 * 1e6;
    int expected = tubes.size() - 1;
    for (int i = 0; i < tubes.size(); ++i)
        if (tubes[i].PipeArea >= area) {
            expected = i;
            break;
        }
    QCOMPARE(size, tubes[expected].NomiDiameter);
}

QTEST_GUILESS_MAIN(TestAuxRun)
#include "test_auxrun.moc"
