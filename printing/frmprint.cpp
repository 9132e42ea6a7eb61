/*
 * Runs the Print dialog that chooses between the program's own reports and the spreadsheet route,
 * and provides the helpers that export data for the report route. ProjectState holds the route in
 * PrintByProgram and PrintByExcel, with -1 for chosen and 0 for not. ChoosePrintRoute reports
 * whether the report flag changed. Moving to the report route first goes through
 * CheckListPassword. ExportForReportRoute writes the print database while it drives an optional
 * wait label and progress bar.
 */
#include "printing/frmprint.h"

#include "common/ui/formhelpers.h"
#include "common/ui/dlopbar.h"
#include "platform/messages.h"
#include "printing/clientgate.h"
#include "printing/core/clientlist.h"
#include "printing/dbexport.h"
#include "project/projectstate.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {

constexpr quint32 kFormBack = 0x00C0E0FF; // the print dialog's peach
constexpr quint32 kNavy = 0x00800000;

const ControlSpec kControls[] = {
    {"Frame1", ControlKind::GroupBox, "", {120, 60, 5295, 1095}, SansSerif(8.25, true)},
    {"OptProgram", ControlKind::Radio, "Printing, through Program Facilities", {240, 240, 4935, 315},
     SansSerif(8.25, true), kNavy, kNoColour, "Frame1"},
    {"OptExcel", ControlKind::Radio, "Printing, through < MS Excel >", {240, 660, 4935, 315}, SansSerif(8.25, true),
     kNavy, kNoColour, "Frame1"},
    {"CmdOK", ControlKind::Button, "O.K.", {1200, 1320, 1455, 435}, Arial(9, true)},
    {"CmdCancel", ControlKind::Button, "Cancel", {2880, 1320, 1455, 435}, Arial(9, true)},
};

} // namespace

FrmPrint::FrmPrint(ProjectState& state, ClientChoice& choice, QWidget* parent)
    : SunkenDialog(parent, TitleBarFlags(TitleBar::CloseBox))
    , m_state(state)
    , m_choice(choice)
{
    setObjectName(QStringLiteral("FrmPrint"));
    setWindowTitle(QStringLiteral("Print"));
    FixSizeTwips(this, 5535, 1920);
    SetBackColor(this, BgrColor(kFormBack));

    const ControlMap c = BuildControls(this, kControls);
    TakeControl(c, Frame1, "Frame1");
    TakeControl(c, OptProgram, "OptProgram");
    TakeControl(c, OptExcel, "OptExcel");
    TakeControl(c, CmdOK, "CmdOK");
    TakeControl(c, CmdCancel, "CmdCancel");

    // The route in force: the spreadsheet one unless the report route was chosen already.
    (m_state.PrintByProgram != 0 ? OptProgram : OptExcel)->setChecked(true);

    AttachFormTraits(this, FormTrait::VersionBoxOnDoubleClick);
    connect(CmdOK, &QPushButton::clicked, this, &FrmPrint::onOK);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmPrint::reject);
}

void FrmPrint::showEvent(QShowEvent* e)
{
    SunkenDialog::showEvent(e);
    CenterFormWithOffsets(this);
    (OptProgram->isChecked() ? OptProgram : OptExcel)->setFocus();
}

void FrmPrint::onOK()
{
    if (OptProgram->isChecked()) {
        // Choosing the report route asks for the list password; a refusal keeps the
        // spreadsheet route and the form open.
        if (m_state.PrintByProgram == 0 && CheckListPassword(this, m_choice) != -1) {
            OptExcel->setChecked(true);
            OptExcel->setFocus();
            return;
        }
        m_state.PrintByProgram = -1;
        m_state.PrintByExcel = 0;
    } else {
        m_state.PrintByExcel = -1;
        m_state.PrintByProgram = 0;
    }
    accept();
}

bool ChoosePrintRoute(QWidget* parent, ProjectState& state, ClientChoice& choice)
{
    // Cancel and the close box leave both flags as they were, so the function then returns false.
    const qint16 before = state.PrintByProgram;
    FrmPrint form(state, choice, parent);
    form.exec();
    return state.PrintByProgram != before;
}

bool OnReportRoute(const ProjectState& state)
{
    // The report route applies only to print kinds 1 and 2.
    return state.PrintByProgram != 0 && (state.PrintKind == 1 || state.PrintKind == 2);
}

bool ExportForReportRoute(ProjectState& state, const ClientChoice& choice, QLabel* wait, DLOpbar* bar,
                          PrintExportResult* out)
{
    // Remembers whether the wait label was showing so that it can be put back that way at the end.
    const bool waitShown = wait && !wait->isHidden();
    if (wait) {
        wait->show();
        wait->repaint();
    }
    // On the first record the wait label is swapped for the bar, with a range of 0 to count. With
    // count 250 the bar runs from 0 to 250, one step per call. Without a bar, the wait label stays
    // visible until the export ends.
    auto progress = [&](int done, int count) {
        if (!bar)
            return;
        if (done == 1) {
            if (wait)
                wait->hide();
            bar->setMin(0);
            bar->setMax(count);
            bar->show();
        }
        bar->setValue(done);
    };
    // The export receives the name resolved from the choice, the same one the list window shows as
    // printed.
    const PrintExportResult result = ExportPrintDatabase(state, ResolveClientName(choice), progress);
    if (bar)
        bar->hide();
    if (wait) {
        wait->setVisible(waitShown);
        wait->repaint();
    }
    if (out)
        *out = result;
    // Failures are reported here, so callers only need to act on false.
    if (!result.ok)
        ReportPrintExportFailure(result);
    return result.ok;
}

void NotePrintDatabaseWritten(const PrintExportResult& result)
{
    // The message shows the file path with the platform's separators and the number of records
    // written.
    QString text = QStringLiteral("... The Print Database has been written ...\n< %1 >\n... %2 records, for your own reports ...")
                       .arg(QDir::toNativeSeparators(result.file))
                       .arg(result.rows);
    if (result.withoutResults)
        text += QStringLiteral("\n... the project's data alone, without results: the project holds no results now ...");
    MsgBox(text, MsgInformation, QStringLiteral("PRINTING - through Program Facilities"));
}
