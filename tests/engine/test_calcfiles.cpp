// The calculation's files: the 140-byte record, the staging of the work file, the
// network check's error lines, the index lines of the driver, the charge and the merge.

#include "enginefixtures.h"

#include "engine/calcfiles.h"
#include "engine/calcrecord.h"
#include "engine/charge.h"
#include "engine/enginecontext.h"
#include "engine/merge.h"
#include "engine/networkcheck.h"
#include "engine/sizing.h"
#include "engine/textfiles.h"
#include "platform/codepage.h"
#include "project/recordio.h"
#include "support/testsupport.h"

#include <QFile>
#include <QtTest>

using namespace enginefx;

namespace {

// Splits the file at '\n' and drops the empty piece that a final newline leaves behind, so each
// line the tests compare still ends in its '\r'.
QList<QByteArray> lines(const QString& path)
{
    QList<QByteArray> out = FileBytes(path).split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// A staged context of the project in the folder.
struct Staged {
    ProjectState st;
    EngineContext ctx;
    // st is declared before ctx, so it is built first and ctx is handed a state that is already
    // filled in.
    explicit Staged(const Project& p)
        : st(stateFor(p)), ctx(st)
    {
        // The work file is read into ctx.Work first because MakeCalcFiles stages the per-line
        // files from those records.
        QVERIFY(ReadSectionFile(ctx.path(QStringLiteral("PRNFILE.TMP")), ctx.Work));
        ctx.Units.SectionUnit = 3;
        // The project's capacity unit reaches the staging, which turns capacities into kW (see
        // stagingConvertsCapacitiesToKw).
        ctx.Units.ProjectUnit = p.CapacityUnit;
        // Writes the DATAFILE.* record and index files that the tests below read back from the
        // folder.
        MakeCalcFiles(ctx);
        ctx.writeStoppedRun(); // as a run that stops at the error list leaves them
    }
};

Project threeSections()
{
    Project p;
    // Section 1 feeds the compressor; sections 2 and 3 are air coolers of 10 and 5 that feed
    // section 1, so section 1 carries 15.
    p.Suction = {Section{1, "COM", 0, false, 20}, Section{2, "1", 10, true, 10}, Section{3, "1", 5, true, 15}};
    return p;
}

} // namespace

class TestCalcFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calcRecordOffsets();
    void calcRecordFileRefusesPartialRecords();
    void stagingOfASmallNetwork();
    void stagingConvertsCapacitiesToKw();
    void networkFaults_data();
    void networkFaults();
    void otherLinesMirrorTheSuctionLine_data();
    void otherLinesMirrorTheSuctionLine();
    void networkFaultLineIsCodePage1253();
    void soundNetworksPassTheCheck();
    void indexLinesOfTheDriver();
    void chargeAgainstHandComputation();
    void mergeWritesTheRightRecords();
};

