#include "printing/resultsprint.h"

#include "common/helpers.h"
#include "engine/condreceiver.h"
#include "engine/liquidhammer.h"
#include "engine/sidefiles.h"
#include "printing/reportrun.h"
#include "printing/reports.h"
#include "project/projectcheck.h"
#include "project/projectstate.h"
#include "project/sectionfile.h"
#include "project/workfile.h"
#include "results/rows/resultrows.h"

#include <cmath>

namespace {

const QString kSuctionHeading = QStringLiteral("PRESENTING RESULTS, FOR SUCTION LINES (Gas Suction Lines)");
const QString kDischargeHeading = QStringLiteral("PRESENTING RESULTS, FOR DISCHARGE LINE (Hot-Gas Discharge Line)");
const QString kLiquidHeading =
    QStringLiteral("PRESENTING RESULTS, FOR LIQUID LINES  (NO PROTECTION AGAINST LIQUID HAMMER)");
const QString kHammerHeading =
    QStringLiteral("PRESENTING RESULTS, FOR LIQUID LINES (PROTECTION AGAINST LIQUID HAMMER)");
const QString kEquivalentDrop = QStringLiteral("Total < Equivalent Temperature Drop > : ");
const QString kPressureDrop = QStringLiteral("Total Pressure Drop, in [ KPa ] : ");
const QString kSubcooling = QStringLiteral("Necessary < Minimum > Liquid Subcooling : ");
const QString kCondRec = QStringLiteral("Liquid Line, between CONDENSER and RECEIVER : ");

constexpr int kHeadingRow = 6;
constexpr int kChargeRow = 15;
constexpr int kTotalsRow1 = 17;
constexpr int kTotalsRow2 = 18;

QString Failure(const QString& why)
{
    return QStringLiteral("The results cannot be printed: %1").arg(why);
}

bool IsLine(const SectionRecord& r, const char* line)
{
    return r.LineName.trimmed() == QLatin1String(line);
}

// " [ °C ]" for 1, " [ °F ]" for 2, "" for any other code.
QString TemperatureUnit(int code)
{
    const QString label = results::TemperatureUnitLabel(code);
    return label.isEmpty() ? QString() : QLatin1Char(' ') + label;
}

// A single-precision field as the number its text shows (12.3f is 12.3, not 12.30000019).
double FieldValue(float value)
{
    if (!std::isfinite(value))
        return 0;
    for (int digits = 1; digits <= 9; ++digits) {
        const double d = QString::number(double(value), 'g', digits).toDouble();
        if (float(d) == value)
            return d;
    }
    return double(value);
}

// "#,##0.0"-style texts in the user's separators, without the grouping for "0.000".
QString Grouped(double value, int decimals)
{
    return results::FormatFixed(value, decimals).trimmed();
}

QString Plain(double value, int decimals)
{
    QString s = Grouped(value, decimals);
    s.remove(QChar(Separators().ThousandsChar));
    return s;
}

QString ChargeLine(double grams)
{
    return QStringLiteral("TOTAL REFRIGERANT CONTENT OF NETWORK : ") + Grouped(grams / 1000.0, 1)
        + QStringLiteral(" [ Kg ]");
}

// Pages of one line kind: 33 sections a page.
int PagesFor(int sections)
{
    return (sections + ResultsFiller::SectionsPerPage - 1) / ResultsFiller::SectionsPerPage;
}

} // namespace

ResultsFiller::ResultsFiller(ProjectState& st)
    : m_st(st)
{
}

