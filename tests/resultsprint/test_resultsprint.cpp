// The results print against a recording sheet: the page plan (copies, breaks, where each
// section lands), the liquid pages with protection against liquid hammer, the header
// cells, the section row's columns, the totals lines and what the print runs first.
#include "common/helpers.h"
#include "engine/calculate.h"
#include "engine/engineui.h"
#include "engine/enginefixtures.h"
#include "platform/appfolder.h"
#include "printing/reports.h"
#include "printing/resultsprint.h"
#include "project/recordio.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "results/rows/resultrows.h"
#include "support/testsupport.h"

#include <QtTest>

#include <map>

namespace {

using Cell = std::pair<int, int>;

// Records every cell written and every page copy, as the print run would drive a sheet.
class RecordingSheet : public ReportSheet
{
public:
    explicit RecordingSheet(int rows)
        : m_rows(rows)
    {
    }
    int rowsPerPage() const override { return m_rows; }
    void setText(int row, int col, const QString& text) override { cells[{row, col}] = text; }
    void setNumber(int row, int col, double value) override { cells[{row, col}] = value; }
    void clearCell(int row, int col) override { cells.erase({row, col}); }
    void copyFirstPageTo(int k) override
    {
        copies << k;
        breaks << k * m_rows + 1;
        std::map<Cell, QVariant> page;
        for (const auto& [cell, value] : cells)
            if (cell.first <= m_rows)
                page[{cell.first + k * m_rows, cell.second}] = value;
        for (const auto& [cell, value] : page)
            cells[cell] = value;
    }

    bool has(int row, int col) const { return cells.count({row, col}) > 0; }
    QVariant at(int row, int col) const
    {
        const auto it = cells.find({row, col});
        return it == cells.end() ? QVariant() : it->second;
    }
    QString text(int row, int col) const { return at(row, col).toString(); }
    // The section names in column 2 (written after the apostrophe that keeps them text),
    // by sheet row.
    std::map<int, QString> names() const
    {
        std::map<int, QString> out;
        for (const auto& [cell, value] : cells)
            if (cell.second == 2 && value.typeId() == QMetaType::QString)
                out[cell.first] = value.toString().mid(1);
        return out;
    }

    std::map<Cell, QVariant> cells;
    QList<int> copies;
    QList<int> breaks;

private:
    int m_rows;
};

// The print run's calls to a filler, in its order; false and the message on a refusal.
bool Fill(ReportFiller& filler, RecordingSheet& sheet, QString* error, const QString& client = QStringLiteral("Anna"))
{
    if (!filler.prepare(error))
        return false;
    QVector<SectionRecord> work;
    if (!ReadSectionFile(AppFile(QStringLiteral("PRNFILE.TMP")), work, error))
        return false;
    const int n = int(work.size());
    const int p = filler.extraPages(n);
    filler.writeHeader(sheet, work[0], client);
    for (int k = 1; k <= p; ++k)
        sheet.copyFirstPageTo(k);
    for (int r = 1; r <= n; ++r)
        filler.writeRecord(sheet, r, n, work[r - 1]);
    return filler.finishPages(sheet, n, error);
}

// A calculated-looking project of s suction sections in a chain (1/COM, 2/1, 3/2, ...),
// the discharge and s liquid sections; liquid sections take tube "1/2", suction "7/8".
QVector<SectionRecord> Work(int s, const QString& refrigerant)
{
    enginefx::Project p;
    p.Refrigerant = refrigerant;
    for (int i = 1; i <= s; ++i) {
        enginefx::Section sec;
        sec.Own = i;
        sec.Link = i == 1 ? QStringLiteral("COM") : QString::number(i - 1);
        sec.Length = 10 + float(i) / 4;
        p.Suction << sec;
    }
    QVector<SectionRecord> work = enginefx::workRecords(p);
    for (SectionRecord& r : work) {
        const bool liquid = r.LineName.trimmed() == QLatin1String("LIQUID");
        r.NomiDiameter = recordio::fitText(liquid ? QStringLiteral("1/2") : QStringLiteral("7/8"), 12);
        r.KryonWeight = 100.0f + float(r.RecordNumber);
        r.CondRecNomi = recordio::fitText(QStringLiteral("5/8"), 12);
        r.TOTALKRYONWEIGHT = 12345.6f;
        r.TotalPresDrop = 12.345f;
    }
    return work;
}

// The work file of a calculation: `work` written and stamped as belonging to its data, as a
// calculation leaves it (with ProjectState::CalcState CalcDone, the results are current).
bool WriteCalculated(const TempProgramFolder& folder, const QVector<SectionRecord>& work)
{
    return WriteSectionFile(folder.file("PRNFILE.TMP"), work) && StampCalculatedWorkFile();
}

ProjectState State()
{
    ProjectState st;
    st.CalcState = CalcDone;
    st.PipeFileNumber = 1;
    st.CapacityUnit = 3;
    st.EvapTempUnit = st.CondTempUnit = st.TempDropUnit = 1;
    st.NetworkSubCooling = 0.5f;
    return st;
}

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

int Row(int page, int row)
{
    return ResultsFiller::SheetRow(page, row);
}

} // namespace

class TestResultsPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pagePlan_data();
    void pagePlan();
    void fortySectionsLandWhereTheyShould();
    void sectionRowColumns();
    void headerCells_data();
    void headerCells();
    void totalsLinesInTheirUnits();
    void blankCondenserLineIsSizedFirst();
    void protectedPagesFromACalculation();
    void refusals();
    void resultsNotCurrentAreNotPrinted_data();
    void resultsNotCurrentAreNotPrinted();
};

void TestResultsPrint::pagePlan_data()
{
    QTest::addColumn<int>("sections");
    QTest::addColumn<QString>("refrigerant");
    QTest::addColumn<bool>("hammer");
    QTest::addColumn<int>("copies");
    QTest::newRow("40 R-404A") << 40 << "R-404A" << true << 6;
    QTest::newRow("33 R-404A") << 33 << "R-404A" << true << 3;
    QTest::newRow("34 R-404A") << 34 << "R-404A" << true << 6;
    QTest::newRow("33 R-22") << 33 << "R-22" << false << 2;
    QTest::newRow("34 R-22") << 34 << "R-22" << false << 4;
    QTest::newRow("33 R-22 and blanks") << 33 << "R-22   " << false << 2;
    QTest::newRow("33 r-22") << 33 << "r-22" << true << 3;
    QTest::newRow("33 R-502") << 33 << "R-502" << false << 2;
    QTest::newRow("1 R-407C") << 1 << "R-407C" << true << 3;
}

void TestResultsPrint::pagePlan()
{
    QFETCH(int, sections);
    QFETCH(QString, refrigerant);
    QFETCH(bool, hammer);
    QFETCH(int, copies);
    TempProgramFolder folder;
    QVERIFY(WriteCalculated(folder, Work(sections, refrigerant)));
    ProjectState st = State();
    ResultsFiller filler(st);
    RecordingSheet sheet(57);
    QString error;
    QVERIFY2(Fill(filler, sheet, &error), qPrintable(error));

    QCOMPARE(st.HammerMode, qint16(hammer ? -1 : 0));
    QCOMPARE(sheet.copies.size(), copies);
    QList<int> breaks;
    for (int k = 1; k <= copies; ++k)
        breaks << 57 * k + 1;
    QCOMPARE(sheet.breaks, breaks);
    // Every page has its kind's heading; the last page is the last kind's.
    const int pages = copies + 1;
    for (int p = 1; p <= pages; ++p)
        QVERIFY2(sheet.text(Row(p, 6), 1).startsWith("PRESENTING RESULTS"), qPrintable(QString::number(p)));
    QVERIFY(sheet.text(Row(pages, 6), 1).contains(hammer ? "(PROTECTION AGAINST" : "(NO PROTECTION"));
    // One row a section: S suction, 1 discharge, S liquid, and S again with protection.
    QCOMPARE(int(sheet.names().size()), (hammer ? 3 : 2) * sections + 1);
    // Nothing below the last page.
    QVERIFY(sheet.cells.rbegin()->first.first <= 57 * pages);
}