// Checks the 140-byte layout field by field: number at 0, names at 2 (9 bytes) and 11 (7 bytes),
// five singles from 18, twelve fittings from 38, riser name at 62, riser bore at 74, tube name at
// 78, twelve singles from 90, air-cooler mark at 138.
void TestCalcFiles::calcRecordOffsets()
{
    CalcRecord r = CalcRecord::blank();
    r.RecordNumber = 7;
    r.LineName = QStringLiteral("SUCTION");
    r.SectionName = QStringLiteral(" 12/3  ");
    r.Capacity = 1.5f;
    r.Length = 2.5f;
    r.RiserLength = 3.5f;
    r.MassFlow = 4.5f;
    r.VolumeFlow = 5.5f;
    // Every fitting gets its own value, so a fitting written one slot off fails the compare.
    for (int i = 0; i < 12; ++i)
        r.fitting(i) = qint16(101 + i);
    r.RiserNomiDiameter = QStringLiteral("1 3/8");
    r.RiserInDiameter = 6.5f;
    r.NomiDiameter = QStringLiteral("2 1/8");
    // Twelve different values, so two swapped fields or a shifted offset cannot pass unnoticed.
    const float singles[] = {7.5f, 8.5f, 9.5f, 10.5f, 11.5f, 12.5f, 13.5f, 14.5f, 15.5f, 16.5f, 17.5f, 18.5f};
    r.OutDiameter = singles[0];
    r.Indiameter = singles[1];
    r.PipeArea = singles[2];
    r.PipeWeight = singles[3];
    r.Roughness = singles[4];
    r.Velocity = singles[5];
    r.Reynolds = singles[6];
    r.LamdaCoef = singles[7];
    r.RCoef = singles[8];
    r.PresDrop = singles[9];
    r.AvaiTemp = singles[10];
    r.KryonWeight = singles[11];
    r.AeroCooler = 1;

    const QByteArray b = r.toBytes();
    QCOMPARE(b.size(), 140);
    const char* p = b.constData();
    QCOMPARE(recordio::getInt(p, 0), qint16(7));
    // Text fields are padded with blanks to their full width: "SUCTION" takes 9 bytes.
    QCOMPARE(b.mid(2, 9), QByteArray("SUCTION  "));
    QCOMPARE(b.mid(11, 7), QByteArray(" 12/3  "));
    QCOMPARE(recordio::getSingle(p, 18), 1.5f);
    QCOMPARE(recordio::getSingle(p, 22), 2.5f);
    QCOMPARE(recordio::getSingle(p, 26), 3.5f);
    QCOMPARE(recordio::getSingle(p, 30), 4.5f);
    QCOMPARE(recordio::getSingle(p, 34), 5.5f);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(recordio::getInt(p, 38 + 2 * i), qint16(101 + i));
    QCOMPARE(b.mid(62, 12), QByteArray("1 3/8       "));
    QCOMPARE(recordio::getSingle(p, 74), 6.5f);
    QCOMPARE(b.mid(78, 12), QByteArray("2 1/8       "));
    for (int i = 0; i < 12; ++i)
        QCOMPARE(recordio::getSingle(p, 90 + 4 * i), singles[i]);
    QCOMPARE(recordio::getInt(p, 138), qint16(1));
    // Reading the bytes back must give an equal record, so toBytes and fromBytes share one layout.
    QVERIFY(CalcRecord::fromBytes(p) == r);
    // The numbers come from the section name: " 12/3  " gives 12 as its own number and 3 as the
    // linked one.
    QCOMPARE(r.ownNumber(), 12);
    QCOMPARE(r.linkedNumber(), 3);
    r.SectionName = QStringLiteral("  1/COM");
    // A section that feeds the compressor ("COM") links to 0.
    QCOMPARE(r.linkedNumber(), 0);
}

void TestCalcFiles::calcRecordFileRefusesPartialRecords()
{
    TempProgramFolder folder;
    // 141 bytes is one whole 140-byte record plus one stray byte.
    QVERIFY(folder.write(QStringLiteral("X.DR"), QByteArray(141, ' ')));
    QVector<CalcRecord> recs{CalcRecord::blank()};
    QString err;
    // The read fails on the leftover byte, leaves the vector as it was (still the one blank
    // record) and reports why in err.
    QVERIFY(!ReadCalcFile(folder.file(QStringLiteral("X.DR")), recs, &err));
    QCOMPARE(recs.size(), 1);
    QVERIFY(!err.isEmpty());
}

