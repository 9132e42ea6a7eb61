// The introductory data without the form: the accept checks, the table lists, the
// snapshot, storing into the work file and the capacity unit; the air-cooler list
// "COILS.TMP" and the storing of the capacities; the partial-load suggestions and checks.

#include "common/helpers.h"
#include "entry/coolersdata.h"
#include "entry/introdata.h"
#include "entry/partialdata.h"
#include "introfixtures.h"
#include "project/projectstate.h"
#include "project/workfile.h"

#include <QtTest>

using namespace introfx;

namespace {

// Valid input: refrigerant 1, tube table 1, -10 evaporating, 40 condensing, drop 1.11, all in °C,
// capacity unit 3. Each check case alters only the fields under test, so any message comes from
// those fields.
IntroInput GoodInput()
{
    IntroInput in;
    in.refrigerantPos = 1;
    in.refrigerantName = QStringLiteral("R-404A");
    in.pipeFileNumber = 1;
    in.pipeTitle = QStringLiteral("Copper");
    in.evapText = QStringLiteral("-10");
    in.condText = QStringLiteral("40");
    in.dropText = QStringLiteral("1.11");
    in.tempUnitPos = 1;
    in.tempUnitText = in.condUnitText = in.dropUnitText = QStringLiteral("[ °C ]");
    in.capacityUnit = 3;
    return in;
}

QVector<SectionRecord> WorkRecords()
{
    QVector<SectionRecord> recs;
    ReadSectionFile(WorkFilePath(), recs);
    return recs;
}

} // namespace

