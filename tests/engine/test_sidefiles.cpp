// Side files and helpers of the calculation: routes to a section, the feed-link traces,
// the totals file of the results screens, the inner-diameter refresh, the refrigerant
// table lookup and the conversion of the project to kW and back.

#include "enginefixtures.h"

#include "engine/calcfiles.h"
#include "engine/conversions.h"
#include "engine/routes.h"
#include "engine/sidefiles.h"
#include "engine/sizing.h"
#include "engine/textfiles.h"

#include "common/helpers.h"

#include <QFile>
#include <QtTest>

using namespace enginefx;

namespace {

// A context whose suction line holds the given sections (names "own/link", air coolers marked).
struct Line {
    ProjectState st;
    EngineContext ctx{st};
    explicit Line(const QVector<Section>& sections, int kind = 1)
    {
        QVector<CalcRecord>& f = ctx.lineFile(kind);
        for (const Section& s : sections) {
            CalcRecord r = CalcRecord::blank();
            r.RecordNumber = qint16(f.size() + 1);
            r.SectionName = MakeSectionName(s.Own, s.Link);
            r.AeroCooler = s.AirCooler ? 1 : 0;
            r.RiserLength = s.Riser;
            f << r;
        }
        if (kind == 3)
            for (const CalcRecord& r : f) {
                CalcRecord s = r;
                s.AeroCooler = 0;
                ctx.Sdr << s;
            }
    }
};

} // namespace

class TestSideFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roadsOfAOneSectionLine();
    void roadsToASection();
    void preparedRoutesSumAsWalked();
    void traceRoute();
    void splitRoute();
    void highestRiserDownstream();
    void oldGeneralsFile();
    void updateInnerDiameters();
    void findRefrigerantFile();
    void capacitiesToKwAndBack();
};

void TestSideFiles::roadsOfAOneSectionLine()
{
    Line l({{1, "COM", 5, true}});
    MakeRoadsFile(l.ctx, 1, 1);
    QCOMPARE(l.ctx.RouteLists, QVector<QVector<int>>{{1}});
    QVERIFY(l.ctx.CoolerSections.isEmpty());
}

void TestSideFiles::roadsToASection()
{
    // Air cooler 5 feeds 2 directly; air cooler 6 reaches 2 through 9 and 4; air cooler 7
    // reaches only 1; sections numbered below their feeders are followed all the same.
    Line l({{1, "COM"}, {2, "1"}, {3, "1"}, {4, "2"}, {5, "2", 1, true}, {6, "9", 1, true}, {7, "3", 1, true},
            {8, "3", 1, true}, {9, "4"}, {10, "9", 1, true}, {11, "4", 1, true}});
    MakeRoadsFile(l.ctx, 1, 2);
    QCOMPARE(l.ctx.RouteLists, (QVector<QVector<int>>{{5, 2}, {6, 9, 4, 2}, {10, 9, 4, 2}, {11, 4, 2}}));
    QCOMPARE(l.st.CoolerCount, qint16(6));
    MakeRoadsFile(l.ctx, 1, 1);
    QCOMPARE(l.ctx.RouteLists.size(), 6);
    QCOMPARE(l.ctx.RouteLists[2], (QVector<int>{7, 3, 1}));

    Line liquid({{1, "REC"}, {2, "1", 1, true}, {3, "1", 1, true}}, 3);
    liquid.ctx.Sdr[1].AeroCooler = 1;
    liquid.ctx.Sdr[2].AeroCooler = 1;
    liquid.ctx.Ldr[1].AeroCooler = 0; // marked from its suction twin
    MakeRoadsFile(liquid.ctx, 3, 1);
    QCOMPARE(liquid.ctx.RouteLists, (QVector<QVector<int>>{{2, 1}, {3, 1}}));
}