bool ResultsFiller::prepare(QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = Failure(why);
        return false;
    };
    m_page = 1;
    m_row = FirstSectionRow - 1;
    m_suction = m_liquid = 0;

    RefreshAppFolder(m_st);
    QVector<SectionRecord> work;
    QString why;
    if (!ReadSectionFile(WorkFilePath(), work, &why))
        return fail(why);
    if (const QString bad = CheckProjectStructure(work); !bad.isEmpty())
        return fail(bad);
    // Figures no calculation of the project as it stands would give are printed nowhere.
    if (!ResultsCurrent(m_st, work))
        return fail(QStringLiteral("! NO RESULTS ! ") + NoResultsText());

    // The refrigerant decides whether the liquid lines are printed again with protection.
    m_hammerMode = results::HammerModeFor(work[0].RefKind);
    m_st.HammerMode = m_hammerMode;

    if (!MakeOldGeneralsFile(m_st, &why))
        return fail(why);
    // An older work file holds no condenser-to-receiver size: size it now, so that the
    // discharge page shows it.
    if (TextToNumber(work[0].CondRecNomi) == 0 && !SizeCondenserReceiverLine(m_st, &why))
        return fail(why);

    QStringList totals;
    if (!results::ReadOldGeneralsFile(totals, &why))
        return fail(why);
    // The subcooling is worked out in the condensing temperature's unit; the print names °C.
    m_subcoolingC = results::DifferenceInUnit(TextToNumber(totals.value(2)), work[0].GradCon == 2 ? 2 : 1, 1);
    return true;
}

int ResultsFiller::extraPages(int recordCount) const
{
    const int pages = PagesFor((recordCount - 1) / 2);
    return 2 * pages + (m_hammerMode == -1 ? pages : 0);
}

void ResultsFiller::writeHeader(ReportSheet& sheet, const SectionRecord& first, const QString& clientName)
{
    sheet.setText(1, 1, QStringLiteral("Project Manager : ") + clientName.trimmed());
    sheet.setText(4, 1, first.Thema.trimmed());
    sheet.setText(8, 7, first.RefKind);
    sheet.setNumber(9, 7, FieldValue(first.EvapTemp));
    if (const QString u = TemperatureUnit(first.GradEv); !u.isEmpty())
        sheet.setText(9, 8, u);
    sheet.setNumber(10, 7, FieldValue(first.CondTemp));
    if (const QString u = TemperatureUnit(first.GradCon); !u.isEmpty())
        sheet.setText(10, 8, u);
    if (const QString unit = results::CapacityUnitLabel(first.UnitsC); !unit.isEmpty()) {
        sheet.setNumber(11, 7, results::RoundHalfUp(double(first.TotalCapacity), 1));
        sheet.setText(11, 8, unit);
    }
    sheet.setNumber(12, 7, FieldValue(first.DesignDrop));
    if (const QString u = TemperatureUnit(first.GradDrop); !u.isEmpty())
        sheet.setText(12, 8, u);
    sheet.setText(13, 4, first.PipeType.trimmed());
    sheet.setText(kChargeRow, 1, ChargeLine(double(first.TOTALKRYONWEIGHT)));
}

void ResultsFiller::writeRecord(ReportSheet& sheet, int, int, const SectionRecord& rec)
{
    ++m_row;
    const QString u = TemperatureUnit(rec.GradDrop);
    auto line = [&](int row, const QString& text) { sheet.setText(SheetRow(m_page, row), 1, text); };
    auto newPage = [&] {
        ++m_page;
        m_row = FirstSectionRow;
    };

    if (IsLine(rec, "SUCTION")) {
        ++m_suction;
        if (m_suction > 1 && m_suction % SectionsPerPage == 1)
            newPage();
        line(kHeadingRow, kSuctionHeading);
        // The network's equivalent drop is worked out in kelvin.
        line(kTotalsRow1, kEquivalentDrop
                              + Plain(results::KelvinInUnit(double(rec.TotalPenalty), rec.GradDrop), 3) + u);
        writeSectionRow(sheet, m_suction, rec);
    } else if (IsLine(rec, "DISCHARGE")) {
        newPage();
        line(kHeadingRow, kDischargeHeading);
        // The drop the discharge line uses, as its results screen shows it.
        const double used = results::DischargeUsedDrop(double(rec.DesignDrop), rec.GradDrop, double(rec.AvaiTemp));
        line(kTotalsRow1, kEquivalentDrop + Plain(used, 2) + u);
        line(kTotalsRow2, kCondRec + rec.CondRecNomi.trimmed());
        writeSectionRow(sheet, 1, rec);
    } else if (IsLine(rec, "LIQUID")) {
        ++m_liquid;
        if (m_liquid % SectionsPerPage == 1)
            newPage();
        line(kHeadingRow, kLiquidHeading);
        writeLiquidTotals(sheet, rec, m_subcoolingC);
        writeSectionRow(sheet, m_liquid, rec);
    }
}

