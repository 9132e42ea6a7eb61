#pragma once
// The common print run of the two reports: the template check in the program folder, the
// owner name, the work file "PRNFILE.TMP", the filler's steps with the progress bar, and
// the three endings (preview, print on the job's printer, the saved protected workbook).

#include "printing/printrun.h"
#include "printing/sheet/reportfiller.h"
#include "printing/sheet/reportsheetmodel.h"

#include <QVector>

struct ClientChoice;
struct ProjectState;

// The title and text of the box shown when a report's template is not in the program folder.
inline constexpr const char* kTemplateMissingTitle = "PRINTING - through Microsoft Excel - IS NOT POSSIBLE";
inline constexpr const char* kTemplateMissingText = "... A basic file is missing ...";

// The endings of a print run. The real ones draw through printing/sheet/reportrender.h;
// tests replace them.
class ReportOutputs
{
public:
    virtual ~ReportOutputs() = default;
    virtual void preview(const ReportSheetModel& sheet, QWidget* owner);
    virtual bool print(const ReportSheetModel& sheet, QPrinter& printer, QString* error);
    virtual bool save(const ReportSheetModel& sheet, const QString& path, QString* error);
};

// Steps 8 to 10 of a run: the header into page 1, the page copies, every record in order
// (the progress bar, when given, goes from 0 to N), then the filler's closing pages.
// False with *error when the filler stopped.
bool FillReport(ReportFiller& filler, ReportSheet& sheet, const QVector<SectionRecord>& records,
                const QString& clientName, DLOpbar* progress, QString* error);

// One whole print run of `filler` for `job`. Sets st.ClientName to the owner name (the
// project manager chosen in the list, else the default owner name). True when the output
// was produced; every failure has been shown to the user.
bool RunReport(ReportFiller& filler, const PrintJob& job, ProjectState& st, const ClientChoice& choice,
               ReportOutputs* outputs = nullptr);

// The data print: the run of the data filler.
bool PrintDataSheet(const PrintJob& job, ProjectState& st, const ClientChoice& choice,
                    ReportOutputs* outputs = nullptr);

// The print routines of the print dialog: print kind 1 the data print, 2 the results print.
class ReportPrintRun : public PrintRun
{
public:
    ReportPrintRun(ProjectState& st, ClientChoice& choice, ReportOutputs* outputs = nullptr)
        : m_st(st), m_choice(choice), m_outputs(outputs)
    {
    }
    bool run(const PrintJob& job) override;

private:
    ProjectState& m_st;
    ClientChoice& m_choice;
    ReportOutputs* m_outputs;
};
