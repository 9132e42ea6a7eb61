#include "app/neighbours.h"

#include "app/frmbsmnu.h"
#include "app/frmcurfl.h"
#include "app/mdifrm.h"
#include "app/module2.h"
#include "app/shell.h"
#include "engine/calculate.h"
#include "engine/forms/frmerr.h"
#include "entry/entryshell.h"
#include "entry/linesroad.h"
#include "platform/messages.h"
#include "project/projectstate.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

void NotAvailableMessage()
{
    MsgBox(QStringLiteral("This function is not available in this version."), MsgInformation, QString());
}

bool ShowIntroForm(bool)
{
    NotAvailableMessage();
    return false;
}

bool ShowLinesForm()
{
    if (!TheEntryShell().recalculate)
        InstallEntryShell();
    return RunLinesCorrection();
}

void InstallEntryShell()
{
    EntryShell& s = TheEntryShell();
    s.mainWindow = []() -> QWidget* { return Forms().Main; };
    s.recalculate = [] { RecalculateProject(); };
    s.showInsufficientTubes = [] { ShowInsufficientTubes(); };
    s.setWaitLabelsVisible = [](bool visible) {
        if (FrmBsMnu* m = Forms().Menu)
            m->SetWaitLabelsVisible(visible);
    };
    s.setResultsButtonVisible = [](bool visible) {
        if (FrmBsMnu* m = Forms().Menu)
            m->SetResultsButtonVisible(visible);
    };
    s.showMenu = [] {
        if (FrmBsMnu* m = Forms().Menu) {
            m->ShowCalcButtonForState();
            m->show();
            m->setFocus();
        }
    };
    s.newStudy = [] { NewStudy(); };
    s.endProgram = [] { EndProgram(); };
    s.showCurrentFileData = [] { ShowCurrentFileData(); };
}

bool ShowCoolersForm()
{
    NotAvailableMessage();
    return false;
}

bool ShowPrintForm()
{
    NotAvailableMessage();
    return false;
}

bool ShowSuctionResults()
{
    NotAvailableMessage();
    return false;
}

void RunCalculateNetwork(ProjectState& st)
{
    FrmBsMnu* menu = Forms().Menu;
    if (!menu) {
        HeadlessEngineUi ui;
        CalculateNetwork(st, ui);
        return;
    }
    WidgetEngineUi ui({menu->Label3, menu->Label4, menu->Label5, menu->Label6}, menu);
    ui.setResultsWidgets(menu->SSCmdResPres, menu->Shape_Res);
    CalculateNetwork(st, ui);
}
