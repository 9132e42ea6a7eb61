// The rows of the results screens, without any widget: row counts, number texts in the
// user's locale, the discharge drop and the units of the shown values, the condenser line,
// the choice of the liquid screen, the totals of "OLDGENERALS.TMP" and missing files.
#include "common/helpers.h"
#include "project/sectionfile.h"
#include "results/rows/resultrows.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace results;

namespace {

// A work file of s suction sections, the discharge section and s liquid sections.
QVector<SectionRecord> Work(int s, const QString& ref = QStringLiteral("R-404A"))
{
    // Records are built in file order: suction sections first, then the one discharge section,
    // then the liquid sections, each starting from a blank record.
    QVector<SectionRecord> recs;
    // One discharge section sits between two runs of s sections each, so Work(3) gives 7 records:
    // indices 0–2 suction, 3 discharge, 4–6 liquid.
    const int n = 2 * s + 1;
    for (int i = 1; i <= n; ++i) {
        SectionRecord r = SectionRecord::blank();
        r.RecordNumber = qint16(i);
        const bool suction = i <= s, discharge = i == s + 1;
        // The number inside its own line. For s = 3: suction i = 2 gives 2, discharge gives 1,
        // liquid i = 5 gives 1 and i = 7 gives 3.
        const int own = suction ? i : discharge ? 1 : i - s - 1;
        r.LineName = suction ? QStringLiteral("SUCTION") : discharge ? QStringLiteral("DISCHARGE") : QStringLiteral("LIQUID");
        // The first suction and discharge sections end in "COM" and the first liquid one in "REC";
        // every later section ends in "1". The grids show "1/COM", "1/REC" and "3/1".
        r.SectionName = MakeSectionName(own, own == 1 ? (suction || discharge ? QStringLiteral("COM") : QStringLiteral("REC"))
                                                      : QStringLiteral("1"));
        r.RefKind = ref;
        // Each record gets its own length (10.5, 11.0, …) and a charge of 100 g per record number,
        // so a cell shows which record it came from.
        r.Length = 10.0f + float(i) / 2.0f;
        r.NomiDiameter = QStringLiteral("7/8");
        r.KryonWeight = 100.0f * float(i);
        // Only sections after the first of a suction or liquid line are air coolers, and only they
        // carry the 2.5 capacity. In Work(3) these are indices 1, 2, 5 and 6.
        r.AeroCooler = (!discharge && own > 1) ? 1 : 0;
        r.Capacity = r.AeroCooler ? 2.5f : 0.0f;
        recs << r;
    }
    return recs;
}

// The padded title and refrigerant show that the header trims them. The caption test expects "Cold
// store" without the blanks.
ProjectState State(int dropUnit = 1)
{
    ProjectState st;
    st.ProjectTitle = QStringLiteral("  Cold store  ");
    st.RefrigerantName = QStringLiteral("R-404A ");
    st.EvapTemperatureText = QStringLiteral("-10");
    st.CondTemperatureText = QStringLiteral("40");
    st.EvapTempUnit = 1;
    st.CondTempUnit = 1;
    st.TempDropUnit = qint16(dropUnit);
    st.CapacityUnit = 3;
    st.DesignTempDrop = 2;
    st.PipeTypeTitle = QStringLiteral("COPPER");
    return st;
}

// Swaps the shared number separators for the length of a scope. The member initializer runs before
// the constructor body, so `saved` holds the previous separators and the destructor can put them
// back for later tests.
struct CommaLocale
{
    NumberSeparators saved = Separators();
    CommaLocale()
    {
        Separators().DecimalChar = ',';
        Separators().ThousandsChar = '.';
    }
    ~CommaLocale() { Separators() = saved; }
};

// The same swap as CommaLocale, with a dot for decimals and a comma for thousands.
struct DotLocale
{
    NumberSeparators saved = Separators();
    DotLocale()
    {
        Separators().DecimalChar = '.';
        Separators().ThousandsChar = ',';
    }
    ~DotLocale() { Separators() = saved; }
};

} // namespace

class TestResultRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowCounts_data();
    void rowCounts();
    void rowsFollowTheFileOrder();
    void doubleRiserInTheRiserCell();
    void numberTextsInACommaLocale();
    void chargesShareOneFormatPerColumn();
    void dischargeDrop_data();
    void dischargeDrop();
    void suctionDropAndSubcoolingInTheirLabelsUnits();
    void suctionCapacityTitleAndPartialButton();
    void condenserLine();
    void hammerMode_data();
    void hammerMode();
    void hammerScreenShowsOldGeneralsVerbatim();
    void oldRefrigerantTotals();
    void missingFiles();
};

// Grids have a minimum row count: 9 suction rows and 8 liquid rows while the sections fit. With 12
// sections both grow to 12.
void TestResultRows::rowCounts_data()
{
    QTest::addColumn<int>("sections");
    QTest::addColumn<int>("suctionRows");
    QTest::addColumn<int>("liquidRows");
    QTest::newRow("3") << 3 << 9 << 8;
    QTest::newRow("4") << 4 << 9 << 8;
    QTest::newRow("8") << 8 << 9 << 8;
    QTest::newRow("12") << 12 << 12 << 12;
}

void TestResultRows::rowCounts()
{
    QFETCH(int, sections);
    QFETCH(int, suctionRows);
    QFETCH(int, liquidRows);
    const QVector<SectionRecord> work = Work(sections);
    const ProjectState st = State();
    const SuctionResults s = SuctionRows(st, work, QString());
    QCOMPARE(s.Grid.RowCount, suctionRows);
    // Rows holds one entry per section, even when RowCount pads the grid with blank rows.
    QCOMPARE(s.Grid.Rows.size(), sections);
    QCOMPARE(s.Grid.Columns.size(), 6);
    QCOMPARE(s.Grid.cell(sections + 1, 1), QString());
    const LiquidResults old = OldLiquidRows(st, work);
    QCOMPARE(old.Grid.RowCount, liquidRows);
    QCOMPARE(old.Grid.Columns.size(), 5);
    // The hammer rows take the work records twice, as the plain and the liquid-hammer figures,
    // plus three text items.
    const LiquidResults hammer = HammerLiquidRows(st, work, work, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    QCOMPARE(hammer.Grid.RowCount, liquidRows);
    QCOMPARE(hammer.Grid.Columns.size(), 7);
    QCOMPARE(hammer.Grid.Rows.size(), sections);
    // An empty tube table is passed; the discharge grid has a single row whatever the number of
    // sections.
    const DischargeResults d = DischargeRows(st, work, {});
    QCOMPARE(d.Grid.RowCount, 1);
    QCOMPARE(d.Grid.Columns.size(), 5);
    // Row 1 is always the first section of the line kind.
    QCOMPARE(s.Grid.cell(1, 1), QStringLiteral("1/COM"));
    QCOMPARE(old.Grid.cell(1, 1), QStringLiteral("1/REC"));
    QCOMPARE(d.Grid.cell(1, 1), QStringLiteral("1/COM"));
    // Headers as pieces joined by a carriage return.
    QCOMPARE(s.Grid.headerText(4), QStringLiteral("1st Riser's\rDIAMETER"));
    QCOMPARE(hammer.Grid.headerText(6), QStringLiteral("REFRIGERANT\rWEIGHT\r[ gr ]\rTAKING\rINTO ACCOUNT\rLIQUID HAMMER"));
    QCOMPARE(hammer.Grid.HeaderHeight, 75);
}

// Work(3) holds its discharge record at index 3. The move puts it first, ahead of every suction
// record.
void TestResultRows::rowsFollowTheFileOrder()
{
    // The discharge record out of its place: the rows follow the records of each kind and
    // the discharge row comes from the first discharge record found.
    QVector<SectionRecord> work = Work(3);
    work.move(3, 0);
    // The leading blanks are trimmed in the discharge cell, which shows "9/COM".
    work[0].SectionName = QStringLiteral("  9/COM");
    const ProjectState st = State();
    const SuctionResults s = SuctionRows(st, work, QString());
    QCOMPARE(s.Grid.cell(1, 1), QStringLiteral("1/COM"));
    QCOMPARE(s.Grid.cell(3, 1), QStringLiteral("3/1"));
    QCOMPARE(DischargeRows(st, work, {}).Grid.cell(1, 1), QStringLiteral("9/COM"));
}

void TestResultRows::doubleRiserInTheRiserCell()
{
    // A double riser shows both tubes in the riser cell, as duvalon-calc prints them; the
    // results print has the second tube in its own column (SectionFiguresOf).
    QVector<SectionRecord> work = Work(3);
    work[1].RiserLength = 4;
    // Padded tube names are trimmed and both riser tubes are joined with " + ".
    work[1].RiserNomiDiameter = QStringLiteral("1 1/8       ");
    work[1].SecondRiserNomi = QStringLiteral("2 1/8       ");
    work[2].RiserLength = 3;
    work[2].RiserNomiDiameter = QStringLiteral("7/8");
    const SuctionResults s = SuctionRows(State(), work, QString());
    QCOMPARE(s.Grid.cell(2, 5), QStringLiteral("1 1/8 + 2 1/8"));
    QCOMPARE(s.Grid.cell(3, 5), QStringLiteral("7/8"));
    // Section 1 has no riser length, so its riser cell stays empty.
    QCOMPARE(s.Grid.cell(1, 5), QString());
    QCOMPARE(SectionFiguresOf(work[1]).SecondRiserTube, QStringLiteral("2 1/8"));
}

// With a comma for decimals and a dot for thousands, every number cell and total follows those
// separators.
void TestResultRows::numberTextsInACommaLocale()
{
    CommaLocale comma;
    QVector<SectionRecord> work = Work(1);
    work[0].KryonWeight = 1234.567f;
    work[0].Length = 12.5f;
    work[0].RiserLength = 0.25f;
    work[2].KryonWeight = 0.004f;
    // In Work(1), index 1 is the discharge section, so its length and AvaiTemp feed the discharge
    // row and drop.
    work[1].Length = 20.0f;
    ProjectState st = State();
    st.NetworkWeight = 1234567.0f;
    st.DesignTempDrop = 2;
    work[1].AvaiTemp = 0.123f;
    const SuctionResults s = SuctionRows(st, work, QString());
    QCOMPARE(s.Grid.cell(1, 2), QStringLiteral("12,5"));
    QCOMPARE(s.Grid.cell(1, 3), QStringLiteral("0,25"));
    // 1234.567 is rounded to two decimals, and a thousands separator is added.
    QCOMPARE(s.Grid.cell(1, 6), QStringLiteral("1.234,57")); // the charge column as the print writes it
    // The network weight is in grams: 1234567 g / 1000 = 1234.567 kg, shown as "1.234,57".
    QCOMPARE(s.TotalCharge, QStringLiteral("TOTAL REFRIGERANT's QUANTITY IN NETWORK : 1.234,57  [ Kgr ]"));
    // 0.004 rounds to zero, but the two-decimal format is kept.
    QCOMPARE(OldLiquidRows(st, work).Grid.cell(1, 5), QStringLiteral("0,00"));
    // The drop shown is the design drop minus the drop left: 2 − 0.123 = 1.877, shown as "1,88".
    QCOMPARE(DischargeRows(st, work, {}).Drop, QStringLiteral("TOTAL EQUIVALENT TEMPERATURE < DROP > : 1,88 [ °C ]"));
    QCOMPARE(DischargeRows(st, work, {}).Grid.cell(1, 2), QStringLiteral("20"));
    st.DesignCapacityText = QStringLiteral("12345,67");
    // The capacity text is read in the comma locale and shown with one decimal: 12345,67 becomes
    // "12.345,7".
    QCOMPARE(MakeHeaderBlock(st).Capacity, QStringLiteral("12.345,7"));
}

// Charges of 448.3 g and 102.43 g: each grid writes both with two decimals, as the print's
// charge column does.
void TestResultRows::chargesShareOneFormatPerColumn()
{
    DotLocale dot;
    QVector<SectionRecord> work = Work(2);
    // Work(2) has five records: two suction, one discharge, two liquid. The charges are set in
    // that order.
    const float charges[] = {448.3f, 102.43f, 1234.5f, 448.3f, 102.43f};
    for (int i = 0; i < work.size(); ++i)
        work[i].KryonWeight = charges[i];
    const ProjectState st = State();
    const SuctionResults s = SuctionRows(st, work, QString());
    QCOMPARE((QStringList{s.Grid.cell(1, 6), s.Grid.cell(2, 6)}), (QStringList{"448.30", "102.43"}));
    // The discharge charge also gets two decimals and a thousands comma.
    QCOMPARE(DischargeRows(st, work, {}).Grid.cell(1, 5), QStringLiteral("1,234.50"));
    const LiquidResults old = OldLiquidRows(st, work);
    QCOMPARE((QStringList{old.Grid.cell(1, 5), old.Grid.cell(2, 5)}), (QStringList{"448.30", "102.43"}));
}

// Drop shown = design drop − drop left, converted to the unit; unit 1 is °C and 2 is °F.
void TestResultRows::dischargeDrop_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("design");
    QTest::addColumn<float>("left");
    QTest::addColumn<QString>("drop");
    QTest::newRow("°C") << 1 << 2.0f << 0.123f << QStringLiteral("1.88 [ °C ]");
    // The drop left is in kelvin: 0.5 K is 0.9 °F of a 3.6 °F design drop.
    QTest::newRow("°F") << 2 << 3.6f << 0.5f << QStringLiteral("2.70 [ °F ]");
    // An unknown unit gives no label, only the number and a trailing blank.
    QTest::newRow("no unit") << 7 << 2.0f << 0.0f << QStringLiteral("2.00 ");
}