void TestCalcFiles::stagingOfASmallNetwork()
{
    TempProgramFolder folder;
    Project p = threeSections();
    p.Evap = -12.5f;
    // The work records come in line order: S1 S2 S3 D L1 L2 L3, so index 1 is S2, index 4 is L1
    // and index 6 is L3.
    QVector<SectionRecord> work = workRecords(p);
    // Corners90 of the work record goes to the suction record, RCorners90 to its riser record
    // (Slr).
    work[1].Corners90 = 2;
    work[1].RCorners90 = 5;
    work[1].AeroCooler = 7;          // any mark other than 0 is an air cooler
    work[6].AeroCooler = 0;          // liquid twin of air cooler 3 not marked
    work[4].AeroCooler = 1;          // liquid 1 marked though its twin is not: it keeps its mark
    for (SectionRecord& r : work)
        r.EvapTemp = 99;             // the staging stamps the run's temperatures
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));
    Staged s(p);
    EngineContext& ctx = s.ctx;

    // Suction and liquid each get one record per section in both of their files; discharge gets
    // one record in each of its files.
    QCOMPARE(ctx.Sdr.size(), 3);
    QCOMPARE(ctx.Slr.size(), 3);
    QCOMPARE(ctx.Ddr.size(), 1);
    QCOMPARE(ctx.Dlr.size(), 1);
    QCOMPARE(ctx.Ldr.size(), 3);
    QCOMPARE(ctx.Llr.size(), 3);
    // Record numbers start again at 1 in each line's files.
    QCOMPARE(ctx.Sdr[2].RecordNumber, qint16(3));
    QCOMPARE(ctx.Ldr[0].RecordNumber, qint16(1));
    QCOMPARE(ctx.Ddr[0].RecordNumber, qint16(1));
    QCOMPARE(ctx.Sdr[1].Corners90, qint16(2));
    QCOMPARE(ctx.Slr[1].Corners90, qint16(5));
    // The mark 7 is staged as 1.
    QCOMPARE(ctx.Sdr[1].AeroCooler, qint16(1));
    // L3 takes the air-cooler mark of its suction twin S3, although its own mark was cleared.
    QCOMPARE(ctx.Ldr[2].AeroCooler, qint16(1));
    // L1 keeps the mark it was given, although S1 is not an air cooler.
    QCOMPARE(ctx.Ldr[0].AeroCooler, qint16(1));

    // The files on disk hold the same records.
    QVector<CalcRecord> onDisk;
    QVERIFY(ReadCalcFile(folder.file("DATAFILE.SLR"), onDisk));
    QCOMPARE(onDisk.size(), 3);
    QCOMPARE(onDisk[1].Corners90, qint16(5));
    // QVERIFY2 names the missing file in the failure message.
    for (const char* name : {"DATAFILE.SDR", "DATAFILE.DDR", "DATAFILE.DLR", "DATAFILE.LDR", "DATAFILE.LLR"})
        QVERIFY2(QFile::exists(folder.file(QLatin1String(name))), name);

    // The work file: temperatures of the run, the air-cooler marks as 0 or 1.
    QVector<SectionRecord> after;
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), after));
    for (const SectionRecord& r : after) {
        // The 99 written before staging is replaced by the run's evaporating temperature; the
        // condensing one comes out as 40.
        QCOMPARE(r.EvapTemp, -12.5f);
        QCOMPARE(r.CondTemp, 40.0f);
    }
    QCOMPARE(after[1].AeroCooler, qint16(1));
    // The mark L3 took from its twin is also written back to the work file.
    QCOMPARE(after[6].AeroCooler, qint16(1));

    // Index lines: record number after two blanks, the name fields at full width, the flag.
    const QList<QByteArray> sdx = lines(folder.file("DATAFILE.SDX"));
    QCOMPARE(sdx.size(), 3);
    // Each index line holds four quoted items: the record number right-aligned in three
    // characters, the line name at 9, the section name at 7 and the air-cooler flag, closed by
    // "\r" (the file ends its lines with "\r\n").
    QCOMPARE(sdx[0], QByteArray("\"  1\",\"SUCTION  \",\"  1/COM\",\"0\"\r"));
    QCOMPARE(sdx[1], QByteArray("\"  2\",\"SUCTION  \",\"  2/1  \",\"1\"\r"));
    const QList<QByteArray> ldx = lines(folder.file("DATAFILE.LDX"));
    // The liquid side's first section feeds "REC", and its flag is 1 because L1 was marked above.
    QCOMPARE(ldx[0], QByteArray("\"  1\",\"LIQUID   \",\"  1/REC\",\"1\"\r"));

    // "DATAFILE.IDR": eleven lines, the fourth starting with an empty text, line 10 item 2 is 0.
    const QList<QByteArray> idr = lines(folder.file("DATAFILE.IDR"));
    // Lines of DATAFILE.IDR are checked by position: the first holds the refrigerant, the sixth
    // the evaporating temperature -12.5.
    QCOMPARE(idr.size(), 11);
    QVERIFY(idr[3].startsWith("\"\","));
    QCOMPARE(idr[0], QByteArray("\"R-404A\",0\r"));
    QCOMPARE(idr[5], QByteArray("\"\",-12.5\r"));
    QCOMPARE(idr[7], QByteArray("3,1,1,1\r"));
    QVERIFY(idr[9].endsWith(",0\r"));
}