void TestResultsPrint::fortySectionsLandWhereTheyShould()
{
    TempProgramFolder folder;
    const QVector<SectionRecord> work = Work(40, "R-404A");
    QVERIFY(WriteCalculated(folder, work));
    // Old records after the work file's length in the protection file are never read.
    QVector<SectionRecord> stale = work + work;
    for (SectionRecord& r : stale)
        r.SectionName = QStringLiteral("999/999");
    QVERIFY(WriteSectionFile(folder.file("PRNFILE_HMR.TMP"), stale));
    ProjectState st = State();
    ResultsFiller filler(st);
    RecordingSheet sheet(57);
    QString error;
    QVERIFY2(Fill(filler, sheet, &error), qPrintable(error));

    const std::map<int, QString> names = sheet.names();
    const std::map<int, QString> expected = [] {
        std::map<int, QString> e;
        auto put = [&](int row, int own, const QString& link) { e[row] = MakeSectionName(own, link).trimmed(); };
        for (int i = 1; i <= 40; ++i) {
            const QString link = i == 1 ? QStringLiteral("COM") : QString::number(i - 1);
            const QString liquidLink = i == 1 ? QStringLiteral("REC") : link;
            // Suction 1..33 on page 1 (rows 23..55), 34..40 on page 2 (rows 80..86).
            put(i <= 33 ? 22 + i : 57 + 22 + i - 33, i, link);
            // Liquid on pages 4 and 5, again with protection on pages 6 and 7.
            put(i <= 33 ? Row(4, 22 + i) : Row(5, 22 + i - 33), i, liquidLink);
            put(i <= 33 ? Row(6, 22 + i) : Row(7, 22 + i - 33), i, liquidLink);
        }
        put(137, 1, QStringLiteral("COM"));
        return e;
    }();
    QCOMPARE(names, expected);
    QCOMPARE(sheet.at(80, 1), QVariant(34.0));
    QCOMPARE(sheet.at(137, 1), QVariant(1.0));
    QCOMPARE(sheet.at(Row(5, 29), 1), QVariant(40.0));
    QCOMPARE(sheet.at(Row(7, 29), 1), QVariant(40.0));
    QCOMPARE(sheet.text(Row(3, 6), 1), QStringLiteral("PRESENTING RESULTS, FOR DISCHARGE LINE (Hot-Gas Discharge Line)"));
    QCOMPARE(sheet.text(Row(5, 6), 1),
             QStringLiteral("PRESENTING RESULTS, FOR LIQUID LINES  (NO PROTECTION AGAINST LIQUID HAMMER)"));
    QCOMPARE(sheet.text(Row(7, 6), 1),
             QStringLiteral("PRESENTING RESULTS, FOR LIQUID LINES (PROTECTION AGAINST LIQUID HAMMER)"));
    QCOMPARE(sheet.text(Row(2, 6), 1), QStringLiteral("PRESENTING RESULTS, FOR SUCTION LINES (Gas Suction Lines)"));
    // The suction page has no second totals line; the header is on every page.
    QVERIFY(!sheet.has(Row(2, 18), 1));
    QCOMPARE(sheet.text(Row(7, 1), 1), QStringLiteral("Project Manager : Anna"));
}