void TestResultRows::dischargeDrop()
{
    DotLocale dot;
    QFETCH(int, unit);
    QFETCH(float, design);
    QFETCH(float, left);
    QFETCH(QString, drop);
    QVector<SectionRecord> work = Work(2);
    // In Work(2), index 2 is the discharge record, which holds the drop left.
    work[2].AvaiTemp = left;
    ProjectState st = State(unit);
    st.DesignTempDrop = design;
    QCOMPARE(DischargeRows(st, work, {}).Drop, QStringLiteral("TOTAL EQUIVALENT TEMPERATURE < DROP > : ") + drop);
}

void TestResultRows::suctionDropAndSubcoolingInTheirLabelsUnits()
{
    DotLocale dot;
    const QVector<SectionRecord> work = Work(2);
    ProjectState st = State(1);
    st.NetworkPenalty = 0.5f; // kelvin
    // The network penalty is in kelvin and shown with three decimals; in °F it becomes 0.5 × 1.8 =
    // 0.900.
    QCOMPARE(SuctionRows(st, work, QString()).Drop, QStringLiteral("TOTAL EQUIVALENT TEMPERATURE < DROP > : 0.500  [ °C ]"));
    st.TempDropUnit = 2;
    QCOMPARE(SuctionRows(st, work, QString()).Drop, QStringLiteral("TOTAL EQUIVALENT TEMPERATURE < DROP > : 0.900  [ °F ]"));
    st.TempDropUnit = 5;
    // Unit 5 has no label, so only the number and blanks remain.
    QCOMPARE(SuctionRows(st, work, QString()).Drop, QStringLiteral("TOTAL EQUIVALENT TEMPERATURE < DROP > : 0.500  "));

    // The subcooling is worked out in the condensing temperature's unit and labelled by the
    // evaporating temperature's.
    st.NetworkSubCooling = 1.8f;
    st.CondTempUnit = 2;
    st.EvapTempUnit = 2;
    // Worked out and labelled in °F, 1.8 is shown as "1.80".
    QCOMPARE(OldLiquidRows(st, work).Subcooling, QStringLiteral("NECESSARY MINIMUM < LIQUID SUBCOOLING > : 1.80 [ °F ] "));
    st.EvapTempUnit = 1;
    // Labelled in °C, the same 1.8 °F difference becomes 1.8 / 1.8 = "1.00".
    QCOMPARE(OldLiquidRows(st, work).Subcooling, QStringLiteral("NECESSARY MINIMUM < LIQUID SUBCOOLING > : 1.00 [ °C ] "));
    const QStringList items{QStringLiteral("1.00"), QStringLiteral("0.100"), QStringLiteral("1.8")};
    // The hammer rows give the same subcooling text as the old rows for this state; the third item
    // "1.8" is not what is shown.
    QCOMPARE(HammerLiquidRows(st, work, work, items).Subcooling,
             QStringLiteral("NECESSARY MINIMUM < LIQUID SUBCOOLING > : 1.00 [ °C ] "));
    st.EvapTempUnit = 3;
    // Evaporating unit 3 gives no subcooling line at all.
    QCOMPARE(OldLiquidRows(st, work).Subcooling, QString());
}

