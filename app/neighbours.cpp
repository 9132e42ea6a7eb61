#include "app/neighbours.h"

#include "app/frmbsmnu.h"
#include "app/frmcurfl.h"
#include "app/mdifrm.h"
#include "app/shell.h"
#include "platform/messages.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"
#include "results/resultshost.h"
#include "results/resultsscreen.h"
#include "printing/core/clientlist.h"
#include "printing/frmprnr1.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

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
    hooks.verticalOffset = qRound(ProgramServices().shell().toolbarHeightTwips());
    hooks.showCurrentFileData = [] { ShowCurrentFileData(); };
    ShowPrintDialog(QApplication::activeWindow(), TheState(), TheClientChoice(), hooks);
    return true;
}

// The results screens are child windows of the main window; they hide the toolbar panel
// and the menu form while they are up.
void InstallResultsHost()
{
    ResultsHost& h = TheResultsHost();
    h.AddChild = [](QWidget* form) {
        if (MDIFrm* main = Forms().Main)
            main->AddChildForm(form, true);
    };
    h.ShowToolbar = [](bool shown) {
        if (MDIFrm* main = Forms().Main)
            main->SSPanelD->setEnabled(shown);
        ProgramServices().shell().setToolbarVisible(shown);
    };
    h.ShowMenuForm = [](bool shown) {
        FrmBsMnu* menu = Forms().Menu;
        if (!menu)
            return;
        auto* sub = qobject_cast<QMdiSubWindow*>(menu->parentWidget());
        QWidget* w = sub ? static_cast<QWidget*>(sub) : menu;
        w->setVisible(shown);
        if (shown && sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    };
    h.ToolbarOffset = [] { return qint16(qRound(ProgramServices().shell().toolbarHeightTwips())); };
    h.ShowCurrentFileData = [] { ShowCurrentFileData(); };
}

bool ShowSuctionResults()
{
    InstallResultsHost();
    return ShowResultsScreens();
}
