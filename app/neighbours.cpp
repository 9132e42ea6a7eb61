#include "app/neighbours.h"

#include "platform/messages.h"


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
    NotAvailableMessage();
    return false;
}

bool ShowSuctionResults()
{
    NotAvailableMessage();
    return false;
}