void TestResultRows::suctionCapacityTitleAndPartialButton()
{
    QVector<SectionRecord> work = Work(3);
    work[1].AeroCooler = -1;
    work[2].AeroCooler = 0; // not an air cooler: adds nothing
    work[5].AeroCooler = 1;  // a liquid record: never counted
    work[5].Capacity = 100;
    const ProjectState st = State();
    // A pipe-table title that is passed in is trimmed and replaces the state's title, both in the
    // results and in the header.
    SuctionResults s = SuctionRows(st, work, QStringLiteral("  STEEL  "));
    // Only suction air coolers add capacity: index 1 (AeroCooler −1) adds its 2.5. Index 2 is now
    // 0 and index 5 is liquid, so the sum is 2.5.
    QCOMPARE(s.DesignCapacity, 2.5f);
    QCOMPARE(s.PipeTypeTitle, QStringLiteral("STEEL"));
    QCOMPARE(s.Header.PipeKind, QStringLiteral("STEEL"));
    QCOMPARE(s.Header.Caption, QStringLiteral("Cold store"));
    QVERIFY(!s.PartialButton);
    // A missing table keeps the title of the program state.
    QCOMPARE(SuctionRows(st, work, QString()).PipeTypeTitle, QStringLiteral("COPPER"));
    // A suction section with a riser inner diameter turns on the partial button.
    work[2].RiserInDiameter = 12.5f;
    QVERIFY(SuctionRows(st, work, QString()).PartialButton);
    work[2].RiserInDiameter = 0;
    work[5].RiserInDiameter = 12.5f; // a liquid riser does not count
    QVERIFY(!SuctionRows(st, work, QString()).PartialButton);
}

