// The condenser-to-receiver line: 0.5 m/s at the first liquid section's volume flow.
#include "engine/condreceiver.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "support/testsupport.h"

#include "auxfixtures.h"

#include <QtTest>

class TestCondReceiver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void areaForAFlow();
    void tubeChoice_data();
    void tubeChoice();
    void writesEveryRecordAndNothingElse();
    void sourceRecord();
    void missingTubeTableLeavesWorkFile();

private:
    static QVector<SectionRecord> project(float liquidFlow);
};

QVector<SectionRecord> TestCondReceiver::project(float liquidFlow)
{
    QVector<SectionRecord> w;
    w << auxfix::section(1, "SUCTION", "  1/COM", true) << auxfix::section(2, "DISCHARGE", "  1/COM")
      << auxfix::section(3, "LIQUID", "  1/REC", true);
    w[0].VolumeFlow = 55.0f; // a suction flow: never the one that sizes the line
    w[1].VolumeFlow = 9.0f;
    w[2].VolumeFlow = liquidFlow;
    for (SectionRecord& r : w) {
        r.NomiDiameter = recordio::fitText(QStringLiteral("7/8"), 12);
        r.CondRecNomi = recordio::fitText(QStringLiteral("old"), 12);
    }
    return w;
}

void TestCondReceiver::areaForAFlow()
{
    // 1.8 m³/h at 0.5 m/s: 1.8 / 3600 / 0.5 × 1e6 = 1000 mm².
    QCOMPARE(CondenserReceiverArea(1.8f), 1000.0f);
    // Zero flow gives zero area, which is what makes the "no flow" row below pick the first tube.
    QCOMPARE(CondenserReceiverArea(0.0f), 0.0f);
    // Rounded half up to 0.01 mm²: 0.9 m³/h → 500.
    QCOMPARE(CondenserReceiverArea(0.9f), 500.0f);
}

void TestCondReceiver::tubeChoice_data()
{
    QTest::addColumn<QVector<float>>("areas");
    QTest::addColumn<float>("flow");
    QTest::addColumn<int>("expected");
    // 1.8 m³/h needs 1000 mm², so the first tube with at least that area is 1134.1 at index 2.
    QTest::newRow("1000 mm² between 804.2 and 1134.1") << QVector<float>{380.1f, 804.2f, 1134.1f, 2000.0f} << 1.8f << 2;
    // The comparison includes equality: a tube of exactly 1000 mm² at index 1 wins over the larger
    // one after it.
    QTest::newRow("a tube of exactly the area is taken") << QVector<float>{804.2f, 1000.0f, 1134.1f} << 1.8f << 1;
    QTest::newRow("larger than every tube: the last") << QVector<float>{100.0f, 200.0f, 300.0f} << 1.8f << 2;
    QTest::newRow("no flow: the first") << QVector<float>{100.0f, 200.0f} << 0.0f << 0;
}

void TestCondReceiver::tubeChoice()
{
    QFETCH(QVector<float>, areas);
    QFETCH(float, flow);
    QFETCH(int, expected);
    QVector<TubeRecord> tubes;
    for (int i = 0; i < areas.size(); ++i)
        tubes << auxfix::tube(QStringLiteral("T%1").arg(i + 1), 10.0f + i, areas[i]);
    QCOMPARE(CondenserReceiverTube(tubes, CondenserReceiverArea(flow)), expected);
    // An empty tube table yields -1, whatever the area.
    QCOMPARE(CondenserReceiverTube({}, 1.0f), -1);
}

void TestCondReceiver::writesEveryRecordAndNothingElse()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    // A liquid flow of 1.8 m³/h makes 1000 mm², so among the three tubes below only 1 3/8 (1134.1
    // mm²) is large enough; 1 1/8 at 804.2 mm² falls short.
    const QVector<SectionRecord> before = project(1.8f);
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), before));
    QVector<TubeRecord> tubes = {auxfix::tube("1 1/8", 28.6f, 804.2f), auxfix::tube("1 3/8", 38.0f, 1134.1f),
                                 auxfix::tube("1 5/8", 45.0f, 1590.4f)};
    QVERIFY(WriteTubeTable(folder.file("0007.rpt"), tubes)); // found whatever the case of its name

    ProjectState st;
    st.PipeFileNumber = 7;
    QVERIFY(auxfix::vouchForResults(st));
    QString error;
    QVERIFY2(SizeCondenserReceiverLine(st, &error), qPrintable(error));
    QCOMPARE(st.TubeRec.NomiDiameter.trimmed(), QStringLiteral("1 3/8"));
    QCOMPARE(st.AppFolder, folder.path());

    QVector<SectionRecord> after;
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), after));
    QCOMPARE(after.size(), before.size());
    // Every record, not only the liquid one that sets the flow, gets the new size. Putting back
    // the "old" text must then restore the exact original bytes, proving no other field was
    // touched.
    for (int i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].CondRecNomi.trimmed(), QStringLiteral("1 3/8"));
        SectionRecord restored = after[i];
        restored.CondRecNomi = before[i].CondRecNomi;
        QCOMPARE(restored.toBytes(), before[i].toBytes());
    }
}

void TestCondReceiver::sourceRecord()
{
    QVector<SectionRecord> w = project(1.0f);
    // Record 2 is the only liquid section, so its flow is used even though the suction record
    // comes first with a larger flow.
    QCOMPARE(CondenserReceiverSource(w), 2);
    // Without a liquid section the last record serves.
    w.removeLast();
    // With only suction and discharge left, the discharge at index 1 is taken, not the suction at
    // index 0.
    QCOMPARE(CondenserReceiverSource(w), 1);
    QCOMPARE(CondenserReceiverSource({}), -1);
}

void TestCondReceiver::missingTubeTableLeavesWorkFile()
{
    TempProgramFolder folder;
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), project(1.8f)));
    QFile f(folder.file("PRNFILE.TMP"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    ProjectState st;
    // No 0003.RPT exists in the folder yet, so sizing must fail, name the missing table in the
    // error and leave the work file byte for byte as it was.
    st.PipeFileNumber = 3;
    QVERIFY(auxfix::vouchForResults(st));
    QString error;
    QVERIFY(!SizeCondenserReceiverLine(st, &error));
    QVERIFY2(error.contains(QStringLiteral("0003.RPT")), qPrintable(error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
    f.close();

    // An empty work file: nothing to size, nothing written.
    QVERIFY(folder.write("PRNFILE.TMP", QByteArray()));
    // The tube table now exists, so the failure on the next line comes only from the empty work
    // file, and the file stays at zero bytes.
    QVERIFY(WriteTubeTable(folder.file("0003.RPT"), {auxfix::tube("1/2", 11)}));
    QVERIFY(!SizeCondenserReceiverLine(st, &error));
    QCOMPARE(QFileInfo(folder.file("PRNFILE.TMP")).size(), 0);
}

QTEST_GUILESS_MAIN(TestCondReceiver)
#include "test_condreceiver.moc"
