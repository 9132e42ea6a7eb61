/*
 * Opens the forms of the entry, print and results parts for the command layer and returns their
 * outcome. The Install functions fill the hook structures of the entry shell and the results host
 * with lambdas that capture nothing and reach the shell through ProgramServices() on each call.
 * ShowPrintForm registers the report run on first need, and ShowSuctionResults reinstalls the
 * results host before every showing.
 */
#include "app/formlaunch.h"

#include "app/frmcurfl.h"
#include "app/shell.h"
#include "entry/entryshell.h"
#include "entry/frmcoolers.h"
#include "entry/frmintro.h"
#include "entry/frmpart.h"
#include "entry/linesroad.h"
#include "printing/core/clientlist.h"
#include "printing/frmprnr1.h"
#include "printing/reportrun.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "results/resultshost.h"
#include "results/resultsscreen.h"

#include <QApplication>

bool ShowIntroForm(bool modal)
{
    // Set before each intro form, so that its request for the current file data reaches
    // ShowCurrentFileData.
    SetCurrentFileDataHandler(ShowCurrentFileData);
    QWidget* parent = QApplication::activeWindow();
    if (modal ? PresentIntroForm(parent, ProgramServices()) : EnterIntroForm(parent, ProgramServices()))
        return true;
    // No valid tube table: the program cannot go on.
    if (ProgramServices().shell().hasMenuForm())
        ProgramServices().shell().closeMenuForm();
    else
        EndProgram();
    // Reached only after the menu form has been closed or the program ended.
    return false;
}

bool ShowLinesForm()
{
    return RunLinesCorrection();
}

void InstallEntryForms()
{
    EntryShell& s = TheEntryShell();
    s.toolbarHeightTwips = [] { return ProgramServices().shell().toolbarHeightTwips(); };
    s.mainWindow = [] { return ProgramServices().shell().mainWindow(); };
    s.setWaitLabelsVisible = [](bool visible) { ProgramServices().shell().setWaitLabelsVisible(visible); };
    s.setResultsButtonVisible = [](bool visible) { ProgramServices().shell().setResultsButtonVisible(visible); };
    // The Calc button is brought up to date before the menu form appears, so the form never shows
    // a stale button.
    s.showMenu = [] {
        ProgramServices().shell().showCalcButtonForState();
        ProgramServices().shell().showMenuForm();
    };
    s.showProjectState = [] { ProgramServices().shell().showProjectState(); };
    s.endProgram = [] { EndProgram(); };
    s.showCurrentFileData = [] { ShowCurrentFileData(); };
    s.showCoolersForm = [] { return ShowCoolersForm(); };
    s.closeIntroForm = [] { CloseIntroForm(); };
    // The accepted introductory data of a new project go on into the section editor.
    SetIntroHandOver([] { AdvanceLineKind(); });
}

void ContinueEntryRoad(int kind)
{
    ContinueUnfinishedEntry(kind);
}

bool ShowCoolersForm()
{
    SetCurrentFileDataHandler(ShowCurrentFileData);
    return ShowCoolersWalk(QApplication::activeWindow(), ProgramServices());
}

void InstallReportPrinting()
{
    // Built on the first call only and kept until the program ends; a later call registers the
    // same object again.
    static ReportPrintRun reports(TheState(), TheClientChoice());
    SetPrintRun(&reports);
}

bool ShowPrintForm()
{
    // Only when no print run is registered yet, so a run set earlier is kept.
    if (!CurrentPrintRun())
        InstallReportPrinting();
    PrintDialogHooks hooks;
    // The toolbar height in twips is rounded to a whole number to shift the dialog below the
    // toolbar.
    hooks.verticalOffset = qRound(ProgramServices().shell().toolbarHeightTwips());
    hooks.showCurrentFileData = [] { ShowCurrentFileData(); };
    ShowPrintDialog(QApplication::activeWindow(), ProgramServices().state(), TheClientChoice(), hooks);
    // The outcome of the dialog is not passed on: the result is true whichever way it closes.
    return true;
}

// The results screens are child windows of the main window; they hide the toolbar panel
// and the menu form while they are up.
void InstallResultsHost()
{
    ResultsHost& h = TheResultsHost();
    h.AddChild = [](QWidget* form) { ProgramServices().shell().addChildForm(form); };
    h.ShowToolbar = [](bool shown) {
        ProgramServices().shell().setToolbarEnabled(shown);
        ProgramServices().shell().setToolbarVisible(shown);
    };
    h.ShowMenuForm = [](bool shown) { ProgramServices().shell().setMenuFormVisible(shown); };
    // The height is rounded, then narrowed to 16 bits.
    h.ToolbarOffset = [] { return qint16(qRound(ProgramServices().shell().toolbarHeightTwips())); };
    h.ShowCurrentFileData = [] { ShowCurrentFileData(); };
    h.ShowPartialLoadView = [](QWidget* owner) { ShowPartialLoadViewOnly(owner, ProgramServices()); };
}

bool ShowSuctionResults()
{
    // The hooks are filled again before every showing of the results screens.
    InstallResultsHost();
    return ShowResultsScreens();
}