void TestResultRows::condenserLine()
{
    QVector<TubeRecord> tubes;
    // Three tubes with inner areas of 50, 100 and 150 mm².
    for (const auto& [size, area] : {std::pair{"3/8", 50.0f}, std::pair{"1/2", 100.0f}, std::pair{"5/8", 150.0f}}) {
        TubeRecord t;
        t.NomiDiameter = QString::fromLatin1(size);
        t.PipeArea = area;
        tubes << t;
    }
    QVector<SectionRecord> work = Work(2);
    // 0.18 m³/h at 0.5 m/s needs exactly 100 mm²: the tube of that area.
    work[3].VolumeFlow = 0.18f;
    QCOMPARE(CondenserReceiverSize(QString(), work, tubes), QStringLiteral("1/2"));
    // A tiny bit more flow exceeds 100 mm², so the next tube up is taken. A stored size of blanks
    // counts as no stored size.
    work[3].VolumeFlow = 0.1801f;
    QCOMPARE(CondenserReceiverSize(QStringLiteral("    "), work, tubes), QStringLiteral("5/8"));
    // Larger than every tube: the last one.
    work[3].VolumeFlow = 5.0f;
    QCOMPARE(CondenserReceiverSize(QString(), work, tubes), QStringLiteral("5/8"));
    // A stored size is shown as stored; no tube table or no liquid section: no size.
    QCOMPARE(CondenserReceiverSize(QStringLiteral("1 1/8       "), work, tubes), QStringLiteral("1 1/8"));
    QCOMPARE(CondenserReceiverSize(QString(), work, {}), QString());
    // The first three records of Work(2) hold no liquid section, so there is no flow to size from.
    QCOMPARE(CondenserReceiverSize(QString(), work.mid(0, 3), tubes), QString());
    // No flow in the liquid line (results dropped): no size, not the smallest tube.
    const float flow = work[3].VolumeFlow;
    work[3].VolumeFlow = 0;
    QCOMPARE(CondenserReceiverSize(QString(), work, tubes), QString());
    work[3].VolumeFlow = flow;
    // The flow is back at 5.0 m³/h, so the discharge screen's condenser line shows the largest
    // tube.
    const DischargeResults d = DischargeRows(State(), work, tubes);
    QCOMPARE(d.CondRec, QStringLiteral("LIQUID Line, BETWEEN Condenser AND Receiver : 5/8"));
}

