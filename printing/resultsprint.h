#pragma once
// The results print: the calculated results of the open project on pages of 57 rows of
// the template "DVLON_RS". In this order: the suction pages (33 sections a page), one
// discharge page, the liquid pages (33 a page), and, unless the refrigerant is one of the
// four older ones, the liquid pages again with the sizing that
// protects against liquid hammer. Every page carries the same header.
//
// Rows of a page: 1, 4, 8..13 and 15 the header; 6 the heading of the page's kind; 17 and
// 18 the kind's totals; 23..55 the section rows. Columns of a section row: 1 number,
// 2 name, 3 length, 4 riser length, 5 tube, 6 riser tube, 7 second riser tube, 8 charge.
//
// The figures are those of the results screens (results/rows): the suction network's
// equivalent drop and the discharge line's used drop in the design drop's unit, the
// subcooling in °C.

#include "printing/sheet/reportfiller.h"

#include <QVector>

class ReportOutputs;
struct ClientChoice;
struct PrintJob;
struct ProjectState;

class ResultsFiller : public ReportFiller
{
public:
    static constexpr int RowsPerPage = 57;
    static constexpr int SectionsPerPage = 33;
    static constexpr int FirstSectionRow = 23;

    explicit ResultsFiller(ProjectState& st);

    QString templateBase() const override { return QStringLiteral("DVLON_RS"); }
    QString copySuffix() const override { return QStringLiteral("_DVR"); }
    int rowsPerPage() const override { return RowsPerPage; }

    // Reads the work file (a project of S suction sections, the discharge section and S
    // liquid sections), refuses results that are not current (ResultsCurrent: nothing is
    // printed, previewed or saved), sets the program's HammerMode by the refrigerant, rewrites
    // "OLDGENERALS.TMP" and, when record 1 holds no condenser-to-receiver size, sizes
    // that line into the work file.
    bool prepare(QString* error) override;
    int extraPages(int recordCount) const override;
    void writeHeader(ReportSheet& sheet, const SectionRecord& first, const QString& clientName) override;
    void writeRecord(ReportSheet& sheet, int recordNumber, int recordCount, const SectionRecord& rec) override;
    // The pages with protection against liquid hammer (only for the newer refrigerants):
    // "PRNFILE_HMR.TMP" worked out anew, its records 1..N read.
    bool finishPages(ReportSheet& sheet, int recordCount, QString* error) override;
    bool retryFailedPrintOnce() const override { return true; }

    // -1 when the pages with protection are printed, 0 for the four older refrigerants.
    qint16 hammerMode() const { return m_hammerMode; }

    // The cell row on the sheet of row `row` of page `page` (both from 1).
    static int SheetRow(int page, int row) { return (page - 1) * RowsPerPage + row; }

private:
    void writeSectionRow(ReportSheet& sheet, int number, const SectionRecord& rec);
    void writeLiquidTotals(ReportSheet& sheet, const SectionRecord& rec, double subcoolingC);

    ProjectState& m_st;
    qint16 m_hammerMode = 0;
    double m_subcoolingC = 0; // the network's necessary subcooling, in °C
    // The filling loop: page, row on the page, sections of the suction and liquid lines.
    int m_page = 1;
    int m_row = FirstSectionRow - 1;
    int m_suction = 0;
    int m_liquid = 0;
};

// The results print: one run of the results filler through the common print run.
bool PrintResultsSheet(const PrintJob& job, ProjectState& st, const ClientChoice& choice,
                       ReportOutputs* outputs = nullptr);