void TestCalcFiles::stagingConvertsCapacitiesToKw()
{
    TempProgramFolder folder;
    Project p = threeSections();
    p.CapacityUnit = 1; // RT
    // Writes the project and its work file into the folder, so the Staged constructor can read it.
    QVERIFY(writeProgramFolder(folder, p));
    Staged s(p);
    // 10 RT = 35.170951 kW (single precision of 12000 / 3.968 / 859.8554965 per RT).
    QCOMPARE(s.ctx.Sdr[1].Capacity, float(10.0 * double(float(12000.0 / 3.968 / 859.8554965))));
    // StagedCapacity keeps the entered 10 in the project's own unit next to the kW value.
    QCOMPARE(s.ctx.StagedCapacity[1][1], 10.0f);
    // The work file keeps its own unit.
    QVector<SectionRecord> after;
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), after));
    QCOMPARE(after[1].Capacity, 10.0f);
}

void TestCalcFiles::networkFaults_data()
{
    QTest::addColumn<QVector<Section>>("sections");
    QTest::addColumn<QStringList>("expected");

    // Sections 1 and 2 are each fed by just one section; each gets its own line, in section order.
    QTest::newRow("fed by one section")
        << QVector<Section>{{1, "COM"}, {2, "1"}, {3, "2", 5, true}}
        << QStringList{" Section No : 1 < feeds > ONLY ONE Section ! ", " Section No : 2 < feeds > ONLY ONE Section ! "};
    // Section 4 is no air cooler and nothing feeds it; its line spells "No" with Greek letters,
    // which networkFaultLineIsCodePage1253 checks as bytes.
    QTest::newRow("fed by none")
        << QVector<Section>{{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}, {4, "1"}}
        << QStringList{QStringLiteral(" Section \u039D\u03BF : 4 does NOT < feed > any Section ! ")};
    QTest::newRow("no such section")
        << QVector<Section>{{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}, {4, "9", 5, true}}
        << QStringList{" Section No : 4 < feeds > NOT existing Section : 9 ! "};
    QTest::newRow("second section at the compressor")
        << QVector<Section>{{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}, {4, "COM", 5, true}}
        << QStringList{" Section No : 4 can NOT < feed > the Compressor (COM) ! "};
    // Sections 4 and 5 feed each other; each also has an air cooler of its own, so the loop is the
    // only fault listed.
    QTest::newRow("loop")
        << QVector<Section>{{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}, {4, "5"}, {5, "4"},
                            {6, "4", 1, true}, {7, "5", 1, true}}
        << QStringList{" Section No : 4 is in a LOOP of Sections ! ", " Section No : 5 is in a LOOP of Sections ! "};
    // With other sections present, section 1 may not be an air cooler; alone, it may (see
    // soundNetworksPassTheCheck).
    QTest::newRow("section 1 an air cooler")
        << QVector<Section>{{1, "COM", 5, true}, {2, "1", 5, true}, {3, "1", 5, true}}
        << QStringList{" Section No : 1 can NOT be an Air-Cooler Section ! "};
    QTest::newRow("air cooler fed by a section")
        << QVector<Section>{{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}, {4, "2", 5, true}}
        << QStringList{" Air-Cooler Section No : 2 is < fed > by Section : 4 ! "};
    // Sections 2 and 3 have traded places; each is reported with the record it stands at.
    QTest::newRow("section at the wrong record")
        << QVector<Section>{{1, "COM"}, {3, "1", 5, true}, {2, "1", 5, true}}
        << QStringList{" Section No : 3 stands at Record No : 2 ! ", " Section No : 2 stands at Record No : 3 ! "};
    // One wrong feeder can give two lines: section 1 not at the compressor, and air cooler 3 then
    // fed by section 1.
    QTest::newRow("section 1 feeds a section")
        << QVector<Section>{{1, "3"}, {2, "1", 5, true}, {3, "1", 5, true}}
        << QStringList{" Section No : 1 must < feed > the Compressor (COM) ! ",
                       " Air-Cooler Section No : 3 is < fed > by Section : 1 ! "};
}