void TestResultRows::hammerMode_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<int>("mode");
    // Trailing blanks are ignored when matching. The four names listed with mode 0 select it; any
    // other name, including the same name in lower case, gives −1.
    QTest::newRow("R-22 with blanks") << QStringLiteral("R-22   ") << 0;
    QTest::newRow("R-12") << QStringLiteral("R-12") << 0;
    QTest::newRow("R-707") << QStringLiteral("R-707") << 0;
    QTest::newRow("R-502") << QStringLiteral("R-502") << 0;
    QTest::newRow("lower case") << QStringLiteral("r-22") << -1;
    QTest::newRow("R-404A") << QStringLiteral("R-404A") << -1;
    QTest::newRow("R-717") << QStringLiteral("R-717") << -1;
}

void TestResultRows::hammerMode()
{
    QFETCH(QString, ref);
    QFETCH(int, mode);
    QCOMPARE(int(HammerModeFor(ref)), mode);
}

void TestResultRows::hammerScreenShowsOldGeneralsVerbatim()
{
    TempProgramFolder folder;
    QVector<SectionRecord> work = Work(3);
    QVector<SectionRecord> hammer = work;
    // Only the second liquid record (grid row 2) differs between the work file and the hammer
    // file.
    hammer[5].NomiDiameter = QStringLiteral("1 1/8");
    hammer[5].KryonWeight = 987.654f;
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), work));
    // The hammer file may hold more records than the work file; the extra Work(1) records are
    // appended.
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE_HMR.TMP")), hammer + Work(1)));
    // The subcooling as the engine writes it: the house number text, no zero before the separator.
    const QChar dec(Separators().DecimalChar);
    // Three quoted lines: the total charge, the pressure drop and the subcooling, the last with no
    // digit before the separator.
    QVERIFY(folder.write(QStringLiteral("OLDGENERALS.TMP"),
                         "\" 1,234.57 \"\r\n\"12.345\"\r\n\"" + QString(dec).toUtf8() + "761\"\r\n"));
    ProjectState st = State();
    st.CapacityUnit = 2;
    st.EvapTempUnit = 2;
    st.CondTempUnit = 2;
    LiquidResults r;
    QString error;
    QVERIFY2(LoadHammerLiquidResults(st, r, &error), qPrintable(error));
    // The charge is taken from the file as written, only trimmed, with no new formatting.
    QCOMPARE(r.TotalCharge, QStringLiteral("TOTAL REFRIGERANT's QUANTITY IN NETWORK : 1,234.57  [ Kgr ]"));
    QCOMPARE(r.Drop, QStringLiteral("TOTAL PRESSURE DROP IN NETWORK : 12.345 [ Kg/cm² ] "));
    // The subcooling ".761" is shown as "0.76", with a leading zero and two decimals, in °F
    // because the evaporating unit is 2.
    QCOMPARE(r.Subcooling, QStringLiteral("NECESSARY MINIMUM < LIQUID SUBCOOLING > : 0%1").arg(dec) + QStringLiteral("76 [ °F ] "));
    // Column 4 shows the work file's size and column 6 the hammer file's size for the same row.
    QCOMPARE(r.Grid.cell(2, 4), QStringLiteral("7/8"));
    QCOMPARE(r.Grid.cell(2, 6), QStringLiteral("1 1/8"));
    QCOMPARE(r.Grid.cell(2, 7).replace(QChar(Separators().DecimalChar), QLatin1Char('.')), QStringLiteral("987.65"));
    // Where the hammer file matches the work file, both size columns agree.
    QCOMPARE(r.Grid.cell(1, 6), r.Grid.cell(1, 4));
    st.CapacityUnit = 4;
    QVERIFY(LoadHammerLiquidResults(st, r, &error));
    // Capacity unit 4 labels the drop in psi; unit 9 leaves the drop line empty.
    QVERIFY(r.Drop.endsWith(QStringLiteral(" [ psi ] ")));
    st.CapacityUnit = 9;
    QVERIFY(LoadHammerLiquidResults(st, r, &error));
    QCOMPARE(r.Drop, QString());
}