void TestResultsPrint::sectionRowColumns()
{
    DotLocale dot;
    TempProgramFolder folder;
    QVector<SectionRecord> work = Work(2, "R-22");
    work[0].Length = 12.3f;
    work[0].RiserLength = 0;
    work[1].RiserLength = 2.5f;
    work[1].RiserNomiDiameter = recordio::fitText("5/8", 12);
    work[1].SecondRiserNomi = recordio::fitText("1/2", 12);
    work[1].KryonWeight = 1234.567f;
    work[3].NomiDiameter = recordio::fitText("", 12);
    QVERIFY(WriteCalculated(folder, work));
    ProjectState st = State();
    ResultsFiller filler(st);
    RecordingSheet sheet(57);
    QString error;
    QVERIFY2(Fill(filler, sheet, &error), qPrintable(error));

    // Section 1: no riser, no riser tubes: columns 4, 6, 7 stay as the template has them.
    QCOMPARE(sheet.at(23, 1), QVariant(1.0));
    QCOMPARE(sheet.at(23, 2), QVariant(QStringLiteral("'1/COM")));
    QCOMPARE(sheet.at(23, 3), QVariant(12.3)); // the field's figure, not 12.3000002
    QVERIFY(!sheet.has(23, 4));
    QCOMPARE(sheet.at(23, 5), QVariant(QStringLiteral("7/8")));
    QVERIFY(!sheet.has(23, 6));
    QVERIFY(!sheet.has(23, 7));
    // Section 2 with a riser and a second riser; the charge to 0.01 g as the screens show it.
    QCOMPARE(sheet.at(24, 4), QVariant(2.5));
    QCOMPARE(sheet.at(24, 6), QVariant(QStringLiteral("5/8")));
    QCOMPARE(sheet.at(24, 7), QVariant(QStringLiteral("1/2")));
    QCOMPARE(sheet.at(24, 8), QVariant(1234.57));
    // The liquid section without a tube leaves its tube column empty; numbered in its line.
    QCOMPARE(sheet.at(Row(3, 23), 1), QVariant(1.0));
    QVERIFY(!sheet.has(Row(3, 23), 5));
    QCOMPARE(sheet.at(Row(3, 24), 5), QVariant(QStringLiteral("1/2")));
}

void TestResultsPrint::headerCells_data()
{
    QTest::addColumn<int>("capacityUnit");
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<QString>("capacityLabel");
    QTest::addColumn<QString>("tempLabel");
    QTest::newRow("RT °C") << 1 << 1 << "[ RT ]" << " [ °C ]";
    QTest::newRow("Kcal/h °F") << 2 << 2 << "[ Kcal/h ]" << " [ °F ]";
    QTest::newRow("Kw") << 3 << 1 << "[ Kw ]" << " [ °C ]";
    QTest::newRow("Btu/h") << 4 << 1 << "[ Btu/h ]" << " [ °C ]";
    QTest::newRow("unit 0, temperature 0") << 0 << 0 << "" << "";
    QTest::newRow("unit 5") << 5 << 1 << "" << " [ °C ]";
}

void TestResultsPrint::headerCells()
{
    DotLocale dot;
    QFETCH(int, capacityUnit);
    QFETCH(int, tempUnit);
    QFETCH(QString, capacityLabel);
    QFETCH(QString, tempLabel);
    TempProgramFolder folder;
    QVector<SectionRecord> work = Work(1, "R-22");
    for (SectionRecord& r : work) {
        r.Thema = recordio::fitText("  Cold store Nea Ionia  ", 78);
        r.EvapTemp = -10.5f;
        r.CondTemp = 40;
        r.DesignDrop = 1.5f;
        r.TotalCapacity = 1234.56f;
        r.UnitsC = qint16(capacityUnit);
        r.GradEv = r.GradCon = r.GradDrop = qint16(tempUnit);
        r.PipeType = recordio::fitText(" ΧΑΛΚΟΣ tubes ", 78);
    }
    QVERIFY(WriteCalculated(folder, work));
    ProjectState st = State();
    ResultsFiller filler(st);
    RecordingSheet sheet(57);
    QString error;
    QVERIFY2(Fill(filler, sheet, &error, QStringLiteral(" Anna P. ")), qPrintable(error));

    QCOMPARE(sheet.text(1, 1), QStringLiteral("Project Manager : Anna P."));
    QCOMPARE(sheet.text(4, 1), QStringLiteral("Cold store Nea Ionia"));
    QCOMPARE(sheet.text(8, 7), QStringLiteral("R-22   ")); // as stored, 7 characters
    QCOMPARE(sheet.at(9, 7), QVariant(-10.5));
    QCOMPARE(sheet.at(10, 7), QVariant(40.0));
    QCOMPARE(sheet.at(12, 7), QVariant(1.5));
    QCOMPARE(sheet.text(13, 4), QStringLiteral("ΧΑΛΚΟΣ tubes"));
    QCOMPARE(sheet.text(15, 1), QStringLiteral("TOTAL REFRIGERANT CONTENT OF NETWORK : 12.3 [ Kg ]"));
    for (int row : {9, 10, 12})
        QCOMPARE(sheet.has(row, 8), !tempLabel.isEmpty());
    if (!tempLabel.isEmpty())
        QCOMPARE(sheet.text(9, 8), tempLabel);
    // An unknown capacity unit leaves both cells of row 11 as the template has them.
    QCOMPARE(sheet.has(11, 7), !capacityLabel.isEmpty());
    QCOMPARE(sheet.has(11, 8), !capacityLabel.isEmpty());
    if (!capacityLabel.isEmpty()) {
        QCOMPARE(sheet.at(11, 7), QVariant(1234.6));
        QCOMPARE(sheet.text(11, 8), capacityLabel);
    }
    // Only the header's cells in the top rows of page 1.
    for (const auto& [cell, value] : sheet.cells)
        if (cell.first < 6)
            QVERIFY(cell == Cell(1, 1) || cell == Cell(4, 1));
}