void TestSideFiles::preparedRoutesSumAsWalked()
{
    // The lookups a line's sizing makes once must give, for every section, the very route
    // records the walk of each route gives: suction and liquid lines (the liquid line adds
    // its risers' lengths and fittings), lengths that do not add up exactly in floating point.
    // The air coolers under each section and the greatest climb up to it come out the same.
    for (int kind : {1, 3}) {
        Line l({{1, kind == 1 ? "COM" : "REC"}, {2, "1"}, {3, "1"}, {4, "2"}, {5, "2", 1, true}, {6, "9", 1, true},
                {7, "3", 1, true}, {8, "3", 1, true}, {9, "4"}, {10, "9", 1, true}, {11, "4", 1, true}},
               kind);
        QVector<CalcRecord>& f = l.ctx.lineFile(kind);
        for (int i = 0; i < f.size(); ++i) {
            f[i].Length = 0.1f * float(i + 1) + 1.0f / 3.0f;
            f[i].RiserLength = float(i % 3) * 0.7f;
            f[i].fitting(i % 12) = qint16(i + 1);
            f[i].fitting((i + 5) % 12) = qint16(30000); // sums past the field's range are clamped
        }
        if (kind == 3) {
            for (int i = 0; i < f.size(); ++i) {
                CalcRecord riser = f[i];
                riser.fitting((i + 3) % 12) = qint16(2 * i);
                l.ctx.Llr << riser;
                l.ctx.Sdr[i].AeroCooler = f[i].AeroCooler;
            }
        }
        QVector<QVector<QByteArray>> walked(f.size() + 1);
        QVector<QVector<int>> coolers(f.size() + 1);
        QVector<float> climb(f.size() + 1);
        for (int q = 1; q <= f.size(); ++q) {
            MakeRoadsFile(l.ctx, kind, q);
            for (const QVector<int>& route : std::as_const(l.ctx.RouteLists))
                walked[q] << BuildRouteRecord(l.ctx, kind, q, route).toBytes();
            coolers[q] = CoolersUnder(l.ctx, kind, q);
            climb[q] = HighestRiserDownstream(l.ctx, kind, q, f[q - 1]);
        }
        PrepareRouteLookups(l.ctx, kind);
        QVERIFY(!l.ctx.RouteClimb.isEmpty());
        for (int q = 1; q <= f.size(); ++q) {
            MakeRoadsFile(l.ctx, kind, q);
            QCOMPARE(l.ctx.RouteLists.size(), walked[q].size());
            for (int i = 0; i < walked[q].size(); ++i)
                QCOMPARE(BuildRouteRecord(l.ctx, kind, q, l.ctx.RouteLists[i]).toBytes(), walked[q][i]);
            QCOMPARE(CoolersUnder(l.ctx, kind, q), coolers[q]);
            QCOMPARE(HighestRiserDownstream(l.ctx, kind, q, f[q - 1]), climb[q]);
        }
        ForgetRouteLookups(l.ctx);
        QVERIFY(l.ctx.RouteClimb.isEmpty());
    }
}

void TestSideFiles::traceRoute()
{
    Line l({{1, "COM"}, {2, "1", 1, true}, {3, "1", 1, true}, {4, "1"}, {5, "4", 1, true}, {6, "4", 1, true},
            {7, "4", 1, true}, {8, "12", 1, true}});
    QVector<int> list{7};
    QVERIFY(TraceRoute(l.ctx, 1, 4, l.ctx.Sdr[6], list));
    QCOMPARE(list, (QVector<int>{7, 4}));
    QCOMPARE(l.st.StatusCode, qint16(0));
    list = {7};
    QVERIFY(!TraceRoute(l.ctx, 1, 5, l.ctx.Sdr[6], list));
    QCOMPARE(l.st.StatusCode, qint16(-1));
    list = {8};
    QVERIFY(!TraceRoute(l.ctx, 1, 1, l.ctx.Sdr[7], list)); // 12 is no section
    QCOMPARE(list, QVector<int>{8});
    // A loop ends the trace.
    Line loop({{1, "COM"}, {2, "3"}, {3, "2"}, {4, "2", 1, true}});
    list = {4};
    QVERIFY(!TraceRoute(loop.ctx, 1, 1, loop.ctx.Sdr[3], list));
}

