#include "app/neighbours.h"

#include "app/frmbsmnu.h"
#include "app/frmcurfl.h"
#include "app/shell.h"
#include "engine/calculate.h"
#include "engine/forms/frmerr.h"
#include "entry/frmcoolers.h"
#include "entry/frmintro.h"
#include "platform/messages.h"
#include "project/projectstate.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

void NotAvailableMessage()
{
    MsgBox(QStringLiteral("This function is not available in this version."), MsgInformation, QString());
}

bool ShowIntroForm(bool modal)
{
    SetCurrentFileDataHandler(ShowCurrentFileData);
    QWidget* parent = QApplication::activeWindow();
    if (modal ? PresentIntroForm(parent) : EnterIntroForm(parent))
        return true;
    // No valid tube table: the program cannot go on.
    if (FrmBsMnu* m = Forms().Menu)
        m->Unload(true);
    else
        EndProgram();
    return false;
}

bool ShowLinesForm()
{
    NotAvailableMessage();
    return false;
}

bool ShowCoolersForm()
{
    SetCurrentFileDataHandler(ShowCurrentFileData);
    return ShowCoolersWalk(QApplication::activeWindow());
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