void TestResultsPrint::totalsLinesInTheirUnits()
{
    DotLocale dot;
    TempProgramFolder folder;
    QVector<SectionRecord> work = Work(1, "R-22");
    for (SectionRecord& r : work) {
        r.GradEv = r.GradCon = r.GradDrop = 2;
        r.DesignDrop = 3.6f;
        r.TotalPenalty = 1.25f;     // kelvin: 2.25 °F
        r.TotalPresDrop = 1234.5f;  // kPa
    }
    work[1].AvaiTemp = 0.5f;        // kelvin: 0.9 °F left of 3.6 °F
    QVERIFY(WriteCalculated(folder, work));
    ProjectState st = State();
    st.CondTempUnit = 2;
    st.NetworkSubCooling = 1.8f;    // °F, the condensing temperature's unit: 1 K
    ResultsFiller filler(st);
    RecordingSheet sheet(57);
    QString error;
    QVERIFY2(Fill(filler, sheet, &error), qPrintable(error));

    QCOMPARE(sheet.text(17, 1), QStringLiteral("Total < Equivalent Temperature Drop > : 2.250 [ °F ]"));
    QCOMPARE(sheet.text(Row(2, 17), 1), QStringLiteral("Total < Equivalent Temperature Drop > : 2.70 [ °F ]"));
    QCOMPARE(sheet.text(Row(2, 18), 1), QStringLiteral("Liquid Line, between CONDENSER and RECEIVER : 5/8"));
    QCOMPARE(sheet.text(Row(3, 17), 1), QStringLiteral("Total Pressure Drop, in [ KPa ] : 1,234.50"));
    QCOMPARE(sheet.text(Row(3, 18), 1), QStringLiteral("Necessary < Minimum > Liquid Subcooling : 1.00 [ °C ]"));
    // "OLDGENERALS.TMP" was written from the network totals.
    QVERIFY(QFile::exists(folder.file("OLDGENERALS.TMP")));
}

