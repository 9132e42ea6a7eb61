#pragma once
// "Print": the small form of the print dialog that chooses the print route. The spreadsheet
// route ("Printing, through < MS Excel >") fills the report templates; the report route
// ("Printing, through Program Facilities") also exports the project into the print database
// "PRNFILE.sqlite" before the same report is printed. The report route is open only to
// whoever knows the project-manager list's password (CheckListPassword); a refusal leaves
// the spreadsheet route chosen and the form open.

#include "common/ui/formbase.h"

struct ClientChoice;
struct ProjectState;
struct PrintExportResult;
class DLOpbar;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class FrmPrint : public SunkenDialog
{
    Q_OBJECT
public:
    FrmPrint(ProjectState& state, ClientChoice& choice, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* OptProgram = nullptr;
    QRadioButton* OptExcel = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void onOK();

    ProjectState& m_state;
    ClientChoice& m_choice;
};

// Shows the route form modally. True when the route was changed.
bool ChoosePrintRoute(QWidget* parent, ProjectState& state, ClientChoice& choice);

// True when the print commands' dialog is on the report route for a data or results print.
bool OnReportRoute(const ProjectState& state);

// The report route's export before a print or a preview: shows `wait` and drives `bar`
// while the rows are written, hides both afterwards. A failure is reported in a box.
bool ExportForReportRoute(ProjectState& state, const ClientChoice& choice, QLabel* wait, DLOpbar* bar,
                          PrintExportResult* result = nullptr);

// The information box that says where the print database is and how many rows it holds.
void NotePrintDatabaseWritten(const PrintExportResult& result);
