/*
 * Each function here opens a form from another part of the program or shows the not-available
 * message and returns false. The intro and coolers forms first install ShowCurrentFileData as the
 * current-file handler, then get the active window as parent and the program services.
 */
#include "app/neighbours.h"

#include "app/frmcurfl.h"
#include "app/shell.h"
#include "entry/frmcoolers.h"
#include "entry/frmintro.h"
#include "platform/messages.h"
#include "project/forms/services.h"
#include "project/forms/shellview.h"

#include <QApplication>

void NotAvailableMessage()
{
    MsgBox(QStringLiteral("This function is not available in this version."), MsgInformation, QString());
}

bool ShowIntroForm(bool modal)
{
    SetCurrentFileDataHandler(ShowCurrentFileData);
    QWidget* parent = QApplication::activeWindow();
    // A modal call presents the intro form; a modeless call enters it. Either call returns true
    // when the form could be used.
    if (modal ? PresentIntroForm(parent, ProgramServices()) : EnterIntroForm(parent, ProgramServices()))
        return true;
    // No valid tube table: the program cannot go on.
    if (ProgramServices().shell().hasMenuForm())
        ProgramServices().shell().closeMenuForm();
    else
        EndProgram();
    // Reached only after the menu form was closed or the program was asked to end.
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
    return ShowCoolersWalk(QApplication::activeWindow(), ProgramServices());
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