void TestCalcFiles::networkFaults()
{
    QFETCH(QVector<Section>, sections);
    QFETCH(QStringList, expected);
    TempProgramFolder folder;
    Project p;
    p.Suction = sections;
    QVERIFY(writeProgramFolder(folder, p));
    Staged s(p);
    // StatusCode is cleared first, so the -1 checked below is set by the check itself.
    s.st.StatusCode = 0;
    const QStringList faults = CheckSuctionNetwork(s.ctx);
    QCOMPARE(s.st.StatusCode, qint16(-1));

    QStringList padded;
    for (const QString& e : expected)
        padded << e.leftJustified(60, QLatin1Char(' '));
    QCOMPARE(faults, padded);

    // One quoted item a line, exactly 62 characters between the start and the end of line.
    const QList<QByteArray> file = lines(folder.file("ERRFILE.@@@"));
    QCOMPARE(file.size(), expected.size());
    for (int i = 0; i < file.size(); ++i) {
        QVERIFY(file[i].endsWith('\r'));
        const QByteArray line = file[i].chopped(1);
        QCOMPARE(line.size(), 62);
        // The bytes are decoded as code page 1253 before comparing, since the Greek letters are
        // written in it.
        QCOMPARE(DecodeCp1253(line), QLatin1Char('"') + padded[i] + QLatin1Char('"'));
    }
}

void TestCalcFiles::otherLinesMirrorTheSuctionLine_data()
{
    QTest::addColumn<int>("discharge");
    QTest::addColumn<int>("liquid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no discharge section") << 0 << 3 << " There must be ONE Discharge Section ! ";
    QTest::newRow("two discharge sections") << 2 << 3 << " There must be ONE Discharge Section ! ";
    QTest::newRow("a liquid section short") << 1 << 2 << " Liquid Sections are NOT as many as Suction Sections ! ";
}

void TestCalcFiles::otherLinesMirrorTheSuctionLine()
{
    // A sound suction network of three sections; the work file holds that many discharge
    // and liquid records, in line order.
    QFETCH(int, discharge);
    QFETCH(int, liquid);
    QFETCH(QString, expected);
    TempProgramFolder folder;
    const Project p = threeSections();
    QVERIFY(writeProgramFolder(folder, p));
    const QVector<SectionRecord> all = workRecords(p); // S1 S2 S3 D L1 L2 L3
    // Builds the work file from the three suction records, `discharge` copies of the discharge
    // record and the first `liquid` liquid records.
    QVector<SectionRecord> work = all.mid(0, 3);
    for (int i = 0; i < discharge; ++i)
        work << all[3];
    work += all.mid(4, liquid);
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));
    Staged s(p);
    s.st.StatusCode = 0;
    // Only that one fault is listed; the suction network itself is sound.
    QCOMPARE(CheckSuctionNetwork(s.ctx), QStringList{expected.leftJustified(60, QLatin1Char(' '))});
    QCOMPARE(s.st.StatusCode, qint16(-1));
}

void TestCalcFiles::networkFaultLineIsCodePage1253()
{
    TempProgramFolder folder;
    Project p;
    p.Suction = {{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}, {4, "1"}};
    QVERIFY(writeProgramFolder(folder, p));
    Staged s(p);
    CheckSuctionNetwork(s.ctx);
    // value(0) gives an empty array when the file is missing, so the compare fails instead of
    // reading out of range.
    const QByteArray line = lines(folder.file("ERRFILE.@@@")).value(0);
    // Greek capital Nu (0xCD) and small omicron (0xEF) in code page 1253.
    QCOMPARE(line.mid(0, 12), QByteArray("\" Section \xCD\xEF"));
    QCOMPARE(line.size(), 63); // 62 and the carriage return
}

void TestCalcFiles::soundNetworksPassTheCheck()
{
    TempProgramFolder folder;
    // The networks: one section that is itself an air cooler at the compressor, two air coolers on
    // section 1, and a two-level tree through section 2.
    for (const QVector<Section>& sections :
         {QVector<Section>{{1, "COM", 5, true}},
          QVector<Section>{{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}},
          QVector<Section>{{1, "COM"}, {2, "1"}, {3, "1", 5, true}, {4, "2", 5, true}, {5, "2", 5, true}}}) {
        Project p;
        p.Suction = sections;
        // The same folder is rewritten for each network, so any ERRFILE.@@@ found would come from
        // that network's check.
        QVERIFY(writeProgramFolder(folder, p));
        Staged s(p);
        QVERIFY(CheckSuctionNetwork(s.ctx).isEmpty());
        // A passing check sets SectionCount to the number of suction sections.
        QCOMPARE(s.st.SectionCount, qint16(sections.size()));
        QVERIFY(!QFile::exists(folder.file("ERRFILE.@@@")));
    }
}

