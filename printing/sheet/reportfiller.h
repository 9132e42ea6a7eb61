#pragma once
// What one report adds to the common print run: its template, its page plan and the cells
// it writes. The print run (template check, sheet, page copies, progress, the ending by
// mode) calls these in this order:
//   prepare()            once, after the template was found (the results print's engine runs)
//   extraPages(N)        P, the number of copies of page 1 (the sheet has P + 1 pages)
//   writeHeader(...)     into page 1, before the copies, so every page carries it
//   writeRecord(...)     for each record of the work file, r = 1..N, in order
//   finishPages(...)     after the work file's records (the results print's pages with
//                        protection against liquid hammer)
// A false return stops the print; *error then holds the message for the user.

#include "printing/sheet/reportsheet.h"
#include "project/sectionrecord.h"

#include <QString>

class ReportFiller
{
public:
    virtual ~ReportFiller() = default;

    virtual QString templateBase() const = 0;   // "DVLON_DT", "DVLON_RS"
    virtual QString copySuffix() const = 0;     // "_DVD", "_DVR" (the saved workbook's name ending)
    virtual int rowsPerPage() const = 0;        // R: 35, 57

    virtual bool prepare(QString* error) { return true; }
    virtual int extraPages(int recordCount) const = 0;
    virtual void writeHeader(ReportSheet& sheet, const SectionRecord& first, const QString& clientName) = 0;
    virtual void writeRecord(ReportSheet& sheet, int recordNumber, int recordCount, const SectionRecord& rec) = 0;
    virtual bool finishPages(ReportSheet& sheet, int recordCount, QString* error) { return true; }

    // When printing on the chosen printer fails: true to try once more with one copy on
    // the job's printer left as it is (the results print does; the data print reports it).
    virtual bool retryFailedPrintOnce() const { return false; }
};
