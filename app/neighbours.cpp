#include "app/neighbours.h"

#include "app/frmbsmnu.h"
#include "app/frmcurfl.h"
#include "app/mdifrm.h"
#include "common/ui/twips.h"
#include "printing/core/clientlist.h"
#include "printing/frmprnr1.h"
#include "app/shell.h"
#include "engine/calculate.h"
#include "engine/forms/frmerr.h"
#include "platform/messages.h"
#include "project/projectstate.h"

#include <QApplication>
#include <QFrame>
#include <QToolBar>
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
    NotAvailableMessage();
    return false;
}

bool ShowCoolersForm()
{
    NotAvailableMessage();
    return false;
}

bool ShowPrintForm()
{
    PrintDialogHooks hooks;
    hooks.verticalOffset = Forms().Main && Forms().Main->SSPanelD ? static_cast<int>(PixelsToTwipsY(Forms().Main->SSPanelD->height())) : 0;
    hooks.showCurrentFileData = [] { ShowCurrentFileData(); };
    ShowPrintDialog(QApplication::activeWindow(), TheState(), TheClientChoice(), hooks);
    return true;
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