void TestResultRows::oldRefrigerantTotals()
{
    DotLocale dot;
    const QVector<SectionRecord> work = Work(2, QStringLiteral("R-22"));
    ProjectState st = State();
    // The network pressure drop is held in kPa.
    st.NetworkPresDrop = 123.4567f;
    st.NetworkWeight = 999.0f;
    // 1 kg/cm² = 98.0665 kPa, 1 psi = 6.894757 kPa.
    const QList<std::pair<int, QString>> cases{{1, QStringLiteral("1.259 [ Kg/cm² ] ")},
                                               {2, QStringLiteral("1.259 [ Kg/cm² ] ")},
                                               {3, QStringLiteral("123.457 [ KPa ] ")},
                                               {4, QStringLiteral("17.906 [ psi ] ")}};
    // Units 1 and 2 give 123.4567 / 98.0665 = 1.259; unit 3 keeps 123.457 kPa; unit 4 gives
    // 123.4567 / 6.894757 = 17.906.
    for (const auto& [unit, text] : cases) {
        st.CapacityUnit = qint16(unit);
        QCOMPARE(OldLiquidRows(st, work).Drop, QStringLiteral("TOTAL PRESSURE DROP IN NETWORK : ") + text);
    }
    // 999 g is 0.999 kg, which rounds to "1.00".
    QCOMPARE(OldLiquidRows(st, work).TotalCharge, QStringLiteral("TOTAL REFRIGERANT's QUANTITY IN NETWORK : 1.00  [ Kgr ]"));
}

void TestResultRows::missingFiles()
{
    TempProgramFolder folder;
    const ProjectState st = State();
    QString error;
    SuctionResults s;
    // With no work file at all, the error names PRNFILE.TMP.
    QVERIFY(!LoadSuctionResults(st, s, &error));
    QCOMPARE(error, MissingFileMessage(QStringLiteral("PRNFILE.TMP")));
    // A short work file: fewer than three records, or a broken record.
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), Work(1).mid(0, 2)));
    QVERIFY(!LoadSuctionResults(st, s, &error));
    // A file of blank bytes of this length is refused by the discharge loader as well.
    QVERIFY(folder.write(QStringLiteral("PRNFILE.TMP"), QByteArray(3 * 470 - 5, ' ')));
    DischargeResults d;
    QVERIFY(!LoadDischargeResults(st, d, &error));

    // Five proper records make the work file load.
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE.TMP")), Work(2)));
    QVERIFY(LoadSuctionResults(st, s, &error));
    LiquidResults l;
    // The hammer load first needs OLDGENERALS.TMP.
    QVERIFY(!LoadHammerLiquidResults(st, l, &error));
    QCOMPARE(error, MissingFileMessage(QStringLiteral("OLDGENERALS.TMP")));
    // A file with only two of the three lines is reported as missing, with the same message.
    QVERIFY(folder.write(QStringLiteral("OLDGENERALS.TMP"), "\"1.00\"\r\n\"0.100\"\r\n"));
    QVERIFY(!LoadHammerLiquidResults(st, l, &error));
    QCOMPARE(error, MissingFileMessage(QStringLiteral("OLDGENERALS.TMP")));
    // Once the totals file is complete, the hammer file PRNFILE_HMR.TMP is the next thing it
    // needs.
    QVERIFY(folder.write(QStringLiteral("OLDGENERALS.TMP"), "\"1.00\"\r\n\"0.100\"\r\n\"1\"\r\n"));
    QVERIFY(!LoadHammerLiquidResults(st, l, &error));
    QCOMPARE(error, MissingFileMessage(QStringLiteral("PRNFILE_HMR.TMP")));
    // Fewer records than the work file.
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE_HMR.TMP")), Work(1)));
    QVERIFY(!LoadHammerLiquidResults(st, l, &error));
    QCOMPARE(error, MissingFileMessage(QStringLiteral("PRNFILE_HMR.TMP")));
    // Records equal in number to the work file complete the load.
    QVERIFY(WriteSectionFile(folder.file(QStringLiteral("PRNFILE_HMR.TMP")), Work(2)));
    QVERIFY2(LoadHammerLiquidResults(st, l, &error), qPrintable(error));
}

// The rows are built without widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestResultRows)
#include "test_resultrows.moc"