class TestIntroData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Resets the shared project state and the number separators before each test. The functions
    // under test read and write these globals, so a comma locale or status left by one test would
    // reach the next.
    void init()
    {
        TheState() = ProjectState{};
        Separators() = NumberSeparators{};
    }

    // Each message of the accept with the input that raises it, in the order the checks
    // run, and the bound cases that pass.
    void acceptChecks_data()
    {
        QTest::addColumn<QString>("evap");
        QTest::addColumn<QString>("cond");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<int>("pipe");
        QTest::addColumn<int>("kryon");
        QTest::addColumn<int>("message");
        // With both temperatures empty the result is 7, the condensing message, not 1: the
        // condensing check runs before the evaporating one.
        QTest::newRow("condensing empty before evaporating empty") << "" << "" << "1" << 1 << 1 << 7;
        QTest::newRow("evaporating empty") << "" << "40" << "1" << 1 << 1 << 1;
        // -60.1 lies just past the -60 bound and 11 past +10; a value out of range gives 6, while
        // an empty box gives 1.
        QTest::newRow("evaporating below -60") << "-60.1" << "40" << "1" << 1 << 1 << 6;
        QTest::newRow("evaporating above 10") << "11" << "40" << "1" << 1 << 1 << 6;
        QTest::newRow("condensing below 25") << "-10" << "24" << "1" << 1 << 1 << 7;
        QTest::newRow("condensing above 60") << "-10" << "61" << "1" << 1 << 1 << 7;
        // An empty drop and a zero drop both give 3, apart from the range message 10 that 2.01 and
        // 0.49 give.
        QTest::newRow("drop empty") << "-10" << "40" << "" << 1 << 1 << 3;
        QTest::newRow("drop 0") << "-10" << "40" << "0" << 1 << 1 << 3;
        QTest::newRow("no tube system") << "-10" << "40" << "1" << 0 << 1 << 8;
        QTest::newRow("no refrigerant") << "-10" << "40" << "1" << 1 << 0 << 9;
        // 10 and 29.9 are each in range but only 19.9 apart, giving 4. The last row shows that
        // exactly 20 apart (5 and 25) passes.
        QTest::newRow("condensing too close") << "10" << "29.9" << "1" << 1 << 1 << 4;
        QTest::newRow("drop 2.01") << "-10" << "40" << "2.01" << 1 << 1 << 10;
        QTest::newRow("drop 0.49") << "-10" << "40" << "0.49" << 1 << 1 << 10;
        // The closed bounds are accepted: -60, 25, 0.5 and 10, 60, 2.
        QTest::newRow("bounds -60 and 25") << "-60" << "25" << "0.5" << 1 << 1 << 0;
        QTest::newRow("bounds 10 and 60") << "10" << "60" << "2" << 1 << 1 << 0;
        QTest::newRow("condensing exactly +20") << "5" << "25" << "1" << 1 << 1 << 0;
    }

    void acceptChecks()
    {
        QFETCH(QString, evap);
        QFETCH(QString, cond);
        QFETCH(QString, drop);
        QFETCH(int, pipe);
        QFETCH(int, kryon);
        QFETCH(int, message);
        IntroInput in = GoodInput();
        in.evapText = evap;
        in.condText = cond;
        in.dropText = drop;
        in.pipeFileNumber = pipe;
        // A zero table number comes with an empty title, as when nothing is chosen, so the check
        // sees no tube system at all.
        if (pipe == 0)
            in.pipeTitle.clear();
        in.refrigerantPos = kryon;
        QCOMPARE(CheckIntroInput(in).message, message);
    }

    void messageTexts()
    {
        // In °F the bounds are the °C ones converted. Condensing 25..60 becomes 25·1.8+32 = 77 to
        // 60·1.8+32 = 140, and the drop 0.5..2 becomes 0.9..3.6 (times 1.8, no offset).
        QCOMPARE(IntroMessageText(6, 1, QStringLiteral("[ °C ]")),
                 QStringLiteral("!! UNACCEPTABLE Value for Evaporating Temperature (-60 ... +10) !!"));
        QCOMPARE(IntroMessageText(7, 2, QStringLiteral("[ °F ]")),
                 QStringLiteral("!! UNACCEPTABLE Value for Condensing Temperature (77<= Tc <=140) !!"));
        QCOMPARE(IntroMessageText(10, 1, QStringLiteral("[ °C ]")),
                 QStringLiteral("!! UNACCEPTABLE Value for < Equivalent Temperature Drop > (0.5<= Teq <=2) !!"));
        QCOMPARE(IntroMessageText(10, 2, QStringLiteral("[ °F ]")),
                 QStringLiteral("!! UNACCEPTABLE Value for < Equivalent Temperature Drop > (0.9<= Teq <=3.6) !!"));
        // Message 2 has no text of its own here: an empty string comes back.
        QCOMPARE(IntroMessageText(2, 1, QString()), QString());
        // In °F the bounds are those of °F.
        IntroInput in = GoodInput();
        in.tempUnitText = in.condUnitText = in.dropUnitText = QStringLiteral("[ °F ]");
        // 14 °F is -10 °C and 104 °F is 40 °C, both in range. 3.6 is the top of the °F drop range
        // and passes, while 3.7 gives 10.
        in.evapText = QStringLiteral("14");
        in.condText = QStringLiteral("104");
        in.dropText = QStringLiteral("3.6");
        QCOMPARE(CheckIntroInput(in).message, 0);
        in.dropText = QStringLiteral("3.7");
        QCOMPARE(CheckIntroInput(in).message, 10);
        in.dropText = QStringLiteral("2");
        // 50 °F and 85.9 °F are 10 °C and about 29.94 °C, under 20 apart. The closeness message 4
        // therefore comes in °F as in °C.
        in.evapText = QStringLiteral("50");
        in.condText = QStringLiteral("85.9");
        QCOMPARE(CheckIntroInput(in).message, 4);
    }

    // Tables 0001, 0002 (not whole records) and 0003: two entries, the second is table 3;
    // "0000.rpt" and a name that is no number are left out.
    void tubeListKeepsTableNumbers()
    {
        // Five candidate files. 0002 holds 100 bytes that are not whole tube records, and 0000 and
        // COPY are left out by name. Upper- and lower-case extensions are both listed.
        TempProgramFolder folder;
        QVERIFY(writeTubes(folder, QStringLiteral("0001.RPT"), QStringLiteral("Copper L")));
        QVERIFY(folder.write(QStringLiteral("0002.RPT"), QByteArray(100, 'x')));
        QVERIFY(writeTubes(folder, QStringLiteral("0003.rpt"), QStringLiteral("Steel 40"), QStringLiteral("STEEL")));
        QVERIFY(writeTubes(folder, QStringLiteral("0000.rpt"), QStringLiteral("Scratch")));
        QVERIFY(writeTubes(folder, QStringLiteral("COPY.RPT"), QStringLiteral("Copy")));
        ProjectState& st = TheState();
        const QVector<TableListEntry> list = ListTubeSystems(st);
        QCOMPARE(list.size(), 2);
        // Entries keep their file's table number, so the second entry is 3, not its list position
        // 2.
        QCOMPARE(list.at(1).number, 3);
        QCOMPARE(list.at(1).title, QStringLiteral("Steel 40"));
        // The first table carries writeTubes' default material and counts as copper; the steel one
        // does not.
        QVERIFY(IsCopperSystem(list.at(0)));
        QVERIFY(!IsCopperSystem(list.at(1)));
        // A copper system whose material was renamed stays copper for the ammonia warning.
        TableListEntry renamed = list.at(0);
        // Other spellings of the material, in Latin and Greek letters, still count as copper.
        for (const char* material : {"COPPER", "Cu-DHP", "χαλκός"}) {
            renamed.material = QString::fromUtf8(material);
            QVERIFY2(IsCopperSystem(renamed), material);
        }
        // Listing also records the file pattern in the state.
        QCOMPARE(st.FilePattern, QStringLiteral("*.RPT"));

        // The snapshot holds the number: table 3 chosen against a project on table 3 is
        // no change; table 1 is.
        IntroInput in = GoodInput();
        // The input takes the entry's number 3. The state is set to GoodInput's values except
        // table 3, so the snapshot MakeIntroCheckArray takes from the state matches the input.
        in.pipeFileNumber = list.at(1).number;
        st.PipeFileNumber = 3;
        st.RefrigerantName = QStringLiteral("R-404A");
        st.EvapTemperature = -10;
        st.EvapTempUnit = st.CondTempUnit = st.TempDropUnit = 1;
        st.CondTemperature = 40;
        st.CapacityUnit = 3;
        st.DesignTempDrop = 1.11f;
        // A refrigerant table named as the state's refrigerant is placed in the folder before the
        // snapshot is taken.
        QVERIFY(writeRefrigerant(folder, QStringLiteral("R0001.tbl"), QStringLiteral("R-404A")));
        MakeIntroCheckArray(st);
        // The status is cleared so the next checks see only what CheckIntroForChanges sets: 0
        // stays on no change, and -1 on a change of table.
        st.StatusCode = 0;
        QVERIFY(!CheckIntroForChanges(st, in));
        QCOMPARE(st.StatusCode, qint16(0));
        in.pipeFileNumber = list.at(0).number;
        QVERIFY(CheckIntroForChanges(st, in));
        QCOMPARE(st.StatusCode, qint16(-1));
    }

    void refrigerantListCountsValidTables()
    {
        TempProgramFolder folder;
        QVERIFY(writeRefrigerant(folder, QStringLiteral("R0001.tbl"), QStringLiteral("R-22")));
        // R0002 holds 10 bytes, too few for records. It is left out of the list but still counted
        // among the refrigerant files (3). Unlike tube tables, the second listed entry takes its
        // list number 2.
        QVERIFY(folder.write(QStringLiteral("R0002.TBL"), QByteArray(10, 'x')));
        QVERIFY(writeRefrigerant(folder, QStringLiteral("R0003.tbl"), QStringLiteral("R-717")));
        ProjectState& st = TheState();
        const QVector<TableListEntry> list = ListRefrigerantTables(st);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).number, 2);
        QCOMPARE(list.at(1).title, QStringLiteral("R-717"));
        QCOMPARE(st.RefrigerantFiles.size(), 3);
        // R-717 is the ammonia that the copper-tube check guards against.
        QVERIFY(IsAmmonia(list.at(1).title));
    }

    void storingWritesEveryRecord()
    {
        TempProgramFolder folder;
        // The network is written as the work file. AcceptIntroInput takes GoodInput into the
        // state, and UpdateSections then writes the introductory values into every record.
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), fourSectionNetwork()));
        ProjectState& st = TheState();
        AcceptIntroInput(st, GoodInput());
        // The design capacity is set apart from the input and becomes each record's total.
        st.DesignCapacity = 20;
        QVERIFY(UpdateSections(st));
        for (const SectionRecord& r : WorkRecords()) {
            QCOMPARE(r.RefKind.trimmed(), QStringLiteral("R-404A"));
            QCOMPARE(r.EvapTemp, -10.0f);
            QCOMPARE(r.GradEv, qint16(1));
            QCOMPARE(r.DesignDrop, 1.11f);
            QCOMPARE(r.PipeFileNo, qint16(1));
            QCOMPARE(r.PipeType.trimmed(), QStringLiteral("Copper"));
            QCOMPARE(r.UnitsC, qint16(3));
            QCOMPARE(r.TotalCapacity, 20.0f);
        }
        // Section capacities are left as they were: record 2 keeps its 12.5.
        QCOMPARE(WorkRecords().at(2).Capacity, 12.5f);
    }

    // kW to kcal/h with a total of 100: 85985.55; every capacity with the same factor;
    // back again within single precision.
    void capacityUnitConvertsEveryCapacity()
    {
        TempProgramFolder folder;
        QVector<SectionRecord> recs = fourSectionNetwork();
        for (SectionRecord& r : recs) {
            r.TotalCapacity = 100;
            r.MinCapacity = 40;
        }
        // Indices 2 and 3 are the air coolers and 4 is the discharge section, so 60 + 40 make its
        // 100. The factor implied by 85985.55 is 859.8555 per kW.
        recs[2].Capacity = 60;
        recs[3].Capacity = 40;
        recs[4].Capacity = 100;
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        ProjectState& st = TheState();
        st.CapacityUnit = 3;
        // The state totals and the partial capacity are converted together with the records.
        st.TotalCoolerCapacity = st.DesignCapacity = 100;
        st.PartialCapacity = 40;
        QVERIFY(ChangeCapacityUnit(st, 2));
        QCOMPARE(st.CapacityUnit, qint16(2));
        QCOMPARE(st.TotalCoolerCapacity, 85985.55f);
        QCOMPARE(st.DesignCapacity, 85985.55f);
        QCOMPARE(st.DesignCapacityText, QStringLiteral("85985.55"));
        // The line rounds to one decimal and groups thousands, so 85985.546875 shows as 85,985.5.
        QCOMPARE(TotalCapacityLine(st.TotalCoolerCapacity, CapacityUnitText(2)),
                 QStringLiteral("TOTAL NETWORK CAPACITY = 85,985.5 [ Kcal/h ]")); // 85985.546875 as a single
        QVector<SectionRecord> now = WorkRecords();
        for (const SectionRecord& r : now) {
            QCOMPARE(r.UnitsC, qint16(2));
            QCOMPARE(r.TotalCapacity, st.DesignCapacity);
            QCOMPARE(r.MinCapacity, st.PartialCapacity);
        }
        QCOMPARE(now.at(4).Capacity, 85985.55f);
        // The converted air-cooler capacities must still sum exactly to the converted discharge
        // capacity.
        QCOMPARE(now.at(2).Capacity + now.at(3).Capacity, now.at(4).Capacity);

        QVERIFY(ChangeCapacityUnit(st, 3));
        // Converted back to kW, the values return within a relative 2e-7, about one
        // single-precision step, not exactly.
        QVERIFY(qAbs(st.DesignCapacity - 100.0f) <= 100.0f * 2e-7f);
        QVERIFY(qAbs(st.PartialCapacity - 40.0f) <= 40.0f * 2e-7f);
        now = WorkRecords();
        QVERIFY(qAbs(now.at(2).Capacity - 60.0f) <= 60.0f * 2e-7f);
        QVERIFY(qAbs(now.at(0).MinCapacity - 40.0f) <= 40.0f * 2e-7f);
        QCOMPARE(now.at(0).UnitsC, qint16(3));
    }

    void temperatureConversionRounding()
    {
        // The unit positions are 2 for °F and 1 for °C; the flag marks a difference. 14.108 °F is
        // (14.108-32)/1.8 = -9.94 °C, shown as -9.9. As a difference, 3.582 °F is 3.582/1.8 =
        // 1.99, shown as 2.
        QCOMPARE(ConvertTemperature(14.108, 2, 1, false), -9.9);  // -9.94 -> -9.9
        QCOMPARE(ConvertTemperature(3.582, 2, 1, true), 2.0);     // 1.99 -> 2
        QCOMPARE(ConvertTemperature(-10, 1, 2, false), 14.0);
        // The label shows the °F value with two decimals: -10 °C is 14.00 °F and a drop of 1 is
        // 1.80 °F. Texts that are no number ("-", " ") give an empty label.
        QCOMPARE(FahrenheitLabel(QStringLiteral("-10"), false), QStringLiteral("14.00  [°F]"));
        QCOMPARE(FahrenheitLabel(QStringLiteral("-"), false), QString());
        QCOMPARE(FahrenheitLabel(QStringLiteral("1"), true), QStringLiteral("1.80  [°F]"));
        QCOMPARE(FahrenheitLabel(QStringLiteral(" "), true), QString());
    }

    // Sections 3 and 4 are the air coolers: two 13-byte records.
    void coilsFileOfFourSections()
    {
        TempProgramFolder folder;
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), fourSectionNetwork()));
        ProjectState& st = TheState();
        // A status of -1 on entry is reset to 0 by MakeCoilsFile.
        st.StatusCode = -1;
        QVector<CoilRecord> coils;
        QVERIFY(MakeCoilsFile(st, coils));
        QCOMPARE(st.CoolerCount, qint16(2));
        QCOMPARE(st.TotalCoolerCapacity, 20.0f);
        QCOMPARE(st.StatusCode, qint16(0));
        QFile f(folder.file(QStringLiteral("COILS.TMP")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Two records of 13 bytes each. Byte 0 is the section position, bytes 2 to 8 the
        // seven-character name, and bytes 9 to 12 the capacity as a float in host byte order.
        QCOMPARE(bytes.size(), 26);
        QByteArray first(13, '\0');
        first[0] = 3;
        first.replace(2, 7, QByteArray("  3/1  "));
        const float cap = 12.5f;
        memcpy(first.data() + 9, &cap, 4);
        QCOMPARE(bytes.left(13), first);
        QCOMPARE(CoilRecord::fromBytes(bytes.constData() + 13).SectionName, QStringLiteral("  4/2  "));
        // The list line shows the capacity with one decimal; the caption groups thousands and
        // shows two decimals.
        QCOMPARE(CoolerListLine(coils.at(0)), QStringLiteral("No : 3 --> Name :   3/1   --> 12.5"));
        QCOMPARE(CoolersCaption(1234.5f, CoolerUnitLabel(3)), QStringLiteral("Air-Coolers Data  (1,234.50 in [Kw])"));

        // Back: capacities and marks, the total in every record; the partial load is kept for
        // the form that follows to offer.
        coils[0].Capacity = 10;
        coils[1].Capacity = 5;
        st.PartialCapacity = 8;
        // Storing sets the design capacity to the new sum, 10 + 5 = 15, and keeps the partial load
        // of 8 in every record.
        QVERIFY(StoreCoolerCapacities(st, coils));
        QCOMPARE(st.DesignCapacity, 15.0f);
        QCOMPARE(st.PartialCapacity, 8.0f);
        const QVector<SectionRecord> recs = WorkRecords();
        // Suction records 2 and 3 (sections 3 and 4) are marked 1. The liquid records of the same
        // sections, 7 and 8, are marked -1, and all others 0.
        const qint16 marks[] = {0, 0, 1, 1, 0, 0, 0, -1, -1};
        for (int i = 0; i < recs.size(); ++i) {
            QCOMPARE(recs.at(i).AeroCooler, marks[i]);
            QCOMPARE(recs.at(i).TotalCapacity, 15.0f);
            QCOMPARE(recs.at(i).MinCapacity, 8.0f);
        }
        QCOMPARE(recs.at(2).Capacity, 10.0f);
        QCOMPARE(recs.at(3).Capacity, 5.0f);
    }

    // A section the links made an air cooler offers no capacity it was not given: a junction
    // whose feeder went holds the capacity the last calculation carried through it, and a
    // section just inserted holds none. Only a marked air cooler's stored capacity is offered,
    // and the total is theirs alone.
    void newAirCoolerOffersNoCapacity()
    {
        TempProgramFolder folder;
        QVector<SectionRecord> recs = fourSectionNetwork();
        recs[1].Capacity = 7.5f;              // junction 2, carrying air cooler 4's 7.5
        recs[3].SectionName = QStringLiteral("  4/3  "); // 4 now feeds 3: 2 is fed by nothing
        recs[8].SectionName = recs[3].SectionName;
        recs[2].AeroCooler = 0;               // 3 is a junction now, with its old capacity
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        ProjectState& st = TheState();
        QVector<CoilRecord> coils;
        // The list holds the suction sections that no other section feeds: 2, now without a
        // feeder, and 4. Section 3 is fed by 4 and is left out, though it keeps its 12.5.
        QVERIFY(MakeCoilsFile(st, coils));
        QCOMPARE(coils.size(), 2);
        QCOMPARE(coils[0].SectionName, QStringLiteral("  2/1  "));
        // Section 2 is not marked, so its carried 7.5 is not offered and it gets 0. Marked section
        // 4 offers its 7.5, which is the whole total.
        QCOMPARE(coils[0].Capacity, 0.0f);
        QCOMPARE(coils[1].SectionName, QStringLiteral("  4/3  "));
        QCOMPARE(coils[1].Capacity, 7.5f);
        QCOMPARE(st.TotalCoolerCapacity, 7.5f);
    }

    // Every suction section fed by another (a loop): no air cooler, an empty list.
    void loopOfSectionsHasNoCooler()
    {
        TempProgramFolder folder;
        // Section 1 is fed by 2 and 2 by 1, so every suction section is fed by another and none is
        // an end.
        QVector<SectionRecord> recs = {section(1, QStringLiteral("SUCTION"), QStringLiteral("  1/2  "), 5),
                                       section(2, QStringLiteral("SUCTION"), QStringLiteral("  2/1  "), 5)};
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        QVector<CoilRecord> coils;
        QVERIFY(MakeCoilsFile(TheState(), coils));
        QVERIFY(coils.isEmpty());
        QCOMPARE(TheState().CoolerCount, qint16(0));
        // The coil file is still written, with no records.
        QCOMPARE(QFileInfo(folder.file(QStringLiteral("COILS.TMP"))).size(), 0);
        // A single section to the compressor is its own air cooler.
        recs = {section(1, QStringLiteral("SUCTION"), QStringLiteral("  1/COM"), 5)};
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        QVERIFY(MakeCoilsFile(TheState(), coils));
        QCOMPARE(coils.size(), 1);
    }

    // A revived project knows its air-cooler total as a loaded one does (the form shows
    // it and the capacity unit converts it).
    void revivalSumsTheAirCoolers()
    {
        TempProgramFolder folder;
        QVector<SectionRecord> recs = fourSectionNetwork();
        recs[2].AeroCooler = recs[3].AeroCooler = 1;
        QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), recs));
        // Reviving must derive the cooler count 2 and the total 12.5 + 7.5 = 20 from the stored
        // records.
        QVERIFY(ReviveStudy(TheState()).ok);
        QCOMPARE(TheState().TotalCoolerCapacity, 20.0f);
        QCOMPARE(TheState().CoolerCount, qint16(2));
    }

    void partialSuggestions_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<float>("evap");
        QTest::addColumn<float>("cond");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QStringList>("texts");
        // The suggestions are half the design capacity (100 → 50), evaporating 10 °C lower (-10 →
        // -20) and condensing 5 °C lower (40 → 35). In °F the steps are 18 and 9 (14 → -4, 104 →
        // 95), and values that are not negative get a leading blank.
        QTest::newRow("°C") << 1 << -10.0f << 40.0f << "." << QStringList{" 50", "-20", " 35"};
        QTest::newRow("°F") << 2 << 14.0f << 104.0f << "." << QStringList{" 50", "-4", " 95"};
        QTest::newRow("comma locale") << 1 << -10.5f << 40.0f << "," << QStringList{" 50", "-20,5", " 35"};
    }

    void partialSuggestions()
    {
        QFETCH(int, unit);
        QFETCH(float, evap);
        QFETCH(float, cond);
        QFETCH(QString, decimal);
        QFETCH(QStringList, texts);
        // The separators are globals that init restores. The comma row writes -10.5 - 10 as -20,5.
        Separators().DecimalChar = decimal.at(0).unicode();
        Separators().ThousandsChar = decimal == QLatin1String(",") ? '.' : ',';
        ProjectState& st = TheState();
        st.DesignCapacity = 100;
        st.EvapTemperature = evap;
        st.CondTemperature = cond;
        st.EvapTempUnit = st.CondTempUnit = qint16(unit);
        const PartialValues v = PartialSuggestions(st);
        const QStringList got = {PartialValueText(v.capacity), PartialValueText(v.evap), PartialValueText(v.cond)};
        QCOMPARE(got, texts);
        // The texts read back as the same numbers.
        QCOMPARE(float(TextToNumber(got.at(1))), v.evap);
        // The suggestions pass with 0. A capacity equal to the design 100 gives 1, the design
        // evaporating temperature gives 2, and the design condensing temperature gives 3, so each
        // value must lie below its design value.
        QCOMPARE(CheckPartialLoad(st, v), 0);
        QCOMPARE(CheckPartialLoad(st, PartialValues{100, v.evap, v.cond}), 1);
        QCOMPARE(CheckPartialLoad(st, PartialValues{50, evap, v.cond}), 2);
        QCOMPARE(CheckPartialLoad(st, PartialValues{50, v.evap, cond}), 3);
    }
};

// Runs without a GUI application, since none of these tests opens a widget.
QTEST_GUILESS_MAIN(TestIntroData)
#include "test_introdata.moc"
