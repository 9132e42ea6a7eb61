#include "printing/clientgate.h"

#include "platform/filelookup.h"
#include "printing/core/clientlist.h"
#include "printing/frmclpass.h"

#include <QFileInfo>

namespace {

bool AskAndVerify(QWidget* parent, ClientChoice& choice, FrmCLPass::Mode mode)
{
    FrmCLPass box(mode, choice, parent);
    box.exec();
    return VerifyClientListPassword(ClientPasswordPath(), choice.TypedPassword);
}

} // namespace

bool ListPasswordTestPasses(QWidget* parent, ClientChoice& choice)
{
    if (FindFileNoCase(ClientListPath()).isEmpty())
        return false;
    if (!ClientListHasPassword(ClientPasswordPath()))
        return true;
    return AskAndVerify(parent, choice, FrmCLPass::Mode::ExistingPassword);
}

int CheckListPassword(QWidget* parent, ClientChoice& choice)
{
    const QString list = FindFileNoCase(ClientListPath());
    if (list.isEmpty())
        return 0;
    if (QFileInfo(list).size() == 0 || !ClientListHasPassword(ClientPasswordPath()))
        return -1;
    return AskAndVerify(parent, choice, FrmCLPass::Mode::Authentication) ? -1 : 0;
}