void TestSideFiles::splitRoute()
{
    QCOMPARE(SplitRoute(QStringLiteral("-  5-  3-  1-")), (QVector<int>{5, 3, 1}));
    QCOMPARE(SplitRoute(QStringLiteral("-12-7-3-")), (QVector<int>{12, 7, 3}));
    QCOMPARE(SplitRoute(QStringLiteral("-  1-")), QVector<int>{1});
    QVERIFY(SplitRoute(QStringLiteral("-")).isEmpty());
}

void TestSideFiles::highestRiserDownstream()
{
    // Air cooler 4 climbs through 2 (2 m) and 3 (3 m) to section 1; air cooler 5 through 6 (4 m).
    Section s2{2, "3"};
    s2.Riser = 2;
    Section s3{3, "1"};
    s3.Riser = 3;
    Section s6{6, "1"};
    s6.Riser = 4;
    Section s4{4, "2", 1, true};
    s4.Riser = 10; // the air cooler's own riser is not counted
    Line l({{1, "REC"}, s2, s3, s4, {5, "6", 1, true}, s6}, 3);
    QCOMPARE(HighestRiserDownstream(l.ctx, 3, 1, l.ctx.Ldr[0]), 5.0f);
    QCOMPARE(l.st.CoolerCount, qint16(2));
    QCOMPARE(HighestRiserDownstream(l.ctx, 3, 3, l.ctx.Ldr[2]), 5.0f);
    QCOMPARE(HighestRiserDownstream(l.ctx, 3, 6, l.ctx.Ldr[5]), 4.0f);

    Section only{1, "REC", 1, true};
    only.Riser = 2.5f;
    Line one({only}, 3);
    QCOMPARE(HighestRiserDownstream(one.ctx, 3, 1, one.ctx.Ldr[0]), 2.5f);
}

void TestSideFiles::oldGeneralsFile()
{
    TempProgramFolder folder;
    ProjectState st;
    st.NetworkWeight = 12345.6f;
    st.NetworkPresDrop = 49.05f;
    st.CapacityUnit = 1;
    st.NetworkSubCooling = 2.5f;
    const NumberSeparators saved = Separators();
    Separators().DecimalChar = ',';
    Separators().ThousandsChar = '.';
    QCOMPARE(OldGeneralsTexts(st), (QStringList{"12,35", "0,500", "2,5"}));
    st.NetworkWeight = 1234567;
    st.CapacityUnit = 4;
    st.NetworkPresDrop = 98.1f;
    // 1 psi = 6.894757 kPa: 98.1 kPa is 14.228 psi.
    QCOMPARE(OldGeneralsTexts(st).mid(0, 2), (QStringList{"1.234,57", "14,228"}));
    st.CapacityUnit = 7;
    QCOMPARE(OldGeneralsTexts(st)[1], QString());
    QVERIFY(MakeOldGeneralsFile(st));
    Separators() = saved;
    QVector<QStringList> lines;
    QVERIFY(ReadSeqFile(folder.file("OLDGENERALS.TMP"), lines));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringList{"1.234,57"});
}

void TestSideFiles::updateInnerDiameters()
{
    TempProgramFolder folder;
    Project p;
    p.Suction = {{1, "COM"}, {2, "1", 5, true}, {3, "1", 5, true}};
    QVERIFY(writeProgramFolder(folder, p));
    QVector<SectionRecord> work = workRecords(p);
    work[0].NomiDiameter = QStringLiteral("7/8");
    work[0].Indiameter = 1;
    work[1].NomiDiameter = QStringLiteral("1 3/8");
    work[2].Indiameter = 3; // no result: left as it is
    QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));
    ProjectState st;
    QVERIFY(UpdateInnerDiameters(st));
    QVector<SectionRecord> after;
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), after));
    QCOMPARE(after[0].Indiameter, 20.0f);
    QCOMPARE(after[1].Indiameter, 32.0f);
    QCOMPARE(after[2].Indiameter, 3.0f);
    QVERIFY(QFile::remove(folder.file("0001.RPT")));
    QString err;
    QVERIFY(!UpdateInnerDiameters(st, &err));
    QVERIFY(err.contains(QStringLiteral("0001.RPT")));
}