void TestCalcFiles::indexLinesOfTheDriver()
{
    TempProgramFolder folder;
    MessageCapture messages;
    Project p;
    p.Suction = {{1, "COM"}, {2, "1"}, {3, "1", 8, true}, {4, "2", 6, true}, {5, "2", 6, true}};
    QVERIFY(writeProgramFolder(folder, p));
    Staged s(p);
    // The project tables are loaded before SizeAllLines, which sizes from them.
    s.ctx.loadProjectTables();
    SizeAllLines(s.ctx);
    QCOMPARE(s.st.StatusCode, qint16(0));
    // Writes the driver's files back to the folder so they can be read as text below.
    s.ctx.writeStoppedRun();

    // The line index files rewritten by the driver: the record number followed by a blank.
    const QList<QByteArray> sdx = lines(folder.file("DATAFILE.SDX"));
    QCOMPARE(sdx.size(), 5);
    // After the driver, the record number is followed by one blank instead of being led by two.
    QCOMPARE(sdx[3], QByteArray("\"4 \",\"SUCTION  \",\"  4/2  \",\"1\"\r"));

    // "INDEXFL.@@@": seven quoted items, the sixth empty, carried capacities and routes.
    const QList<QByteArray> idx = lines(folder.file("INDEXFL.@@@"));
    QCOMPARE(idx.size(), 5);
    // The fifth item is the carried capacity: section 1 carries 8 + 6 + 6 = 20; the last item is
    // the route from the section to the compressor.
    QCOMPARE(idx[0], QByteArray("\"1 \",\"SUCTION  \",\"  1/COM\",\"0\",\" 20\",\"\",\"-  1-\"\r"));
    // Section 2 carries its two air coolers, 6 + 6 = 12, on the route 2 to 1.
    QCOMPARE(idx[1], QByteArray("\"2 \",\"SUCTION  \",\"  2/1  \",\"0\",\" 12\",\"\",\"-  2-  1-\"\r"));
    QCOMPARE(idx[4], QByteArray("\"5 \",\"SUCTION  \",\"  5/2  \",\"1\",\" 6\",\"\",\"-  5-  2-  1-\"\r"));
}

void TestCalcFiles::chargeAgainstHandComputation()
{
    // A liquid section of 12 m with a 2 m riser: the straight 10 m at the tube's area
    // (PipeArea 201.06193 mm², 16 mm bore), the riser at its own 12 mm bore (113.097336 mm²).
    // Volume = 10 000 × 201.06193 + 2 000 × 113.097336 = 2 236 813.97 mm³ = 0.00223681 m³;
    // liquid density 1040 kg/m³: 2.326287 kg = 2326.287 g.
    CalcRecord liquid = CalcRecord::blank();
    liquid.Length = 12;
    liquid.RiserLength = 2;
    liquid.PipeArea = 201.06193f;
    liquid.Indiameter = 16;
    liquid.RiserInDiameter = 12;
    // With a riser bore of its own, the straight part (12 - 2 = 10 m) counts at PipeArea and the 2
    // m riser at its own bore.
    QVERIFY(qAbs(ComputeSectionCharge(liquid, 1040.0) - 2326.287f) < 0.01f);

    // A suction section of 20 m, no riser, PipeArea 0: the area from the 32 mm bore
    // (804.247719 mm²); 16 084 954.4 mm³ of vapour at 5 kg/m³: 80.42477 g.
    CalcRecord suction = CalcRecord::blank();
    suction.Length = 20;
    suction.Indiameter = 32;
    // PipeArea 0 makes the charge use the bore's area, π × 32² / 4 = 804.25 mm².
    QVERIFY(qAbs(ComputeSectionCharge(suction, 5.0) - 80.42477f) < 0.001f);

    // A riser without a bore of its own counts at the tube's area: the riser once, never
    // twice (12 m × 201.06193 mm² of liquid at 1000 kg/m³: 2412.743 g).
    CalcRecord same = liquid;
    same.RiserInDiameter = 0;
    QVERIFY(qAbs(ComputeSectionCharge(same, 1000.0) - 2412.743f) < 0.01f);
}

