// The data print: the input data of the open project, a page head with the project
// manager, the project title and the introductory data, then the suction sections, the
// discharge section and the liquid sections, each with its lengths and fitting counts.
// Page template "DVLON_DT" (35 rows); 16 sections a page in rows 17 to 32.

#include "printing/reports.h"
#include "printing/reportcells.h"

namespace {

constexpr int kRows = 35;
constexpr int kSectionsPerPage = 16;
constexpr int kFirstSectionRow = 17;
constexpr int kKindTitleRow = 6;

// Columns of a section row: the section's fittings and the riser's, in the order of the
// record's fitting counts (the fourth count goes before the third).
constexpr int kFittingColumns[12] = {14, 15, 20, 16, 22, 23, 24, 25, 26, 27, 28, 29};
constexpr int kRiserFittingColumns[12] = {33, 34, 39, 35, 41, 42, 43, 44, 45, 46, 47, 48};

QString CapacityUnit(int code)
{
    switch (code) {
    case 1: return QStringLiteral(" [ RT ]");
    case 2: return QStringLiteral(" [ Kcal/h ]");
    case 3: return QStringLiteral(" [ Kw ]");
    case 4: return QStringLiteral(" [ Btu/h ]");
    default: return QString();
    }
}

QString TemperatureUnit(int code)
{
    switch (code) {
    case 1: return QStringLiteral(" [ °C ]");
    case 2: return QStringLiteral(" [ °F ]");
    default: return QString();
    }
}

class DataFiller : public ReportFiller
{
public:
    QString templateBase() const override { return QStringLiteral("DVLON_DT"); }
    QString copySuffix() const override { return QStringLiteral("_DVD"); }
    int rowsPerPage() const override { return kRows; }

    // N = 2S + 1: the suction pages, one discharge page and the liquid pages.
    int extraPages(int recordCount) const override
    {
        const int s = (recordCount - 1) / 2;
        return 2 * ((s + kSectionsPerPage - 1) / kSectionsPerPage);
    }

    void writeHeader(ReportSheet& sheet, const SectionRecord& first, const QString& clientName) override
    {
        m_page = 1;
        m_row = kFirstSectionRow - 1;
        m_suction = m_liquid = 0;
        sheet.setText(1, 1, QStringLiteral("Project Manager : ") + clientName.trimmed());
        sheet.setText(4, 1, first.Thema.trimmed());
        sheet.setText(8, 28, first.RefKind);
        sheet.setNumber(9, 28, SingleValue(first.EvapTemp));
        sheet.setNumber(10, 28, SingleValue(first.CondTemp));
        const QString capUnit = CapacityUnit(first.UnitsC);
        if (!capUnit.isEmpty())
            sheet.setText(11, 28, FormatCellNumber(SingleValue(first.TotalCapacity), QStringLiteral("#,##0.0")) + capUnit);
        sheet.setNumber(12, 28, SingleValue(first.DesignDrop));
        sheet.setText(13, 28, first.PipeType.trimmed());
        const int unitRows[3] = {9, 10, 12};
        const int unitCodes[3] = {first.GradEv, first.GradCon, first.GradDrop};
        for (int i = 0; i < 3; ++i) {
            const QString unit = TemperatureUnit(unitCodes[i]);
            if (!unit.isEmpty())
                sheet.setText(unitRows[i], 29, unit);
        }
    }

    void writeRecord(ReportSheet& sheet, int, int recordCount, const SectionRecord& rec) override
    {
        ++m_row;
        const QString kind = rec.LineName.trimmed();
        QString title;
        int number = 0;
        if (kind == QLatin1String("SUCTION")) {
            ++m_suction;
            if (m_suction > 1 && m_suction % kSectionsPerPage == 1)
                newPage();
            title = QStringLiteral("Presenting Data for SUCTION LINES (Gas Suction Lines)");
            number = rec.RecordNumber;
        } else if (kind == QLatin1String("LIQUID")) {
            ++m_liquid;
            if (m_liquid % kSectionsPerPage == 1)
                newPage();
            title = QStringLiteral("Presenting Data for LIQUID LINES");
            number = rec.RecordNumber - recordCount / 2 - 1;
        } else if (kind == QLatin1String("DISCHARGE")) {
            newPage();
            title = QStringLiteral("Presenting Data for DISCHARGE LINE (Hot-Gas Discharge Line)");
            number = 1;
        }
        const int base = (m_page - 1) * kRows;
        if (!title.isEmpty()) {
            sheet.setText(base + kKindTitleRow, 1, title);
            sheet.setNumber(base + m_row, 1, number);
        }
        const int row = base + m_row;
        sheet.setText(row, 2, QStringLiteral("'") + rec.SectionName.trimmed());
        sheet.setNumber(row, 6, SingleValue(rec.Length));
        for (int i = 0; i < 12; ++i)
            sheet.setNumber(row, kFittingColumns[i], rec.fittingCount(i));
        if (rec.RiserLength != 0) {
            sheet.setNumber(row, 11, SingleValue(rec.RiserLength));
            for (int i = 0; i < 12; ++i)
                sheet.setNumber(row, kRiserFittingColumns[i], rec.riserFittingCount(i));
        }
    }

private:
    void newPage()
    {
        ++m_page;
        m_row = kFirstSectionRow;
    }

    int m_page = 1;
    int m_row = kFirstSectionRow - 1;
    int m_suction = 0;
    int m_liquid = 0;
};

} // namespace

std::unique_ptr<ReportFiller> MakeDataFiller(ProjectState&)
{
    return std::make_unique<DataFiller>();
}