void TestSideFiles::findRefrigerantFile()
{
    TempProgramFolder folder;
    QString err;
    QVERIFY(WriteRefrigerantTable(folder.file("R0001.TBL"), straightRefrigerant(QStringLiteral("R-12")), &err));
    QVERIFY(folder.write(QStringLiteral("R0002.TBL"), QByteArray(200, 'x'))); // no table
    QVERIFY(WriteRefrigerantTable(folder.file("R0003.TBL"), straightRefrigerant(QStringLiteral("R-22")), &err));
    QVERIFY(WriteRefrigerantTable(folder.file("R0004.TBL"), straightRefrigerant(QStringLiteral("R-22")), &err));
    ProjectState st;
    st.RefrigerantName = QStringLiteral("R-22");
    FindRefrigerantFile(st);
    QCOMPARE(st.RefrigerantFile, QStringLiteral("R0003.TBL"));
    st.RefrigerantName = QStringLiteral("R-134a");
    FindRefrigerantFile(st);
    QCOMPARE(st.RefrigerantFile, QString());
}

void TestSideFiles::capacitiesToKwAndBack()
{
    TempProgramFolder folder;
    Project p;
    p.CapacityUnit = 1;
    p.Suction = {{1, "COM"}, {2, "1", 10, true}, {3, "1", 20, true}};
    QVERIFY(writeProgramFolder(folder, p));
    ProjectState st = stateFor(p);
    QVERIFY(ConvertCapacitiesToKw(st));
    QCOMPARE(st.CapacityUnit, qint16(3));
    QCOMPARE(st.SavedCapacityUnit, qint16(1));
    const float kwPerRt = CapacityFactor(1, 3);
    QCOMPARE(kwPerRt, 3.5170951f);
    QVector<SectionRecord> w;
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), w));
    QCOMPARE(w[3].Capacity, st.TotalCoolerCapacity); // the discharge record
    QCOMPARE(w[1].Capacity, float(10.0 * double(kwPerRt)));
    for (const SectionRecord& r : w) {
        QCOMPARE(r.UnitsC, qint16(3));
        QCOMPARE(r.TotalCapacity, st.TotalCoolerCapacity);
    }
    QCOMPARE(ProjectCapacityUnit(st), 1);

    QVERIFY(ConvertCapacitiesBack(st));
    QCOMPARE(st.CapacityUnit, qint16(1));
    QCOMPARE(ProjectCapacityUnit(st), 1);
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), w));
    QVERIFY(qAbs(w[1].Capacity - 10.0f) < 1e-5f);
    QVERIFY(qAbs(w[2].Capacity - 20.0f) < 1e-5f);
    QVERIFY(qAbs(st.TotalCoolerCapacity - 30.0f) < 1e-4f);
    QCOMPARE(w[1].UnitsC, qint16(1));

    // Already in kW: only the unit is kept; the way back changes nothing.
    st.CapacityUnit = 3;
    QVERIFY(ConvertCapacitiesToKw(st));
    QCOMPARE(st.SavedCapacityUnit, qint16(3));
    QVERIFY(ConvertCapacitiesBack(st));
    QCOMPARE(st.CapacityUnit, qint16(3));

    // A unit code outside 1..4 is left alone, never turned into zero.
    st.CapacityUnit = 9;
    st.TotalCoolerCapacity = 30;
    QVERIFY(ConvertCapacitiesToKw(st));
    QCOMPARE(st.CapacityUnit, qint16(9));
    QCOMPARE(st.TotalCoolerCapacity, 30.0f);
    QCOMPARE(CapacityFactor(9, 3), 0.0f);
    QCOMPARE(CapacityFactor(3, 1), 0.28432554f);
}

QTEST_GUILESS_MAIN(TestSideFiles)
#include "test_sidefiles.moc"