void ResultsFiller::writeLiquidTotals(ReportSheet& sheet, const SectionRecord& rec, double subcoolingC)
{
    sheet.setText(SheetRow(m_page, kTotalsRow1), 1, kPressureDrop + Grouped(double(rec.TotalPresDrop), 2));
    sheet.setText(SheetRow(m_page, kTotalsRow2), 1,
                  kSubcooling + Grouped(subcoolingC, 2) + QStringLiteral(" [ °C ]"));
}

void ResultsFiller::writeSectionRow(ReportSheet& sheet, int number, const SectionRecord& rec)
{
    // The figures the results screens show.
    const results::SectionFigures f = results::SectionFiguresOf(rec);
    const int row = SheetRow(m_page, m_row);
    sheet.setNumber(row, 1, number);
    // The apostrophe keeps a name such as "1/2" a text in a spreadsheet.
    sheet.setText(row, 2, QLatin1Char('\'') + f.Name);
    sheet.setNumber(row, 3, FieldValue(f.Length));
    if (f.RiserLength != 0)
        sheet.setNumber(row, 4, FieldValue(f.RiserLength));
    const QString sizes[] = {f.Tube, f.RiserTube, f.SecondRiserTube};
    for (int i = 0; i < 3; ++i)
        if (!sizes[i].isEmpty())
            sheet.setText(row, 5 + i, sizes[i]);
    sheet.setNumber(row, 8, f.Charge);
}

bool ResultsFiller::finishPages(ReportSheet& sheet, int recordCount, QString* error)
{
    if (m_hammerMode != -1)
        return true;
    auto fail = [&](const QString& why) {
        if (error)
            *error = Failure(why);
        return false;
    };
    QString why;
    if (!CalculateLiquidHammer(m_st, &why))
        return fail(why);
    // The engine leaves HammerMode at 0 after its run; the print's setting stands.
    m_st.HammerMode = m_hammerMode;
    // Only the records of the work file's length: a longer file keeps old records after them.
    QVector<SectionRecord> hammer;
    if (!results::ReadHammerFile(recordCount, hammer, &why))
        return fail(why);

    // The charge of the network with the protected liquid sections.
    double total = 0;
    for (const SectionRecord& r : hammer)
        total += double(r.KryonWeight);

    m_liquid = 0;
    for (const SectionRecord& rec : hammer) {
        if (!IsLine(rec, "LIQUID"))
            continue;
        ++m_liquid;
        if (m_liquid % SectionsPerPage == 1) {
            ++m_page;
            m_row = FirstSectionRow;
        } else {
            ++m_row;
        }
        sheet.setText(SheetRow(m_page, kChargeRow), 1, ChargeLine(total));
        sheet.setText(SheetRow(m_page, kHeadingRow), 1, kHammerHeading);
        // The protected line's own drop and subcooling, which its records carry.
        writeLiquidTotals(sheet, rec, results::DifferenceInUnit(rec.SubCooling, rec.GradCon == 2 ? 2 : 1, 1));
        writeSectionRow(sheet, m_liquid, rec);
    }
    return true;
}

std::unique_ptr<ReportFiller> MakeResultsFiller(ProjectState& st)
{
    return std::make_unique<ResultsFiller>(st);
}

bool PrintResultsSheet(const PrintJob& job, ProjectState& st, const ClientChoice& choice, ReportOutputs* outputs)
{
    ResultsFiller filler(st);
    return RunReport(filler, job, st, choice, outputs);
}