void TestResultsPrint::blankCondenserLineIsSizedFirst()
{
    TempProgramFolder folder;
    enginefx::Project p;
    p.Suction = {{1, "COM"}, {2, "1", 5, true}};
    QVERIFY(enginefx::writeProgramFolder(folder, p));
    QVector<SectionRecord> work = enginefx::workRecords(p);
    // 0.3 m³/h at 0.5 m/s needs 166.67 mm²: the fixture's 20 mm tube (314 mm²), "7/8".
    work[3].VolumeFlow = 0.3f;
    for (SectionRecord& r : work)
        r.NomiDiameter = QStringLiteral("7/8"); // sized, before the line was
    QVERIFY(WriteCalculated(folder, work));
    ProjectState st = enginefx::stateFor(p);
    st.CalcState = CalcDone;
    RecordingSheet sheet(57);
    QString error;
    QVERIFY2(Fill(*MakeResultsFiller(st), sheet, &error), qPrintable(error));
    QCOMPARE(sheet.text(Row(2, 18), 1), QStringLiteral("Liquid Line, between CONDENSER and RECEIVER : 7/8"));
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), work));
    for (const SectionRecord& r : work)
        QCOMPARE(r.CondRecNomi.trimmed(), QStringLiteral("7/8"));
}

void TestResultsPrint::protectedPagesFromACalculation()
{
    // A calculated network: the protected pages show the protection file's tubes and the
    // charge of the network with them, the unprotected pages the work file's.
    TempProgramFolder folder;
    enginefx::Project p;
    p.Suction = {{1, "COM"}, {2, "1", 5, true}, {3, "1", 4, true}};
    QVERIFY(enginefx::writeProgramFolder(folder, p));
    ProjectState st = enginefx::stateFor(p);
    HeadlessEngineUi ui;
    CalculateNetwork(st, ui);
    QCOMPARE(st.StatusCode, qint16(0));
    QVector<SectionRecord> work;
    QVERIFY(ReadSectionFile(folder.file("PRNFILE.TMP"), work));

    RecordingSheet sheet(57);
    QString error;
    QVERIFY2(Fill(*MakeResultsFiller(st), sheet, &error), qPrintable(error));
    QCOMPARE(st.HammerMode, qint16(-1));
    QVector<SectionRecord> hammer;
    QVERIFY(ReadSectionFile(folder.file("PRNFILE_HMR.TMP"), hammer));
    double protectedCharge = 0;
    bool bigger = false;
    for (int i = 0; i < 3; ++i) {
        const SectionRecord& w = work[4 + i];
        const SectionRecord& h = hammer[4 + i];
        QCOMPARE(sheet.text(Row(3, 23 + i), 5), w.NomiDiameter.trimmed());
        QCOMPARE(sheet.text(Row(4, 23 + i), 5), h.NomiDiameter.trimmed());
        QCOMPARE(sheet.at(Row(4, 23 + i), 1), QVariant(double(i + 1)));
        bigger = bigger || h.NomiDiameter != w.NomiDiameter;
    }
    for (const SectionRecord& h : hammer)
        protectedCharge += h.KryonWeight;
    QVERIFY(bigger);
    QVERIFY(protectedCharge > double(work[0].TOTALKRYONWEIGHT));
    QCOMPARE(sheet.text(Row(4, 15), 1), QStringLiteral("TOTAL REFRIGERANT CONTENT OF NETWORK : ")
                                            + results::FormatFixed(protectedCharge / 1000, 1) + " [ Kg ]");
    QCOMPARE(sheet.text(Row(3, 15), 1), QStringLiteral("TOTAL REFRIGERANT CONTENT OF NETWORK : ")
                                            + results::FormatFixed(work[0].TOTALKRYONWEIGHT / 1000.0, 1) + " [ Kg ]");

    // Each page prints its own line's drop: the largest over the routes from the air coolers
    // 2 and 3 through section 1 to the receiver, added up from that line's sections.
    auto routeDrop = [](const QVector<SectionRecord>& line) {
        return std::max(double(line[4].PresDrop) + double(line[5].PresDrop),
                        double(line[4].PresDrop) + double(line[6].PresDrop));
    };
    const QString dropLine = QStringLiteral("Total Pressure Drop, in [ KPa ] : ");
    QCOMPARE(sheet.text(Row(3, 17), 1), dropLine + QString::number(float(routeDrop(work)), 'f', 2));
    QCOMPARE(sheet.text(Row(4, 17), 1), dropLine + QString::number(float(routeDrop(hammer)), 'f', 2));
    QVERIFY(routeDrop(hammer) < routeDrop(work) - 0.01);
    // Less drop, less subcooling needed.
    const QString subcooling = QStringLiteral("Necessary < Minimum > Liquid Subcooling : ");
    const auto printedSubcooling = [&](int page) {
        const QString t = sheet.text(Row(page, 18), 1);
        return t.startsWith(subcooling) ? t.mid(subcooling.size()).section(QLatin1Char(' '), 0, 0).toDouble() : -1.0;
    };
    QVERIFY(printedSubcooling(4) >= 0);
    QVERIFY2(printedSubcooling(4) < printedSubcooling(3),
             qPrintable(sheet.text(Row(3, 18), 1) + " / " + sheet.text(Row(4, 18), 1)));
}