void TestCalcFiles::mergeWritesTheRightRecords()
{
    TempProgramFolder folder;
    MessageCapture messages;
    Project p;
    p.Suction = {{1, "COM"}, {2, "1", 5, true}};  // S = 2: records 1-2, 3, 4-5
    p.Suction[0].Riser = 2;
    QVERIFY(writeProgramFolder(folder, p));
    Staged s(p);
    EngineContext& ctx = s.ctx;
    ctx.Work[1].RiserNomiDiameter = QStringLiteral("7/8");   // no riser: blanked by the merge
    ctx.Work[1].RiserInDiameter = 20;
    // Gives each staged record its own tube name and weight, so the checks below show which staged
    // record reached which work record.
    auto mark = [](CalcRecord& r, const char* tube, float weight) {
        r.NomiDiameter = QLatin1String(tube);
        r.Indiameter = weight / 10;
        r.Velocity = weight / 100;
        r.KryonWeight = weight;
    };
    mark(ctx.Sdr[0], "S1", 1500);
    ctx.Sdr[0].RiserNomiDiameter = QStringLiteral("1 1/8");
    ctx.Sdr[0].RiserInDiameter = 26;
    mark(ctx.Sdr[1], "S2", 1600);
    mark(ctx.Ddr[0], "D1", 1700);
    mark(ctx.Ldr[0], "L1", 1800);
    mark(ctx.Ldr[1], "L2", 1900);
    ctx.Slr[0].KryonWeight = 250;    // riser records carry no charge of their own
    ctx.Sdr[0].Capacity = 5;         // carried capacity, kW
    s.st.NetworkSubCooling = 1.25f;
    s.st.NetworkPenalty = 0.5f;
    s.st.NetworkPresDrop = 12;
    // DATAFILE.IDR is written before the merge; the checks at the end confirm the merge keeps it.
    WriteIdrFile(ctx, 0);
    MergeResults(ctx);

    QVector<SectionRecord> w;
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), w));
    // One work record per section in line order: S1, S2, D, L1, L2.
    QCOMPARE(w.size(), 5);
    const char* tubes[] = {"S1", "S2", "D1", "L1", "L2"};
    const float weights[] = {1500, 1600, 1700, 1800, 1900};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(w[i].RecordNumber, qint16(i + 1));
        QCOMPARE(w[i].NomiDiameter.trimmed(), QLatin1String(tubes[i]));
        QCOMPARE(w[i].KryonWeight, weights[i]);
        // The total is 1500 + 1600 + 1700 + 1800 + 1900 = 8500; the 250 on the riser record is not
        // counted.
        QCOMPARE(w[i].TOTALKRYONWEIGHT, 8500.0f);
        QCOMPARE(w[i].SubCooling, 1.25f);
        QCOMPARE(w[i].TotalPenalty, 0.5f);
        QCOMPARE(w[i].TotalPresDrop, 12.0f);
    }
    // The carried capacity of 5 kW set on the staged record is copied into the work record.
    QCOMPARE(w[0].Capacity, 5.0f);
    QCOMPARE(w[0].RiserNomiDiameter.trimmed(), QStringLiteral("1 1/8"));
    QCOMPARE(w[0].RiserInDiameter, 26.0f);
    // S2 has no riser, so the merge blanks its riser tube to 12 spaces and its riser bore to 0,
    // whatever the work record held.
    QCOMPARE(w[1].RiserNomiDiameter, QString(12, QLatin1Char(' ')));
    QCOMPARE(w[1].RiserInDiameter, 0.0f);
    // The network weight in the state is the same 8500 total.
    QCOMPARE(s.st.NetworkWeight, 8500.0f);

    // The per-line files are gone, "DATAFILE.IDR" stays.
    for (const char* name : {"DATAFILE.SDR", "DATAFILE.SDX", "DATAFILE.SLR", "DATAFILE.DDR", "DATAFILE.DLR",
                             "DATAFILE.LDR", "DATAFILE.LDX", "DATAFILE.LLR", "INDEXFL.@@@", "TMP.@@@"})
        QVERIFY2(!QFile::exists(folder.file(QLatin1String(name))), name);
    QVERIFY(QFile::exists(folder.file("DATAFILE.IDR")));
}

QTEST_GUILESS_MAIN(TestCalcFiles)
#include "test_calcfiles.moc"