void TestResultsPrint::refusals()
{
    TempProgramFolder folder;
    ProjectState st = State();
    RecordingSheet sheet(57);
    QString error;
    // No work file.
    QVERIFY(!Fill(*MakeResultsFiller(st), sheet, &error));
    QVERIFY2(error.startsWith("The results cannot be printed: "), qPrintable(error));
    // Records out of their order (a liquid section before the discharge).
    QVector<SectionRecord> work = Work(2, "R-404A");
    work.move(3, 2);
    QVERIFY(WriteCalculated(folder, work));
    error.clear();
    QVERIFY(!Fill(*MakeResultsFiller(st), sheet, &error));
    QVERIFY2(error.startsWith("The results cannot be printed: "), qPrintable(error));
    // Blank condenser line with no tube table: the sizing's reason is given.
    work = Work(2, "R-404A");
    for (SectionRecord& r : work)
        r.CondRecNomi = recordio::fitText("", 12);
    QVERIFY(WriteCalculated(folder, work));
    error.clear();
    QVERIFY(!Fill(*MakeResultsFiller(st), sheet, &error));
    QVERIFY2(error.startsWith("The results cannot be printed: ") && error.size() > 32, qPrintable(error));
    QVERIFY(sheet.cells.empty());
}

void TestResultsPrint::resultsNotCurrentAreNotPrinted_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("a Calc that failed") << "failed";
    QTest::newRow("no stamp") << "unstamped";
    QTest::newRow("data changed since") << "changed";
    QTest::newRow("last section without a tube") << "blank last";
}

// Results that are not current: nothing is printed, nothing worked out from them (the
// condenser-to-receiver line, the totals file, the protected liquid pages).
void TestResultsPrint::resultsNotCurrentAreNotPrinted()
{
    QFETCH(QString, state);
    TempProgramFolder folder;
    QVector<SectionRecord> work = Work(3, "R-404A");
    for (SectionRecord& r : work)
        r.CondRecNomi = recordio::fitText("", 12); // not sized yet
    QVERIFY(WriteCalculated(folder, work));
    ProjectState st = State();
    if (state == QLatin1String("failed")) {
        st.CalcState = CalcNeeded;
    } else if (state == QLatin1String("unstamped")) {
        QVERIFY(QFile::remove(CalcStampPath()));
    } else if (state == QLatin1String("changed")) {
        work[1].Length += 1;
        QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));
    } else {
        ClearResultFields(work.last());
        QVERIFY(WriteSectionFile(folder.file("PRNFILE.TMP"), work));
    }
    const QByteArray before = FileBytes(folder.file("PRNFILE.TMP"));
    RecordingSheet sheet(57);
    QString error;
    QVERIFY(!Fill(*MakeResultsFiller(st), sheet, &error));
    QCOMPARE(error, QStringLiteral("The results cannot be printed: ! NO RESULTS ! ") + NoResultsText());
    QVERIFY(sheet.cells.empty());
    QCOMPARE(FileBytes(folder.file("PRNFILE.TMP")), before);
    QVERIFY(!QFile::exists(folder.file("OLDGENERALS.TMP")));
    QVERIFY(!QFile::exists(folder.file("PRNFILE_HMR.TMP")));
}

QTEST_GUILESS_MAIN(TestResultsPrint)
#include "test_resultsprint.moc"
